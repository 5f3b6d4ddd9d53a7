#include "MidiCntrState.h"
#include "FileIO.h"
#include "Platform.h"

juce::File bankFilePath (bool secondModel)
{
    return brevix::settingsFolder().getChildFile (secondModel ? "Zorvalin_Yoq_data.dat" : "Zorvalin_data.dat");
}

juce::MemoryBlock MidiCntrState::readBankFile() const
{
    return FileIO::readWholeFile (bankFilePath (secondModel));
}

void MidiCntrState::saveBankFile()
{
    // Written only when the mirror differs from what the file holds.
    const auto image = getDeviceBankData();
    FileIO::replaceFileContentIfChanged (bankFilePath (secondModel), image.getData(), image.getSize(), bankOnDisk);
}

void MidiCntrState::setDeviceBankImage (const juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (deviceLock);

    if (block.getSize() / Bank_Program::programSize == (size_t) Bank_Program::numPrograms)
        deviceBank->setImage (static_cast<const juce::uint8*> (block.getData()));
    else
        deviceBank->loadFactoryBank();
}

juce::MemoryBlock MidiCntrState::getDeviceBankData() const
{
    const juce::ScopedLock sl (deviceLock);
    const auto& image = deviceBank->getImageData();
    return juce::MemoryBlock (image.getRawDataPointer(), (size_t) image.size());
}
