#include "Bank_Program.h"
#include "FactoryBanks.h"

Bank_Program::Bank_Program (const juce::String& bankName, bool secondModelFlag)
    : secondModel (secondModelFlag), name (bankName)
{
}

Bank_Program::~Bank_Program() = default;

void Bank_Program::loadFactoryBank()
{
    image.clear();
    appendFactoryBank();
}

void Bank_Program::appendFactoryBank()
{
    const auto* factory = FactoryBanks::getImage (secondModel);
    image.addArray (factory + FactoryBanks::programsOffset, FactoryBanks::programsSize);
}

void Bank_Program::resetToFactory()
{
    image.clear();
    appendFactoryBank();
}

void Bank_Program::setImage (const juce::uint8* programs)
{
    image.clear();
    image.addArray (programs, imageSize);
}

juce::Array<juce::uint8> Bank_Program::getProgram (int n) const
{
    juce::Array<juce::uint8> result;
    const int start = juce::jmax (0, n * programSize);

    if (start < image.size())
        result.addArray (image.getRawDataPointer() + start, juce::jmin (programSize, image.size() - start));

    return result;
}

juce::MemoryBlock Bank_Program::getProgramBlock (int n) const
{
    juce::MemoryBlock block ((size_t) programSize, true);

    for (int i = 0; i < programSize; ++i)
    {
        const int position = n * programSize + i;

        if (position >= 0 && position < image.size())
            block[(size_t) i] = (char) image.getUnchecked (position);
    }

    return block;
}

void Bank_Program::storeByte (int position, juce::uint8 byte)
{
    if (position < 0)
        return;

    // A slot beyond the image's end is reached by padding with zeros, so a short image never
    // shifts the programs that follow.
    if (position >= image.size())
        image.insertMultiple (image.size(), 0, position + 1 - image.size());

    image.setUnchecked (position, byte);
}

void Bank_Program::setProgramBytes (int n, const juce::uint8* data, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        storeByte (n * programSize + i, data[i]);
}

void Bank_Program::setProgram (int n, const juce::Array<juce::uint8>& programData)
{
    setProgramBytes (n, programData.getRawDataPointer(), programData.size());
}

void Bank_Program::setProgramFromBlock (int n, const juce::MemoryBlock& block)
{
    setProgramBytes (n, static_cast<const juce::uint8*> (block.getData()), (int) block.getSize());
}

juce::String Bank_Program::getProgramName (int n) const
{
    juce::String text;

    for (int i = 0; i < 12; ++i)
    {
        const int position = n * programSize + i;
        const juce::uint8 b = (position >= 0 && position < image.size()) ? image.getUnchecked (position) : 0;

        if (b != 0)
            text << juce::String::charToString ((juce::juce_wchar) b);
    }

    return text.trimEnd();
}

void Bank_Program::setProgramName (int n, const juce::String& newName)
{
    auto padded = newName.substring (0, 12).paddedRight (' ', 12);

    for (int i = 0; i < 12; ++i)
        storeByte (n * programSize + i, programNameCharCode (padded[i]));
}

juce::uint8 programNameCharCode (juce::juce_wchar character)
{
    return (character >= 20 && character <= 159) ? (juce::uint8) character : (juce::uint8) ' ';
}
