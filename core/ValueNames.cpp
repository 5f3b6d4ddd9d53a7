#include "ParameterTable.h"

// TODO: the display-kind rules and the name lists of both models.
juce::String ParameterTable::formatParameterValue (int, int v) const
{
    return juce::String (v);
}
