/*
 * Describes the 234 program parameters as one constant table indexed by parameter id, built at
 * compile time from pieces: twelve generated name-character rows, the common rows, the timbre rows
 * written twice (once as timbre A and once shifted as timbre B), and the global rows. Each row
 * ties an id to its byte in the program record, the way that byte is coded, the value range and a
 * display kind. The oscillator constants and helper let other code find the slots that belong to
 * one oscillator. Every piece must match its id range, which the static_asserts check when the
 * table is built.
 */
#pragma once

#include <array>
#include <cstdint>

// The 234 program parameters of the synthesizer: names, place and coding in the 316-byte program
// record, range and display kind. Constant data: the parameter table loads it once and the program
// codec reads the codings from here.
namespace ProgramCatalogue
{
    // How a parameter's value is held in the program record.
    enum class Coding : std::uint8_t
    {
        u8,      // one byte, unsigned
        s8,      // one byte, two's complement
        ctrl1,   // one byte whose sign follows the oscillator type three ids below
        ctrl2,   // one byte whose sign follows the oscillator type four ids below
        // The row's byte names only the first of the pair: BAND 1 at 32767 is held as 255 at byte
        // 260 and 127 at byte 261.
        u16,     // two bytes, low byte first
        // Tempo's range of 20..300 needs more than eight bits; 300 is held as 44 in byte 296 and 1
        // in byte 297.
        tempo    // byte 296 the low 8 bits, byte 297 the bits above
    };

    // One parameter. For u16 and tempo rows, byte is the first (low) byte. minimum and maximum
    // bound the value as decoded, so s8 rows have negative minimums such as -63.
    struct Row
    {
        const char* longName = "";
        // Differs from longName only in some rows, e.g. UNISON DETUNE shows as DETUNE.
        const char* shortName = "";
        int byte = 0;
        Coding coding = Coding::u8;
        int minimum = 0;
        int maximum = 0;
        // Many rows share a kind, e.g. 9 for most -63..63 rows.
        int kind = 0;
    };

    // One row per id 0..233. The static_asserts below tie the piece sizes to this count.
    constexpr int numRows = 234;
    // The highest byte any row uses is 312 (KEY RESPONSE), which lies inside this size.
    constexpr int recordSize = 316;

    // Timbre B repeats timbre A this many ids and bytes further on.
    constexpr int timbreAFirstId = 16;
    constexpr int timbreALastId = 95;
    // Timbre B id = timbre A id + 80 and byte = timbre A byte + 108. TRANSPOSE is id 20 at byte 20
    // for timbre A and id 100 at byte 128 for timbre B. Timbre A's bytes end at 122 and timbre B's
    // run 124..230, below the first global byte 232, so the two copies never overlap.
    constexpr int timbreBIdOffset = 80;
    constexpr int timbreBByteOffset = 108;

    // Row 221 names only byte 296. These two constants give both halves of the pair.
    constexpr int tempoId = 221;
    constexpr int tempoLowByte = 296;
    constexpr int tempoHighByte = 297;
    // Sixteen BAND rows, ids 201..216, each u16 at bytes 260..290 in steps of two.
    constexpr int firstBandId = 201;
    constexpr int lastBandId = 216;

    // The six oscillator types; each is followed by SEMITONE, TUNE, CTRL 1 and CTRL 2.
    constexpr int oscillatorTypeIds[6] = { 28, 33, 38, 108, 113, 118 };

    // The LEVEL slot of the oscillator whose type sits at typeId, -1 for any other id.
    constexpr int oscillatorLevelId (int typeId) noexcept
    {
        // Maps each of the six oscillator types to its LEVEL id. The timbre B answers are the
        // timbre A ones plus 80, e.g. type 113 gives 124 = 44 + 80. Callers must check for -1
        // before using the result as an index.
        switch (typeId)
        {
            // Timbre A's types 28, 33 and 38 map to LEVEL ids 43..45, the rows at bytes 52..54.
            case 28:  return 43;
            case 33:  return 44;
            case 38:  return 45;
            case 108: return 123;
            case 113: return 124;
            case 118: return 125;
            default:  return -1;
        }
    }

    namespace detail
    {
        using C = Coding;

        // Ids 12..15, placed right after the twelve name rows that build generates. Each sits at
        // the byte equal to its id.
        constexpr Row commonRows[] = {
            { "CATEGORY",         "CATEGORY",         12, C::u8, 0, 8,   0 },
            { "VOICE MODE",       "VOICE MODE",       13, C::u8, 0, 2,   21 },
            { "TIMBRE B CHANNEL", "TIMBRE B CHANNEL", 14, C::u8, 0, 16,  22 },
            { "SPLIT KEY",        "SPLIT KEY",        15, C::u8, 0, 127, 2 },
        };

        // Ids 16..95.
        constexpr Row timbreRows[] = {
            { "VOICE ASSIGN ",   "VOICE ASSIGN ",   16,  C::u8,    0,   2,   7 },
            { "UNISON SW",       "SWITCH",          17,  C::u8,    0,   3,   71 },
            { "UNISON DETUNE",   "DETUNE",          18,  C::u8,    0,   99,  14 },
            { "UNISON SPREAD",   "SPREAD",          19,  C::u8,    0,   127, 0 },
            { "TRANSPOSE",       "TRANSPOSE",       20,  C::s8,    -48, 48,  8 },
            { "DETUNE",          "DETUNE",          21,  C::s8,    -50, 50,  3 },
            { "LFO2 MOD INT",    "LFO2 MOD INT",    22,  C::s8,    -63, 63,  9 },
            { "LFO2 & JS+Y",     "LFO2 & JS+Y",     23,  C::s8,    -63, 63,  10 },
            { "BEND RANGE",      "BEND RANGE",      24,  C::s8,    -12, 12,  11 },
            { "PORTAMENTO SW",   "SWITCH",          25,  C::u8,    0,   1,   1 },
            { "PORTAMENTO TIME", "TIME",            26,  C::u8,    0,   127, 0 },
            { "ANALOG TUNING",   "ANALOG TUNE",     27,  C::u8,    0,   127, 0 },
            { "OSC TYPE",        "OSC TYPE",        28,  C::u8,    0,   138, 60 },
            { "SEMITONE ",       "SEMITONE ",       29,  C::s8,    -24, 24,  24 },
            { "TUNE",            "TUNE",            30,  C::s8,    -63, 63,  9 },
            { "CTRL 1",          "CTRL 1",          31,  C::ctrl1, 0,   127, 25 },
            { "CTRL 2",          "CTRL 2",          32,  C::ctrl2, 0,   127, 26 },
            { "OSC TYPE",        "OSC TYPE",        36,  C::u8,    0,   138, 60 },
            { "SEMITONE ",       "SEMITONE ",       37,  C::s8,    -24, 24,  24 },
            { "TUNE",            "TUNE",            38,  C::s8,    -63, 63,  9 },
            { "CTRL 1",          "CTRL 1",          39,  C::ctrl1, 0,   127, 25 },
            { "CTRL 2",          "CTRL 2",          40,  C::ctrl2, 0,   127, 26 },
            { "OSC TYPE",        "OSC TYPE",        44,  C::u8,    0,   138, 60 },
            { "SEMITONE ",       "SEMITONE ",       45,  C::s8,    -24, 24,  24 },
            { "TUNE",            "TUNE",            46,  C::s8,    -63, 63,  9 },
            { "CTRL 1",          "CTRL 1",          47,  C::ctrl1, 0,   127, 25 },
            { "CTRL 2",          "CTRL 2",          48,  C::ctrl2, 0,   127, 26 },
            { "LEVEL",           "LEVEL",           52,  C::u8,    0,   127, 0 },
            { "LEVEL",           "LEVEL",           53,  C::u8,    0,   127, 0 },
            { "LEVEL",           "LEVEL",           54,  C::u8,    0,   127, 0 },
            { "TYPE",            "TYPE",            55,  C::u8,    0,   17,  29 },
            { "CUTOFF",          "CUTOFF",          56,  C::u8,    0,   127, 0 },
            { "RESONANCE",       "RESONANCE",       57,  C::u8,    0,   127, 0 },
            { "EG1 INTENSITY",   "EG1 INTENS",      58,  C::s8,    -63, 63,  9 },
            { "LFO1 MOD INT",    "LFO1 MOD INT",    59,  C::s8,    -63, 63,  9 },
            { "LFO1 & JS-Y",     "LFO1 & JS-Y",     60,  C::s8,    -63, 63,  9 },
            { "KEYBOARD TRACK",  "KEYB TRACK",      61,  C::s8,    -63, 63,  12 },
            { "VELOCITY SENS",   "VELOC SENS",      62,  C::s8,    -63, 63,  9 },
            { "LEVEL",           "LEVEL",           63,  C::u8,    0,   127, 0 },
            { "PANPOT",          "PANPOT",          64,  C::u8,    0,   127, 13 },
            { "PUNCH LEVEL",     "PUNCH LEVEL",     65,  C::u8,    0,   127, 0 },
            { "KEY TRACK",       "KEY TRACK",       66,  C::s8,    -63, 63,  9 },
            { "ATTACK TIME",     "ATTACK",          68,  C::u8,    0,   127, 0 },
            { "DECAY TIME",      "DECAY",           69,  C::u8,    0,   127, 0 },
            { "SUSTAIN LEVEL",   "SUSTAIN",         70,  C::u8,    0,   127, 0 },
            { "RELEASE TIME",    "RELEASE",         71,  C::u8,    0,   127, 0 },
            { "LEVEL VELO INT.", "LEVEL VELO INT.", 72,  C::s8,    -63, 63,  9 },
            { "ATTACK TIME",     "ATTACK",          76,  C::u8,    0,   127, 0 },
            { "DECAY TIME",      "DECAY",           77,  C::u8,    0,   127, 0 },
            { "SUSTAIN LEVEL",   "SUSTAIN",         78,  C::u8,    0,   127, 0 },
            { "RELEASE TIME",    "RELEASE",         79,  C::u8,    0,   127, 0 },
            { "LEVEL VELO INT.", "LEVEL VELO INT.", 80,  C::s8,    -63, 63,  9 },
            { "WAVE",            "WAVE",            84,  C::u8,    0,   4,   15 },
            { "FREQUENCY",       "FREQUENCY",       85,  C::u8,    0,   127, 16 },
            { "KEY SYNC",        "KEY SYNC",        86,  C::u8,    0,   2,   17 },
            { "TEMPO SYNC",      "TEMPO SYNC",      87,  C::u8,    0,   1,   1 },
            { "SYNC NOTE",       "SYNC NOTE",       88,  C::u8,    0,   16,  18 },
            { "WAVE",            "WAVE",            92,  C::u8,    0,   4,   15 },
            { "FREQUENCY",       "FREQUENCY",       93,  C::u8,    0,   127, 16 },
            { "KEY SYNC",        "KEY SYNC",        94,  C::u8,    0,   2,   17 },
            { "TEMPO SYNC",      "TEMPO SYNC",      95,  C::u8,    0,   1,   1 },
            { "SYNC NOTE",       "SYNC NOTE",       96,  C::u8,    0,   16,  18 },
            { "SOURCE",          "SOURCE",          100, C::u8,    0,   11,  19 },
            { "DESTINATION",     "DESTINATION",     101, C::u8,    0,   41,  20 },
            { "INTENSITY",       "INTENSITY",       102, C::s8,    -63, 63,  9 },
            { "SOURCE",          "SOURCE",          104, C::u8,    0,   11,  19 },
            { "DESTINATION",     "DESTINATION",     105, C::u8,    0,   41,  20 },
            { "INTENSITY",       "INTENSITY",       106, C::s8,    -63, 63,  9 },
            { "SOURCE",          "SOURCE",          108, C::u8,    0,   11,  19 },
            { "DESTINATION",     "DESTINATION",     109, C::u8,    0,   41,  20 },
            { "INTENSITY",       "INTENSITY",       110, C::s8,    -63, 63,  9 },
            { "SOURCE",          "SOURCE",          112, C::u8,    0,   11,  19 },
            { "DESTINATION",     "DESTINATION",     113, C::u8,    0,   41,  20 },
            { "INTENSITY",       "INTENSITY",       114, C::s8,    -63, 63,  9 },
            { "SOURCE",          "SOURCE",          116, C::u8,    0,   11,  19 },
            { "DESTINATION",     "DESTINATION",     117, C::u8,    0,   41,  20 },
            { "INTENSITY",       "INTENSITY",       118, C::s8,    -63, 63,  9 },
            { "SOURCE",          "SOURCE",          120, C::u8,    0,   11,  19 },
            { "DESTINATION",     "DESTINATION",     121, C::u8,    0,   41,  20 },
            { "INTENSITY",       "INTENSITY",       122, C::s8,    -63, 63,  9 },
        };

        // Ids 176..233.
        constexpr Row globalRows[] = {
            { "PREFX TYPE",       "PREFX TYPE",       232, C::u8,    0,    5,     30 },
            { "PREFX SW",         "PREFX SW",         233, C::u8,    0,    3,     31 },
            { "PREFX DRIVE/FREQ", "DRIVE/FREQ",       234, C::u8,    0,    127,   0 },
            { "MODFX TYPE",       "MODFX TYPE",       235, C::u8,    0,    5,     32 },
            { "MODFX SW",         "MODFX SW",         236, C::u8,    0,    3,     33 },
            { "MODFX DEPTH",      "DEPTH",            237, C::u8,    0,    127,   0 },
            { "MODFX SPEED",      "SPEED",            238, C::u8,    0,    127,   0 },
            { "REV/DLY TYPE",     "REV/DLY TYPE",     239, C::u8,    0,    5,     34 },
            { "REV/DLY SW",       "REV/DLY SW",       240, C::u8,    0,    3,     35 },
            { "REV/DLY DEPTH",    "DEPTH",            241, C::u8,    0,    127,   0 },
            { "REV/DLY TIME",     "TIME",             242, C::u8,    0,    127,   0 },
            { "VOCODER OFF/ON",   "VOCODER OFF/ON",   244, C::u8,    0,    1,     1 },
            { "TIMB A LEVEL",     "TIMB A LEVEL",     245, C::u8,    0,    127,   0 },
            { "TIMB B LEVEL",     "TIMB B LEVEL",     246, C::u8,    0,    127,   0 },
            { "AUDIO SOURCE",     "AUDIO SOURCE",     247, C::u8,    0,    1,     40 },
            { "GATE SENS",        "GATE SENS",        248, C::u8,    0,    127,   0 },
            { "THRESHOLD",        "THRESHOLD",        249, C::u8,    0,    127,   0 },
            { "HPF LEVEL",        "HPF LEVEL",        250, C::u8,    0,    127,   0 },
            { "HPF GATE",         "HPF GATE",         251, C::u8,    0,    1,     1 },
            { "FORMANTO SHIFT",   "FORMANTO SHIFT",   252, C::u8,    0,    4,     41 },
            { "FC OFFSET",        "FC OFFSET",        253, C::s8,    -63,  63,    9 },
            { "RESONANCE",        "RESONANCE",        254, C::u8,    0,    127,   0 },
            { "FC MOD SOURCE",    "FC MOD SOURCE",    255, C::u8,    0,    11,    42 },
            { "FC MOD INTENSITY", "FC MOD INTENSITY", 256, C::s8,    -63,  63,    9 },
            { "E.F.SENS",         "E.F.SENS",         257, C::u8,    0,    127,   43 },
            { "BAND 1 PAR",       "BAND 1 PAR",       260, C::u16,   0,    32767, 0 },
            { "BAND 2 PAR",       "BAND 2 PAR",       262, C::u16,   0,    32767, 0 },
            { "BAND 3 PAR",       "BAND 3 PAR",       264, C::u16,   0,    32767, 0 },
            { "BAND 4 PAR",       "BAND 4 PAR",       266, C::u16,   0,    32767, 0 },
            { "BAND 5 PAR",       "BAND 5 PAR",       268, C::u16,   0,    32767, 0 },
            { "BAND 6 PAR",       "BAND 6 PAR",       270, C::u16,   0,    32767, 0 },
            { "BAND 7 PAR",       "BAND 7 PAR",       272, C::u16,   0,    32767, 0 },
            { "BAND 8 PAR",       "BAND 8 PAR",       274, C::u16,   0,    32767, 0 },
            { "BAND 9 PAR",       "BAND 9 PAR",       276, C::u16,   0,    32767, 0 },
            { "BAND 10 PAR",      "BAND 10 PAR",      278, C::u16,   0,    32767, 0 },
            { "BAND 11 PAR",      "BAND 11 PAR",      280, C::u16,   0,    32767, 0 },
            { "BAND 12 PAR",      "BAND 12 PAR",      282, C::u16,   0,    32767, 0 },
            { "BAND 13 PAR",      "BAND 13 PAR",      284, C::u16,   0,    32767, 0 },
            { "BAND 14 PAR",      "BAND 14 PAR",      286, C::u16,   0,    32767, 0 },
            { "BAND 15 PAR",      "BAND 15 PAR",      288, C::u16,   0,    32767, 0 },
            { "BAND 16 PAR",      "BAND 16 PAR",      290, C::u16,   0,    32767, 0 },
            { "VOCODER LEVEL",    "VOCODER LEVEL",    292, C::u8,    0,    127,   0 },
            { "DIRECT LEVEL",     "DIRECT LEVEL",     293, C::u8,    0,    127,   0 },
            { "WET SPREAD",       "WET SPREAD",       294, C::u8,    0,    127,   0 },
            { "WET LEVEL",        "WET LEVEL",        295, C::u8,    0,    127,   0 },
            { "TEMPO",            "TEMPO",            296, C::tempo, 20,   300,   6 },
            { "ARP OFF/ON",       "ARP OFF/ON",       298, C::u8,    0,    1,     1 },
            { "LATCH",            "LATCH",            299, C::u8,    0,    1,     1 },
            { "KEY SYNC",         "KEY SYNC",         300, C::u8,    0,    1,     1 },
            { "TIMBRE ASSIGN",    "TIMBRE ASSIGN",    301, C::u8,    0,    1,     50 },
            { "TYPE",             "TYPE",             302, C::u8,    0,    5,     51 },
            { "RESOLUTION",       "RESOLUTION",       303, C::u8,    0,    8,     52 },
            { "GATE TIME",        "GATE TIME",        304, C::u8,    0,    100,   53 },
            { "SWING",            "SWING",            305, C::s8,    -100, 100,   53 },
            { "LAST STEP",        "LAST STEP",        306, C::u8,    1,    8,     54 },
            { "OCTAVE RANGE",     "OCTAVE RANGE",     307, C::u8,    1,    4,     55 },
            { "STEPS",            "STEPS",            308, C::u8,    0,    255,   0 },
            { "KEY RESPONSE",     "KEY RESPONSE",     312, C::u8,    0,    2,     23 },
        };

        // A piece that gains or loses a row fails the build here. build copies each piece by
        // count, so without these checks a mismatch would leave ids at the Row defaults or read
        // past the end of a piece.
        static_assert (sizeof (commonRows) / sizeof (Row) == 4);
        static_assert (sizeof (timbreRows) / sizeof (Row) == timbreALastId - timbreAFirstId + 1);
        static_assert (sizeof (globalRows) / sizeof (Row) == numRows - 176);

        // Runs at compile time. Its loops write every id exactly once: 0..11, 12..15, 16..95,
        // 96..175 and 176..233.
        constexpr std::array<Row, numRows> build()
        {
            // Value-initialised, so an id that no loop wrote would keep the Row defaults (u8,
            // range 0..0).
            std::array<Row, numRows> rows {};

            // The twelve name characters: id n sits at byte n with range 0..127 and kind 0.
            for (int id = 0; id < 12; ++id)
                rows[(size_t) id] = { "NAME", "NAME", id, Coding::u8, 0, 127, 0 };

            // commonRows[i] becomes id 12+i: CATEGORY 12, VOICE MODE 13, TIMBRE B CHANNEL 14,
            // SPLIT KEY 15.
            for (int i = 0; i < 4; ++i)
                rows[(size_t) (12 + i)] = commonRows[i];

            // Each pass writes one timbre row twice. Id 16+i keeps its byte. Id 96+i gets the byte
            // moved by 108, with coding, range and kind unchanged. The ctrl1 and ctrl2 codings
            // still point at the right type in the copy, because the type three or four ids below
            // also moves by 80.
            for (int i = 0; i <= timbreALastId - timbreAFirstId; ++i)
            {
                auto row = timbreRows[i];
                rows[(size_t) (timbreAFirstId + i)] = row;
                // row is a local copy, so shifting its byte leaves the timbre A entry already
                // stored unchanged.
                row.byte += timbreBByteOffset;
                rows[(size_t) (timbreAFirstId + timbreBIdOffset + i)] = row;
            }

            // globalRows[i] lands at id 176+i, so TEMPO at i = 45 becomes id 221 and KEY RESPONSE
            // at i = 57 becomes id 233.
            for (int i = 0; i < numRows - 176; ++i)
                rows[(size_t) (176 + i)] = globalRows[i];

            return rows;
        }
    }

    // inline constexpr gives one table shared by every translation unit. It is fully computed at
    // compile time, so it is usable in constant expressions and needs no start-up initialisation.
    inline constexpr std::array<Row, numRows> rows = detail::build();
}
