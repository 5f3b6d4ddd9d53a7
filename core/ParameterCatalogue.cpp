#include "ParameterTable.h"
#include "ParameterCatalogue.h"
#include "ValueNames.h"

// Loads names, byte positions, ranges and display kinds of ids 0..233. Placement (group, bounds,
// look) comes from PanelPlacement (ParameterPlacement.cpp).
void ParameterTable::loadCatalogue()
{
    for (int id = 0; id < ProgramCatalogue::numRows; ++id)
    {
        const auto& row = ProgramCatalogue::rows[(size_t) id];

        setNames (id, row.longName, row.shortName);
        bytePosition[id] = row.byte;
        minimum[id] = row.minimum;
        maximum[id] = (float) row.maximum;
        displayKind[id] = row.kind;
    }

    // Makes the shared oscillator labels now, so the first oscillator-type change on the audio or
    // MIDI thread does not allocate them.
    juce::ignoreUnused (ctrl1Label (false, 0));
}
