#include "ParameterTable.h"
#include "ParameterPlacement.h"

// Group, bounds and look of ids 0..233; every other slot keeps 0 in these columns.
void ParameterTable::loadPlacement()
{
    for (int id = 0; id < PanelPlacement::numRows; ++id)
    {
        const auto& row = PanelPlacement::rows[(size_t) id];

        group[id] = row.group;
        x[id] = row.x;
        y[id] = row.y;
        width[id] = row.width;
        height[id] = row.height;
        look[id] = row.look;
    }
}
