#include "MIDI_PORTS_Control.h"
#include "Platform.h"

juce::MidiMessage makeMidiMessage (const void* bytes, int length)
{
    return juce::MidiMessage (bytes, length);
}

MIDI_PORTS_Control::MIDI_PORTS_Control() = default;

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    closeDevice (true, selectedInput);

    // Out of reach first, deleted after (each device's thread ends with it).
    takeOpenOutputs().clear();

    inputs.clear();

    {
        juce::ReferenceCountedArray<MidiDeviceListEntry> released;

        {
            const juce::ScopedLock sl (outputLock);
            released.swapWith (outputs);
        }
    }

    stopTimer();
}

void MIDI_PORTS_Control::timerCallback()
{
    stopTimer();
}

//==============================================================================
bool MIDI_PORTS_Control::hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& availableDevices, bool isInput) const
{
    const auto& held = isInput ? inputs : outputs;

    if (availableDevices.size() != held.size())
        return true;

    for (int i = 0; i < availableDevices.size(); ++i)
    {
        const auto& info = held.getObjectPointerUnchecked (i)->deviceInfo;

        if (availableDevices.getReference (i).name != info.name
            || availableDevices.getReference (i).identifier != info.identifier)
            return true;
    }

    return false;
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    const auto available = brevix::midiServices().getAvailableDevices (isInput);

    if (! hasDeviceListChanged (available, isInput))
        return;

    auto& held = isInput ? inputs : outputs;
    juce::ReferenceCountedArray<MidiDeviceListEntry> rebuilt;

    for (const auto& info : available)
    {
        MidiDeviceListEntry::Ptr entry;

        // An entry that is still available keeps its opened device.
        for (auto* candidate : held)
        {
            if (candidate->deviceInfo == info && ! rebuilt.contains (candidate))
            {
                entry = candidate;
                break;
            }
        }

        if (entry == nullptr)
            entry = new MidiDeviceListEntry (info);

        rebuilt.add (entry);
    }

    if (isInput)
    {
        inputs.swapWith (rebuilt);
    }
    else
    {
        const juce::ScopedLock sl (outputLock);
        outputs.swapWith (rebuilt);
    }

    // `rebuilt` now holds the old list: entries left out are released here, outside the lock,
    // where no send can reach their devices any more.
}

std::vector<std::unique_ptr<brevix::MidiOutputDevice>> MIDI_PORTS_Control::takeOpenOutputs()
{
    std::vector<std::unique_ptr<brevix::MidiOutputDevice>> taken;
    const juce::ScopedLock sl (outputLock);

    outputOpen = false;

    for (auto* entry : outputs)
        if (entry->outDevice != nullptr)
            taken.push_back (std::move (entry->outDevice));

    return taken;
}

void MIDI_PORTS_Control::openDevice (bool isInput, int index, juce::MidiInputCallback* callback)
{
    auto& services = brevix::midiServices();

    if (isInput)
    {
        selectedInput = -1;
        inputOpen = false;

        inputNames.clearQuick();

        for (const auto& info : services.getAvailableDevices (true))
            inputNames.add (info.name);

        if (! juce::isPositiveAndBelow (index, inputs.size()))
            return;

        auto* entry = inputs.getObjectPointerUnchecked (index);
        entry->inDevice.reset();
        entry->inDevice = services.openInput (entry->deviceInfo.identifier, callback);

        if (entry->inDevice != nullptr)
        {
            inputOpen = true;
            entry->inDevice->start();
            selectedInput = index;
        }

        return;
    }

    outputNames.clearQuick();

    for (const auto& info : services.getAvailableDevices (false))
        outputNames.add (info.name);

    {
        const juce::ScopedLock sl (outputLock);
        selectedOutput = -1;
    }

    // Only one output is ever open: the one chosen before is closed, not left running unseen.
    takeOpenOutputs().clear();

    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return;

    auto* entry = outputs.getObjectPointerUnchecked (index);

    if (auto device = services.openOutput (entry->deviceInfo.identifier))
    {
        // Running before any send can reach it.
        device->startBackgroundThread();

        const juce::ScopedLock sl (outputLock);
        entry->outDevice = std::move (device);
        selectedOutput = index;
        outputOpen = true;
    }
}

void MIDI_PORTS_Control::closeDevice (bool isInput, int index)
{
    if (isInput)
    {
        if (! juce::isPositiveAndBelow (index, inputs.size()))
            return;

        auto* entry = inputs.getObjectPointerUnchecked (index);

        if (entry->inDevice == nullptr)
            return;

        entry->inDevice->stop();
        entry->inDevice.reset();
        inputOpen = false;
        return;
    }

    std::unique_ptr<brevix::MidiOutputDevice> closed;

    {
        const juce::ScopedLock sl (outputLock);

        if (! juce::isPositiveAndBelow (index, outputs.size()))
            return;

        auto* entry = outputs.getObjectPointerUnchecked (index);

        if (entry->outDevice == nullptr)
            return;

        closed = std::move (entry->outDevice);
        outputOpen = false;
    }
}

int MIDI_PORTS_Control::getNumDevices (bool isInput) const
{
    if (isInput)
        return inputs.size();

    const juce::ScopedLock sl (outputLock);
    return outputs.size();
}

juce::MidiDeviceInfo MIDI_PORTS_Control::getDeviceInfo (bool isInput, int index) const
{
    if (isInput)
        return juce::isPositiveAndBelow (index, inputs.size()) ? inputs.getObjectPointerUnchecked (index)->deviceInfo
                                                              : juce::MidiDeviceInfo();

    const juce::ScopedLock sl (outputLock);
    return juce::isPositiveAndBelow (index, outputs.size()) ? outputs.getObjectPointerUnchecked (index)->deviceInfo
                                                           : juce::MidiDeviceInfo();
}

//==============================================================================
brevix::MidiOutputDevice* MIDI_PORTS_Control::lockedOutput() const noexcept
{
    if (! outputOpen)
        return nullptr;

    const int index = selectedOutput;

    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return nullptr;

    return outputs.getObjectPointerUnchecked (index)->outDevice.get();
}

void MIDI_PORTS_Control::sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    if (! outputOpen)
        return;

    if (! (samplesPerSecond > 0.0))
        samplesPerSecond = 44100.0;

    const juce::ScopedLock sl (outputLock);

    if (auto* output = lockedOutput())
        output->sendBlockOfMessages (buffer, startMs, samplesPerSecond);
}

void MIDI_PORTS_Control::sendNow (const juce::MidiBuffer& buffer)
{
    sendBlock (buffer, (double) brevix::millisecondCounter(), 1000.0);
}

void MIDI_PORTS_Control::sendTimed (const juce::MidiBuffer& buffer, int delayMs, double sampleRate)
{
    sendBlock (buffer, brevix::millisecondCounterHiRes() + delayMs, sampleRate);
}

void MIDI_PORTS_Control::sendMessageAt (const juce::MidiMessage& message, int samplePosition, int delayMs, double sampleRate)
{
    if (! outputOpen)
        return;

    juce::MidiBuffer buffer;
    buffer.addEvent (message, juce::jmax (0, samplePosition));

    // Every forwarded message keeps the same latency: one at the block's first sample must not
    // overtake the rest of the block.
    const double now = (double) brevix::millisecondCounter();
    sendBlock (buffer, now + delayMs, sampleRate);
}

void MIDI_PORTS_Control::sendSysEx (const juce::MemoryBlock& data)
{
    sendSysEx (data.getData(), data.getSize());
}

void MIDI_PORTS_Control::sendSysEx (const void* data, size_t size)
{
    if (! outputOpen || size == 0)
        return;

    const size_t chunk = sysexSizeFlag != 0 ? (size_t) longSysExChunk : (size_t) shortSysExChunk;
    auto* bytes = static_cast<const juce::uint8*> (data);

    if (size <= chunk)
    {
        juce::MidiBuffer buffer;
        buffer.addEvent (makeMidiMessage (bytes, (int) size), 0);
        sendNow (buffer);
        return;
    }

    // Written in pieces by this thread: what is still scheduled is dropped and the output's own
    // thread is stopped meanwhile. The lock keeps every other send (and any close) out until the
    // thread runs again.
    const juce::ScopedLock sl (outputLock);
    auto* output = lockedOutput();

    if (output == nullptr)
        return;

    output->clearAllPendingMessages();
    output->stopBackgroundThread();

    size_t offset = 0;

    do
    {
        output->sendMessageNow (makeMidiMessage (bytes + offset, (int) chunk));
        offset += chunk;
    }
    while (offset + chunk < size);

    output->sendMessageNow (makeMidiMessage (bytes + offset, (int) (size - offset)));
    output->startBackgroundThread();
}

//==============================================================================
void MIDI_PORTS_Control::sendChannelMessage (const juce::MidiMessage& message)
{
    if (! outputOpen)
        return;

    juce::MidiBuffer buffer;
    buffer.addEvent (message, 0);
    sendNow (buffer);
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    if (program < 0 || program > 127)
        return;

    sendChannelMessage (juce::MidiMessage (0xC0 + statusChannel (channel), program & 0x7F));
}

void MIDI_PORTS_Control::sendPitchBend (int channel, int value)
{
    if (channel < 0 || channel > 16)
        return;

    sendChannelMessage (juce::MidiMessage (0xE0 + statusChannel (channel), value & 0x7F, (value >> 7) & 0x7F));
}

void MIDI_PORTS_Control::sendNoteOff (int channel, int note)
{
    if (channel < 0 || channel > 16)
        return;

    sendChannelMessage (juce::MidiMessage (0x80 + statusChannel (channel), note & 0x7F, 0));
}

void MIDI_PORTS_Control::sendNoteOn (int channel, int note, int velocity)
{
    if (channel < 0 || channel > 16)
        return;

    sendChannelMessage (juce::MidiMessage (0x90 + statusChannel (channel), note & 0x7F, juce::jlimit (0, 127, velocity)));
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    if (channel < 0 || channel > 16)
        return;

    sendChannelMessage (juce::MidiMessage (0xB0 + statusChannel (channel), controller & 0x7F, value & 0x7F));
}

//==============================================================================
void MIDI_PORTS_Control::refreshInputNames()
{
    inputNames.clearQuick();

    for (const auto& info : brevix::midiServices().getAvailableDevices (true))
        inputNames.add (info.name);
}

void MIDI_PORTS_Control::refreshOutputNames()
{
    outputNames.clearQuick();

    for (const auto& info : brevix::midiServices().getAvailableDevices (false))
        outputNames.add (info.name);
}
