/*
 * Drives FileMan through its file chooser, reader and writers with a ScriptedModal that answers
 * choosers and questions in queued order and records what was shown. Inputs are built from the
 * factory generator's programs, as bare 316-byte records and as 376-byte program dumps. Importers
 * are checked by writing a file, answering the chooser with it and comparing what the load
 * returns. Saves are checked for file names, confirmation before replacing, and keeping the old
 * file when FileIO fails; the last test carries a bank view's saves from one processor's mirror
 * into another's.
 */
#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "core/FileIO.h"
#include "core/Platform.h"
#include "core/SysExPacking.h"
#include "library/FileMan.h"
#include "tools/factory/FactoryBankGenerator.h"
#include "support/TestPrograms.h"
#include "support/TestSupport.h"

using namespace brevix::test;

namespace
{
    // Every helper file lands in the files folder under the test home; a name such as
    // ../saves/mybank.fxb reaches a sibling folder.
    juce::File writeTestFile (const juce::String& name, const juce::MemoryBlock& content)
    {
        const auto file = testHome().getChildFile ("files").getChildFile (name);
        EXPECT_TRUE (FileIO::replaceFileContent (file, content.getData(), content.getSize()));
        return file;
    }

    juce::MemoryBlock asBlock (const juce::Array<juce::uint8>& bytes)
    {
        return juce::MemoryBlock (bytes.getRawDataPointer(), (size_t) bytes.size());
    }

    // The importers are fed our own factory programs, dumps made with the product's packer.
    juce::MemoryBlock factoryProgram (int index)
    {
        // Odd indices take the second model, even ones the first, and the slot wraps at 300: index
        // 5 gives the second model's slot 5, index 300 the first model's slot 0.
        return FactoryBankGenerator::makeProgram (index % 2 == 1, index % 300);
    }

    juce::MemoryBlock dumpOf (const juce::MemoryBlock& program, int number)
    {
        // The last two head bytes split the program number into 7-bit halves, low first, so number
        // 150 gives 22 and 1. The damaged cases below change byte 6 as the function byte, byte 2
        // as the channel byte and byte 1 as the manufacturer byte.
        const juce::uint8 head[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x4C, (juce::uint8) (number % 128), (juce::uint8) (number / 128) };
        const juce::uint8 end = 0xF7;
        return concatenate ({ juce::MemoryBlock (head, sizeof (head)), packProgramData (program), juce::MemoryBlock (&end, 1) });
    }

    juce::MemoryBlock programs (int count, int first = 0)
    {
        juce::MemoryBlock all;

        for (int i = 0; i < count; ++i)
        {
            const auto program = factoryProgram (first + i);
            all.append (program.getData(), program.getSize());
        }

        return all;
    }

    // Each dump is numbered by its position i in this block, not by first + i, while its content
    // comes from program first + i.
    juce::MemoryBlock dumps (int count, int first = 0)
    {
        juce::MemoryBlock all;

        for (int i = 0; i < count; ++i)
        {
            const auto dump = dumpOf (factoryProgram (first + i), i);
            all.append (dump.getData(), dump.getSize());
        }

        return all;
    }

    juce::MemoryBlock withByte (juce::MemoryBlock block, size_t position, juce::uint8 value)
    {
        block[position] = (char) value;
        return block;
    }

    //==========================================================================
    struct KindCase { int kind; const char* title; std::vector<const char*> wildcards; };

    // Each save kind is the matching load kind plus 100. Setting an unknown kind clears the
    // wildcards but keeps the previous title, as the last check shows.
    TEST (FileMan, FileKinds)
    {
        const KindCase cases[] = {
            { 1, "Load Single Zorvalin Program", { "*.zqprg", "*.syx" } },
            { 3, "Load Zorvalin Program Bank", { "*.zqubn", "*.syx" } },
            { 6, "Load Zorvalin Data", { "*.zqdat" } },
            { 10, "Load FX Preset Bank", { "*.fxb" } },
            { 11, "Load FX Preset", { "*.fxp" } },
            { 101, "Save Zorvalin Program", { "*.zqprg", "*.syx" } },
            { 103, "Save Zorvalin Program Bank", { "*.zqubn", "*.syx" } },
            { 106, "Save Zorvalin Data", { "*.zqdat" } },
            { 110, "Save FX Preset Bank", { "*.fxb" } },
            { 111, "Save FX Preset", { "*.fxp" } },
        };

        for (const auto& c : cases)
        {
            FileMan files;
            files.setFileType (c.kind);
            EXPECT_EQ (files.title, c.title) << c.kind;
            ASSERT_EQ (files.wildcards.size(), (int) c.wildcards.size()) << c.kind;

            for (size_t i = 0; i < c.wildcards.size(); ++i)
                EXPECT_EQ (files.wildcards[(int) i], c.wildcards[i]) << c.kind;
        }

        FileMan files;
        files.setFileType (6);
        files.setFileType (42);
        EXPECT_EQ (files.title, "Load Zorvalin Data");
        EXPECT_TRUE (files.wildcards.isEmpty());
    }

    // Chooser answers are queued before browsing: the first browse takes the chosen file, and the
    // second is cancelled and must leave chosenPath as it was.
    TEST (FileMan, OpenDialogFilterAndCancel)
    {
        ScriptedModal modal;
        const auto chosen = writeTestFile ("a.zqprg", factoryProgram (1));
        modal.answerChooser (chosen);
        modal.cancelChooser();

        FileMan files;
        ASSERT_TRUE (files.browse (FileMan::openMode, 1, {}));
        EXPECT_EQ (files.chosenPath, chosen.getFullPathName());

        EXPECT_FALSE (files.browse (FileMan::openMode, 10, {}));
        EXPECT_EQ (files.chosenPath, chosen.getFullPathName());

        ASSERT_EQ (modal.shownChoosers.size(), 2u);
        EXPECT_FALSE (modal.shownChoosers[0].forSaving);
        EXPECT_EQ (modal.shownChoosers[0].title, "Load Single Zorvalin Program");
        // An open chooser's filter string ends each wildcard with a semicolon, while the save
        // chooser checked further on gets the bare wildcard.
        EXPECT_EQ (modal.shownChoosers[0].filters, "*.zqprg;*.syx;");
        EXPECT_EQ (modal.shownChoosers[1].filters, "*.fxb;");

        // An unknown mode returns false without showing any chooser.
        EXPECT_FALSE (files.browse (97, 1, {}));
        EXPECT_EQ (modal.shownChoosers.size(), 2u);
    }

    struct SaveNameCase { const char* typed; const char* expected; };

    TEST (FileMan, SaveDialogAddsTheExtensionWhenNoneWasTyped)
    {
        // As these cases show, a one-character suffix such as .b does not count as an extension
        // and gets .fxb appended, a two-character one such as .ab is kept, and dots in folder
        // names are ignored.
        const SaveNameCase cases[] = { { "mybank", "mybank.fxb" }, { "mybank.b", "mybank.b.fxb" },
                                       { "mybank.ab", "mybank.ab" }, { "mybank.fxb", "mybank.fxb" },
                                       { "my.folder/mybank", "my.folder/mybank.fxb" },
                                       { "dir.x/mybank.b", "dir.x/mybank.b.fxb" } };

        for (const auto& c : cases)
        {
            ScriptedModal modal;
            const auto folder = testHome().getChildFile ("saves");
            modal.answerChooser (folder.getChildFile (c.typed));

            FileMan files;
            ASSERT_TRUE (files.browse (FileMan::saveMode, 110, "Zorvalin Preset Bank"));
            EXPECT_EQ (files.chosenPath, folder.getChildFile (c.expected).getFullPathName()) << c.typed;

            ASSERT_EQ (modal.shownChoosers.size(), 1u);
            EXPECT_TRUE (modal.shownChoosers[0].forSaving);
            EXPECT_EQ (modal.shownChoosers[0].filters, "*.fxb");
            // The chooser opens on the suggested name inside the settings folder, not in the
            // folder the answer comes from.
            EXPECT_EQ (modal.shownChoosers[0].initialFile, brevix::settingsFolder().getChildFile ("Zorvalin Preset Bank"));
        }
    }

    TEST (FileMan, ReadFileOfNothingIsEmptyAndEmptiesData)
    {
        FileMan files;
        files.data.add (1);
        const auto folder = testHome().getChildFile ("folder");
        ASSERT_TRUE (folder.createDirectory());

        // A folder, a missing file and an empty path all read as nothing, and the earlier content
        // of data is dropped rather than kept.
        EXPECT_TRUE (files.readFile (folder.getFullPathName()).isEmpty());
        EXPECT_TRUE (files.readFile (folder.getChildFile ("missing").getFullPathName()).isEmpty());
        EXPECT_TRUE (files.readFile ({}).isEmpty());
        EXPECT_TRUE (files.data.isEmpty());

        const auto file = writeTestFile ("three", bytes ({ 1, 2, 3 }));
        EXPECT_EQ (files.readFile (file.getFullPathName()).size(), 3);

        const auto empty = writeTestFile ("empty", {});
        files.data.add (1);
        // An existing but empty file also clears data that was set before the read.
        EXPECT_TRUE (files.readFile (empty.getFullPathName()).isEmpty());
        EXPECT_TRUE (files.data.isEmpty());
    }

    TEST (FileMan, ReadFileRefusesFilesOverOneMebibyte)
    {
        FileMan files;
        // A file of exactly maxReadSize bytes, which the check below shows is 1 << 20, is read
        // whole; one byte more and the read gives nothing.
        const auto largest = writeTestFile ("largest", juce::MemoryBlock ((size_t) FileMan::maxReadSize, true));
        EXPECT_EQ (files.readFile (largest.getFullPathName()).size(), 1 << 20);

        const auto tooLarge = writeTestFile ("too large", juce::MemoryBlock ((size_t) FileMan::maxReadSize + 1, true));
        EXPECT_TRUE (files.readFile (tooLarge.getFullPathName()).isEmpty());
    }

    // The chooser warned about the name as typed; the name with the extension added is another
    // file, and replacing it must be confirmed.
    TEST (FileMan, SaveAsksBeforeReplacingTheNameWithTheAddedExtension)
    {
        const auto folder = testHome().getChildFile ("saves");
        const auto existing = writeTestFile ("../saves/mybank.fxb", bytes ({ 7 }));
        ASSERT_TRUE (existing.existsAsFile());

        {
            ScriptedModal modal;
            modal.answerChooser (folder.getChildFile ("mybank"));
            // Declining the replace question makes browse return false and leaves chosenPath at
            // its earlier value.
            modal.answerQuestion (false);

            FileMan files;
            files.chosenPath = "/earlier";
            EXPECT_FALSE (files.browse (FileMan::saveMode, 110, "Zorvalin Preset Bank"));
            EXPECT_EQ (files.chosenPath, "/earlier");
            ASSERT_EQ (modal.shownQuestions.size(), 1u);
            EXPECT_EQ (modal.shownQuestions[0].title, "Save FX Preset Bank");
            EXPECT_TRUE (modal.shownQuestions[0].message.contains ("mybank.fxb")) << modal.shownQuestions[0].message;
            EXPECT_EQ (modal.shownQuestions[0].confirmText, "Replace");
        }

        {
            ScriptedModal modal;
            modal.answerChooser (folder.getChildFile ("mybank"));
            modal.answerQuestion (true);

            FileMan files;
            EXPECT_TRUE (files.browse (FileMan::saveMode, 110, "Zorvalin Preset Bank"));
            // Confirming returns the path with the added extension, which is the existing file.
            EXPECT_EQ (files.chosenPath, existing.getFullPathName());
        }

        // Typed with its extension, or a name that does not exist yet: no further question.
        for (auto* typed : { "mybank.fxb", "otherbank" })
        {
            ScriptedModal modal;
            modal.answerChooser (folder.getChildFile (typed));

            FileMan files;
            EXPECT_TRUE (files.browse (FileMan::saveMode, 110, "Zorvalin Preset Bank")) << typed;
            EXPECT_TRUE (modal.shownQuestions.empty()) << typed;
        }
    }

    //==========================================================================
    struct ImportCase
    {
        const char* name;
        juce::MemoryBlock file;
        juce::MemoryBlock expected;   // empty: rejected
    };

    // Every case is written under the same file name, so each overwrites the last; after the
    // cases, one cancelled chooser must give an empty result.
    template <typename Load>
    void runImports (const std::vector<ImportCase>& cases, Load load)
    {
        for (const auto& c : cases)
        {
            ScriptedModal modal;
            modal.answerChooser (writeTestFile ("import.bin", c.file));

            FileMan files;
            const auto result = asBlock (load (files));
            EXPECT_EQ (result.getSize(), c.expected.getSize()) << c.name;
            // (JUCE compares empty blocks with a null memcmp: only compare what holds bytes.)
            if (c.expected.getSize() > 0)
                EXPECT_TRUE (result == c.expected) << c.name;
        }

        ScriptedModal modal;
        modal.cancelChooser();
        FileMan files;
        EXPECT_TRUE (load (files).isEmpty()) << "cancelled";
    }

    TEST (FileMan, ProgramBankFiles)
    {
        const auto hundred = programs (100);
        auto badDump = dumps (100);
        // Each dump is 376 bytes and byte 6 is its function byte, so this damages only dump 42 of
        // 100; that one bad dump must reject the whole file.
        badDump[42 * 376 + 6] = 0x40;   // a current-program function in the middle

        // A bank is 100 records of 316 bytes (31600) or 100 dumps, and dumps come back as the bare
        // records; any extra byte rejects the file. Position 99 * 376 + 375 is the final byte of
        // the last dump, its F7.
        runImports ({ { "100 records", hundred, hundred },
                      { "100 dumps", dumps (100), hundred },
                      { "one byte more", concatenate ({ hundred, bytes ({ 0 }) }), {} },
                      { "one dump damaged", badDump, {} },
                      { "one dump without F7", withByte (dumps (100), 99 * 376 + 375, 0x00), {} },
                      { "empty", {}, {} } },
                    [] (FileMan& f) { return f.loadProgramBankFile(); });

        // The file's bytes stay with the object.
        ScriptedModal modal;
        modal.answerChooser (writeTestFile ("bank.zqubn", hundred));
        FileMan files;
        files.loadProgramBankFile();
        // Unlike the all-programs load further on, the bank load leaves the bytes it read in data.
        EXPECT_EQ (asBlock (files.data), hundred);
    }

    TEST (FileMan, SingleProgramFiles)
    {
        const auto program = factoryProgram (5);
        const auto dump = dumpOf (program, 17);
        // The framed record is 316 bytes: F0, the first 314 bytes of the program, then F7.
        const auto framed316 = concatenate ({ bytes ({ 0xF0 }), juce::MemoryBlock (program.getData(), 314), bytes ({ 0xF7 }) });
        const auto identityRequest = bytes ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 });
        ASSERT_EQ (extractFirstSysEx (framed316).getSize(), 316u) << "no F7 inside the framed record";

        // A framed record is returned whole with its F0 and F7, even after a leading byte, and
        // whatever follows it is ignored; a dump is returned as its 316-byte program. A bare
        // record, a different first message, a wrong function or manufacturer byte, an F0 with no
        // F7 and a file shorter than a record are rejected, while channel 16 and the
        // current-program dump are accepted.
        runImports ({ { "bare record starting with its name", program, {} },
                      { "framed record, whole file", framed316, framed316 },
                      { "framed record followed by more bytes", concatenate ({ framed316, juce::MemoryBlock (1000, true) }), framed316 },
                      { "framed record followed by a dump", concatenate ({ bytes ({ 0x00 }), framed316, dump }), framed316 },
                      { "another message before the dump", concatenate ({ identityRequest, dump }), {} },
                      { "program dump", dump, program },
                      { "program dump on channel 16", withByte (dump, 2, 0x3F), program },
                      { "current program dump", makeCurrentProgramDump (program), program },
                      { "dump followed by other messages", concatenate ({ bytes ({ 0x00, 0x01 }), dump, dumpOf (factoryProgram (9), 1) }), program },
                      { "wrong function byte", withByte (dump, 6, 0x41), {} },
                      { "other manufacturer", withByte (dump, 1, 0x43), {} },
                      { "F0 without a later F7", concatenate ({ bytes ({ 0xF0 }), juce::MemoryBlock (400, true) }), {} },
                      { "shorter than a program", juce::MemoryBlock (315, true), {} } },
                    [] (FileMan& f) { return f.loadProgramFile(); });
    }

    TEST (FileMan, DataFiles)
    {
        const auto all = programs (300);
        // Together with the 13-byte head, 300 records and this 39-byte tail form the factory image
        // layout checked in the factory bank tests.
        const auto head = juce::MemoryBlock ("ZorvalinData>", 13);
        const auto tail = juce::MemoryBlock ("<ZorvalinDataZorvalinData><ZorvalinData", 39);
        auto badDumps = dumps (300);
        // Offset 250 * 376 is the opening F0 of dump 250.
        badDumps[250 * 376] = 0x00;

        // Of the sizes that must fail, 94805 bytes matches no accepted length, 112801 is one byte
        // over 300 dumps of 376 bytes (112800), and 94484 is one record short of 94800.
        runImports ({ { "300 records", all, all },
                      { "factory layout", concatenate ({ head, all, tail }), all },
                      { "head and image exactly", concatenate ({ head, all }), all },
                      { "head and a cut image", juce::MemoryBlock (all.getSize() + 5), {} },
                      { "300 dumps", dumps (300), all },
                      { "300 dumps, one damaged", badDumps, {} },
                      { "one byte over the dumps", juce::MemoryBlock (112801, true), {} },
                      { "one program short", juce::MemoryBlock (all.getData(), 94484), {} } },
                    [] (FileMan& f) { return f.loadAllProgramsFile(); });

        ScriptedModal modal;
        modal.answerChooser (writeTestFile ("data.zqdat", all));
        FileMan files;
        // A data load returns all 94800 bytes but, unlike the bank load, leaves data empty.
        EXPECT_EQ (files.loadAllProgramsFile().size(), 94800);
        EXPECT_TRUE (files.data.isEmpty());
    }

    TEST (FileMan, WrittenFilesReadBack)
    {
        const auto program = factoryProgram (77);
        const auto hundred = programs (100, 3);
        const auto all = programs (300, 8);
        const auto folder = testHome().getChildFile ("out");

        // Answers are consumed in order: the three saves take the first three names and add their
        // extensions, and the three loads take the saved file names.
        ScriptedModal modal;
        modal.answerChooser (folder.getChildFile ("one"));
        modal.answerChooser (folder.getChildFile ("bank"));
        modal.answerChooser (folder.getChildFile ("all"));

        FileMan writer;
        ASSERT_TRUE (writer.saveProgramFile (dumpOf (program, 5), "Prog"));
        EXPECT_TRUE (writer.chosenPath.endsWith ("one.zqprg"));
        ASSERT_TRUE (writer.saveProgramBankFile (hundred, "Bank"));
        ASSERT_TRUE (writer.saveAllProgramsFile (all, "Data"));

        modal.answerChooser (folder.getChildFile ("one.zqprg"));
        modal.answerChooser (folder.getChildFile ("bank.zqubn"));
        modal.answerChooser (folder.getChildFile ("all.zqdat"));

        FileMan reader;
        // The program file was saved from a dump numbered 5, yet the load gives back only the
        // 316-byte program record.
        EXPECT_EQ (asBlock (reader.loadProgramFile()), program);
        EXPECT_EQ (asBlock (reader.loadProgramBankFile()), hundred);
        EXPECT_EQ (asBlock (reader.loadAllProgramsFile()), all);

        EXPECT_EQ (modal.shownChoosers[0].title, "Save Zorvalin Program");
        EXPECT_EQ (modal.shownChoosers[1].title, "Save Zorvalin Program Bank");
        EXPECT_EQ (modal.shownChoosers[2].title, "Save Zorvalin Data");
    }

    TEST (FileMan, WritersRefuseWrongContentWithoutAsking)
    {
        ScriptedModal modal;
        FileMan writer;
        // Content of the wrong shape is refused before any chooser opens: a bare record instead of
        // a dump, 99 records for a bank, 100 records for the whole data.
        EXPECT_FALSE (writer.saveProgramFile (factoryProgram (1), "x"));
        EXPECT_FALSE (writer.saveProgramBankFile (programs (99), "x"));
        EXPECT_FALSE (writer.saveAllProgramsFile (programs (100), "x"));
        EXPECT_TRUE (modal.shownChoosers.empty());

        modal.cancelChooser();
        // Content of the right size does show a chooser, and cancelling it gives false.
        EXPECT_FALSE (writer.saveAllProgramsFile (programs (300), "x"));
        EXPECT_EQ (modal.shownChoosers.size(), 1u);
    }
}

namespace
{
    //==========================================================================
    TEST (FileMan, SuggestedNamesAreMadeLegal)
    {
        struct Case { const char* suggested; const char* legal; };
        const Case cases[] = {
            { "BRASS/STR", "BRASS-STR" },
            { "A\\B:C*D?E\"F<G>H|I", "A-B-C-D-E-F-G-H-I" },
            { "  WARM PAD  ", "WARM PAD" },
            { "..", "Zorvalin" },
            { ".hidden", "hidden" },
            { "../../etc", "-..-etc" },
            { "", "Zorvalin" },
            { "   ", "Zorvalin" },
            { "TAB\tNAME", "TAB-NAME" },
            { "Zorvalin Data", "Zorvalin Data" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (FileMan::legalFileName (c.suggested), c.legal) << c.suggested;

        EXPECT_EQ (FileMan::legalFileName ("/", "Program"), "-");
        EXPECT_EQ (FileMan::legalFileName ("", "Program"), "Program");
    }

    TEST (FileMan, SaveChooserStartsWithTheLegalNameInTheSettingsFolder)
    {
        ScriptedModal modal;
        modal.cancelChooser();

        FileMan writer;
        EXPECT_FALSE (writer.saveProgramFile (dumpOf (factoryProgram (3), 150), "BRASS/STR"));
        EXPECT_FALSE (writer.writeFailed) << "a cancelled chooser is no failed write";

        ASSERT_EQ (modal.shownChoosers.size(), 1u);
        EXPECT_TRUE (modal.shownChoosers[0].forSaving);
        // The slash in the suggested name is replaced before the name becomes the chooser's
        // initial file.
        EXPECT_EQ (modal.shownChoosers[0].initialFile, brevix::settingsFolder().getChildFile ("BRASS-STR"));
        EXPECT_EQ (modal.shownChoosers[0].initialFile.getParentDirectory(), brevix::settingsFolder());
    }

    TEST (FileMan, AFailedSaveKeepsTheOldFile)
    {
        const auto folder = testHome().getChildFile ("keep");
        const auto target = folder.getChildFile ("bank.zqubn");
        const auto old = programs (100, 40);
        ASSERT_TRUE (FileIO::replaceFileContent (target, old.getData(), old.getSize()));

        ScriptedModal modal;
        // Two answers are queued because the failed save and the retry each open the chooser.
        modal.answerChooser (target);
        modal.answerChooser (target);

        FileMan writer;
        // The hook fails this save after its temporary file is made, so writeFailed is set and the
        // old bank must survive with no file left beside it.
        FileIO::failNextReplaceAfterTemporaryFile();
        EXPECT_FALSE (writer.saveProgramBankFile (programs (100, 70), "Bank"));
        EXPECT_TRUE (writer.writeFailed);

        juce::MemoryBlock kept;
        ASSERT_TRUE (target.loadFileAsData (kept));
        EXPECT_EQ (kept, old);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0) << "no temporary file left";

        // The next save goes through and replaces the file whole.
        EXPECT_TRUE (writer.saveProgramBankFile (programs (100, 70), "Bank"));
        // A successful save clears writeFailed, so the flag reflects only the latest save.
        EXPECT_FALSE (writer.writeFailed);
        juce::MemoryBlock replaced;
        ASSERT_TRUE (target.loadFileAsData (replaced));
        EXPECT_EQ (replaced, programs (100, 70));

        // A folder in the file's place cannot be written.
        const auto blocked = folder.getChildFile ("blocked.zqdat");
        ASSERT_TRUE (blocked.createDirectory());
        // The chooser returns a folder as the target, so the write fails, writeFailed is set and
        // the folder stays.
        modal.answerChooser (blocked);
        EXPECT_FALSE (writer.saveAllProgramsFile (programs (300), "Data"));
        EXPECT_TRUE (writer.writeFailed);
        EXPECT_TRUE (blocked.isDirectory());
    }

    // What the bank view's saves hand the writers (a slot as its numbered dump, a bank, the whole
    // mirror) comes back byte for byte through the matching loads, into the mirror of another
    // plug-in.
    TEST (FileMan, MirrorSavesLoadBackIntoAMirror)
    {
        BrevixAudioProcessor source, target;
        auto& from = source.model;
        auto& to = target.model;
        // The source mirror holds programs 100 to 399 of the generator sequence and gets one
        // renamed slot whose name must be made legal.
        ASSERT_TRUE (from.replaceMirrorPrograms (programs (300, 100)));
        from.deviceBank->setProgramName (150, "BRASS/STR");
        // The target starts from its factory bank so that the bank import can be seen to change
        // only its own slots.
        to.deviceBank->loadFactoryBank();

        const auto folder = testHome().getChildFile ("mirror");
        ScriptedModal modal;

        // Three save answers, then three load answers, consumed in that order.
        for (auto name : { "slot", "bank", "data", "slot.zqprg", "bank.zqubn", "data.zqdat" })
            modal.answerChooser (folder.getChildFile (name));

        FileMan writer;
        const auto slot = from.copyMirrorPrograms (150, 1);
        // Dump number 150 is split as 22 + 1 * 128 into head bytes 7 and 8.
        const auto dump = from.buildProgramDump (slot, 150);
        ASSERT_EQ (dump.getSize(), 376u);
        EXPECT_EQ (static_cast<const juce::uint8*> (dump.getData())[7], 22);
        EXPECT_EQ (static_cast<const juce::uint8*> (dump.getData())[8], 1);
        ASSERT_TRUE (writer.saveProgramFile (dump, from.mirrorProgramName (150)));
        ASSERT_TRUE (writer.saveProgramBankFile (from.copyMirrorPrograms (200, 100), "USER 201-300"));
        // The files hold 376 bytes for the dump, 100 * 316 for the bank and 300 * 316 for the
        // whole data, as checked below.
        ASSERT_TRUE (writer.saveAllProgramsFile (from.getDeviceBankData(), "Zorvalin Data"));

        EXPECT_EQ (modal.shownChoosers[0].initialFile.getFileName(), "BRASS-STR");
        EXPECT_EQ (folder.getChildFile ("slot.zqprg").getSize(), 376);
        EXPECT_EQ (folder.getChildFile ("bank.zqubn").getSize(), 31600);
        EXPECT_EQ (folder.getChildFile ("data.zqdat").getSize(), 94800);

        FileMan reader;
        EXPECT_EQ (asBlock (reader.loadProgramFile()), slot);
        // Importing as bank 2 fills slots 200 to 299: those now match the source, while 0 to 199
        // keep the target's factory content and differ.
        ASSERT_TRUE (to.importMirrorBank (2, asBlock (reader.loadProgramBankFile())));
        EXPECT_EQ (to.copyMirrorPrograms (200, 100), from.copyMirrorPrograms (200, 100));
        EXPECT_NE (to.copyMirrorPrograms (0, 200), from.copyMirrorPrograms (0, 200));
        // Replacing the whole mirror from the data file makes both processors' bank data equal.
        ASSERT_TRUE (to.replaceMirrorPrograms (asBlock (reader.loadAllProgramsFile())));
        EXPECT_EQ (to.getDeviceBankData(), from.getDeviceBankData());
    }
}
