#include "MidiCntrState.h"
#include "Platform.h"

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

//==============================================================================
// The host-output queue: every message is stamped with the millisecond counter; each queue
// operation drops what is older than 500 ms. The stamps wrap with the counter, so ages are
// differences.
void MidiCntrState::pruneHostOut (juce::uint32 now)
{
    auto isStale = [now] (int stamp)
    {
        return (juce::int32) (now - (juce::uint32) stamp) > (juce::int32) hostOutMaxAgeMs;
    };

    bool anyStale = false;

    for (const auto metadata : hostOut)
    {
        if (isStale (metadata.samplePosition))
        {
            anyStale = true;
            break;
        }
    }

    if (! anyStale)
        return;

    // Both buffers keep their storage, so this does not allocate.
    hostOutScratch.clear();

    for (const auto metadata : hostOut)
        if (! isStale (metadata.samplePosition))
            hostOutScratch.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    hostOut.swapWith (hostOutScratch);
    hostOutScratch.clear();
}

void MidiCntrState::queueHostMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (deviceLock);
    const auto now = brevix::millisecondCounter();
    hostOut.addEvent (message, (int) now);
    pruneHostOut (now);
}

void MidiCntrState::queueHostController (int channel, int controller, int value)
{
    if (channel > 16 || controller >= 128)
        return;

    queueHostMessage (juce::MidiMessage (0xB0 + statusChannel (channel), controller & 0x7F, value & 0x7F));
}

void MidiCntrState::queueHostProgramChange (int channel, int program)
{
    if (channel > 16 || program >= 128)
        return;

    queueHostMessage (juce::MidiMessage (0xC0 + statusChannel (channel), program & 0x7F));
}

void MidiCntrState::queueHostNoteOn (int channel, int note, int velocity)
{
    if (channel > 16)
        return;

    queueHostMessage (juce::MidiMessage (0x90 + statusChannel (channel), note & 0x7F, juce::jlimit (0, 127, velocity)));
}

void MidiCntrState::queueHostNoteOff (int channel, int note)
{
    queueHostMessage (juce::MidiMessage (0x80 + statusChannel (channel), note & 0x7F, 0));
}

void MidiCntrState::queueHostPitchBend (int channel, int value)
{
    queueHostMessage (juce::MidiMessage (0xE0 + statusChannel (channel), value & 0x7F, (value >> 7) & 0x7F));
}
