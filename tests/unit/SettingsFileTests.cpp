/*
 * Tests the 400-byte settings record that each MidiCntrState reads on construction and writes back
 * when it closes or when loadSettings (1) is called, as these cases use it. defaultRecord gives
 * the expected byte image of a first start, writeSettingsFile plants a file before a model is
 * built, and settingsFileBytes reads what was left behind. Each test sets up the file, runs one or
 * more model or processor lifetimes, then compares bytes. The cases cover the file's location and
 * defaults, repairs made at load, two instances merging into one file, files of the wrong length,
 * failed saves, and values derived from the record.
 */
#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "core/FileIO.h"
#include "core/MidiCntrState.h"
#include "support/TestSupport.h"

#include <functional>

namespace
{
    // Zero everywhere except the listed bytes. Bytes 30..31 (0x03E8 = 1000) make the big-endian
    // int at 28 read 1000, the zoom of 1.0 in the ZoomFactor cases. Bytes 68..71 stay zero, so the
    // default carries no latency marker.
    juce::MemoryBlock defaultRecord()
    {
        juce::MemoryBlock expected (400, true);
        expected[0] = expected[1] = expected[2] = (char) 0xFF;
        expected[3] = 100;
        expected[11] = 1;
        expected[30] = 0x03;
        expected[31] = (char) 0xE8;
        expected[63] = 1;
        expected[211] = 1;
        expected[222] = 100;
        return expected;
    }

    // An ASSERT in a void helper returns from the helper only, so the calling test goes on after a
    // failed write and fails later on the bytes.
    void writeSettingsFile (const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (FileIO::replaceFileContent (settingsFilePath(), bytes.getData(), bytes.getSize()));
    }

    juce::MemoryBlock settingsFileBytes()
    {
        return FileIO::readWholeFile (settingsFilePath());
    }

    TEST (SettingsFile, LivesInTheSettingsFolder)
    {
        EXPECT_EQ (settingsFilePath(), brevix::test::testHome().getChildFile (".config/BrevixPrefs/Zorvalin_plugst.dat"));

        // The folder is looked up once per home folder, and follows a change of it.
        const auto otherHome = brevix::test::testHome().getChildFile ("other");
        // HOME is saved and put back before any expectation, so the rest of the run keeps the test
        // home. The lookup in between must see the changed variable rather than a path kept from
        // the first call.
        const juce::String home (std::getenv ("HOME"));
        setenv ("HOME", otherHome.getFullPathName().toRawUTF8(), 1);
        const auto moved = settingsFilePath();
        setenv ("HOME", home.toRawUTF8(), 1);

        EXPECT_EQ (moved, otherHome.getChildFile (".config/BrevixPrefs/Zorvalin_plugst.dat"));
        // Once HOME is restored the path returns to the test home, so the folder found for the
        // other home is not kept.
        EXPECT_EQ (settingsFilePath(), brevix::test::testHome().getChildFile (".config/BrevixPrefs/Zorvalin_plugst.dat"));
    }

    TEST (SettingsFile, FirstStartWritesTheDefaultsAtOnce)
    {
        // The file already holds the default bytes while the model is still alive, before any
        // close could have saved it.
        MidiCntrState model;
        EXPECT_EQ (settingsFileBytes(), defaultRecord());

        EXPECT_EQ ((int) model.midiChannel, 1);
        EXPECT_FALSE ((bool) model.clockOutputOn);
        EXPECT_TRUE ((bool) model.programChangeAsAutomation);
        EXPECT_EQ (model.getZoomFactor(), 1.0f);
        EXPECT_TRUE (model.secondModel);
        // Bytes 220 and 221 default to 0, and the velocity byte at 222 defaults to 100.
        EXPECT_EQ (model.getSettingsByte (220), 0);
        EXPECT_EQ (model.getSettingsByte (221), 0);
        EXPECT_EQ (model.getSettingsByte (222), 100);
    }

    // Start-up repairs its record (channel 1, the latency block) at every start; they are no change
    // of the user's, so closing a first start writes the file no second time.
    TEST (SettingsFile, AFirstStartWritesTheFileOnce)
    {
        {
            BrevixAudioProcessor processor;
            EXPECT_EQ ((int) processor.model.midiChannel, 1);
            // The marker 333 at 68 is in memory only. The file checked after the close still has
            // zeros there, because repairs do not count as a change to write.
            EXPECT_EQ (processor.model.getSettingsInt (68), 333);
        }

        EXPECT_EQ (settingsFileBytes(), defaultRecord());

        // The next start repairs the same way, and a change of its own is written.
        {
            BrevixAudioProcessor processor;
            EXPECT_EQ ((int) processor.model.midiChannel, 1);
            // Byte 220 is the computer-keys switch, as the shared-file cases name it. As the only
            // change, it is the only byte that differs in the file afterwards, and 68..71 stay
            // zero.
            processor.model.setSettingsByte (220, 1);
        }

        auto expected = defaultRecord();
        expected[220] = 1;
        EXPECT_EQ (settingsFileBytes(), expected);
    }

    // A file without the latency marker (a first start's) gets the marker with the first latency
    // the user sets, or the next start would throw that latency away.
    TEST (SettingsFile, ALatencySetAfterStartUpsRepairReachesTheNextStart)
    {
        {
            MidiCntrState model;
            juce::Array<int> delays { 0, 50, 0, 0, 0, 0, 9 };
            // Mode 3 and seven delays. The next start reads the mode back as the int at 196 and
            // the delays into latencyList, so they survive the marker check that start-up applies
            // to a file without one.
            model.setLatencySettings (3, delays);
        }

        MidiCntrState next;
        EXPECT_EQ ((int) next.latencyList[1], 50);
        EXPECT_EQ ((int) next.latencyList[6], 9);
        EXPECT_EQ (next.getSettingsInt (196), 3);
    }

    //==========================================================================
    // Two instances share the file: each writes back only what it changed itself, into the file as
    // the other left it.
    struct SharedFileCase
    {
        // Shown by SCOPED_TRACE, so a failed expectation names its case.
        const char* name;
        // Drives both instances and must reset both pointers. The loop asserts they are null, so
        // the file holds both closes before it is read.
        std::function<void (std::unique_ptr<BrevixAudioProcessor>& first, std::unique_ptr<BrevixAudioProcessor>& second)> play;
        // Single bytes that differ from defaultRecord after both closes; every other byte must
        // match it.
        std::vector<std::pair<int, int>> expectedBytes;     // position, value
        // Big-endian 4-byte values written over the default image. Each is also read back from the
        // file on its own, so a failure names its position.
        std::vector<std::pair<int, int>> expectedInts;
    };

    TEST (SettingsFile, TwoInstancesKeepEachOthersChoices)
    {
        auto setChannel = [] (BrevixAudioProcessor& p, int channel)
        {
            // Both the model's field and byte 6 are set; byte 6 is what the file holds for the
            // channel.
            p.model.midiChannel = channel;
            p.model.setSettingsByte (6, channel);
        };

        const SharedFileCase cases[] = {
            { "the second only moved its window",
              [&] (auto& first, auto& second)
              {
                  // The second instance loaded the file before the first saved channel 5. Its
                  // close must write its own ints at 20 and 24 without putting back its stale
                  // channel 1.
                  setChannel (*first, 5);
                  first.reset();
                  second->model.setSettingsInt (20, 1234);
                  second->model.setSettingsInt (24, 777);
                  second.reset();
              },
              { { 6, 5 } }, { { 20, 1234 }, { 24, 777 } } },

            { "the second changed nothing",
              [&] (auto& first, auto& second)
              {
                  setChannel (*first, 5);
                  // 0.75 is stored in thousandths, 750 at 28. The second's close has nothing of
                  // its own to write and must leave both changes in place.
                  first->model.setZoomFactor (0.75f);
                  first.reset();
                  second.reset();
              },
              { { 6, 5 } }, { { 28, 750 } } },

            { "saves while both are open, then both close",
              [&] (auto& first, auto& second)
              {
                  first->model.setSettingsByte (11, 0);           // the setup window's automation switch
                  // loadSettings (1) saves while the other instance is still open, so each later
                  // save or close must merge into a file that already holds the other's change.
                  first->model.loadSettings (1);
                  second->model.setSettingsByte (220, 1);         // computer keys on
                  second->model.loadSettings (1);
                  first->model.setSettingsByte (222, 60);         // velocity
                  first.reset();
                  second->model.setSettingsInt (56, 150);         // keyboard height
                  second.reset();
              },
              { { 11, 0 }, { 220, 1 }, { 222, 60 } }, { { 56, 150 } } },

            { "the same field: the later close wins",
              [&] (auto& first, auto& second)
              {
                  setChannel (*first, 5);
                  // Both instances changed byte 6. The first closes last, so its 5 is the value
                  // left.
                  setChannel (*second, 9);
                  second.reset();
                  first.reset();
              },
              { { 6, 5 } }, {} },

            // Byte by byte, the later close would leave 1512 (00 00 05 E8), 1212 and 1257 here.
            { "the same 4-byte fields: the later close's values, whole",
              [&] (auto& first, auto& second)
              {
                  first->model.setSettingsInt (20, 1000);         // 00 00 03 E8
                  first->model.setSettingsInt (24, 700);          // 00 00 02 BC
                  first->model.setSettingsInt (28, 1001);         // 00 00 03 E9
                  first->model.setSettingsInt (56, 150);          // the first's alone
                  // 1280 differs from the default 0 only in byte 22, because its low byte 00
                  // matches the default. Writing only the changed bytes would keep the first's E8
                  // at 23, giving 00 00 05 E8 = 1512, so a changed int must be written as all four
                  // bytes.
                  second->model.setSettingsInt (20, 1280);        // 00 00 05 00
                  second->model.setSettingsInt (24, 1024);        // 00 00 04 00
                  second->model.setSettingsInt (28, 1256);        // 00 00 04 E8
                  second->model.setSettingsInt (60, 600);         // the second's alone
                  first.reset();
                  second.reset();
              },
              {}, { { 20, 1280 }, { 24, 1024 }, { 28, 1256 }, { 56, 150 }, { 60, 600 } } },

            { "the same 4-byte fields saved while both are open: the later save's values, whole",
              [&] (auto& first, auto& second)
              {
                  second->model.setSettingsInt (20, 1280);
                  second->model.setSettingsInt (28, 1256);
                  // The second saves first and the first saves 1000 and 1001 over it. Neither
                  // changes anything after saving, so the closes in reverse order must not bring
                  // back the second's 1280 and 1256.
                  second->model.loadSettings (1);
                  first->model.setSettingsInt (20, 1000);
                  first->model.setSettingsInt (28, 1001);
                  first->model.loadSettings (1);
                  second.reset();
                  first.reset();
              },
              {}, { { 20, 1000 }, { 28, 1001 } } },

            { "a change made and taken back is no change",
              [&] (auto& first, auto& second)
              {
                  setChannel (*first, 5);
                  first.reset();
                  setChannel (*second, 3);
                  // Back to 1, the value the second loaded, so this counts as no change and its
                  // close keeps the first's 5.
                  setChannel (*second, 1);
                  second.reset();
              },
              { { 6, 5 } }, {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Removing the folder makes each case a first start for both instances.
            brevix::test::testSettingsFolder().deleteRecursively();

            auto first = std::make_unique<BrevixAudioProcessor>();
            auto second = std::make_unique<BrevixAudioProcessor>();
            c.play (first, second);
            ASSERT_EQ (first, nullptr);
            ASSERT_EQ (second, nullptr);

            const auto saved = settingsFileBytes();
            // The size is checked before the byte checks, so a short file fails here rather than
            // by reading past its end at the per-int check below.
            ASSERT_EQ (saved.getSize(), 400u);

            auto expected = defaultRecord();

            for (const auto& [position, value] : c.expectedBytes)
                expected[(size_t) position] = (char) value;

            for (const auto& [position, value] : c.expectedInts)
            {
                for (int i = 0; i < 4; ++i)
                    expected[(size_t) (position + i)] = (char) ((juce::uint32) value >> (24 - 8 * i));

                EXPECT_EQ ((int) juce::ByteOrder::bigEndianInt (saved.begin() + position), value) << "int at " << position;
            }

            EXPECT_EQ (saved, expected);
        }
    }

    struct LoadCase
    {
        const char* name;
        int length;          // -1: a folder at the path
        // True when the model keeps the file's bytes and length; false when it falls back to the
        // 400-byte defaults.
        bool takenAsIs;
    };

    TEST (SettingsFile, LoadByLength)
    {
        // An empty file, a file under 400 bytes or a folder at the path gives the defaults. A file
        // of 400 bytes or more is taken, and the extra byte of a 401-byte file is kept.
        const LoadCase cases[] = { { "empty", 0, false }, { "one short", 399, false },
                                   { "exact", 400, true }, { "one long", 401, true },
                                   { "folder in the way", -1, false } };

        for (const auto& c : cases)
        {
            brevix::test::testSettingsFolder().deleteRecursively();
            juce::MemoryBlock file;

            if (c.length < 0)
            {
                ASSERT_TRUE (settingsFilePath().createDirectory());
            }
            else
            {
                file.setSize ((size_t) c.length, true);

                for (int i = 0; i < c.length; ++i)
                    file[(size_t) i] = (char) (i * 13 + 1);

                // Only files long enough for byte 222 get the known channel 3 and a velocity of
                // 50, which is above the repair threshold of 20 in the velocity cases. This
                // includes the 399-byte file, which is still rejected for its length.
                if (c.length > 222)
                {
                    file[6] = 3;      // channel 3
                    file[222] = 50;   // velocity that needs no repair
                }

                writeSettingsFile (file);
            }

            {
                MidiCntrState model;

                if (c.takenAsIs)
                {
                    EXPECT_EQ (model.settings.getSize(), c.length) << c.name;
                    EXPECT_EQ ((int) model.midiChannel, 3) << c.name;
                    EXPECT_EQ (model.getSettingsByte (100), (juce::uint8) (100 * 13 + 1)) << c.name;
                }
                else
                {
                    EXPECT_EQ (model.settings.getSize(), 400) << c.name;
                    EXPECT_EQ (model.getSettingsByte (3), 100) << c.name;
                    EXPECT_EQ ((int) model.midiChannel, 1) << c.name;
                }

                // Short files stay as they are until the next save.
                if (c.length >= 0)
                    EXPECT_EQ (settingsFileBytes().getSize(), (size_t) c.length) << c.name;
            }

            // Teardown saves the record as it stands (a folder in the way is left alone).
            if (c.length < 0)
            {
                // A folder at the path is neither replaced nor removed by the teardown save.
                EXPECT_TRUE (settingsFilePath().isDirectory()) << c.name;
            }
            else
            {
                // Rejected short files are rewritten at 400 bytes on teardown, while a 401-byte
                // file is saved at its own length.
                EXPECT_EQ (settingsFileBytes().getSize(), (size_t) juce::jmax (400, c.length)) << c.name;
            }
        }
    }

    struct VelocityCase { int stored; int loaded; };

    TEST (SettingsFile, VelocityBelowTwentyIsRepairedOnLoad)
    {
        // Bytes below 20 become 100. 0x80 and 0xFF are repaired too, so bytes above 127 are out of
        // range as well, while 20 and 127 are kept.
        const VelocityCase cases[] = { { 19, 100 }, { 0, 100 }, { 0x80, 100 }, { 0xFF, 100 }, { 20, 20 }, { 127, 127 } };

        for (const auto& c : cases)
        {
            auto file = defaultRecord();
            file[222] = (char) c.stored;
            writeSettingsFile (file);

            MidiCntrState model;
            EXPECT_EQ (model.getSettingsByte (222), c.loaded) << c.stored;
        }
    }

    // A save when the file has gone missing writes what is in memory; it must not reset it.
    TEST (SettingsFile, SaveWritesTheCurrentRecordEvenWhenTheFileIsMissing)
    {
        MidiCntrState model;
        model.setSettingsByte (7, 1);
        model.setSettingsByte (6, 9);
        // The file is deleted while the model holds its changed bytes 6 and 7.
        ASSERT_TRUE (settingsFilePath().deleteFile());

        // The save must write the in-memory record as it is, not fall back to defaults because
        // there was no file to merge with.
        model.loadSettings (1);
        EXPECT_EQ (model.getSettingsByte (7), 1);
        EXPECT_EQ (model.getSettingsByte (6), 9);

        const auto saved = settingsFileBytes();
        ASSERT_EQ (saved.getSize(), 400u);
        EXPECT_EQ ((int) saved[7], 1);
        EXPECT_EQ ((int) saved[6], 9);
    }

    TEST (SettingsFile, AnInterruptedSaveKeepsTheOldFile)
    {
        MidiCntrState model;
        // A first save, so the file holds this model's record before the failing save.
        model.loadSettings (1);
        const auto before = settingsFileBytes();

        model.setSettingsByte (7, 1);
        // Only the next replace fails, after its temporary file is written. The earlier file must
        // stay whole, and the in-memory change must survive the failure.
        FileIO::failNextReplaceAfterTemporaryFile();
        model.loadSettings (1);

        EXPECT_EQ (settingsFileBytes(), before);
        EXPECT_EQ (model.getSettingsByte (7), 1);
    }

    TEST (SettingsFile, RecordIsNeverReallocatedByASave)
    {
        MidiCntrState model;
        const auto* before = &model.settings;
        const int sizeBefore = model.settings.getSize();
        settingsFilePath().deleteFile();
        // The save runs with the file gone, and the record keeps its size afterwards.
        model.loadSettings (1);
        EXPECT_EQ (&model.settings, before);
        EXPECT_EQ (model.settings.getSize(), sizeBefore);
    }

    struct LatencyMarkerCase { juce::uint8 b0, b1, b2, b3; bool kept; };

    TEST (SettingsFile, LatencyBlockIsRebuiltWhenItsMarkerIsWrong)
    {
        // Only 00 00 01 4D, the int 333, is taken as the marker. A wrong first byte or an all-zero
        // marker makes start-up rebuild the block.
        const LatencyMarkerCase cases[] = { { 0, 0, 1, 0x4D, true }, { 1, 0, 1, 0x4D, false }, { 0, 0, 0, 0, false } };

        for (const auto& c : cases)
        {
            auto file = defaultRecord();
            file[68] = (char) c.b0; file[69] = (char) c.b1; file[70] = (char) c.b2; file[71] = (char) c.b3;

            for (int i = 0; i < 7; ++i)
                file[(size_t) (175 + 4 * i)] = (char) (10 + i);   // 172..199 low bytes: delays 10..15, mode 16

            // The low byte of the int at 200, which is read as latencyList[6].
            file[203] = 70;
            writeSettingsFile (file);

            MidiCntrState model;
            // After load the marker is 333 whether it was kept or rebuilt, and latencyMode reads 0
            // in all three cases.
            EXPECT_EQ (model.getSettingsInt (68), 333);
            EXPECT_EQ ((int) model.latencyMode, 0);

            const int expected[7] = { 10, 11, 12, 13, 14, 15, 70 };

            for (int i = 0; i < 7; ++i)
                EXPECT_EQ ((int) model.latencyList[i], c.kept ? expected[i] : 0) << i;

            // The int at 196 keeps the file's 16 when the block is kept and becomes 402 when it is
            // rebuilt.
            EXPECT_EQ (model.getSettingsInt (196), c.kept ? 16 : 402);
        }
    }

    struct ZoomCase { int stored; float zoom; };

    TEST (SettingsFile, ZoomFactor)
    {
        MidiCntrState model;
        // The int at 28 is the zoom in thousandths. Values from 100 through 1500 map to 0.1
        // through 1.5, and values outside that range, such as 99, 1501, 0 or -5, read as 1.5.
        const ZoomCase cases[] = { { 0, 1.5f }, { 99, 1.5f }, { 1501, 1.5f }, { 100, 0.1f }, { 1500, 1.5f },
                                   { 1250, 1.25f }, { -5, 1.5f } };

        for (const auto& c : cases)
        {
            model.setSettingsInt (28, c.stored);
            EXPECT_FLOAT_EQ (model.getZoomFactor(), c.zoom) << c.stored;
        }

        // The setter stores thousandths, so 0.759 goes in as 759.
        model.setZoomFactor (0.759f);
        EXPECT_EQ (model.getSettingsInt (28), 759);
    }

    struct GeometryCase { int monitorWidth, monitorHeight, storedWidth, storedHeight, width, height; };

    TEST (SettingsFile, WindowGeometryAgainstTheMonitor)
    {
        MidiCntrState model;
        // A stored 455 x 299 fits the 1920 x 1080 monitor and is used. A zero dimension, a size as
        // big as the monitor, or a 0 x 0 monitor gives a default instead: 1000 x 700 for the
        // 1080-line and 0 x 0 monitors, 1000 x 1117 and 2760 x 1117 for the larger ones.
        const GeometryCase cases[] = {
            { 1920, 1080, 455, 299, 455, 299 },
            { 1920, 1080, 454, 0, 1000, 700 },
            { 1920, 1080, 1920, 1080, 1000, 700 },
            { 1920, 1200, 0, 0, 1000, 1117 },
            { 3000, 2000, 0, 0, 2760, 1117 },
            { 0, 0, 800, 600, 1000, 700 },
        };

        for (const auto& c : cases)
        {
            // Indices 2 and 3 of monitorArea hold the monitor's width and height.
            model.monitorArea[2] = c.monitorWidth;
            model.monitorArea[3] = c.monitorHeight;
            model.setSettingsInt (20, c.storedWidth);
            model.setSettingsInt (24, c.storedHeight);
            EXPECT_EQ (model.getWindowWidth(), c.width) << c.monitorWidth << " " << c.storedWidth;
            EXPECT_EQ (model.getWindowHeight(), c.height) << c.monitorHeight << " " << c.storedHeight;
        }

        // The default height is 1117, the height the larger monitors got above.
        EXPECT_EQ (model.getDefaultWindowHeight(), 1117);
    }
}
