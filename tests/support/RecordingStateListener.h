#pragma once

#include <juce_events/juce_events.h>
#include <atomic>
#include <vector>

#include "core/MidiCntrState.h"

namespace brevix::test
{
    // A state listener that registers itself and, like the editor, drains the queue on demand.
    class RecordingStateListener final : public stateListener
    {
    public:
        explicit RecordingStateListener (MidiCntrState& m) : model (m)   { model.addStateListener (this); }
        ~RecordingStateListener() override                              { model.removeStateListener (this); }

        void stateChanged() override                                    { ++notifications; }

        // Every event posted since the last call, in order.
        std::vector<StateEvent> take()
        {
            juce::Array<StateEvent> events;
            model.takeEvents (events);
            return { events.begin(), events.end() };
        }

        MidiCntrState& model;
        std::atomic<int> notifications { 0 };
    };
}
