// The audio callback while another thread writes program dumps to an output as slow as a real MIDI
// cable (31,250 baud: 0.32 ms a byte, so a 376-byte dump in two pieces takes about 120 ms), next to
// the same blocks on a quiet output. The callback never waits for the output: the worst block
// during the dumps stays within twice the worst quiet block.
//
// Times are taken per block (manual time); the counters give the mean, the 99th percentile and the
// worst block. Between blocks the thread sleeps about as long as a block of audio lasts.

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
    constexpr int eventsPerBlock = 16;

    struct Rig
    {
        Rig()
        {
            backend.addOutput ("Slow Out");
            backend.setWriteTime ("Slow Out", 0.32);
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
                                        : juce::MidiMessage::noteOff (1, 60 + i - 1), i * 32);

        const auto dump = model.buildProgramDump (model.parameterTable.getProgramData(), 7);
        std::atomic<bool> stop { false };
        std::atomic<int> dumpsWritten { 0 };
        std::thread writer;

        if (dumping)
        {
            writer = std::thread ([&]
            {
                while (! stop)
                {
                    model.portObject->sendSysEx (dump);
                    ++dumpsWritten;
                }
            });

            // The first piece is on the wire before the first block is timed.
            rig.backend.waitForDelivered (1);
        }

        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        std::vector<double> times;
        times.reserve (100000);

        for (auto _ : state)
        {
            // A linear copy into the storage sized beforehand (addEvents would search the buffer
            // for every event's place).
            midi.data.clearQuick();
            midi.data.addArray (events.data);

            const auto start = std::chrono::steady_clock::now();
            rig.processor->processBlock (audio, midi);
            const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

            state.SetIterationTime (seconds);
            times.push_back (seconds * 1.0e6);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        stop = true;

        if (writer.joinable())
            writer.join();

        std::sort (times.begin(), times.end());
        double sum = 0.0;

        for (auto t : times)
            sum += t;

        state.counters["mean_us"] = sum / (double) times.size();
        state.counters["p99_us"] = times[(size_t) ((double) (times.size() - 1) * 0.99)];
        state.counters["worst_us"] = times.back();
        state.counters["dumps"] = dumpsWritten.load();
        state.counters["lost"] = model.portObject->lostRealtimeSends();
    }
}

BENCHMARK_CAPTURE (blocks, quietOutput, false)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (blocks, whileDumpsAreWritten, true)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);

BREVIX_BENCHMARK_MAIN();
