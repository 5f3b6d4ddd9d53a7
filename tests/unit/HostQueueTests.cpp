// The queue of messages waiting for the host output.

#include <gtest/gtest.h>
#include <set>

#include "support/MidiRig.h"

using namespace brevix::test;

namespace
{
    // Each case queues onto a fresh model and compares the whole queue as byte lists; an empty
    // expectation means the message was filtered out.
    struct QueueCase { const char* name; std::function<void (MidiCntrState&)> queue; std::vector<Bytes> expected; };

    TEST (HostQueue, MessagesAndTheirFilters)
    {
        // Channel 0 is sent as channel 1 (0xB0). Channel 17 drops a controller, program change or
        // note on, but a note off on 20 is sent on 16 (0x8F). Controller 128 and program 128 are
        // dropped. Data bytes keep their low seven bits (0x85 to 0x05, note 0xBC to 0x3C), but
        // velocity 200 is clamped to 0x7F. Bend 0x3FFF splits into 0x7F, 0x7F.
        const QueueCase cases[] = {
            { "controller ch 0 -> 1", [] (MidiCntrState& m) { m.queueHostController (0, 7, 0x85); }, { { 0xB0, 0x07, 0x05 } } },
            { "controller ch 16", [] (MidiCntrState& m) { m.queueHostController (16, 32, 2); }, { { 0xBF, 0x20, 0x02 } } },
            { "controller ch 17", [] (MidiCntrState& m) { m.queueHostController (17, 7, 1); }, {} },
            { "controller 128", [] (MidiCntrState& m) { m.queueHostController (1, 128, 1); }, {} },
            { "program change", [] (MidiCntrState& m) { m.queueHostProgramChange (2, 100); }, { { 0xC1, 0x64 } } },
            { "program 128", [] (MidiCntrState& m) { m.queueHostProgramChange (2, 128); }, {} },
            { "program ch 17", [] (MidiCntrState& m) { m.queueHostProgramChange (17, 1); }, {} },
            { "note on velocity 200", [] (MidiCntrState& m) { m.queueHostNoteOn (1, 0xBC, 200); }, { { 0x90, 0x3C, 0x7F } } },
            { "note on ch 17", [] (MidiCntrState& m) { m.queueHostNoteOn (17, 60, 1); }, {} },
            { "note off ch 20 -> 16", [] (MidiCntrState& m) { m.queueHostNoteOff (20, 60); }, { { 0x8F, 0x3C, 0x00 } } },
            { "pitch bend ch 0", [] (MidiCntrState& m) { m.queueHostPitchBend (0, 0x3FFF); }, { { 0xE0, 0x7F, 0x7F } } },
            { "any message", [] (MidiCntrState& m) { m.queueHostMessage (juce::MidiMessage (0xA3, 0x10, 0x20)); }, { { 0xA3, 0x10, 0x20 } } },
        };

        for (const auto& c : cases)
        {
            // The clock is held for the whole case so the queue's stamps come from a time the test
            // controls.
            ManualClock clock;
            MidiCntrState model;
            c.queue (model);
            EXPECT_EQ (hostQueue (model), c.expected) << c.name;
        }
    }

    TEST (HostQueue, MessagesOlderThanHalfASecondAreDropped)
    {
        struct AgeCase { juce::uint32 start; juce::uint32 later; bool kept; };

        // A gap of 500 keeps the first message and 501 drops it. Across the wrap, 0xFFFFFF00 plus
        // 0x1F4 (500) still keeps it and plus 0x1F5 (501) drops it, so the age is an unsigned
        // 32-bit difference. 0x7FFFFF00 plus 0x200 (512) is dropped even though the stamp crosses
        // into the negative half.
        const AgeCase cases[] = {
            { 1000, 500, true },
            { 1000, 501, false },
            { 1000, 600, false },
            { 0xFFFFFF00u, 0x100, true },     // the counter wraps in between
            { 0xFFFFFF00u, 0x1F4, true },
            { 0xFFFFFF00u, 0x1F5, false },
            { 0x7FFFFF00u, 0x200, false },    // and the stamp changes sign
        };

        for (const auto& c : cases)
        {
            ManualClock clock (c.start);
            MidiCntrState model;
            model.queueHostController (1, 1, 1);
            clock.advance (c.later);
            model.queueHostController (1, 1, 2);

            const auto queue = hostQueue (model);
            EXPECT_EQ (queue.size(), c.kept ? 2u : 1u) << c.start << " + " << c.later;
            // The newer message is always last and always kept, whatever happened to the older
            // one.
            EXPECT_EQ (queue.back(), (Bytes { 0xB0, 0x01, 0x02 }));
        }
    }

    TEST (HostQueue, QueueingKeepsItsStorage)
    {
        ManualClock clock;
        MidiCntrState model;
        // After the stream, each buffer's pointer must still be one of these two, so the queue may
        // swap the buffers but never reallocates either.
        const std::set<const juce::uint8*> storage { model.hostOut.data.getRawDataPointer(),
                                                     model.hostOutScratch.data.getRawDataPointer() };

        // A steady stream: the queue holds the last half second and never grows its storage.
        for (int i = 0; i < 5000; ++i)
        {
            clock.advance (3);
            model.queueHostNoteOn (1, i & 0x7F, 100);
        }

        EXPECT_EQ (storage.count (model.hostOut.data.getRawDataPointer()), 1u);
        EXPECT_EQ (storage.count (model.hostOutScratch.data.getRawDataPointer()), 1u);
        // With a message every 3 ticks, the ones aged 0 through 498 are within 500: that is 0..166
        // steps, which makes 167 messages.
        EXPECT_EQ (hostQueue (model).size(), 167u);
    }
}
