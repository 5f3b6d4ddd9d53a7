#include "MidiCntrState.h"

// TODO: the device-bank mirror file. Until it is read and written the mirror starts from the
// factory bank.
juce::MemoryBlock MidiCntrState::readBankFile() const
{
    return {};
}

void MidiCntrState::saveBankFile()
{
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
