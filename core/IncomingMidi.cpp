#include "MidiCntrState.h"
#include "Platform.h"
#include "SysExPacking.h"
#include "ValueNames.h"

namespace
{
    // Bytes beyond a message's end read as 0.
    struct ByteReader
    {
        const juce::uint8* data;
        int size;

        int operator[] (int i) const noexcept   { return i < size ? data[i] : 0; }
    };

    constexpr auto isValidProgramNumber = Bank_Program::isProgramNumber;
}

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const ByteReader m { message.getRawData(), message.getRawDataSize() };

    if (m.size <= 0)
        return;

    const int status = m[0];
    const int channel = (status & 0x0F) + 1;

    auto appendToGather = [this, &m]
    {
        sysexGather.addArray (m.data, m.size);

        if (sysexGather.size() > maxGatheredSysEx)
        {
            sysexGather.clear();
            return;
        }

        if (sysexGather.getFirst() == 0xF0 && sysexGather.getLast() == 0xF7)
        {
            juce::Array<juce::uint8> complete (sysexGather);
            sysexGather.clearQuick();
            handleSysEx (complete);
        }
    };

    if (status == 0xF8)
        return;

    if (status == 0xF0)
    {
        sysexGather.clearQuick();
        appendToGather();
        return;
    }

    switch (status & 0xF0)
    {
        case 0x90:
            if (m[2] > 0)
            {
                queueHostMessage (message);
                postNoteOnEvent (channel, m[1], m[2] & 0x7F);
                return;
            }

            queueHostMessage (message);
            postNoteOffEvent (channel, m[1]);
            return;

        case 0x80:
            queueHostMessage (message);
            postNoteOffEvent (channel, m[1]);
            return;

        case 0xE0:
            queueHostMessage (message);
            postPitchBendEvent (channel, m[2] & 0x7F);
            return;

        case 0xB0:
            handleController (message);
            return;

        case 0xC0:
            selectProgramInBank (m[1]);
            return;

        default:
            // Pressure, system messages and the later pieces of a SysEx that came in parts.
            if (! sysexGather.isEmpty())
                appendToGather();

            return;
    }
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    if (sysexGather.isEmpty())
        return;

    juce::Array<juce::uint8> gathered (sysexGather);
    sysexGather.clearQuick();
    handleSysEx (gathered);
}

void MidiCntrState::handleController (const juce::MidiMessage& message)
{
    const ByteReader m { message.getRawData(), message.getRawDataSize() };
    const int controller = m[1];
    const int value = m[2];

    switch (controller)
    {
        case 7:   recordParameterValue (ParameterTable::volumeId, value); return;
        case 10:  recordParameterValue (ParameterTable::panId, value); return;
        case 32:  currentBank = value; break;
        default:  break;
    }

    queueHostMessage (message);
}

//==============================================================================
void MidiCntrState::handleSysEx (juce::Array<juce::uint8>& message)
{
    const ByteReader m { message.getRawDataPointer(), message.size() };

    if (m.size >= 4 && m[1] == 0x7E && m[3] == 0x06)
    {
        if (m.size >= 7 && m[5] == 0x42 && m[6] == 0x18)
        {
            // The reply's device byte is the synthesizer's channel - 1; only 0..15 name a channel.
            const int device = m[2];

            if (device <= 15 && device + 1 != midiChannel)
            {
                midiChannel = device + 1;
                setSettingsByte (6, device + 1);
                postChannelChanged();
            }

            online = true;
        }

        postEvent (StateEvents::identityReplyReceived);
        message.clear();
        return;
    }

    const int function = m.size >= 7 ? m[6] : 0;

    switch (function)
    {
        case 0x40:
            if (m.size == SysExPacking::currentProgramDumpSize)
                handleCurrentProgramDump (message);
            break;

        case 0x41:
        {
            const int page = m[7] + 128 * m[8];
            const int index = m[9] + 128 * m[10];
            const int key = page * 64 + index;

            if (key > 999)
                break;

            const int id = addressTable.addressToId[key];

            if (id == 0 && key != 0)
                break;

            int v = m[11] + 128 * m[12] + 16384 * m[13];

            // 21-bit two's complement, but only parameters whose range goes below zero are signed:
            // the vocoder levels reach 32767.
            if (parameterTable.minimum[id] < 0 && v >= 0x100000)
                v -= 0x200000;

            recordParameterValue (id, v);
            break;
        }

        case 0x4C:
            handleProgramDump (message);
            break;

        case 0x51:   // global data: nothing in it is used
        default:
            break;
    }

    message.clear();
}

void MidiCntrState::handleCurrentProgramDump (const juce::Array<juce::uint8>& message)
{
    if (message.size() != SysExPacking::currentProgramDumpSize)
        return;

    const auto program = unpackProgramDump (message.getRawDataPointer(), (size_t) message.size());

    {
        // Taking the answer and decoding it is one step: a load on another thread either cancels
        // it first or waits in forgetEditReadBack until it is in, and then loads over it.
        const juce::ScopedLock sl (readBackLock);

        // The answer to a read-back that a load has cancelled since would replace what was loaded.
        // A program change in the host's MIDI loads on the audio thread, which never waits for this
        // lock: it loads under deviceLock, so one that came after the answer was taken is seen here.
        const int hostLoadsBefore = hostMidiLoads;

        if (readBackAnswer.exchange (noReadBackAnswer) == readBackAnswerDropped)
            return;

        const juce::ScopedLock dl (deviceLock);

        if (hostMidiLoads != hostLoadsBefore)
            return;

        parameterTable.decodeProgram (program);
    }

    postEvent (StateEvents::programLoaded + (StateEvent) juce::jmax (0, (int) requestPurpose));
}

void MidiCntrState::handleProgramDump (const juce::Array<juce::uint8>& message)
{
    if (message.size() != SysExPacking::programDumpSize)
        return;

    const auto program = unpackProgramDump (message.getRawDataPointer(), (size_t) message.size());
    const int n = message[7] + 128 * message[8];

    if (storeByNumber && ! transferRunning && awaitedProgram.load() >= 0 && awaitedProgram.load() != n)
    {
        // A receive ended while its request was unanswered, and this dump is not that answer (the
        // answer was lost or garbled): the receive is over for good, and this dump is an ordinary one.
        storeByNumber = false;
        awaitedProgram = -1;
    }

    if (storeByNumber)
    {
        if (isValidProgramNumber (n))
        {
            const juce::ScopedLock sl (deviceLock);
            deviceBank->setProgramFromBlock (n, program);
        }

        if (! transferRunning)
        {
            // The answer to a receive that has ended: stored at its own number, and that is all.
            storeByNumber = false;
            awaitedProgram = -1;

            if (isValidProgramNumber (n))
                postEvent (StateEvents::programStored);

            return;
        }

        // During a receive started with startBankReceive only the awaited answer moves it on: a
        // dump nobody asked for (the late answer of an earlier receive) is kept and that is all.
        int awaited = awaitedProgram.load();
        const bool last = n >= Bank_Program::numPrograms - 1;

        if (awaited >= 0 && (awaited != n || ! awaitedProgram.compare_exchange_strong (awaited, last ? -1 : n + 1)))
            return;

        postEvent (StateEvents::bankTransferProgress + (StateEvent) n);

        if (last)
        {
            postEvent (StateEvents::programStored);
            postEvent (StateEvents::bankTransferFinished);
        }
        else
        {
            sendRequest (0x1C, n + 1);
        }

        return;
    }

    // A single numbered program: it goes to its own slot and becomes the edit buffer.
    if (! isValidProgramNumber (n))
        return;

    storeAndLoadProgram (n, program);
}

void MidiCntrState::applyReceivedProgram (bool toBank, int slot, juce::MemoryBlock& programData)
{
    if (toBank)
    {
        if (isValidProgramNumber (slot))
        {
            {
                const juce::ScopedLock sl (deviceLock);
                deviceBank->setProgramFromBlock (slot, programData);
            }

            postEvent (StateEvents::programStored);
        }
    }
    else
    {
        parameterTable.decodeProgram (programData);
    }

    programData.reset();
    postEvent (StateEvents::programLoaded);
}

//==============================================================================
void MidiCntrState::showChannelMenu (juce::Component* targetComponent)
{
    juce::PopupMenu menu;

    for (int channel = 1; channel <= 16; ++channel)
        menu.addItem (channel, "Channel " + juce::String (channel));

    const int chosen = showSystemMenu (menu, targetComponent);

    if (chosen > 0 && chosen <= 16 && chosen != midiChannel)
    {
        midiChannel = chosen;
        setSettingsByte (6, chosen);
        postChannelChanged();
    }
}

void MidiCntrState::createPorts()
{
    reopenSavedPorts();

    clockOutputOn = getSettingsByte (7) == 1;
    programChangeAsAutomation = getSettingsByte (11) == 1;

    loadLatencyList();
}
