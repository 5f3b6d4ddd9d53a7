#pragma once

#include <juce_events/juce_events.h>

// On Linux a plug-in's window events reach it only inside the host's idle calls, and only when
// the display connection has unread data: the event loop wakes on the connection, not on the
// window system library's own queue. Whatever reads the connection outside that wake-up (the
// window's paint completion check, a pointer query) moves the events that came meanwhile into the
// library's queue, where they wait for the next event to arrive. After a size step those are the
// window's new size and the exposure of the rows it adds (left black while the user rests); a
// click can wait the same way (its menu opens only at the next click). This hands any such
// events to the event loop's own handler, from an ordinary message, a moment after they are read.
class QueuedWindowEvents final : private juce::Timer
{
public:
    QueuedWindowEvents();
    ~QueuedWindowEvents() override;

    // Events of this process's display connection that were read but not handled.
    static int waiting();

    // Handles them as the event loop does when the connection wakes it.
    static void handleWaiting();

private:
    void timerCallback() override;

    static constexpr int checkIntervalMs = 20;

    JUCE_DECLARE_NON_COPYABLE (QueuedWindowEvents)
};
