#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The file chooser of the program's file commands, with the table of the program's file kinds, and
// the importers and writers of program, bank and data files. A short-lived local object; never shown.
class FileMan : public juce::Component
{
public:
    static constexpr int openMode = 98;
    static constexpr int saveMode = 99;

    // No file of the program is anywhere near this; anything larger is refused unread.
    static constexpr juce::int64 maxReadSize = 1 << 20;

    FileMan();
    ~FileMan() override;

    // Title and wildcards of a file kind (1 program, 3 program bank, 6 data, 10/11 preset bank and
    // preset, 100 + kind the save variants).
    void setFileType (int kind);

    // Runs the chooser modally; true when a file was chosen, its path then in chosenPath. A save
    // whose typed name got the kind's extension asks before that other name is overwritten (the
    // chooser only warned about the name as typed); declining counts as cancelling. The chooser
    // starts in the settings folder with the default name made legal (legalFileName).
    bool browse (int mode, int kind, const juce::String& defaultFileName);

    // A name that stays one file name in the folder: path separators, characters that some file
    // systems refuse and control characters become "-", leading dots and surrounding blanks go;
    // nothing left gives the fallback. "BRASS/STR" gives "BRASS-STR".
    static juce::String legalFileName (const juce::String& suggested, const juce::String& fallback = "Zorvalin");

    // The whole file, or nothing for an empty path, a folder, a missing or unreadable file, or a
    // file larger than maxReadSize (refused before reading). Empties `data`.
    juce::Array<juce::uint8> readFile (const juce::String& path);

    // Importers: each asks for a file and returns its programs (316, 31,600 or 94,800 bytes), or an
    // empty array when the user cancels or the file does not hold what it should.
    juce::Array<juce::uint8> loadProgramFile();
    juce::Array<juce::uint8> loadProgramBankFile();
    juce::Array<juce::uint8> loadAllProgramsFile();

    // Writers, in layouts the importers take back: a program as its 376-byte program dump, a bank as
    // 100 raw programs, data as the 300 raw programs. Each writes a temporary file and renames it
    // over the target, so a failed write leaves the old file as it was. False when cancelled, the
    // content is not of that layout, or the file could not be written; writeFailed tells the last
    // case apart (the user chose a file and it was not written), for a message to the user.
    bool saveProgramFile (const juce::MemoryBlock& programDump, const juce::String& defaultFileName);
    bool saveProgramBankFile (const juce::MemoryBlock& hundredPrograms, const juce::String& defaultFileName);
    bool saveAllProgramsFile (const juce::MemoryBlock& allPrograms, const juce::String& defaultFileName);

    juce::Array<juce::uint8> data;
    juce::String chosenPath;
    bool writeFailed = false;
    juce::String title;
    juce::StringArray wildcards;

private:
    bool saveWith (int kind, const juce::String& defaultFileName, const juce::MemoryBlock& content);

    JUCE_DECLARE_NON_COPYABLE (FileMan)
};
