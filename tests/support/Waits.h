#pragma once

#include <atomic>
#include <memory>

#include <juce_events/juce_events.h>

#include "core/MidiCntrState.h"
#include "editor/MainComp.h"
#include "MidiRig.h"
#include "TestSupport.h"
#include "VirtualMidiBackend.h"

// Waits for the events that must come after another thread's (or a timer's) work, so a check
// looks at the finished state, and a check that something did not happen cannot mistake "not
// yet" for "never". Each is bounded generously: the bound is only reached when something is wrong.
namespace brevix::test
{
    // Runs the message loop until what was posted to it before this call (change messages, async
    // updates, posted calls) has been delivered: a marker posted now comes after all of it. With
    // more rounds, also what those deliveries posted in turn. Timer callbacks are not covered.
    inline bool runPostedMessages (int rounds = 1, int timeoutMs = 10000)
    {
        for (int round = 0; round < rounds; ++round)
        {
            auto delivered = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([delivered] { delivered->store (true); });

            if (! runMessageLoopUntil ([&] { return delivered->load(); }, timeoutMs))
                return false;
        }

        return true;
    }

    // Runs the message loop until a timer of this interval, started now, has fired. JUCE calls due
    // timers in the order they come due, so every timer that comes due no later (one with a shorter
    // or equal interval started before) has fired by then.
    inline bool passTimers (int intervalMs, int timeoutMs = 10000)
    {
        struct Marker final : public juce::Timer
        {
            void timerCallback() override
            {
                stopTimer();
                fired = true;
            }

            std::atomic<bool> fired { false };
        };

        Marker marker;
        marker.startTimer (intervalMs);
        return runMessageLoopUntil ([&] { return marker.fired.load(); }, timeoutMs);
    }

    // Waits until every message scheduled on the virtual outputs is written or dropped: what was
    // handed over before has reached its wire, and the simulated synthesizer, by then.
    inline bool outputsDrained (const VirtualMidiBackend& backend, int timeoutMs = 10000)
    {
        return waitUntil ([&] { return backend.scheduledNotYetWritten() == 0; }, timeoutMs);
    }

    // For a check that nothing (more) was sent: runs the message loop past everything that could
    // still send on its own (posted messages, and every timer of up to `timersMs` started before,
    // the read-back after an edit among them), and waits until the outputs have written what was
    // handed to them, so the simulated synthesizer has heard it.
    inline bool sendsSettled (const VirtualMidiBackend& backend, int timersMs = 300, int timeoutMs = 10000)
    {
        return runPostedMessages (2, timeoutMs)
            && passTimers (timersMs, timeoutMs)
            && runPostedMessages (2, timeoutMs)
            && outputsDrained (backend, timeoutMs);
    }

    // Runs the message loop until the editor has handled every state event posted before this
    // call, from any thread: an event posted here on the message thread wakes its pump at once,
    // and the pump takes the whole queue. It names a parameter no control has: it changes nothing.
    inline bool editorEventsHandled (MainComp& main, MidiCntrState& model, int timeoutMs = 10000)
    {
        model.postEvent (StateEvents::parameterChanged + 0xFFF);
        return runMessageLoopUntil ([&main] { return ! main.isUpdatePending(); }, timeoutMs);
    }

    // The answers of the simulated synthesizer to what the plug-in sent so far are in and handled:
    // what was posted to the message loop is delivered, the synthesizer has heard everything handed
    // to the outputs, what it sent back has been delivered to the plug-in's input, the editor has
    // handled the events that posted, and what it sent in turn has reached the wire.
    inline bool answersHandled (const VirtualMidiBackend& backend, MainComp& main, MidiCntrState& model,
                                int timeoutMs = 10000)
    {
        return runPostedMessages (2, timeoutMs)
            && outputsDrained (backend, timeoutMs)
            && backend.waitUntilInputIdle (timeoutMs)
            && editorEventsHandled (main, model, timeoutMs)
            && outputsDrained (backend, timeoutMs);
    }
}
