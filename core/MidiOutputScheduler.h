#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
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
        struct Pending
        {
            double due;
            std::vector<juce::uint8> bytes;
        };

        void run();

        Writer writer;
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::vector<Pending> pending;
        bool exitRequested = false, paused = false, writing = false;
        std::thread thread;

        JUCE_DECLARE_NON_COPYABLE (MidiOutputScheduler)
    };
}
