#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brevix
{
    // The schedule of an opened MIDI output: messages wait here until their due time on the
    // millisecond counter (brevix::millisecondCounterHiRes) and are then written, in due order
    // (equal times in the order they were scheduled), by a thread of the scheduler's own.
    //
    // Unlike juce::MidiOutput's own schedule it can hold its messages while something else is
    // written to the device (pause and resume), and a message that comes due late (a busy machine)
    // is still written, late rather than never: a lost note-off is a stuck note on the synthesizer.
    class MidiOutputScheduler
    {
    public:
        // Writes one message to the device; called on the scheduler's thread.
        using Writer = std::function<void (const juce::uint8* data, int size, double due)>;

        explicit MidiOutputScheduler (Writer writer);
        ~MidiOutputScheduler();

        // Each event of the buffer is due at startMs + samplePosition * 1000 / samplesPerSecond.
        void schedule (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);
        void schedule (const juce::uint8* data, int size, double due);

        // Drops what is still scheduled; returns how many messages that was.
        int clear();

        // Stopping waits for a write in progress, ends the thread and drops what is still scheduled
        // (returns how many messages that was).
        void start();
        int stop();
        bool isRunning() const;

        // While paused nothing is written; what is scheduled meanwhile is kept. Pausing waits for a
        // write in progress to end. Resuming writes what came due meanwhile at once, in order.
        void pause();
        void resume();

        int numPending() const;

    private:
        // A message's place in the pool. Slots are reused, so once the pool has grown to the
        // backlog nothing is allocated per message: channel messages, parameter changes and
        // requests fit in the slot itself; a longer SysEx borrows one of the pool's buffers, which
        // keep their room when they come back.
        static constexpr int inlineBytes = 16;

        struct Slot
        {
            int size = 0;
            int buffer = -1;                // the borrowed buffer, or -1 for bytes held inline
            juce::uint8 bytes[inlineBytes] {};
        };

        // An entry of the schedule: a binary heap, the earliest at the front, so that inserting
        // and taking the next message cost a logarithm of the backlog in comparisons and move
        // nothing else (a sorted list shifted the whole backlog). The times sit in the entries
        // themselves, so the comparisons stay in one array.
        struct Entry
        {
            double due;
            std::uint64_t order;            // the order of scheduling, for equal due times
            int slot;

            static bool isLater (const Entry& a, const Entry& b) noexcept
            {
                return a.due > b.due || (a.due == b.due && a.order > b.order);
            }
        };

        int takeSlot();
        void releaseSlot (int index);
        const juce::uint8* dataOf (const Slot& slot) const noexcept;
        void run();

        Writer writer;
        mutable std::mutex mutex;
        std::condition_variable changed;

        std::vector<Entry> queue;
        std::vector<Slot> slots;
        std::vector<std::vector<juce::uint8>> buffers;
        std::vector<int> freeSlots, freeBuffers;
        std::uint64_t nextOrder = 0;
        std::vector<juce::uint8> outgoing;  // the scheduler's thread only

        bool exitRequested = false, paused = false, writing = false;
        std::thread thread;

        JUCE_DECLARE_NON_COPYABLE (MidiOutputScheduler)
    };
}
