/*
 * Turns raw parameter numbers of the synthesizer into display texts and labels, and shows pop-up
 * menus in a fixed black-and-white look. formatValueText first screens a display kind with
 * hasNoRule, then switches on it either to a name list read through pick or to one of the numeric
 * formatters, which share fixedPoint for their decimals. The two models differ only in the
 * waveform and category lists and in how their last wave number maps to an oscillator control.
 * ParameterTable members forward here with their secondModel flag and current values, and
 * Bank_Program members with bytes read from a stored bank image through storedByte.
 */
#include "ValueNames.h"
#include "ParameterTable.h"
#include "Bank_Program.h"
#include "Platform.h"

namespace
{
    // Bounds-checks against the array's own length N, taken from the reference-to-array type, so
    // no separate count can drift from the list; a negative or too large index gives an empty
    // string.
    template <size_t N>
    juce::String pick (const char* const (&names)[N], int index)
    {
        return juce::isPositiveAndBelow (index, (int) N) ? juce::String (names[index]) : juce::String();
    }

    //==========================================================================
    const char* const firstModelWaves[] = {
        "OFF", "Saw", "Pulse", "Triangle", "Sine", "White Noise", "Pink Noise", "Blue Noise", "Res. Noise",
        "Dual Saw", "Dual Square", "Dual Triangle", "Dual Sine", "Unison Saw", "Unison Squ.", "Unison Tri.",
        "Unison Sine", "Sync Saw", "Sync Square", "Sync Triangle", "Sync Sine", "Ring Saw", "Ring Square",
        "Ring Triangle", "Ring Sine", "XMod Saw", "XMod Square", "XMod Triangle", "XMod Sine", "VPM Saw",
        "VPM Square", "VPM Triangle", "VPM Sine", "Syn Sine 1", "Syn Sine 2", "Syn Sine 3", "Syn Sine 4",
        "Syn Sine 5", "Syn Sine 6", "Syn Sine 7",
        // 40..
        "Syn Sine 8", "Syn Sine 9", "Syn Wave 1", "Syn Wave 2", "Syn Wave 3", "Syn Wave 4", "Syn Wave 5",
        "Syn Wave 6", "Syn Wave 7", "Syn Wire 1", "Syn Wire 2", "Syn Wire 3", "Syn Wire 4", "5th Saw ",
        "5th Square", "Inharm 1", "Inharm 2", "Inharm 3", "Inharm 4", "Inharm 5", "Inharm 6", "Inharm 7",
        "Inharm 8", "Inharm 9", "Digital 1", "Digital 2", "Digital 3", "Digital 4", "Digital 5", "Digital 6",
        "Digital 7", "Digital 8", "Digital 9", "E.Piano 1", "E.Piano 2", "E.Piano 3", "E.Piano 4", "Organ 1",
        "Organ 2", "Organ 3", "Organ 4", "Organ 5", "Organ 6", "Organ 7", "Clav 1", "Clav 2", "Guitar 1",
        "Guitar 2", "E.Bass 1", "E.Bass 2", "E.Bass 3", "Bell 1", "Bell 2", "Bell 3", "Bell 4", "Syn Vox 1",
        "Syn Vox 2", "A.Piano", "E.Grand", "Tine EP", "Dyno EP", "Wurly EP", "Clav 1", "Clav 2", "Organ 1",
        "Organ 2", "Organ 3", "Q7 Organ", "VEQ Organ", "Marimba", "Bell 1", "Bell 2", "Tape Flute", "Brass 1",
        "Brass 2", "Trumpet", "Strings", "Tape Str.", "Choir 1", "Choir 2", "Choir 3", "A. Guitar",
        "E. Guitar", "A. Bass", "E. Bass 1", "E. Bass 2", "E. Bass 3", "Mic In",
    };

    const char* const secondModelWaves[] = {
        "OFF", "Saw", "Pulse", "Triangle", "Sine", "White Noise", "Pink Noise", "Blue Noise", "Res. Noise",
        "Dual Saw", "Dual Square", "Dual Triangle", "Dual Sine", "Unison Saw", "Unison Squ.", "Unison Tri.",
        "Unison Sine", "Sync Saw", "Sync Square", "Sync Triangle", "Sync Sine", "Ring Saw", "Ring Square",
        "Ring Triangle", "Ring Sine", "XMod Saw", "XMod Square", "XMod Triangle", "XMod Sine", "VPM Saw",
        "VPM Square", "VPM Triangle", "VPM Sine", "Syn Sine 1", "Syn Sine 2", "Syn Sine 3", "Syn Sine 4",
        "Syn Sine 5", "Syn Sine 6", "Syn Sine 7",
        // 40..
        "Syn Wave 1", "Syn Wave 2", "Syn Wave 3", "Syn Wave 4", "Syn Wave 5", "Octave Saw", "Octave Puls",
        "Octave Squ", "Octave EDM", "5th Saw ", "5th Square", "5th Sine", "DigiWave 1", "DigiWave 2",
        "DigiWave 3", "DigiWave 4", "DigiWave 5", "DigiWave 6", "DigiWave 7", "DigiWave 8", "RQ. Piano",
        "RQ E.P.1", "RQ E.P.2", "RQ Clavi", "RQ Organ 1", "RQ Organ 2", "RQ Bell 1", "RQ Bell 2", "RQ Bell 3",
        "RQ Bell 4", "SynVox-Ah1", "SynVox-Ah2", "SynVox lh", "Q7 Piano", "Rhds E.P.", "Wrltz E.P.",
        "Q7 Organ1", "Q7 Organ2", "BW5 Organ", "VEQ Organ", "Fisa Organ", "Ambi Gtr.1", "Ambi Gtr.2", "Mallet",
        "Slit drum", "AmbKalimba", "Syn Mallet", "BottlePop", "AnklungPad", "Xylo Pad", "GamelanPad",
        "FingSymPad", "Bell Pad", "Digi Bell 1", "Digi Bell 2", "Digi Bell 3", "VoicePad 1", "VoicePad 2",
        "Da Vox", "Uni Choir", "Cine Choir", "Epic  Choir", "Vapour Vox", "Caawaii-Ah", "Caawaii-Eh",
        "Caawaii-Oh", "EDM Eh", "PanFlt.Pad", "Freeze Pad", "Huge Pad", "Atmos Pad", "Octa Pad", "Ouiver Pad",
        "Steel Pad", "PalawanPad", "Lore Pad", "Polo Pad", "Rave Chord", "Wobble 1", "Wobble 2", "Cannon",
        "SynStr.1", "SynStr.2", "KickBass 1", "KickBass 2", "KickBass 3", "Lofi Puls1", "Lofi Puls2",
        "Lofi Squ", "Lofi Tri", "Lo-Fi Hit", "IntenseHit", "Rave Hit", "5th Hit", "Tek Hit 1", "Tek Hit 2",
        "Tek Pf Hit", "SynRaveHit", "Mic In",
    };

    // Waveform numbers index these lists, so their lengths set the valid type ranges: 0..127 on
    // the first model and 0..138 on the second, each ending with "Mic In". ctrl1Label and ctrl1Max
    // rely on those last indexes.
    static_assert (std::size (firstModelWaves) == 128);
    static_assert (std::size (secondModelWaves) == 139);

    // Eight categories per model, matching the 0..7 check in categoryName and the eight ids in
    // showCategoryMenu.
    const char* const firstModelCategories[] = { "SYNTH", "LEAD", "BASS", "BRASS", "STRINGS", "PIANO", "KEY", "SE/VOC" };
    const char* const secondModelCategories[] = { "SYNTH", "LEAD", "BASS", "PAD/AIRY", "BELL/DY", "MOTION", "SE/VOC", "MISC" };

    //==========================================================================
    const char* const modulationSources[] = { "EG1", "EG2", "LFO1", "LFO2", "Velocity", "Pitch Bend", "JS+Y", "JS-Y",
                                              "Key Track", "MIDI1", "MIDI2", "MIDI3" };

    const char* const patchDestinations[] = {
        "0ff", "Pitch", "Portamento", "OSC1 Tune", "OSC2 Tune", "OSC3 Tune", "OSC1 Control1", "OSC2 Control1",
        "OSC3 Control1", "OSC1 Control2", "OSC2 Control2", "OSC3 Control2", "OSC1 Level", "OSC2 Level",
        "OSC3 Level", "Filt Cutoff", "Filt Reso", "Filt EG1Int", "Filt KeyTrack", "EG1 Attack", "EG1 Decay",
        "EG1 Sustain", "EG1 Release", "EG2 Attack", "EG2 Decay", "EG2 Sustain", "EG2 Release", "LFO1 Freq.",
        "LFO2 Freq.", "Amp Level", "Panpot", "Patch1 Int.", "Patch2 Int.", "Patch3 Int.", "Patch4 Int.",
        "Patch5 Int.", "Patch6 Int.", "PreFx Drive", "ModFx Depth", "ModFx Speed", "Rev/Delay Depth",
        "Rev/Delay Time",
    };

    // These pin the counts that value kinds 19 and 42 (sources) and 20 (destinations) index into.
    static_assert (std::size (modulationSources) == 12);
    static_assert (std::size (patchDestinations) == 42);

    const char* const filterTypes[] = { "LPF Zarn 1", "LPF Zarn 2", "LPF MG", "LPF P5", "LPF OB", "LPF QZ-30",
                                        "LPF Acid", "HPF Zarn", "HPF P5", "HPF OB", "HPF QZ-30", "HPF Acid",
                                        "BPF Zarn", "BPF P5", "BPF OB", "BPF QZ-30", "BPF Acid", "BPF Zarn" };

    const char* const syncNotes[] = { "8/1", "4/1", "2/1", "1/1", "3/4", "1/2", "3/8", "1/3", "1/4", "3/16", "1/6",
                                      "1/8", "1/12", "1/16", "1/24", "1/32", "1/64" };

    const char* const voiceAssign[] = { "Mono 1", "Mono 2", "Poly" };
    const char* const lfoWaves[] = { "Saw", "Square", "Triangle", "S/H", "Random" };
    const char* const lfoKeySync[] = { "Off", "Timbre", "Voice" };
    const char* const voiceModes[] = { "Single", "Layer", "Split" };
    const char* const keyResponses[] = { "Normal", "Shallow", "Deep" };
    const char* const preFxTypes[] = { "DISTORTION", "DECIMATOR", "RING", "EP.AMP", "GT.AMP", "TONE" };
    const char* const effectSwitches[] = { "Off", "Timbre A", "Timbre B", "Timbre A+B " };
    const char* const modFxTypes[] = { "FLANGER", "CHORUS", "U-VIBE", "TREMOLO", "PHASER", "ROTARY" };
    const char* const revDelayTypes[] = { "HALL", "ROOM", "PLATE", "TAPE ECHO", "MOD DELAY", "BPM DELAY" };
    const char* const arpTypes[] = { "Up", "Down", "Alt1", "Alt2", "Random", "Trigger" };
    const char* const arpResolutions[] = { "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4", "1/2", "1/1" };

    // Indexed by key % 12 in noteName.
    const char* const pitchClasses[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Short effect marks of a program, by effect type.
    const char* const preFxMarks[] = { "DIST", "DEC", "RMOD", "EP.A", "GT.A", "TONE" };
    // The three mark lists run parallel to preFxTypes, modFxTypes and revDelayTypes, so one type
    // index gives the long name in a value text and the short mark on the display.
    const char* const modFxMarks[] = { "FLAN", "CHOR", "UVIB", "TREM", "PHAS", "ROTR" };
    const char* const revDelayMarks[] = { "HALL", "ROOM", "PLAT", "TAPE", "MODD", "BPMD" };

    //==========================================================================
    // n with at least the given number of digits after the point, from a count of 1 / 10^digits.
    juce::String fixedPoint (int scaled, int digits)
    {
        // Any digits other than 1 are treated as 2. The remainder is left-padded, so fixedPoint
        // (5, 2) gives "0.05" and fixedPoint (123, 1) gives "12.3"; every caller here passes a
        // non-negative count.
        const int divisor = digits == 1 ? 10 : 100;
        return juce::String (scaled / divisor) + "." + juce::String (scaled % divisor).paddedLeft ('0', digits);
    }

    // The LFO frequency in 1/600 Hz steps, so every segment's step is a whole number:
    // 0.01 = 6, 1/24 = 25, 1/12 = 50, 1/8 = 75, 1/4 = 150, 1/2 = 300, 1 = 600.
    juce::String lfoFrequencyText (int v)
    {
        // Each segment runs from its start up to the next segment's start, with base the value of
        // f at start and step the rise per value. Each base continues the previous segment, e.g. 6
        // + 6 * 24 = 150 at 24 and 150 + 25 * 2 = 200 at 26.
        struct Segment { int start, base, step; };
        static constexpr Segment segments[] = { { 0, 6, 6 },          { 24, 150, 25 },      { 26, 200, 50 },
                                                { 34, 600, 75 },      { 66, 3000, 150 },    { 86, 6000, 300 },
                                                { 96, 9000, 600 },    { 101, 12000, 900 },  { 107, 17400, 1200 },
                                                { 113, 24600, 1800 }, { 117, 31800, 2400 }, { 120, 39000, 3000 } };

        // Values outside 0..127 give an empty text; the check also keeps f within the last
        // segment's reach.
        if (! juce::isPositiveAndBelow (v, 128))
            return {};

        const Segment* segment = segments;

        // The segments are in rising start order, so the loop ends on the last one whose start is
        // not above v.
        for (const auto& s : segments)
            if (v >= s.start)
                segment = &s;

        // For example v = 66 picks { 66, 3000, 150 } and gives f = 3000, which is 5 whole units.
        const int f = segment->base + segment->step * (v - segment->start);

        // Below 6000 (10 units) the text has hundredths; (f + 3) / 6 rounds f / 6 half up. v = 0
        // gives f = 6 and "0.01"; v = 23 gives f = 144 and "0.24".
        if (f < 6000)
            return fixedPoint ((f + 3) / 6, 2) + " kHz";      // hundredths, half up

        // Only v = 127 reaches this branch: f = 39000 + 3000 * 7 = 60000, shown as the whole
        // number 100.
        if (f >= 60000)
            return juce::String (f / 600) + " kHz";

        // The middle range keeps one decimal, rounding half up: v = 86 gives f = 6000 and (6000 +
        // 30) / 60 = 100, so "10.0"; v = 120 gives "65.0".
        return fixedPoint ((f + 30) / 60, 1) + " kHz";        // tenths
    }

    // m / 48 up to 48, 1 + (m - 48) / 15 above, cut to hundredths.
    juce::String keyTrackText (int v)
    {
        // Values beyond plus or minus 63 are shown as the bare number rather than as a factor.
        if (v < -63 || v > 63)
            return juce::String (v);

        const int m = std::abs (v);
        // Integer division truncates: v = 24 gives 2400 / 48 = 50 ("+0.50"), v = 48 gives exactly
        // 1.00, and v = -63 gives 100 + 1500 / 15 = 200 ("-2.00"). Zero prints as "+0.00", since
        // only negatives take the minus.
        const int hundredths = m <= 48 ? (m * 100) / 48 : 100 + ((m - 48) * 100) / 15;
        return (v < 0 ? "-" : "+") + fixedPoint (hundredths, 2);
    }

    juce::String centsText (int v)
    {
        // Cents for magnitudes 0..24; the 25 entries keep firstSteps[m] in range whenever m <= 24.
        static constexpr int firstSteps[] = { 0, 1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 40, 60, 80, 100, 120, 160,
                                              200, 260, 320, 380, 440, 500, 550, 600 };

        if (v < -63 || v > 63)
            return {};

        const int m = std::abs (v);
        // The three stretches join without gaps: 600 at 24, 600 + 25 * 24 = 1200 at 48, and 1200 +
        // 80 * 15 = 2400 at 63.
        const int cents = m <= 24 ? firstSteps[m]
                        : m <= 48 ? 600 + 25 * (m - 24)
                                  : 1200 + 80 * (m - 48);

        // Padded to four digits, so v = -5 gives "-0005 ct" and v = 63 gives "+2400 ct".
        const auto digits = juce::String (cents).paddedLeft ('0', 4) + " ct";

        // Zero alone has no sign: "0000 ct".
        if (v == 0)
            return digits;

        return (v < 0 ? "-" : "+") + digits;
    }

    juce::String panText (int v)
    {
        // Below 64 the count falls toward the centre: 0 gives "L64" and 63 gives "L1". The 64-bit
        // casts keep the subtraction from overflowing for extreme ints.
        if (v < 64)
            return "L" + juce::String (64 - (juce::int64) v);

        if (v == 64)
            return "CNT";

        // Above the centre the count is v - 63, so 65 gives "R2" and 127 gives "R64".
        return "R" + juce::String ((juce::int64) v - 63);
    }

    bool hasNoRule (int kind)
    {
        return kind < 0 || kind > 71
            || kind == 4 || kind == 5 || kind == 27 || kind == 28
            || (kind >= 36 && kind <= 39) || (kind >= 44 && kind <= 49)
            || (kind >= 56 && kind <= 59) || (kind >= 61 && kind <= 70);
    }

    juce::String voicesText (int value)
    {
        // Counts from zero, so a stored 3 reads "4 Voice"; the cast avoids overflow at the int
        // maximum.
        return juce::String ((juce::int64) value + 1) + " Voice";
    }

    //==========================================================================
    // The oscillator control labels are shared strings made once, so that storing them as names
    // (possibly on the audio or MIDI thread) only counts references.
    struct CtrlLabels
    {
        // All fields are const and are filled once; the empty none is the label for types with no
        // such control.
        const juce::String none, cntr1, waveform, pulseWidth, decimatorFc, lpfCutoff, hpfCutoff, resonance,
                           detune, modPitch, modDepth, gain, noiseDecay, modHarm;
    };

    const CtrlLabels& ctrlLabels()
    {
        // A function-local static is initialised once, and the language makes that first
        // initialisation thread-safe, so any thread may be the first to call ctrlLabels.
        static const CtrlLabels labels { {}, "CNTR1", "WAVEFORM", "PULSE WIDTH", "DECIMATOR FC", "LPF CUTOFF",
                                         "HPF CUTOFF", "RESONANCE", "DETUNE", "MOD PITCH", "MOD DEPTH", "GAIN",
                                         "NOISE DECAY", "MOD HARM" };
        return labels;
    }

    // Byte of a stored program, 0 when it lies outside the image.
    int storedByte (const juce::Array<juce::uint8>& image, int programNumber, int offset)
    {
        // Programs lie back to back, each Bank_Program::programSize bytes long. The product is
        // taken in 64 bits, so a large program number cannot overflow before the end check.
        const auto position = (juce::int64) programNumber * Bank_Program::programSize + offset;

        // A negative program or a position past the image reads as 0. The short-name callers then
        // show the first mark of their list, tempoText shows "0 BPM" and arpText gives an empty
        // text.
        if (programNumber < 0 || position >= image.size())
            return 0;

        return image.getUnchecked ((int) position);
    }
}

//==============================================================================
juce::String noteName (int key)
{
    // The octave is key / 12 with no offset: key 0 gives "C0", key 60 gives "C5" and key 127 gives
    // "G10".
    if (! juce::isPositiveAndBelow (key, 128))
        return {};

    return juce::String (pitchClasses[key % 12]) + juce::String (key / 12);
}

juce::String oscTypeNameFirstModel (int type)   { return pick (firstModelWaves, type); }
juce::String oscTypeNameSecondModel (int type)  { return pick (secondModelWaves, type); }

juce::String oscTypeName (bool secondModel, int type)
{
    // The flag picks the list. From index 40 on, one type number names different waves on the two
    // models, e.g. "Syn Sine 8" against "Syn Wave 1".
    return secondModel ? oscTypeNameSecondModel (type) : oscTypeNameFirstModel (type);
}

juce::String categoryName (bool secondModel, int index)
{
    if (! juce::isPositiveAndBelow (index, 8))
        return "*/*";

    return secondModel ? secondModelCategories[index] : firstModelCategories[index];
}

juce::String formatValueText (bool secondModel, int kind, int value)
{
    // kind chooses a display rule and value is the stored parameter value; rejected kinds never
    // reach the switch.
    if (hasNoRule (kind))
        return "*/*";

    switch (kind)
    {
        // Only exactly 1 reads ON; 0, 2 or any other value reads OFF.
        case 1:  return value == 1 ? "ON" : "OFF";
        case 2:  return noteName (value);
        case 6:  return juce::String (value) + " bpm";
        // 0..2 name the assign modes; a larger value is treated as a voice count, e.g. 5 gives "6
        // Voice".
        case 7:  return juce::isPositiveAndBelow (value, 3) ? juce::String (voiceAssign[value]) : voicesText (value);
        case 10: return centsText (value);
        case 12: return keyTrackText (value);
        case 13: return panText (value);
        case 14: return juce::String (value) + " cent";
        case 15: return pick (lfoWaves, value);
        case 16: return lfoFrequencyText (value);
        case 17: return pick (lfoKeySync, value);
        case 18: return pick (syncNotes, value);
        case 19:
        case 42: return pick (modulationSources, value);
        case 20: return pick (patchDestinations, value);
        case 21: return pick (voiceModes, value);
        // A negative value gives an empty text, 0..15 are shown one higher (0 as "1", 15 as "16"),
        // and 16 or more reads "Glb".
        case 22: return value < 0 ? juce::String() : value < 16 ? juce::String (value + 1) : juce::String ("Glb");
        case 23: return pick (keyResponses, value);
        case 29: return pick (filterTypes, value);
        case 30: return pick (preFxTypes, value);
        case 31:
        case 33:
        case 35: return pick (effectSwitches, value);
        case 32: return pick (modFxTypes, value);
        case 34: return pick (revDelayTypes, value);
        // Zero reads Input; every other value reads TimbreB.
        case 40: return value == 0 ? "Input" : "TimbreB";
        // Shown with an offset of two: 0 gives "-2" and 2 gives "0".
        case 41: return juce::String ((juce::int64) value - 2);
        // 127 and above read Hold; lower values show the number.
        case 43: return value >= 127 ? juce::String ("Hold") : juce::String (value);
        case 51: return pick (arpTypes, value);
        case 52: return pick (arpResolutions, value);
        case 53: return juce::String (value) + "%";
        // The singular is used only for 1, so 0 reads "0 Steps".
        case 54: return value == 1 ? juce::String ("1 Step") : juce::String (value) + " Steps";
        case 55: return juce::String (value) + " Octave";
        // The only rule that depends on the model, through the waveform list.
        case 60: return oscTypeName (secondModel, value);
        // Zero reads OFF; other values are counted like kind 7, so 1 gives "2 Voice".
        case 71: return value == 0 ? juce::String ("OFF") : voicesText (value);

        // Plain numbers: 0, DETUNE (3, shown as stored: 0 is centred), 8, 9, 11, 24, 25, 26, 50.
        default: return juce::String (value);
    }
}

//==============================================================================
juce::String ctrl1Label (bool secondModel, int type)
{
    // Returns copies of the shared labels. Types follow the waveform list order: 0 (OFF) gives
    // CNTR1, 2 (Pulse) gives PULSE WIDTH, Saw, Triangle and Sine give WAVEFORM, and each of the
    // four noise types 5..8 has its own label.
    const auto& l = ctrlLabels();

    if (type == 0)                   return l.cntr1;
    if (type == 1 || type == 3 || type == 4) return l.waveform;
    if (type == 2)                   return l.pulseWidth;
    if (type == 5)                   return l.decimatorFc;
    if (type == 6)                   return l.lpfCutoff;
    if (type == 7)                   return l.hpfCutoff;
    if (type == 8)                   return l.resonance;
    if (type >= 9 && type <= 16)     return l.detune;
    if (type >= 17 && type <= 24)    return l.modPitch;
    if (type >= 25 && type <= 32)    return l.modDepth;
    if (type >= 33 && type <= 72)    return l.detune;
    // 127 is Mic In only on the first model, and 138 only on the second. So each model gets GAIN
    // for its own Mic In and the empty label for the other number.
    if (type == 127)                 return secondModel ? l.none : l.gain;
    if (type == 138)                 return secondModel ? l.gain : l.none;

    return l.none;
}

juce::String ctrl2Label (int type)
{
    const auto& l = ctrlLabels();

    // Only noise types 5..8 and types 25..72 have a second control label; every other type gives
    // the empty one.
    if (type >= 5 && type <= 8)      return l.noiseDecay;
    if (type >= 25 && type <= 28)    return l.modPitch;
    if (type >= 29 && type <= 32)    return l.modHarm;
    if (type >= 33 && type <= 72)    return l.modDepth;

    return l.none;
}

int ctrl1Max (bool secondModel, int type)
{
    // Ranges are checked in order and the first match wins; 9..12 and 21..24 stop at 63, and type
    // 0 or any unlisted type gives 0.
    if (type >= 1 && type <= 8)      return 127;
    if (type >= 9 && type <= 12)     return 63;
    if (type >= 13 && type <= 20)    return 127;
    if (type >= 21 && type <= 24)    return 63;
    if (type >= 25 && type <= 96)    return 127;
    // On the second model 127 is not Mic In, so its maximum is 0, as its label is empty; 138 gives
    // 127 on either model.
    if (type == 127)                 return secondModel ? 0 : 127;
    if (type == 138)                 return 127;

    return 0;
}

int ctrl2Max (int type)
{
    if (type >= 5 && type <= 8)      return 127;
    if (type >= 25 && type <= 28)    return 63;
    // Types 29..32 stop at 32, lower than every other range here.
    if (type >= 29 && type <= 32)    return 32;
    if (type >= 33 && type <= 96)    return 127;

    return 0;
}

//==============================================================================
juce::LookAndFeel_V2* createMenuLook()
{
    // Returned raw and unowned. showSystemMenu wraps it in a unique_ptr; any other caller must
    // delete it once the menu has closed.
    auto* look = new juce::LookAndFeel_V2();
    look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    look->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    look->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    return look;
}

int showSystemMenu (juce::PopupMenu& menu, juce::Component* target)
{
    // The look lives only for this call. It is destroyed when the unique_ptr leaves scope, after
    // the menu has been detached from it below.
    const std::unique_ptr<juce::LookAndFeel_V2> look (createMenuLook());
    menu.setLookAndFeel (look.get());

    auto options = juce::PopupMenu::Options();

    if (target != nullptr)
        options = options.withTargetComponent (target);

    // The chosen id comes from brevix::modalDriver(), and the look stays set on the menu until
    // that call returns.
    const int result = brevix::modalDriver().showMenu (menu, options);

    // The menu may outlive this call; it must not keep pointing at the look.
    menu.setLookAndFeel (nullptr);
    return result;
}

int showCategoryMenu (bool secondModel, juce::Component* target)
{
    juce::PopupMenu menu;

    // Ids are index + 1, so the chosen category is the result minus one.
    for (int i = 0; i < 8; ++i)
        menu.addItem (i + 1, categoryName (secondModel, i), true, false);

    return showSystemMenu (menu, target);
}

//==============================================================================
juce::String ParameterTable::formatParameterValue (int kind, int v) const
{
    // Each of these wrappers passes this table's secondModel flag to the free function of the same
    // rule.
    return formatValueText (secondModel, kind, v);
}

juce::String ParameterTable::oscTypeName (int type) const
{
    return ::oscTypeName (secondModel, type);
}

juce::String ParameterTable::categoryName (int index) const
{
    return ::categoryName (secondModel, index);
}

juce::String ParameterTable::currentProgramName() const
{
    juce::String name;

    // Parameters 0..11 hold one character code each. Zero or negative codes are skipped rather
    // than ending the name, so codes 66, 97, 0, 115 give "Bas".
    for (int id = 0; id < 12; ++id)
    {
        const int code = value[id];

        if (code > 0)
            name << juce::String::charToString ((juce::juce_wchar) code);
    }

    return name;
}

// The marks come from the effect-type parameters 176, 179 and 183; a type outside its list gives
// an empty mark.
juce::String ParameterTable::preFxShortName() const      { return pick (preFxMarks, value[176]); }
juce::String ParameterTable::modFxShortName() const      { return pick (modFxMarks, value[179]); }
juce::String ParameterTable::revDelayShortName() const   { return pick (revDelayMarks, value[183]); }
juce::String ParameterTable::tempoText() const           { return juce::String (value[221]) + " BPM"; }
// ARP only when parameter 222 is positive; zero or a negative value gives an empty text.
juce::String ParameterTable::arpText() const             { return value[222] > 0 ? "ARP" : ""; }

void ParameterTable::refreshOscillatorControls (int id)
{
    // Ids that are not oscillator-type ids are ignored; otherwise the stored type is applied
    // again.
    if (isOscillatorTypeId (id))
        applyOscillatorType (id, value[id]);
}

int ParameterTable::showCategoryMenu (juce::Component* owner) const
{
    return ::showCategoryMenu (secondModel, owner);
}

int ParameterTable::showMenuItems (juce::Component* owner) const
{
    juce::PopupMenu menu;

    // menuTexts sets the count. An id of zero or less, or a missing id past the end of menuIds,
    // turns that entry into a separator, so separator positions need an entry in menuTexts too.
    for (int i = 0; i < menuTexts.size(); ++i)
    {
        if (i < menuIds.size() && menuIds[i] > 0)
            menu.addItem (menuIds[i], menuTexts[i], true, false);
        else
            menu.addSeparator();
    }

    return showSystemMenu (menu, owner);
}

//==============================================================================
juce::String Bank_Program::preFxShortName (int n) const     { return pick (preFxMarks, storedByte (image, n, 232)); }
// Same marks as the ParameterTable versions, but read from program n of the bank image; a program
// outside the image reads 0 and so shows the first mark.
juce::String Bank_Program::modFxShortName (int n) const     { return pick (modFxMarks, storedByte (image, n, 235)); }
juce::String Bank_Program::revDelayShortName (int n) const  { return pick (revDelayMarks, storedByte (image, n, 239)); }

juce::String Bank_Program::tempoText (int n) const
{
    // The tempo is stored as two bytes, low at 296 and high at 297: bytes 44 and 1 give 1 * 256 +
    // 44 = 300 BPM.
    return juce::String (storedByte (image, n, 297) * 256 + storedByte (image, n, 296)) + " BPM";
}

juce::String Bank_Program::arpText (int n) const
{
    // Any non-zero byte at offset 298 counts as ARP.
    return storedByte (image, n, 298) != 0 ? "ARP" : "";
}
