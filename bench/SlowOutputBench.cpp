// The audio callback with host events while a program dump is being written to the synthesizer's
// output, next to the same blocks with no dump, on a line that keeps up: a MIDI cable (31,250 baud:
// 0.32 ms a byte), blocks of 512 samples at 44.1 kHz that come at their real pace (11.6 ms apart)
// with 4 host events each (about 4 ms on the cable), and a 376-byte dump (two pieces, 120 ms) every
// 360 ms. What waits behind a dump is written soon after it, so nothing piles up in the output's
// schedule and the two arms differ by the dump alone. The callback never waits for the output: its
// blocks take as long during a dump as without one.
//
// Times are taken per block (manual time). Counters: median_us and worst_us of the blocks (in the
// dump arm, of the blocks that ran while a dump was being written), blocks (how many those were),
// backlog_max (the most messages waiting in the output's schedule before a block: small while the
// line keeps up), dumps, lost (real-time sends that found the hand-over full).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "core/BrevixAudioProcessor.h"
#include "support/VirtualMidiBackend.h"

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr int eventsPerBlock = 4;
    constexpr double msPerByte = 0.32;
    constexpr auto blockPeriod = std::chrono::microseconds (512 * 1000000 / 44100);
    constexpr auto pauseBetweenDumps = std::chrono::milliseconds (240);

    struct Rig
    {
        Rig()
        {
            backend.addOutput ("Slow Out");
            backend.setWriteTime ("Slow Out", msPerByte);
            processor = std::make_unique<BrevixAudioProcessor>();

            auto& model = processor->model;
            model.portObject->updateDeviceList (false);
            model.openMidiPort (false, 0);

            processor->enableAllBuses();
            processor->setRateAndBufferSizeDetails (44100.0, 512);
            processor->prepareToPlay (44100.0, 512);
        }

        brevix::bench::Juce juce;
        brevix::test::VirtualMidiBackend backend;
        std::unique_ptr<BrevixAudioProcessor> processor;
    };

    void blocks (benchmark::State& state, bool dumping)
    {
        Rig rig;
        auto& model = rig.processor->model;

        if (! model.portObject->isOutputOpen())
        {
            state.SkipWithError ("the virtual output did not open");
            return;
        }

        juce::MidiBuffer events;

        for (int i = 0; i < eventsPerBlock; ++i)
            events.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1, 60 + i, (juce::uint8) 100)
                                        : juce::MidiMessage::noteOff (1, 60 + i - 1), i * 128);

        const auto dump = model.buildProgramDump (model.parameterTable.getProgramData(), 7);
        std::atomic<bool> stop { false }, dumpInProgress { false };
        std::atomic<int> dumpsWritten { 0 };
        std::thread writer;

        if (dumping)
        {
            writer = std::thread ([&]
            {
                while (! stop)
                {
                    dumpInProgress = true;
                    model.portObject->sendSysEx (dump);
                    dumpInProgress = false;
                    ++dumpsWritten;
                    std::this_thread::sleep_for (pauseBetweenDumps);
                }
            });

            // The first piece is on the wire before the first block.
            rig.backend.waitForDelivered (1);
        }

        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        std::vector<double> times;
        times.reserve (100000);
        int backlog = 0;
        auto nextBlock = Clock::now();

        for (auto _ : state)
        {
            std::this_thread::sleep_until (nextBlock);
            nextBlock += blockPeriod;
            backlog = std::max (backlog, rig.backend.scheduledNotYetWritten());

            // A linear copy into the storage sized beforehand (addEvents would search the buffer
            // for every event's place).
            midi.data.clearQuick();
            midi.data.addArray (events.data);

            const bool dumpBefore = dumpInProgress;
            const auto start = Clock::now();
            rig.processor->processBlock (audio, midi);
            const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
            state.SetIterationTime (seconds);

            if (! dumping || (dumpBefore && dumpInProgress))
                times.push_back (seconds * 1.0e6);
        }

        stop = true;

        if (writer.joinable())
            writer.join();

        if (times.empty())
        {
            state.SkipWithError ("no block ran during a dump");
            return;
        }

        std::sort (times.begin(), times.end());
        state.counters["median_us"] = times[times.size() / 2];
        state.counters["worst_us"] = times.back();
        state.counters["blocks"] = (double) times.size();
        state.counters["backlog_max"] = backlog;
        state.counters["dumps"] = dumpsWritten.load();
        state.counters["lost"] = model.portObject->lostRealtimeSends();
    }
}

BENCHMARK_CAPTURE (blocks, noDump, false)->UseManualTime()->Iterations (1500)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (blocks, whileADumpIsWritten, true)->UseManualTime()->Iterations (1500)->Unit (benchmark::kMicrosecond);

BREVIX_BENCHMARK_MAIN();
