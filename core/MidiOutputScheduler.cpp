/*
 * Callers of schedule copy each message into a pooled Slot under the mutex and push an Entry onto
 * a heap whose front is the earliest due, with ties broken by scheduling order. run, on the
 * scheduler's own thread, sleeps on the condition variable until the front entry is due. It then
 * copies that entry's bytes out, frees the slot and calls the writer with the mutex released.
 * pause and stop both wait on this shared mutex: pause for the writing flag to clear, stop for the
 * thread to be joined.
 */
#include "MidiOutputScheduler.h"
#include "Platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace brevix
{
    MidiOutputScheduler::MidiOutputScheduler (Writer w) : writer (std::move (w)) {}

    MidiOutputScheduler::~MidiOutputScheduler()
    {
        stop();
    }

    void MidiOutputScheduler::schedule (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
    {
        // At 48000 samples per second, scale is about 0.0208, so an event at sample 480 is due 10
        // ms after startMs.
        const double scale = 1000.0 / samplesPerSecond;

        for (const auto metadata : buffer)
            schedule (metadata.data, metadata.numBytes, startMs + scale * metadata.samplePosition);
    }

    int MidiOutputScheduler::takeSlot()
    {
        // The most recently freed slot is reused first; a new slot is added only when none is
        // free.
        if (! freeSlots.empty())
        {
            const int index = freeSlots.back();
            freeSlots.pop_back();
            return index;
        }

        slots.emplace_back();

        // Every slot can be free at once: the free list grows with the pool, never while writing.
        if (freeSlots.capacity() < slots.capacity())
            freeSlots.reserve (slots.capacity());

        return (int) slots.size() - 1;
    }

    void MidiOutputScheduler::releaseSlot (int index)
    {
        auto& slot = slots[(size_t) index];

        // Resetting buffer to -1 matters: when the slot is reused for a short message, dataOf
        // reads its inline bytes only if buffer is -1.
        if (slot.buffer >= 0)
            freeBuffers.push_back (std::exchange (slot.buffer, -1));

        freeSlots.push_back (index);
    }

    const juce::uint8* MidiOutputScheduler::dataOf (const Slot& slot) const noexcept
    {
        return slot.buffer >= 0 ? buffers[(size_t) slot.buffer].data() : slot.bytes;
    }

    void MidiOutputScheduler::schedule (const juce::uint8* data, int size, double due)
    {
        if (data == nullptr || size <= 0)
            return;

        // A time that compares with nothing would break the order of everything else.
        if (std::isnan (due))
            due = millisecondCounterHiRes();

        {
            const std::lock_guard<std::mutex> l (mutex);
            const int index = takeSlot();
            auto& slot = slots[(size_t) index];
            slot.size = size;

            // Messages of up to 16 bytes are copied into the slot itself; longer ones take a pool
            // buffer, and assign reuses that buffer's room when it is large enough.
            if (size <= inlineBytes)
            {
                std::memcpy (slot.bytes, data, (size_t) size);
            }
            else
            {
                if (freeBuffers.empty())
                {
                    buffers.emplace_back();

                    if (freeBuffers.capacity() < buffers.capacity())
                        freeBuffers.reserve (buffers.capacity());

                    slot.buffer = (int) buffers.size() - 1;
                }
                else
                {
                    slot.buffer = freeBuffers.back();
                    freeBuffers.pop_back();
                }

                buffers[(size_t) slot.buffer].assign (data, data + size);
            }

            // nextOrder breaks ties, since a heap alone does not keep equal due times in insertion
            // order.
            queue.push_back ({ due, nextOrder++, index });
            std::push_heap (queue.begin(), queue.end(), Entry::isLater);
        }

        // Wakes run, so a message due sooner than the one it is sleeping on is not held back.
        changed.notify_all();
    }

    int MidiOutputScheduler::clear()
    {
        const std::lock_guard<std::mutex> l (mutex);
        const int dropped = (int) queue.size();

        for (const auto& entry : queue)
            releaseSlot (entry.slot);

        queue.clear();
        return dropped;
    }

    void MidiOutputScheduler::start()
    {
        const std::lock_guard<std::mutex> l (mutex);

        // A running thread is left as it is; a fresh start also clears an earlier pause.
        if (thread.joinable())
            return;

        exitRequested = false;
        paused = false;
        thread = std::thread ([this] { run(); });
    }

    int MidiOutputScheduler::stop()
    {
        std::thread ending;

        {
            const std::lock_guard<std::mutex> l (mutex);
            exitRequested = true;
            // The thread is moved out under the lock but joined without it, because run needs the
            // mutex to see exitRequested and return.
            ending = std::move (thread);
        }

        changed.notify_all();

        if (ending.joinable())
            ending.join();

        return clear();
    }

    bool MidiOutputScheduler::isRunning() const
    {
        const std::lock_guard<std::mutex> l (mutex);
        return thread.joinable();
    }

    void MidiOutputScheduler::pause()
    {
        std::unique_lock<std::mutex> l (mutex);
        paused = true;
        // run clears writing and notifies after each write, so on return no writer call is in
        // progress and run next blocks at the paused check.
        changed.wait (l, [this] { return ! writing; });
    }

    void MidiOutputScheduler::resume()
    {
        {
            const std::lock_guard<std::mutex> l (mutex);
            paused = false;
        }

        changed.notify_all();
    }

    int MidiOutputScheduler::numPending() const
    {
        const std::lock_guard<std::mutex> l (mutex);
        return (int) queue.size();
    }

    void MidiOutputScheduler::run()
    {
        std::unique_lock<std::mutex> l (mutex);

        while (! exitRequested)
        {
            if (paused || queue.empty())
            {
                changed.wait (l);
                continue;
            }

            const double now = millisecondCounterHiRes();
            const double firstDue = queue.front().due;

            // A message is written however late it comes due; only messages not yet due wait.
            if (firstDue <= now)
            {
                std::pop_heap (queue.begin(), queue.end(), Entry::isLater);
                const auto entry = queue.back();
                queue.pop_back();

                // Copied out, so the slot is free for the next message while this one is written.
                const auto& slot = slots[(size_t) entry.slot];
                outgoing.assign (dataOf (slot), dataOf (slot) + slot.size);
                releaseSlot (entry.slot);

                // While the writer runs, the mutex is free, so schedule, clear and numPending are
                // not held up by a slow device.
                writing = true;
                l.unlock();

                writer (outgoing.data(), (int) outgoing.size(), entry.due);

                l.lock();
                writing = false;
                changed.notify_all();
                // Looping back rechecks exitRequested and paused before each message, so a pause
                // takes effect between messages.
                continue;
            }

            // Woken early by anything scheduled sooner. The clock may be a test's, which moves
            // without telling anyone, so the wait is short.
            const double waitMs = juce::jlimit (0.05, 5.0, firstDue - now);
            // Example: with the front entry due 12 ms ahead the wait is 5 ms, and at 0.01 ms ahead
            // it is the 0.05 ms floor; the loop then reads the clock again.
            changed.wait_for (l, std::chrono::microseconds ((juce::int64) (waitMs * 1000.0)));
        }
    }
}
