/*
 * Tests the file that mirrors the synthesizer's 300 programs (300 × 316 = 94800 bytes). The
 * settings record chooses the model, and the model chooses the file name. Construction reads the
 * mirror and accepts only a file of at least 94800 bytes that is less than one further program
 * longer. Destruction writes the mirror back under the model's own name, and only when the bytes
 * changed or the file is gone. A write that fails keeps the old file.
 */
#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "core/MidiCntrState.h"
#include "core/Platform.h"
#include "support/TestSupport.h"

namespace
{
    void selectModel (bool secondModel)
    {
        // A 400-byte settings record, zero-filled apart from the bytes set below; byte 211 is the
        // one that selects the model.
        juce::MemoryBlock record (400, true);
        record[3] = 100;
        record[11] = 1;
        record[211] = (char) (secondModel ? 1 : 0);
        record[222] = 100;
        // A fatal assertion in this void helper returns only from the helper, so the calling test
        // goes on.
        ASSERT_TRUE (FileIO::replaceFileContent (settingsFilePath(), record.getData(), record.getSize()));
    }

    juce::MemoryBlock mirrorOfLength (int length)
    {
        // Each 316-byte run gets one letter, cycling through 20 letters: byte 316 × 5 = 1580 gives
        // i / 316 = 5, so 'a' + 5 = 'f', and byte 316 × 20 wraps back to 'a'.
        juce::MemoryBlock block ((size_t) length);

        for (int i = 0; i < length; ++i)
            block[(size_t) i] = (char) ('a' + (i / 316) % 20);

        return block;
    }

    TEST (BankMirror, FileNamePerModel)
    {
        EXPECT_EQ (bankFilePath (false).getFileName(), "Zorvalin_data.dat");
        EXPECT_EQ (bankFilePath (true).getFileName(), "Zorvalin_Yoq_data.dat");
        EXPECT_EQ (bankFilePath (true).getParentDirectory(), brevix::settingsFolder());
    }

    struct LengthCase { int length; bool accepted; };

    TEST (BankMirror, StartUpTakesOnlyThreeHundredWholePrograms)
    {
        // 94799 is one byte short, 94800 is exact, 95115 is 94800 + 315 and 95116 is 94800 + 316,
        // a whole extra program.
        const LengthCase cases[] = { { 94799, false }, { 94800, true }, { 95115, true }, { 95116, false } };

        for (const auto& c : cases)
        {
            for (bool second : { false, true })
            {
                // Each case starts from an empty settings folder, so no earlier file or settings
                // record can leak into it.
                brevix::test::testSettingsFolder().deleteRecursively();
                selectModel (second);
                const auto file = mirrorOfLength (c.length);
                ASSERT_TRUE (FileIO::replaceFileContent (bankFilePath (second), file.getData(), file.getSize()));

                MidiCntrState model;
                ASSERT_EQ (model.secondModel, second);
                const auto image = model.getDeviceBankData();
                // The image is 94800 bytes whether or not the file was taken.
                ASSERT_EQ (image.getSize(), 94800u);

                if (c.accepted)
                    EXPECT_EQ (image, juce::MemoryBlock (file.getData(), 94800)) << c.length;
                else
                    EXPECT_NE ((char) image[316 * 5], 'f') << c.length;
            }
        }
    }

    TEST (BankMirror, TeardownWritesTheImageUnderTheModelsName)
    {
        for (bool second : { false, true })
        {
            brevix::test::testSettingsFolder().deleteRecursively();
            selectModel (second);

            {
                MidiCntrState model;
                // The model is destroyed at the closing brace, and that writes the mirror.
                model.deviceBank->setProgramName (299, "LAST ONE");
            }

            const auto written = FileIO::readWholeFile (bankFilePath (second));
            ASSERT_EQ (written.getSize(), 94800u);
            // Slot 299 starts at 299 × 316 = 94484, the last program in the image.
            EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (written.getData()) + 299 * 316, 8), "LAST ONE");
            EXPECT_FALSE (bankFilePath (! second).exists());

            // And the next start reads it back.
            MidiCntrState again;
            EXPECT_EQ (again.deviceBank->getProgramName (299), "LAST ONE");
        }
    }

    // The first scope writes a mirror holding "KEEP ME"; the second model changes it and then its
    // write is made to fail.
    TEST (BankMirror, AFailedWriteKeepsTheOldMirror)
    {
        {
            MidiCntrState model;
            model.deviceBank->setProgramName (0, "KEEP ME");
        }

        MidiCntrState model;
        model.deviceBank->setProgramName (0, "NOT WRITTEN");
        FileIO::failNextReplaceAfterTemporaryFile();
        model.saveBankFile();

        const auto onDisk = FileIO::readWholeFile (bankFilePath (model.secondModel));
        ASSERT_EQ (onDisk.getSize(), 94800u);
        // The file still holds the first model's bytes, not "NOT WRITTEN".
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (onDisk.getData()), 7), "KEEP ME");
    }

    // Hosts open and close plug-ins often (a scan loads each one): a file is written only when
    // its bytes differ from what was read or last written, or when it is gone.
    TEST (BankMirror, ClosingWithoutAChangeWritesNeitherFile)
    {
        bool secondModel = false;

        {
            MidiCntrState model;     // writes both files: neither was there
            secondModel = model.secondModel;
        }

        const auto settingsFile = settingsFilePath();
        const auto mirrorFile = bankFilePath (secondModel);
        ASSERT_TRUE (settingsFile.existsAsFile() && mirrorFile.existsAsFile());

        // Each write puts a new file in place, with an identity of its own.
        const auto settingsId = settingsFile.getFileIdentifier();
        const auto mirrorId = mirrorFile.getFileIdentifier();

        {
            MidiCntrState model;
        }

        EXPECT_EQ (settingsFile.getFileIdentifier(), settingsId) << "the settings file was rewritten";
        EXPECT_EQ (mirrorFile.getFileIdentifier(), mirrorId) << "the mirror was rewritten";

        {
            MidiCntrState model;
            // Byte 30 of the settings is read back below as 4, which shows the changed settings
            // were written.
            model.setSettingsByte (30, 0x04);
            model.deviceBank->setProgramName (5, "CHANGED");
        }

        EXPECT_NE (settingsFile.getFileIdentifier(), settingsId);
        EXPECT_NE (mirrorFile.getFileIdentifier(), mirrorId);
        EXPECT_EQ ((int) FileIO::readWholeFile (settingsFile)[30], 4);

        // A file that went missing is written again, changed or not.
        ASSERT_TRUE (mirrorFile.deleteFile());

        {
            MidiCntrState model;
        }

        // The deleted mirror is rewritten at full size even though nothing changed.
        EXPECT_EQ (FileIO::readWholeFile (mirrorFile).getSize(), 94800u);
    }
}
