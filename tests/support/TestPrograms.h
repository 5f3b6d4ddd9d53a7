#pragma once

#include <juce_core/juce_core.h>

namespace brevix::test
{
    // A 316-byte program whose bytes follow from the seed (every byte value occurs, top bits too).
    juce::MemoryBlock makeProgram (int seed);

    // count programs one after another, made from seeds firstSeed, firstSeed + 1, ...
    juce::MemoryBlock seeded (int count, int firstSeed);

    // A program dump built by hand from the message layout: F0 42 3g 00 01 18 4C n n F7 around the
    // packed program (376 bytes), or the current-program form F0 42 3g 00 01 18 40 ... F7 (374).
    juce::MemoryBlock makeProgramDump (const juce::MemoryBlock& program, int programNumber, int channel = 1);
    juce::MemoryBlock makeCurrentProgramDump (const juce::MemoryBlock& program, int channel = 1);

    // The 7-bit packing written out from its description, independent of the product's packer.
    juce::MemoryBlock packByHand (const juce::MemoryBlock& program);

    juce::MemoryBlock concatenate (std::initializer_list<juce::MemoryBlock> blocks);

    // A block of the given byte values.
    juce::MemoryBlock bytes (std::initializer_list<int> values);
}
