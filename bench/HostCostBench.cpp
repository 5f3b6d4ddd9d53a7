// What hosts pay outside the audio callback: a sweep of messages queued for the host while no block
// empties the queue, and closing a plug-in whose settings and mirror did not change.

#include "BenchSupport.h"
#include "core/MidiCntrState.h"

namespace
{
    void hostQueueSweep (benchmark::State& state)
    {
        brevix::bench::Juce juce;
        MidiCntrState model;
        const int count = (int) state.range (0);

        for (auto _ : state)
        {
            for (int i = 0; i < count; ++i)
                model.queueHostController (1, i & 0x7F, i & 0x7F);

            state.PauseTiming();
            {
                const juce::ScopedLock sl (model.deviceLock);
                model.hostOut.clear();
            }
            state.ResumeTiming();
        }

        state.SetItemsProcessed (state.iterations() * count);
    }

    void closeWithoutChanges (benchmark::State& state)
    {
        brevix::bench::Juce juce;
        { MidiCntrState first; }     // both files exist from here on

        for (auto _ : state)
        {
            state.PauseTiming();
            auto model = std::make_unique<MidiCntrState>();
            state.ResumeTiming();

            model.reset();
        }
    }
}

BENCHMARK (hostQueueSweep)->Arg (100)->Arg (1258)->Arg (5000)->Unit (benchmark::kMicrosecond);
BENCHMARK (closeWithoutChanges)->Unit (benchmark::kMillisecond);

BREVIX_BENCHMARK_MAIN();
