/*
 * Wraps each read and write of the preset bank in deviceLock so it cannot race other users of the
 * bank. Name bytes are converted outside the lock. Reads copy the name into a 12-byte buffer under
 * the lock and decode it afterwards, while writes encode first and store under the lock, so the
 * locked section covers only the copy.
 */
#include "MidiCntrState.h"

juce::String MidiCntrState::presetProgramName (int n) const
{
    juce::uint8 name[12];

    {
        const juce::ScopedLock sl (deviceLock);
        presetBank->copyProgramBytes (n, 0, name, 12);
    }

    return Bank_Program::nameFromBytes (name);
}

int MidiCntrState::presetCategory (int n) const
{
    const juce::ScopedLock sl (deviceLock);
    return presetBank->getCategory (n);
}

void MidiCntrState::setPresetProgramName (int n, const juce::String& name)
{
    juce::uint8 codes[12];
    Bank_Program::nameToBytes (name, codes);

    const juce::ScopedLock sl (deviceLock);
    presetBank->setProgramBytes (n, codes, 12);
}

void MidiCntrState::setPresetCategory (int n, int category)
{
    const juce::ScopedLock sl (deviceLock);
    presetBank->setCategory (n, category);
}

void MidiCntrState::setPresetProgram (int n, const juce::MemoryBlock& program)
{
    const juce::ScopedLock sl (deviceLock);
    presetBank->setProgramFromBlock (n, program);
}

void MidiCntrState::replacePresetPrograms (const juce::uint8* programs)
{
    const juce::ScopedLock sl (deviceLock);
    presetBank->copyImageFrom (programs);
}
