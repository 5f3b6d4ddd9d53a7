/*
 * Tests a MIDI clock generator by driving it block by block as a host would, recording every
 * message it writes with an absolute sample position. ClockHost builds a playhead position for
 * each block, has the generator fill a cleared buffer, and appends the results to one event list.
 * The play helper advances the song position by exactly the samples played. The tests then check,
 * against that list, the clock ticks (0xF8) and the transport messages stop (0xFC), song position
 * (0xF2) and continue (0xFB), across block edges, tempo changes, starts, relocations, loops,
 * jumps, bad tempos and ticks switched off.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "core/MidiClockGenerator.h"

namespace
{
    // One recorded message: its status byte and up to two data bytes, left at zero when the
    // message is shorter.
    struct Event
    {
        juce::int64 sample;   // absolute, from the first block
        int status;
        int data1 = 0, data2 = 0;
    };

    // Plays the generator as a host would: each block gets the position at its first sample.
    class ClockHost
    {
    public:
        // Reserves buffer storage for the generator's output before the first block.
        ClockHost (double rate) : sampleRate (rate)     { buffer.ensureSize (4096); }

        // Sets only the tempo, position, play and loop fields of the position. It clears the
        // buffer so that only this block's output is read, then turns each in-block offset into an
        // absolute sample by adding elapsed. For example, a message at offset 10 in the second
        // 512-sample block is recorded at sample 522.
        void block (int numSamples, double ppq, double bpm, bool playing,
                    bool looping = false, double loopStart = 0, double loopEnd = 0)
        {
            juce::AudioPlayHead::CurrentPositionInfo position;
            position.bpm = bpm;
            position.ppqPosition = ppq;
            position.isPlaying = playing;
            position.isLooping = looping;
            position.ppqLoopStart = loopStart;
            position.ppqLoopEnd = loopEnd;

            buffer.clear();
            clock.generate (position, &buffer, numSamples, sampleRate);

            for (const auto meta : buffer)
            {
                const auto* raw = meta.data;
                // Missing data bytes become 0, so a one-byte real-time message such as 0xF8 is
                // recorded as that status with two zero data bytes.
                events.push_back ({ elapsed + meta.samplePosition, raw[0],
                                    meta.numBytes > 1 ? raw[1] : 0, meta.numBytes > 2 ? raw[2] : 0 });
            }

            // elapsed advances only after the block's events are read, so their offsets count from
            // the block's first sample.
            elapsed += numSamples;
        }

        // Returns copies of the events with the given status, in the order they were sent, and
        // leaves the event list unchanged.
        std::vector<Event> take (int status)
        {
            std::vector<Event> found;

            for (auto& e : events)
                if (e.status == status)
                    found.push_back (e);

            return found;
        }

        // Returns every status except clock ticks, in order, so that tests can check the transport
        // messages without the stream of ticks.
        std::vector<int> statuses() const
        {
            std::vector<int> all;

            for (auto& e : events)
                if (e.status != 0xF8)
                    all.push_back (e.status);

            return all;
        }

        MidiClockGenerator clock;
        double sampleRate;
        juce::MidiBuffer buffer;
        std::vector<Event> events;
        juce::int64 elapsed = 0;
    };

    // Plays a steady transport from `startPpq`, blocks of the given sizes in turn, returning the
    // position at the end.
    double play (ClockHost& host, double startPpq, double bpm, std::vector<int> sizes, int blocks)
    {
        double ppq = startPpq;
        // Quarter notes per sample: at 120 bpm and 44100 Hz this is 2 / 44100, about 4.535e-5.
        const double q = bpm / 60.0 / host.sampleRate;
        const auto& pattern = sizes;

        for (int b = 0; b < blocks; ++b)
        {
            // Block sizes repeat in a cycle. With sizes {441, 512, 64, 1}, block 4 is 441 again
            // because 4 % 4 is 0.
            const int n = pattern[(size_t) b % pattern.size()];
            host.block (n, ppq, bpm, true);
            // Each block starts exactly where the previous one ended, so the generator never sees
            // a jump.
            ppq += n * q;
        }

        return ppq;
    }

    struct TickCase { double rate; std::vector<int> sizes; };

    // Every 24th of a quarter note gets exactly one clock, at the first sample at or after it.
    TEST (MidiClock, TwentyFourTicksPerQuarterAcrossBlockEdges)
    {
        // The tick interval is 22050 / 24 = 918.75 samples at 44100 Hz and 1000 samples at 48000
        // Hz. The block sizes are chosen to divide that interval in some cases and not in others,
        // so ticks fall on and across block edges.
        const TickCase cases[] = { { 44100, { 441 } }, { 44100, { 512 } }, { 48000, { 441 } },
                                   { 48000, { 512 } }, { 44100, { 441, 512, 64, 1 } } };

        for (const auto& c : cases)
        {
            ClockHost host (c.rate);
            // The stopped first block lets the generator report its stop and song position before
            // play begins. The expected tick times count from the sample after it.
            host.block (512, 0.0, 120.0, false);
            const auto startSample = host.elapsed;
            const double end = play (host, 0.0, 120.0, c.sizes, 100);

            const auto ticks = host.take (0xF8);
            const double samplesPerQuarter = c.rate * 60.0 / 120.0;
            // Ticks fall at 0, 1/24, 2/24 and so on, strictly before the end position, which gives
            // ceil(end * 24) ticks. The epsilon keeps floating-point error just above a whole
            // number from adding one more.
            const auto expectedCount = (size_t) std::ceil (end * 24.0 - 1e-9);
            ASSERT_EQ (ticks.size(), expectedCount) << c.rate;

            for (size_t j = 0; j < ticks.size(); ++j)
            {
                // Tick j is due at the first whole sample at or after j * 918.75 at 44100 Hz. For
                // example, tick 1 is due at ceil(918.75) = 919.
                const auto due = startSample + (juce::int64) std::ceil ((double) j / 24.0 * samplesPerQuarter - 1e-6);
                ASSERT_EQ (ticks[j].sample, due) << "tick " << j << " at " << c.rate;
            }

            // A steady transport is never taken for a jump.
            EXPECT_EQ (host.statuses(), (std::vector<int> { 0xFC, 0xF2, 0xFB })) << c.rate;
        }
    }

    TEST (MidiClock, TicksFollowATempoChangeWithoutDrift)
    {
        ClockHost host (44100);
        host.block (441, 0.0, 120.0, false);
        double ppq = play (host, 0.0, 120.0, { 441 }, 50);
        // Continues from the exact position reached at 120 bpm, now at 97 bpm with a different
        // block size. The count must still match the position, and the ticks must stay strictly in
        // order.
        ppq = play (host, ppq, 97.0, { 512 }, 80);

        const auto ticks = host.take (0xF8);
        EXPECT_EQ (ticks.size(), (size_t) std::ceil (ppq * 24.0 - 1e-9));

        for (size_t j = 1; j < ticks.size(); ++j)
            ASSERT_GT (ticks[j].sample, ticks[j - 1].sample);
    }

    TEST (MidiClock, StartFromZero)
    {
        ClockHost host (44100);
        host.block (512, 0.0, 120.0, false);
        EXPECT_EQ (host.statuses(), (std::vector<int> { 0xFC, 0xF2 })) << "the first stopped block always reports";
        host.block (512, 0.0, 120.0, false);
        EXPECT_EQ (host.statuses().size(), 2u) << "a stopped transport that does not move sends nothing";

        host.events.clear();
        host.block (1000, 0.0, 120.0, true);
        ASSERT_FALSE (host.events.empty());
        EXPECT_EQ (host.events[0].status, 0xFB);
        // Two stopped 512-sample blocks come first, so the playing block starts at sample 1024.
        // The continue and the first tick share that sample.
        EXPECT_EQ (host.events[0].sample, 1024);
        EXPECT_EQ (host.events[1].status, 0xF8);
        EXPECT_EQ (host.events[1].sample, 1024);
        EXPECT_EQ (host.take (0xF8).size(), 2u);   // samples 0 and 919
    }

    TEST (MidiClock, StartAtOnePointOne)
    {
        ClockHost host (44100);
        host.block (512, 0.0, 120.0, false);
        host.events.clear();

        const double q = 120.0 / 60.0 / 44100.0;
        host.block (8192, 1.1, 120.0, true);

        ASSERT_GE (host.events.size(), 2u);
        EXPECT_EQ (host.events[0].status, 0xF2);
        // 1.1 quarters rounds up to the next sixteenth, 1.25, which is 5 sixteenths. The song
        // position goes out at the start of the block, which is sample 512.
        EXPECT_EQ (host.events[0].data1, 5);
        EXPECT_EQ (host.events[0].sample, 512);

        const auto continues = host.take (0xFB);
        ASSERT_EQ (continues.size(), 1u);
        // The continue waits for that sixteenth: (1.25 - 1.1) / q = 0.15 * 22050 = 3307.5, which
        // rounds up to 3308 samples into the block.
        EXPECT_EQ (continues[0].sample - 512, (juce::int64) std::ceil ((1.25 - 1.1) / q - 1e-9));
    }

    TEST (MidiClock, StoppedRelocationReportsOnce)
    {
        ClockHost host (44100);
        host.block (512, 8.0, 120.0, false);
        host.events.clear();

        host.block (512, 16.0, 120.0, false);
        host.block (512, 16.0, 120.0, false);
        ASSERT_EQ (host.statuses(), (std::vector<int> { 0xFC, 0xF2 }));
        // Of the two identical stopped blocks at 16.0, only the first reports. 16 quarters is 64
        // sixteenths, which fits in the low seven bits, so the bytes are 64 and 0.
        EXPECT_EQ (host.events[1].data1, 64 & 0x7F);
        EXPECT_EQ (host.events[1].data2, 0);
    }

    TEST (MidiClock, LoopSendsStopBeforeTheEndAndContinueAfterTheJump)
    {
        ClockHost host (44100);
        const double q = 120.0 / 60.0 / 44100.0;
        host.block (512, 4.0, 120.0, false);
        host.events.clear();

        double ppq = 4.0;
        bool jumped = false;

        // The loop runs from 4 to 8. Blocks advance until the position passes 8, then the next
        // block starts back at 4.
        for (int b = 0; b < 500 && ! jumped; ++b)
        {
            host.block (512, ppq, 120.0, true, true, 4.0, 8.0);
            ppq += 512 * q;

            if (ppq >= 8.0)
            {
                ppq = 4.0;   // the host splits its block at the loop end
                jumped = true;
            }
        }

        const auto beforeJump = host.statuses();
        const auto stops = host.take (0xFC);
        ASSERT_EQ (stops.size(), 1u);
        // Turns the stop's sample back into a position, counting from the first playing block at
        // sample 512.
        const double stopPpq = 4.0 + (double) (stops[0].sample - 512) * q;
        EXPECT_GT (8.0 - stopPpq, 0.0);
        EXPECT_LE (8.0 - stopPpq, 1.0 / 24.0 + q) << "the stop goes out one clock before the loop end";
        host.events.clear();
        host.block (512, ppq, 120.0, true, true, 4.0, 8.0);
        host.block (512, ppq + 512 * q, 120.0, true, true, 4.0, 8.0);

        // Start: no move since the stop (no song position), continue at once; one stop before 8.0.
        EXPECT_EQ (beforeJump, (std::vector<int> { 0xFB, 0xFC }));

        // After the jump: a song position for 4.0 (16 sixteenths) and a continue, no second stop.
        const auto afterJump = host.statuses();
        ASSERT_EQ (afterJump, (std::vector<int> { 0xF2, 0xFB }));
        EXPECT_EQ (host.events[0].data1, 16);
        EXPECT_EQ (host.events[0].sample, host.events[1].sample);
    }

    TEST (MidiClock, JumpWhilePlayingSendsStopThenSongPosition)
    {
        ClockHost host (44100);
        host.block (512, 0.0, 120.0, false);
        // After 20 steady blocks, the next block starts 10 quarters ahead of where the transport
        // really is.
        const double ppq = play (host, 0.0, 120.0, { 512 }, 20);
        host.events.clear();

        host.block (512, ppq + 10.0, 120.0, true);
        const auto s = host.statuses();
        ASSERT_GE (s.size(), 2u);
        EXPECT_EQ (s[0], 0xFC);
        EXPECT_EQ (s[1], 0xF2);
        EXPECT_EQ (host.events[0].sample, host.events[1].sample);
    }

    // Loaded into a running transport: song position, then the continue that starts the synthesizer.
    TEST (MidiClock, FirstBlockAlreadyPlayingStillSendsContinue)
    {
        ClockHost host (44100);
        // No stopped block comes first: the very first block the generator sees is already playing
        // at 10.3.
        play (host, 10.3, 120.0, { 512 }, 40);

        const auto s = host.statuses();
        ASSERT_GE (s.size(), 2u);
        EXPECT_EQ (s[0], 0xF2);
        EXPECT_EQ (s[1], 0xFB);
        EXPECT_EQ (host.events[0].data1, 42);   // ceil (10.3 * 4) = 42 sixteenths, as the next sixteenth 10.5
    }

    TEST (MidiClock, SongPositionBytes)
    {
        MidiClockGenerator clock;
        juce::MidiBuffer out;
        // 5000 quarters is 20000 sixteenths, which wraps modulo 16384 to 3616 = 28 * 128 + 32,
        // giving 0x20 and 0x1C. A negative position gives two zero bytes.
        clock.sendSongPosition (5000.0, out);
        clock.sendSongPosition (-3.2, out);

        std::vector<std::vector<int>> messages;

        for (const auto meta : out)
            messages.push_back ({ meta.data[0], meta.data[1], meta.data[2] });

        EXPECT_EQ (messages, (std::vector<std::vector<int>> { { 0xF2, 0x20, 0x1C }, { 0xF2, 0, 0 } }));
    }

    TEST (MidiClock, NoTempoOrPreRollIsHarmless)
    {
        ClockHost host (44100);
        // A zero or negative tempo produces no messages at all, even while the transport is
        // playing.
        host.block (512, 0.0, 0.0, true);
        host.block (512, 0.0, -20.0, true);
        EXPECT_TRUE (host.events.empty());

        // Pre-roll: the song starts at 0; no clock before it.
        host.block (512, -1.0, 120.0, false);
        // Starts one quarter before the song. Ticks still count only from 0, so the count formula
        // used elsewhere holds unchanged.
        const double end = play (host, -1.0, 120.0, { 512 }, 100);

        for (auto& e : host.events)
            if (e.status == 0xF2)
                EXPECT_EQ (e.data1 + 128 * e.data2, 0);

        const auto ticks = host.take (0xF8);
        EXPECT_EQ (ticks.size(), (size_t) std::ceil (end * 24.0 - 1e-9));
        EXPECT_EQ (host.take (0xFB).size(), 1u);
    }

    TEST (MidiClock, AbsurdTempoStaysBounded)
    {
        ClockHost host (44100);
        // At 300000 bpm a 64-sample block spans about 7.26 quarters, about 174 tick times, yet the
        // test allows at most one tick per sample.
        host.block (64, 0.0, 300000.0, false);
        host.block (64, 0.0, 300000.0, true);
        EXPECT_LE (host.take (0xF8).size(), 64u);
    }

    TEST (MidiClock, TicksOffKeepsTransportMessages)
    {
        ClockHost host (44100);
        host.clock.tickEnabled = false;
        host.block (512, 0.0, 120.0, false);
        play (host, 0.0, 120.0, { 512 }, 10);
        EXPECT_TRUE (host.take (0xF8).empty());
        EXPECT_EQ (host.statuses(), (std::vector<int> { 0xFC, 0xF2, 0xFB }));

        // Turned back on mid-play: ticks resume on the grid, no burst of late ones.
        host.clock.tickEnabled = true;
        host.events.clear();
        // 10 * 512 * 2 / 44100 is exactly where the ten blocks ended, so play continues steadily.
        // A 512-sample block is shorter than the 918.75-sample tick interval, so it can hold at
        // most one tick.
        play (host, 10 * 512 * 2.0 / 44100.0, 120.0, { 512 }, 1);
        EXPECT_LE (host.take (0xF8).size(), 1u);
    }
}
