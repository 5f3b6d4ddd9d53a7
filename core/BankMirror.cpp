#include <cstring>

#include "MidiCntrState.h"
#include "FactoryBanks.h"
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
    // Written only when the mirror differs from what the file holds, and always to the file of the
    // model it was read for: a model switched since start-up takes effect only at the next start.
    // A new file that holds only the factory bank needs no disk flush (lost, it falls back to the
    // same bank); programs received from the synthesizer are always forced onto the disk.
    const auto image = getDeviceBankData();
    const bool onlyFactory = image.getSize() == (size_t) FactoryBanks::programsSize
                             && std::memcmp (image.getData(), FactoryBanks::getImage (deviceBank->secondModel) + FactoryBanks::programsOffset,
                                             (size_t) FactoryBanks::programsSize) == 0;
    FileIO::replaceFileContentIfChanged (bankFilePath (deviceBank->secondModel), image.getData(), image.getSize(), bankOnDisk,
                                         onlyFactory ? FileIO::Sync::whenReplacing : FileIO::Sync::always);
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

//==============================================================================
namespace
{
    constexpr int programSize = Bank_Program::programSize;
    constexpr int numPrograms = Bank_Program::numPrograms;

    constexpr auto isProgramNumber = Bank_Program::isProgramNumber;
    bool isBankNumber (int bank) noexcept    { return bank >= 0 && bank < numPrograms / 100; }

    // Copies count bytes of the image from position on; what lies beyond its end reads as 0.
    void copyImageBytes (const juce::Array<juce::uint8>& image, int position, juce::uint8* destination, int count)
    {
        const int available = juce::jlimit (0, count, image.size() - position);

        if (available > 0)
            std::memcpy (destination, image.getRawDataPointer() + position, (size_t) available);

        if (available < count)
            std::memset (destination + available, 0, (size_t) (count - available));
    }
}

void MidiCntrState::copyMirrorProgram (int n, juce::uint8* destination) const
{
    if (! isProgramNumber (n))
    {
        std::memset (destination, 0, (size_t) programSize);
        return;
    }

    const juce::ScopedLock sl (deviceLock);
    copyImageBytes (deviceBank->getImageData(), n * programSize, destination, programSize);
}

juce::MemoryBlock MidiCntrState::copyMirrorPrograms (int first, int count) const
{
    first = juce::jlimit (0, numPrograms, first);
    count = juce::jlimit (0, numPrograms - first, count);

    juce::MemoryBlock block ((size_t) (count * programSize), false);

    if (count > 0)
    {
        const juce::ScopedLock sl (deviceLock);
        copyImageBytes (deviceBank->getImageData(), first * programSize,
                        static_cast<juce::uint8*> (block.getData()), count * programSize);
    }

    return block;
}

void MidiCntrState::copyMirrorCategories (juce::uint8* destination) const
{
    const juce::ScopedLock sl (deviceLock);
    const auto& image = deviceBank->getImageData();

    for (int n = 0; n < numPrograms; ++n)
    {
        const int position = n * programSize + 12;
        destination[n] = position < image.size() ? image.getUnchecked (position) : 0;
    }
}

juce::String MidiCntrState::mirrorProgramName (int n) const
{
    juce::uint8 name[12];

    {
        const juce::ScopedLock sl (deviceLock);
        copyImageBytes (deviceBank->getImageData(), juce::jmax (0, n) * programSize, name, 12);
    }

    juce::String text;

    for (auto b : name)
        if (b != 0)
            text << juce::String::charToString ((juce::juce_wchar) b);

    return text.trimEnd();
}

bool MidiCntrState::replaceMirrorPrograms (const juce::MemoryBlock& allPrograms)
{
    if (allPrograms.getSize() != (size_t) Bank_Program::imageSize)
        return false;

    const juce::ScopedLock sl (deviceLock);
    deviceBank->setImage (static_cast<const juce::uint8*> (allPrograms.getData()));
    return true;
}

bool MidiCntrState::importMirrorBank (int bank, const juce::MemoryBlock& hundredPrograms)
{
    if (! isBankNumber (bank) || hundredPrograms.getSize() != (size_t) (100 * programSize))
        return false;

    const juce::ScopedLock sl (deviceLock);
    deviceBank->importHundredPrograms (bank, hundredPrograms);
    return true;
}

bool MidiCntrState::restoreMirrorBankFromFactory (int bank)
{
    if (! isBankNumber (bank))
        return false;

    // The mirror holds the programs of the model it was loaded for (its file is that model's), so
    // its own model's factory programs go back in, whatever the model menu says since.
    const auto* factory = FactoryBanks::getImage (deviceBank->secondModel) + FactoryBanks::programsOffset;

    const juce::ScopedLock sl (deviceLock);
    deviceBank->setProgramBytes (bank * 100, factory + bank * 100 * programSize, 100 * programSize);
    return true;
}

void MidiCntrState::setMirrorCategory (int n, int category)
{
    if (! isProgramNumber (n))
        return;

    const juce::ScopedLock sl (deviceLock);
    deviceBank->setCategory (n, category);
}

bool MidiCntrState::writeProgramToSlot (int n, const juce::MemoryBlock& program)
{
    // Without an output the synthesizer never gets the program: the mirror must not claim it has.
    if (! isProgramNumber (n) || program.getSize() != (size_t) programSize || ! portObject->isOutputOpen())
        return false;

    portObject->sendSysEx (buildCurrentProgramDump (program));
    sendRequest (0x11, n);
    storeAndLoadProgram (n, program);
    return true;
}

void MidiCntrState::storeAndLoadProgram (int n, const juce::MemoryBlock& program)
{
    {
        const juce::ScopedLock sl (deviceLock);
        deviceBank->setProgramFromBlock (n, program);
    }

    postEvent (StateEvents::programStored);
    parameterTable.setValue (ParameterTable::programId, n);
    parameterTable.decodeProgram (program);
    postEvent (StateEvents::programLoaded);
}

//==============================================================================
void MidiCntrState::startBankReceive (int first)
{
    if (! isProgramNumber (first))
        return;

    awaitedProgram = first;
    storeByNumber = true;
    sendRequest (0x1C, first);
}

void MidiCntrState::endBankTransfer()
{
    transferRunning = false;

    // Only ever cleared here: the input thread clears it itself when the late answer arrives.
    if (awaitedProgram.load() < 0)
        storeByNumber = false;
}

bool MidiCntrState::transmitMirrorProgram (int n)
{
    if (! isProgramNumber (n) || ! portObject->isOutputOpen())
        return false;

    portObject->sendSysEx (buildProgramDump (copyMirrorPrograms (n, 1), n));
    return true;
}
