#include "MidiCntrState.h"
#include "Platform.h"
#include "../variant/BuildVariant.h"

#include <cmath>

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
    // The control deliverable sends everything at once.
    if constexpr (brevix::isControlBuild)
        return 0;

    const int index = sampleRateIndex;

    if (latencyMode < 100 && index >= 0 && index < latencyListSize)
        return latencyList[index];

    return 0;
}

juce::Array<int> MidiCntrState::latencyDelays() const
{
    juce::Array<int> delays;

    for (int i = 0; i < latencyListLength; ++i)
        delays.add (latencyList[i].get());

    return delays;
}

bool MidiCntrState::shouldForwardHostMidi (const juce::MidiMessage& message) noexcept
{
    return shouldForwardHostMidi (message.getRawData(), message.getRawDataSize());
}

bool MidiCntrState::shouldForwardHostMidi (const juce::uint8* bytes, int size) noexcept
{
    if (bytes == nullptr || size <= 0)
        return false;

    const auto status = bytes[0] & 0xF0;

    if (status == 0xC0)
        return false;

    return ! (status == 0xB0 && size > 1 && bytes[1] == 32);
}

void MidiCntrState::handleHostMidi (const juce::MidiMessage& message)
{
    const int channel = message.getChannel();

    if (message.isController())
    {
        if (message.getControllerNumber() == 32)
            currentBank = message.getControllerValue();
        else if (message.getControllerNumber() == 1)
            postControllerEvent (channel, 1, message.getControllerValue());
    }
    else if (message.isProgramChange())
    {
        // Numbers beyond the bank select nothing (selectProgram ignores them).
        const int p = juce::jmax (1, message.getProgramChangeNumber());
        const int n = currentBank * 100 + p - 1;

        // A load: the answer to a read-back asked before it would bring the older program back.
        // Dropped if not yet taken; one being taken now sees the count and is not decoded.
        if (Bank_Program::isProgramNumber (n))
        {
            dropEditReadBackAnswer();
            ++hostMidiLoads;
        }

        selectProgram (n, true, false, true);
    }
    else if (message.isNoteOn (false))
    {
        postNoteOnEvent (channel, message.getNoteNumber(), message.getVelocity());
    }
    else if (message.isNoteOff (true))
    {
        postNoteOffEvent (channel, message.getNoteNumber());
    }
    else if (message.isPitchWheel())
    {
        postPitchBendEvent (channel, message.getPitchWheelValue() >> 7);
    }
}

void MidiCntrState::HeldHostNotes::track (const juce::uint8* bytes, int size) noexcept
{
    if (bytes == nullptr || size < 3)
        return;

    const int status = bytes[0] & 0xF0;
    const int channel = bytes[0] & 0x0F;
    const int number = bytes[1] & 0x7F;
    const int value = bytes[2] & 0x7F;
    auto& keys = notes[channel][number >> 6];
    const auto key = (juce::uint64) 1 << (number & 63);

    if (status == 0x90 && value != 0)
    {
        keys |= key;
    }
    else if (status == 0x80 || status == 0x90)
    {
        keys &= ~key;
    }
    else if (status == 0xB0 && number == 64)
    {
        if (value >= 64)
            sustained = (juce::uint16) (sustained | (1u << channel));
        else
            sustained = (juce::uint16) (sustained & ~(1u << channel));
    }
    else if (status == 0xB0 && (number == 120 || number == 123))
    {
        // All sound off, all notes off: the channel's keys are up (a pedal held down still holds).
        notes[channel][0] = notes[channel][1] = 0;
    }
}

bool MidiCntrState::HeldHostNotes::isEmpty() const noexcept
{
    if (sustained != 0)
        return false;

    for (const auto& channel : notes)
        if (channel[0] != 0 || channel[1] != 0)
            return false;

    return true;
}

void MidiCntrState::endHeldHostNotes (int rate)
{
    // Only an open output can end them. A note that went out before the output was closed and
    // opened again is ended too: a synthesizer that does not hold it ignores the note-off. With
    // the output closed they are forgotten, so no later render sends them to another device.
    if (portObject->isOutputOpen())
    {
        const int delayMs = latencyForCurrentRate();

        for (int channel = 0; channel < 16; ++channel)
        {
            for (int number = 0; number < 128; ++number)
            {
                if (((heldHostNotes.notes[channel][number >> 6] >> (number & 63)) & 1) != 0)
                {
                    const juce::uint8 noteOff[] { (juce::uint8) (0x80 + channel), (juce::uint8) number, 0 };
                    portObject->sendMessageAt (noteOff, 3, 0, delayMs, (double) rate);
                }
            }

            if ((heldHostNotes.sustained & (1u << channel)) != 0)
            {
                const juce::uint8 pedalUp[] { (juce::uint8) (0xB0 + channel), 64, 0 };
                portObject->sendMessageAt (pedalUp, 3, 0, delayMs, (double) rate);
            }
        }
    }

    heldHostNotes.clear();
    hostNotesHeld = false;
}

void MidiCntrState::processHostMidi (juce::MidiBuffer& hostMidi, int numSamples, int rate, bool toDevice)
{
    // A render never sends the note-offs it carries: what real-time blocks left sounding on the
    // synthesizer is ended as it starts. Nothing is held in the control deliverable.
    const bool renderStartsOnHeldNotes = ! toDevice && hostNotesHeld;

    // Nothing from the host, nothing queued for it and nothing to end: nothing to do, and no lock
    // to take.
    if (hostMidi.isEmpty() && ! hostOutPending && ! renderStartsOnHeldNotes)
        return;

    const juce::ScopedLock sl (deviceLock);

    if (renderStartsOnHeldNotes)
        endHeldHostNotes (rate);

    // The control deliverable neither forwards nor interprets what the host sends.
    if (! brevix::isControlBuild && toDevice)
    {
        const int delayMs = latencyForCurrentRate();

        for (const auto metadata : hostMidi)
        {
            // Forwarded from the host's own bytes: a MidiMessage of a long SysEx would allocate.
            if (shouldForwardHostMidi (metadata.data, metadata.numBytes))
            {
                portObject->sendMessageAt (metadata.data, metadata.numBytes, metadata.samplePosition, delayMs, (double) rate);

                // Only what reached the synthesizer can be left sounding there.
                if (portObject->isOutputOpen())
                    heldHostNotes.track (metadata.data, metadata.numBytes);
            }

            // Only channel messages mean something here, and those fit a MidiMessage's own bytes.
            if (metadata.numBytes > 0 && metadata.numBytes <= 3 && metadata.data[0] >= 0x80 && metadata.data[0] < 0xF0)
                handleHostMidi (juce::MidiMessage (metadata.data, metadata.numBytes, metadata.samplePosition));
        }

        hostNotesHeld = ! heldHostNotes.isEmpty();
    }

    hostMidi.clear();

    // A block without samples has nowhere to put the queue: it waits for the next block.
    if (numSamples <= 0 || hostOut.isEmpty())
        return;

    // The queue's relative timing, compressed or stretched onto the block.
    const auto t0 = (juce::int64) hostOut.getFirstEventTime();
    const auto t1 = (juce::int64) hostOut.getLastEventTime();

    for (const auto metadata : hostOut)
    {
        const double position = (double) ((juce::int64) metadata.samplePosition - t0) * numSamples / (double) (t1 - t0 + 1);
        const int p = juce::jlimit (0, numSamples - 1, (int) std::nearbyint (position));
        hostMidi.addEvent (metadata.data, metadata.numBytes, p);
    }

    hostOut.clear();
    hostOutPending = false;
}

//==============================================================================
// The host-output queue: every message is stamped with its age on the millisecond counter,
// counted from the moment the queue last started empty, so the stamps keep queue order however
// the counter wraps. Each queue operation drops what is older than 500 ms.
namespace
{
    // Stamps never decrease along the queue, so a new message belongs at its end: it is written
    // there directly (in MidiBuffer's layout: stamp, size, bytes) instead of through
    // MidiBuffer::addEvent, which walks the whole buffer to find the place. The storage is
    // reserved at construction, so this does not allocate either.
    void appendAtEnd (juce::MidiBuffer& buffer, const juce::uint8* bytes, int size, int stamp)
    {
        if (bytes == nullptr || size <= 0 || size > 0xFFFF)
            return;

        auto& data = buffer.data;
        const int offset = data.size();
        data.resize (offset + (int) sizeof (juce::int32) + (int) sizeof (juce::uint16) + size);

        auto* d = data.begin() + offset;
        juce::writeUnaligned<juce::int32> (d, stamp);
        d += sizeof (juce::int32);
        juce::writeUnaligned<juce::uint16> (d, (juce::uint16) size);
        d += sizeof (juce::uint16);
        std::memcpy (d, bytes, (size_t) size);
    }
}

void MidiCntrState::pruneHostOut (juce::uint32 now)
{
    const auto elapsed = (juce::int64) (juce::uint32) (now - hostOutBase);

    auto isStale = [elapsed] (int stamp)
    {
        return elapsed - (juce::int64) stamp > (juce::int64) hostOutMaxAgeMs;
    };

    // Stamps stay small: a queue that no block empties for weeks is re-based before they could overflow.
    const bool rebase = elapsed > (1 << 30);

    // The oldest message comes first: while it is fresh, so is every other.
    if (! rebase && (hostOut.isEmpty() || ! isStale (hostOut.getFirstEventTime())))
        return;

    const auto newBase = rebase ? now - 2 * hostOutMaxAgeMs : hostOutBase;
    const auto shift = (int) (juce::uint32) (newBase - hostOutBase);

    // Both buffers keep their storage, so this does not allocate.
    hostOutScratch.clear();

    for (const auto metadata : hostOut)
        if (! isStale (metadata.samplePosition))
            appendAtEnd (hostOutScratch, metadata.data, metadata.numBytes, metadata.samplePosition - shift);

    hostOut.swapWith (hostOutScratch);
    hostOutScratch.clear();
    hostOutBase = newBase;
}

void MidiCntrState::queueHostMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (deviceLock);
    const auto now = brevix::millisecondCounter();

    if (hostOut.isEmpty())
        hostOutBase = now;

    appendAtEnd (hostOut, message.getRawData(), message.getRawDataSize(), (int) (juce::uint32) (now - hostOutBase));
    hostOutPending = true;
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
