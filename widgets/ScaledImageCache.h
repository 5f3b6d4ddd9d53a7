#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Pictures drawn at another size than their own (knob film strips, shadows, frames) are resampled
// once per size and kept, so painting one is a plain copy rather than a filtered transform. The
// size is that of the device pixels painted (a 2x screen gets 2x copies). The pixels are those a
// direct scaled draw at a whole-pixel position gives. Message thread only.
namespace brevix
{
    // Draws frame n of a film strip along x, whose frame n is the source rectangle
    // (n x pitch, sourceY, sourceWidth, sourceHeight), into (x, y, width, height) of g. A lone
    // picture is frame 0 with pitch 0. A frame outside the strip draws nothing.
    void drawFrameScaled (juce::Graphics& g, const juce::Image& strip, int frame, int pitch,
                          int sourceY, int sourceWidth, int sourceHeight,
                          int x, int y, int width, int height);

    // The pictures are about to be drawn at other sizes (a zoom step). A copy made after this
    // replaces the copies of the same picture that have not been drawn since, and a moment after
    // the last step every copy not drawn since is let go: a zoom gesture leaves the sizes in use.
    void scaledImagesZoomed();

    // Forgets every resampled copy (they are made again when next drawn).
    void clearScaledImages();

    // The frame size of each copy held, in device pixels.
    std::vector<juce::Point<int>> scaledImageSizes();
}
