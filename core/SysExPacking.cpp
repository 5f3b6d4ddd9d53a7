/*
 * Converts program data to and from the 7-bit form a dump carries, recognises the two dump shapes
 * by length and header, and cuts the first exclusive message out of a buffer. Packing turns each
 * group of seven bytes into eight, with their top bits gathered into a leading byte. Unpacking
 * reverses this into 316 bytes.
 */
#include "SysExPacking.h"

juce::MemoryBlock packProgramData (const void* programData, size_t size)
{
    auto* source = static_cast<const juce::uint8*> (programData);
    // Bytes past size read as 0, so short program data packs as if zero-padded.
    auto byteAt = [&] (int i) -> juce::uint8 { return (size_t) i < size ? source[i] : 0; };

    juce::MemoryBlock packed ((size_t) SysExPacking::packedSize, true);
    auto* out = static_cast<juce::uint8*> (packed.getData());

    for (int group = 0; group < 45; ++group)
    {
        juce::uint8 topBits = 0;

        for (int k = 0; k < 7; ++k)
        {
            const auto b = byteAt (7 * group + k);
            // Bit k of the leading byte holds bit 7 of the group's k-th byte. For example, group
            // bytes 0x80, 0x01 give leading byte 0x01 and data 0x00, 0x01.
            topBits |= (juce::uint8) ((b >> 7) << k);
            out[8 * group + 1 + k] = (juce::uint8) (b & 0x7F);
        }

        out[8 * group] = topBits;
    }

    // The 45 groups cover 315 bytes. Byte 315 goes out as its top bit followed by its low seven
    // bits.
    const auto last = byteAt (315);
    out[360] = (juce::uint8) (last >> 7);
    out[361] = (juce::uint8) (last & 0x7F);
    return packed;
}

juce::MemoryBlock unpackProgramDump (const void* dump, size_t size)
{
    int headSize;

    // Length alone picks the header size: 7 bytes for the current-program dump, or 9 when a
    // two-byte program number follows the function byte. Any other length gives an empty block.
    if (size == (size_t) SysExPacking::currentProgramDumpSize)
        headSize = 7;
    else if (size == (size_t) SysExPacking::programDumpSize)
        headSize = 9;
    else
        return {};

    auto* packed = static_cast<const juce::uint8*> (dump) + headSize;

    juce::MemoryBlock program (316, true);
    auto* out = static_cast<juce::uint8*> (program.getData());

    for (int group = 0; group < 45; ++group)
    {
        const int topBits = packed[8 * group];

        for (int k = 0; k < 7; ++k)
            out[7 * group + k] = (juce::uint8) (packed[8 * group + 1 + k] + ((topBits >> k) & 1) * 128);
    }

    out[315] = (juce::uint8) (packed[361] + (packed[360] & 1) * 128);
    return program;
}

bool isProgramDump (const void* dump, size_t size)
{
    auto* b = static_cast<const juce::uint8*> (dump);
    juce::uint8 function;

    if (size == (size_t) SysExPacking::currentProgramDumpSize)
        function = 0x40;
    else if (size == (size_t) SysExPacking::programDumpSize)
        function = 0x4C;
    else
        return false;

    // The third byte's low nibble, which is the channel, is not checked.
    return b[0] == 0xF0 && b[1] == 0x42 && (b[2] & 0xF0) == 0x30 && b[3] == 0x00 && b[4] == 0x01
        && b[5] == 0x18 && b[6] == function && b[size - 1] == 0xF7;
}

juce::MemoryBlock extractFirstSysEx (const void* data, size_t size)
{
    auto* bytes = static_cast<const juce::uint8*> (data);

    for (size_t start = 0; start < size; ++start)
    {
        if (bytes[start] != 0xF0)
            continue;

        // Only the first F0 is tried: if no F7 follows it, the result is empty even when a later
        // message is whole.
        for (size_t end = start + 1; end < size; ++end)
            if (bytes[end] == 0xF7)
                return juce::MemoryBlock (bytes + start, end - start + 1);

        return {};
    }

    return {};
}
