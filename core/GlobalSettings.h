#pragma once

#include <juce_core/juce_core.h>

// The synthesizer's 18 global settings: caption, place on the global-settings panel (pixels at
// zoom 1.0), range 0..maximum, display kind for formatGlobalValue and control look.
struct GlobalSettingLayout
{
    int x = 0, y = 0, width = 0, height = 30;
    int maximum = 0;
    int kind = 0;
    int look = 0;
};

constexpr int numGlobalSettings = 18;

// Empty outside 0..17.
juce::String globalParameterName (int index);

// Outside 0..17: no name, bounds (0, 0, 0, 30), maximum, kind and look 0.
GlobalSettingLayout globalSettingLayout (int index);

// The text of a global value; a value outside a kind's list gives an empty text, a kind without
// a rule "*/*".
juce::String formatGlobalValue (int kind, int value);
