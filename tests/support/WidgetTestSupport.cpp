/*
 * Builds mouse events aimed straight at a component, paints components and coded pictures into
 * images, compares pixels with a tolerance, and counts repaint requests through a cache image
 * hooked into the component. The click and wheel helpers both go through mouseAt, so every
 * synthesized event carries the same source, pressure and time fields.
 */
#include "WidgetTestSupport.h"

namespace brevix::test
{
    juce::MouseEvent mouseAt (juce::Component& c, int x, int y, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> position ((float) x, (float) y);

        // The component is both event and originator, the down position equals the position, and
        // both times are now, with one click and no drag.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY,
                                 &c, &c, now, position, now, 1, false);
    }

    juce::MouseEvent rightMouseAt (juce::Component& c, int x, int y)
    {
        return mouseAt (c, x, y, juce::ModifierKeys::rightButtonModifier);
    }

    void clickAt (juce::Component& c, int x, int y, juce::ModifierKeys mods)
    {
        // Both events are built at the same point, so the component sees a click that never moved.
        c.mouseDown (mouseAt (c, x, y, mods));
        c.mouseUp (mouseAt (c, x, y, mods));
    }

    void wheelAt (juce::Component& c, int x, int y, float deltaY)
    {
        juce::MouseWheelDetails wheel;
        wheel.deltaX = 0.0f;
        wheel.deltaY = deltaY;
        wheel.isReversed = false;
        wheel.isSmooth = false;
        wheel.isInertial = false;
        // No modifier keys: a wheel event with no button held.
        c.mouseWheelMove (mouseAt (c, x, y, {}), wheel);
    }

    juce::Image paintToImage (juce::Component& c)
    {
        // A component of zero width or height still gets a 1 x 1 image, cleared to transparent.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }

    juce::Image codedImage (int width, int height, std::function<juce::Colour (int, int)> colourAt,
                            juce::Image::PixelFormat format)
    {
        // Not from the image cache: a test must never paint into the cached pictures.
        juce::Image image (format, width, height, true);

        // colourAt is called once per pixel, row by row.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, colourAt (x, y));

        return image;
    }

    // Past the palette the channels come from k, 7k and 13k masked to a byte, e.g. k = 12 gives
    // red 12, green 84, blue 156.
    juce::Colour codeColour (int k)
    {
        static const juce::uint32 palette[] = {
            0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00, 0xffff00ff, 0xff00ffff,
            0xff800000, 0xff008000, 0xff000080, 0xff808000, 0xff800080, 0xff008080,
        };

        const int n = (int) (sizeof (palette) / sizeof (palette[0]));

        // Indices inside the palette take its entry; negative k falls through to the computed
        // colour.
        if (k >= 0 && k < n)
            return juce::Colour (palette[k]);

        // beyond the palette: a grey ramp with a hue marker, still unique per k up to 255
        return juce::Colour ((juce::uint8) (k & 0xff), (juce::uint8) ((k * 7) & 0xff), (juce::uint8) ((k * 13) & 0xff));
    }

    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
    {
        const auto actual = image.getPixelAt (x, y);
        // Channels are compared one by one: with tolerance 2 an expected red of 200 accepts 198 to
        // 202.
        const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

        if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
            && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x"
                                             << actual.toDisplayString (true) << ", expected 0x"
                                             << expected.toDisplayString (true);
    }

    //==========================================================================
    namespace
    {
        struct CountingCache final : public juce::CachedComponentImage
        {
            // The counter is shared because the component owns this cache while the probe reads
            // the count.
            explicit CountingCache (std::shared_ptr<int> c) : counter (std::move (c)) {}

            void paint (juce::Graphics&) override {}
            // Every repaint request the component makes reaches its cache image as one of these
            // two calls, so both count.
            bool invalidateAll() override                       { ++*counter; return false; }
            bool invalidate (const juce::Rectangle<int>&) override { ++*counter; return false; }
            void releaseResources() override {}

            std::shared_ptr<int> counter;
        };
    }

    RepaintProbe::RepaintProbe (juce::Component& c)
        : component (c), counter (std::make_shared<int> (0))
    {
        component.setVisible (true);
        component.setCachedComponentImage (new CountingCache (counter));
        *counter = 0;       // attaching repaints once
    }

    RepaintProbe::~RepaintProbe()
    {
        // Detaching hands the cache back for deletion; the probe's own counter outlives it.
        component.setCachedComponentImage (nullptr);
    }
}
