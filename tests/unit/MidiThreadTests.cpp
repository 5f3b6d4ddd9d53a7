// Every thread that touches the link at once. Meant for the ThreadSanitizer and AddressSanitizer
// builds (./test.sh --tsan, --asan): a send that reaches a closed or deleted output, or a race on
// the model, shows up there; the plain build checks that nothing was lost or scheduled on a
// stopped output.

#include <gtest/gtest.h>
#include <thread>

#include "core/BrevixAudioProcessor.h"
#include "support/MidiRig.h"
#include "support/SimulatedZorvalin.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    TEST (MidiThreads, HostSendsInputDumpsAndPortSwitchesTogether)
    {
        VirtualMidiBackend backend;
        backend.addInput ("Zorvalin In");
        backend.addInput ("Spare In");
        backend.addOutput ("Zorvalin Out");
        backend.addOutput ("Spare Out");
        writePortFile (portFileBytes ("Zorvalin In", "Zorvalin Out"));

        SimulatedZorvalin synth (backend, "Zorvalin In", "Zorvalin Out");
        auto processor = std::make_unique<BrevixAudioProcessor>();
        auto& model = processor->model;
        auto eventListener = std::make_unique<RecordingStateListener> (model);
        auto& listener = *eventListener;

        // A bank receive: every dump that arrives asks for the next program from the input thread.
        model.storeByNumber = true;
        model.transferRunning = true;

        std::atomic<bool> stop { false };
        std::atomic<int> hostSends { 0 }, audioSends { 0 }, dumpsFed { 0 };

        std::thread host ([&]
        {
            for (int i = 0; ! stop; ++i)
            {
                processor->setParameter (7 + i % 200, (float) (i % 128) / 127.0f);
                ++hostSends;

                if (i % 4 == 0)
                    std::this_thread::yield();
            }
        });

        std::thread audio ([&]
        {
            juce::MidiBuffer block;
            block.addEvent (juce::MidiMessage::midiClock(), 0);
            block.addEvent (juce::MidiMessage::midiClock(), 100);

            while (! stop)
            {
                model.portObject->sendTimed (block, 1, 44100.0);
                model.portObject->sendMessageAt (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 5, 1, 44100.0);
                model.queueHostNoteOff (1, 60);
                ++audioSends;
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

        std::thread feeder ([&]
        {
            for (int n = 0; ! stop; n = (n + 1) % 300)
            {
                synth.sendToPlugin (synth.programDump (n));
                synth.sendToPlugin (synth.currentProgramDump());
                synth.turnKnob (2, n % 62, n % 100);
                synth.sendToPlugin ({ 0xC0, (juce::uint8) (n % 100) });
                ++dumpsFed;
                backend.waitUntilInputIdle (1000);
            }
        });

        // The message thread: ports switch back and forth, long SysEx goes out, values and events
        // are drained, the transfer is restarted.
        const auto record = synth.program (3);
        const juce::MemoryBlock program (record.data(), record.size());

        for (int round = 0; round < 120; ++round)
        {
            model.selectOutputPort (1 + round % 2);
            model.selectInputPort (1 + (round / 3) % 2);

            if (round % 5 == 0)
                model.portObject->sendSysEx (model.buildProgramDump (program, round));

            if (round % 7 == 0)
                model.sendRequest (0x1C, round);

            if (round % 11 == 0)
                model.selectOutputPort (0);

            model.sendIdentityRequest();
            runMessageLoopFor (2);
            listener.take();
        }

        stop = true;
        host.join();
        audio.join();
        feeder.join();

        EXPECT_GT (hostSends.load(), 0);
        EXPECT_GT (audioSends.load(), 0);
        EXPECT_GT (dumpsFed.load(), 0);
        EXPECT_EQ (backend.scheduledWhileStopped(), 0);

        // Still a working link afterwards.
        model.transferRunning = false;
        model.storeByNumber = false;
        model.selectInputPort (1);
        model.selectOutputPort (1);
        listener.take();
        model.sendIdentityRequest();
        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            for (auto e : listener.take())
                if (e == StateEvents::identityReplyReceived)
                    return true;

            return false;
        }, 20000));

        eventListener.reset();
        processor.reset();
        EXPECT_FALSE (backend.isOutputOpen ("Zorvalin Out"));
        EXPECT_FALSE (backend.isOutputOpen ("Spare Out"));
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
