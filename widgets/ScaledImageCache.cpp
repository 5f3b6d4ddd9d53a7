#include "ScaledImageCache.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace brevix
{
    namespace
    {
        // Every frame of one strip, each resampled to the target size, side by side.
        struct ScaledStrip
        {
            juce::Image source;     // held, so its pixel data cannot be reused by another picture
            int pitch = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
            int width = 0, height = 0;
            int frameCount = 0;
            juce::Image frames;
            juce::uint32 lastUse = 0;

            bool samePicture (const juce::Image& image, int p, int sy, int sw, int sh) const noexcept
            {
                return source.getPixelData() == image.getPixelData() && pitch == p && sourceY == sy
                    && sourceWidth == sw && sourceHeight == sh;
            }

            bool matches (const juce::Image& image, int p, int sy, int sw, int sh, int w, int h) const noexcept
            {
                return samePicture (image, p, sy, sw, sh) && width == w && height == h;
            }
        };

        // Released with JUCE's other shared objects when the plug-in shuts JUCE down.
        struct Cache : private juce::DeletedAtShutdown,
                       private juce::Timer
        {
            ~Cache() override       { stopTimer(); clearSingletonInstance(); }

            // A few zoom factors' worth of the pictures in use.
            static constexpr size_t maxStrips = 64;

            // Long enough for every shown control to be painted at the new size.
            static constexpr int sweepDelayMs = 1000;

            std::vector<ScaledStrip> strips;
            juce::uint32 clock = 0;
            juce::uint32 zoomMark = 0;      // the clock at the last zoom step
            bool zoomed = false;

            void markZoom()
            {
                zoomMark = clock;
                zoomed = true;
                startTimer (sweepDelayMs);
            }

            // Drops the copies not drawn since the last zoom step; with a picture given, only its own.
            void dropUndrawn (const juce::Image* image = nullptr, int p = 0, int sy = 0, int sw = 0, int sh = 0)
            {
                strips.erase (std::remove_if (strips.begin(), strips.end(), [&] (const ScaledStrip& s)
                              {
                                  return s.lastUse <= zoomMark && (image == nullptr || s.samePicture (*image, p, sy, sw, sh));
                              }),
                              strips.end());
            }

            void timerCallback() override
            {
                stopTimer();

                if (zoomed)
                    dropUndrawn();

                zoomed = false;
            }

            ScaledStrip& get (const juce::Image& image, int pitch, int sourceY, int sourceWidth, int sourceHeight,
                              int width, int height)
            {
                for (auto& s : strips)
                    if (s.matches (image, pitch, sourceY, sourceWidth, sourceHeight, width, height))
                        return s;

                // Since a zoom step this picture is drawn at a new size: its earlier sizes not drawn
                // since then belong to the zoom before.
                if (zoomed)
                    dropUndrawn (&image, pitch, sourceY, sourceWidth, sourceHeight);

                if (strips.size() >= maxStrips)
                    strips.erase (std::min_element (strips.begin(), strips.end(),
                                                    [] (const ScaledStrip& a, const ScaledStrip& b) { return a.lastUse < b.lastUse; }));

                ScaledStrip s;
                s.source = image;
                s.pitch = pitch;
                s.sourceY = sourceY;
                s.sourceWidth = sourceWidth;
                s.sourceHeight = sourceHeight;
                s.width = width;
                s.height = height;
                s.frameCount = pitch > 0 ? juce::jmax (1, (image.getWidth() - sourceWidth) / pitch + 1) : 1;
                s.frames = juce::Image (juce::Image::ARGB, width * s.frameCount, height, true);

                juce::Graphics g (s.frames);

                for (int n = 0; n < s.frameCount; ++n)
                {
                    // Each frame in its own cell, drawn as a direct scaled paint would draw it.
                    const juce::Graphics::ScopedSaveState state (g);
                    g.reduceClipRegion (n * width, 0, width, height);
                    g.drawImage (image, n * width, 0, width, height, n * pitch, sourceY, sourceWidth, sourceHeight);
                }

                strips.push_back (std::move (s));
                return strips.back();
            }

            JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Cache)
        };

        JUCE_IMPLEMENT_SINGLETON (Cache)

        Cache& cache()
        {
            return *Cache::getInstance();
        }
    }

    void drawFrameScaled (juce::Graphics& g, const juce::Image& strip, int frame, int pitch,
                          int sourceY, int sourceWidth, int sourceHeight,
                          int x, int y, int width, int height)
    {
        if (! strip.isValid() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || frame < 0)
            return;

        const int sourceX = frame * pitch;

        if (sourceX + sourceWidth > strip.getWidth() || sourceY < 0 || sourceY + sourceHeight > strip.getHeight())
            return;

        // The copy is made for the pixels the context really paints: on a screen (or into an
        // image) with two device pixels to the logical one it has twice the logical size, so it is
        // copied 1:1 rather than enlarged once more.
        const float physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const float exactWidth = (float) width * physicalScale;
        const float exactHeight = (float) height * physicalScale;
        const int physicalWidth = juce::jmax (1, juce::roundToInt (exactWidth));
        const int physicalHeight = juce::jmax (1, juce::roundToInt (exactHeight));

        // A size that is no whole number of device pixels would resample the copy once more: such
        // a picture (at a fractional scale) is drawn directly. At its own size there is nothing
        // to resample either.
        const bool wholePixels = std::abs (exactWidth - (float) physicalWidth) < 0.01f
                              && std::abs (exactHeight - (float) physicalHeight) < 0.01f;

        if (! wholePixels
            || (width == sourceWidth && height == sourceHeight)
            || (physicalWidth == sourceWidth && physicalHeight == sourceHeight))
        {
            g.drawImage (strip, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
            return;
        }

        auto& c = cache();
        auto& scaled = c.get (strip, pitch, sourceY, sourceWidth, sourceHeight, physicalWidth, physicalHeight);
        scaled.lastUse = ++c.clock;

        if (frame < scaled.frameCount)
            g.drawImage (scaled.frames, x, y, width, height, frame * physicalWidth, 0, physicalWidth, physicalHeight);
    }

    void scaledImagesZoomed()
    {
        if (auto* c = Cache::getInstanceWithoutCreating())
            c->markZoom();
    }

    void clearScaledImages()
    {
        if (auto* c = Cache::getInstanceWithoutCreating())
            c->strips.clear();
    }

    std::vector<juce::Point<int>> scaledImageSizes()
    {
        std::vector<juce::Point<int>> sizes;

        if (auto* c = Cache::getInstanceWithoutCreating())
            for (const auto& s : c->strips)
                sizes.push_back ({ s.width, s.height });

        return sizes;
    }
}
