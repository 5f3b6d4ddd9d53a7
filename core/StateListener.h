#pragma once

// The device model's one listener: told after each state event it posts. The receiver drains the
// event queue itself (see MidiCntrState::takeEvents).
class stateListener
{
public:
    virtual ~stateListener() = default;

    // Called on whichever thread posted a state event: only hand over to the message thread here.
    virtual void stateChanged() = 0;
};
