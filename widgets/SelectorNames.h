#pragma once

#include <juce_core/juce_core.h>

// The six type names around an effect selector knob (parameters 176, 179 and 183). One knob
// picture serves all three selectors, so every selector puts the name of value v at the same place,
// the place frame v of the picture points at.
namespace brevix
{
    struct SelectorNamePlace
    {
        int x, y;               // top left of the 100 x 20 name box, in units of the control's scale
        bool rightAligned;      // names left of the knob are right-aligned, the others left-aligned
    };

    // The place of value 0..5 (any other value gives value 0's place).
    SelectorNamePlace selectorNamePlace (int value);

    // The name written for a value of the selector of parameter 176, 179 or 183; empty otherwise.
    juce::String selectorTypeName (int parameterId, int value);

    // The selector control's width at zoom 1.0, and where its knob sits: (knobX, 20, 100, 100).
    constexpr int selectorControlWidth = 194;
    constexpr int selectorKnobX = (selectorControlWidth - 100) / 2;
}
