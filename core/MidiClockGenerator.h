#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Turns the host's tempo and transport into MIDI clock, song position, continue and stop
// (instrument deliverable only).
class MidiClockGenerator
{
public:
    MidiClockGenerator();

    // Adds this block's messages to `output` at sample positions 0..numSamples - 1.
    void generate (const juce::AudioPlayHead::CurrentPositionInfo& position, juce::MidiBuffer* output,
                   int numSamples, double sampleRate);

    bool tickEnabled = true;
};
