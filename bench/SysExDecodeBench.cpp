// Taking a received program dump apart: unpacking the 376-byte message and decoding the record
// into the parameter table, as the MIDI input thread does for every dump (budget: 20 us).

#include <benchmark/benchmark.h>

#include "core/ParameterTable.h"
#include "core/SysExPacking.h"

namespace
{
    // Builds a complete dump around a 316-byte record with bytes i * 29 + 5, cut to a char: a
    // 9-byte head, the packed record, then one end byte.
    juce::MemoryBlock makeProgramDump()
    {
        juce::MemoryBlock record (316);

        for (int i = 0; i < 316; ++i)
            record[(size_t) i] = (char) (i * 29 + 5);

        const auto packed = packProgramData (record);
        // 0xF0 and the 0xF7 below are the MIDI start and end of a system-exclusive message.
        const juce::uint8 head[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x4C, 0x2B, 0x02 };
        const juce::uint8 end = 0xF7;

        juce::MemoryBlock dump (head, sizeof (head));
        dump.append (packed.getData(), packed.getSize());
        dump.append (&end, 1);
        return dump;
    }

    void unpackAndDecodeProgramDump (benchmark::State& state)
    {
        const auto dump = makeProgramDump();
        auto table = std::make_unique<ParameterTable>();

        for (auto _ : state)
        {
            // Unpacking is done again on every iteration; comparing this benchmark with the
            // unpack-only one below gives the cost of the decode alone.
            const auto program = unpackProgramDump (dump);
            table->decodeProgram (program);
            benchmark::DoNotOptimize (table->value[100].get());
        }
    }

    void unpackProgramDumpOnly (benchmark::State& state)
    {
        const auto dump = makeProgramDump();

        for (auto _ : state)
        {
            auto program = unpackProgramDump (dump);
            benchmark::DoNotOptimize (program.getData());
        }
    }
}

BENCHMARK (unpackAndDecodeProgramDump)->Unit (benchmark::kMicrosecond);
BENCHMARK (unpackProgramDumpOnly)->Unit (benchmark::kMicrosecond);

// Google Benchmark's stock main, so no JUCE initialiser is set up in this file.
BENCHMARK_MAIN();
