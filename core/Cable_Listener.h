#pragma once

// Through this interface value controls hand edits to the processor, which announces them to the
// host, stores them and sends them to the synthesizer.
class Cable_Listener
{
public:
    virtual ~Cable_Listener() = default;

    // A parameter id got a new integer value in the plug-in.
    virtual void parameterValueChanged (int id, int value) = 0;

    // Announce every value that the device model recorded from the synthesizer.
    virtual void flushPendingValues() = 0;
};
