/*
 * Picks, once, an installed sans family to stand in for "Arial" and builds the widget fonts
 * through that choice.
 */
#include "WidgetFonts.h"

namespace brevix
{
    juce::String arialFamily()
    {
        // A function-local static, so the installed family list is scanned on the first call only.
        static const juce::String family = []
        {
            const auto installed = juce::Font::findAllTypefaceNames();

            // The first installed name in this order wins; otherwise JUCE's default sans is used.
            for (auto* candidate : { "Arial", "Liberation Sans", "Arimo", "DejaVu Sans" })
                if (installed.contains (candidate))
                    return juce::String (candidate);

            return juce::Font::getDefaultSansSerifFontName();
        }();

        return family;
    }

    juce::String installedFamilyFor (const juce::String& requestedName)
    {
        if (requestedName.isEmpty() || requestedName == "Arial")
            return arialFamily();

        // Any other name is returned as given, whether it is installed or not.
        return requestedName;
    }

    juce::Font arialFont (float height, int styleFlags)
    {
        return juce::Font (arialFamily(), height, styleFlags);
    }

    juce::Font arialFont (float height, const juce::String& typefaceStyle)
    {
        return juce::Font (arialFamily(), typefaceStyle, height);
    }

    juce::Font widgetFont (const juce::String& family, float height, int styleFlags)
    {
        return juce::Font (installedFamilyFor (family), height, styleFlags);
    }
}
