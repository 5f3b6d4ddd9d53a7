/*
 * Tests the state model's listener notifications, its MIDI display codes, its queue of received
 * parameter values, its edit timer, its start-up state and its device-bank image. Events posted
 * with postEvent and the posting shorthands go to registered listeners. The tests read them
 * through a recording listener that takes what has come in since the last take. Values recorded
 * from the input or audio thread stay queued until takePendingValues drains them in the order
 * recorded. The bank tests check that a freshly built model already holds full program images and
 * that a wrong-sized device image leaves the mirror as it was.
 */
#include <gtest/gtest.h>
#include <thread>

#include "core/MidiCntrState.h"
#include "support/AllocationCounter.h"
#include "support/RecordingStateListener.h"
#include "support/TestSupport.h"

using brevix::test::RecordingStateListener;

namespace
{
    // The listener appends its tag to a shared log, so the order in which several listeners are
    // called shows in one vector.
    class OrderListener final : public stateListener
    {
    public:
        OrderListener (std::vector<char>& log, char name) : calls (log), tag (name) {}
        void stateChanged() override    { calls.push_back (tag); }

        // This is a reference, so the log must outlive the listener.
        std::vector<char>& calls;
        char tag;
    };

    TEST (DeviceModel, ListenersAreCalledLastRegisteredFirstAndOnlyOnce)
    {
        MidiCntrState model;
        std::vector<char> calls;
        OrderListener a (calls, 'A'), b (calls, 'B');

        model.addStateListener (&a);
        model.addStateListener (&b);
        // If the second add of a counted, a would be the last registered and come first. The
        // result B, A shows the duplicate was ignored.
        model.addStateListener (&a);
        model.postEvent (StateEvents::channelChanged);

        EXPECT_EQ (calls, (std::vector<char> { 'B', 'A' }));

        // a and b are declared after the model, so they are destroyed before it. They are
        // unregistered first so the model keeps no pointers to them.
        model.removeStateListener (&a);
        model.removeStateListener (&b);
    }

    TEST (DeviceModel, NothingIsQueuedWhileNoListenerIsRegistered)
    {
        MidiCntrState model;

        // With no listener registered, these 1000 posts must leave nothing behind for the listener
        // added next.
        for (int i = 0; i < 1000; ++i)
            model.postEvent (StateEvents::parameterChanged + 5);

        RecordingStateListener listener (model);
        EXPECT_TRUE (listener.take().empty());

        model.postParameterChanged (17);
        model.postEvent (StateEvents::programLoaded + 2);
        // postParameterChanged (17) puts 17 (0x11) in the low bits of the parameter-changed code.
        // The two events come out in posting order.
        EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x10000011, 0x40000002 }));
        // There is one notification per post.
        EXPECT_EQ (listener.notifications.load(), 2);
        EXPECT_TRUE (listener.take().empty());
    }

    TEST (DeviceModel, RemovedListenerHearsNothingMore)
    {
        MidiCntrState model;
        auto listener = std::make_unique<RecordingStateListener> (model);
        model.postEvent (StateEvents::channelChanged);
        EXPECT_EQ (listener->notifications.load(), 1);

        model.removeStateListener (listener.get());
        model.postEvent (StateEvents::channelChanged);
        EXPECT_EQ (listener->notifications.load(), 1);
    }

    // An editor that closes while the MIDI thread posts must never be called after it has gone.
    TEST (DeviceModel, ListenerCanLeaveWhileAnotherThreadPosts)
    {
        MidiCntrState model;
        std::atomic<bool> stop { false };

        // The poster runs until stop is set, so each listener below may be added or removed in the
        // middle of a post.
        std::thread poster ([&]
        {
            while (! stop)
                model.postNoteOnEvent (1, 60, 100);
        });

        for (int round = 0; round < 300; ++round)
        {
            auto listener = std::make_unique<RecordingStateListener> (model);
            std::this_thread::yield();
            listener.reset();   // removes itself, then is deleted
        }

        stop = true;
        poster.join();
    }

    struct MidiEventCase { const char* name; StateEvent code; StateEvent expected; };

    TEST (DeviceModel, MidiDisplayEventCodes)
    {
        // Each code packs the status byte, the first data byte and the second as (status << 20) |
        // (data1 << 7) | data2. The status is the message's base plus the channel, so channel 16
        // spills into the next base: 0x90 + 16 = 0xA0 and 0xE0 + 16 = 0xF0. Pitch bend 0x2000 >> 7
        // = 64 is the centre.
        const MidiEventCase cases[] = {
            { "note on ch1",          StateEvents::noteOn (1, 60, 100),  (0x91u << 20) | (60u << 7) | 100u },
            { "note on ch16 -> A0",   StateEvents::noteOn (16, 60, 1),   (0xA0u << 20) | (60u << 7) | 1u },
            { "note off ch16 -> 90",  StateEvents::noteOff (16, 61),     (0x90u << 20) | 61u },
            { "mod wheel ch1",        StateEvents::modWheel (1, 5),      (0xB1u << 20) | (1u << 7) | 5u },
            { "pitch bend centre",    StateEvents::pitchBend (1, 0x2000 >> 7), (0xE1u << 20) | 64u },
            { "pitch bend ch16 -> F0", StateEvents::pitchBend (16, 127), (0xF0u << 20) | 127u },
        };

        for (const auto& c : cases)
            EXPECT_EQ (c.code, c.expected) << c.name;
    }

    TEST (DeviceModel, PostingShorthandsSkipOutOfRangeNotesAndOtherControllers)
    {
        MidiCntrState model;
        RecordingStateListener listener (model);

        // Notes 128 and 200 are outside 0 to 127. Controller 7 is not posted, and controller 128
        // is out of range. None of them reaches the listener.
        model.postNoteOnEvent (1, 128, 100);
        model.postNoteOffEvent (1, 200);
        model.postControllerEvent (1, 7, 100);
        model.postControllerEvent (1, 128, 100);
        EXPECT_TRUE (listener.take().empty());

        // Controller 1 is the only controller posted, and it shows as a mod-wheel event.
        model.postControllerEvent (2, 1, 64);
        model.postPitchBendEvent (3, 64);
        EXPECT_EQ (listener.take(), (std::vector<StateEvent> { StateEvents::modWheel (2, 64),
                                                               StateEvents::pitchBend (3, 64) }));
    }

    TEST (DeviceModel, ReceivedValueIsMarkedAndWaitsUntilTaken)
    {
        MidiCntrState model;
        const int before = model.parameterTable.value[50];
        // Ids above the ordinary parameters, such as 1001, are queued as well.
        model.recordParameterValue (50, 64);
        model.recordParameterValue (1001, 100);

        EXPECT_EQ ((int) model.parameterTable.lastReceived[50], 64);
        EXPECT_EQ ((int) model.parameterTable.value[50], before) << "recording does not store the value";
        // This makes sure the unchanged value above could not already have been 64 by chance.
        EXPECT_NE (before, 64);

        juce::Array<int> ids, values;
        model.takePendingValues (ids, values);
        // The values come out in recording order, and the take empties the queue.
        EXPECT_EQ (ids, juce::Array<int> ({ 50, 1001 }));
        EXPECT_EQ (values, juce::Array<int> ({ 64, 100 }));

        model.takePendingValues (ids, values);
        EXPECT_TRUE (ids.isEmpty());
        EXPECT_TRUE (values.isEmpty());
    }

    // A host's program change recorded on the audio thread finds the lists full (the input thread
    // may fill them past their room; the audio thread never grows them): the host must still be
    // told the newest program, not be left at an older one, and nothing is allocated.
    TEST (DeviceModel, AValueTheAudioThreadFindsNoRoomForIsStillTakenAtItsNewest)
    {
        for (const bool fullerThanTheRoom : { false, true })
        {
            SCOPED_TRACE (fullerThanTheRoom ? "filled past the room by the input thread" : "filled to the room");
            MidiCntrState model;
            // The program entry already takes one place, so the loop from 1 brings the queue to
            // exactly the capacity, or 10 past it.
            const int filling = MidiCntrState::pendingValuesCapacity + (fullerThanTheRoom ? 10 : 0);
            model.recordParameterValue (ParameterTable::programId, 3);

            for (int i = 1; i < filling; ++i)
                model.recordParameterValue (50, i % 128);

            long allocations = -1;

            std::thread audioThread ([&]
            {
                // The scope marks this thread as real-time, and the counter sees every allocation
                // made while it lives. Both program records must fit without growing the lists.
                const brevix::RealtimeSendScope realtime;
                const brevix::test::AllocationCounter counter;
                model.recordParameterValue (ParameterTable::programId, 7);
                model.recordParameterValue (ParameterTable::programId, 9);
                allocations = counter.count();
            });

            audioThread.join();
            EXPECT_EQ (allocations, 0);

            juce::Array<int> ids, values;
            model.takePendingValues (ids, values);
            // The scan walks back from the end to the newest program entry. Older program entries,
            // such as the 3 recorded first, may still be earlier in the lists.
            int last = ids.size() - 1;

            while (last >= 0 && ids[last] != ParameterTable::programId)
                --last;

            ASSERT_GE (last, 0);
            EXPECT_EQ (values[last], 9) << "the host would be left at an older program";
            EXPECT_EQ (ids.getLast(), ParameterTable::programId) << "announced after what came before it";

            // Taken once: the next take is empty.
            model.takePendingValues (ids, values);
            EXPECT_TRUE (ids.isEmpty());
        }
    }

    TEST (DeviceModel, EditTimerRequestsOnceAfterABurstEnds)
    {
        MidiCntrState model;
        // requestPurpose starts at 3, so its drop to 0 shows that the request was made.
        model.requestPurpose = 3;

        model.noteEdit();
        model.noteEdit();
        model.noteEdit();
        EXPECT_TRUE (model.isTimerRunning());
        // Three edits in a row start a single 250 ms timer.
        EXPECT_EQ (model.getTimerInterval(), 250);

        // First tick after the last edit only clears the count.
        model.timerCallback();
        EXPECT_TRUE (model.isTimerRunning());
        EXPECT_EQ ((int) model.requestPurpose, 3);

        // The next one finds no edit, requests the program for the editor and stops.
        model.timerCallback();
        EXPECT_FALSE (model.isTimerRunning());
        EXPECT_EQ ((int) model.requestPurpose, 0);
    }

    TEST (DeviceModel, StartUpRepairsTheChannelAndLatencyBlock)
    {
        MidiCntrState model;
        EXPECT_EQ ((int) model.midiChannel, 1);
        EXPECT_EQ (model.getSettingsByte (6), 1);
        EXPECT_EQ (model.getSettingsInt (68), 333);
        EXPECT_EQ (model.getSettingsInt (196), 402);
        EXPECT_EQ ((int) model.latencyMode, 0);
        // −1 means no program is current yet.
        EXPECT_EQ ((int) model.currentProgram, -1);
        EXPECT_TRUE ((bool) model.skipFirstSelection);
        EXPECT_TRUE ((bool) model.programChangeAsAutomation);
        EXPECT_FALSE ((bool) model.clockOutputOn);
        EXPECT_TRUE (model.secondModel);
        EXPECT_TRUE ((bool) model.parameterTable.secondModel);
        // Both the preset bank and the mirror already hold full program images before anything is
        // loaded.
        EXPECT_EQ (model.presetBank->name, "Program Bank");
        EXPECT_EQ (model.presetBank->getImageSize(), Bank_Program::imageSize);
        EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize);
    }

    struct MirrorLengthCase { int length; bool accepted; };

    TEST (DeviceModel, DeviceBankImageNeedsExactlyThreeHundredWholePrograms)
    {
        // 94800 = 300 × 316. The image is taken up to 95115 = 94800 + 315 and refused from 95116 =
        // 94800 + 316. 94484 = 299 × 316 is a bank one program short.
        const MirrorLengthCase cases[] = { { 94800, true }, { 94900, true }, { 95115, true },
                                           { 95116, false }, { 94799, false }, { 94484, false }, { 0, false } };

        for (const auto& c : cases)
        {
            MidiCntrState model;
            juce::MemoryBlock block ((size_t) c.length);

            // Every byte is 'A' except the first byte of each 316-byte program, which is 'B'.
            // Program 0 then starts with 'B' only if the image was taken, while a refused image
            // leaves the full-size default in place.
            for (int i = 0; i < c.length; ++i)
                block[(size_t) i] = (char) ('A' + (i % 316 == 0 ? 1 : 0));

            model.setDeviceBankImage (block);
            EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize) << c.length;
            EXPECT_EQ (model.deviceBank->getProgram (0)[0] == 'B', c.accepted) << c.length;
        }
    }

    TEST (DeviceModel, ProgramLabelCountsFromZeroWithTheMirrorsName)
    {
        MidiCntrState model;
        model.deviceBank->setProgramName (0, "FIRST");
        model.deviceBank->setProgramName (123, "MIDDLE");
        model.presetBank->setProgramName (0, "NOT THIS");

        // The number is padded to three digits and counts from 0. The name is read from the
        // mirror, never from the preset bank.
        EXPECT_EQ (model.programLabel (0), "000 FIRST");
        EXPECT_EQ (model.programLabel (9), "009 " + model.deviceBank->getProgramName (9));
        EXPECT_EQ (model.programLabel (10), "010 " + model.deviceBank->getProgramName (10));
        EXPECT_EQ (model.programLabel (250), "250 " + model.deviceBank->getProgramName (250));
        EXPECT_EQ (model.programLabel (123), "123 MIDDLE");
    }
}
