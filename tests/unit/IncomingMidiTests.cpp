// What the model does with each message that arrives from the synthesizer (fed straight into the
// input callback here; the road through devices and threads is in the simulator tests).

#include <gtest/gtest.h>

#include "core/Platform.h"

#include "core/SysExPacking.h"
#include "support/MidiRig.h"
#include "support/SimulatedZorvalin.h"

using namespace brevix::test;

namespace
{
    void receive (MidiCntrState& model, const Bytes& bytes)
    {
        // Passes the bytes straight to the model's input callback on the calling thread, with no
        // source device.
        model.handleIncomingMidiMessage (nullptr, messageOf (bytes));
    }

    Bytes parameterChange (int page, int index, Bytes valueBytes)
    {
        // Builds a 15-byte parameter-change SysEx. Page and index are each split into low and high
        // 7-bit bytes, and the three value bytes go in as given, so raw encodings such as 0x7F
        // 0x7F 0x7F can be tested.
        return { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, (juce::uint8) (page & 0x7F), (juce::uint8) (page >> 7),
                 (juce::uint8) (index & 0x7F), (juce::uint8) (index >> 7), valueBytes[0], valueBytes[1], valueBytes[2], 0xF7 };
    }

    Bytes recognisableProgram (int seed)
    {
        // Builds a 316-byte program whose bytes are i * 13 + seed truncated to 8 bits, so
        // different seeds give records that are easy to tell apart.
        Bytes record (316);

        for (size_t i = 0; i < record.size(); ++i)
            record[i] = (juce::uint8) (i * 13 + (size_t) seed);

        return record;
    }

    Bytes programDump (int n, const Bytes& record)
    {
        // The program number goes in two 7-bit bytes, followed by the record packed with the
        // simulator's own packing and the closing 0xF7.
        Bytes dump { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x4C, (juce::uint8) (n & 0x7F), (juce::uint8) ((n >> 7) & 0x7F) };
        const auto packed = SimulatedZorvalin::pack (record);
        dump.insert (dump.end(), packed.begin(), packed.end());
        dump.push_back (0xF7);
        return dump;
    }

    Bytes currentProgramDump (const Bytes& record)
    {
        // Built like programDump but with no program number.
        Bytes dump { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x40 };
        const auto packed = SimulatedZorvalin::pack (record);
        dump.insert (dump.end(), packed.begin(), packed.end());
        dump.push_back (0xF7);
        return dump;
    }

    std::vector<std::pair<int, int>> pendingValues (MidiCntrState& model)
    {
        juce::Array<int> ids, values;
        // The model hands pending values over as parallel arrays of ids and values; they are
        // paired here for comparison.
        model.takePendingValues (ids, values);
        std::vector<std::pair<int, int>> result;

        for (int i = 0; i < ids.size(); ++i)
            result.emplace_back (ids[i], values[i]);

        return result;
    }

    Bytes bankProgram (MidiCntrState& model, int n)
    {
        // Reads under the same lock the model uses for its device bank and copies the program out.
        const juce::ScopedLock sl (model.deviceLock);
        const auto program = model.deviceBank->getProgram (n);
        return Bytes (program.begin(), program.end());
    }

    //==========================================================================
    TEST (IncomingMidi, ProgramChangeSelectsFromTheMirrorAndEchoesToTheHost)
    {
        MidiCntrState model;
        EventLog events (model);
        model.programChangeAsAutomation = true;

        // Bank 2, program 5 gives 2 * 100 + 5 - 1 = 204. With programChangeAsAutomation on, this
        // also becomes a pending value for slot 1000.
        receive (model, { 0xB0, 0x20, 0x02 });
        receive (model, { 0xC0, 0x05 });
        EXPECT_EQ ((int) model.parameterTable.value[1000], 204);
        EXPECT_EQ (pendingValues (model), (std::vector<std::pair<int, int>> { { 1000, 204 } }));
        // The host gets the received LSB as it came, then the whole selection: MSB 0, LSB 2 and
        // program 5.
        EXPECT_EQ (hostQueue (model), (std::vector<Bytes> { { 0xB0, 0x20, 0x02 }, { 0xB0, 0x00, 0x00 }, { 0xB0, 0x20, 0x02 }, { 0xC0, 0x05 } }));
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x40000000 }));

        // Program byte 0 counts as 1.
        receive (model, { 0xB3, 0x20, 0x00 });
        // With bank 0, program 0 is taken as 1, so 0 * 100 + 1 - 1 = 0.
        receive (model, { 0xC3, 0x00 });
        EXPECT_EQ ((int) model.parameterTable.value[1000], 0);
    }

    TEST (IncomingMidi, ProgramChangeBeyondTheBankIsIgnored)
    {
        MidiCntrState model;
        EventLog events (model);
        // Names slot 7 and makes it current, so any wrong selection would show, then clears the
        // set-up's events.
        model.deviceBank->setProgramName (7, "KEEP ME");
        model.selectProgram (7, false, false, false);
        events.clear();

        // Banks 3 and 127 would start at slots 300 and 12700, both past the last slot, so program
        // 1 in them selects nothing.
        for (Bytes bank : { Bytes { 0xB0, 0x20, 0x03 }, Bytes { 0xB0, 0x20, 0x7F } })
        {
            receive (model, bank);
            receive (model, { 0xC0, 0x01 });
        }

        EXPECT_EQ ((int) model.parameterTable.value[1000], 7);
        EXPECT_TRUE (pendingValues (model).empty());
        // Only the two bank selects reach the host. The program changes are dropped with no
        // pending value and no event.
        EXPECT_EQ (hostQueue (model), (std::vector<Bytes> { { 0xB0, 0x20, 0x03 }, { 0xB0, 0x20, 0x7F } }));
        EXPECT_TRUE (events.all().empty());
        // The bank image keeps its size, so nothing was written past its end.
        EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize);
    }

    struct ParameterCase { const char* name; int page, index; Bytes value; int minimum; int id; int expected; };

    TEST (IncomingMidi, ParameterChanges)
    {
        // Each case sets the slot's minimum before receiving. The cases show that a negative
        // minimum reads the 21-bit value as signed: 0x40 0x7F 0x7F is 64 + 16256 + 2080768 -
        // 2097152 = -64. A minimum of 0 or 20 keeps all bits, and 0x50 0x0F gives 80 + 1920 =
        // 2000.
        const ParameterCase cases[] = {
            { "TEMPO 300",                  8, 1,  { 0x2C, 0x02, 0x00 }, 20,  221, 300 },
            { "unsigned keeps all bits",    8, 1,  { 0x7F, 0x7F, 0x7F }, 20,  221, 0x1FFFFF },
            { "signed -1",                  2, 14, { 0x7F, 0x7F, 0x7F }, -63, 30,  -1 },
            { "signed -64",                 2, 14, { 0x40, 0x7F, 0x7F }, -64, 30,  -64 },
            { "signed positive",            2, 14, { 0x3F, 0x00, 0x00 }, -64, 30,  63 },
            { "vocoder level above 1023",   7, 14, { 0x50, 0x0F, 0x00 }, 0,   201, 2000 },
            { "vocoder level 32767",        7, 14, { 0x7F, 0x7F, 0x01 }, 0,   201, 32767 },
            { "first name character",       0, 0,  { 0x41, 0x00, 0x00 }, 0,   0,   65 },
            { "key response",               1, 0,  { 0x02, 0x00, 0x00 }, 0,   233, 2 },
        };

        for (const auto& c : cases)
        {
            MidiCntrState model;
            model.parameterTable.minimum[c.id] = c.minimum;
            receive (model, parameterChange (c.page, c.index, c.value));
            // Each message gives one pending value, and lastReceived records the same value for
            // that slot.
            EXPECT_EQ (pendingValues (model), (std::vector<std::pair<int, int>> { { c.id, c.expected } })) << c.name;
            EXPECT_EQ ((int) model.parameterTable.lastReceived[c.id], c.expected) << c.name;
        }

        // Addresses with no slot produce no pending value: page 1 index 5, page 16, index 1000,
        // and page 127 index 127.
        for (auto [page, index] : { std::pair { 1, 5 }, { 16, 0 }, { 0, 1000 }, { 127, 127 } })
        {
            MidiCntrState model;
            receive (model, parameterChange (page, index, { 1, 0, 0 }));
            EXPECT_TRUE (pendingValues (model).empty()) << page << "/" << index;
        }
    }

    struct IdentityCase { const char* name; Bytes reply; int channel; bool online; std::vector<StateEvent> events; };

    TEST (IncomingMidi, IdentityReplies)
    {
        // Byte 2 of the reply is the channel minus 1. Values 0x10 and 0x7F are outside 0..15 and
        // leave channel 1. A different maker or model byte, or a reply too short to hold them,
        // leaves the model offline. Only a channel other than 1 adds the first event in a case's
        // list.
        const IdentityCase cases[] = {
            { "synthesizer on channel 4", { 0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x18, 0x00, 0xF7 }, 4, true, { 0x48000000, 0x41100000 } },
            { "same channel",             { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x18, 0xF7 }, 1, true, { 0x41100000 } },
            { "channel 16",               { 0xF0, 0x7E, 0x0F, 0x06, 0x02, 0x42, 0x18, 0xF7 }, 16, true, { 0x48000000, 0x41100000 } },
            { "device byte 16",           { 0xF0, 0x7E, 0x10, 0x06, 0x02, 0x42, 0x18, 0xF7 }, 1, true, { 0x41100000 } },
            { "device byte 7F",           { 0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x42, 0x18, 0xF7 }, 1, true, { 0x41100000 } },
            { "another maker",            { 0xF0, 0x7E, 0x03, 0x06, 0x02, 0x41, 0x18, 0xF7 }, 1, false, { 0x41100000 } },
            { "another model",            { 0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x19, 0xF7 }, 1, false, { 0x41100000 } },
            { "too short to tell",        { 0xF0, 0x7E, 0x03, 0x06, 0xF7 }, 1, false, { 0x41100000 } },
        };

        for (const auto& c : cases)
        {
            // Each case starts from a fresh install (the previous model saved its channel).
            brevix::settingsFolder().deleteRecursively();

            MidiCntrState model;
            EventLog events (model);
            receive (model, c.reply);

            // The channel is kept both in the model and in settings byte 6.
            EXPECT_EQ ((int) model.midiChannel, c.channel) << c.name;
            EXPECT_EQ (model.getSettingsByte (6), c.channel) << c.name;
            EXPECT_EQ ((bool) model.online, c.online) << c.name;
            EXPECT_EQ (events.all(), c.events) << c.name;

            // The header built afterwards carries the channel as 0x30 + channel - 1, so channel 4
            // gives 0x33.
            const auto header = bytesOf (model.buildDeviceHeader (0x10));
            EXPECT_EQ (header[2], 0x30 + c.channel - 1) << c.name;
        }
    }

    TEST (IncomingMidi, CurrentProgramDumpNeedsItsExactLength)
    {
        const auto record = recognisableProgram (1);

        for (int delta : { 0, -1, 1 })
        {
            MidiCntrState model;
            EventLog events (model);
            model.requestPurpose = 2;

            // Tests the exact dump, one with the byte before 0xF7 removed, and one with an extra 0
            // inserted before 0xF7.
            auto dump = currentProgramDump (record);

            if (delta < 0)
                dump.erase (dump.end() - 2);
            else if (delta > 0)
                dump.insert (dump.end() - 1, 0x00);

            receive (model, dump);
            EXPECT_EQ (events.all(), delta == 0 ? std::vector<StateEvent> { 0x40000002 } : std::vector<StateEvent> {}) << delta;
            // Whatever the length, nothing is left gathered afterwards.
            EXPECT_TRUE (model.sysexGather.isEmpty());
        }
    }

    TEST (IncomingMidi, NumberedDumpGoesToItsOwnSlot)
    {
        MidiCntrState model;
        EventLog events (model);
        model.selectProgram (7, false, false, false);
        // Selects slot 7 and copies it first, to show that the numbered dump leaves it alone.
        const auto slotSeven = bankProgram (model, 7);
        events.clear();

        const auto record = recognisableProgram (2);
        // A dump numbered 42 lands in slot 42 and makes 42 the current slot, even though 7 was
        // selected.
        receive (model, programDump (42, record));

        EXPECT_EQ (bankProgram (model, 42), record);
        EXPECT_EQ (bankProgram (model, 7), slotSeven);
        EXPECT_EQ ((int) model.parameterTable.value[1000], 42);
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x46000000, 0x40000000 }));

        // A number beyond the bank is not stored anywhere.
        events.clear();
        // Number 300 is past the last slot: the bank image keeps its size, no event is posted, and
        // 42 stays current.
        receive (model, programDump (300, record));
        EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize);
        EXPECT_TRUE (events.all().empty());
        EXPECT_EQ ((int) model.parameterTable.value[1000], 42);

        // A wrong length is ignored.
        auto shortDump = programDump (43, record);
        // Removing byte 20 leaves the packed data one byte short, which is enough for the dump to
        // be rejected.
        shortDump.erase (shortDump.begin() + 20);
        receive (model, shortDump);
        EXPECT_TRUE (events.all().empty());
    }

    TEST (IncomingMidi, BankTransferStoresByNumberAndRequestsTheNext)
    {
        ManualClock clock;
        VirtualMidiBackend backend;
        backend.addOutput ("Zorvalin Out");
        MidiCntrState model;
        // Output 1 is the backend's only output, so requests the model hands over can be read from
        // the backend.
        model.selectOutputPort (1);
        EventLog events (model);

        // With both flags on, a dump is stored at its own number and the next program is
        // requested.
        model.storeByNumber = true;
        model.transferRunning = true;

        const auto first = recognisableProgram (3);
        receive (model, programDump (5, first));
        EXPECT_EQ (bankProgram (model, 5), first);
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x44000005 }));
        // After program 5, the request names program 6 as the low and high 7-bit bytes 0x06 0x00.
        EXPECT_EQ (handedBytes (backend), (std::vector<Bytes> { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x1C, 0x06, 0x00, 0xF7 } }));

        events.clear();
        backend.clearRecords();
        // Program 299 is the last slot, so no request follows and different events are posted
        // instead.
        receive (model, programDump (299, recognisableProgram (4)));
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x4400012B, 0x46000000, 0x43000000 }));
        EXPECT_TRUE (backend.handedOver().empty());
        EXPECT_EQ (bankProgram (model, 299), recognisableProgram (4));

        // Without the transfer flag a dump is only stored by its number (and the grid told).
        events.clear();
        model.transferRunning = false;
        // With transferRunning off but storeByNumber still on, program 6 is stored and no request
        // goes out.
        receive (model, programDump (6, first));
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x46000000 }));
        EXPECT_EQ (bankProgram (model, 6), first);
        EXPECT_TRUE (backend.handedOver().empty());
    }

    // A receive ended (CANCEL, a closed editor) with its request unanswered: the answer is stored
    // at its own number and asks for nothing; any other dump afterwards is an ordinary one.
    TEST (IncomingMidi, AnEndedReceiveKeepsOnlyItsOwnLateAnswer)
    {
        struct Case { const char* what; int arriving; bool storedOnly; };
        const Case cases[] = { { "the awaited answer", 40, true }, { "another program", 41, false } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            ManualClock clock;
            VirtualMidiBackend backend;
            backend.addOutput ("Zorvalin Out");
            MidiCntrState model;
            model.selectOutputPort (1);
            model.selectProgram (7, false, false, false);
            const auto editBuffer = model.parameterTable.getProgramData();

            // Starts a receive of program 40, then ends it before any answer arrives.
            model.transferRunning = true;
            model.startBankReceive (40);
            model.transferRunning = false;
            model.endBankTransfer();
            // Records and events start after the ending, so only what the late dump causes is
            // checked.
            backend.clearRecords();
            EventLog events (model);

            const auto late = recognisableProgram (9);
            receive (model, programDump (c.arriving, late));
            // Both the awaited 40 and the unrelated 41 are stored at their own numbers. No request
            // follows, storeByNumber stays off, and awaitedProgram is back to -1.
            EXPECT_EQ (bankProgram (model, c.arriving), late);
            EXPECT_TRUE (backend.handedOver().empty()) << "no request follows";
            EXPECT_FALSE (model.storeByNumber);
            EXPECT_EQ (model.awaitedProgram.load(), -1);

            if (c.storedOnly)
            {
                // The awaited answer only updates the bank; the edit buffer and current slot 7
                // stay as they were.
                EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x46000000 }));
                EXPECT_EQ (model.parameterTable.getProgramData(), editBuffer);
                EXPECT_EQ ((int) model.parameterTable.value[1000], 7);
            }
            else
            {
                EXPECT_EQ ((int) model.parameterTable.value[1000], 41) << "an ordinary dump becomes the edit buffer";
            }
        }
    }

    TEST (IncomingMidi, SysExInPiecesIsGathered)
    {
        MidiCntrState model;
        EventLog events (model);

        // Continuation pieces arrive as messages of their own.
        receive (model, { 0xF0, 0x7E, 0x03, 0x06 });
        // The second piece has no F0, so it is appended; its F7 completes an identity reply for
        // channel 4.
        receive (model, { 0x02, 0x42, 0x18, 0x00, 0xF7 });
        EXPECT_EQ ((int) model.midiChannel, 4);
        EXPECT_TRUE (model.sysexGather.isEmpty());

        // A pressure message between the pieces becomes part of the SysEx (here it moves the
        // maker's byte, so the reply is not the synthesizer's).
        receive (model, { 0xF0, 0x7E, 0x05, 0x06 });
        receive (model, { 0xD0, 0x40 });
        receive (model, { 0x02, 0x42, 0x18, 0xF7 });
        EXPECT_EQ ((int) model.midiChannel, 4);

        // With nothing gathered, pressure is dropped and not passed on.
        receive (model, { 0xD0, 0x40 });
        // Polyphonic pressure with nothing gathered is dropped as well, so the host queue stays
        // empty.
        receive (model, { 0xA0, 0x3C, 0x40 });
        EXPECT_TRUE (hostQueue (model).empty());

        // A new F0 starts over; an unfinished SysEx that outgrows the limit is dropped.
        receive (model, { 0xF0, 0x7E, 0x03 });
        // The second F0 discards the three gathered bytes and starts again, leaving only its own
        // four.
        receive (model, { 0xF0, 0x42, 0x30, 0x00 });
        EXPECT_EQ (model.sysexGather.size(), 4);
        Bytes filler (1000, 0x11);

        // Seventy 1000-byte pieces with no F7 would reach 70004 bytes, yet the gather stays at or
        // below maxGatheredSysEx.
        for (int i = 0; i < 70; ++i)
            receive (model, filler);

        EXPECT_LE (model.sysexGather.size(), MidiCntrState::maxGatheredSysEx);
    }

    TEST (IncomingMidi, PartialSysExHandsOverWhatWasGathered)
    {
        MidiCntrState model;
        EventLog events (model);
        const juce::uint8 soFar[] = { 0xF0, 0x7E };

        // With nothing gathered, the partial call decodes nothing and posts no event.
        model.handlePartialSysexMessage (nullptr, soFar, 2, 0.0);
        EXPECT_TRUE (events.all().empty());

        receive (model, { 0xF0, 0x7E, 0x02, 0x06, 0x02, 0x42, 0x18 });
        EXPECT_EQ (model.sysexGather.size(), 7);
        // With seven bytes gathered and no F7, the partial call hands them over as they are. The
        // reply's byte 0x02 sets channel 3, and the gather is emptied.
        model.handlePartialSysexMessage (nullptr, soFar, 2, 0.0);
        EXPECT_TRUE (model.sysexGather.isEmpty());
        EXPECT_EQ ((int) model.midiChannel, 3) << "handed over complete or not";
    }

    TEST (IncomingMidi, ChannelMessagesGoToTheHostAndTheDisplay)
    {
        ManualClock clock;
        MidiCntrState model;
        EventLog events (model);

        // Note on, velocity-0 note on, note off, pitch bend, controller 1, controller 123 and a
        // bank select on channel 6 all go to the host unchanged and in order.
        const Bytes passed[] = { { 0x91, 0x3C, 0x64 }, { 0x91, 0x3C, 0x00 }, { 0x82, 0x3D, 0x10 }, { 0xE0, 0x00, 0x40 },
                                 { 0xB0, 0x01, 0x22 }, { 0xB0, 0x7B, 0x00 }, { 0xB5, 0x00, 0x01 } };

        for (const auto& m : passed)
            receive (model, m);

        // Timing clock and controllers 7 and 10 are not passed to the host; controllers 7 and 10
        // become pending values for slots 1001 and 1002 instead.
        receive (model, { 0xF8 });
        receive (model, { 0xB0, 0x07, 0x64 });
        receive (model, { 0xB0, 0x0A, 0x20 });

        EXPECT_EQ (hostQueue (model), std::vector<Bytes> (std::begin (passed), std::end (passed)));
        // Display events come only from the notes and the pitch bend, with the velocity-0 note on
        // counted as a note off.
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { StateEvents::noteOn (2, 60, 100), StateEvents::noteOff (2, 60),
                                                              StateEvents::noteOff (3, 61), StateEvents::pitchBend (1, 64) }));
        EXPECT_EQ (pendingValues (model), (std::vector<std::pair<int, int>> { { 1001, 100 }, { 1002, 32 } }));
        EXPECT_EQ ((int) model.parameterTable.lastReceived[1001], 100);
    }

    TEST (IncomingMidi, AppliedProgramGoesToTheBankOrTheEditBuffer)
    {
        MidiCntrState model;
        EventLog events (model);
        const auto record = recognisableProgram (5);

        juce::MemoryBlock block (record.data(), record.size());
        // Applies the program to bank slot 10; the block is left empty afterwards.
        model.applyReceivedProgram (true, 10, block);
        EXPECT_EQ (block.getSize(), 0u);
        EXPECT_EQ (bankProgram (model, 10), record);
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x46000000, 0x40000000 }));

        events.clear();
        juce::MemoryBlock beyond (record.data(), record.size());
        // Slot 300 is past the bank, so nothing is stored and the image keeps its size, though one
        // event is still posted.
        model.applyReceivedProgram (true, 300, beyond);
        EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize);
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x40000000 }));
    }

    TEST (IncomingMidi, ChannelMenu)
    {
        ScriptedModal modal;
        MidiCntrState model;
        EventLog events (model);

        // The scripted answer picks item 5, which becomes channel 5 and settings byte 6.
        modal.answerMenu (5);
        model.showChannelMenu (nullptr);
        EXPECT_EQ ((int) model.midiChannel, 5);
        EXPECT_EQ (model.getSettingsByte (6), 5);
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { 0x48000000 }));

        ASSERT_EQ (modal.shownMenus.size(), 1u);
        const auto& items = modal.shownMenus[0];
        // Expects sixteen items with ids 1..16 and texts "Channel 1" to "Channel 16", none of them
        // ticked.
        ASSERT_EQ (items.size(), 16u);

        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ (items[(size_t) i].itemId, i + 1);
            EXPECT_EQ (items[(size_t) i].text, "Channel " + juce::String (i + 1));
            EXPECT_FALSE (items[(size_t) i].isTicked);
        }

        // The same channel again, and a dismissed menu, change nothing.
        events.clear();
        modal.answerMenu (5);
        // Choosing 5 again is no change, and the next call has no scripted answer; neither posts
        // an event.
        model.showChannelMenu (nullptr);
        model.showChannelMenu (nullptr);
        EXPECT_EQ ((int) model.midiChannel, 5);
        EXPECT_TRUE (events.all().empty());
    }
}
