/*
 * Checks seven-bit packing of a 316-byte program. packProgramData writes each run of seven bytes
 * as one byte holding their top bits, followed by their low seven bits. unpackProgramDump recovers
 * the program from a whole dump framed by 0xF0 and 0xF7. extractFirstSysEx cuts the first such
 * frame out of a byte stream. Round trips go through dumpAround, which puts packed data behind a
 * head of either size.
 */
#include <gtest/gtest.h>

#include "support/TestPrograms.h"

#include "core/SysExPacking.h"

using brevix::test::bytes;

namespace
{
    juce::MemoryBlock filled (size_t size, juce::uint8 value)
    {
        juce::MemoryBlock block (size);

        if (size > 0)
            block.fillWith (value);

        return block;
    }

    juce::MemoryBlock counting()
    {
        juce::MemoryBlock block (316);

        for (int i = 0; i < 316; ++i)
            block[(size_t) i] = (char) (i * 7 + 3);

        return block;
    }

    // Wraps a packed program in a dump of the given head size.
    juce::MemoryBlock dumpAround (const juce::MemoryBlock& packed, int headSize)
    {
        // The true flag zeroes the block, so head bytes 1 to headSize − 1 stay 0; 366 packed bytes
        // give a 374-byte dump with a head of 7 and 376 with a head of 9.
        juce::MemoryBlock dump (packed.getSize() + (size_t) headSize + 1, true);
        dump[0] = (char) 0xF0;
        dump.copyFrom (packed.getData(), headSize, packed.getSize());
        dump[dump.getSize() - 1] = (char) 0xF7;
        return dump;
    }

    TEST (SysExPacking, AllOnesPackToSevenBitGroups)
    {
        const auto packed = packProgramData (filled (316, 0xFF));
        // 316 bytes make 45 groups of seven, packed into 360 bytes, plus one byte left over,
        // packed into 2; zeros pad the result to 366.
        ASSERT_EQ (packed.getSize(), 366u);
        auto* p = static_cast<const juce::uint8*> (packed.getData());

        for (int i = 0; i < 360; ++i)
            ASSERT_EQ (p[i], 0x7F) << i;

        EXPECT_EQ (p[360], 0x01);
        EXPECT_EQ (p[361], 0x7F);

        for (int i = 362; i < 366; ++i)
            EXPECT_EQ (p[i], 0x00);
    }

    TEST (SysExPacking, CountingPatternPacksByHand)
    {
        const auto source = counting();
        const auto packed = packProgramData (source);
        auto* p = static_cast<const juce::uint8*> (packed.getData());
        auto* s = static_cast<const juce::uint8*> (source.getData());

        // Group 0: bytes 3, 10, 17, 24, 31, 38, 45 have no top bit; group 2 holds 101..143 at 14..20.
        EXPECT_EQ (p[0], 0x00);
        EXPECT_EQ (p[1], 3);
        EXPECT_EQ (p[7], 45);

        // Source byte 19 is (19*7+3) & 0xFF = 136: top bit set, low bits 8, in group 2 at k = 5.
        EXPECT_EQ (s[19], 136);
        // Group 2 starts at packed offset 2 × 8 = 16. Byte k of a group puts its top bit at bit k
        // of the group's first byte, and its low bits at offset 1 + k.
        EXPECT_EQ (p[16] & (1 << 5), 1 << 5);
        EXPECT_EQ (p[16 + 1 + 5], 8);

        EXPECT_EQ (p[360], s[315] >> 7);
        EXPECT_EQ (p[361], s[315] & 0x7F);
    }

    struct RoundTripCase { const char* name; int headSize; };

    TEST (SysExPacking, UnpackReversesPackForBothDumpKinds)
    {
        const RoundTripCase cases[] = { { "current program dump", 7 }, { "program dump", 9 } };

        for (const auto& c : cases)
        {
            for (const auto& source : { filled (316, 0xFF), filled (316, 0x00), counting() })
            {
                const auto dump = dumpAround (packProgramData (source), c.headSize);
                EXPECT_EQ (unpackProgramDump (dump), source) << c.name;
            }
        }
    }

    TEST (SysExPacking, OnlyWholeDumpsUnpack)
    {
        // None of these is 374 or 376, the two dump lengths the round trip accepts, so raw,
        // packed-only and off-by-one lengths all come back empty.
        for (size_t size : { 0u, 316u, 366u, 373u, 375u, 377u })
            EXPECT_EQ (unpackProgramDump (filled (size, 0x11)).getSize(), 0u) << size;
    }

    TEST (SysExPacking, ShortProgramPacksAsZeros)
    {
        // An empty source packs the same as 316 zero bytes, so the output is still the full 366
        // bytes.
        EXPECT_EQ (packProgramData (nullptr, 0), packProgramData (filled (316, 0)));
    }

    TEST (SysExPacking, FirstSysExSpan)
    {
        // Bytes before the first 0xF0 are skipped and both framing bytes are kept. An 0xF7 before
        // any 0xF0 ends nothing, and an 0xF0 with no later 0xF7 gives no span.
        EXPECT_EQ (extractFirstSysEx (bytes ({ 0x00, 0xF0, 0x01, 0xF7, 0x02, 0xF0, 0xF7 })), bytes ({ 0xF0, 0x01, 0xF7 }));
        EXPECT_EQ (extractFirstSysEx (bytes ({ 0xF0, 0x01, 0x02 })).getSize(), 0u);
        EXPECT_EQ (extractFirstSysEx (bytes ({ 0x01, 0xF7, 0x02 })).getSize(), 0u);
        EXPECT_EQ (extractFirstSysEx (bytes ({ 0xF7, 0xF0, 0xF7 })), bytes ({ 0xF0, 0xF7 }));
        EXPECT_EQ (extractFirstSysEx (juce::MemoryBlock()).getSize(), 0u);
    }
}
