// The output's schedule with a backlog: a backlog of messages that came due while the output was
// held (a long dump, a slow line) is scheduled and then written. What one message costs should
// not grow with the backlog.
//
// Counters: schedule_ns and write_ns, per message (write: from resuming until the last one has been
// handed to a writer that does nothing).

#include <atomic>
#include <chrono>
#include <thread>

#include "BenchSupport.h"
#include "core/MidiOutputScheduler.h"
#include "core/Platform.h"

namespace
{
    using Clock = std::chrono::steady_clock;

    void backlog (benchmark::State& state)
    {
        const auto count = (int) state.range (0);
        std::atomic<int> written { 0 };
        brevix::MidiOutputScheduler schedule ([&] (const juce::uint8*, int, double) { ++written; });
        schedule.start();

        const juce::uint8 noteOn[] = { 0x90, 60, 100 };
        double scheduleNs = 0.0, writeNs = 0.0;

        for (auto _ : state)
        {
            written = 0;
            schedule.pause();

            // Due in the past, nearly in order, as the audio thread's blocks leave them.
            const double now = brevix::millisecondCounterHiRes();
            const auto start = Clock::now();

            for (int i = 0; i < count; ++i)
                schedule.schedule (noteOn, 3, now - 1000.0 + i * 0.01 - (i % 7) * 0.02);

            const auto scheduled = Clock::now();
            schedule.resume();

            while (written.load() < count)
                std::this_thread::yield();

            const auto done = Clock::now();
            state.SetIterationTime (std::chrono::duration<double> (done - start).count());
            scheduleNs += std::chrono::duration<double, std::nano> (scheduled - start).count();
            writeNs += std::chrono::duration<double, std::nano> (done - scheduled).count();
        }

        const double messages = (double) count * (double) state.iterations();
        state.counters["schedule_ns"] = scheduleNs / messages;
        state.counters["write_ns"] = writeNs / messages;
    }
}

BENCHMARK (backlog)->Arg (1000)->Arg (10000)->Arg (30000)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

BREVIX_BENCHMARK_MAIN();
