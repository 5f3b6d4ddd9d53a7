#pragma once

#include <juce_core/juce_core.h>

// Builds our own factory banks: per model 200 named programs in eight categories with musically
// plausible settings, then the initial program repeated for 200..299, wrapped in the embedded
// container ("ZorvalinData>" + 300 programs + "<ZorvalinData" + "ZorvalinData>" + "<ZorvalinData").
namespace FactoryBankGenerator
{
    constexpr int numNamedPrograms = 200;

    // The name (at most 12 characters) and category (0..7) of named program index (0..199).
    juce::String programName (bool secondModel, int index);
    int programCategory (bool secondModel, int index);

    // The name of the initial program that fills 200..299: twelve blanks on the first model.
    juce::String initialProgramName (bool secondModel);

    // One 316-byte program record (index 0..299).
    juce::MemoryBlock makeProgram (bool secondModel, int index);

    // The whole 94,852-byte container.
    juce::MemoryBlock makeBank (bool secondModel);
}
