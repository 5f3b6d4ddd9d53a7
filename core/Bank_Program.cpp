/*
 * Holds a bank of fixed-size program records in one flat byte image, where program n starts at n *
 * programSize, its first 12 bytes are the name and byte 12 is the category. Reads past the image's
 * end yield zeros, and writes past it first pad the image with zeros, so a short image never moves
 * a program to another slot. The factory contents come from FactoryBanks for the model chosen at
 * construction. WUJ_Program keeps a single program's bytes on its own, seeded from the first
 * model's factory programs.
 */
#include "Bank_Program.h"
#include "FactoryBanks.h"
#include "SysExPacking.h"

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
    // Uses the model fixed at construction; the program records start programsOffset bytes into
    // the factory image.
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

void Bank_Program::copyImageTo (juce::uint8* destination) const noexcept
{
    // The destination must hold imageSize bytes. A shorter image is zero-filled up to imageSize,
    // and a longer one is cut to imageSize.
    const int available = juce::jmin (image.size(), imageSize);
    std::memcpy (destination, image.getRawDataPointer(), (size_t) available);
    std::fill (destination + available, destination + imageSize, (juce::uint8) 0);
}

void Bank_Program::copyImageFrom (const juce::uint8* programs)
{
    // Keeps its storage when the image already has the size.
    image.resize (imageSize);
    // The source must hold imageSize bytes, and any old contents are overwritten in place.
    std::memcpy (image.getRawDataPointer(), programs, (size_t) imageSize);
}

juce::Array<juce::uint8> Bank_Program::getProgram (int n) const
{
    juce::Array<juce::uint8> result;
    // A negative n reads from the start. Suppose the image holds 1.5 programs: n = 1 returns half
    // a program, and n = 2 returns an empty array.
    const int start = juce::jmax (0, n * programSize);

    if (start < image.size())
        result.addArray (image.getRawDataPointer() + start, juce::jmin (programSize, image.size() - start));

    return result;
}

juce::MemoryBlock Bank_Program::getProgramBlock (int n) const
{
    // Always programSize bytes long, zero-initialised, with only the positions that lie inside the
    // image copied in.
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
    // numBytes is not limited to programSize: any extra bytes run on into the following slots.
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
    juce::uint8 bytes[12];
    // Bytes past the image's end read as 0. nameFromBytes skips zero bytes and trims trailing
    // spaces.
    copyProgramBytes (n, 0, bytes, 12);
    return nameFromBytes (bytes);
}

void Bank_Program::setProgramName (int n, const juce::String& newName)
{
    juce::uint8 bytes[12];
    nameToBytes (newName, bytes);
    setProgramBytes (n, bytes, 12);
}

void Bank_Program::copyProgramBytes (int n, int offset, juce::uint8* destination, int count) const noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const int position = n * programSize + offset + i;
        destination[i] = (position >= 0 && position < image.size()) ? image.getUnchecked (position) : 0;
    }
}

void Bank_Program::nameToBytes (const juce::String& name, juce::uint8* destination)
{
    // A name longer than 12 characters is cut, and a shorter one is padded with spaces, so exactly
    // 12 bytes are always written.
    const auto padded = name.substring (0, 12).paddedRight (' ', 12);

    for (int i = 0; i < 12; ++i)
        destination[i] = programNameCharCode (padded[i]);
}

juce::String Bank_Program::nameFromBytes (const juce::uint8* bytes)
{
    juce::String text;

    for (int i = 0; i < 12; ++i)
        if (bytes[i] != 0)
            text << juce::String::charToString ((juce::juce_wchar) bytes[i]);

    return text.trimEnd();
}

juce::uint8 programNameCharCode (juce::juce_wchar character)
{
    // Only codes from 20 to 159 are kept; any other character is stored as a space.
    return (character >= 20 && character <= 159) ? (juce::uint8) character : (juce::uint8) ' ';
}

int Bank_Program::getCategory (int n) const
{
    // The category is the byte right after the 12 name bytes, and it reads 0 when that byte lies
    // outside the image.
    const int position = n * programSize + 12;
    return (position >= 0 && position < image.size()) ? image.getUnchecked (position) : 0;
}

void Bank_Program::setCategory (int n, int value)
{
    // The value is narrowed to a byte, so 256 is stored as 0.
    storeByte (n * programSize + 12, (juce::uint8) value);
}

void Bank_Program::importAllPrograms (const juce::MemoryBlock& block)
{
    auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Two sizes are accepted, a raw image or numPrograms packed dumps one after another. A block
    // of any other size changes nothing.
    if (block.getSize() == (size_t) imageSize)
    {
        for (int i = 0; i < numPrograms; ++i)
            setProgramBytes (i, bytes + i * programSize, programSize);

        return;
    }

    if (block.getSize() == (size_t) numPrograms * SysExPacking::programDumpSize)
    {
        for (int i = 0; i < numPrograms; ++i)
        {
            auto* dump = bytes + i * SysExPacking::programDumpSize;

            // A damaged dump leaves its slot as it was.
            if (! isProgramDump (dump, SysExPacking::programDumpSize))
                continue;

            const auto program = unpackProgramDump (dump, SysExPacking::programDumpSize);
            setProgramFromBlock (i, program);
        }
    }
}

void Bank_Program::importHundredPrograms (int bank, const juce::MemoryBlock& block)
{
    // A bank past the third would grow the image beyond 300 programs, and a mirror file of that
    // size is not taken back at the next start.
    if (bank < 0 || bank >= numPrograms / 100 || block.getSize() != (size_t) 100 * programSize)
        return;

    auto* bytes = static_cast<const juce::uint8*> (block.getData());

    for (int i = 0; i < 100; ++i)
        setProgramBytes (bank * 100 + i, bytes + i * programSize, programSize);
}

//==============================================================================
juce::Array<juce::uint8> factoryProgramsForHolder()
{
    juce::Array<juce::uint8> programs;
    // Takes the first 201 program records of the first model's factory image, whatever model a
    // bank uses.
    programs.addArray (FactoryBanks::getImage (false) + FactoryBanks::programsOffset, 201 * Bank_Program::programSize);
    return programs;
}

WUJ_Program::WUJ_Program()
{
    loadDefault();
}

WUJ_Program::~WUJ_Program() = default;

void WUJ_Program::loadDefault()
{
    const auto programs = factoryProgramsForHolder();
    data.clear();
    // Skips the first of those records and copies the 200 that follow.
    data.addArray (programs.getRawDataPointer() + Bank_Program::programSize, 200 * Bank_Program::programSize);
}

void WUJ_Program::setData (const juce::MemoryBlock& block)
{
    if (block.getSize() != (size_t) Bank_Program::programSize)
        return;

    data.clear();
    data.addArray (static_cast<const juce::uint8*> (block.getData()), Bank_Program::programSize);
}

void WUJ_Program::setDataUpTo316 (const juce::Array<juce::uint8>& programData)
{
    data.clear();
    data.addArray (programData.getRawDataPointer(), juce::jmin (programData.size(), Bank_Program::programSize));
}

juce::MemoryBlock WUJ_Program::getData() const
{
    juce::MemoryBlock block ((size_t) Bank_Program::programSize, true);
    block.copyFrom (data.getRawDataPointer(), 0, (size_t) juce::jmin (data.size(), Bank_Program::programSize));
    return block;
}

int WUJ_Program::getCategory() const
{
    // The category byte is at offset 12, and it reads 0 when data is shorter than 13 bytes.
    return data.size() < 13 ? 0 : data.getUnchecked (12);
}

juce::String WUJ_Program::getName()
{
    juce::String text;

    for (int i = 0; i < 12; ++i)
    {
        const int b = i < data.size() ? data.getUnchecked (i) : 0;
        // Any byte below 32, including a missing one, comes out as "A". The result is also stored
        // in name.
        text << (b >= 32 ? juce::String::charToString ((juce::juce_wchar) b) : juce::String ("A"));
    }

    name = text;
    return text;
}

void WUJ_Program::setName (const juce::String& newName)
{
    // When data is shorter than 12 bytes, the missing name bytes are appended rather than set in
    // place.
    name = newName.substring (0, 12).paddedRight (' ', 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto code = programNameCharCode (name[i]);

        if (i < data.size())
            data.setUnchecked (i, code);
        else
            data.add (code);
    }
}
