// Decoding and encoding one program, as every program change and state save does.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/ParameterTable.h"

namespace
{
    // Builds a 316-byte program record whose bytes follow i * 37 + 11 cut to 8 bits, so byte 1 is
    // 48 and byte 7 wraps from 270 to 14; five bytes are then overwritten.
    juce::Array<juce::uint8> sampleRecord()
    {
        juce::Array<juce::uint8> record;

        for (int i = 0; i < 316; ++i)
            record.add ((juce::uint8) (i * 37 + 11));

        record.set (28, 9);     // oscillator types that change names and ranges
        record.set (36, 25);
        record.set (44, 0);
        record.set (136, 33);
        record.set (297, 1);
        return record;
    }

    void decodeProgram (benchmark::State& state)
    {
        ParameterTable table;
        const auto record = sampleRecord();

        // The same table is decoded into on every iteration, and reading value[31] afterwards
        // keeps the compiler from dropping the decode.
        for (auto _ : state)
        {
            table.decodeProgram (record);
            benchmark::DoNotOptimize (table.value[31].get());
        }
    }

    void encodeProgram (benchmark::State& state)
    {
        ParameterTable table;
        // Decoded once, outside the timing, so the loop encodes the sample record's values.
        table.decodeProgram (sampleRecord());

        for (auto _ : state)
            benchmark::DoNotOptimize (table.encodeProgram());
    }

    void decodeThenEncode (benchmark::State& state)
    {
        ParameterTable table;
        const auto record = sampleRecord();
        // Sized to the 316-byte record and reused on every iteration, so each round trip decodes
        // and then encodes into this one buffer.
        juce::uint8 out[316];

        for (auto _ : state)
        {
            table.decodeProgram (record);
            table.encodeProgram (out);
            benchmark::DoNotOptimize (out);
        }
    }
}

BENCHMARK (decodeProgram)->Unit (benchmark::kMicrosecond);
BENCHMARK (encodeProgram)->Unit (benchmark::kMicrosecond);
BENCHMARK (decodeThenEncode)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // Lives until main returns, so JUCE stays set up across all three benchmarks.
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
