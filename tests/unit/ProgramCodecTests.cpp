/*
 * Checks how ParameterTable turns a 316-byte program record into parameter values and back, and
 * how an oscillator's type value rewrites the names, ranges and visibility of that oscillator's
 * two control parameters. The helpers build records by byte position, turn the encoder's output
 * into a vector, and use ProgramCatalogue::rows to tell which bytes some row holds and which are
 * reserved. Most tests decode a record, sometimes change values through setValue, then compare
 * encodeProgram's bytes with an expected record, so the decoder and the encoder are checked
 * against each other. secondModel has to be set before decoding, because the decoder applies each
 * oscillator type for the chosen model. The last test decodes on one thread while another thread
 * reads captions, value texts and encoded bytes.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "core/ParameterCatalogue.h"
#include "core/ParameterTable.h"

namespace
{
    using Record = std::vector<juce::uint8>;
    // A byte to place in a record: its offset in the 316-byte record and the value to store there,
    // cut to its low 8 bits by makeRecord.
    struct Byte { int position; int value; };

    // Builds a 316-byte record of zeros with the listed bytes set. A position listed twice keeps
    // its last value, and positions must lie in 0..315.
    Record makeRecord (std::initializer_list<Byte> bytes)
    {
        Record record (316, 0);

        for (const auto& b : bytes)
            record[(size_t) b.position] = (juce::uint8) b.value;

        return record;
    }

    // Copies encodeProgram's result into a Record, so whole records can be compared with
    // EXPECT_EQ.
    Record encoded (const ParameterTable& table)
    {
        const auto array = table.encodeProgram();
        return Record (array.begin(), array.end());
    }

    // A position is reserved when no catalogue row covers it. u16 and tempo rows cover their own
    // byte and the next one, and every other coding covers one byte. For example, the tempo row
    // starting at 296 also holds 297, so neither byte is reserved.
    bool isReserved (int position)
    {
        for (const auto& row : ProgramCatalogue::rows)
        {
            const int width = (row.coding == ProgramCatalogue::Coding::u16
                               || row.coding == ProgramCatalogue::Coding::tempo) ? 2 : 1;

            if (position >= row.byte && position < row.byte + width)
                return false;
        }

        return true;
    }

    // A record with every held byte set to a different pattern and the reserved bytes 0; the
    // tempo's high byte is only ever 0 or 1.
    Record patternRecord (int seed)
    {
        // Held byte i gets (i * 37 + seed) mod 256, so neighbouring bytes differ. With seed 11,
        // byte 1 holds 48.
        Record record (316, 0);

        for (int i = 0; i < 316; ++i)
            if (! isReserved (i))
                record[(size_t) i] = (juce::uint8) (i * 37 + seed);

        // Comes after the loop so it replaces the pattern value at 297. The seed's parity picks
        // which of the two allowed values gets tested.
        record[297] = (juce::uint8) (seed & 1);
        return record;
    }

    // A parameter id and the value the decoder must give it.
    struct Expected { int id; int value; };

    // One record to decode for the given model, plus the values some ids must take. Every case is
    // also checked to encode back to the same record.
    struct RoundTripCase
    {
        const char* name;
        bool secondModel;
        Record record;
        std::vector<Expected> values;
    };

    // Decoding then encoding gives back every byte; the decoded values show each byte coding and
    // each oscillator-type rule at work.
    TEST (ProgramCodec, DecodeThenEncodeGivesBackEveryByte)
    {
        // The expected values trace the codings. 0xD0 at byte 20 gives 208 - 256 = -48. 0x7F gives
        // -129 at byte 20 but 127 at byte 305, so the two signed codings start their negatives at
        // different bytes. Bytes 260 and 261 give 0x27 * 256 + 0x10 = 10000. 0xFF 0xFF at 288
        // gives -1. Tempo bytes 44 and 1 give 256 + 44 = 300.
        const RoundTripCase cases[] = {
            { "zeros", false, makeRecord ({}), { { 20, 0 }, { 221, 0 }, { 201, 0 } } },

            { "name and plain bytes", false,
              makeRecord ({ { 0, 'A' }, { 1, 'B' }, { 11, ' ' }, { 12, 7 }, { 15, 60 }, { 232, 3 }, { 308, 255 }, { 312, 2 } }),
              { { 0, 65 }, { 1, 66 }, { 11, 32 }, { 12, 7 }, { 15, 60 }, { 176, 3 }, { 232, 255 }, { 233, 2 } } },

            { "signed bytes", false,
              makeRecord ({ { 20, 0xD0 }, { 21, 0x32 }, { 24, 0xF4 }, { 30, 0xC1 }, { 129, 0xCE }, { 253, 0xC1 },
                            { 256, 0x3F }, { 305, 0x9C }, { 230, 0xC1 } }),
              { { 20, -48 }, { 21, 50 }, { 24, -12 }, { 30, -63 }, { 101, -50 }, { 196, -63 }, { 199, 63 },
                { 229, -100 }, { 175, -63 } } },

            { "signed bytes the synthesizer never sends", false,
              makeRecord ({ { 30, 0x41 }, { 20, 0x7F }, { 305, 0x7F }, { 253, 0x40 } }),
              { { 30, -191 }, { 20, -129 }, { 229, 127 }, { 196, -192 } } },

            { "vocoder bands, low byte first", false,
              makeRecord ({ { 260, 0x10 }, { 261, 0x27 }, { 262, 0xFF }, { 263, 0x7F }, { 274, 0x01 },
                            { 290, 0x34 }, { 291, 0x12 }, { 292, 99 }, { 288, 0xFF }, { 289, 0xFF } }),
              { { 201, 10000 }, { 202, 32767 }, { 208, 1 }, { 216, 0x1234 }, { 217, 99 }, { 215, -1 } } },

            { "tempo above 255", false, makeRecord ({ { 296, 44 }, { 297, 1 }, { 298, 1 } }), { { 221, 300 }, { 222, 1 } } },
            { "tempo below 256", false, makeRecord ({ { 296, 120 } }), { { 221, 120 } } },

            { "signed CTRL 1 of dual and ring types", false,
              makeRecord ({ { 28, 9 }, { 31, 0xC0 }, { 36, 24 }, { 39, 0x3F }, { 44, 12 }, { 47, 0xFF } }),
              { { 31, -64 }, { 33, 24 }, { 36, 63 }, { 41, -1 } } },

            { "unsigned CTRL 1 beside the signed types", false,
              makeRecord ({ { 28, 13 }, { 31, 0xC0 }, { 36, 8 }, { 39, 0xC0 }, { 44, 25 }, { 47, 0xC0 } }),
              { { 31, 192 }, { 33, 8 }, { 36, 192 }, { 41, 192 } } },

            { "signed CTRL 2 only for cross-modulation", false,
              makeRecord ({ { 28, 25 }, { 32, 0xC0 }, { 31, 0xC0 }, { 36, 29 }, { 40, 0xC0 }, { 44, 28 }, { 48, 0x3F } }),
              { { 32, -64 }, { 31, 192 }, { 37, 192 }, { 42, 63 } } },

            { "timbre B oscillators read their own type bytes", false,
              makeRecord ({ { 136, 21 }, { 139, 0xC1 }, { 144, 26 }, { 148, 0xC2 }, { 152, 5 }, { 155, 0xC0 }, { 156, 0xC0 },
                            { 28, 0 }, { 31, 0xC1 } }),
              { { 108, 21 }, { 111, -63 }, { 113, 26 }, { 117, -62 }, { 118, 5 }, { 121, 192 }, { 122, 192 }, { 31, 193 } } },

            { "microphone types of the second model", true,
              makeRecord ({ { 28, 138 }, { 31, 100 }, { 36, 127 }, { 39, 0xC0 }, { 44, 255 }, { 47, 0xC0 } }),
              { { 28, 138 }, { 31, 100 }, { 33, 127 }, { 36, 192 }, { 38, 255 }, { 41, 192 } } },

            { "every held byte, first model", false, patternRecord (11), {} },
            { "every held byte, second model", true, patternRecord (200), {} },
        };

        // secondModel is set before decoding because the decoder applies each oscillator type for
        // that model. Type bytes 28, 36 and 44 (ids 28, 33, 38) and 136, 144 and 152 (ids 108,
        // 113, 118) decide whether the control bytes after them read signed. For example, 0xC0
        // gives -64 under type 9 but 192 under type 13.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            ParameterTable table;
            table.secondModel = c.secondModel;
            table.decodeProgram (c.record.data(), c.record.size());

            // Only the listed ids are checked. The pattern cases list none and rely on the byte
            // comparison alone.
            for (const auto& e : c.values)
                EXPECT_EQ ((int) table.value[e.id], e.value) << "id " << e.id;

            EXPECT_EQ (encoded (table), c.record);
        }
    }

    TEST (ProgramCodec, ReservedBytesAreWrittenAsZero)
    {
        // Every byte, reserved or held, starts as 0xC3, so any reserved byte carried through would
        // show up as nonzero.
        Record record (316, 0xC3);
        // The tempo's high byte gets 1, one of its two allowed values, so byte 297 can be compared
        // like the other held bytes.
        record[297] = 1;

        ParameterTable table;
        table.decodeProgram (record.data(), record.size());
        const auto out = encoded (table);
        ASSERT_EQ (out.size(), 316u);

        for (int i = 0; i < 316; ++i)
            EXPECT_EQ (out[(size_t) i], isReserved (i) ? 0 : record[(size_t) i]) << "byte " << i;
    }

    // An id set through setValue and the bytes it must produce. Any byte not listed stays 0.
    struct EncodeCase { int id; int value; std::vector<Byte> bytes; };

    TEST (ProgramCodec, ValuesAreWrittenByTheirCoding)
    {
        // 300 on the tempo splits into low byte 44 and high byte 1 (300 = 256 + 44), and 256
        // splits into 0 and 1. -100 is written as 256 - 100 = 0x9C, and 10000 as 0x10 then 0x27.
        // Id 12 gets 300, and only its low byte, 0x2C (44), lands in its single byte.
        const EncodeCase cases[] = {
            { 221, 300,   { { 296, 44 }, { 297, 1 } } },
            { 221, 256,   { { 296, 0 }, { 297, 1 } } },
            { 221, 255,   { { 296, 255 }, { 297, 0 } } },
            { 221, 120,   { { 296, 120 }, { 297, 0 } } },
            { 229, -100,  { { 305, 0x9C } } },
            { 196, -63,   { { 253, 0xC1 } } },
            { 20, -48,    { { 20, 0xD0 } } },
            { 201, 10000, { { 260, 0x10 }, { 261, 0x27 } } },
            { 216, 32767, { { 290, 0xFF }, { 291, 0x7F } } },
            { 31, -64,    { { 31, 0xC0 } } },
            { 232, 255,   { { 308, 0xFF } } },
            { 12, 300,    { { 12, 0x2C } } },
        };

        for (const auto& c : cases)
        {
            ParameterTable table;
            // A zero record is decoded first, so every oscillator type is 0 and every other byte
            // is known before one value changes.
            table.decodeProgram (makeRecord ({}).data(), 316);
            table.setValue (c.id, c.value);
            auto expected = makeRecord ({});

            for (const auto& b : c.bytes)
                expected[(size_t) b.position] = (juce::uint8) b.value;

            EXPECT_EQ (encoded (table), expected) << "id " << c.id << " value " << c.value;

            // And back, for values inside the range.
            if (c.value >= (int) table.minimum[c.id] && c.value <= (int) table.maximum[c.id])
            {
                // A fresh table reads the expected bytes, so the value has to survive encoding and
                // decoding with no state shared with the writer. The range check keeps values that
                // were stored out of range away from this step.
                ParameterTable reader;
                reader.decodeProgram (expected.data(), expected.size());
                EXPECT_EQ ((int) reader.value[c.id], c.value) << "id " << c.id;
            }
        }

        // The raw form writes the same 316 bytes into the caller's buffer.
        ParameterTable table;
        const auto record = patternRecord (5);
        table.decodeProgram (record.data(), record.size());
        // Filling the buffer with 0x55 shows that all 316 bytes get written, including the
        // reserved ones as 0.
        Record raw (316, 0x55);
        table.encodeProgram (raw.data());
        EXPECT_EQ (raw, record);
        // getProgramData gives the same bytes as a MemoryBlock.
        EXPECT_EQ (table.getProgramData(), juce::MemoryBlock (record.data(), record.size()));
    }

    // Short data decodes as if the missing bytes were 0 and is never read past its end (the
    // sanitizer builds see every byte beyond the exact-size buffer).
    TEST (ProgramCodec, ShortAndLongDataDecodeFromTheBytesThatExist)
    {
        const auto full = patternRecord (3);
        // The lengths fall on either side of coded values. 29 ends just after type byte 28, 31 and
        // 36 sit around a control byte and the next type byte, 259 and 261 sit around the two-byte
        // field at 260, and 296 to 298 sit around the tempo bytes.
        const size_t lengths[] = { 0, 1, 12, 29, 31, 36, 259, 261, 296, 297, 298, 315, 316 };

        for (auto length : lengths)
        {
            const Record shortData (full.begin(), full.begin() + (long) length);
            auto padded = full;
            // The full pattern with every byte from the cut onward set to 0: the form a short
            // record must decode as.
            std::fill (padded.begin() + (long) length, padded.end(), 0);

            ParameterTable fromShort, fromPadded;
            fromShort.decodeProgram (shortData.data(), shortData.size());
            fromPadded.decodeProgram (padded.data(), padded.size());

            for (int id = 0; id < 234; ++id)
                EXPECT_EQ ((int) fromShort.value[id], (int) fromPadded.value[id]) << "length " << length << " id " << id;

            // Encoding the short decode must give the padded record, so bytes past the data end up
            // as 0.
            EXPECT_EQ (encoded (fromShort), padded) << "length " << length;
        }

        // The tempo's low byte needs 297 bytes and its high byte 298.
        const auto tempo = makeRecord ({ { 296, 44 }, { 297, 1 } });
        ParameterTable table;
        // With 297 bytes the low byte 44 is read and the missing high byte counts as 0, giving 44
        // rather than 300.
        table.decodeProgram (tempo.data(), 297);
        EXPECT_EQ ((int) table.value[221], 44);
        // Decoding the same table again with fewer bytes resets the tempo to 0, so the earlier
        // decode leaves nothing behind.
        table.decodeProgram (tempo.data(), 296);
        EXPECT_EQ ((int) table.value[221], 0);

        // Longer data: only the first 316 bytes count.
        auto longer = full;
        // 400 bytes, with 0x7F past byte 316. Those extra bytes must change no value.
        longer.resize (400, 0x7F);
        ParameterTable fromLonger;
        fromLonger.decodeProgram (longer.data(), longer.size());
        EXPECT_EQ (encoded (fromLonger), full);

        // No data at all, and the array and block forms.
        ParameterTable empty;
        // A null pointer with a nonzero length decodes as an all-zero record.
        empty.decodeProgram (nullptr, 316);
        EXPECT_EQ (encoded (empty), makeRecord ({}));

        // An Array holding the first 100 bytes. Byte 20 lies inside it, so id 20 must match the
        // full decode.
        juce::Array<juce::uint8> array (full.data(), 100);
        empty.decodeProgram (array);
        EXPECT_EQ ((int) empty.value[20], (int) fromLonger.value[20]);
        // The MemoryBlock form with the whole record replaces everything the 100-byte decode set.
        empty.decodeProgram (juce::MemoryBlock (full.data(), full.size()));
        EXPECT_EQ (encoded (empty), full);
    }

    TEST (ProgramCodec, ZeroRecordShowsEverythingButTheSwitchedOffOscillators)
    {
        ParameterTable table;
        const auto zeros = makeRecord ({});
        table.decodeProgram (zeros.data(), zeros.size());

        // The ids that type 0 hides for each oscillator: the four after the type id, plus the
        // level id from oscillatorLevelId.
        std::set<int> oscillatorSlots;

        for (int typeId : ProgramCatalogue::oscillatorTypeIds)
        {
            for (int k = 1; k <= 4; ++k)
                oscillatorSlots.insert (typeId + k);

            oscillatorSlots.insert (ProgramCatalogue::oscillatorLevelId (typeId));

            // Type 0 leaves CTRL 1 with the short name CNTR1 and an empty long name, and leaves
            // CTRL 2 with no names at all.
            EXPECT_EQ (table.getShortName (typeId + 3), "CNTR1");
            EXPECT_EQ (table.getLongName (typeId + 3), "");
            EXPECT_EQ (table.getShortName (typeId + 4), "");
            EXPECT_EQ (table.getLongName (typeId + 4), "");
        }

        for (int id = 0; id < 234; ++id)
        {
            EXPECT_EQ ((int) table.value[id], 0) << id;
            // Every value decodes as 0, and only the collected oscillator ids are hidden.
            EXPECT_EQ ((int) table.shown[id], oscillatorSlots.count (id) ? 0 : 1) << id;
        }
    }

    // One expected outcome of setting an oscillator type: the caption, minimum and maximum of CTRL
    // 1 and of CTRL 2. An empty caption means the control is hidden.
    struct OscillatorRow
    {
        int type;
        bool secondModel;
        const char* ctrl1;
        int ctrl1Min, ctrl1Max;
        const char* ctrl2;
        int ctrl2Min, ctrl2Max;
    };

    // Written into both CTRL minimums before the type is set. Finding it afterwards proves the
    // type did not touch that minimum.
    constexpr int keep = 1000;   // minimum left as it was

    // Names, ranges and visibility of an oscillator's controls for each type, on a table whose
    // CTRL minimums start at a marker value so "left as it was" shows.
    TEST (ProgramCodec, OscillatorTypeSetsTheControlsOfItsOscillator)
    {
        // Each row is checked on every id in oscillatorTypeIds. Named controls get their range:
        // signed ones -64 to 63, MOD HARM 0 to 32. Types 73 and 96 name nothing but raise the
        // maximums to 127. Types 97, 126, 255 and -1 name nothing and set the maximums to 0. 127
        // names GAIN only on the first model and 138 only on the second, while 138 on the first
        // model still raises CTRL 1's maximum to 127.
        const OscillatorRow rows[] = {
            { 1,   false, "WAVEFORM",     0,    127, "",            keep, 0 },
            { 2,   false, "PULSE WIDTH",  0,    127, "",            keep, 0 },
            { 3,   false, "WAVEFORM",     0,    127, "",            keep, 0 },
            { 4,   true,  "WAVEFORM",     0,    127, "",            keep, 0 },
            { 5,   false, "DECIMATOR FC", 0,    127, "NOISE DECAY", 0,    127 },
            { 6,   false, "LPF CUTOFF",   0,    127, "NOISE DECAY", 0,    127 },
            { 7,   false, "HPF CUTOFF",   0,    127, "NOISE DECAY", 0,    127 },
            { 8,   true,  "RESONANCE",    0,    127, "NOISE DECAY", 0,    127 },
            { 9,   false, "DETUNE",       -64,  63,  "",            keep, 0 },
            { 12,  true,  "DETUNE",       -64,  63,  "",            keep, 0 },
            { 13,  false, "DETUNE",       0,    127, "",            keep, 0 },
            { 16,  false, "DETUNE",       0,    127, "",            keep, 0 },
            { 17,  false, "MOD PITCH",    0,    127, "",            keep, 0 },
            { 20,  false, "MOD PITCH",    0,    127, "",            keep, 0 },
            { 21,  false, "MOD PITCH",    -64,  63,  "",            keep, 0 },
            { 24,  true,  "MOD PITCH",    -64,  63,  "",            keep, 0 },
            { 25,  false, "MOD DEPTH",    0,    127, "MOD PITCH",   -64,  63 },
            { 28,  false, "MOD DEPTH",    0,    127, "MOD PITCH",   -64,  63 },
            { 29,  false, "MOD DEPTH",    0,    127, "MOD HARM",    0,    32 },
            { 32,  true,  "MOD DEPTH",    0,    127, "MOD HARM",    0,    32 },
            { 33,  false, "DETUNE",       0,    127, "MOD DEPTH",   0,    127 },
            { 72,  true,  "DETUNE",       0,    127, "MOD DEPTH",   0,    127 },
            { 73,  false, "",             keep, 127, "",            keep, 127 },
            { 96,  true,  "",             keep, 127, "",            keep, 127 },
            { 97,  false, "",             keep, 0,   "",            keep, 0 },
            { 126, false, "",             keep, 0,   "",            keep, 0 },
            { 127, false, "GAIN",         0,    127, "",            keep, 0 },
            { 127, true,  "",             keep, 0,   "",            keep, 0 },
            { 128, true,  "",             keep, 0,   "",            keep, 0 },
            { 137, true,  "",             keep, 0,   "",            keep, 0 },
            { 138, true,  "GAIN",         0,    127, "",            keep, 0 },
            { 138, false, "",             keep, 127, "",            keep, 0 },
            { 139, true,  "",             keep, 0,   "",            keep, 0 },
            { 255, false, "",             keep, 0,   "",            keep, 0 },
            { -1,  false, "",             keep, 0,   "",            keep, 0 },
        };

        for (const auto& r : rows)
        {
            for (int typeId : ProgramCatalogue::oscillatorTypeIds)
            {
                SCOPED_TRACE ("type " + std::to_string (r.type) + (r.secondModel ? " second" : " first")
                              + " oscillator " + std::to_string (typeId));
                ParameterTable table;
                table.secondModel = r.secondModel;
                // CTRL 1 and CTRL 2 sit at the type id plus 3 and plus 4, and the level id comes
                // from the catalogue.
                const int c1 = typeId + 3, c2 = typeId + 4, level = ProgramCatalogue::oscillatorLevelId (typeId);
                table.minimum[c1] = keep;
                table.minimum[c2] = keep;

                // setValue on a type id both stores the value and applies the type to the
                // controls. Out-of-range types such as -1 and 255 are stored as given.
                table.setValue (typeId, r.type);

                EXPECT_EQ ((int) table.value[typeId], r.type);
                EXPECT_EQ (table.getLongName (c1), juce::String (r.ctrl1));
                EXPECT_EQ (table.getShortName (c1), juce::String (r.ctrl1));
                EXPECT_EQ (table.getLongName (c2), juce::String (r.ctrl2));
                EXPECT_EQ (table.getShortName (c2), juce::String (r.ctrl2));
                EXPECT_EQ ((int) table.minimum[c1], r.ctrl1Min);
                EXPECT_EQ ((float) table.maximum[c1], (float) r.ctrl1Max);
                EXPECT_EQ ((int) table.minimum[c2], r.ctrl2Min);
                EXPECT_EQ ((float) table.maximum[c2], (float) r.ctrl2Max);
                // A control is shown exactly when its type gives it a caption.
                EXPECT_EQ ((int) table.shown[c1], *r.ctrl1 != 0 ? 1 : 0);
                EXPECT_EQ ((int) table.shown[c2], *r.ctrl2 != 0 ? 1 : 0);

                // Every type in the rows, the unnamed ones included, keeps the two ids after the
                // type and the level shown.
                for (int id : { typeId + 1, typeId + 2, level })
                    EXPECT_EQ ((int) table.shown[id], 1) << id;

                // Only this oscillator changed.
                for (int other : ProgramCatalogue::oscillatorTypeIds)
                    if (other != typeId)
                        EXPECT_EQ (table.getLongName (other + 3), "CTRL 1") << other;
            }
        }
    }

    TEST (ProgramCodec, SwitchingTheOscillatorOffHidesItAndKeepsTheCaption)
    {
        ParameterTable table;
        // Oscillator 113 (CTRL 1 at 116, CTRL 2 at 117, level 124) gets type 25 first, so
        // switching it off has to undo a named, signed setup.
        table.setValue (113, 25);
        table.setValue (113, 0);

        EXPECT_EQ (table.getLongName (116), "");
        EXPECT_EQ (table.getShortName (116), "CNTR1");
        EXPECT_EQ (table.getLongName (117), "");
        EXPECT_EQ (table.getShortName (117), "");
        // Switching off drops CTRL 1's maximum to 0 but leaves CTRL 2's minimum at the -64 that
        // type 25 gave it.
        EXPECT_EQ ((float) table.maximum[116], 0.0f);
        EXPECT_EQ ((int) table.minimum[117], -64);

        for (int id : { 114, 115, 116, 117, 124 })
            EXPECT_EQ ((int) table.shown[id], 0) << id;

        EXPECT_EQ ((int) table.shown[123], 0);   // other oscillators untouched
    }

    TEST (ProgramCodec, MinimumsFollowTheTypeAndStayWhenAControlIsHidden)
    {
        ParameterTable table;

        // Oscillator 38 has CTRL 1 at 41 and CTRL 2 at 42. Type 25 gives CTRL 2 a signed MOD PITCH
        // range, and type 5 gives it an unsigned NOISE DECAY one.
        table.setValue (38, 25);
        EXPECT_EQ ((int) table.minimum[42], -64);
        table.setValue (38, 5);
        EXPECT_EQ ((int) table.minimum[42], 0);
        table.setValue (38, 25);
        // Type 97 hides both controls but keeps the minimums from type 25: 0 and -64.
        table.setValue (38, 97);
        EXPECT_EQ ((int) table.minimum[41], 0);
        EXPECT_EQ ((int) table.minimum[42], -64);
        EXPECT_EQ ((int) table.shown[41], 0);
        EXPECT_EQ ((int) table.shown[42], 0);

        table.setValue (38, 9);
        EXPECT_EQ ((int) table.minimum[41], -64);
        // Type 73 raises the maximum to 127 but keeps type 9's minimum of -64.
        table.setValue (38, 73);
        EXPECT_EQ ((int) table.minimum[41], -64);
        EXPECT_EQ ((float) table.maximum[41], 127.0f);
    }

    TEST (ProgramCodec, StoringTheSameTypeReappliesItsControls)
    {
        ParameterTable table;
        table.setValue (28, 9);
        // Stale captions, range and visibility are forced onto CTRL 1, so the second setValue can
        // only pass by applying type 9 again.
        table.setNames (31, "STALE", "STALE");
        table.minimum[31] = 5;
        table.maximum[31] = 5.0f;
        table.shown[31] = 0;

        // Storing the value that is already stored still applies the type's controls again.
        table.setValue (28, 9);
        EXPECT_EQ (table.getLongName (31), "DETUNE");
        EXPECT_EQ ((int) table.minimum[31], -64);
        EXPECT_EQ ((float) table.maximum[31], 63.0f);
        EXPECT_EQ ((int) table.shown[31], 1);

        // refreshOscillatorControls does the same from the stored value, and nothing for other ids.
        table.setNames (31, "STALE", "STALE");
        table.refreshOscillatorControls (28);
        EXPECT_EQ (table.getShortName (31), "DETUNE");
        // 29 and 30 are not type ids, so refreshOscillatorControls and applyOscillatorType change
        // nothing there. Ids 33 and 34 keep the captions a fresh table gives them.
        table.refreshOscillatorControls (29);
        table.applyOscillatorType (30, 9);
        EXPECT_EQ (table.getLongName (33), "OSC TYPE");
        EXPECT_EQ (table.getLongName (34), "SEMITONE ");
    }

    TEST (ProgramCodec, DecodingAppliesTheTypesOfTheRecordForTheModel)
    {
        // Type 127 at byte 28, 2 at 36 and 0 at 44; on timbre B, 138 at 136, 33 at 144 and 29 at
        // 152. The same bytes give different controls for each model.
        const auto record = makeRecord ({ { 28, 127 }, { 36, 2 }, { 44, 0 }, { 136, 138 }, { 144, 33 }, { 152, 29 } });

        ParameterTable first, second;
        second.secondModel = true;
        first.decodeProgram (record.data(), record.size());
        second.decodeProgram (record.data(), record.size());

        // Type 127 names GAIN only on the first model, and 138 only on the second.
        EXPECT_EQ (first.getLongName (31), "GAIN");
        EXPECT_EQ (second.getLongName (31), "");
        EXPECT_EQ ((int) second.shown[31], 0);
        EXPECT_EQ (first.getLongName (111), "");
        EXPECT_EQ (second.getLongName (111), "GAIN");
        EXPECT_EQ (first.getLongName (36), "PULSE WIDTH");
        EXPECT_EQ ((int) first.shown[45], 0);
        EXPECT_EQ (first.getLongName (117), "MOD DEPTH");
        EXPECT_EQ (first.getLongName (122), "MOD HARM");
        // Type 29 on the third timbre B oscillator gives its CTRL 2 the MOD HARM range, up to 32.
        EXPECT_EQ ((float) first.maximum[122], 32.0f);
    }

    // A program decoded on one thread (a dump from the synthesizer) while another draws names and
    // value texts: the sanitizer builds must see no race.
    TEST (ProgramCodec, DecodingWhileAnotherThreadReadsNamesAndTexts)
    {
        ParameterTable table;
        // Record a gives oscillator 28 type 9 and a tempo of 300. Record b gives type 2 and a
        // tempo of 120. Each read must therefore match one whole record.
        const auto a = makeRecord ({ { 28, 9 }, { 31, 0xC0 }, { 136, 25 }, { 296, 44 }, { 297, 1 } });
        const auto b = makeRecord ({ { 28, 2 }, { 31, 0x40 }, { 136, 0 }, { 296, 120 } });
        std::atomic<bool> stop { false };

        std::thread decoder ([&]
        {
            for (int round = 0; round < 3000; ++round)
            {
                // Odd rounds decode a and even rounds decode b, so the table changes state 3000
                // times while the reader loops.
                const auto& record = (round & 1) ? a : b;
                table.decodeProgram (record.data(), record.size());
            }

            stop = true;
        });

        int reads = 0;

        while (! stop)
        {
            const auto name = table.getLongName (31);
            // DETUNE and PULSE WIDTH are the captions for types 9 and 2. CTRL 1 is the caption of
            // a table to which no type has been applied.
            EXPECT_TRUE (name == "DETUNE" || name == "PULSE WIDTH" || name == "CTRL 1") << name;
            const auto text = table.formatParameterValue (table.displayKind[221], table.value[221]);
            EXPECT_TRUE (text == "300 bpm" || text == "120 bpm" || text == "20 bpm") << text;
            (void) encoded (table);
            ++reads;
        }

        decoder.join();
        // reads counts passes of the loop, so this check shows the reader ran at least once before
        // stop was set.
        EXPECT_GT (reads, 0);
    }
}
