#include "MIDI_PORTS_Control.h"

// TODO: device lists, opening and closing, and the sends through the MIDI services seam.
// Until then the port object stays closed and every send is skipped.

MIDI_PORTS_Control::MIDI_PORTS_Control() = default;

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    stopTimer();
}

void MIDI_PORTS_Control::timerCallback()
{
    stopTimer();
}

void MIDI_PORTS_Control::sendNow (const juce::MidiBuffer&)                                   {}
void MIDI_PORTS_Control::sendTimed (const juce::MidiBuffer&, int, double)                    {}
void MIDI_PORTS_Control::sendMessageAt (const juce::MidiMessage&, int, int, double)          {}
void MIDI_PORTS_Control::sendSysEx (const juce::MemoryBlock&)                                 {}
void MIDI_PORTS_Control::sendProgramChange (int, int)                                         {}
void MIDI_PORTS_Control::sendPitchBend (int, int)                                             {}
void MIDI_PORTS_Control::sendNoteOff (int, int)                                               {}
void MIDI_PORTS_Control::sendNoteOn (int, int, int)                                           {}
void MIDI_PORTS_Control::sendController (int, int, int)                                       {}
