#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "WidgetTestSupport.h"

// Pictures of components compared pixel by pixel.
namespace brevix::test
{
    // The number of pixels that differ; every pixel when the sizes differ.
    inline int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight(), 1);

        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        int differing = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += pa.getPixelColour (x, y) != pb.getPixelColour (x, y) ? 1 : 0;

        return differing;
    }

    // The component painted with every child painted anew: buffered children would otherwise show
    // the picture they kept from an earlier paint.
    inline juce::Image freshPicture (juce::Component& c)
    {
        std::function<void (juce::Component&)> invalidate = [&] (juce::Component& child)
        {
            child.repaint();

            for (auto* grandChild : child.getChildren())
                invalidate (*grandChild);
        };

        invalidate (c);
        return paintToImage (c);
    }
}
