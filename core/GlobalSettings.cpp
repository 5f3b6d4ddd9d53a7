/*
 * Keeps the 18 global settings' captions and panel layouts in one indexed table, and turns a raw
 * setting value into display text. A layout's kind picks the rule in formatGlobalValue: a numeric
 * offset, channel wording, a one-based curve number, or a name from one of the lists below.
 */
#include "GlobalSettings.h"

namespace
{
    struct Setting
    {
        const char* name;
        GlobalSettingLayout layout;
    };

    // Fields follow GlobalSettingLayout: x, y, width, height, maximum, kind, look. COARSE has
    // maximum 24 and kind 1, so its raw 0..24 shows as -12..12. FINE's raw 0..100 with kind 2
    // shows as -50..50.
    const Setting settings[numGlobalSettings] = {
        { "COARSE",              { 44,  44,  64,  62, 24,  1,  3 } },
        { "FINE",                { 114, 44,  64,  62, 100, 2,  3 } },
        { "MIDI CHANNEL:",       { 340, 50,  100, 30, 16,  3,  0 } },
        { "MIDI CLOCK MODE",     { 160, 148, 100, 30, 3,   4,  0 } },
        { "MIDI CLOCK PORT",     { 160, 182, 100, 30, 1,   5,  0 } },
        { "MIDI PARAM SEND",     { 160, 216, 100, 30, 2,   6,  0 } },
        { "MIDI PARAM RECV",     { 160, 250, 100, 30, 2,   7,  0 } },
        { "MIDI CONTROLLER ENA", { 500, 148, 40,  30, 1,   8,  515 } },
        { "MIDI SYSEX PORT",     { 160, 284, 100, 30, 1,   9,  0 } },
        { "MIDI OUT SELECT",     { 160, 318, 100, 30, 3,   10, 0 } },
        { "LOCAL CONTROL",       { 378, 78,  100, 30, 1,   8,  515 } },
        { "SEQ JACK",            { 464, 182, 100, 30, 3,   12, 0 } },
        { "POT MODE",            { 464, 318, 100, 30, 2,   11, 0 } },
        { "SUSTAIN POLARITY",    { 464, 216, 100, 30, 3,   13, 0 } },
        { "VELOCITY CURVE",      { 464, 250, 100, 30, 3,   50, 0 } },
        { "PRESSURE CURVE",      { 464, 284, 100, 30, 3,   51, 0 } },
        { "MONO/STEREO",         { 340, 106, 100, 30, 1,   16, 0 } },
        { "ALT TUNINGS",         { 572, 106, 140, 30, 16,  17, 0 } },
    };

    template <size_t N>
    juce::String pick (const char* const (&names)[N], int index)
    {
        // N comes from the array itself, so an index outside 0..N-1, negatives included, gives an
        // empty string instead of reading past the list.
        return juce::isPositiveAndBelow (index, (int) N) ? juce::String (names[index]) : juce::String();
    }

    const char* const clockModes[] = { "OFF", "Out Master", "Slave", "Slave Thru" };
    const char* const clockPorts[] = { "MIDI port", "USB" };
    const char* const paramModes[] = { "OFF", "CC", "NRPN" };
    const char* const onOff[] = { "ON", "OFF" };
    const char* const sysexPorts[] = { "MIDI", "USB" };
    const char* const outSelects[] = { "MIDI", "USB", "MIDI/USB", "OFF" };
    const char* const potModes[] = { "Relative", "PassThru", "Jump" };
    const char* const seqJacks[] = { "Normal", "Trigger", "Gate", "Trigger+Gate" };
    const char* const sustainPolarities[] = { "Norm Open", "Norm Closed", "Sus O/Seq C", "Sus C/Seq O" };
    const char* const monoStereo[] = { "Stereo", "Mono" };
    const char* const tunings[] = { "Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
                                    "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D",
                                    "3-5 Latt A", "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam",
                                    "JI Min Yam", "Partch 11", "Arabian C" };

    // ALT TUNINGS has maximum 16, so these 17 names cover every value from 0 to 16.
    static_assert (std::size (tunings) == 17);
}

juce::String globalParameterName (int index)
{
    return juce::isPositiveAndBelow (index, numGlobalSettings) ? juce::String (settings[index].name) : juce::String();
}

GlobalSettingLayout globalSettingLayout (int index)
{
    return juce::isPositiveAndBelow (index, numGlobalSettings) ? settings[index].layout : GlobalSettingLayout();
}

juce::String formatGlobalValue (int kind, int value)
{
    // Widened so the offsets below, such as value - 50 or value + 1, cannot overflow at the ends
    // of int.
    const auto v = (juce::int64) value;

    switch (kind)
    {
        case 0:  return juce::String (v);
        case 1:  return juce::String (v - 12);
        case 2:  return juce::String (v - 50);
        // Raw 0 reads "All Channels" and 5 reads "Channel 5". Anything outside 0..16 gives an
        // empty string.
        case 3:  return value == 0 ? juce::String ("All Channels")
                                   : (value >= 1 && value <= 16 ? "Channel " + juce::String (value) : juce::String());
        case 4:  return pick (clockModes, value);
        case 5:  return pick (clockPorts, value);
        // Send and receive share one list, so raw 2 reads "NRPN" for either.
        case 6:
        case 7:  return pick (paramModes, value);
        case 8:  return pick (onOff, value);
        case 9:  return pick (sysexPorts, value);
        case 10: return pick (outSelects, value);
        case 11: return pick (potModes, value);
        case 12: return pick (seqJacks, value);
        case 13: return pick (sustainPolarities, value);
        case 16: return pick (monoStereo, value);
        case 17: return pick (tunings, value);
        // Curves count from one: raw 0 reads "Curve 1", and the maximum of 3 reads "Curve 4".
        case 50:
        case 51: return "Curve " + juce::String (v + 1);
        // Any kind without a rule here, such as 14, gives this placeholder.
        default: return "*/*";
    }
}
