/*
 * Builds deterministic factory program banks for two synthesizer models, writing every value
 * through a ParameterTable so ranges and record encoding match the product. makeBank wraps 300
 * records from makeProgram between 13-byte text markers, and makeProgram picks a named program for
 * indices below numNamedPrograms and the initial program otherwise. A named program seeds a Dice
 * from its index and model and derives its category from the index. It then shapes one or two
 * timbres with shapeFor, writes them at parameter offsets 0 and 80 through writeTimbre, and fills
 * in effects, vocoder and arpeggiator values. Each value depends on the exact sequence of Dice
 * draws, so adding, removing or reordering a draw changes every later value in that program.
 */
#include "FactoryBankGenerator.h"

#include "core/ParameterTable.h"

#include <vector>

namespace FactoryBankGenerator
{
namespace
{
    // Each encoded record must be exactly this many bytes; makeProgram asserts it.
    constexpr int programSize = 316;
    // Indices map to categories in blocks of 25: the category is index / 25 and the place in the
    // block is index % 25.
    constexpr int programsPerCategory = 25;

    const char* const adjectives[] = { "Warm", "Cold", "Dark", "Bright", "Deep", "Soft", "Hard", "Wide",
                                       "Thin", "Fat", "Glass", "Velvet", "Neon", "Solar", "Lunar", "Dusty",
                                       "Misty", "Rusty", "Silver", "Amber", "Ivory", "Hollow", "Sharp", "Round",
                                       "Gritty", "Smooth", "Polar", "Vivid", "Quiet", "Wild" };
    // Thirty adjectives; programName reduces its adjective index modulo this count.
    constexpr int numAdjectives = (int) (sizeof (adjectives) / sizeof (adjectives[0]));

    // Five nouns per category; "adjective noun" never exceeds twelve characters.
    const char* const firstModelNouns[8][5] = {
        { "Synth", "Sweep", "Wave", "Drift", "Poly" },     // SYNTH
        { "Lead", "Solo", "Line", "Saw", "Sync" },         // LEAD
        { "Bass", "Sub", "Pluck", "Acid", "Low" },         // BASS
        { "Brass", "Horns", "Stab", "Blast", "Tuba" },     // BRASS
        { "Str", "Vlns", "Cello", "Ens", "Bows" },         // STRINGS
        { "Piano", "Grand", "Pno", "Hammr", "Felt" },      // PIANO
        { "Organ", "Clav", "EP", "Tines", "Marim" },       // KEY
        { "Vox", "Choir", "FX", "Noise", "Wind" },         // SE/VOC
    };

    // Uses the same category numbers as the first table but has its own category lineup, so a
    // given number can mean a different sound family on each model.
    const char* const secondModelNouns[8][5] = {
        { "Synth", "Sweep", "Wave", "Drift", "Poly" },     // SYNTH
        { "Lead", "Solo", "Line", "Saw", "Sync" },         // LEAD
        { "Bass", "Sub", "Pluck", "Acid", "Low" },         // BASS
        { "Pad", "Air", "Cloud", "Haze", "Aura" },         // PAD/AIRY
        { "Bell", "Chime", "Glock", "Tine", "Kalim" },     // BELL/DY
        { "Arp", "Seq", "Loop", "Pulse", "Step" },         // MOTION
        { "Vox", "Choir", "Hit", "Noise", "Zap" },         // SE/VOC
        { "Drum", "Perc", "Kit", "Tone", "Odd" },          // MISC
    };

    // Oscillator types that suit each category, all within the model's list.
    const std::vector<int> firstModelTypes[8] = {
        { 1, 2, 9, 13, 17, 25, 29, 42 },
        { 1, 2, 17, 18, 21, 9, 53, 54 },
        { 1, 2, 3, 4, 88, 123, 124, 25 },
        { 1, 113, 114, 115, 9, 13 },
        { 116, 117, 13, 9, 1 },
        { 97, 98, 99, 100, 73 },
        { 77, 104, 107, 84, 102, 109, 91 },
        { 118, 119, 120, 95, 5, 8, 55 },
    };

    // shapeFor picks from these with Dice::pick, so every vector must stay non-empty.
    const std::vector<int> secondModelTypes[8] = {
        { 1, 2, 9, 13, 17, 25, 45, 40 },
        { 1, 2, 17, 21, 49, 50, 46 },
        { 1, 2, 4, 123, 124, 126, 48 },
        { 109, 110, 108, 96, 121, 13 },
        { 66, 93, 83, 85, 92, 60, 74 },
        { 1, 2, 118, 117, 52, 13 },
        { 101, 99, 98, 130, 5, 8 },
        { 84, 87, 133, 76, 63, 3 },
    };

    // A small deterministic generator: the banks must come out the same on every machine.
    class Dice
    {
    public:
        // Scrambles the seed with a multiplier and offset in 32-bit unsigned arithmetic, which
        // wraps, so nearby seeds such as 1 and 2 start far apart.
        explicit Dice (juce::uint32 seed) : state (seed * 2654435761u + 12345u) {}

        int between (int low, int high)
        {
            // Advances a 32-bit linear congruential state; unsigned overflow wraps modulo 2^32 on
            // every platform, which keeps the sequence identical everywhere.
            state = state * 1664525u + 1013904223u;
            // Drops the low 8 bits and reduces modulo the inclusive span; between(-4, 4) uses a
            // span of 9 and yields -4..4. Assumes high >= low.
            return low + (int) ((state >> 8) % (juce::uint32) (high - low + 1));
        }

        template <typename T>
        const T& pick (const std::vector<T>& options)   { return options[(size_t) between (0, (int) options.size() - 1)]; }

    private:
        juce::uint32 state;
    };

    // Writes values through the parameter table so that ranges (oscillator-dependent ones included)
    // and the record coding are exactly the product's.
    class Builder
    {
    public:
        // The model flag is set before any value is written, so every later write uses that
        // model's table.
        explicit Builder (bool second)    { table.secondModel = second; }

        void set (int id, int v)
        {
            // Clamps v into the table's range for id; the jmax makes a maximum below the minimum
            // collapse to the minimum, so with min 0 and max -1 every v becomes 0.
            table.setValue (id, juce::jlimit ((int) table.minimum[id], juce::jmax ((int) table.minimum[id], (int) table.maximum[id]), v));
        }

        // Writes 0 without clamping when the control has no short name or its maximum is at or
        // below zero; otherwise it clamps like set.
        void setControl (int id, int v)
        {
            // A control the oscillator type does not use stays 0.
            if (table.getShortName (id).isEmpty() || table.maximum[id] <= 0.0f)
                table.setValue (id, 0);
            else
                set (id, v);
        }

        void setName (const juce::String& name)
        {
            // Truncates to 12 characters and pads with spaces, so "Warm Synth" becomes 10 letters
            // plus 2 spaces.
            const auto padded = name.substring (0, 12).paddedRight (' ', 12);

            // Ids 0..11 hold the name as one character code per id.
            for (int i = 0; i < 12; ++i)
                table.setValue (i, (int) padded[i]);
        }

        juce::MemoryBlock record() const
        {
            // The table encodes the whole program, and the bytes are copied into a MemoryBlock
            // that makeBank can append.
            const auto bytes = table.encodeProgram();
            return juce::MemoryBlock (bytes.getRawDataPointer(), (size_t) bytes.size());
        }

        ParameterTable table;
    };

    struct TimbreShape
    {
        // One slot for each of the three oscillators; an osc of 0 makes writeTimbre write 0 for
        // that oscillator's random fine value and level.
        int osc[3];
        int semitone[3];
        int level[3];
        int filterType, cutoff, resonance, filterEnv;
        int ampAttack, ampDecay, ampSustain, ampRelease;
        int filterAttack, filterDecay, filterSustain, filterRelease;
        int voiceAssign, unison, bendRange, portamento;
    };

    // Writes one timbre at ids shifted by offset, drawing the random parts from dice. Several
    // draws happen only under a condition: unison, a nonzero oscillator, a nonzero destination, or
    // the one-in-four test for id 50. The shape therefore changes how many draws are left for
    // later values.
    void writeTimbre (Builder& b, int offset, const TimbreShape& s, Dice& dice)
    {
        // Shifts every id by offset so the same layout fills either timbre block.
        auto set = [&] (int id, int v) { b.set (id + offset, v); };

        set (16, s.voiceAssign);
        set (17, s.unison);
        // Ids 18 and 19 take random values only when unison is on; otherwise they are 0 and
        // consume no draw.
        set (18, s.unison > 0 ? dice.between (8, 40) : 0);
        set (19, s.unison > 0 ? dice.between (40, 127) : 0);
        set (20, 0);
        set (21, dice.between (-4, 4));
        set (22, 0);
        // Either 0 or 12, each with one chance in two.
        set (23, dice.between (0, 1) == 0 ? 0 : 12);
        set (24, s.bendRange);
        // Flag 25 follows whether portamento, written at 26, is nonzero.
        set (25, s.portamento > 0 ? 1 : 0);
        set (26, s.portamento);
        set (27, dice.between (8, 40));

        // Each oscillator owns five consecutive ids starting at 28, 33 and 38: type, semitone, a
        // random -6..6 value and two controls.
        const int typeIds[3] = { 28, 33, 38 };

        for (int o = 0; o < 3; ++o)
        {
            const int t = typeIds[o];
            // The type is written before its two controls so that their oscillator-dependent
            // ranges are those of the new type.
            set (t, s.osc[o]);
            set (t + 1, s.semitone[o]);
            set (t + 2, s.osc[o] == 0 ? 0 : dice.between (-6, 6));
            // setControl is a Builder method, so the offset is added here by hand; both control
            // draws happen even when the control ends up 0.
            b.setControl (t + 3 + offset, dice.between (10, 100));
            b.setControl (t + 4 + offset, dice.between (0, 90));
            // Levels live at 43..45; an oscillator with type 0 gets level 0.
            set (43 + o, s.osc[o] == 0 ? 0 : s.level[o]);
        }

        set (46, s.filterType);
        set (47, s.cutoff);
        set (48, s.resonance);
        set (49, s.filterEnv);
        // One time in four a value of 5..20, otherwise 0; the inner draw happens only in the first
        // case.
        set (50, dice.between (0, 3) == 0 ? dice.between (5, 20) : 0);
        set (51, dice.between (0, 30));
        set (52, dice.between (0, 40));
        set (53, dice.between (0, 25));

        set (54, dice.between (100, 120));
        set (55, 64);
        set (56, dice.between (0, 30));
        set (57, 0);

        set (58, s.filterAttack);
        set (59, s.filterDecay);
        set (60, s.filterSustain);
        set (61, s.filterRelease);
        set (62, 0);
        set (63, s.ampAttack);
        set (64, s.ampDecay);
        set (65, s.ampSustain);
        set (66, s.ampRelease);
        set (67, dice.between (0, 30));

        for (int lfo = 0; lfo < 2; ++lfo)
        {
            // Two LFO blocks of five ids each, starting at 68 and 73.
            const int base = 68 + 5 * lfo;
            set (base, dice.between (0, 4));
            set (base + 1, dice.between (20, 90));
            set (base + 2, dice.between (0, 2));
            set (base + 3, dice.between (0, 4) == 0 ? 1 : 0);
            set (base + 4, dice.between (3, 13));
        }

        // Virtual patches: the usual suspects, then a few quiet extras.
        const int sources[6] = { 3, 0, 4, 6, 2, 8 };
        // Six routes of three ids each, from 78 to 95: source, destination, amount. The last
        // destination is 0, so its amount is 0 and it takes no draw.
        const int destinations[6] = { 1, 15, 29, 15, 30, 0 };

        for (int route = 0; route < 6; ++route)
        {
            set (78 + 3 * route, sources[route]);
            set (79 + 3 * route, destinations[route]);
            set (80 + 3 * route, destinations[route] == 0 ? 0 : dice.between (-20, 30));
        }
    }

    TimbreShape shapeFor (bool second, int category, Dice& dice)
    {
        // Builds a generic shape from the category's type list, then the category flags overwrite
        // parts of it. The base values are drawn even when an override replaces them, which keeps
        // the draw count stable.
        const auto& types = second ? secondModelTypes[category] : firstModelTypes[category];

        TimbreShape s {};
        s.osc[0] = dice.pick (types);
        s.osc[1] = dice.pick (types);
        // A third oscillator one time in three; the pick is drawn only in that case.
        s.osc[2] = dice.between (0, 2) == 0 ? dice.pick (types) : 0;
        s.semitone[0] = 0;
        s.semitone[1] = dice.pick (std::vector<int> { 0, 0, 7, 12, -12 });
        s.semitone[2] = -12;
        s.level[0] = dice.between (100, 127);
        s.level[1] = dice.between (60, 110);
        s.level[2] = dice.between (30, 80);
        s.filterType = dice.between (0, 6);
        s.cutoff = dice.between (50, 110);
        s.resonance = dice.between (0, 50);
        s.filterEnv = dice.between (0, 40);
        s.filterAttack = dice.between (0, 20);
        s.filterDecay = dice.between (30, 90);
        s.filterSustain = dice.between (20, 100);
        s.filterRelease = dice.between (10, 60);
        s.ampAttack = 0;
        s.ampDecay = dice.between (40, 90);
        s.ampSustain = 127;
        s.ampRelease = dice.between (10, 40);
        s.voiceAssign = 2;
        s.unison = 0;
        s.bendRange = 2;
        s.portamento = 0;

        // Category numbers mean different things on each model, so the pad and percussive tests
        // check each model separately; bass (2) and lead (1) share their numbers across both
        // tables.
        const bool padLike = (! second && category == 4) || (second && category == 3);
        const bool bassLike = category == 2;
        const bool leadLike = category == 1;
        const bool percussive = (! second && (category == 5 || category == 6)) || (second && (category == 4 || category == 7));

        if (padLike)
        {
            s.ampAttack = dice.between (40, 90);
            s.ampRelease = dice.between (60, 110);
            s.filterAttack = dice.between (30, 80);
            s.unison = dice.between (0, 3);
        }

        if (bassLike)
        {
            s.voiceAssign = dice.between (0, 1);
            s.semitone[0] = -12;
            s.semitone[1] = dice.pick (std::vector<int> { -12, -24, 0 });
            s.cutoff = dice.between (30, 75);
            s.resonance = dice.between (10, 90);
            s.filterEnv = dice.between (20, 60);
            s.ampSustain = dice.between (80, 127);
            s.ampRelease = dice.between (5, 20);
        }

        if (leadLike)
        {
            s.voiceAssign = dice.between (0, 1);
            s.bendRange = 12;
            s.portamento = dice.between (0, 40);
            s.unison = dice.between (0, 2);
        }

        if (percussive)
        {
            s.ampSustain = dice.between (0, 50);
            s.ampDecay = dice.between (50, 100);
            s.ampRelease = dice.between (20, 60);
        }

        return s;
    }

    void writeInitialProgram (Builder& b, bool second)
    {
        // The named dice is never drawn from; each timbre below reseeds its own.
        Dice dice (7);   // the same initial program on both models
        b.setName (initialProgramName (second));
        b.set (12, 0);
        b.set (13, 0);
        b.set (14, 16);
        b.set (15, 60);

        TimbreShape s {};
        s.osc[0] = 1;
        s.level[0] = 127;
        s.filterType = 0;
        s.cutoff = 127;
        s.ampSustain = 127;
        s.ampRelease = 10;
        s.filterSustain = 127;
        s.voiceAssign = 2;
        s.bendRange = 2;

        for (int offset : { 0, 80 })
        {
            // A fresh Dice(1) for each offset makes the second timbre repeat the first one's draws
            // exactly, so both blocks come out identical.
            Dice fixed (1);
            writeTimbre (b, offset, s, fixed);
        }

        for (int id = 176; id <= 186; ++id)
            b.set (id, 0);

        b.set (187, 0);

        for (int id = 188; id <= 220; ++id)
            b.set (id, 0);

        b.set (221, 120);

        for (int id = 222; id <= 229; ++id)
            b.set (id, 0);

        // Ids 227 and 228 were zeroed by the loop above and are overwritten here with 4 and 75.
        b.set (227, 4);
        b.set (228, 75);
        b.set (230, 8);
        b.set (231, 1);
        b.set (232, 255);
        b.set (233, 0);
        juce::ignoreUnused (dice);
    }

    void writeNamedProgram (Builder& b, bool second, int index)
    {
        const int category = programCategory (second, index);
        // The + 1 gives index 0 a nonzero seed, so the two models get different seeds even at
        // index 0.
        Dice dice ((juce::uint32) (index + 1) * (second ? 7919u : 104729u));

        b.setName (programName (second, index));
        b.set (12, category);

        // About one program in six layers two separately drawn timbres.
        const bool layered = dice.between (0, 5) == 0;
        b.set (13, layered ? 1 : 0);
        b.set (14, 16);
        b.set (15, 60);

        const auto timbreA = shapeFor (second, category, dice);
        writeTimbre (b, 0, timbreA, dice);

        // An unlayered program reuses timbreA's shape, but writeTimbre still makes fresh draws, so
        // the random parts of the two blocks can differ.
        auto timbreB = layered ? shapeFor (second, category, dice) : timbreA;
        writeTimbre (b, 80, timbreB, dice);

        // Effects.
        b.set (176, dice.between (0, 5));
        b.set (177, dice.between (0, 3) == 0 ? 0 : 3);
        b.set (178, dice.between (10, 80));
        b.set (179, dice.between (0, 5));
        b.set (180, dice.between (0, 2) == 0 ? 0 : 3);
        b.set (181, dice.between (20, 100));
        b.set (182, dice.between (10, 90));
        b.set (183, dice.between (0, 5));
        b.set (184, 3);
        b.set (185, dice.between (20, 90));
        b.set (186, dice.between (20, 100));

        // Vocoder: a few voice programs use it, the rest keep it off with a flat band curve.
        const bool vocoder = (second ? category == 6 : category == 7) && index % 5 == 0;
        // For the first model within 175..199 this selects indices 175, 180, 185, 190 and 195.
        b.set (187, vocoder ? 1 : 0);
        b.set (188, 127);
        b.set (189, 0);
        b.set (190, 0);
        b.set (191, dice.between (40, 100));
        b.set (192, dice.between (0, 30));
        b.set (193, dice.between (0, 40));
        b.set (194, 1);
        b.set (195, 2);
        b.set (196, dice.between (-10, 10));
        b.set (197, dice.between (20, 80));
        b.set (198, 4);
        b.set (199, dice.between (-20, 20));
        b.set (200, dice.between (50, 127));

        for (int band = 0; band < 16; ++band)
            b.set (201 + band, vocoder ? dice.between (8000, 32767) : 16384);

        b.set (217, 100);
        b.set (218, 0);
        b.set (219, 64);
        b.set (220, 100);

        // Arpeggiator: always on for motion programs, now and then elsewhere.
        const bool motion = second ? category == 5 : category == 0 && index % 5 == 0;
        // Ten entries with 120 listed twice, so 120 comes up twice as often as any other value.
        b.set (221, dice.pick (std::vector<int> { 90, 100, 110, 120, 120, 128, 135, 140, 174, 260 }));
        // ?: binds looser than &&, so the second model tests category 5 alone, while the first
        // needs category 0 and an index divisible by 5 (0, 5, 10, 15, 20).
        b.set (222, motion ? 1 : 0);
        b.set (223, 0);
        b.set (224, motion ? 1 : 0);
        b.set (225, 0);
        b.set (226, dice.between (0, 5));
        b.set (227, dice.between (2, 6));
        b.set (228, dice.between (40, 90));
        b.set (229, dice.between (-20, 30));
        b.set (230, dice.between (4, 8));
        b.set (231, dice.between (1, 3));
        b.set (232, dice.between (0, 255));
        b.set (233, dice.between (0, 2));
    }
}

juce::String programName (bool secondModel, int index)
{
    const int category = programCategory (secondModel, index);
    const int k = index % programsPerCategory;
    const auto& nouns = secondModel ? secondModelNouns[category] : firstModelNouns[category];
    // The noun comes from k % 5, and the adjective index mixes category, k and model. Index 26 on
    // the second model gives category 1, k 1 and (11 + 7 + 0 + 5) % 30 = 23, which makes "Round
    // Solo".
    const int adjective = (category * 11 + (k % 5) * 7 + (k / 5) * 3 + (secondModel ? 5 : 0)) % numAdjectives;

    return juce::String (adjectives[adjective]) + " " + nouns[k % 5];
}

int programCategory (bool, int index)
{
    // Ignores the model. Indices past 199 clamp to category 7, and negative ones to 0.
    return juce::jlimit (0, 7, index / programsPerCategory);
}

juce::String initialProgramName (bool secondModel)
{
    // Both results are 12 characters long, the length setName writes.
    return secondModel ? "INITPROG    " : juce::String::repeatedString (" ", 12);
}

juce::MemoryBlock makeProgram (bool secondModel, int index)
{
    Builder builder (secondModel);

    // Any index outside 0..numNamedPrograms-1, negative ones included, yields the initial program.
    if (index >= 0 && index < numNamedPrograms)
        writeNamedProgram (builder, secondModel, index);
    else
        writeInitialProgram (builder, secondModel);

    auto record = builder.record();
    // Checks in debug builds that the table's encoding is programSize bytes long.
    jassert (record.getSize() == (size_t) programSize);
    return record;
}

juce::MemoryBlock makeBank (bool secondModel)
{
    juce::MemoryBlock bank;
    // Both markers are 13 characters and are appended without their terminating null.
    const char* open = "ZorvalinData>";
    const char* close = "<ZorvalinData";

    bank.append (open, 13);

    // Indices past the named range produce initial programs, so the bank always holds 300 records:
    // 4 * 13 + 300 * 316 = 94852 bytes.
    for (int i = 0; i < 300; ++i)
    {
        const auto program = makeProgram (secondModel, i);
        bank.append (program.getData(), program.getSize());
    }

    bank.append (close, 13);
    // An empty open and close pair follows the closing marker of the programs.
    bank.append (open, 13);
    bank.append (close, 13);
    return bank;
}
}
