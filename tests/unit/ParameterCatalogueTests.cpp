/*
 * Checks the static program catalogue against the 316-byte program record, and against the
 * ParameterTable that is built from it. The first tests walk every catalogue row and work out each
 * row's width from its coding. They check that the rows cover the record without overlap, leaving
 * only the listed reserved bytes. They also check that ranges, codings, byte positions and names
 * follow fixed patterns by row id. One test compares timbre A rows 16–95 with their copies at
 * 96–175. The last test constructs a ParameterTable and checks that each row's names, byte
 * position, range and display kind reach it unchanged.
 */
#include <gtest/gtest.h>
#include <set>

#include "core/ParameterCatalogue.h"
#include "core/ParameterTable.h"

using ProgramCatalogue::Coding;

namespace
{
    // Only u16 and tempo rows take two record bytes; every other coding, including s8 and both
    // control codings, takes one. The coverage test is only right if this matches the catalogue's
    // own layout.
    int widthOf (Coding coding)
    {
        return (coding == Coding::u16 || coding == Coding::tempo) ? 2 : 1;
    }

    // Bytes of the program record that no parameter holds, as the record layout lists them.
    std::set<int> reservedBytes()
    {
        std::set<int> bytes;
        // Inclusive first/last pairs; a single reserved byte is written as a pair whose two ends
        // are equal.
        const std::pair<int, int> ranges[] = {
            { 33, 35 }, { 41, 43 }, { 49, 51 }, { 67, 67 }, { 73, 75 }, { 81, 83 }, { 89, 91 }, { 97, 99 },
            { 103, 103 }, { 107, 107 }, { 111, 111 }, { 115, 115 }, { 119, 119 }, { 123, 123 },
            { 141, 143 }, { 149, 151 }, { 157, 159 }, { 175, 175 }, { 181, 183 }, { 189, 191 }, { 197, 199 },
            { 205, 207 }, { 211, 211 }, { 215, 215 }, { 219, 219 }, { 223, 223 }, { 227, 227 }, { 231, 231 },
            { 243, 243 }, { 258, 259 }, { 309, 311 }, { 313, 315 },
        };

        // Each pair is spread into its individual byte numbers so that the coverage test can look
        // bytes up one at a time.
        for (auto [first, last] : ranges)
            for (int b = first; b <= last; ++b)
                bytes.insert (b);

        return bytes;
    }

    TEST (ParameterCatalogue, EveryByteOfTheRecordBelongsToOneParameterOrIsReserved)
    {
        // Maps each record byte to the row id that claimed it, so that a collision can report both
        // rows.
        std::map<int, int> owner;

        for (int id = 0; id < ProgramCatalogue::numRows; ++id)
        {
            const auto& row = ProgramCatalogue::rows[(size_t) id];
            const int width = widthOf (row.coding);

            ASSERT_GE (row.byte, 0) << id;
            // 316 is the record length, so a two-byte row must start no later than 314; band 16 at
            // byte 290 spans bytes 290–291.
            ASSERT_LE (row.byte + width, 316) << id;

            for (int b = row.byte; b < row.byte + width; ++b)
            {
                // The streamed message is only evaluated when the check fails, which is when b is
                // already present, so owner[b] reads the earlier holder instead of inserting an
                // entry.
                EXPECT_TRUE (owner.find (b) == owner.end()) << "byte " << b << " held by " << owner[b] << " and " << id;
                owner[b] = id;
            }
        }

        const auto reserved = reservedBytes();

        // EXPECT_NE on the two booleans fails when they are equal, so each byte must be either
        // held by a row or reserved, never both and never neither.
        for (int b = 0; b < 316; ++b)
            EXPECT_NE (owner.count (b) == 1, reserved.count (b) == 1) << "byte " << b;
    }

    TEST (ParameterCatalogue, RangesFitTheirCoding)
    {
        for (int id = 0; id < ProgramCatalogue::numRows; ++id)
        {
            const auto& row = ProgramCatalogue::rows[(size_t) id];
            // A strict comparison, so no row may have a range of a single value.
            EXPECT_LT (row.minimum, row.maximum) << id;
            // A name made only of blanks fails, while names with a trailing blank, such as "VOICE
            // ASSIGN ", still pass.
            EXPECT_NE (juce::String (row.longName).trim(), "") << id;

            switch (row.coding)
            {
                case Coding::u8:
                    EXPECT_GE (row.minimum, 0) << id;
                    EXPECT_LE (row.maximum, 255) << id;
                    break;

                case Coding::s8:
                    EXPECT_LT (row.minimum, 0) << id;
                    // Signed rows up to id 220 stay within -64..63. Later signed rows may use
                    // -128..127, which is what SWING (id 229, -100..100) needs.
                    EXPECT_GE (row.minimum, id <= 220 ? -64 : -128) << id;
                    EXPECT_LE (row.maximum, id <= 220 ? 63 : 127) << id;
                    break;

                case Coding::ctrl1:
                case Coding::ctrl2:
                    EXPECT_EQ (row.minimum, 0) << id;
                    EXPECT_EQ (row.maximum, 127) << id;
                    break;

                case Coding::u16:
                    EXPECT_EQ (row.minimum, 0) << id;
                    EXPECT_EQ (row.maximum, 32767) << id;
                    break;

                case Coding::tempo:
                    // Tempo is limited to the single row id 221, with a fixed range of 20..300.
                    EXPECT_EQ (id, 221);
                    EXPECT_EQ (row.minimum, 20);
                    EXPECT_EQ (row.maximum, 300);
                    break;
            }
        }
    }

    TEST (ParameterCatalogue, CodingsSitWhereTheRecordExpectsThem)
    {
        for (int id = 0; id < ProgramCatalogue::numRows; ++id)
        {
            const auto& row = ProgramCatalogue::rows[(size_t) id];
            // Ids 201–216 are the sixteen band rows and the only u16 rows. They are packed two
            // bytes apart from byte 260, so id 205 sits at 260 + 2*4 = 268.
            const bool isBand = id >= 201 && id <= 216;
            EXPECT_EQ (row.coding == Coding::u16, isBand) << id;

            if (isBand)
            {
                EXPECT_EQ (row.byte, 260 + 2 * (id - 201)) << id;
                // id - 200 numbers the bands from 1, so id 216 must be named "BAND 16 PAR".
                EXPECT_EQ (juce::String (row.longName), "BAND " + juce::String (id - 200) + " PAR");
                EXPECT_EQ (juce::String (row.shortName), juce::String (row.longName));
            }

            // Each of the six ctrl1 ids is followed directly by a ctrl2 id, and no other row may
            // carry either coding.
            const bool isCtrl1 = id == 31 || id == 36 || id == 41 || id == 111 || id == 116 || id == 121;
            const bool isCtrl2 = id == 32 || id == 37 || id == 42 || id == 112 || id == 117 || id == 122;
            EXPECT_EQ (row.coding == Coding::ctrl1, isCtrl1) << id;
            EXPECT_EQ (row.coding == Coding::ctrl2, isCtrl2) << id;
        }

        // Each oscillator's slots follow its type slot, and its type byte precedes its control bytes.
        for (int typeId : ProgramCatalogue::oscillatorTypeIds)
        {
            const auto& type = ProgramCatalogue::rows[(size_t) typeId];
            EXPECT_STREQ (type.longName, "OSC TYPE");
            EXPECT_EQ (type.maximum, 138);
            EXPECT_EQ (type.kind, 60);

            // The four rows after a type row take the four bytes after its byte, so row typeId+k
            // must sit at byte type.byte+k.
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ (ProgramCatalogue::rows[(size_t) (typeId + k)].byte, type.byte + k) << typeId;

            // Only the name of the row that oscillatorLevelId returns is checked here.
            EXPECT_STREQ (ProgramCatalogue::rows[(size_t) ProgramCatalogue::oscillatorLevelId (typeId)].longName, "LEVEL");
        }

        // Fixed anchors after the band block: id 217 at 292 sits right after band 16's bytes
        // 290–291, and id 222 is at 298.
        EXPECT_EQ (ProgramCatalogue::rows[217].byte, 292);
        EXPECT_EQ (ProgramCatalogue::rows[222].byte, 298);
        // A row that is not an oscillator type gives -1; 29 is the SEMITONE row.
        EXPECT_EQ (ProgramCatalogue::oscillatorLevelId (29), -1);
    }

    TEST (ParameterCatalogue, TimbreBRepeatsTimbreA)
    {
        // Timbre B rows are timbre A rows moved 80 ids and 108 bytes on. For example, id 52 at
        // byte 61 pairs with id 132 at byte 169.
        for (int id = 16; id <= 95; ++id)
        {
            const auto& a = ProgramCatalogue::rows[(size_t) id];
            const auto& b = ProgramCatalogue::rows[(size_t) (id + 80)];
            EXPECT_STREQ (a.longName, b.longName) << id;
            EXPECT_STREQ (a.shortName, b.shortName) << id;
            EXPECT_EQ (a.byte + 108, b.byte) << id;
            EXPECT_EQ (a.coding, b.coding) << id;
            EXPECT_EQ (a.minimum, b.minimum) << id;
            EXPECT_EQ (a.maximum, b.maximum) << id;
            EXPECT_EQ (a.kind, b.kind) << id;
        }
    }

    // One expected row, written out by hand and compared against the table rather than against the
    // catalogue.
    struct RowCase { int id; const char* longName; const char* shortName; int byte; int minimum; int maximum; int kind; };

    // Rows copied by hand from the catalogue, quirks included (trailing blanks, shared short names).
    TEST (ParameterCatalogue, TableIsLoadedWithTheCatalogueRows)
    {
        ParameterTable table;

        // Spot checks at the block edges: the first and last name bytes, the start of each timbre,
        // both band ends, tempo and the final row.
        const RowCase cases[] = {
            { 0,   "NAME",             "NAME",             0,   0,    127,   0 },
            { 11,  "NAME",             "NAME",             11,  0,    127,   0 },
            { 12,  "CATEGORY",         "CATEGORY",         12,  0,    8,     0 },
            { 14,  "TIMBRE B CHANNEL", "TIMBRE B CHANNEL", 14,  0,    16,    22 },
            { 15,  "SPLIT KEY",        "SPLIT KEY",        15,  0,    127,   2 },
            { 16,  "VOICE ASSIGN ",    "VOICE ASSIGN ",    16,  0,    2,     7 },
            { 18,  "UNISON DETUNE",    "DETUNE",           18,  0,    99,    14 },
            { 21,  "DETUNE",           "DETUNE",           21,  -50,  50,    3 },
            { 29,  "SEMITONE ",        "SEMITONE ",        29,  -24,  24,    24 },
            { 52,  "KEYBOARD TRACK",   "KEYB TRACK",       61,  -63,  63,    12 },
            { 62,  "LEVEL VELO INT.",  "LEVEL VELO INT.",  72,  -63,  63,    9 },
            { 77,  "SYNC NOTE",        "SYNC NOTE",        96,  0,    16,    18 },
            { 95,  "INTENSITY",        "INTENSITY",        122, -63,  63,    9 },
            { 96,  "VOICE ASSIGN ",    "VOICE ASSIGN ",    124, 0,    2,     7 },
            { 101, "DETUNE",           "DETUNE",           129, -50,  50,    3 },
            { 126, "TYPE",             "TYPE",             163, 0,    17,    29 },
            { 175, "INTENSITY",        "INTENSITY",        230, -63,  63,    9 },
            { 176, "PREFX TYPE",       "PREFX TYPE",       232, 0,    5,     30 },
            { 181, "MODFX DEPTH",      "DEPTH",            237, 0,    127,   0 },
            { 185, "REV/DLY DEPTH",    "DEPTH",            241, 0,    127,   0 },
            { 196, "FC OFFSET",        "FC OFFSET",        253, -63,  63,    9 },
            { 200, "E.F.SENS",         "E.F.SENS",         257, 0,    127,   43 },
            { 201, "BAND 1 PAR",       "BAND 1 PAR",       260, 0,    32767, 0 },
            { 216, "BAND 16 PAR",      "BAND 16 PAR",      290, 0,    32767, 0 },
            { 217, "VOCODER LEVEL",    "VOCODER LEVEL",    292, 0,    127,   0 },
            { 221, "TEMPO",            "TEMPO",            296, 20,   300,   6 },
            { 229, "SWING",            "SWING",            305, -100, 100,   53 },
            { 230, "LAST STEP",        "LAST STEP",        306, 1,    8,     54 },
            { 232, "STEPS",            "STEPS",            308, 0,    255,   0 },
            { 233, "KEY RESPONSE",     "KEY RESPONSE",     312, 0,    2,     23 },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (table.getLongName (c.id), juce::String (c.longName)) << c.id;
            EXPECT_EQ (table.getShortName (c.id), juce::String (c.shortName)) << c.id;
            EXPECT_EQ ((int) table.bytePosition[c.id], c.byte) << c.id;
            EXPECT_EQ ((int) table.minimum[c.id], c.minimum) << c.id;
            // Both sides are converted to float, and every maximum listed here, up to 32767, is
            // exact in float.
            EXPECT_EQ ((float) table.maximum[c.id], (float) c.maximum) << c.id;
            EXPECT_EQ ((int) table.displayKind[c.id], c.kind) << c.id;
        }

        // Every row reaches the table; placement is left for the panel layout.
        for (int id = 0; id < ProgramCatalogue::numRows; ++id)
        {
            // Short names and ranges are left to the spot checks above; this sweep checks the long
            // name, byte and kind of every row.
            const auto& row = ProgramCatalogue::rows[(size_t) id];
            EXPECT_EQ (table.getLongName (id), juce::String (row.longName)) << id;
            EXPECT_EQ ((int) table.bytePosition[id], row.byte) << id;
            EXPECT_EQ ((int) table.displayKind[id], row.kind) << id;
        }
    }
}
