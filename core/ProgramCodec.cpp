#include "ParameterTable.h"

// TODO: the program record codec (byte codings and the oscillator-type rule).

void ParameterTable::decodeProgram (const void*, size_t)
{
    for (int id = 0; id < numProgramParameters; ++id)
        shown[id] = 1;
}

juce::Array<juce::uint8> ParameterTable::encodeProgram() const
{
    juce::Array<juce::uint8> record;
    record.insertMultiple (0, 0, programDataSize);
    return record;
}

void ParameterTable::applyOscillatorType (int, int)
{
}
