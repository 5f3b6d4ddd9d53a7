// What the audio thread and a host's parameter writes send to the synthesizer: handed over without
// waiting for the output and without allocating, with the output open, in order and on time, also
// while another thread writes a long SysEx to an output that takes its time.

#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <set>
#include <thread>

#include "core/BrevixAudioProcessor.h"
#include "core/MidiOutputScheduler.h"
#include "support/AllocationCounter.h"
#include "support/PlayingHead.h"
#include "support/Studio.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    void prepare (BrevixAudioProcessor& processor, double rate, int blockSize)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    // 64 host events for one block of 512 samples: notes, modulation wheel and pitch bend.
    juce::MidiBuffer hostEvents()
    {
        juce::MidiBuffer events;

        for (int i = 0; i < 64; ++i)
        {
            const int position = i * 8;

            switch (i % 4)
            {
                case 0:  events.addEvent (juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8) 100), position); break;
                case 1:  events.addEvent (juce::MidiMessage::noteOff (1, 40 + i - 1), position); break;
                case 2:  events.addEvent (juce::MidiMessage::controllerEvent (1, 1, i), position); break;
                default: events.addEvent (juce::MidiMessage::pitchWheel (1, 64 * i), position); break;
            }
        }

        return events;
    }

    std::vector<Bytes> bytesOfBuffer (const juce::MidiBuffer& buffer)
    {
        std::vector<Bytes> result;

        for (const auto metadata : buffer)
            result.emplace_back (metadata.data, metadata.data + metadata.numBytes);

        return result;
    }

    //==========================================================================
    // A program dump goes out in two pieces to an output whose writes block until the test lets
    // them go: the audio callback does not wait for it, and afterwards everything arrives: the
    // pieces, then what was scheduled before the dump, then the block's messages, in order.
    TEST (RealtimeSends, ABlockReturnsWhileTheOutputIsBlockedAndEverythingFollowsInOrder)
    {
        ManualClock clock (200000);
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        juce::Array<int> delays ({ 4, 4, 4, 4, 4, 4, 0 });
        model.setLatencySettings (5, delays);
        prepare (processor, 44100.0, 512);
        studio.backend.clearRecords();

        // Scheduled a few milliseconds before the dump starts: due only after it began.
        model.parameterEdited (47, 90);

        studio.backend.holdWrites ("Zorvalin Out", true);
        const auto dump = model.buildProgramDump (model.parameterTable.getProgramData(), 5);
        ASSERT_EQ (dump.getSize(), 376u);
        std::thread messageThread ([&] { model.portObject->sendSysEx (dump); });
        ASSERT_TRUE (studio.backend.waitForHeldWrite ("Zorvalin Out"));

        const auto events = hostEvents();
        auto block = std::async (std::launch::async, [&]
        {
            juce::AudioBuffer<float> audio (2, 512);
            audio.clear();
            juce::MidiBuffer midi (events);
            processor.processBlock (audio, midi);
        });

        const bool returned = block.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
        EXPECT_TRUE (returned) << "the audio callback waited for the output";

        studio.backend.holdWrites ("Zorvalin Out", false);
        messageThread.join();
        block.wait();

        clock.advance (100);
        const size_t expected = 2 + 1 + 64;
        ASSERT_TRUE (studio.backend.waitForDelivered (expected));

        const auto wire = studio.backend.delivered();
        ASSERT_EQ (wire.size(), expected);
        EXPECT_EQ (wire[0].bytes.size(), 256u);
        EXPECT_EQ (wire[1].bytes.size(), 120u);
        EXPECT_EQ (wire[2].bytes.size(), 15u) << "the parameter change scheduled before the dump";
        EXPECT_EQ (wire[2].bytes[6], 0x41);

        std::vector<Bytes> forwarded;

        for (size_t i = 3; i < wire.size(); ++i)
            forwarded.push_back (wire[i].bytes);

        EXPECT_EQ (forwarded, bytesOfBuffer (events));

        // Each keeps its timing: the block's first sample 4 ms after the block, the rest after it.
        EXPECT_DOUBLE_EQ (wire[3].due, 200004.0);
        EXPECT_DOUBLE_EQ (wire.back().due, 200004.0 + 63 * 8 * 1000.0 / 44100.0);
        EXPECT_EQ (studio.backend.droppedMessages(), 0);
        EXPECT_EQ (model.portObject->lostRealtimeSends(), 0);
    }

    // With the output open, 200 blocks of 64 host events each, with the MIDI clock running,
    // allocate nothing on the audio thread; everything still reaches the output.
    TEST (RealtimeSends, BlocksAllocateNothingWithTheOutputOpen)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        PlayingHead head;
        processor.setPlayHead (&head);
        processor.model.clockOutputOn = true;
        prepare (processor, 44100.0, 512);
        ASSERT_TRUE (processor.model.portObject->isOutputOpen());

        const auto events = hostEvents();
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (8192);

        auto runBlock = [&]
        {
            midi.clear();
            midi.addEvents (events, 0, -1, 0);
            processor.processBlock (audio, midi);
            head.ppq += 512 * 2.0 / 44100.0;
        };

        runBlock();   // the first block may settle things
        processor.model.portObject->handOverRealtimeSends();
        studio.backend.clearRecords();

        long allocations = 0;

        {
            AllocationCounter counter;

            for (int block = 0; block < 200; ++block)
                runBlock();

            allocations = counter.count();
        }

        EXPECT_EQ (allocations, 0);

        processor.model.portObject->handOverRealtimeSends();
        int forwarded = 0;

        for (const auto& m : studio.backend.handedOver())
            forwarded += (m.bytes.size() == 3 || m.bytes.size() == 2) ? 1 : 0;

        EXPECT_EQ (forwarded, 200 * 64);
        EXPECT_EQ (processor.model.portObject->lostRealtimeSends(), 0);
        processor.setPlayHead (nullptr);
    }

    // A host's automation sweep over the program parameters sends every change to the synthesizer
    // without allocating (the oscillator types, which rename controls, left aside).
    TEST (RealtimeSends, HostAutomationAllocatesNothingWithTheOutputOpen)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        prepare (processor, 48000.0, 256);
        processor.setParameter (processor.hostIndexForParameterId (47), 0.5f);   // settles things
        processor.model.portObject->handOverRealtimeSends();
        studio.backend.clearRecords();

        const std::set<int> oscillatorTypes { 28, 33, 38, 108, 113, 118 };
        int sweeps = 0;
        long allocations = 0;

        {
            AllocationCounter counter;

            for (int id = 13; id < ParameterTable::numProgramParameters; ++id)
            {
                if (oscillatorTypes.count (id) > 0)
                    continue;

                const int hostIndex = processor.hostIndexForParameterId (id);
                const float x = processor.getParameter (hostIndex) < 0.5f ? 1.0f : 0.0f;
                processor.setParameter (hostIndex, x);
                ++sweeps;
            }

            allocations = counter.count();
        }

        EXPECT_EQ (allocations, 0);
        processor.model.portObject->handOverRealtimeSends();
        EXPECT_GT (sweeps, 200);
        EXPECT_GE ((int) studio.backend.handedOver().size(), sweeps - 20) << "ranges of one value send nothing";
    }

    // A long SysEx from a real-time thread is left to the sender thread, which writes it in pieces.
    TEST (RealtimeSends, ALongSysExFromARealtimeThreadIsWrittenInPiecesByTheSender)
    {
        Studio studio;
        MidiCntrState model;
        ASSERT_TRUE (model.portObject->isOutputOpen());
        studio.backend.clearRecords();

        Bytes message (300, 0x11);
        message.front() = 0xF0;
        message.back() = 0xF7;

        {
            const brevix::RealtimeSendScope realtime;
            model.portObject->sendSysEx (message.data(), message.size());
        }

        ASSERT_TRUE (studio.backend.waitForDelivered (2));
        const auto wire = studio.backend.delivered();
        EXPECT_EQ (wire[0].bytes.size(), 256u);
        EXPECT_EQ (wire[1].bytes.size(), 44u);
        EXPECT_TRUE (wire[0].immediate && wire[1].immediate);
    }

    //==========================================================================
    // The schedule of the real outputs, on its own.
    struct Written
    {
        std::mutex lock;
        std::vector<Bytes> messages;

        void add (const juce::uint8* data, int size)
        {
            const std::lock_guard<std::mutex> l (lock);
            messages.emplace_back (data, data + size);
        }

        std::vector<Bytes> get()
        {
            const std::lock_guard<std::mutex> l (lock);
            return messages;
        }
    };

    TEST (MidiOutputScheduler, WritesInDueOrderHoldsWhilePausedAndWritesLateMessages)
    {
        ManualClock clock (1000);
        Written written;
        brevix::MidiOutputScheduler schedule ([&] (const juce::uint8* d, int n, double) { written.add (d, n); });
        schedule.start();

        const juce::uint8 a[] = { 0x90, 1, 1 }, b[] = { 0x90, 2, 2 }, c[] = { 0x90, 3, 3 }, d[] = { 0x90, 4, 4 };
        schedule.schedule (c, 3, 1020.0);
        schedule.schedule (a, 3, 1010.0);
        schedule.schedule (b, 3, 1010.0);      // same time: after the one scheduled before

        schedule.pause();
        clock.advance (500);                    // all due, and far late
        schedule.schedule (d, 3, 1000.0);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        EXPECT_TRUE (written.get().empty()) << "nothing is written while paused";
        EXPECT_EQ (schedule.numPending(), 4);

        schedule.resume();
        ASSERT_TRUE (waitUntil ([&] { return written.get().size() == 4; }));
        EXPECT_EQ (written.get(), (std::vector<Bytes> { { 0x90, 4, 4 }, { 0x90, 1, 1 }, { 0x90, 2, 2 }, { 0x90, 3, 3 } }));

        // Stopping drops what is still scheduled, and says how much.
        schedule.schedule (a, 3, 5000.0);
        schedule.schedule (b, 3, 5000.0);
        EXPECT_EQ (schedule.stop(), 2);
        EXPECT_FALSE (schedule.isRunning());
    }

    // A due time that compares with nothing (NaN) is taken as now: the
    // message is written, and the others keep their order around it.
    TEST (MidiOutputScheduler, AMessageWithoutAValidTimeIsWrittenAtOnceAndLeavesTheOrderAlone)
    {
        ManualClock clock (1000);
        Written written;
        brevix::MidiOutputScheduler schedule ([&] (const juce::uint8* d, int n, double) { written.add (d, n); });
        schedule.start();

        const juce::uint8 a[] = { 0x90, 1, 1 }, b[] = { 0x90, 2, 2 }, c[] = { 0x90, 3, 3 }, d[] = { 0x90, 4, 4 };
        schedule.schedule (a, 3, 1020.0);
        schedule.schedule (b, 3, std::numeric_limits<double>::quiet_NaN());
        schedule.schedule (c, 3, 1010.0);
        schedule.schedule (d, 3, 1030.0);

        ASSERT_TRUE (waitUntil ([&] { return written.get().size() == 1; }));
        clock.advance (100);
        ASSERT_TRUE (waitUntil ([&] { return written.get().size() == 4; }));
        EXPECT_EQ (written.get(), (std::vector<Bytes> { { 0x90, 2, 2 }, { 0x90, 3, 3 }, { 0x90, 1, 1 }, { 0x90, 4, 4 } }));
    }

    // A message of 3 to 40 bytes (held in the slot or in a borrowed buffer) whose first bytes
    // carry its number.
    Bytes numbered (int n)
    {
        Bytes bytes ((size_t) (3 + (n * 7) % 38));
        bytes[0] = (juce::uint8) (n & 0x7F);
        bytes[1] = (juce::uint8) ((n >> 7) & 0x7F);
        bytes[2] = (juce::uint8) ((n >> 14) & 0x7F);

        for (size_t k = 3; k < bytes.size(); ++k)
            bytes[k] = (juce::uint8) ((n + (int) k) & 0x7F);

        return bytes;
    }

    // A backlog of tens of thousands of messages, scheduled in batches out of time order while the
    // earlier ones come due and are written: everything is written in due order, equal times in
    // the order they were scheduled, each with its own bytes and due time.
    TEST (MidiOutputScheduler, ABacklogIsWrittenInDueOrderWhileItGrowsAndShrinks)
    {
        ManualClock clock (1000);
        std::mutex lock;
        std::vector<std::pair<double, Bytes>> written;
        brevix::MidiOutputScheduler schedule ([&] (const juce::uint8* d, int n, double due)
        {
            const std::lock_guard<std::mutex> l (lock);
            written.emplace_back (due, Bytes (d, d + n));
        });
        schedule.start();

        auto writtenCount = [&]
        {
            const std::lock_guard<std::mutex> l (lock);
            return written.size();
        };

        std::vector<std::pair<double, Bytes>> scheduled;
        juce::Random random (24);
        int next = 0;
        int largestBacklog = 0;

        for (int batch = 0; batch < 8; ++batch)
        {
            const double now = clock.get();

            // Whole milliseconds, so many messages share a time.
            for (int i = 0; i < 4000; ++i, ++next)
            {
                const double due = now + 1 + random.nextInt (200);
                const auto bytes = numbered (next);
                scheduled.emplace_back (due, bytes);
                schedule.schedule (bytes.data(), (int) bytes.size(), due);
            }

            largestBacklog = std::max (largestBacklog, schedule.numPending());
            clock.advance (25);

            const auto dueCount = (size_t) std::count_if (scheduled.begin(), scheduled.end(),
                                                     [&] (const auto& m) { return m.first <= clock.get(); });
            ASSERT_TRUE (waitUntil ([&] { return writtenCount() == dueCount; })) << "batch " << batch;
        }

        EXPECT_GT (largestBacklog, 15000);
        clock.advance (1000);
        ASSERT_TRUE (waitUntil ([&] { return writtenCount() == scheduled.size(); }));

        std::stable_sort (scheduled.begin(), scheduled.end(),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });

        const std::lock_guard<std::mutex> l (lock);
        ASSERT_EQ (written.size(), scheduled.size());

        for (size_t i = 0; i < written.size(); ++i)
            ASSERT_EQ (written[i], scheduled[i]) << "message " << i << " of " << written.size();
    }

    // Once the schedule has held a backlog, the same backlog again (channel messages, parameter
    // changes and program dumps) allocates nothing, neither where it is scheduled nor on the
    // scheduler's thread; cleared messages give their room back.
    TEST (MidiOutputScheduler, AGrownScheduleAllocatesNothingPerMessage)
    {
        constexpr int backlog = 5000;
        ManualClock clock (1000);
        std::atomic<int> writes { 0 };
        std::atomic<bool> countWrites { false };
        std::atomic<long> writerAllocations { -1 };
        std::unique_ptr<AllocationCounter> writerCounter;       // the scheduler's thread only

        brevix::MidiOutputScheduler schedule ([&] (const juce::uint8*, int, double)
        {
            if (countWrites && writerCounter == nullptr)
                writerCounter = std::make_unique<AllocationCounter>();

            if (++writes == backlog && writerCounter != nullptr)
            {
                writerAllocations = writerCounter->count();
                writerCounter.reset();
            }
        });
        schedule.start();

        Bytes dump (376, 0x11);
        dump.front() = 0xF0;
        dump.back() = 0xF7;
        const Bytes noteOn { 0x90, 60, 100 }, pressure { 0xD0, 5 };
        Bytes parameterChange (15, 0x01);

        auto scheduleBacklog = [&] (double due)
        {
            for (int i = 0; i < backlog; ++i)
            {
                const auto& m = i % 50 == 0 ? dump : i % 3 == 0 ? noteOn : i % 3 == 1 ? pressure : parameterChange;
                schedule.schedule (m.data(), (int) m.size(), due + (i * 37) % 100);
            }
        };

        schedule.pause();
        scheduleBacklog (900.0);
        schedule.resume();
        ASSERT_TRUE (waitUntil ([&] { return writes == backlog; }));

        scheduleBacklog (50000.0);
        EXPECT_EQ (schedule.clear(), backlog);
        EXPECT_EQ (schedule.numPending(), 0);

        writes = 0;
        countWrites = true;
        schedule.pause();
        long scheduleAllocations = 0;

        {
            AllocationCounter counter;
            scheduleBacklog (900.0);
            scheduleAllocations = counter.count();
        }

        // The writer counts its last write before it hands over what it counted.
        schedule.resume();
        ASSERT_TRUE (waitUntil ([&] { return writes == backlog && writerAllocations >= 0; }));
        EXPECT_EQ (scheduleAllocations, 0);
        EXPECT_EQ (writerAllocations.load(), 0);
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
