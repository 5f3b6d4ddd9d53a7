// Pictures drawn at another size come from resampled copies: the pixels must be those of a direct
// scaled draw, frame by frame, and must follow the picture when it is replaced.

#include <gtest/gtest.h>

#include "support/WidgetTestSupport.h"
#include "core/EmbeddedImages.h"
#include "widgets/ScaledImageCache.h"

using namespace brevix::test;

namespace
{
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs ((int) p.getAlpha() - (int) q.getAlpha()),
                                      std::abs ((int) p.getRed() - (int) q.getRed()),
                                      std::abs ((int) p.getGreen() - (int) q.getGreen()));
                largest = juce::jmax (largest, std::abs ((int) p.getBlue() - (int) q.getBlue()));
            }
        }

        return largest;
    }

    // The frame drawn both ways onto the same opaque ground, at a whole-pixel offset.
    void expectSameAsDirect (const juce::Image& strip, int frame, int pitch, int sourceWidth, int sourceHeight,
                             int width, int height)
    {
        juce::Image direct (juce::Image::RGB, width + 10, height + 10, true);
        juce::Image cached (juce::Image::RGB, width + 10, height + 10, true);
        direct.clear (direct.getBounds(), juce::Colour (0xff808890));
        cached.clear (cached.getBounds(), juce::Colour (0xff808890));

        {
            juce::Graphics g (direct);
            g.drawImage (strip, 3, 4, width, height, frame * pitch, 0, sourceWidth, sourceHeight);
        }
        {
            juce::Graphics g (cached);
            brevix::drawFrameScaled (g, strip, frame, pitch, 0, sourceWidth, sourceHeight, 3, 4, width, height);
        }

        EXPECT_LE (largestDifference (direct, cached), 2) << "frame " << frame << " at " << width << " x " << height;
    }

    TEST (ScaledImages, FramesMatchADirectScaledDraw)
    {
        const auto knob = brevix::images::smallKnob();
        const auto shadow = brevix::images::knobShadow();
        const auto selector = brevix::images::selectorKnob();

        for (int frame : { 0, 1, 27, 54 })
        {
            expectSameAsDirect (knob, frame, 75, 76, 76, 38, 38);      // zoom 1.0
            expectSameAsDirect (knob, frame, 75, 76, 76, 19, 19);      // zoom 0.5
            expectSameAsDirect (knob, frame, 75, 76, 76, 57, 57);      // zoom 1.5
        }

        expectSameAsDirect (shadow, 0, 0, 110, 110, 55, 55);
        expectSameAsDirect (selector, 5, 200, 200, 200, 100, 100);
    }

    // How sharp the edges are: the mean difference between horizontal neighbours.
    double edgeSharpness (const juce::Image& image)
    {
        double sum = 0.0;
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 1; x < image.getWidth(); ++x)
            {
                sum += std::abs (image.getPixelAt (x, y).getBrightness() - image.getPixelAt (x - 1, y).getBrightness());
                ++count;
            }
        }

        return count > 0 ? 255.0 * sum / count : 0.0;
    }

    // On a screen with two device pixels to the logical one (painted here into an image at twice
    // the size), a knob is as sharp as a direct draw: its copy is made for the device pixels, not
    // made at the logical size and then enlarged again.
    TEST (ScaledImages, CopiesFollowThePhysicalPixelScale)
    {
        const auto knob = brevix::images::smallKnob();

        for (int size : { 38, 57, 19 })
        {
            for (float physical : { 2.0f, 1.5f })
            {
                const int side = juce::roundToInt ((float) (size + 10) * physical);
                juce::Image direct (juce::Image::RGB, side, side, true);
                juce::Image cached (juce::Image::RGB, side, side, true);
                direct.clear (direct.getBounds(), juce::Colour (0xff808890));
                cached.clear (cached.getBounds(), juce::Colour (0xff808890));

                {
                    juce::Graphics g (direct);
                    g.addTransform (juce::AffineTransform::scale (physical));
                    g.drawImage (knob, 4, 4, size, size, 27 * 75, 0, 76, 76);
                }
                {
                    juce::Graphics g (cached);
                    g.addTransform (juce::AffineTransform::scale (physical));
                    brevix::drawFrameScaled (g, knob, 27, 75, 0, 76, 76, 4, 4, size, size);
                }

                EXPECT_GE (edgeSharpness (cached), 0.95 * edgeSharpness (direct)) << size << " at " << physical << "x";
                EXPECT_LE (largestDifference (direct, cached), 8) << size << " at " << physical << "x";
            }
        }

        // At 1x the copies are what they were: a plain copy of the resampled frame.
        expectSameAsDirect (knob, 27, 75, 76, 76, 57, 57);
    }

    TEST (ScaledImages, FollowAReplacedPictureAndDrawNothingOutsideTheStrip)
    {
        const auto red = codedImage (40, 10, [] (int x, int) { return x < 20 ? juce::Colour (0xffff0000) : juce::Colour (0xff00ff00); });
        const auto blue = codedImage (40, 10, [] (int, int) { return juce::Colour (0xff0000ff); });

        const auto drawn = [] (const juce::Image& strip, int frame)
        {
            juce::Image target (juce::Image::ARGB, 10, 5, true);
            juce::Graphics g (target);
            brevix::drawFrameScaled (g, strip, frame, 20, 0, 20, 10, 0, 0, 10, 5);
            return target;
        };

        EXPECT_TRUE (pixelIs (drawn (red, 0), 5, 2, juce::Colour (0xffff0000)));
        EXPECT_TRUE (pixelIs (drawn (red, 1), 5, 2, juce::Colour (0xff00ff00)));
        EXPECT_TRUE (pixelIs (drawn (blue, 1), 5, 2, juce::Colour (0xff0000ff)));

        EXPECT_EQ (drawn (red, 2).getPixelAt (5, 2).getAlpha(), 0);
        EXPECT_EQ (drawn (red, -1).getPixelAt (5, 2).getAlpha(), 0);
        EXPECT_EQ (drawn (juce::Image(), 0).getPixelAt (5, 2).getAlpha(), 0);

        brevix::clearScaledImages();
        EXPECT_TRUE (pixelIs (drawn (red, 1), 5, 2, juce::Colour (0xff00ff00)));
    }
}
