/*
 * Works out where and under which name each of an effect selector's six values is written, from
 * fixed six-entry tables.
 */
#include "SelectorNames.h"

namespace brevix
{
    SelectorNamePlace selectorNamePlace (int value)
    {
        // Clockwise from the lower left: the order of the knob's positions.
        static constexpr SelectorNamePlace places[6] = {
            { -36, 100, true }, { -44, 42, true }, { -36, 4, true },
            { 122, 4, false }, { 134, 42, false }, { 126, 100, false }
        };

        // An out-of-range value such as 7 or -1 gets value 0's place, { -36, 100 }, right-aligned.
        return places[juce::isPositiveAndBelow (value, 6) ? value : 0];
    }

    juce::String selectorTypeName (int parameterId, int value)
    {
        static const char* const preEffect[6]   = { "DISTORTION", "DECIMATOR", "RING MOD", "EP. AMP", "GT. AMP", "TONE" };
        static const char* const modEffect[6]   = { "FLANGER", "CHORUS", "U-VIBE", "TREMOLO", "PHASER", "ROTARY" };
        static const char* const reverbDelay[6] = { "HALL", "ROOM", "PLATE", "TAPE ECHO", "MOD DELAY", "BPM DELAY" };

        // Checked before the switch so the index stays within 0..5 for every table; for example
        // (179, 2) gives "U-VIBE" and (176, 6) gives an empty string.
        if (! juce::isPositiveAndBelow (value, 6))
            return {};

        switch (parameterId)
        {
            case 176:   return preEffect[value];
            case 179:   return modEffect[value];
            case 183:   return reverbDelay[value];
            default:    return {};
        }
    }
}
