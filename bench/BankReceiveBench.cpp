// Receiving all 300 programs from a simulated synthesizer whose cable runs at DIN speed x100 and
// x10 (31,250 baud: 0.32 ms a byte, here 3.2 and 32 us). Each program costs a 10-byte request and a
// 376-byte dump on the wire, one after the other, because each answer asks for the next program.
// The chain should add no fixed waits: the receive takes at most 1.05 times the wire time.
//
// Counters: wire_ms (the cable's own time), ratio (measured / wire), extra_us_per_program (what
// the chain adds to each program's wire time).

#include <atomic>
#include <chrono>
#include <thread>

#include "BenchSupport.h"
#include "core/BrevixAudioProcessor.h"
#include "support/SimulatedZorvalin.h"
#include "support/VirtualMidiBackend.h"

namespace
{
    constexpr double dinMsPerByte = 0.32;
    constexpr int bytesPerProgram = 10 + 376;

    void receiveAllPrograms (benchmark::State& state)
    {
        const auto speedUp = (double) state.range (0);
        brevix::bench::Juce juce;
        brevix::test::VirtualMidiBackend backend;
        backend.addInput ("Zorvalin In");
        backend.addOutput ("Zorvalin Out");
        brevix::test::SimulatedZorvalin synth (backend, "Zorvalin In", "Zorvalin Out", 1);
        synth.setWireTime (dinMsPerByte / speedUp);

        BrevixAudioProcessor processor;
        auto& model = processor.model;
        model.portObject->updateDeviceList (true);
        model.portObject->updateDeviceList (false);
        model.openMidiPort (true, 0);
        model.openMidiPort (false, 0);

        if (! model.portObject->isOutputOpen() || ! model.portObject->isInputOpen())
        {
            state.SkipWithError ("the virtual ports did not open");
            return;
        }

        const double wireMs = Bank_Program::numPrograms * bytesPerProgram * dinMsPerByte / speedUp;
        double totalMs = 0.0;

        for (auto _ : state)
        {
            model.transferRunning = true;
            const auto start = std::chrono::steady_clock::now();
            model.startBankReceive (0);

            // The awaited number falls back to -1 once program 299 has been stored. Polled with
            // short sleeps: a thread spinning here would take a processor from the chain.
            while (model.awaitedProgram.load() >= 0)
                std::this_thread::sleep_for (std::chrono::microseconds (50));

            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime (ms / 1000.0);
            totalMs += ms;
            model.transferRunning = false;
            model.endBankTransfer();

            juce::Array<StateEvent> drained;
            model.takeEvents (drained);
        }

        const double meanMs = totalMs / (double) state.iterations();
        state.counters["wire_ms"] = wireMs;
        state.counters["ratio"] = meanMs / wireMs;
        state.counters["extra_us_per_program"] = (meanMs - wireMs) * 1000.0 / Bank_Program::numPrograms;
    }
}

BENCHMARK (receiveAllPrograms)->ArgName ("speedUp")->Arg (100)->Arg (10)
    ->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

BREVIX_BENCHMARK_MAIN();
