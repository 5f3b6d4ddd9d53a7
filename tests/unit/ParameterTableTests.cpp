/*
 * Exercises ParameterTable as it is freshly constructed and through its setters. The tests cover
 * the initial state of the first 1500 slots and each program parameter's start value. They also
 * cover the special slots from 1000 up and which slots are flagged to update dependents. Further
 * tests check that setValue and setNames ignore ids outside the table and that the menu id and
 * text lists stay in step. The last test replaces one slot's names on a second thread while this
 * one reads them.
 */
#include <gtest/gtest.h>
#include <thread>

#include "core/ParameterTable.h"

namespace
{
    TEST (ParameterTable, FreshTableHasNothingReceivedAndNothingShown)
    {
        ParameterTable table;

        for (int id = 0; id < 1500; ++id)
        {
            // noneReceived marks a slot that no message has reached yet. Each value starts equal
            // to that slot's own minimum.
            EXPECT_EQ ((int) table.lastReceived[id], ParameterTable::noneReceived) << id;
            EXPECT_EQ ((int) table.shown[id], 0) << id;
            EXPECT_EQ ((int) table.value[id], (int) table.minimum[id]) << id;
        }
    }

    struct StartValue { int id; int value; };

    TEST (ParameterTable, FreshTableHoldsEveryProgramParameterAtItsMinimum)
    {
        ParameterTable table;

        for (int id = 0; id <= 19; ++id)
            EXPECT_EQ ((int) table.value[id], 0) << id;

        // Each start value is the row's minimum; for example, SEMITONE (id 29) starts at -24 and
        // TEMPO (id 221) at 20.
        const StartValue cases[] = { { 20, -48 }, { 21, -50 }, { 22, -63 }, { 24, -12 }, { 29, -24 }, { 100, -48 },
                                     { 221, 20 }, { 229, -100 }, { 230, 1 }, { 231, 1 }, { 232, 0 }, { 201, 0 } };

        for (const auto& c : cases)
            EXPECT_EQ ((int) table.value[c.id], c.value) << c.id;
    }

    TEST (ParameterTable, SpecialSlots)
    {
        ParameterTable table;

        struct Slot { int id; const char* longName; int minimum; float maximum; };
        // These slots lie beyond the program rows. They have no byte position and no group, and
        // some have no long name at all; every one of them has an empty short name.
        const Slot slots[] = { { 1000, "PROGRAM", 0, 299.0f },
                               { 1001, "VOLUME", 0, 127.0f },
                               { 1002, "PAN", 0, 127.0f },
                               { 1266, "", 0, 16383.0f },
                               { 1010, "", 0, 127.0f },
                               { 1265, "", 0, 127.0f },
                               { 1267, "", 0, 127.0f } };

        for (const auto& slot : slots)
        {
            EXPECT_EQ (table.getLongName (slot.id), juce::String (slot.longName)) << slot.id;
            EXPECT_TRUE (table.getShortName (slot.id).isEmpty()) << slot.id;
            EXPECT_EQ ((int) table.minimum[slot.id], slot.minimum) << slot.id;
            EXPECT_EQ ((float) table.maximum[slot.id], slot.maximum) << slot.id;
            EXPECT_EQ ((int) table.bytePosition[slot.id], 0) << slot.id;
            EXPECT_EQ ((int) table.group[slot.id], 0) << slot.id;
        }
    }

    TEST (ParameterTable, OnlyOscillatorTypesAndProgramUpdateDependents)
    {
        ParameterTable table;

        for (int id = 0; id < ParameterTable::numSlots; ++id)
        {
            // Only the six oscillator type rows and the program slot 1000 are flagged; every other
            // slot must be clear.
            const bool expected = id == 28 || id == 33 || id == 38 || id == 108 || id == 113 || id == 118 || id == 1000;
            EXPECT_EQ (table.updatesDependents[id] == 1, expected) << id;
        }
    }

    TEST (ParameterTable, SetValueStoresWithoutRangeCheckAndIgnoresBadIds)
    {
        ParameterTable table;

        // 250 is within PROGRAM's maximum of 299; the check is that the stored value and the
        // maximum stay independent.
        table.setValue (1000, 250);
        EXPECT_EQ ((int) table.value[1000], 250);
        EXPECT_EQ ((float) table.maximum[1000], 299.0f);

        // 100 is above SEMITONE's maximum of 24, yet it is stored as given.
        table.setValue (29, 100);
        EXPECT_EQ ((int) table.value[29], 100);

        // -1 and 2000 fall outside the slots and are dropped without effect, while 1999, the
        // highest id tried here, is stored.
        table.setValue (-1, 5);
        table.setValue (2000, 5);
        table.setValue (1999, 7);
        EXPECT_EQ ((int) table.value[1999], 7);
    }

    TEST (ParameterTable, NamesOfBadIdsAreEmptyAndWritesToThemAreIgnored)
    {
        ParameterTable table;
        table.setNames (-1, "A", "B");
        table.setNames (2000, "A", "B");
        EXPECT_TRUE (table.getLongName (-1).isEmpty());
        EXPECT_TRUE (table.getShortName (2000).isEmpty());
    }

    TEST (ParameterTable, MenuListsStayTheSameLength)
    {
        ParameterTable table;
        // An entry with id 0 and empty text is still appended, so the id and text lists keep the
        // same length.
        table.addMenuItem (5, "five");
        table.addMenuItem (0, "");
        table.addMenuItem (7, "seven");
        EXPECT_EQ (table.menuIds.size(), 3);
        EXPECT_EQ (table.menuTexts.size(), 3);
        EXPECT_EQ (table.menuTexts[2], "seven");

        table.clearMenuItems();
        EXPECT_EQ (table.menuIds.size(), 0);
        EXPECT_EQ (table.menuTexts.size(), 0);
    }

    // Names are replaced on whatever thread stores an oscillator type while the message thread
    // draws them; under the sanitizers this must stay clean.
    TEST (ParameterTable, NamesCanBeReplacedWhileAnotherThreadReadsThem)
    {
        ParameterTable table;
        std::atomic<bool> stop { false };

        std::thread writer ([&]
        {
            // The writer switches row 31 between two names 20000 times in a row.
            for (int round = 0; round < 20000; ++round)
                table.setNames (31, (round & 1) ? "DETUNE" : "WAVEFORM", (round & 1) ? "DETUNE" : "WAVEFORM");

            stop = true;
        });

        int reads = 0;

        while (! stop)
        {
            const auto text = table.getLongName (31);
            // "CTRL 1" is also accepted, because a read may happen before the writer's first
            // store.
            EXPECT_TRUE (text == "DETUNE" || text == "WAVEFORM" || text == "CTRL 1") << text;
            ++reads;
        }

        writer.join();
        // At least one read shows that reading overlapped the writer at least once.
        EXPECT_GT (reads, 0);
    }
}
