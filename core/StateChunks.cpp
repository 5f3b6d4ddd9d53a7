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
    // Built in place, each part one block copy: a host saves often.
    destData.setSize ((size_t) bankChunkSize, false);
    auto* out = static_cast<juce::uint8*> (destData.getData());

    std::memcpy (out, bankChunkHeader(), (size_t) bankHeaderSize);

    {
        const juce::ScopedLock sl (model.deviceLock);
        model.presetBank->copyImageTo (out + bankHeaderSize);
    }

    model.parameterTable.encodeProgram (out + bankHeaderSize + Bank_Program::imageSize);

    // One byte: programs 256..299 are stored as their low eight bits.
    out[bankChunkSize - 1] = (juce::uint8) (getCurrentProgram() & 0xFF);
}

void BrevixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreBankChunk (data, sizeInBytes, true);
}

void BrevixAudioProcessor::loadBankChunk (const void* data, int sizeInBytes)
{
    restoreBankChunk (data, sizeInBytes, false);
}

void BrevixAudioProcessor::restoreBankChunk (const void* data, int sizeInBytes, bool hostSelectionCounts)
{
    constexpr int programsEnd = bankHeaderSize + Bank_Program::imageSize;

    // Anything that is not a whole bank chunk of ours is left alone.
    if (sizeInBytes < programsEnd || ! startsWithHeader (data, sizeInBytes, bankChunkHeader(), bankHeaderSize))
        return;

    auto* bytes = static_cast<const juce::uint8*> (data);
    auto* programs = bytes + bankHeaderSize;

    {
        const juce::ScopedLock sl (model.deviceLock);
        model.presetBank->copyImageFrom (programs);
    }

    if (sizeInBytes < bankChunkSize)
        return;

    auto* editBuffer = bytes + programsEnd;

    // The current program is one unsigned byte, so 256..299 come back as 0..43. An edit buffer
    // that is exactly one of the two presets and not the other names it, whatever the instance sat
    // on before (undo, an A/B slot, a host preset). Otherwise a host that selected b + 256 just
    // before restoring meant that; and else an edit of b + 256 still carries its name.
    int current = (int) bytes[bankChunkSize - 1];
    const int high = current + 256;

    if (high < numHostPrograms)
    {
        auto matches = [programs, editBuffer] (int n, int length)
        {
            return std::memcmp (editBuffer, programs + n * Bank_Program::programSize, (size_t) length) == 0;
        };

        constexpr int nameAndCategory = 13;
        constexpr int whole = Bank_Program::programSize;
        const bool isLow = matches (current, whole);
        const bool isHigh = matches (high, whole);

        const bool hostChoseHigh = hostSelectionCounts && model.currentProgram == high;
        const bool namedHigh = matches (high, nameAndCategory) && ! matches (current, nameAndCategory);

        if (isLow != isHigh ? isHigh : (hostChoseHigh || namedHigh))
            current = high;
    }

    // The edit buffer is restored whatever the number says.
    model.forgetEditReadBack();
    model.currentProgram = current;
    model.parameterTable.decodeProgram (editBuffer, (size_t) ParameterTable::programDataSize);
    model.postEvent (StateEvents::programLoaded);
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
    model.forgetEditReadBack();
    model.parameterTable.decodeProgram (bytes + programHeaderSize, (size_t) ParameterTable::programDataSize);
    model.postEvent (StateEvents::programLoaded);
}

void BrevixAudioProcessor::makeProgramChunk (const juce::MemoryBlock& programData, juce::MemoryBlock& destData)
{
    // A reused block must not keep bytes of what it held before.
    destData.setSize ((size_t) programChunkSize, false);
    destData.fillWith (0);
    destData.copyFrom (programChunkHeader(), 0, (size_t) programHeaderSize);
    destData.copyFrom (programData.getData(), programHeaderSize,
                       juce::jmin (programData.getSize(), (size_t) ParameterTable::programDataSize));
}
