#include "TestPrograms.h"

namespace brevix::test
{
    juce::MemoryBlock makeProgram (int seed)
    {
        juce::MemoryBlock program (316);

        for (int i = 0; i < 316; ++i)
            program[(size_t) i] = (char) ((seed * 31 + i * 7) & 0xFF);

        return program;
    }

    juce::MemoryBlock packByHand (const juce::MemoryBlock& program)
    {
        juce::MemoryBlock packed (366, true);
        auto byte = [&] (int i) { return i < (int) program.getSize() ? (int) (juce::uint8) program[(size_t) i] : 0; };

        for (int g = 0; g < 45; ++g)
        {
            int top = 0;

            for (int k = 0; k < 7; ++k)
            {
                top |= ((byte (7 * g + k) >> 7) & 1) << k;
                packed[(size_t) (8 * g + 1 + k)] = (char) (byte (7 * g + k) & 0x7F);
            }

            packed[(size_t) (8 * g)] = (char) top;
        }

        packed[360] = (char) ((byte (315) >> 7) & 1);
        packed[361] = (char) (byte (315) & 0x7F);
        return packed;
    }

    juce::MemoryBlock seeded (int count, int firstSeed)
    {
        juce::MemoryBlock all;

        for (int i = 0; i < count; ++i)
        {
            const auto p = makeProgram (firstSeed + i);
            all.append (p.getData(), p.getSize());
        }

        return all;
    }

    juce::MemoryBlock makeProgramDump (const juce::MemoryBlock& program, int programNumber, int channel)
    {
        const juce::uint8 head[] = { 0xF0, 0x42, (juce::uint8) (0x30 + channel - 1), 0x00, 0x01, 0x18, 0x4C,
                                     (juce::uint8) (programNumber % 128), (juce::uint8) (programNumber / 128) };
        const juce::uint8 end = 0xF7;
        return concatenate ({ juce::MemoryBlock (head, sizeof (head)), packByHand (program), juce::MemoryBlock (&end, 1) });
    }

    juce::MemoryBlock makeCurrentProgramDump (const juce::MemoryBlock& program, int channel)
    {
        const juce::uint8 head[] = { 0xF0, 0x42, (juce::uint8) (0x30 + channel - 1), 0x00, 0x01, 0x18, 0x40 };
        const juce::uint8 end = 0xF7;
        return concatenate ({ juce::MemoryBlock (head, sizeof (head)), packByHand (program), juce::MemoryBlock (&end, 1) });
    }

    juce::MemoryBlock concatenate (std::initializer_list<juce::MemoryBlock> blocks)
    {
        juce::MemoryBlock all;

        for (auto& block : blocks)
            all.append (block.getData(), block.getSize());

        return all;
    }

    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            const auto b = (juce::uint8) v;
            block.append (&b, 1);
        }

        return block;
    }
}
