#include "MidiCntrState.h"

namespace
{
    constexpr auto isValidProgramNumber = Bank_Program::isProgramNumber;
}

void MidiCntrState::sendProgramChange (int channel, int n, bool toDevice, bool toHost)
{
    const int bank = n / 100;
    const int program = n % 100 + 1;

    if (toDevice)
    {
        portObject->sendController (channel, 0, 0);
        portObject->sendController (channel, 32, bank);
        portObject->sendProgramChange (channel, program);
    }

    if (toHost)
    {
        queueHostController (channel, 0, 0);
        queueHostController (channel, 32, bank);
        queueHostProgramChange (channel, program);
    }
}

void MidiCntrState::loadMirrorProgram (int n)
{
    parameterTable.setValue (ParameterTable::programId, n);

    // Decoded straight from the mirror under its lock: no copy, so a program change that comes
    // with the host's MIDI allocates nothing on the audio thread.
    const juce::ScopedLock sl (deviceLock);
    const auto& image = deviceBank->getImageData();
    const int start = n * Bank_Program::programSize;
    const int available = juce::jlimit (0, Bank_Program::programSize, image.size() - start);
    parameterTable.decodeProgram (image.getRawDataPointer() + start, (size_t) available);
}

void MidiCntrState::selectProgram (int n, bool toDevice, bool toHost, bool asAutomation)
{
    // There is no program beyond the bank: decoding its missing data would wipe the edit buffer.
    if (! isValidProgramNumber (n))
        return;

    loadMirrorProgram (n);

    if (programChangeAsAutomation && asAutomation)
        recordParameterValue (ParameterTable::programId, n);

    sendProgramChange (midiChannel, n, toDevice, toHost);
    postEvent (StateEvents::programLoaded);
}

void MidiCntrState::selectProgramInBank (int programByte)
{
    const int n = currentBank * 100 + (programByte == 0 ? 0 : programByte - 1);

    if (! isValidProgramNumber (n))
        return;

    loadMirrorProgram (n);

    if (programChangeAsAutomation)
        recordParameterValue (ParameterTable::programId, n);

    sendProgramChange (midiChannel, n, false, true);
    postEvent (StateEvents::programLoaded);
}

void MidiCntrState::sendVolumePanController (int id, int value, int delayMs, double rate)
{
    if (! portObject->isOutputOpen())
        return;

    int controller;

    if (id == ParameterTable::volumeId)
        controller = 7;
    else if (id == ParameterTable::panId)
        controller = 10;
    else
        return;

    juce::ignoreUnused (rate);
    const juce::uint8 message[3] = { (juce::uint8) (0xB0 + statusChannel (midiChannel)), (juce::uint8) controller,
                                     (juce::uint8) (value & 0x7F) };
    portObject->sendRaw (message, 3, delayMs);
}

void MidiCntrState::parameterEdited (int id, int value)
{
    sendParameterChange (id, value, latencyForCurrentRate(), sampleRate);
}

void MidiCntrState::setLatencySettings (int mode, juce::Array<int>& delays)
{
    // The list always holds its seven entries (missing ones as 0), so a delay never moves to
    // another rate's index. Each entry is replaced in place: the audio thread and host parameter
    // calls read one entry at a time and never meet a shorter list or freed storage.
    auto entry = [&delays] (int i)  { return i < delays.size() ? delays.getUnchecked (i) : 0; };

    {
        const juce::ScopedLock sl (deviceLock);

        latencyMode = mode;

        for (int i = 0; i < latencyListLength; ++i)
            latencyList[i] = entry (i);

        latencyListSize = latencyListLength;
    }

    setSettingsInt (68, 333);

    for (int i = 0; i < 6; ++i)
        setSettingsInt (172 + 4 * i, entry (i));

    setSettingsInt (196, mode);
    setSettingsInt (200, entry (6));

    delays.clear();
}
