/*
 * Exercises FileIO::readWholeFile and FileIO::replaceFileContent on files under the test settings
 * folder. Reads of anything that is not a file give an empty block. A replace either leaves the
 * new content in place with no temporary file beside it or, when it fails, leaves the old content
 * untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/FileIO.h"
#include "support/TestSupport.h"

namespace
{
    TEST (FileIO, ReadingNothingOrAFolderGivesNoBytes)
    {
        const auto folder = brevix::test::testSettingsFolder();
        ASSERT_TRUE (folder.createDirectory());

        EXPECT_EQ (FileIO::readWholeFile (folder).getSize(), 0u);
        EXPECT_EQ (FileIO::readWholeFile (folder.getChildFile ("missing.dat")).getSize(), 0u);
        EXPECT_EQ (FileIO::readWholeFile (juce::File()).getSize(), 0u);
    }

    TEST (FileIO, ReplaceCreatesTheFolderAndLeavesNoTemporaryFile)
    {
        const auto file = brevix::test::testSettingsFolder().getChildFile ("a.dat");
        const char first[] = "first";
        const char second[] = "second!";

        ASSERT_TRUE (FileIO::replaceFileContent (file, first, 5));
        EXPECT_EQ (FileIO::readWholeFile (file), juce::MemoryBlock (first, 5));

        ASSERT_TRUE (FileIO::replaceFileContent (file, second, 7));
        EXPECT_EQ (FileIO::readWholeFile (file), juce::MemoryBlock (second, 7));
        // Exactly one visible entry and no dot-named file remain after two replaces, so the
        // temporary file the replace writes through is gone.
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                     | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
    }

    TEST (FileIO, AFailedWriteKeepsTheOldFile)
    {
        // Root can write into a folder without write permission, so the failure this test needs
        // could not happen.
        if (geteuid() == 0)
            GTEST_SKIP() << "root ignores folder permissions";

        const auto file = brevix::test::testSettingsFolder().getChildFile ("b.dat");
        ASSERT_TRUE (FileIO::replaceFileContent (file, "old", 3));

        const auto folder = file.getParentDirectory().getFullPathName();
        // Mode 0500 leaves the folder readable but not writable, so no new file can be made inside
        // it; the mode is set back to 0700 before the read so the folder can be cleaned up later.
        ASSERT_EQ (chmod (folder.toRawUTF8(), 0500), 0);
        EXPECT_FALSE (FileIO::replaceFileContent (file, "new!", 4));
        chmod (folder.toRawUTF8(), 0700);

        EXPECT_EQ (FileIO::readWholeFile (file), juce::MemoryBlock ("old", 3));
    }

    TEST (FileIO, AFailedRenameKeepsTheOldFileAndCleansUp)
    {
        const auto file = brevix::test::testSettingsFolder().getChildFile ("d.dat");
        ASSERT_TRUE (FileIO::replaceFileContent (file, "old", 3));

        // The hook makes only the next replace fail after its temporary file is written; the later
        // successful replace shows it does not persist.
        FileIO::failNextReplaceAfterTemporaryFile();
        EXPECT_FALSE (FileIO::replaceFileContent (file, "new!", 4));
        EXPECT_EQ (FileIO::readWholeFile (file), juce::MemoryBlock ("old", 3));
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

        EXPECT_TRUE (FileIO::replaceFileContent (file, "new!", 4));
        EXPECT_EQ (FileIO::readWholeFile (file), juce::MemoryBlock ("new!", 4));
    }

    TEST (FileIO, AFolderInTheWayIsNotReplaced)
    {
        const auto file = brevix::test::testSettingsFolder().getChildFile ("c.dat");
        ASSERT_TRUE (file.createDirectory());
        // A directory at the target path makes the replace fail and is left as it was.
        EXPECT_FALSE (FileIO::replaceFileContent (file, "x", 1));
        EXPECT_TRUE (file.isDirectory());
    }
}
