#include "MidiOutputScheduler.h"
#include "Platform.h"

#include <algorithm>
#include <chrono>

namespace brevix
{
    MidiOutputScheduler::MidiOutputScheduler (Writer w) : writer (std::move (w)) {}

    MidiOutputScheduler::~MidiOutputScheduler()
    {
        stop();
    }

    void MidiOutputScheduler::schedule (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
    {
        const double scale = 1000.0 / samplesPerSecond;

        for (const auto metadata : buffer)
            schedule (metadata.data, metadata.numBytes, startMs + scale * metadata.samplePosition);
    }

    void MidiOutputScheduler::schedule (const juce::uint8* data, int size, double due)
    {
        if (data == nullptr || size <= 0)
            return;

        {
            const std::lock_guard<std::mutex> l (mutex);
            auto position = std::upper_bound (pending.begin(), pending.end(), due,
                                              [] (double t, const Pending& p) { return t < p.due; });
            pending.insert (position, { due, std::vector<juce::uint8> (data, data + size) });
        }

        changed.notify_all();
    }

    int MidiOutputScheduler::clear()
    {
        const std::lock_guard<std::mutex> l (mutex);
        const int dropped = (int) pending.size();
        pending.clear();
        return dropped;
    }

    void MidiOutputScheduler::start()
    {
        const std::lock_guard<std::mutex> l (mutex);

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
        return (int) pending.size();
    }

    void MidiOutputScheduler::run()
    {
        std::unique_lock<std::mutex> l (mutex);

        while (! exitRequested)
        {
            if (paused || pending.empty())
            {
                changed.wait (l);
                continue;
            }

            const double now = millisecondCounterHiRes();

            if (pending.front().due <= now)
            {
                auto message = std::move (pending.front());
                pending.erase (pending.begin());
                writing = true;
                l.unlock();

                writer (message.bytes.data(), (int) message.bytes.size(), message.due);

                l.lock();
                writing = false;
                changed.notify_all();
                continue;
            }

            // Woken early by anything scheduled sooner. The clock may be a test's, which moves
            // without telling anyone, so the wait is short.
            const double waitMs = juce::jlimit (0.05, 5.0, pending.front().due - now);
            changed.wait_for (l, std::chrono::microseconds ((juce::int64) (waitMs * 1000.0)));
        }
    }
}
