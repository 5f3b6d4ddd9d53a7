#include "MidiClockGenerator.h"

#include <cmath>

MidiClockGenerator::MidiClockGenerator()
    : clockMessage (0xF8),
      continueMessage (0xFB),
      stopMessage (0xFC),
      songPositionMessage (0xF2, 0x00, 0x00)
{
}

bool MidiClockGenerator::isJump (double expected, double actual, double sampleRate, double quarterNotesPerSample) const
{
    const double t = sampleRate * tolerance * quarterNotesPerSample;
    return actual < expected - t || actual > expected + t;
}

void MidiClockGenerator::restart() noexcept
{
    running = false;
    expectedPpq = -999.0;
    pending = 2;
}

void MidiClockGenerator::sendSongPosition (double quarterNotes, juce::MidiBuffer& output)
{
    // A pre-roll position counts as the start of the song.
    const auto sixteenths = (juce::int64) juce::jmax (0.0, std::ceil (quarterNotes * 4.0));
    songPositionMessage = juce::MidiMessage (0xF2, (int) (sixteenths & 0x7F), (int) ((sixteenths >> 7) & 0x7F));
    output.addEvent (songPositionMessage, 0);
}

void MidiClockGenerator::restartTicksAt (double quarterNotes)
{
    nextTick = (juce::int64) std::ceil (juce::jmax (0.0, quarterNotes) * 24.0);
}

void MidiClockGenerator::generate (const juce::AudioPlayHead::CurrentPositionInfo& position,
                                   juce::MidiBuffer* output, int numSamples, double sampleRate)
{
    if (output == nullptr || numSamples <= 0 || ! (sampleRate > 0.0))
        return;

    const double bpm = position.bpm;

    // No usable tempo: nothing can be timed this block.
    if (! (bpm > 0.0) || ! std::isfinite (bpm) || ! std::isfinite (position.ppqPosition))
        return;

    const double q = (bpm / 60.0) / sampleRate;
    const double p = position.ppqPosition;

    if (! position.isPlaying && ! position.isRecording)
    {
        if (running || isJump (expectedPpq, p, sampleRate, q))
        {
            output->addEvent (stopMessage, 0);
            sendSongPosition (p, *output);
        }

        expectedPpq = p;
        pending = 2;
        running = false;
        return;
    }

    if (! running)
    {
        nextSixteenth = juce::jmax (0.0, std::ceil (p * 4.0) / 4.0);

        if (isJump (expectedPpq, p, sampleRate, q))
            sendSongPosition (nextSixteenth, *output);

        restartTicksAt (p);
    }
    else if (isJump (expectedPpq, p, sampleRate, q))
    {
        nextSixteenth = juce::jmax (0.0, std::ceil (p * 4.0) / 4.0);

        if (pending == 0)
            output->addEvent (stopMessage, 0);

        sendSongPosition (p, *output);
        pending = 2;
        restartTicksAt (p);
    }

    // One clock period, for the stop that goes out just before a loop end.
    const double samplesPerClock = sampleRate * 60.0 / (bpm * 24.0);
    const double clockPeriod = juce::jmax (1.0, std::nearbyint (samplesPerClock));
    const bool looping = position.isLooping && position.ppqLoopStart != position.ppqLoopEnd;

    for (int i = 0; i < numSamples; ++i)
    {
        expectedPpq = p + i * q;

        if (expectedPpq >= nextSixteenth)
        {
            if ((pending & 2) != 0)
            {
                output->addEvent (continueMessage, i);
                pending = (juce::uint8) (pending & ~2);
            }

            if (looping && (pending & 1) == 0)
            {
                const double samplesLeft = std::floor (std::abs (position.ppqLoopEnd - expectedPpq) * (60.0 / bpm) * sampleRate + 0.5);

                if (samplesLeft <= clockPeriod)
                {
                    output->addEvent (stopMessage, i);
                    pending = (juce::uint8) (pending | 1);
                }
            }
        }

        // A clock whenever the position passes the next 24th of a quarter note: ticks follow the
        // host's musical position exactly, across block edges and tempo changes.
        // (The small allowance keeps a tick that falls exactly on a sample from slipping to the
        // next one through rounding in the host's position.)
        if (expectedPpq >= 0.0 && expectedPpq * 24.0 >= (double) nextTick - 1.0e-7)
        {
            if (tickEnabled)
                output->addEvent (clockMessage, i);

            nextTick = juce::jmax (nextTick + 1, (juce::int64) std::floor (expectedPpq * 24.0) + 1);
        }
    }

    running = true;
}
