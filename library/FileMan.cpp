/*
 * Runs the file dialogs for program, bank and data files and converts between their stored layouts
 * and raw 316-byte programs. Each loader calls browse, which sets the kind's title and wildcards
 * through setFileType and stores the choice in chosenPath, then reads the file with readFile and
 * accepts it only by exact size or by valid program dumps. Each saver checks the content's size
 * first, then saveWith browses and replaces the file, recording a failed write in writeFailed.
 * title, wildcards and chosenPath persist between calls on the same object.
 */
#include "FileMan.h"

#include "../core/FileIO.h"
#include "../core/Platform.h"
#include "../core/SysExPacking.h"

namespace
{
    constexpr int programSize = 316;
    constexpr int dumpSize = SysExPacking::programDumpSize;
    // 100 programs make 31,600 bytes; 300 make 94,800.
    constexpr int bankSize = 100 * programSize;
    constexpr int dataSize = 300 * programSize;
    constexpr int dataHeadSize = 13;

    const juce::String deviceName ("Zorvalin");

    // Every dump must be a real program dump; one bad dump rejects the whole file.
    juce::Array<juce::uint8> unpackAllDumps (const juce::Array<juce::uint8>& bytes, int count)
    {
        // Callers pass bytes holding exactly count dumps; dump i starts at i * dumpSize, and the
        // programs are appended in file order.
        juce::Array<juce::uint8> programs;

        for (int i = 0; i < count; ++i)
        {
            auto* dump = bytes.getRawDataPointer() + i * dumpSize;

            if (! isProgramDump (dump, (size_t) dumpSize))
                return {};

            const auto program = unpackProgramDump (dump, (size_t) dumpSize);
            programs.addArray (static_cast<const juce::uint8*> (program.getData()), (int) program.getSize());
        }

        return programs;
    }
}

FileMan::FileMan() = default;
FileMan::~FileMan() = default;

void FileMan::setFileType (int kind)
{
    // Cleared first, so an unknown kind leaves no wildcards (browse then falls back to "*") while
    // title keeps its previous text.
    wildcards.clear();

    switch (kind)
    {
        case 1:   title = "Load Single " + deviceName + " Program";  wildcards.add ("*" + juce::String (".zqprg")); wildcards.add ("*.syx"); break;
        case 3:   title = "Load " + deviceName + " Program Bank";    wildcards.add ("*" + juce::String (".zqubn")); wildcards.add ("*.syx"); break;
        case 6:   title = "Load " + deviceName + " Data";            wildcards.add ("*" + juce::String (".zqdat")); break;
        case 10:  title = "Load FX Preset Bank";                     wildcards.add ("*" + juce::String (".fxb")); break;
        case 11:  title = "Load FX Preset";                          wildcards.add ("*" + juce::String (".fxp")); break;
        case 101: title = "Save " + deviceName + " Program";         wildcards.add ("*" + juce::String (".zqprg")); wildcards.add ("*.syx"); break;
        case 103: title = "Save " + deviceName + " Program Bank";    wildcards.add ("*" + juce::String (".zqubn")); wildcards.add ("*.syx"); break;
        case 106: title = "Save " + deviceName + " Data";            wildcards.add ("*" + juce::String (".zqdat")); break;
        case 110: title = "Save FX Preset Bank";                     wildcards.add ("*" + juce::String (".fxb")); break;
        case 111: title = "Save FX Preset";                          wildcards.add ("*" + juce::String (".fxp")); break;
        default:  break;
    }
}

bool FileMan::browse (int mode, int kind, const juce::String& defaultFileName)
{
    setFileType (kind);

    // setFileType has already run, so even a refused mode changes title and wildcards.
    if (mode != openMode && mode != saveMode)
        return false;

    juce::String filter;

    if (mode == openMode)
    {
        // The open filter ends with a separator ("*.zqprg;*.syx;"); the save filter does not
        // ("*.zqprg;*.syx").
        for (auto& pattern : wildcards)
            filter << pattern << ";";
    }
    else
    {
        filter = wildcards.joinIntoString (";");
    }

    if (filter.trim().isEmpty())
        filter = "*";

    juce::File result;

    if (mode == openMode)
    {
        if (! brevix::modalDriver().chooseFile (false, title, juce::File(), filter, result))
            return false;

        chosenPath = result.getFullPathName();
        return true;
    }

    const auto initialFile = brevix::settingsFolder().getChildFile (legalFileName (defaultFileName));

    if (! brevix::modalDriver().chooseFile (true, title, initialFile, filter, result))
        return false;

    auto path = result.getFullPathName();

    // A name typed without a proper extension gets the kind's own.
    const auto fileName = result.getFileName();
    const int dot = fileName.lastIndexOfChar ('.');
    const auto extension = dot >= 0 ? fileName.substring (dot) : juce::String();

    // The extension includes its dot, so only a name with no extension or a one-letter one is
    // extended: "bank" becomes "bank.zqprg", "bank.x" becomes "bank.x.zqprg", while "bank.sy" is
    // kept.
    if (extension.length() < 3 && ! wildcards.isEmpty())
    {
        // wildcards[0] without its "*" is the kind's own extension, which setFileType always lists
        // first.
        const juce::File extended (path + wildcards[0].substring (1));
        path = extended.getFullPathName();

        if (extended.exists()
            && ! brevix::modalDriver().askQuestion (title, "\"" + extended.getFileName() + "\" already exists. Replace it?",
                                                    "Replace", "Cancel"))
            return false;
    }

    chosenPath = path;
    return true;
}

juce::Array<juce::uint8> FileMan::readFile (const juce::String& path)
{
    data.clear();

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    const juce::File file (path);

    // The size is checked before any byte is read, so an oversized file is never loaded.
    if (file.getSize() > maxReadSize)
        return {};

    const auto block = FileIO::readWholeFile (file);
    juce::Array<juce::uint8> bytes;
    bytes.addArray (static_cast<const juce::uint8*> (block.getData()), (int) block.getSize());
    return bytes;
}

//==============================================================================
juce::Array<juce::uint8> FileMan::loadProgramBankFile()
{
    if (! browse (openMode, 3, {}))
        return {};

    // data keeps the file's bytes after this call, because the emptied data from readFile is
    // replaced here.
    data = readFile (chosenPath);

    // A raw bank of exactly 31,600 bytes is returned as it is; otherwise only exactly 100 dumps
    // are accepted, each one checked.
    if (data.size() == bankSize)
        return data;

    if (data.size() == 100 * dumpSize)
        return unpackAllDumps (data, 100);

    return {};
}

juce::Array<juce::uint8> FileMan::loadProgramFile()
{
    if (! browse (openMode, 1, {}))
        return {};

    data = readFile (chosenPath);

    // Anything shorter than one raw program is refused before any parsing.
    if (data.size() < programSize)
        return {};

    // Only the first SysEx message counts: a bare record (no F0) is no program file, and a
    // 316-byte message is a framed record, whatever follows it.
    const auto span = extractFirstSysEx (data.getRawDataPointer(), (size_t) data.size());
    juce::Array<juce::uint8> result;

    if (span.getSize() == (size_t) programSize)
    {
        result.addArray (static_cast<const juce::uint8*> (span.getData()), programSize);
        return result;
    }

    // Any other length must pass as a program dump before it is unpacked.
    if (! isProgramDump (span))
        return {};

    const auto program = unpackProgramDump (span);
    result.addArray (static_cast<const juce::uint8*> (program.getData()), (int) program.getSize());
    return result;
}

juce::Array<juce::uint8> FileMan::loadAllProgramsFile()
{
    if (! browse (openMode, 6, {}))
        return {};

    // Uses a local copy, so data stays empty after this loader.
    const auto bytes = readFile (chosenPath);

    if (bytes.size() == dataSize)
        return bytes;

    // A 13-byte head, then the image; the file must hold the whole image.
    if (bytes.size() >= dataHeadSize + dataSize && bytes.size() < 300 * dumpSize)
    {
        // Bytes after the 94,800-byte image are ignored; the upper bound leaves a file of exactly
        // 300 dumps, which is larger, to the branch below.
        juce::Array<juce::uint8> image;
        image.addArray (bytes.getRawDataPointer() + dataHeadSize, dataSize);
        return image;
    }

    if (bytes.size() == 300 * dumpSize)
        return unpackAllDumps (bytes, 300);

    return {};
}

juce::String FileMan::legalFileName (const juce::String& suggested, const juce::String& fallback)
{
    juce::String name;

    for (auto character : suggested)
    {
        // Control characters, DEL and the path and wildcard characters each become one "-": "A:B"
        // gives "A-B".
        const bool refused = character < 32 || character == 127
                             || juce::String ("/\\:*?\"<>|").containsChar (character);
        name << (refused ? juce::juce_wchar ('-') : character);
    }

    name = name.trim();

    // Leading dots go one by one together with the blanks after them: ". . name" gives "name".
    while (name.startsWithChar ('.'))
        name = name.substring (1).trimStart();

    return name.isEmpty() ? fallback : name;
}

//==============================================================================
bool FileMan::saveWith (int kind, const juce::String& defaultFileName, const juce::MemoryBlock& content)
{
    // Reset before browsing, so a cancel leaves writeFailed false and only a failed replace sets
    // it.
    writeFailed = false;

    if (! browse (saveMode, kind, defaultFileName))
        return false;

    writeFailed = ! FileIO::replaceFileContent (juce::File (chosenPath), content.getData(), content.getSize());
    return ! writeFailed;
}

bool FileMan::saveProgramFile (const juce::MemoryBlock& programDump, const juce::String& defaultFileName)
{
    // Reset before validation, so content of the wrong layout returns false without flagging a
    // write failure.
    writeFailed = false;

    // The content must be exactly one program dump in size and pass isProgramDump before any
    // dialog opens.
    if (programDump.getSize() != (size_t) dumpSize || ! isProgramDump (programDump))
        return false;

    return saveWith (101, defaultFileName, programDump);
}

bool FileMan::saveProgramBankFile (const juce::MemoryBlock& hundredPrograms, const juce::String& defaultFileName)
{
    writeFailed = false;

    if (hundredPrograms.getSize() != (size_t) bankSize)
        return false;

    return saveWith (103, defaultFileName, hundredPrograms);
}

bool FileMan::saveAllProgramsFile (const juce::MemoryBlock& allPrograms, const juce::String& defaultFileName)
{
    writeFailed = false;

    if (allPrograms.getSize() != (size_t) dataSize)
        return false;

    return saveWith (106, defaultFileName, allPrograms);
}
