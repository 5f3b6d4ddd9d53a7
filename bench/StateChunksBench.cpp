// Saving and restoring the host state must stay well under a millisecond: hosts do it on every
// project save and on undo.

#include <benchmark/benchmark.h>
#include "BenchSupport.h"

#include "core/BrevixAudioProcessor.h"

namespace
{
    // Declared first in each benchmark, so C++ destroys the processor before this initialiser
    // shuts JUCE down.
    struct Juce
    {
        juce::ScopedJuceInitialiser_GUI init;
    };

    void bankChunkSave (benchmark::State& state)
    {
        Juce juce;
        BrevixAudioProcessor processor;
        juce::MemoryBlock chunk;

        for (auto _ : state)
        {
            // The same MemoryBlock is refilled on every iteration.
            processor.getStateInformation (chunk);
            benchmark::DoNotOptimize (chunk.getData());
        }
    }

    void bankChunkRestore (benchmark::State& state)
    {
        Juce juce;
        BrevixAudioProcessor processor;
        juce::MemoryBlock chunk;
        // Saved once before the loop, so each iteration restores the processor's own freshly saved
        // state.
        processor.getStateInformation (chunk);

        for (auto _ : state)
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    void programChunkRoundTrip (benchmark::State& state)
    {
        Juce juce;
        BrevixAudioProcessor processor;
        juce::MemoryBlock chunk;

        for (auto _ : state)
        {
            // Saving and restoring happen together in each iteration, so the time is their sum for
            // the current program.
            processor.getCurrentProgramStateInformation (chunk);
            processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
        }
    }
}

BENCHMARK (bankChunkSave)->Unit (benchmark::kMicrosecond);
BENCHMARK (bankChunkRestore)->Unit (benchmark::kMicrosecond);
BENCHMARK (programChunkRoundTrip)->Unit (benchmark::kMicrosecond);

BREVIX_BENCHMARK_MAIN();
