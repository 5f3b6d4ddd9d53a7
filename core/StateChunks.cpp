#include "BrevixAudioProcessor.h"

// Bank chunk:    "Vrd9BrevixBank" "Version100", 300 programs, the edit buffer, the current program (1 byte).
// Program chunk: "Vrd9BrevixSettings" "Version100", the edit buffer.

namespace
{
    bool startsWithHeader (const void* data, int size, const char* header, int headerSize)
    {
        return data != nullptr && size >= headerSize && std::memcmp (data, header, (size_t) headerSize) == 0;
    }
}

void BrevixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.setSize ((size_t) bankChunkSize, true);
    destData.copyFrom (bankChunkHeader(), 0, (size_t) bankHeaderSize);

    for (int i = 0; i < numHostPrograms; ++i)
    {
        const auto program = model.presetBank->getProgramBlock (i);
        destData.copyFrom (program.getData(), bankHeaderSize + i * Bank_Program::programSize, program.getSize());
    }

    const auto editBuffer = model.parameterTable.getProgramData();
    destData.copyFrom (editBuffer.getData(), bankHeaderSize + Bank_Program::imageSize, editBuffer.getSize());

    // One byte: programs 256..299 are stored as their low eight bits.
    destData[(size_t) bankChunkSize - 1] = (char) (getCurrentProgram() & 0xFF);
}

void BrevixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    constexpr int programsEnd = bankHeaderSize + Bank_Program::imageSize;

    // Anything that is not a whole bank chunk of ours is left alone.
    if (sizeInBytes < programsEnd || ! startsWithHeader (data, sizeInBytes, bankChunkHeader(), bankHeaderSize))
        return;

    auto* bytes = static_cast<const juce::uint8*> (data);

    for (int i = 0; i < numHostPrograms; ++i)
        model.presetBank->setProgramBytes (i, bytes + bankHeaderSize + i * Bank_Program::programSize,
                                           Bank_Program::programSize);

    if (sizeInBytes < bankChunkSize)
        return;

    // The current program is one unsigned byte; the edit buffer is restored whatever it says.
    model.currentProgram = (int) bytes[bankChunkSize - 1];

    juce::MemoryBlock programChunk;
    makeProgramChunk (juce::MemoryBlock (bytes + programsEnd, (size_t) ParameterTable::programDataSize), programChunk);
    setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize());
}

void BrevixAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    makeProgramChunk (model.parameterTable.getProgramData(), destData);
}

void BrevixAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes < programChunkSize || ! startsWithHeader (data, sizeInBytes, programChunkHeader(), programHeaderSize))
        return;

    auto* bytes = static_cast<const juce::uint8*> (data);
    model.parameterTable.decodeProgram (bytes + programHeaderSize, (size_t) ParameterTable::programDataSize);
    model.postEvent (StateEvents::programLoaded);
}

void BrevixAudioProcessor::makeProgramChunk (const juce::MemoryBlock& programData, juce::MemoryBlock& destData)
{
    destData.setSize ((size_t) programChunkSize, true);
    destData.copyFrom (programChunkHeader(), 0, (size_t) programHeaderSize);
    destData.copyFrom (programData.getData(), programHeaderSize,
                       juce::jmin (programData.getSize(), (size_t) ParameterTable::programDataSize));
}
