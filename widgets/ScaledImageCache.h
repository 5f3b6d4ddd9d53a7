#pragma once

#include <juce_graphics/juce_graphics.h>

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

    // Forgets every resampled copy (they are made again when next drawn).
    void clearScaledImages();
}
