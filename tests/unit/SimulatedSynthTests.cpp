// The whole road: the model and the processor talk to a simulated synthesizer through virtual
// devices, with real output and input threads.

#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "support/MidiRig.h"
#include "support/SimulatedZorvalin.h"
#include "support/Studio.h"
#include "support/Waits.h"

// The tests call the processor's deprecated parameter interface (getNumParameters, getParameter,
// getParameterText, setParameter), so those warnings are silenced up to the matching end macro.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    Bytes recognisableProgram (int seed)
    {
        // 316 bytes: a 12-character name, then bytes (i * 7 + seed) & 0x3F, which stay within
        // 0..63 and differ by seed. At i = 12 with seed 3 this is 87 & 63 = 23.
        Bytes record (316, 0);
        const char* name = "SIM PROGRAM ";

        for (int i = 0; i < 12; ++i)
            record[(size_t) i] = (juce::uint8) name[i];

        for (size_t i = 12; i < record.size(); ++i)
            record[i] = (juce::uint8) ((i * 7 + (size_t) seed) & 0x3F);

        return record;
    }

    // What the parameter table holds after decoding the record, whatever the codec keeps of it.
    Bytes decodedForm (const Bytes& record)
    {
        // Expectations use the decoded form of a record rather than its raw bytes, so a test
        // passes whatever the codec keeps.
        ParameterTable table;
        table.decodeProgram (record.data(), record.size());
        return bytesOf (table.getProgramData());
    }

    TEST (SimulatedSynth, SavedPortsReopenAndTheIdentityExchangeSetsTheChannel)
    {
        Studio studio (5);
        MidiCntrState model;
        EventLog events (model);

        // Only the ports named in the saved settings are opened; Other In stays closed.
        EXPECT_TRUE (studio.backend.isInputOpen ("Zorvalin In"));
        EXPECT_TRUE (studio.backend.isOutputOpen ("Zorvalin Out"));
        EXPECT_FALSE (studio.backend.isInputOpen ("Other In"));
        EXPECT_EQ ((int) model.midiChannel, 1);

        // With Studio (5), the identity reply moves the model from channel 1 to channel 5, in both
        // the field and byte 6.
        model.sendIdentityRequest();
        ASSERT_TRUE (events.waitFor (StateEvents::identityReplyReceived));
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x41000000, 0x48000000, 0x41100000 }));
        EXPECT_EQ ((int) model.midiChannel, 5);
        EXPECT_EQ (model.getSettingsByte (6), 5);
        EXPECT_TRUE ((bool) model.online);

        // The synthesizer now hears our device messages: it only answers its own channel.
        model.sendRequest (0x10, 0);
        ASSERT_TRUE (events.waitFor (StateEvents::programLoaded));
    }

    TEST (SimulatedSynth, CurrentProgramDumpIsDecodedWithItsPurpose)
    {
        Studio studio;
        MidiCntrState model;
        EventLog events (model);

        const auto record = recognisableProgram (3);
        studio.synth->setEditBuffer (record);
        // A different program is decoded first, so the table cannot already hold the expected
        // bytes.
        model.parameterTable.decodeProgram (recognisableProgram (9).data(), 316);

        model.requestPurpose = 1;
        model.sendRequest (0x10, 0);
        // The purpose set before the request is added to the programLoaded event, so waiting for
        // programLoaded + 1 checks that the reply kept its purpose.
        ASSERT_TRUE (events.waitFor (StateEvents::programLoaded + 1));

        EXPECT_EQ (bytesOf (model.parameterTable.getProgramData()), decodedForm (record));
        EXPECT_EQ (studio.heardCount (0x10), 1);
        // The gather buffer is empty once the whole reply is taken.
        EXPECT_TRUE (model.sysexGather.isEmpty());
    }

    TEST (SimulatedSynth, ValueFromTheSynthesizerIsNotSentBack)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        auto& table = model.parameterTable;

        // TUNE of oscillator 1 (id 30, page 2 index 14), a signed parameter.
        table.minimum[30] = -64;
        table.maximum[30] = 63.0f;

        studio.synth->turnKnob (2, 14, -20);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return (int) table.value[30] == -20; }));

        // Give a send that should not happen every chance to show up.
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_EQ (studio.heardCount (0x41), 0);
        EXPECT_EQ ((int) table.lastReceived[30], 9999);

        // The next edit of that parameter goes out, with its sign.
        const int hostIndex = processor.hostIndexForParameterId (30);
        // 0.0 is the bottom of the host range, so the synthesizer receives -64 with its sign kept
        // through the send.
        processor.setParameter (hostIndex, 0.0f);
        ASSERT_TRUE (waitUntil ([&] { return studio.heardCount (0x41) == 1; }));

        int value = 0;
        ASSERT_TRUE (studio.synth->parameterValue (2, 14, value));
        EXPECT_EQ (value, -64);
    }

    TEST (SimulatedSynth, EditBurstEndsWithOneProgramRequest)
    {
        Studio studio;
        MidiCntrState model;
        EventLog events (model);
        studio.synth->setEditBuffer (recognisableProgram (4));

        model.noteEdit();
        // A timer tick soon after an edit sends nothing yet.
        model.timerCallback();
        model.noteEdit();          // an edit within the period restarts the wait
        model.timerCallback();
        // Draining the outputs first makes the zero count below mean no request was sent, not that
        // one is still on its way.
        ASSERT_TRUE (outputsDrained (studio.backend));
        EXPECT_EQ (studio.heardCount (0x10), 0);

        model.timerCallback();     // 250 ms after the last edit
        ASSERT_TRUE (events.waitFor (StateEvents::programLoaded));
        EXPECT_EQ (studio.heardCount (0x10), 1);
        // The burst ends in a single request, after which the timer has stopped.
        EXPECT_FALSE (model.isTimerRunning());
        EXPECT_EQ (bytesOf (model.parameterTable.getProgramData()), decodedForm (recognisableProgram (4)));
    }

    TEST (SimulatedSynth, ReplyInSeveralDeliveriesIsAssembled)
    {
        for (int pieces : { 2, 5, 40 })
        {
            Studio studio;
            MidiCntrState model;
            EventLog events (model);
            // Each reply comes in 2, 5 or 40 deliveries and must be put back together.
            studio.synth->setSplitInto (pieces);
            studio.synth->setEditBuffer (recognisableProgram (pieces));
            model.requestPurpose = 2;

            model.sendRequest (0x10, 0);
            ASSERT_TRUE (events.waitFor (StateEvents::programLoaded + 2)) << pieces;
            EXPECT_EQ (bytesOf (model.parameterTable.getProgramData()), decodedForm (recognisableProgram (pieces)));

            // An identity request after the program shows the gatherer is ready for a new message.
            model.sendIdentityRequest();
            ASSERT_TRUE (events.waitFor (StateEvents::identityReplyReceived)) << pieces;
        }
    }

    TEST (SimulatedSynth, PartialSysExReportsAreHarmless)
    {
        Studio studio;
        MidiCntrState model;
        EventLog events (model);

        // As JUCE reports a long SysEx: the bytes so far, then the whole message.
        const auto dump = studio.synth->currentProgramDump();
        studio.backend.sendPartialSysExFromDevice ("Zorvalin In", Bytes (dump.begin(), dump.begin() + 100));
        studio.backend.sendPartialSysExFromDevice ("Zorvalin In", Bytes (dump.begin(), dump.begin() + 300));
        // The full message follows its two prefixes.
        studio.synth->sendToPlugin (dump);

        ASSERT_TRUE (events.waitFor (StateEvents::programLoaded));
        ASSERT_TRUE (studio.backend.waitUntilInputIdle());
        // Exactly one event once the input is idle, so the two prefixes made none.
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x40000000 }));
    }

    TEST (SimulatedSynth, WrongLengthReplyIsIgnored)
    {
        Studio studio;
        MidiCntrState model;
        EventLog events (model);
        // The replies to both the 0x10 and the 0x1C request have the wrong length.
        studio.synth->setWrongLength (true);

        model.sendRequest (0x10, 0);
        model.sendRequest (0x1C, 12);
        // The test waits until both replies are sent and the input is idle, so an empty event log
        // means they were dropped rather than still pending.
        ASSERT_TRUE (waitUntil ([&] { return studio.synth->repliesSent() == 2; }));
        ASSERT_TRUE (studio.backend.waitUntilInputIdle());
        EXPECT_TRUE (events.all().empty());
        EXPECT_TRUE (model.sysexGather.isEmpty());

        // Nothing of it lingers: the next good reply is taken.
        studio.synth->setWrongLength (false);
        model.sendRequest (0x10, 0);
        ASSERT_TRUE (events.waitFor (StateEvents::programLoaded));
    }

    TEST (SimulatedSynth, SilentSynthesizerLeavesNothingHanging)
    {
        Studio studio;
        studio.synth->setSilent (true);

        {
            MidiCntrState model;
            EventLog events (model);
            // Flags set as for a bank transfer, so the silent case also covers a transfer left
            // without replies.
            model.storeByNumber = true;
            model.transferRunning = true;

            model.sendIdentityRequest();
            model.sendRequest (0x1C, 0);
            model.sendRequest (0x10, 0);
            // All three requests reached the synthesizer, which answers none of them.
            ASSERT_TRUE (studio.backend.waitForDelivered (3));
            ASSERT_TRUE (studio.backend.waitUntilInputIdle());
            EXPECT_EQ (studio.synth->received().size(), 3u);

            EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x41000000 }));
            EXPECT_FALSE ((bool) model.online);
            EXPECT_FALSE (model.isTimerRunning());
            // Each message handed to the output was delivered, so nothing is still queued when the
            // model goes.
            EXPECT_EQ (studio.backend.handedOver().size(), studio.backend.delivered().size());
        }

        // The model went away without waiting for anything.
        EXPECT_FALSE (studio.backend.isOutputOpen ("Zorvalin Out"));
        EXPECT_FALSE (studio.backend.isInputOpen ("Zorvalin In"));
    }

    TEST (SimulatedSynth, LateReplyIsStillTaken)
    {
        Studio studio;
        MidiCntrState model;
        EventLog events (model);
        // The reply is held back until the sends have settled, long after a prompt reply would
        // have come.
        studio.synth->setHoldReplies (true);

        model.requestPurpose = 4;
        model.sendRequest (0x10, 0);
        ASSERT_TRUE (waitUntil ([&] { return studio.synth->heldReplies() == 1; }));
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (events.all().empty());

        studio.synth->releaseHeldReplies();
        ASSERT_TRUE (events.waitFor (StateEvents::programLoaded + 4));
    }

    TEST (SimulatedSynth, WholeBankTransfer)
    {
        Studio studio;
        MidiCntrState model;
        EventLog events (model);

        for (int n = 0; n < 300; ++n)
        {
            auto record = recognisableProgram (n);
            // Byte 11, the last of the name, becomes a digit of n, so neighbouring programs also
            // differ in their names.
            record[11] = (juce::uint8) ('0' + n % 10);
            studio.synth->setProgram (n, record);
        }

        model.storeByNumber = true;
        model.transferRunning = true;
        model.sendRequest (0x1C, 0);
        // Up to 60 seconds are allowed for 300 rounds of request and reply.
        ASSERT_TRUE (events.waitFor (StateEvents::bankTransferFinished, 60000));

        for (int n = 0; n < 300; ++n)
        {
            const auto program = model.deviceBank->getProgram (n);
            ASSERT_EQ (Bytes (program.begin(), program.end()), studio.synth->program (n)) << n;
        }

        int progress = 0;

        // Events of kind 0x440 must carry the numbers 0 through 299 in order, one per program.
        for (auto e : events.all())
            if (StateEvents::kindOf (e) == 0x440)
                EXPECT_EQ (StateEvents::numberOf (e), progress++);

        EXPECT_EQ (progress, 300);
        EXPECT_EQ (studio.heardCount (0x1C), 300);
    }

    TEST (SimulatedSynth, ProgramsAndDumpsReachTheSynthesizer)
    {
        Studio studio;
        MidiCntrState model;

        model.selectProgram (150, true, true, true);
        // The program change reaches the synthesizer, which then reports program 150.
        ASSERT_TRUE (waitUntil ([&] { return studio.synth->currentProgram() == 150; }));

        // A dump longer than a chunk goes out in pieces and arrives whole.
        const auto record = recognisableProgram (77);
        const juce::MemoryBlock program (record.data(), record.size());
        // The edit-buffer dump and the dump stored as program 257 are both sent, and each must
        // arrive whole.
        model.portObject->sendSysEx (model.buildCurrentProgramDump (program));
        model.portObject->sendSysEx (model.buildProgramDump (program, 257));
        ASSERT_TRUE (waitUntil ([&] { return studio.synth->program (257) == record; }));
        EXPECT_EQ (studio.synth->editBuffer(), record);
        // No send was scheduled while the output was stopped.
        EXPECT_EQ (studio.backend.scheduledWhileStopped(), 0);
    }

    TEST (SimulatedSynth, ProgramChangeOnTheSynthesizerSelectsTheMirrorProgram)
    {
        Studio studio;
        MidiCntrState model;
        EventLog events (model);

        // Bank select MSB 0 and LSB 1, then program change 10, all on channel 1 (status low nibble
        // 0).
        studio.synth->sendToPlugin ({ 0xB0, 0x00, 0x00 });
        studio.synth->sendToPlugin ({ 0xB0, 0x20, 0x01 });
        studio.synth->sendToPlugin ({ 0xC0, 0x0A });
        ASSERT_TRUE (events.waitFor (StateEvents::programLoaded));
        // Parameter 1000 reads 109 for this bank and program, and the program change is passed on
        // to the host.
        EXPECT_EQ ((int) model.parameterTable.value[1000], 109);
        EXPECT_EQ (hostQueue (model).back(), (Bytes { 0xC0, 0x0A }));
        ASSERT_TRUE (studio.backend.waitUntilInputIdle());
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (studio.backend.handedOver().empty()) << "nothing goes back to the synthesizer";
    }

    // A host scanning, loading or restoring the plug-in must not make it talk to the synthesizer.
    TEST (SimulatedSynth, NothingIsSentAtConstructionRestoreOrScan)
    {
        Studio studio;
        juce::MemoryBlock bankChunk, programChunk;

        {
            BrevixAudioProcessor processor;
            // The output is open after construction, yet nothing may be handed to it.
            EXPECT_TRUE (processor.model.portObject->isOutputOpen());

            processor.setCurrentProgram (3);
            processor.getStateInformation (bankChunk);
            processor.getCurrentProgramStateInformation (programChunk);

            // Every parameter and its text is read, as a host scan does.
            for (int i = 0; i < processor.getNumParameters(); ++i)
            {
                processor.getParameter (i);
                processor.getParameterText (i);
            }

            ASSERT_TRUE (sendsSettled (studio.backend));
        }

        {
            BrevixAudioProcessor processor;
            // A fresh processor that restores both chunks and selects a program must also stay
            // silent.
            processor.setStateInformation (bankChunk.getData(), (int) bankChunk.getSize());
            processor.setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize());
            processor.setCurrentProgram (3);
            ASSERT_TRUE (sendsSettled (studio.backend));
        }

        // The output was opened once for each processor.
        EXPECT_EQ (studio.backend.timesOpened ("Zorvalin Out"), 2);
        EXPECT_TRUE (studio.backend.handedOver().empty());
        EXPECT_TRUE (studio.synth->received().empty());
    }

    // On a slow cable the time passes on the cable: the plug-in's write returns at once, the reply
    // starts once the request has come over, and each of its pieces arrives when its last byte has,
    // never sooner, in order and whole.
    TEST (SimulatedSynth, ASlowCableSpendsItsTimeOnTheCableNotOnTheWriter)
    {
        using Clock = VirtualMidiBackend::Clock;
        // Half a millisecond of cable time per byte.
        constexpr double msPerByte = 0.5;

        // The callback runs on the input thread. The mutex guards pieces, and get returns a copy
        // so the test thread can read while pieces still arrive.
        struct Arrivals final : public juce::MidiInputCallback
        {
            void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
            {
                const std::lock_guard<std::mutex> l (lock);
                pieces.push_back ({ Clock::now(), Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()) });
            }

            std::vector<std::pair<Clock::time_point, Bytes>> get()
            {
                const std::lock_guard<std::mutex> l (lock);
                return pieces;
            }

            std::mutex lock;
            std::vector<std::pair<Clock::time_point, Bytes>> pieces;
        };

        VirtualMidiBackend backend;
        backend.addInput ("Zorvalin In");
        backend.addOutput ("Zorvalin Out");
        SimulatedZorvalin synth (backend, "Zorvalin In", "Zorvalin Out", 1);
        synth.setWireTime (msPerByte);
        // The reply arrives as four pieces.
        synth.setSplitInto (4);

        Arrivals arrivals;
        auto input = backend.openInput (backend.getAvailableDevices (true)[0].identifier, &arrivals);
        auto output = backend.openOutput (backend.getAvailableDevices (false)[0].identifier);
        ASSERT_TRUE (input != nullptr && output != nullptr);
        input->start();

        // A 0x1C request for program 5, matching the programDump (5) expected below.
        const juce::uint8 request[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x1C, 0x05, 0x00, 0xF7 };
        const auto written = Clock::now();
        output->sendMessageNow (juce::MidiMessage (request, (int) sizeof (request)));
        const auto returned = Clock::now();

        ASSERT_TRUE (waitUntil ([&] { return arrivals.get().size() == 4; }));
        const auto pieces = arrivals.get();
        // The write returned before the first piece came in, so the cable time was not spent
        // inside sendMessageNow.
        EXPECT_LT (returned, pieces.front().first) << "the write waited for the cable";

        const auto expected = synth.programDump (5);
        Bytes whole;

        for (const auto& [arrival, bytes] : pieces)
        {
            whole.insert (whole.end(), bytes.begin(), bytes.end());
            // Bytes over the cable by this piece's arrival are the 10 request bytes plus all reply
            // bytes so far. A piece ending at reply byte 80 may arrive no sooner than (10 + 80) *
            // 0.5 = 45 ms after the write.
            const double bytesOver = (double) (sizeof (request) + whole.size());
            const double afterMs = std::chrono::duration<double, std::milli> (arrival - written).count();
            EXPECT_GE (afterMs, bytesOver * msPerByte)
                << "a piece ending at byte " << whole.size() << " came early";
        }

        // Joined in arrival order, the pieces must make up the whole dump.
        EXPECT_EQ (whole, expected);
        input->stop();
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
