// The read-back that follows an edit against the host's own program roads: a program the host
// selects, renames or restores right after an edit stays, whether the host calls on the message
// thread or on a thread of its own, and whether the read-back is still waiting or already asked.

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/BrevixAudioProcessor.h"
#include "support/Studio.h"
#include "support/TestPrograms.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return Bytes (b, b + block.getSize());
    }

    Bytes presetBytes (BrevixAudioProcessor& processor, int n)
    {
        const auto program = processor.model.presetBank->getProgram (n);
        return Bytes (program.begin(), program.end());
    }

    Bytes editBuffer (BrevixAudioProcessor& processor)
    {
        return bytesOf (processor.model.parameterTable.getProgramData());
    }

    juce::MemoryBlock bankChunkWithEditBuffer (BrevixAudioProcessor& processor, int n)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        const auto preset = presetBytes (processor, n);
        chunk.copyFrom (preset.data(), BrevixAudioProcessor::bankHeaderSize + Bank_Program::imageSize, preset.size());
        chunk[BrevixAudioProcessor::bankChunkSize - 1] = (char) n;
        return chunk;
    }

    struct Road
    {
        const char* name;
        std::function<Bytes (BrevixAudioProcessor&)> call;     // the host's call; what the edit buffer must hold
    };

    const Road roads[] = {
        { "setCurrentProgram", [] (BrevixAudioProcessor& p)
          {
              p.setCurrentProgram (7);
              return presetBytes (p, 7);
          } },
        { "changeProgramName", [] (BrevixAudioProcessor& p)
          {
              p.changeProgramName (8, "HOST NAME");
              return presetBytes (p, 8);
          } },
        { "setStateInformation", [] (BrevixAudioProcessor& p)
          {
              const auto chunk = bankChunkWithEditBuffer (p, 9);
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
              return presetBytes (p, 9);
          } },
        { "setCurrentProgramStateInformation", [] (BrevixAudioProcessor& p)
          {
              juce::MemoryBlock chunk;
              const auto preset = presetBytes (p, 11);
              BrevixAudioProcessor::makeProgramChunk (juce::MemoryBlock (preset.data(), preset.size()), chunk);
              p.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
              return preset;
          } },
        // A load on the audio thread, which never waits for the MIDI input thread.
        { "a program change in the host's MIDI", [] (BrevixAudioProcessor& p)
          {
              juce::AudioBuffer<float> audio (2, 32);
              audio.clear();
              juce::MidiBuffer midi;
              midi.addEvent (juce::MidiMessage::programChange (1, 12), 0);      // program 12 of bank 0: 11
              p.processBlock (audio, midi);
              const auto program = p.model.deviceBank->getProgram (11);
              return Bytes (program.begin(), program.end());
          } },
    };

    // The host's call on the message thread, or on a thread of its own while the message thread waits.
    Bytes callRoad (const Road& road, BrevixAudioProcessor& processor, bool onHostThread)
    {
        if (! onHostThread)
            return road.call (processor);

        Bytes expected;
        std::thread host ([&] { expected = road.call (processor); });
        host.join();
        return expected;
    }

    struct ReadBackRig
    {
        ReadBackRig()
        {
            processor.model.skipFirstSelection = false;

            // The synthesizer holds something else, so a read-back would show.
            studio.synth->setEditBuffer (studio.synth->program (42));
            studio.synth->clearReceived();
        }

        Studio studio;
        BrevixAudioProcessor processor;
    };

    //==========================================================================
    TEST (HostReadBack, AHostProgramRightAfterAnEditCancelsTheWaitingReadBack)
    {
        for (bool onHostThread : { false, true })
        {
            for (const auto& road : roads)
            {
                SCOPED_TRACE (juce::String (road.name) + (onHostThread ? " on a host thread" : " on the message thread"));
                ReadBackRig rig;

                // What a read-back would bring (a program change in the host's MIDI also goes to
                // the synthesizer, which may have taken it by the time the call returns).
                const auto heldBefore = rig.studio.synth->editBuffer();
                rig.processor.model.noteEdit();                   // as a knob turn does
                const auto expected = callRoad (road, rig.processor, onHostThread);
                ASSERT_NE (expected, heldBefore);

                // The timer stops at its next tick at the latest, without asking.
                ASSERT_TRUE (runMessageLoopUntil ([&] { return ! rig.processor.model.isTimerRunning(); }));
                ASSERT_TRUE (sendsSettled (rig.studio.backend));

                EXPECT_EQ (rig.studio.heardCount (0x10), 0) << "no read-back after the host's program";
                EXPECT_EQ (editBuffer (rig.processor), expected);
            }
        }
    }

    TEST (HostReadBack, TheAnswerToAReadBackAskedBeforeAHostProgramIsDropped)
    {
        for (bool onHostThread : { false, true })
        {
            for (const auto& road : roads)
            {
                SCOPED_TRACE (juce::String (road.name) + (onHostThread ? " on a host thread" : " on the message thread"));
                ReadBackRig rig;
                rig.studio.synth->setHoldReplies (true);

                rig.processor.model.noteEdit();
                ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.studio.synth->heldReplies() == 1; }))
                    << "the read-back is asked and its answer on the way";

                const auto expected = callRoad (road, rig.processor, onHostThread);
                rig.studio.synth->releaseHeldReplies();
                ASSERT_TRUE (rig.studio.backend.waitUntilInputIdle());
                ASSERT_TRUE (runPostedMessages (2));

                EXPECT_EQ (editBuffer (rig.processor), expected);

                // Only that answer goes: the current program asked for afterwards is taken.
                rig.studio.synth->setHoldReplies (false);
                rig.processor.model.sendRequest (0x10, 0);
                EXPECT_TRUE (runMessageLoopUntil ([&] { return editBuffer (rig.processor) == rig.studio.synth->editBuffer(); }));
            }
        }
    }

    // An edit's read-back answered while nothing was loaded is still taken: the cancel is not a
    // lasting state. And a host's first selection of the program already current loads nothing,
    // so it leaves the read-back alone.
    TEST (HostReadBack, AReadBackWithoutAHostProgramIsTaken)
    {
        ReadBackRig rig;
        rig.processor.model.skipFirstSelection = true;
        rig.processor.setCurrentProgram (rig.processor.getCurrentProgram());

        rig.processor.model.noteEdit();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return editBuffer (rig.processor) == rig.studio.synth->editBuffer(); }));
        ASSERT_TRUE (sendsSettled (rig.studio.backend));
        EXPECT_EQ (rig.studio.heardCount (0x10), 1);
    }

    //==========================================================================
    // A host thread selects programs now and then while the user edits, the read-back timer ticks
    // on the message thread and its answers arrive on the MIDI input thread. Once the edits are
    // over, the host's last program is what stays. (Meant for the ThreadSanitizer build as well.)
    TEST (HostReadBack, HostSelectionsRacingEditsAndAnswersLeaveTheLastProgram)
    {
        ReadBackRig rig;
        auto& processor = rig.processor;
        std::atomic<bool> editsOver { false }, hostDone { false };

        std::thread host ([&]
        {
            juce::Random random (23);

            for (int i = 0; ! editsOver; ++i)
            {
                processor.setCurrentProgram (10 + i % 20);

                for (int wait = 100 + random.nextInt (600); wait > 0 && ! editsOver; wait -= 5)
                    juce::Thread::sleep (5);
            }

            processor.setCurrentProgram (33);
            hostDone = true;
        });

        for (int i = 0; i < 8; ++i)
        {
            processor.model.noteEdit();
            runMessageLoopFor (i % 2 == 0 ? 600 : 30);      // some read-backs go out and are answered
        }

        editsOver = true;
        const bool done = runMessageLoopUntil ([&] { return hostDone.load(); });
        host.join();
        ASSERT_TRUE (done);

        // A read-back still waiting goes out, and every answer on the way is taken or dropped.
        ASSERT_TRUE (sendsSettled (rig.studio.backend));
        ASSERT_TRUE (rig.studio.backend.waitUntilInputIdle());
        ASSERT_TRUE (runPostedMessages (2));

        EXPECT_EQ (editBuffer (processor), presetBytes (processor, 33));
    }

    //==========================================================================
    // The MIDI input thread takes the answer to a read-back while a host thread loads a program:
    // the answer is either dropped or in before the load, never over the host's program nor mixed
    // into it. Each round starts both from one instant, the host a little later each time, so that
    // many rounds put the load between the answer being taken and being decoded. (Meant for the
    // ThreadSanitizer build as well.)
    TEST (HostReadBack, AnAnswerTakenWhileAHostLoadsNeitherReplacesNorMixesIntoIt)
    {
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        model.skipFirstSelection = false;

        // The synthesizer answers with a program no road loads.
        const auto synthProgram = presetBytes (processor, 42);
        const auto dump = model.buildCurrentProgramDump (juce::MemoryBlock (synthProgram.data(), synthProgram.size()));
        const juce::MidiMessage answer (dump.getData(), (int) dump.getSize());

        constexpr int roundsPerRoad = 300;
        constexpr int headStartsMicroseconds = 40;
        int replaced = 0, mixed = 0;
        juce::Random random (4);

        for (const auto& road : roads)
        {
            for (int round = 0; round < roundsPerRoad; ++round)
            {
                // As the timer leaves it once the read-back is asked.
                model.readBackAnswer = MidiCntrState::readBackAnswerAwaited;

                const auto headStart = std::chrono::microseconds (random.nextInt (headStartsMicroseconds));
                std::atomic<int> ready { 0 };
                std::atomic<bool> go { false };
                Bytes expected;

                auto startTogether = [&]
                {
                    ++ready;

                    while (! go)
                        std::this_thread::yield();
                };

                std::thread input ([&]
                {
                    startTogether();
                    model.handleIncomingMidiMessage (nullptr, answer);
                });

                std::thread host ([&]
                {
                    startTogether();

                    for (const auto until = std::chrono::steady_clock::now() + headStart; std::chrono::steady_clock::now() < until;)
                        {}

                    expected = road.call (processor);
                });

                while (ready < 2)
                    std::this_thread::yield();

                go = true;
                input.join();
                host.join();

                const auto result = editBuffer (processor);

                if (result == synthProgram)
                    ++replaced;
                else if (result != expected)
                    ++mixed;
            }
        }

        EXPECT_EQ (replaced, 0) << "rounds where the synthesizer's program replaced the host's";
        EXPECT_EQ (mixed, 0) << "rounds where the edit buffer is a mix of both";
    }
}
