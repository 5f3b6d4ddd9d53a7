#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Turns the host's tempo and transport into MIDI clock (24 per quarter note), song position,
// continue and stop for the synthesizer (instrument deliverable only). Runs once per audio block
// under the processor's clock lock; it only does arithmetic and appends to a pre-sized buffer.
class MidiClockGenerator
{
public:
    MidiClockGenerator();

    // Adds this block's messages to `output` at sample positions 0..numSamples - 1.
    void generate (const juce::AudioPlayHead::CurrentPositionInfo& position, juce::MidiBuffer* output,
                   int numSamples, double sampleRate);

    // Writes ceil(position x 4) (never below 0) into the song-position message and adds it at sample 0.
    void sendSongPosition (double quarterNotes, juce::MidiBuffer& output);

    bool isJump (double expected, double actual, double sampleRate, double quarterNotesPerSample) const;

    // Back to the state before the first block: the next block starts the clock as a transport
    // start does (song position, then the ticks), or stops it with its position.
    void restart() noexcept;

    bool tickEnabled = true;
    bool running = false;
    double expectedPpq = -999.0;
    double tolerance = 0.001;
    double nextSixteenth = 0.0;
    juce::uint8 pending = 2;        // bit 1: a continue is due at nextSixteenth; bit 0: the stop before a loop end went out
    juce::int64 nextTick = 0;       // the next clock to send, counted in 24ths of a quarter note from 0

    juce::MidiMessage clockMessage, continueMessage, stopMessage, songPositionMessage;

private:
    void restartTicksAt (double quarterNotes);
};
