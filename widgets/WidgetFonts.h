#pragma once

#include <juce_graphics/juce_graphics.h>

// Every widget writes in "Arial". Where that family is not installed (a plain Linux system), the
// widgets would draw no text at all, so these functions hand out the closest installed sans
// family instead: "Liberation Sans" (metric-compatible), then JUCE's default sans.
namespace brevix
{
    // The family actually used for "Arial" on this system (looked up once).
    juce::String arialFamily();

    // The family used for a requested name: "Arial" (or an empty name) maps to arialFamily(),
    // any other name stays as it is.
    juce::String installedFamilyFor (const juce::String& requestedName);

    // "Arial" with JUCE style flags (juce::Font::plain, bold, italic, underlined).
    juce::Font arialFont (float height, int styleFlags = juce::Font::plain);

    // "Arial" with a typeface style name such as "Bold" or "Regular".
    juce::Font arialFont (float height, const juce::String& typefaceStyle);

    // A font of the given family, with "Arial" replaced as above.
    juce::Font widgetFont (const juce::String& family, float height, int styleFlags = juce::Font::plain);
}
