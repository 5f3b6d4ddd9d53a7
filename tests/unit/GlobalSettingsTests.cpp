/*
 * Checks the global settings table through three functions: globalParameterName gives a setting's
 * label, globalSettingLayout gives its place, size, maximum value, kind and look, and
 * formatGlobalValue turns a kind and a value into display text. The kind taken from a layout is
 * what selects the text, so the last test joins the two and walks every value each setting can
 * take. Indices outside 0..17 expect an empty name and a zeroed layout whose height is still 30.
 */
#include <gtest/gtest.h>
#include <climits>

#include "core/GlobalSettings.h"

namespace
{
    // One expected row per index, with the fields in the same order as the layout fields checked
    // below.
    struct SettingRow { int index; const char* name; int x, y, w, h, max, kind, look; };

    TEST (GlobalSettings, NamesPlacesRangesKindsAndLooks)
    {
        // Kind is not the index: settings 11 and 12 swap kinds 12 and 11, 14 and 15 use kinds 50
        // and 51, and settings 7 and 10 share kind 8 and look 515. Index 18 and -1 check the
        // out-of-range layout.
        const SettingRow rows[] = {
            { 0,  "COARSE",              44,  44,  64,  62, 24,  1,  3 },
            { 1,  "FINE",                114, 44,  64,  62, 100, 2,  3 },
            { 2,  "MIDI CHANNEL:",       340, 50,  100, 30, 16,  3,  0 },
            { 3,  "MIDI CLOCK MODE",     160, 148, 100, 30, 3,   4,  0 },
            { 4,  "MIDI CLOCK PORT",     160, 182, 100, 30, 1,   5,  0 },
            { 5,  "MIDI PARAM SEND",     160, 216, 100, 30, 2,   6,  0 },
            { 6,  "MIDI PARAM RECV",     160, 250, 100, 30, 2,   7,  0 },
            { 7,  "MIDI CONTROLLER ENA", 500, 148, 40,  30, 1,   8,  515 },
            { 8,  "MIDI SYSEX PORT",     160, 284, 100, 30, 1,   9,  0 },
            { 9,  "MIDI OUT SELECT",     160, 318, 100, 30, 3,   10, 0 },
            { 10, "LOCAL CONTROL",       378, 78,  100, 30, 1,   8,  515 },
            { 11, "SEQ JACK",            464, 182, 100, 30, 3,   12, 0 },
            { 12, "POT MODE",            464, 318, 100, 30, 2,   11, 0 },
            { 13, "SUSTAIN POLARITY",    464, 216, 100, 30, 3,   13, 0 },
            { 14, "VELOCITY CURVE",      464, 250, 100, 30, 3,   50, 0 },
            { 15, "PRESSURE CURVE",      464, 284, 100, 30, 3,   51, 0 },
            { 16, "MONO/STEREO",         340, 106, 100, 30, 1,   16, 0 },
            { 17, "ALT TUNINGS",         572, 106, 140, 30, 16,  17, 0 },
            { 18, "",                    0,   0,   0,   30, 0,   0,  0 },
            { -1, "",                    0,   0,   0,   30, 0,   0,  0 },
        };

        for (const auto& r : rows)
        {
            const auto layout = globalSettingLayout (r.index);
            // Streaming the index names the failing row, since one loop covers every row.
            EXPECT_EQ (globalParameterName (r.index), juce::String (r.name)) << r.index;
            EXPECT_EQ (layout.x, r.x) << r.index;
            EXPECT_EQ (layout.y, r.y) << r.index;
            EXPECT_EQ (layout.width, r.w) << r.index;
            EXPECT_EQ (layout.height, r.h) << r.index;
            EXPECT_EQ (layout.maximum, r.max) << r.index;
            EXPECT_EQ (layout.kind, r.kind) << r.index;
            EXPECT_EQ (layout.look, r.look) << r.index;
        }
    }

    struct GlobalTextCase { int kind; int value; const char* text; };

    TEST (GlobalSettings, ValueTexts)
    {
        const GlobalTextCase cases[] = {
            { 0, 7, "7" }, { 1, 0, "-12" }, { 1, 12, "0" }, { 1, 24, "12" }, { 2, 0, "-50" }, { 2, 100, "50" },
            { 3, 0, "All Channels" }, { 3, 1, "Channel 1" }, { 3, 16, "Channel 16" }, { 3, 17, "" }, { 3, -1, "" },
            { 4, 0, "OFF" }, { 4, 3, "Slave Thru" }, { 4, 4, "" },
            { 5, 0, "MIDI port" }, { 5, 1, "USB" },
            { 6, 2, "NRPN" }, { 7, 1, "CC" },
            { 8, 0, "ON" }, { 8, 1, "OFF" }, { 8, 2, "" },
            { 9, 0, "MIDI" }, { 9, 1, "USB" },
            { 10, 2, "MIDI/USB" }, { 10, 3, "OFF" }, { 10, 4, "" },
            { 11, 0, "Relative" }, { 11, 2, "Jump" }, { 11, 3, "" },
            { 12, 3, "Trigger+Gate" }, { 13, 2, "Sus O/Seq C" }, { 13, 3, "Sus C/Seq O" },
            { 16, 0, "Stereo" }, { 16, 1, "Mono" },
            { 17, 0, "Equal Temperam." }, { 17, 4, "1/4 Tone Equal Temp." }, { 17, 16, "Arabian C" }, { 17, 17, "" },
            { 50, 0, "Curve 1" }, { 51, 3, "Curve 4" },
            { 14, 0, "*/*" }, { 15, 0, "*/*" }, { 18, 0, "*/*" }, { -1, 0, "*/*" },
            { 1, INT_MIN, "-2147483660" }, { 50, INT_MAX, "Curve 2147483648" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (formatGlobalValue (c.kind, c.value), juce::String (c.text)) << "kind " << c.kind << " value " << c.value;
    }

    // The value menu of each setting lists 0..maximum; every entry must read as something.
    TEST (GlobalSettings, EveryValueOfEverySettingHasAText)
    {
        for (int i = 0; i < numGlobalSettings; ++i)
        {
            const auto layout = globalSettingLayout (i);

            // The maximum is inclusive, so the channel setting with maximum 16 checks 17 texts,
            // "All Channels" through "Channel 16".
            for (int v = 0; v <= layout.maximum; ++v)
            {
                const auto text = formatGlobalValue (layout.kind, v);
                EXPECT_TRUE (text.isNotEmpty() && text != "*/*") << i << " " << v;
            }
        }
    }
}
