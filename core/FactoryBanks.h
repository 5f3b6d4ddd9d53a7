#pragma once

#include <juce_core/juce_core.h>

// The embedded factory banks, one per model, each laid out as
// "ZorvalinData>" + 300 programs + "<ZorvalinData" + "ZorvalinData>" + "<ZorvalinData".
namespace FactoryBanks
{
    constexpr int imageSize = 94852;
    constexpr int programsOffset = 13;
    constexpr int programsSize = 94800;

    // The whole image of the first model (false) or of the second model, "Zorvalin YOQ" (true).
    const juce::uint8* getImage (bool secondModel);
}
