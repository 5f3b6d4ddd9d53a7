// The audio block as a host drives it: with the editor open it neither allocates nor takes any of
// JUCE's locks, a host's SysEx is passed on from the host's own bytes, and an offline render sends
// nothing to the synthesizer, now or later, but for ending as it starts the keys and pedals that
// real-time blocks left held there.

#include <gtest/gtest.h>

#include <thread>

#include "support/AllocationCounter.h"
#include "support/EditorRig.h"
#include "support/MidiRig.h"
#include "support/PlayingHead.h"
#include "support/Studio.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    constexpr int blockSize = 512;
    constexpr double rate = 44100.0;

    Bytes sysEx20()
    {
        Bytes bytes { 0xF0, 0x7D };

        for (int i = 0; i < 17; ++i)
            bytes.push_back ((juce::uint8) i);

        bytes.push_back (0xF7);
        return bytes;
    }

    // What a host hands one block: notes, the wheels, a 20-byte SysEx and, on request, a
    // program change. Built before any block is counted.
    juce::MidiBuffer blockEvents (int block, bool withProgramChange)
    {
        juce::MidiBuffer midi;
        const auto sysEx = sysEx20();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 64);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + block), 128);
        midi.addEvent (sysEx.data(), (int) sysEx.size(), 256);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 384);

        if (withProgramChange)
            midi.addEvent (juce::MidiMessage::programChange (1, 5), 400);

        return midi;
    }

    // One processor, its transport and the blocks a host plays through it.
    struct Player
    {
        explicit Player (bool clockOn = true)
        {
            processor.setPlayHead (&transport);
            processor.model.clockOutputOn = clockOn;
            processor.setRateAndBufferSizeDetails (rate, blockSize);
            processor.prepareToPlay (rate, blockSize);
            audio.clear();
            midi.ensureSize (8192);

            for (int i = 0; i < 256; ++i)
            {
                hostBlocks.push_back (blockEvents (i, false));
                hostBlocksWithProgramChange.push_back (blockEvents (i, true));
            }
        }

        ~Player()   { processor.setPlayHead (nullptr); }

        void play (bool withProgramChange = false)
        {
            const auto& events = withProgramChange ? hostBlocksWithProgramChange : hostBlocks;
            midi.clear();
            midi.addEvents (events[(size_t) (block++ % 256)], 0, -1, 0);
            processor.processBlock (audio, midi);
            transport.ppq += blockSize * 2.0 / rate;
        }

        // One block of the given events, as the host hands them.
        void playBlock (const juce::MidiBuffer& events)
        {
            midi.clear();
            midi.addEvents (events, 0, -1, 0);
            processor.processBlock (audio, midi);
            transport.ppq += blockSize * 2.0 / rate;
        }

        // What the block left for the output, handed over as the sender thread would.
        std::vector<WireMessage> sent (VirtualMidiBackend& backend)
        {
            processor.model.portObject->handOverRealtimeSends();
            return backend.handedOver();
        }

        BrevixAudioProcessor processor;
        PlayingHead transport;
        juce::AudioBuffer<float> audio { 2, blockSize };
        juce::MidiBuffer midi;
        std::vector<juce::MidiBuffer> hostBlocks, hostBlocksWithProgramChange;
        int block = 0;
    };

    int countOf (const std::vector<WireMessage>& messages, size_t size, juce::uint8 first)
    {
        int count = 0;

        for (const auto& m : messages)
            count += (m.bytes.size() == size && m.bytes[0] == first) ? 1 : 0;

        return count;
    }

    std::vector<Bytes> bytesOf (const std::vector<WireMessage>& messages)
    {
        std::vector<Bytes> bytes;

        for (const auto& m : messages)
            bytes.push_back (m.bytes);

        return bytes;
    }

    juce::MidiBuffer hostMidi (std::initializer_list<Bytes> messages)
    {
        juce::MidiBuffer midi;
        int position = 0;

        for (const auto& m : messages)
            midi.addEvent (m.data(), (int) m.size(), position += 8);

        return midi;
    }

    //==========================================================================
    // 200 blocks of notes, wheels, clock and a 20-byte SysEx on an audio thread of their own, with
    // the editor open and the output open: not one allocation, no lock but the model's own short
    // ones (JUCE's message queue takes its own lock for every post), and nothing waiting on JUCE's
    // queue for the editor. The editor still hears of them, from its own poll.
    TEST (AudioThread, WithTheEditorOpenBlocksAllocateNothingAndLeaveJucesMessageQueueAlone)
    {
        ScopedDisplay display (1920, 1200);
        Studio studio;
        Player player;
        auto& model = player.processor.model;
        ASSERT_TRUE (model.portObject->isOutputOpen());

        OpenEditor editor (player.processor);

        // The first block and the editor's first drain settle whatever is done once.
        std::thread ([&] { player.play(); }).join();
        settle (100);
        player.sent (studio.backend);
        studio.backend.clearRecords();

        long allocations = -1;
        int otherLocks = -1;

        // A key and the pedal held on channel 2 when a render starts.
        const auto held = hostMidi ({ { 0x91, 72, 100 }, { 0xB1, 64, 127 } });

        std::thread audioThread ([&]
        {
            const LockWatch locks;
            const AllocationCounter counter;

            for (int i = 0; i < 200; ++i)
                player.play();

            // The render's first block ends them on the synthesizer, and costs no more.
            player.playBlock (held);
            player.processor.setNonRealtime (true);

            for (int i = 0; i < 3; ++i)
                player.play();

            player.processor.setNonRealtime (false);

            allocations = counter.count();
            otherLocks = locks.countOtherThan ({ &model.deviceLock, &model.queueLock, &player.processor.clockLock });
        });

        audioThread.join();

        EXPECT_EQ (allocations, 0);

        if (LockWatch::isAvailable())
            EXPECT_EQ (otherLocks, 0) << "the audio thread took a lock of JUCE's (its message queue's, for one)";

        EXPECT_FALSE (editor.main().isUpdatePending()) << "a post from the audio thread went through JUCE's message queue";

        // The editor's poll timer brings the last wheel position.
        runMessageLoopUntil ([&] { return (int) editor.main().keyboard->modWheel->value == 200 % 128; });
        EXPECT_EQ ((int) editor.main().keyboard->modWheel->value, 200 % 128);

        const auto sent = player.sent (studio.backend);
        EXPECT_EQ (countOf (sent, 20, 0xF0), 200);
        EXPECT_EQ (countOf (sent, 3, 0x90), 200);
        EXPECT_EQ (countOf (sent, 3, 0x81), 1) << "the key held at the render's start is let go";
        EXPECT_EQ (countOf (sent, 3, 0xB1), 2) << "the pedal held at the render's start is let go";
        EXPECT_GT (countOf (sent, 1, 0xF8), 100);   // 4.6 quarter notes at 120 BPM
        EXPECT_EQ (model.portObject->lostRealtimeSends(), 0);
    }

    // A host's SysEx is passed on as the host gave it, and costs no allocation with the output open
    // or closed.
    TEST (AudioThread, AHostSysExIsPassedOnWithoutAllocatingWithTheOutputOpenOrClosed)
    {
        for (const bool outputOpen : { true, false })
        {
            SCOPED_TRACE (outputOpen ? "output open" : "output closed");
            Studio studio;

            if (! outputOpen)
                writePortFile (portFileBytes ("Zorvalin In", "NONE"));

            Player player (false);
            ASSERT_EQ (player.processor.model.portObject->isOutputOpen(), outputOpen);

            player.play();
            player.sent (studio.backend);
            studio.backend.clearRecords();

            long allocations = -1;

            {
                const AllocationCounter counter;

                for (int i = 0; i < 20; ++i)
                    player.play();

                allocations = counter.count();
            }

            EXPECT_EQ (allocations, 0);

            const auto sent = player.sent (studio.backend);
            EXPECT_EQ (countOf (sent, 20, 0xF0), outputOpen ? 20 : 0);

            for (const auto& m : sent)
                if (m.bytes[0] == 0xF0)
                    EXPECT_EQ (m.bytes, sysEx20());
        }
    }

    // A bounce: blocks rendered offline hand the synthesizer nothing (no clock, no notes, no SysEx,
    // no program change) and select no program; the first real-time block after it starts the clock
    // as the very first block of a transport start did.
    TEST (AudioThread, AnOfflineRenderSendsNothingAndTheClockStartsAgainAfterIt)
    {
        Studio studio;
        Player player;
        auto& model = player.processor.model;
        ASSERT_TRUE (model.portObject->isOutputOpen());

        const double startPpq = player.transport.ppq;
        player.play();
        const auto firstBlock = player.sent (studio.backend);
        ASSERT_EQ (firstBlock.front().bytes, (Bytes { 0xF2, 0x00, 0x00 })) << "a transport start begins with its song position";

        for (int i = 0; i < 20; ++i)
            player.play();

        player.sent (studio.backend);
        studio.backend.clearRecords();
        const int programBefore = model.currentProgram;

        player.processor.setNonRealtime (true);

        for (int i = 0; i < 1000; ++i)
            player.play (true);

        EXPECT_TRUE (player.sent (studio.backend).empty());
        EXPECT_EQ ((int) model.currentProgram, programBefore);

        // Back to real time, where the song started.
        player.processor.setNonRealtime (false);
        player.transport.ppq = startPpq;
        player.block = 0;
        player.play();

        std::vector<Bytes> again, first;

        for (const auto& m : player.sent (studio.backend))
            again.push_back (m.bytes);

        for (const auto& m : firstBlock)
            first.push_back (m.bytes);

        EXPECT_EQ (again, first);
    }

    // A bounce that starts while the host holds keys and the pedal: the note-offs come in offline
    // blocks, which send nothing, so the render's first block ends on the synthesizer what the
    // real-time blocks left sounding there (its keys, then its pedal, channel by channel), once.
    // Notes and pedals already let go in real time (note-off, note-on of velocity 0, all notes
    // off, pedal up) are not ended again.
    TEST (AudioThread, ARenderStartEndsTheKeysAndPedalsLeftHeldOnce)
    {
        Studio studio;
        Player player (false);
        ASSERT_TRUE (player.processor.model.portObject->isOutputOpen());

        player.playBlock (hostMidi ({ { 0x90, 60, 100 }, { 0x90, 64, 90 }, { 0xB0, 64, 127 }, { 0x91, 67, 80 },
                                      { 0x9F, 127, 1 },
                                      { 0x92, 72, 100 }, { 0x82, 72, 0 },
                                      { 0x93, 48, 100 }, { 0x93, 48, 0 },
                                      { 0x94, 50, 100 }, { 0x94, 51, 100 }, { 0xB4, 123, 0 },
                                      { 0xB5, 64, 127 }, { 0xB5, 64, 0 } }));
        player.playBlock (juce::MidiBuffer());
        player.sent (studio.backend);
        studio.backend.clearRecords();

        player.processor.setNonRealtime (true);

        // The offs the host hands the render, then more of it.
        player.playBlock (hostMidi ({ { 0x80, 60, 0 }, { 0x80, 64, 0 }, { 0xB0, 64, 0 }, { 0x81, 67, 0 }, { 0x8F, 127, 0 } }));

        for (int i = 0; i < 20; ++i)
            player.play (true);

        EXPECT_EQ (bytesOf (player.sent (studio.backend)),
                   (std::vector<Bytes> { { 0x80, 60, 0 }, { 0x80, 64, 0 }, { 0xB0, 64, 0 }, { 0x81, 67, 0 }, { 0x8F, 127, 0 } }));

        // A second render after real-time blocks that ended everything ends nothing.
        player.processor.setNonRealtime (false);
        player.playBlock (hostMidi ({ { 0x90, 60, 100 }, { 0x80, 60, 0 } }));
        player.sent (studio.backend);
        studio.backend.clearRecords();
        player.processor.setNonRealtime (true);
        player.playBlock (juce::MidiBuffer());
        EXPECT_TRUE (player.sent (studio.backend).empty());
    }

    // A key that went out before the output was closed: closed when the render starts, there is
    // nothing to end it on, and it is forgotten (a device opened later never hears a note-off for
    // it); opened again by then, the note-off goes out (a synthesizer that does not hold the key
    // ignores it).
    TEST (AudioThread, AKeyHeldBeforeTheOutputClosedIsEndedOnlyThroughAnOpenOutput)
    {
        for (const bool reopenedBeforeTheRender : { false, true })
        {
            SCOPED_TRACE (reopenedBeforeTheRender ? "opened again before the render" : "closed at the render");
            Studio studio;
            Player player (false);
            auto& ports = *player.processor.model.portObject;
            const int output = ports.selectedOutput;
            ASSERT_TRUE (ports.isOutputOpen());

            player.playBlock (hostMidi ({ { 0x90, 60, 100 } }));
            player.sent (studio.backend);
            ports.closeDevice (false, output);
            ASSERT_FALSE (ports.isOutputOpen());

            if (reopenedBeforeTheRender)
                ports.openDevice (false, output, nullptr);
            else
                player.processor.setNonRealtime (true);

            player.playBlock (juce::MidiBuffer());

            if (! reopenedBeforeTheRender)
            {
                player.processor.setNonRealtime (false);
                ports.openDevice (false, output, nullptr);
                player.playBlock (juce::MidiBuffer());
            }

            ASSERT_TRUE (ports.isOutputOpen());
            player.sent (studio.backend);
            studio.backend.clearRecords();

            player.processor.setNonRealtime (true);
            player.playBlock (juce::MidiBuffer());

            const std::vector<Bytes> expected = reopenedBeforeTheRender ? std::vector<Bytes> { { 0x80, 60, 0 } }
                                                                        : std::vector<Bytes>();
            EXPECT_EQ (bytesOf (player.sent (studio.backend)), expected);
        }
    }

    // A program change in the host's MIDI, with program changes announced as automation: the block
    // allocates nothing and leaves JUCE's message queue alone, and the host still hears the new
    // program number as a change of its program parameter, from the sender thread or the editor's
    // poll: with the editor open or closed, the output open or closed.
    TEST (AudioThread, AHostProgramChangeReachesTheHostAsAutomationWithoutJucesMessageQueue)
    {
        struct HostSide final : public juce::AudioProcessorListener
        {
            void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
            {
                if (index == watched)
                    ++announced;
            }

            void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

            int watched = -1;
            std::atomic<int> announced { 0 };
        };

        for (const bool editorOpen : { true, false })
        {
            for (const bool outputOpen : { true, false })
            {
                SCOPED_TRACE (juce::String (editorOpen ? "editor open, " : "editor closed, ")
                              + (outputOpen ? "output open" : "output closed"));
                ScopedDisplay display (1920, 1200);
                Studio studio;

                if (! outputOpen)
                    writePortFile (portFileBytes ("Zorvalin In", "NONE"));

                Player player (false);
                auto& processor = player.processor;
                auto& model = processor.model;
                ASSERT_EQ (model.portObject->isOutputOpen(), outputOpen);
                model.programChangeAsAutomation = true;

                std::unique_ptr<OpenEditor> editor;

                if (editorOpen)
                    editor = std::make_unique<OpenEditor> (processor);

                HostSide host;
                host.watched = processor.hostIndexForParameterId (ParameterTable::programId);
                ASSERT_GE (host.watched, 0);
                processor.addListener (&host);

                // The first one settles whatever is done once.
                std::thread ([&] { player.playBlock (hostMidi ({ { 0xC0, 2 } })); }).join();
                ASSERT_TRUE (runMessageLoopUntil ([&] { return host.announced.load() >= 1; }));

                long allocations = -1;
                int otherLocks = -1;
                const auto change = hostMidi ({ { 0xC0, 5 } });

                std::thread audioThread ([&]
                {
                    const LockWatch locks;
                    const AllocationCounter counter;
                    player.playBlock (change);
                    allocations = counter.count();
                    otherLocks = locks.countOtherThan ({ &model.deviceLock, &model.queueLock, &processor.clockLock });
                });

                audioThread.join();

                EXPECT_EQ (allocations, 0);

                if (LockWatch::isAvailable())
                    EXPECT_EQ (otherLocks, 0) << "the audio thread took a lock of JUCE's (its message queue's, for one)";

                EXPECT_TRUE (runMessageLoopUntil ([&] { return host.announced.load() >= 2; }))
                    << "the host never heard of the program change";
                EXPECT_EQ (model.parameterTable.value[ParameterTable::programId], 4);

                processor.removeListener (&host);
                editor.reset();
            }
        }
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
