#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "RelaxedAtomic.h"

// The holder of the plug-in's own MIDI input and output towards the synthesizer. Every message to
// the synthesizer leaves through it; every send is skipped while the output is closed.
class MIDI_PORTS_Control : public juce::Component,
                           public juce::Timer
{
public:
    MIDI_PORTS_Control();
    ~MIDI_PORTS_Control() override;

    void timerCallback() override;

    bool isOutputOpen() const noexcept      { return outputOpen; }
    bool isInputOpen() const noexcept       { return inputOpen; }

    void sendNow (const juce::MidiBuffer& buffer);
    void sendTimed (const juce::MidiBuffer& buffer, int delayMs, double sampleRate);
    void sendMessageAt (const juce::MidiMessage& message, int samplePosition, int delayMs, double sampleRate);
    void sendSysEx (const juce::MemoryBlock& data);

    void sendProgramChange (int channel, int program);
    void sendPitchBend (int channel, int value);
    void sendNoteOff (int channel, int note);
    void sendNoteOn (int channel, int note, int velocity);
    void sendController (int channel, int controller, int value);

    int selectedOutput = -1;
    int selectedInput = -1;
    int thirdPortIndex = -1;
    RelaxedAtomic<bool> inputOpen { false };
    RelaxedAtomic<bool> outputOpen { false };
    int sysexSizeFlag = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};
