#include "MidiClockGenerator.h"

// TODO: clock ticks, song position, continue and stop from the host transport.
MidiClockGenerator::MidiClockGenerator() = default;

void MidiClockGenerator::generate (const juce::AudioPlayHead::CurrentPositionInfo&, juce::MidiBuffer*, int, double)
{
}
