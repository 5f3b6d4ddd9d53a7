#include "MidiCntrState.h"

// TODO: the receiving side and the reopening of the saved ports.
void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&)
{
}

void MidiCntrState::createPorts()
{
    portObject = std::make_unique<MIDI_PORTS_Control>();
}
