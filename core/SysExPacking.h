#pragma once

#include <juce_core/juce_core.h>

// Program data travels 7 bits to the byte: 316 bytes as 366 (45 groups of 8 plus the last byte and
// four zero bytes).
namespace SysExPacking
{
    constexpr int packedSize = 366;
    constexpr int currentProgramDumpSize = 374;   // 7-byte head, packed program, F7
    constexpr int programDumpSize = 376;          // 9-byte head (with the program number), packed program, F7
}

// 316 bytes (shorter input reads as zeros) to the 366-byte packed form.
juce::MemoryBlock packProgramData (const void* programData, size_t size);
inline juce::MemoryBlock packProgramData (const juce::MemoryBlock& programData)
{
    return packProgramData (programData.getData(), programData.getSize());
}

// A whole 374- or 376-byte dump to its 316 program bytes; any other length gives an empty block.
// The head, function byte, program number and closing F7 are not checked here.
juce::MemoryBlock unpackProgramDump (const void* dump, size_t size);
inline juce::MemoryBlock unpackProgramDump (const juce::MemoryBlock& dump)
{
    return unpackProgramDump (dump.getData(), dump.getSize());
}

// A whole dump as the synthesizer sends it: F0 42 3g 00 01 18, function 0x40 (374 bytes) or 0x4C
// (376 bytes), closing F7. Anything else is not taken as a program.
bool isProgramDump (const void* dump, size_t size);
inline bool isProgramDump (const juce::MemoryBlock& dump)
{
    return isProgramDump (dump.getData(), dump.getSize());
}

// The bytes from the first F0 through the first F7 after it; empty when there is no such span.
juce::MemoryBlock extractFirstSysEx (const void* data, size_t size);
inline juce::MemoryBlock extractFirstSysEx (const juce::MemoryBlock& block)
{
    return extractFirstSysEx (block.getData(), block.getSize());
}
