#include "MidiCntrState.h"

#include <algorithm>
#include <iterator>
#include <utility>

MidiCntrState::MidiCntrState()
{
    eventQueue.ensureStorageAllocated (eventQueueCapacity);
    pendingIds.ensureStorageAllocated (pendingValuesCapacity);
    pendingValues.ensureStorageAllocated (pendingValuesCapacity);
    hostOut.ensureSize (4096);
    hostOutScratch.ensureSize (4096);

    globalValues.calloc (100);

    buildSysExAddressTable();

    loadSettings (0);

    secondModel = settings.getByte (211) != 0;
    parameterTable.secondModel = secondModel;

    const int storedChannel = settings.getByte (6);

    if (storedChannel >= 1 && storedChannel <= 16)
    {
        midiChannel = storedChannel;
    }
    else
    {
        midiChannel = 1;
        settings.setByte (6, 1);
    }

    deviceBank = std::make_unique<Bank_Program> (juce::String(), secondModel);
    bankOnDisk = readBankFile();
    setDeviceBankImage (bankOnDisk);

    presetBank = std::make_unique<Bank_Program> ("Program Bank", secondModel);
    presetBank->clearImage();
    presetBank->appendFactoryBank();

    // Reopens the saved ports (the input delivers from now on), then the clock and automation
    // switches and the latency list.
    createPorts();

    keepSettingsAsStored();
}

MidiCntrState::~MidiCntrState()
{
    // No MIDI input callback may run while the model is taken apart.
    if (portObject != nullptr)
        portObject->closeDevice (true, portObject->selectedInput);

    loadSettings (1);
    saveBankFile();

    portObject.reset();
    deviceBank.reset();
    presetBank.reset();

    stopTimer();
}

//==============================================================================
void MidiCntrState::postEvent (StateEvent code)
{
    // The listener walk runs under the lock that guards adding and removing, so a listener that has
    // removed itself is never called. With no listener nothing is queued: an editor that opens
    // refreshes everything anyway.
    const juce::ScopedLock sl (deviceLock);

    if (stateListeners.isEmpty())
        return;

    {
        const juce::ScopedLock ql (queueLock);

        // Kept in posting order, whether the event finds room or not.
        if (const auto kind = StateEvents::kindOf (code); kind < 0xFF)
        {
            const auto status = (kind - 1) & 0xF0;

            if (status == 0xE0)
                lastPitchBend = (int) (code & 0x7F);
            else if (status == 0xB0 && ((code >> 7) & 0x7F) == 1)
                lastModWheel = (int) (code & 0x7F);
        }

        // The audio thread never grows the queue: what does not fit is caught up by the next drain.
        if (brevix::RealtimeSendScope::isActive() && eventQueue.size() >= eventQueueCapacity)
            eventsDropped = true;
        else
            eventQueue.add (code);
    }

    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->stateChanged();
}

void MidiCntrState::postParameterChanged (int id)
{
    postEvent (StateEvents::parameterChanged + (StateEvent) id);
}

void MidiCntrState::postChannelChanged()
{
    postEvent (StateEvents::channelChanged);
}

void MidiCntrState::postNoteOnEvent (int channel, int note, int velocity)
{
    if (note < 128)
        postEvent (StateEvents::noteOn (channel, note, velocity));
}

void MidiCntrState::postNoteOffEvent (int channel, int note)
{
    if (note < 128)
        postEvent (StateEvents::noteOff (channel, note));
}

void MidiCntrState::postControllerEvent (int channel, int controller, int value)
{
    if (controller == 1)
        postEvent (StateEvents::modWheel (channel, value));
}

void MidiCntrState::postPitchBendEvent (int channel, int value)
{
    postEvent (StateEvents::pitchBend (channel, value));
}

void MidiCntrState::addStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (deviceLock);
    stateListeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (deviceLock);
    stateListeners.removeAllInstancesOf (listener);
}

void MidiCntrState::takeEvents (juce::Array<StateEvent>& out)
{
    out.clearQuick();

    // Copied, not swapped: the queue keeps the storage it was given, so posts never allocate.
    const juce::ScopedLock ql (queueLock);
    out.addArray (eventQueue);
    eventQueue.clearQuick();
}

bool MidiCntrState::takeDroppedEvents() noexcept
{
    return eventsDropped.exchange (false);
}

//==============================================================================
void MidiCntrState::recordParameterValue (int id, int value)
{
    if (! ParameterTable::isValidId (id))
        return;

    parameterTable.lastReceived[id] = value;

    const bool realtime = brevix::RealtimeSendScope::isActive();

    {
        const juce::ScopedLock ql (queueLock);

        // A real-time thread never grows the lists (they keep the room they were given).
        if (! realtime || pendingIds.size() < pendingValuesCapacity)
        {
            pendingIds.add (id);
            pendingValues.add (value);
        }
        else
        {
            overflowedIds[id] = true;
            anyOverflowedIds = true;
        }
    }

    // A change message goes through JUCE's message queue, which locks and allocates.
    if (realtime)
    {
        valuesFromRealtime = true;

        if (portObject != nullptr)
            portObject->wakeSender();

        return;
    }

    sendChangeMessage();
}

void MidiCntrState::relayRealtimeValues()
{
    if (valuesFromRealtime.exchange (false))
        sendChangeMessage();
}

void MidiCntrState::takePendingValues (juce::Array<int>& ids, juce::Array<int>& values)
{
    // The audio thread may wait on queueLock: room is made before it, so nothing allocates under it.
    ids.clearQuick();
    values.clearQuick();
    ids.ensureStorageAllocated (pendingValuesCapacity);
    values.ensureStorageAllocated (pendingValuesCapacity);

    bool overflowed[ParameterTable::numSlots];
    bool anyOverflowed = false;

    {
        const juce::ScopedLock ql (queueLock);

        if (pendingIds.size() > pendingValuesCapacity)
        {
            // Grown past the real-time room by the input thread: the caller takes that storage, and
            // the lists keep the room just made.
            ids.swapWith (pendingIds);
            values.swapWith (pendingValues);
        }
        else
        {
            // Copied, not swapped: the lists keep their storage for real-time records.
            ids.addArray (pendingIds);
            values.addArray (pendingValues);
            pendingIds.clearQuick();
            pendingValues.clearQuick();
        }

        anyOverflowed = std::exchange (anyOverflowedIds, false);

        if (anyOverflowed)
        {
            std::copy (std::begin (overflowedIds), std::end (overflowedIds), overflowed);
            std::fill (std::begin (overflowedIds), std::end (overflowedIds), false);
        }
    }

    // What a real-time thread found no room for, each at its newest value, after the lists.
    if (anyOverflowed)
    {
        for (int id = 0; id < ParameterTable::numSlots; ++id)
        {
            if (overflowed[id])
            {
                ids.add (id);
                values.add (parameterTable.lastReceived[id]);
            }
        }
    }
}

//==============================================================================
void MidiCntrState::noteEdit()
{
    readBackCancelled = false;
    ++editCount;
    startTimer (250);
}

void MidiCntrState::forgetEditReadBack()
{
    // Hosts call this from any thread, while the timer ticks on the message thread. An answer
    // being decoded right now is waited for (a 316-byte decode), so the caller's load comes after it.
    {
        const juce::ScopedLock sl (readBackLock);
        dropEditReadBackAnswer();
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        readBackCancelled = false;
        editCount = 0;
        stopTimer();
    }
}

void MidiCntrState::dropEditReadBackAnswer() noexcept
{
    readBackCancelled = true;
    int awaited = readBackAnswerAwaited;
    readBackAnswer.compare_exchange_strong (awaited, readBackAnswerDropped);
}

void MidiCntrState::timerCallback()
{
    if (readBackCancelled.exchange (false))
    {
        editCount = 0;
        stopTimer();
        return;
    }

    if (editCount != 0)
    {
        editCount = 0;
        return;
    }

    stopTimer();

    // Awaited before the cancel is looked at once more: a load on another thread either stops the
    // request here or finds its answer awaited and has it dropped.
    readBackAnswer = readBackAnswerAwaited;

    if (readBackCancelled.exchange (false))
    {
        readBackAnswer = noReadBackAnswer;
        return;
    }

    requestPurpose = 0;
    sendRequestMessage (0x10, 0);
}

void MidiCntrState::loadProgramIntoEditBuffer (const juce::MemoryBlock& programData)
{
    parameterTable.decodeProgram (programData);
    postEvent (StateEvents::programLoaded);
}

void MidiCntrState::sendIdentityRequest()
{
    online = false;
    postEvent (StateEvents::identityRequestSent);

    static const juce::uint8 request[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    portObject->sendSysEx (juce::MemoryBlock (request, sizeof (request)));
}

juce::String MidiCntrState::programLabel (int programNumber) const
{
    juce::String name;

    {
        const juce::ScopedLock sl (deviceLock);
        name = deviceBank->getProgramName (programNumber);
    }

    return formatThreeDigits (programNumber) + " " + name;
}

juce::String formatThreeDigits (int n)
{
    if (n <= 9)
        return "00" + juce::String (n);

    if (n <= 99)
        return "0" + juce::String (n);

    return juce::String (n);
}
