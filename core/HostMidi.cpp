#include "MidiCntrState.h"

void MidiCntrState::loadLatencyList()
{
    if (settings.getInt (68) != 333)
    {
        settings.setInt (68, 333);

        for (int position = 172; position <= 192; position += 4)
            settings.setInt (position, 0);

        settings.setInt (196, 402);
        settings.setInt (200, 0);
    }

    latencyMode = 0;

    int index = 0;

    for (int position : { 172, 176, 180, 184, 188, 192, 200 })
        latencyList[index++] = settings.getInt (position);

    latencyListSize = latencyListLength;
}

int MidiCntrState::latencyForCurrentRate() const noexcept
{
    const int index = sampleRateIndex;

    if (latencyMode < 100 && index >= 0 && index < latencyListSize)
        return latencyList[index];

    return 0;
}

// TODO: forwarding host MIDI to the synthesizer and spreading the host-output queue over the block.
void MidiCntrState::processHostMidi (juce::MidiBuffer& hostMidi, int, int)
{
    const juce::ScopedLock sl (deviceLock);
    hostMidi.clear();
    hostOut.clear();
}
