// Where every program parameter's control sits: checked against the group and look lists of the
// panels (written out independently here) rather than against the placement table itself.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/ParameterTable.h"
#include "widgets/GroupClass.h"

namespace
{
    // Inclusive on both ends: range (54, 57) gives 54, 55, 56, 57, and a `last` below `first`
    // gives an empty list.
    std::vector<int> range (int first, int last)
    {
        std::vector<int> ids;

        for (int id = first; id <= last; ++id)
            ids.push_back (id);

        return ids;
    }

    // Concatenates the parts in order and keeps duplicates, so join ({ range (0, 15), { 233 } })
    // yields 17 ids ending in 233.
    std::vector<int> join (std::initializer_list<std::vector<int>> parts)
    {
        std::vector<int> ids;

        for (const auto& p : parts)
            ids.insert (ids.end(), p.begin(), p.end());

        return ids;
    }

    // The parameters each panel group shows.
    std::map<int, std::vector<int>> groupMembers()
    {
        std::map<int, std::vector<int>> members {
            { 0,  join ({ range (0, 15), { 233 } }) },
            { 1,  range (54, 57) },
            { 2,  range (58, 62) },
            { 3,  range (63, 67) },
            { 4,  range (46, 53) },
            { 5,  range (68, 72) },
            { 6,  range (73, 77) },
            { 7,  join ({ range (28, 32), { 43 } }) },
            { 8,  join ({ range (33, 37), { 44 } }) },
            { 9,  join ({ range (38, 42), { 45 } }) },
            { 10, range (20, 27) },
            { 11, range (16, 19) },
            { 12, range (78, 95) },
            { 25, range (176, 186) },
            { 26, range (221, 232) },
            { 27, range (187, 220) },
        };

        // Fills groups 13..24 by shifting each of groups 1..12 by 80 ids: group 1's 54..57 becomes
        // group 13's 134..137. operator[] creates these keys, which never clash with the literal
        // keys, since those stop at 12 before 25.
        for (int g = 1; g <= 12; ++g)
            for (int id : members[g])
                members[g + 12].push_back (id + 80);

        return members;
    }

    // The parameters of every look other than the knob (look 3 is everything else).
    std::map<int, std::vector<int>> lookMembers()
    {
        // Keys are look numbers. Any program id not listed here is expected to be look 3 by
        // LooksFollowTheLookList.
        return {
            { 0,   join ({ range (0, 12), { 14, 15, 17, 24, 70, 72, 75, 77, 78, 79, 81, 82, 84, 85, 87, 88, 90, 91, 93, 94,
                                            97, 104, 150, 152, 155, 157, 158, 159, 161, 162, 164, 165, 167, 168, 170, 171,
                                            173, 174, 190, 198, 230, 231, 233 } }) },
            { 34,  { 176, 179, 183 } },
            { 88,  { 13, 16, 46, 68, 73, 96, 126, 148, 153, 226 } },
            { 89,  { 28, 33, 38, 108, 113, 118 } },
            { 101, { 25, 71, 76, 105, 151, 156, 187, 194, 222, 223, 224, 225 } },
            { 102, { 177, 180, 184 } },
            { 202, { 232 } },
        };
    }

    // Builds a control's rectangle from the table's four parallel arrays, so tests can compare x,
    // y, width and height at once.
    juce::Rectangle<int> boundsOf (const ParameterTable& table, int id)
    {
        return { table.x[id], table.y[id], table.width[id], table.height[id] };
    }

    TEST (PanelPlacement, EveryProgramParameterSitsInExactlyItsGroup)
    {
        ParameterTable table;
        std::set<int> seen;

        // std::map iterates groups in key order. Each listed id must carry its group, and no id
        // may be listed under two groups.
        for (const auto& [group, ids] : groupMembers())
        {
            for (int id : ids)
            {
                EXPECT_EQ ((int) table.group[id], group) << "id " << id;
                // set::insert reports false in .second when the id is already present, which flags
                // a duplicate.
                EXPECT_TRUE (seen.insert (id).second) << "id " << id << " listed twice";
            }
        }

        // Distinct listed ids must number exactly numProgramParameters and top out at 233, so the
        // lists can neither miss an id nor run past 233.
        EXPECT_EQ ((int) seen.size(), ParameterTable::numProgramParameters);
        EXPECT_EQ (*seen.rbegin(), 233);

        // The special slots have no place on any panel.
        for (int id : { 1000, 1001, 1002, 1266, 234, 999 })
        {
            // These ids lie outside the listed lists. Each must have empty bounds, look 0 and
            // group 0.
            EXPECT_EQ (boundsOf (table, id), juce::Rectangle<int>()) << id;
            EXPECT_EQ ((int) table.look[id], 0) << id;
            EXPECT_EQ ((int) table.group[id], 0) << id;
        }
    }

    TEST (PanelPlacement, LooksFollowTheLookList)
    {
        ParameterTable table;
        std::map<int, int> expected;

        for (const auto& [look, ids] : lookMembers())
            for (int id : ids)
                expected[id] = look;

        for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
        {
            // An id missing from the look list defaults to the knob look, 3.
            const int look = expected.count (id) != 0 ? expected[id] : 3;
            EXPECT_EQ ((int) table.look[id], look) << "id " << id;
        }

        int knobs = 0;

        for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
            knobs += table.look[id] == 3 ? 1 : 0;

        // The look list names 91 ids (56 for look 0, then 3, 10, 6, 12, 3 and 1). So 143 knobs
        // holds only when numProgramParameters is 234, which pins the count the loop above merely
        // walks.
        EXPECT_EQ (knobs, 143);
    }

    TEST (PanelPlacement, TimbreBRepeatsTimbreAExceptFiveRows)
    {
        ParameterTable table;

        struct Difference { int id; juce::Rectangle<int> bounds; };
        // Expected timbre B bounds for the ids whose placement differs from their timbre A
        // partner, id − 80.
        const Difference differences[] = {
            { 107, { 145, 22, 65, 52 } },       // ANALOG TUNING: 65 wide (60 in timbre A)
            { 135, { 75, 22, 65, 52 } },        // PANPOT at 75 (74)
            { 147, { 654, 40, 65, 52 } },       // EG 2 LEVEL VELO INT.: 65 wide (70)
            { 170, { 196, 171, 100, 22 } },     // patch 5 and 6 sources at 171 (172)
            { 173, { 376, 171, 100, 22 } },
            { 171, { 196, 221, 100, 22 } },     // and destinations at 221 (222)
            { 174, { 376, 221, 100, 22 } },
        };

        // Timbre A ids 16..95 pair with timbre B ids 96..175. A B control's group is its A group
        // plus 12, matching the shift in groupMembers.
        for (int a = 16; a <= 95; ++a)
        {
            const int b = a + 80;
            EXPECT_EQ ((int) table.group[b], table.group[a] + 12) << b;
            EXPECT_EQ ((int) table.look[b], (int) table.look[a]) << b;

            // Linear search of the seven listed differences for this B id.
            const auto* difference = std::find_if (std::begin (differences), std::end (differences),
                                                   [b] (const Difference& d) { return d.id == b; });

            if (difference != std::end (differences))
            {
                // A listed difference must really differ from timbre A, so the table cannot carry
                // an entry that matches A anyway.
                EXPECT_NE (boundsOf (table, b), boundsOf (table, a)) << b;
                EXPECT_EQ (boundsOf (table, b), difference->bounds) << b;
            }
            else
            {
                EXPECT_EQ (boundsOf (table, b), boundsOf (table, a)) << b;
            }
        }
    }

    TEST (PanelPlacement, ControlsOfAGroupNeitherOverlapNorLeaveTheirBox)
    {
        ParameterTable table;

        for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
        {
            const auto bounds = boundsOf (table, id);

            // Zero-size slots, such as the name and category ids, take no space and are skipped.
            if (bounds.isEmpty())
                continue;

            // Compares each control only with later ids of the same group, so each pair is checked
            // once.
            for (int other = id + 1; other < ParameterTable::numProgramParameters; ++other)
                if (table.group[other] == table.group[id])
                    EXPECT_FALSE (bounds.intersects (boundsOf (table, other))) << id << " and " << other;

            const int group = table.group[id];
            // The box starts at the origin, so control bounds are read as relative to their group
            // panel.
            EXPECT_TRUE (juce::Rectangle<int> (groupPanelWidth (group), groupPanelHeight (group)).contains (bounds))
                << "id " << id << " in group " << group;
        }
    }

    TEST (PanelPlacement, NameAndCategorySlotsHaveNoSizeAndTheStepsAreWidest)
    {
        ParameterTable table;

        EXPECT_EQ (boundsOf (table, 0), juce::Rectangle<int> (0, 0, 0, 0));

        // Ids 1..12 all sit at (0, 22) with no size.
        for (int id = 1; id <= 12; ++id)
            EXPECT_EQ (boundsOf (table, id), juce::Rectangle<int> (0, 22, 0, 0)) << id;

        EXPECT_EQ (boundsOf (table, 232), juce::Rectangle<int> (105, 201, 320, 30));
        EXPECT_EQ ((int) table.look[232], 202);

        // Only id 232, the one with look 202, may reach 320 wide.
        for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
            if (id != 232)
                EXPECT_LT ((int) table.width[id], 320) << id;
    }
}
