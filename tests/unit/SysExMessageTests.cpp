// The messages the plug-in builds for the synthesizer, byte for byte, as they reach the output.

#include <gtest/gtest.h>
#include <set>
#include <tuple>

#include "core/SysExPacking.h"
#include "support/MidiRig.h"
#include "support/SimulatedZorvalin.h"

using namespace brevix::test;

namespace
{
    // A model whose output is open on a virtual device, with the clock standing still.
    struct OpenOutput
    {
        // The model is created only after the virtual ports exist. The records are cleared
        // afterwards, so each test sees only what its own action sends.
        OpenOutput()
        {
            backend.addInput ("Zorvalin In");
            backend.addOutput ("Zorvalin Out");
            model = std::make_unique<MidiCntrState>();
            model->selectOutputPort (1);
            backend.clearRecords();
        }

        // The clock stays at 100000 unless a test advances it. Every due time checked is measured
        // from that reading.
        ManualClock clock { 100000 };
        VirtualMidiBackend backend;
        std::unique_ptr<MidiCntrState> model;
    };

    struct MessageCase
    {
        const char* name;
        // A 1-based MIDI channel. The header byte is 0x30 plus channel − 1, so channel 1 gives
        // 0x30 and 16 gives 0x3F.
        int channel;
        std::function<void (MidiCntrState&)> action;
        // One entry per message handed to the backend. An empty list means nothing may be sent.
        std::vector<Bytes> expected;
    };

    TEST (SysExMessages, BytesOfEveryMessageSent)
    {
        const MessageCase cases[] = {
            { "identity request", 5, [] (MidiCntrState& m) { m.sendIdentityRequest(); },
              { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } } },
            { "current program request ch 1", 1, [] (MidiCntrState& m) { m.sendRequest (0x10, 77); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0xF7 } } },
            { "current program request ch 16", 16, [] (MidiCntrState& m) { m.sendRequest (0x10, 0); },
              { { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x10, 0xF7 } } },
            { "program request 299 ch 1", 1, [] (MidiCntrState& m) { m.sendRequest (0x1C, 299); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x1C, 0x2B, 0x02, 0xF7 } } },
            { "program request 0 ch 16", 16, [] (MidiCntrState& m) { m.sendRequest (0x1C, 0); },
              { { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x1C, 0x00, 0x00, 0xF7 } } },
            { "program request 130 ch 16", 16, [] (MidiCntrState& m) { m.sendRequest (0x1C, 130); },
              { { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x1C, 0x02, 0x01, 0xF7 } } },
            { "request without data", 1, [] (MidiCntrState& m) { m.sendRequest (0x0E, 5); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x0E, 0xF7 } } },
            { "request with a number", 2, [] (MidiCntrState& m) { m.sendRequest (0x11, 100); },
              { { 0xF0, 0x42, 0x31, 0x00, 0x01, 0x18, 0x11, 0x64, 0x00, 0xF7 } } },
            { "unknown request", 1, [] (MidiCntrState& m) { m.sendRequest (0x12, 1); }, {} },

            // Parameter changes: signed, unsigned, 16-bit, and the crossed arpeggiator pair.
            { "TUNE -1 (signed)", 1, [] (MidiCntrState& m) { m.parameterTable.setValue (30, -1); m.sendParameterChange (30, -1, 0, 44100.0); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x02, 0x00, 0x0E, 0x00, 0x7F, 0x7F, 0x7F, 0xF7 } } },
            { "TUNE 0", 1, [] (MidiCntrState& m) { m.parameterTable.setValue (30, 5); m.sendParameterChange (30, 0, 0, 44100.0); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x02, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x00, 0xF7 } } },
            { "TEMPO 300 (unsigned) ch 16", 16, [] (MidiCntrState& m) { m.parameterTable.setValue (221, 300); m.sendParameterChange (221, 300, 0, 44100.0); },
              { { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x41, 0x08, 0x00, 0x01, 0x00, 0x2C, 0x02, 0x00, 0xF7 } } },
            { "ARP OFF/ON", 1, [] (MidiCntrState& m) { m.parameterTable.setValue (222, 1); m.sendParameterChange (222, 1, 0, 44100.0); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7 } } },
            { "vocoder band 32767 (16-bit)", 1, [] (MidiCntrState& m) { m.parameterTable.setValue (201, 32767); m.sendParameterChange (201, 32767, 0, 44100.0); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x07, 0x00, 0x0E, 0x00, 0x7F, 0x7F, 0x01, 0xF7 } } },
            { "KEY RESPONSE", 1, [] (MidiCntrState& m) { m.parameterTable.setValue (233, 2); m.sendParameterChange (233, 2, 0, 44100.0); },
              { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xF7 } } },
            { "no address beyond 233", 1, [] (MidiCntrState& m) { m.parameterTable.setValue (234, 3); m.sendParameterChange (234, 3, 0, 44100.0); }, {} },

            // Volume and pan go out as controllers.
            { "VOLUME 100 ch 3", 3, [] (MidiCntrState& m) { m.parameterTable.setValue (1001, 100); m.sendParameterChange (1001, 100, 0, 44100.0); },
              { { 0xB2, 0x07, 0x64 } } },
            { "PAN 200 ch 3", 3, [] (MidiCntrState& m) { m.parameterTable.setValue (1002, 200); m.sendParameterChange (1002, 200, 0, 44100.0); },
              { { 0xB2, 0x0A, 0x48 } } },

            // Bank select and program change.
            { "program 0", 1, [] (MidiCntrState& m) { m.selectProgram (0, true, false, false); },
              { { 0xB0, 0x00, 0x00 }, { 0xB0, 0x20, 0x00 }, { 0xC0, 0x01 } } },
            { "program 99", 1, [] (MidiCntrState& m) { m.selectProgram (99, true, false, false); },
              { { 0xB0, 0x00, 0x00 }, { 0xB0, 0x20, 0x00 }, { 0xC0, 0x64 } } },
            { "program 100 ch 16", 16, [] (MidiCntrState& m) { m.selectProgram (100, true, false, false); },
              { { 0xBF, 0x00, 0x00 }, { 0xBF, 0x20, 0x01 }, { 0xCF, 0x01 } } },
            { "program 299", 1, [] (MidiCntrState& m) { m.selectProgram (299, true, false, false); },
              { { 0xB0, 0x00, 0x00 }, { 0xB0, 0x20, 0x02 }, { 0xC0, 0x64 } } },
        };

        for (const auto& c : cases)
        {
            OpenOutput rig;
            // The channel is set before the action, so every message built reads it.
            rig.model->midiChannel = c.channel;
            c.action (*rig.model);

            const auto handed = rig.backend.handedOver();
            ASSERT_EQ (handed.size(), c.expected.size()) << c.name;

            for (size_t i = 0; i < handed.size(); ++i)
            {
                EXPECT_EQ (hex (handed[i].bytes), hex (c.expected[i])) << c.name;
                // With no latency configured, every message is due at the current clock reading.
                EXPECT_EQ (handed[i].due, 100000.0) << c.name << ": sent at once";
                EXPECT_FALSE (handed[i].immediate) << c.name << ": queued behind what is still scheduled";
            }
        }
    }

    TEST (SysExMessages, HeaderChannelStaysWithinOneToSixteen)
    {
        // Channels below 1 are clamped to 1 and channels above 16 to 16. So 0 and −5 give 0x30,
        // and 17 gives 0x3F.
        for (auto [channel, expected] : { std::pair { 0, 0x30 }, { 1, 0x30 }, { 16, 0x3F }, { 17, 0x3F }, { -5, 0x30 } })
        {
            MidiCntrState model;
            model.midiChannel = channel;
            const auto header = bytesOf (model.buildDeviceHeader (0x40));
            EXPECT_EQ (hex (header), hex ({ 0xF0, 0x42, (juce::uint8) expected, 0x00, 0x01, 0x18, 0x40 })) << channel;
        }
    }

    TEST (SysExMessages, AddressTableCoversEveryProgramParameterBothWays)
    {
        MidiCntrState model;
        const auto& t = model.addressTable;
        std::set<int> keys;

        for (int id = 0; id < 234; ++id)
        {
            // Page * 64 + index gives each address a single key. This works as long as every index
            // stays below 64.
            const int key = t.addressPage[id] * 64 + t.addressIndex[id];
            EXPECT_TRUE (keys.insert (key).second) << "two ids share an address: " << id;
            // addressToId must map each key back to the id it came from.
            EXPECT_EQ (t.addressToId[key], id);
        }

        // Each tuple is id, page, index. The run is not monotonic: 233 sits on page 1 and 16
        // starts page 2.
        const std::tuple<int, int, int> spots[] = { { 0, 0, 0 }, { 15, 0, 15 }, { 233, 1, 0 }, { 16, 2, 0 }, { 77, 2, 61 },
                                                    { 78, 3, 0 }, { 96, 4, 0 }, { 175, 5, 17 }, { 176, 6, 0 }, { 220, 7, 33 },
                                                    { 221, 8, 1 }, { 222, 8, 0 }, { 223, 8, 2 }, { 232, 8, 11 } };

        for (auto [id, page, index] : spots)
        {
            EXPECT_EQ (t.addressPage[id], page) << id;
            EXPECT_EQ (t.addressIndex[id], index) << id;
        }
    }

    TEST (SysExMessages, ParameterChangeIsDelayedByTheLatencyOfTheRate)
    {
        OpenOutput rig;
        auto& model = *rig.model;

        // setLatencySettings takes the array's contents and leaves it empty. So each call gets its
        // own array.
        juce::Array<int> delays { 10, 12, 0, 0, 0, 0, 7 };
        model.setLatencySettings (5, delays);
        model.sampleRate = 48000.0;
        // Rate index 1 picks the second entry of the delays, 12, so the first change is due at
        // 100000 + 12.
        model.sampleRateIndex = 1;

        model.parameterTable.setValue (50, 9);
        model.parameterEdited (50, 9);

        juce::Array<int> immediate { 10, 12, 0, 0, 0, 0, 7 };
        // Mode 402 sends without delay, whatever delays are given.
        model.setLatencySettings (402, immediate);
        model.parameterTable.setValue (50, 10);
        model.parameterEdited (50, 10);

        const auto handed = rig.backend.handedOver();
        ASSERT_EQ (handed.size(), 2u);
        EXPECT_EQ (handed[0].due, 100012.0);
        // The later change, sent without delay, is due before the earlier one.
        EXPECT_EQ (handed[1].due, 100000.0);

        // Nothing reaches the wire before it is due.
        ASSERT_TRUE (rig.backend.waitForDelivered (1));
        // Byte 11 is the low 7 bits of the value. Value 10 arrives first, since it is due at once.
        EXPECT_EQ (rig.backend.delivered()[0].bytes[11], 10);
        // Only when the clock reaches 100012 can the delayed change with value 9 be delivered.
        rig.clock.advance (12);
        ASSERT_TRUE (rig.backend.waitForDelivered (2));
        EXPECT_EQ (rig.backend.delivered()[1].bytes[11], 9);
    }

    TEST (SysExMessages, LatencySettingsBlockBytes)
    {
        MidiCntrState model;
        juce::Array<int> delays { 1, 2, 3 };
        model.setLatencySettings (402, delays);

        // The settings took the array's contents, leaving it empty.
        EXPECT_TRUE (delays.isEmpty());
        EXPECT_EQ ((int) model.latencyMode, 402);

        const auto record = model.settings.toMemoryBlock();
        auto word = [&record] (int at) { return hex (Bytes (static_cast<const juce::uint8*> (record.getData()) + at,
                                                            static_cast<const juce::uint8*> (record.getData()) + at + 4)); };

        EXPECT_EQ (word (68), "00 00 01 4D");
        EXPECT_EQ (word (172), "00 00 00 01");
        // The delays are stored from offset 172 as big-endian 32-bit words.
        EXPECT_EQ (word (176), "00 00 00 02");
        EXPECT_EQ (word (180), "00 00 00 03");

        // The slots after the three given delays read zero.
        for (int at = 184; at <= 192; at += 4)
            EXPECT_EQ (word (at), "00 00 00 00") << at;

        // The mode, 402, is 0x192 as a big-endian word.
        EXPECT_EQ (word (196), "00 00 01 92");
        EXPECT_EQ (word (200), "00 00 00 00");

        model.sampleRateIndex = 2;
        EXPECT_EQ (model.latencyForCurrentRate(), 0) << "mode 402 sends without delay";
    }

    // The echo of a value the synthesizer sent is not sent back; every other value is.
    TEST (SysExMessages, EchoSuppression)
    {
        OpenOutput rig;
        auto& model = *rig.model;
        auto& table = model.parameterTable;
        // Collects byte 11, the low value byte, of every message handed over so far.
        auto sentValues = [&rig]
        {
            std::vector<int> values;

            for (const auto& m : rig.backend.handedOver())
                values.push_back (m.bytes[11]);

            return values;
        };

        // A received value that the table now holds is skipped once.
        model.recordParameterValue (50, 64);
        table.setValue (50, 64);
        model.sendParameterChange (50, 64, 0, 44100.0);
        // The skipped send clears the mark to 9999, so the next send of the same value goes out.
        EXPECT_EQ ((int) table.lastReceived[50], 9999);
        model.sendParameterChange (50, 64, 0, 44100.0);
        EXPECT_EQ (sentValues(), (std::vector<int> { 64 }));

        // The synthesizer repeats the value the table already holds: no send follows, the mark
        // stays. An edit away is sent, and so is the edit back to that value.
        rig.backend.clearRecords();
        model.recordParameterValue (50, 64);
        table.setValue (50, 70);
        model.sendParameterChange (50, 70, 0, 44100.0);
        // A value other than the received one is sent and also clears the mark.
        EXPECT_EQ ((int) table.lastReceived[50], 9999);
        table.setValue (50, 64);
        model.sendParameterChange (50, 64, 0, 44100.0);
        EXPECT_EQ (sentValues(), (std::vector<int> { 70, 64 }));
    }

    TEST (SysExMessages, NothingIsBuiltWhileTheOutputIsClosed)
    {
        VirtualMidiBackend backend;
        backend.addOutput ("Zorvalin Out");
        // No output port is ever selected on this model, so its output stays closed.
        MidiCntrState model;

        model.sendIdentityRequest();
        model.sendRequest (0x10, 0);
        model.parameterTable.setValue (50, 1);
        model.sendParameterChange (50, 1, 0, 44100.0);
        model.parameterTable.setValue (1001, 90);
        model.sendParameterChange (1001, 90, 0, 44100.0);
        model.selectProgram (5, true, true, true);

        EXPECT_TRUE (backend.handedOver().empty());
        // Selecting a program still updates value 1000 even though nothing can be sent.
        EXPECT_EQ ((int) model.parameterTable.value[1000], 5) << "the program is still selected";
    }

    // Our dumps against the simulator's own packing, and back through our unpacking.
    TEST (SysExMessages, ProgramDumpsMatchAnIndependentPacking)
    {
        MidiCntrState model;
        model.midiChannel = 16;

        // The pattern i * 37 + 11, wrapped to a byte, gives data with the top bit set in many
        // bytes, so the packing must carry them.
        Bytes record (316);

        for (size_t i = 0; i < record.size(); ++i)
            record[i] = (juce::uint8) (i * 37 + 11);

        const juce::MemoryBlock program (record.data(), record.size());
        const auto packed = SimulatedZorvalin::pack (record);

        const auto current = bytesOf (model.buildCurrentProgramDump (program));
        // The 374 bytes are a 7-byte header, 366 bytes of packed data and the closing 0xF7.
        ASSERT_EQ (current.size(), 374u);
        EXPECT_EQ (hex (Bytes (current.begin(), current.begin() + 7)), "F0 42 3F 00 01 18 40");
        EXPECT_EQ (Bytes (current.begin() + 7, current.end() - 1), packed);
        EXPECT_EQ (current.back(), 0xF7);

        const auto numbered = bytesOf (model.buildProgramDump (program, 299));
        ASSERT_EQ (numbered.size(), 376u);
        // A numbered dump adds two program-number bytes after the 7-byte header: 299 gives 0x2B
        // 0x02.
        EXPECT_EQ (hex (Bytes (numbered.begin(), numbered.begin() + 9)), "F0 42 3F 00 01 18 4C 2B 02");
        EXPECT_EQ (Bytes (numbered.begin() + 9, numbered.end() - 1), packed);
        EXPECT_EQ (numbered.back(), 0xF7);

        // The dumps must decode back to the 316-byte record, both with our unpacking and with the
        // simulator's.
        EXPECT_EQ (bytesOf (unpackProgramDump (model.buildCurrentProgramDump (program))), record);
        EXPECT_EQ (bytesOf (unpackProgramDump (model.buildProgramDump (program, 7))), record);
        EXPECT_EQ (SimulatedZorvalin::unpack (numbered.data() + 9), record);

        // Every byte between 0xF0 and 0xF7 must be a data byte below 0x80.
        for (size_t i = 1; i + 1 < numbered.size(); ++i)
            ASSERT_LT (numbered[i], 0x80) << "data byte " << i;
    }
}
