// The port object on virtual devices: opening, lists, timed sends and long SysEx.

#include <gtest/gtest.h>

#include "support/MidiRig.h"

#include <future>
#include <thread>

using namespace brevix::test;

namespace
{
    // The fixture builds a backend with three outputs and two inputs. The two entries added with
    // `false` are the ones `openDevice` fails on, as `OpeningFailsQuietly` expects.
    struct Ports
    {
        Ports()
        {
            backend.addOutput ("Out A");
            backend.addOutput ("Out B");
            backend.addOutput ("Broken Out", false);
            backend.addInput ("In A");
            backend.addInput ("Broken In", false);
            // The port object is created only after the backend has its devices. Both lists are
            // then built (`false` for outputs, `true` for inputs) so that device indices mean
            // something before any `openDevice` call.
            ports = std::make_unique<MIDI_PORTS_Control>();
            ports->updateDeviceList (false);
            ports->updateDeviceList (true);
        }

        // Due times in these tests are this start value plus milliseconds, for example 50005 for a
        // 5 ms delay. Members are destroyed in reverse order, so the port object goes before the
        // backend and the clock.
        ManualClock clock { 50000 };
        VirtualMidiBackend backend;
        std::unique_ptr<MIDI_PORTS_Control> ports;
    };

    // Opening an input needs a callback, and this one ignores every message.
    class NullCallback final : public juce::MidiInputCallback
    {
    public:
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    };

    // Each data byte is `i & 0x7F`, so it never reaches 0x80. Only the first and last bytes carry
    // the 0xF0 and 0xF7 framing. Every caller passes a size of at least 256.
    Bytes sysExOfSize (size_t size)
    {
        Bytes message (size);

        for (size_t i = 0; i < size; ++i)
            message[i] = (juce::uint8) (i & 0x7F);

        message.front() = 0xF0;
        message.back() = 0xF7;
        return message;
    }

    // `sizeFlag` goes into `sysexSizeFlag`. An empty `pieces` list means the message is expected
    // as one queued message, not split.
    struct ChunkCase { int sizeFlag; size_t size; std::vector<size_t> pieces; };

    TEST (PortObject, LongSysExGoesOutInPiecesWrittenAtOnce)
    {
        // With flag 0, pieces are at most 256 bytes: for example, 600 bytes give 256 + 256 + 88.
        // With any non-zero flag the limit is 6000, so 300 bytes fit in one message.
        const ChunkCase cases[] = {
            { 0, 256, {} },            // one queued message
            { 0, 257, { 256, 1 } },
            { 0, 300, { 256, 44 } },
            { 0, 512, { 256, 256 } },
            { 0, 600, { 256, 256, 88 } },
            { 1, 6000, {} },
            { 1, 6001, { 6000, 1 } },
            { 7, 300, {} },            // any non-zero flag means 6000
        };

        for (const auto& c : cases)
        {
            // Each case uses a fresh rig, so `handedOver` holds only that case's messages.
            Ports rig;
            rig.ports->openDevice (false, 0, nullptr);
            rig.ports->sysexSizeFlag = c.sizeFlag;

            const auto message = sysExOfSize (c.size);
            rig.ports->sendSysEx (message.data(), message.size());

            const auto handed = rig.backend.handedOver();
            Bytes joined;

            if (c.pieces.empty())
            {
                ASSERT_EQ (handed.size(), 1u) << c.size;
                // A message within the limit goes through the scheduled queue. Only split pieces
                // are written at once.
                EXPECT_FALSE (handed[0].immediate) << c.size;
                joined = handed[0].bytes;
            }
            else
            {
                ASSERT_EQ (handed.size(), c.pieces.size()) << c.size;

                for (size_t i = 0; i < handed.size(); ++i)
                {
                    EXPECT_TRUE (handed[i].immediate) << c.size;
                    EXPECT_EQ (handed[i].bytes.size(), c.pieces[i]) << c.size << " piece " << i;
                    joined.insert (joined.end(), handed[i].bytes.begin(), handed[i].bytes.end());
                }
            }

            // Joining the pieces must give back the exact message, with no byte lost, added or
            // reordered.
            EXPECT_EQ (joined, message) << c.size;
            EXPECT_EQ (rig.backend.scheduledWhileStopped(), 0);
        }
    }

    // What is still scheduled when a long SysEx goes out in pieces is kept: it follows the last
    // piece, in order, with nothing between the pieces (a dropped note-off is a stuck note).
    TEST (PortObject, ALongSysExKeepsWhatIsStillScheduled)
    {
        Ports rig;
        rig.ports->openDevice (false, 0, nullptr);

        juce::MidiBuffer timed;
        // With a 5 ms delay at 44100 Hz, sample 0 is due at 50005 and sample 441 (10 ms) is due at
        // 50015.
        timed.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        timed.addEvent (juce::MidiMessage::controllerEvent (1, 74, 5), 441);
        rig.ports->sendTimed (timed, 5, 44100.0);

        const auto longMessage = sysExOfSize (300);
        rig.ports->sendSysEx (longMessage.data(), longMessage.size());

        // The clock moves to 50060, past both due times, so the queued messages are now due.
        rig.clock.advance (60);
        rig.ports->sendController (1, 75, 1);
        // Delivery is counted, not timed: this waits until five messages have reached the wire.
        ASSERT_TRUE (rig.backend.waitForDelivered (5));

        const auto wire = rig.backend.delivered();
        ASSERT_EQ (wire.size(), 5u);
        EXPECT_EQ (wire[0].bytes.size(), 256u);
        EXPECT_EQ (wire[1].bytes.size(), 44u);
        EXPECT_EQ (hex (wire[2].bytes), "80 3C 00");
        EXPECT_EQ (hex (wire[3].bytes), "B0 4A 05");
        EXPECT_EQ (hex (wire[4].bytes), "B0 4B 01");
        EXPECT_DOUBLE_EQ (wire[3].due, 50015.0) << "each keeps its due time";
        EXPECT_EQ (rig.backend.droppedMessages(), 0);
    }

    // Messages that come due while the pieces are written wait for the last piece.
    TEST (PortObject, NothingComesBetweenThePiecesOfALongSysEx)
    {
        Ports rig;
        rig.ports->openDevice (false, 0, nullptr);
        // Writes to Out A block until released, which keeps the first piece in flight.
        rig.backend.holdWrites ("Out A", true);

        const auto longMessage = sysExOfSize (600);
        std::thread writer ([&] { rig.ports->sendSysEx (longMessage.data(), longMessage.size()); });
        // The queued sends are only started once the writer is inside its first held write.
        ASSERT_TRUE (rig.backend.waitForHeldWrite ("Out A"));

        // Due at once, while the first piece is still on its way; sending them does not wait.
        auto sends = std::async (std::launch::async, [&]
        {
            rig.ports->sendNoteOn (1, 60, 100);
            rig.ports->sendNoteOff (1, 60);
        });

        // The note sends must return within 5 s even though the pieces are still held.
        EXPECT_EQ (sends.wait_for (std::chrono::seconds (5)), std::future_status::ready) << "a send waited for the pieces";
        rig.backend.holdWrites ("Out A", false);
        writer.join();
        sends.wait();

        ASSERT_TRUE (rig.backend.waitForDelivered (5));
        std::vector<size_t> sizes;

        for (const auto& m : rig.backend.delivered())
            sizes.push_back (m.bytes.size());

        // All three pieces come first, then the two notes in the order they were sent.
        EXPECT_EQ (sizes, (std::vector<size_t> { 256, 256, 88, 3, 3 }));
        EXPECT_EQ (hex (rig.backend.delivered()[3].bytes), "90 3C 64");
    }

    // A message that comes due late (a busy machine) is written late, never dropped.
    TEST (PortObject, AMessageThatComesDueLateIsStillWritten)
    {
        Ports rig;
        rig.ports->openDevice (false, 0, nullptr);

        juce::MidiBuffer timed;
        timed.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        // With a 10 ms delay, the note-off is due at 50010. The clock then jumps to 51000, about
        // 990 ms past that.
        rig.ports->sendTimed (timed, 10, 44100.0);
        rig.clock.advance (1000);

        ASSERT_TRUE (rig.backend.waitForDelivered (1));
        EXPECT_EQ (hex (rig.backend.delivered()[0].bytes), "80 3C 00");
        EXPECT_GE (rig.backend.latestLateness(), 900.0);
    }

    struct ChannelCase { const char* name; std::function<void (MIDI_PORTS_Control&)> send; std::vector<Bytes> expected; };

    TEST (PortObject, ChannelMessages)
    {
        // Out-of-range channels are handled differently per message: program change clamps 20 to
        // 16 and 0 to 1, but controller and pitch bend skip the message. Controller numbers and
        // values are masked to 7 bits, for example 0x87 to 0x07 and 0xC8 to 0x48. Note-on velocity
        // is clamped, 200 to 127. Pitch bend 8192 splits into LSB 0x00 and MSB 0x40.
        const ChannelCase cases[] = {
            { "program change ch 20 -> 16", [] (MIDI_PORTS_Control& p) { p.sendProgramChange (20, 5); }, { { 0xCF, 0x05 } } },
            { "program change ch 0 -> 1", [] (MIDI_PORTS_Control& p) { p.sendProgramChange (0, 127); }, { { 0xC0, 0x7F } } },
            { "program 128 skipped", [] (MIDI_PORTS_Control& p) { p.sendProgramChange (1, 128); }, {} },
            { "controller ch 20 skipped", [] (MIDI_PORTS_Control& p) { p.sendController (20, 7, 1); }, {} },
            { "controller ch -1 skipped", [] (MIDI_PORTS_Control& p) { p.sendController (-1, 7, 1); }, {} },
            { "controller masks", [] (MIDI_PORTS_Control& p) { p.sendController (0, 0x87, 0xC8); }, { { 0xB0, 0x07, 0x48 } } },
            { "note on velocity 200 -> 127", [] (MIDI_PORTS_Control& p) { p.sendNoteOn (16, 60, 200); }, { { 0x9F, 0x3C, 0x7F } } },
            { "note off", [] (MIDI_PORTS_Control& p) { p.sendNoteOff (2, 0x80 + 61); }, { { 0x81, 0x3D, 0x00 } } },
            { "pitch bend centre ch 2", [] (MIDI_PORTS_Control& p) { p.sendPitchBend (2, 8192); }, { { 0xE1, 0x00, 0x40 } } },
            { "pitch bend ch 17 skipped", [] (MIDI_PORTS_Control& p) { p.sendPitchBend (17, 8192); }, {} },
        };

        for (const auto& c : cases)
        {
            Ports rig;
            rig.ports->openDevice (false, 0, nullptr);
            c.send (*rig.ports);
            // `handedBytes` gives the raw bytes of each message handed to the backend, so an empty
            // list means the message was skipped.
            EXPECT_EQ (handedBytes (rig.backend), c.expected) << c.name;
        }
    }

    TEST (PortObject, DueTimesOfTimedSends)
    {
        Ports rig;
        rig.ports->openDevice (false, 0, nullptr);
        const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);

        rig.ports->sendMessageAt (note, 0, 5, 44100.0);     // the first sample is delayed like the rest
        // Sample 10 at 44100 Hz adds 10 × 1000 / 44100 ≈ 0.227 ms to the 5 ms delay.
        rig.ports->sendMessageAt (note, 10, 5, 44100.0);

        juce::MidiBuffer block;
        block.addEvent (note, 0);
        block.addEvent (note, 480);
        // At 48000 Hz with a 7 ms delay, sample 0 is due at 50007 and sample 480 (10 ms) is due at
        // 50017.
        rig.ports->sendTimed (block, 7, 48000.0);

        juce::MidiBuffer now;
        now.addEvent (note, 3);
        rig.ports->sendNow (now);                           // positions count milliseconds

        const auto handed = rig.backend.handedOver();
        ASSERT_EQ (handed.size(), 5u);
        EXPECT_DOUBLE_EQ (handed[0].due, 50005.0);
        EXPECT_DOUBLE_EQ (handed[1].due, 50005.0 + 10.0 * 1000.0 / 44100.0);
        EXPECT_DOUBLE_EQ (handed[2].due, 50007.0);
        EXPECT_DOUBLE_EQ (handed[3].due, 50017.0);
        EXPECT_DOUBLE_EQ (handed[4].due, 50003.0);
    }

    TEST (PortObject, OpeningFailsQuietly)
    {
        Ports rig;
        NullCallback callback;

        // Index 2 is the output that fails to open, and 3, -1 and 99 are out of range. Each must
        // leave the output closed and the selection at -1.
        for (int index : { 2, 3, -1, 99 })
        {
            rig.ports->openDevice (false, index, nullptr);
            EXPECT_FALSE (rig.ports->isOutputOpen()) << index;
            EXPECT_EQ ((int) rig.ports->selectedOutput, -1) << index;
        }

        // Index 1 is the input that fails to open, and 2 and -1 are out of range.
        for (int index : { 1, 2, -1 })
        {
            rig.ports->openDevice (true, index, &callback);
            EXPECT_FALSE (rig.ports->isInputOpen()) << index;
            EXPECT_EQ ((int) rig.ports->selectedInput, -1) << index;
        }

        // With no output open, a send hands nothing to the backend.
        rig.ports->sendController (1, 7, 1);
        EXPECT_TRUE (rig.backend.handedOver().empty());
        // The name lists still hold the entries that failed to open.
        EXPECT_EQ (rig.ports->outputNames, juce::StringArray ({ "Out A", "Out B", "Broken Out" }));
        EXPECT_EQ (rig.ports->inputNames, juce::StringArray ({ "In A", "Broken In" }));
    }

    TEST (PortObject, OnlyOneOutputIsEverOpenAndClosedOnesReceiveNothing)
    {
        Ports rig;
        rig.ports->openDevice (false, 0, nullptr);
        EXPECT_TRUE (rig.backend.isOutputOpen ("Out A"));

        // Opening a second output closes the first one in the backend.
        rig.ports->openDevice (false, 1, nullptr);
        EXPECT_FALSE (rig.backend.isOutputOpen ("Out A"));
        EXPECT_TRUE (rig.backend.isOutputOpen ("Out B"));
        EXPECT_EQ ((int) rig.ports->selectedOutput, 1);

        rig.ports->sendController (1, 7, 1);
        rig.ports->closeDevice (false, 1);
        EXPECT_FALSE (rig.ports->isOutputOpen());
        EXPECT_EQ ((int) rig.ports->selectedOutput, 1) << "closing keeps the selection";
        EXPECT_FALSE (rig.backend.isOutputOpen ("Out B"));

        // Out B is closed now, so the one message handed over is the one sent before the close.
        rig.ports->sendController (1, 7, 2);
        const auto handed = rig.backend.handedOver();
        ASSERT_EQ (handed.size(), 1u);
        EXPECT_EQ (handed[0].device, "Out B");

        // Closing what is not open closes nothing.
        rig.ports->closeDevice (false, 0);
        // Index 17 is out of range. Neither close makes any assertion; each must simply return.
        rig.ports->closeDevice (false, 17);
    }

    TEST (PortObject, RebuildingTheListKeepsOpenDevices)
    {
        Ports rig;
        NullCallback callback;
        rig.ports->openDevice (true, 0, &callback);
        rig.ports->openDevice (false, 1, nullptr);
        // The entry's address is kept so the test can check that rebuilding moves the same object
        // rather than making a new one.
        auto* openInputEntry = rig.ports->inputs[0].get();
        ASSERT_TRUE (rig.backend.isInputOpen ("In A"));

        // A device appears in front of both.
        const auto inA = rig.ports->getDeviceInfo (true, 0);
        const auto outB = rig.ports->getDeviceInfo (false, 1);
        rig.backend.removeInput ("In A");
        rig.backend.addInput ("New In");
        rig.backend.addInput ("In A", true, inA.identifier);
        rig.backend.removeOutput ("Out A");
        rig.backend.removeOutput ("Out B");
        rig.backend.removeOutput ("Broken Out");
        rig.backend.addOutput ("Out B", true, outB.identifier);

        EXPECT_TRUE (rig.ports->hasDeviceListChanged (rig.backend.getAvailableDevices (true), true));
        rig.ports->updateDeviceList (true);
        rig.ports->updateDeviceList (false);
        EXPECT_FALSE (rig.ports->hasDeviceListChanged (rig.backend.getAvailableDevices (true), true));

        ASSERT_EQ (rig.ports->getNumDevices (true), 3);
        // The open In A entry moved from index 0 to index 2 without being reopened, since it was
        // opened only once.
        EXPECT_EQ (rig.ports->inputs[2].get(), openInputEntry);
        EXPECT_NE (openInputEntry->inDevice, nullptr);
        EXPECT_TRUE (rig.backend.isInputOpen ("In A"));
        EXPECT_EQ (rig.backend.timesOpened ("In A"), 1);

        // The output moved from position 1 to 0: until it is reopened there, nothing is sent.
        ASSERT_EQ (rig.ports->getNumDevices (false), 1);
        // The output entry keeps its open device, but `selectedOutput` still says 1.
        EXPECT_NE (rig.ports->outputs[0]->outDevice, nullptr);
        rig.ports->sendController (1, 7, 1);
        EXPECT_TRUE (rig.backend.handedOver().empty());
    }

    TEST (PortObject, DestructionClosesEverything)
    {
        Ports rig;
        NullCallback callback;
        rig.ports->openDevice (true, 0, &callback);
        rig.ports->openDevice (false, 0, nullptr);
        // Resetting destroys the port object while the backend lives on, so the backend can report
        // which devices were left open.
        rig.ports.reset();

        EXPECT_FALSE (rig.backend.isInputOpen ("In A"));
        EXPECT_FALSE (rig.backend.isOutputOpen ("Out A"));
    }
}
