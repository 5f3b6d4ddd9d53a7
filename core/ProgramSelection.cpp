#include "MidiCntrState.h"

// TODO: bank select and program change to the synthesizer and the host.
void MidiCntrState::selectProgram (int n, bool, bool, bool)
{
    parameterTable.setValue (ParameterTable::programId, n);

    juce::Array<juce::uint8> program;

    {
        const juce::ScopedLock sl (deviceLock);
        program = deviceBank->getProgram (n);
    }

    parameterTable.decodeProgram (program);
    postEvent (StateEvents::programLoaded);
}
