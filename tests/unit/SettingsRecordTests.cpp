/*
 * Tests the SettingsRecord byte store on its own. Its 4-byte integers are big-endian two's
 * complement, setDefaults builds the 400-byte image that the settings-file tests expect on a first
 * start, and positions outside 0..399 are ignored.
 */
#include <gtest/gtest.h>

#include "core/SettingsRecord.h"

namespace
{
    TEST (SettingsRecord, IntegersAreBigEndianTwosComplement)
    {
        SettingsRecord record;
        // -10 is stored as FF FF FF F6, so the first byte reads 0xFF and the last 0xF6.
        record.setInt (172, -10);
        EXPECT_EQ (record.getInt (172), -10);
        EXPECT_EQ (record.getByte (172), 0xFF);
        EXPECT_EQ (record.getByte (175), 0xF6);

        record.setInt (68, 333);
        EXPECT_EQ (record.getByte (68), 0);
        EXPECT_EQ (record.getByte (70), 0x01);
        EXPECT_EQ (record.getByte (71), 0x4D);
    }

    TEST (SettingsRecord, DefaultBytes)
    {
        SettingsRecord record;
        record.setByte (50, 9);
        // setDefaults clears the earlier write at 50, so it resets the whole record and not only
        // the listed bytes.
        record.setDefaults();

        const auto block = record.toMemoryBlock();
        ASSERT_EQ (block.getSize(), 400u);

        juce::MemoryBlock expected (400, true);
        expected[0] = expected[1] = expected[2] = (char) 0xFF;
        expected[3] = 100;
        expected[11] = 1;
        expected[30] = 0x03; expected[31] = (char) 0xE8;   // 1000
        expected[63] = 1;
        expected[211] = 1;
        expected[222] = 100;
        EXPECT_EQ (block, expected);
    }

    TEST (SettingsRecord, PositionsOutsideTheRecordReadZeroAndIgnoreWrites)
    {
        SettingsRecord record;
        record.setByte (400, 5);
        record.setByte (-1, 5);
        EXPECT_EQ (record.getByte (400), 0);
        EXPECT_EQ (record.getByte (-1), 0);
        // An int read that runs past the end, starting at 398, gives 0.
        EXPECT_EQ (record.getInt (398), (juce::int32) 0);
    }
}
