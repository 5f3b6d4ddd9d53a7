#pragma once

#include <array>

// Where each program parameter's control sits: its panel group, its bounds inside that group at
// zoom 1.0 and its look (how the value control draws and reacts). Constant data, loaded into the
// parameter table's group, x, y, width, height and look columns.
//
// Panel groups: 0 program common (top bar), 1..12 timbre A (amp, EG 1, EG 2, filter, LFO 1,
// LFO 2, OSC 1..3, pitch, voice, virtual patch), 13..24 the same for timbre B, 25 effects,
// 26 arpeggiator, 27 vocoder.
namespace PanelPlacement
{
    struct Row
    {
        int group = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int look = 0;
    };

    // Looks of the value control.
    namespace Look
    {
        constexpr int valueField = 0;
        constexpr int knob = 3;
        constexpr int effectSelector = 34;
        constexpr int menuBox = 88;
        constexpr int oscillatorBox = 89;
        constexpr int toggle = 101;
        constexpr int twoLamps = 102;
        constexpr int stepPattern = 202;
    }

    constexpr int numRows = 234;
    constexpr int numGroups = 28;
    constexpr int timbreBIdOffset = 80;
    constexpr int timbreBGroupOffset = 12;

    namespace detail
    {
        constexpr int F = Look::valueField, K = Look::knob, S = Look::effectSelector, M = Look::menuBox,
                      O = Look::oscillatorBox, T = Look::toggle, L = Look::twoLamps, P = Look::stepPattern;

        // Ids 13..15.
        constexpr Row commonRows[] = {
            { 0, 10,  10, 80, 51, M },     // 13 VOICE MODE
            { 0, 140, 10, 40, 20, F },     // 14 TIMBRE B CHANNEL
            { 0, 350, 10, 40, 20, F },     // 15 SPLIT KEY
        };

        constexpr Row keyResponseRow { 0, 230, 10, 80, 20, F };   // 233

        // Ids 16..95, timbre A.
        constexpr Row timbreRows[] = {
            { 11, 6,   22, 85,  51, M },   // 16 VOICE ASSIGN
            { 11, 96,  32, 66,  22, F },   // 17 UNISON SW
            { 11, 250, 22, 65,  52, K },   // 18 UNISON DETUNE
            { 11, 170, 22, 65,  52, K },   // 19 UNISON SPREAD
            { 10, 5,   22, 65,  52, K },   // 20 TRANSPOSE
            { 10, 75,  22, 65,  52, K },   // 21 DETUNE
            { 10, 460, 22, 65,  52, K },   // 22 LFO2 MOD INT
            { 10, 540, 22, 65,  52, K },   // 23 LFO2 & JS+Y
            { 10, 235, 32, 40,  22, F },   // 24 BEND RANGE
            { 10, 305, 34, 60,  20, T },   // 25 PORTAMENTO SW
            { 10, 380, 22, 65,  52, K },   // 26 PORTAMENTO TIME
            { 10, 145, 22, 60,  52, K },   // 27 ANALOG TUNING
            { 7,  10,  20, 100, 65, O },   // 28 OSC 1 TYPE
            { 7,  115, 22, 65,  52, K },   // 29 SEMITONE
            { 7,  180, 22, 65,  52, K },   // 30 TUNE
            { 7,  245, 22, 85,  52, K },   // 31 CTRL 1
            { 7,  330, 22, 85,  52, K },   // 32 CTRL 2
            { 8,  10,  20, 100, 65, O },   // 33 OSC 2 TYPE
            { 8,  115, 22, 65,  52, K },   // 34
            { 8,  180, 22, 65,  52, K },   // 35
            { 8,  245, 22, 85,  52, K },   // 36
            { 8,  330, 22, 85,  52, K },   // 37
            { 9,  10,  20, 100, 65, O },   // 38 OSC 3 TYPE
            { 9,  115, 22, 65,  52, K },   // 39
            { 9,  180, 22, 65,  52, K },   // 40
            { 9,  245, 22, 85,  52, K },   // 41
            { 9,  330, 22, 85,  52, K },   // 42
            { 7,  415, 22, 65,  52, K },   // 43 OSC 1 LEVEL
            { 8,  415, 22, 65,  52, K },   // 44 OSC 2 LEVEL
            { 9,  415, 22, 65,  52, K },   // 45 OSC 3 LEVEL
            { 4,  8,   22, 85,  51, M },   // 46 FILTER TYPE
            { 4,  95,  22, 65,  52, K },   // 47 CUTOFF
            { 4,  165, 22, 65,  52, K },   // 48 RESONANCE
            { 4,  235, 22, 65,  52, K },   // 49 EG1 INTENSITY
            { 4,  460, 22, 65,  52, K },   // 50 LFO1 MOD INT
            { 4,  540, 22, 65,  52, K },   // 51 LFO1 & JS-Y
            { 4,  305, 22, 65,  52, K },   // 52 KEYBOARD TRACK
            { 4,  380, 22, 65,  52, K },   // 53 VELOCITY SENS
            { 1,  5,   22, 65,  52, K },   // 54 LEVEL
            { 1,  74,  22, 65,  52, K },   // 55 PANPOT
            { 1,  145, 22, 65,  52, K },   // 56 PUNCH LEVEL
            { 1,  215, 22, 65,  52, K },   // 57 KEY TRACK
            { 2,  10,  40, 65,  52, K },   // 58 EG 1 ATTACK
            { 2,  80,  40, 65,  52, K },   // 59 DECAY
            { 2,  150, 40, 65,  52, K },   // 60 SUSTAIN
            { 2,  220, 40, 65,  52, K },   // 61 RELEASE
            { 2,  654, 40, 70,  52, K },   // 62 LEVEL VELO INT.
            { 3,  10,  40, 65,  52, K },   // 63 EG 2 ATTACK
            { 3,  80,  40, 65,  52, K },   // 64
            { 3,  150, 40, 65,  52, K },   // 65
            { 3,  220, 40, 65,  52, K },   // 66
            { 3,  654, 40, 70,  52, K },   // 67
            { 5,  20,  30, 100, 51, M },   // 68 LFO 1 WAVE
            { 5,  138, 60, 65,  52, K },   // 69 FREQUENCY
            { 5,  228, 86, 100, 22, F },   // 70 KEY SYNC
            { 5,  20,  90, 100, 20, T },   // 71 TEMPO SYNC
            { 5,  228, 36, 100, 22, F },   // 72 SYNC NOTE
            { 6,  20,  30, 100, 51, M },   // 73 LFO 2 WAVE
            { 6,  138, 60, 65,  52, K },   // 74
            { 6,  228, 86, 100, 22, F },   // 75
            { 6,  20,  90, 100, 20, T },   // 76
            { 6,  228, 36, 100, 22, F },   // 77
            { 12, 16,  36, 100, 22, F },   // 78 patch 1 SOURCE
            { 12, 16,  86, 100, 22, F },   // 79 DESTINATION
            { 12, 122, 60, 65,  52, K },   // 80 INTENSITY
            { 12, 196, 36, 100, 22, F },   // 81 patch 2
            { 12, 196, 86, 100, 22, F },   // 82
            { 12, 302, 60, 65,  52, K },   // 83
            { 12, 376, 36, 100, 22, F },   // 84 patch 3
            { 12, 376, 86, 100, 22, F },   // 85
            { 12, 482, 60, 65,  52, K },   // 86
            { 12, 16,  171, 100, 22, F },  // 87 patch 4
            { 12, 16,  221, 100, 22, F },  // 88
            { 12, 122, 195, 65,  52, K },  // 89
            { 12, 196, 172, 100, 22, F },  // 90 patch 5
            { 12, 196, 222, 100, 22, F },  // 91
            { 12, 302, 195, 65,  52, K },  // 92
            { 12, 376, 172, 100, 22, F },  // 93 patch 6
            { 12, 376, 222, 100, 22, F },  // 94
            { 12, 482, 195, 65,  52, K },  // 95
        };

        // Ids 176..232.
        constexpr Row sharedRows[] = {
            { 25, 12,  80,  194, 116, S }, // 176 PREFX TYPE
            { 25, 142, 46,  40,  22,  L }, // 177 PREFX SW
            { 25, 72,  200, 65,  52,  K }, // 178 DRIVE/FREQ
            { 25, 206, 80,  194, 116, S }, // 179 MODFX TYPE
            { 25, 330, 46,  40,  22,  L }, // 180 MODFX SW
            { 25, 236, 200, 65,  52,  K }, // 181 DEPTH
            { 25, 302, 200, 65,  52,  K }, // 182 SPEED
            { 25, 400, 80,  194, 116, S }, // 183 REV/DLY TYPE
            { 25, 530, 46,  40,  22,  L }, // 184 REV/DLY SW
            { 25, 430, 200, 65,  52,  K }, // 185 DEPTH
            { 25, 496, 200, 65,  52,  K }, // 186 TIME
            { 27, 15,  54,  80,  20,  T }, // 187 VOCODER OFF/ON
            { 27, 130, 30,  65,  52,  K }, // 188 TIMB A LEVEL
            { 27, 130, 120, 65,  52,  K }, // 189 TIMB B LEVEL
            { 27, 15,  144, 80,  22,  F }, // 190 AUDIO SOURCE
            { 27, 210, 120, 65,  52,  K }, // 191 GATE SENS
            { 27, 290, 120, 65,  52,  K }, // 192 THRESHOLD
            { 27, 460, 120, 65,  52,  K }, // 193 HPF LEVEL
            { 27, 370, 144, 65,  20,  T }, // 194 HPF GATE
            { 27, 128, 210, 65,  52,  K }, // 195 FORMANTO SHIFT
            { 27, 210, 210, 65,  52,  K }, // 196 FC OFFSET
            { 27, 290, 210, 65,  52,  K }, // 197 RESONANCE
            { 27, 15,  234, 80,  22,  F }, // 198 FC MOD SOURCE
            { 27, 460, 210, 65,  52,  K }, // 199 FC MOD INTENSITY
            { 27, 370, 210, 65,  52,  K }, // 200 E.F.SENS
            { 27, 10,  380, 65,  52,  K }, // 201 BAND 1
            { 27, 90,  380, 65,  52,  K }, // 202
            { 27, 170, 380, 65,  52,  K }, // 203
            { 27, 250, 380, 65,  52,  K }, // 204
            { 27, 330, 380, 65,  52,  K }, // 205
            { 27, 410, 380, 65,  52,  K }, // 206
            { 27, 490, 380, 65,  52,  K }, // 207
            { 27, 410, 290, 65,  52,  K }, // 208 (beside 16, above the band rows: no room at their ends)
            { 27, 10,  470, 65,  52,  K }, // 209 BAND 9
            { 27, 90,  470, 65,  52,  K }, // 210
            { 27, 170, 470, 65,  52,  K }, // 211
            { 27, 250, 470, 65,  52,  K }, // 212
            { 27, 330, 470, 65,  52,  K }, // 213
            { 27, 410, 470, 65,  52,  K }, // 214
            { 27, 490, 470, 65,  52,  K }, // 215
            { 27, 490, 290, 65,  52,  K }, // 216
            { 27, 460, 30,  65,  52,  K }, // 217 VOCODER LEVEL
            { 27, 370, 30,  65,  52,  K }, // 218 DIRECT LEVEL
            { 27, 290, 30,  65,  52,  K }, // 219 WET SPREAD
            { 27, 210, 30,  65,  52,  K }, // 220 WET LEVEL
            { 26, 136, 70,  65,  52,  K }, // 221 TEMPO
            { 26, 45,  30,  80,  20,  T }, // 222 ARP OFF/ON
            { 26, 216, 145, 65,  20,  T }, // 223 LATCH
            { 26, 292, 145, 65,  20,  T }, // 224 KEY SYNC
            { 26, 310, 32,  65,  20,  T }, // 225 TIMBRE ASSIGN
            { 26, 46,  70,  85,  51,  M }, // 226 TYPE
            { 26, 211, 70,  65,  52,  K }, // 227 RESOLUTION
            { 26, 286, 70,  65,  52,  K }, // 228 GATE TIME
            { 26, 361, 70,  65,  52,  K }, // 229 SWING
            { 26, 46,  212, 46,  22,  F }, // 230 LAST STEP
            { 26, 138, 146, 60,  22,  F }, // 231 OCTAVE RANGE
            { 26, 105, 201, 320, 30,  P }, // 232 STEPS
        };

        // Where timbre B does not repeat timbre A exactly.
        struct TimbreBException
        {
            int id;
            int x, y, width;    // -1 keeps the timbre A value
        };

        constexpr TimbreBException timbreBExceptions[] = {
            { 107, -1, -1, 65 },     // ANALOG TUNING (timbre A 60 wide)
            { 135, 75, -1, -1 },     // PANPOT (timbre A at 74)
            { 147, -1, -1, 65 },     // EG 2 LEVEL VELO INT. (timbre A 70 wide)
            { 170, -1, 171, -1 },    // patch 5 SOURCE (timbre A at 172)
            { 171, -1, 221, -1 },    // patch 5 DESTINATION (timbre A at 222)
            { 173, -1, 171, -1 },    // patch 6 SOURCE
            { 174, -1, 221, -1 },    // patch 6 DESTINATION
        };

        static_assert (sizeof (timbreRows) / sizeof (Row) == 80);
        static_assert (sizeof (sharedRows) / sizeof (Row) == 232 - 176 + 1);

        constexpr std::array<Row, numRows> build()
        {
            std::array<Row, numRows> rows {};

            // The twelve name characters and the category: group 0 with zero size, never seen.
            for (int id = 0; id <= 12; ++id)
                rows[(size_t) id] = { 0, 0, id == 0 ? 0 : 22, 0, 0, F };

            for (int i = 0; i < 3; ++i)
                rows[(size_t) (13 + i)] = commonRows[i];

            for (int i = 0; i < 80; ++i)
            {
                auto row = timbreRows[i];
                rows[(size_t) (16 + i)] = row;
                row.group += timbreBGroupOffset;
                rows[(size_t) (16 + timbreBIdOffset + i)] = row;
            }

            for (const auto& e : timbreBExceptions)
            {
                auto& row = rows[(size_t) e.id];

                if (e.x >= 0)      row.x = e.x;
                if (e.y >= 0)      row.y = e.y;
                if (e.width >= 0)  row.width = e.width;
            }

            for (int i = 0; i <= 232 - 176; ++i)
                rows[(size_t) (176 + i)] = sharedRows[i];

            rows[233] = keyResponseRow;
            return rows;
        }
    }

    inline constexpr std::array<Row, numRows> rows = detail::build();
}
