#include "ParameterTable.h"

// The program parameter catalogue (names, ranges, byte positions and display kinds of ids 0..233).
void ParameterTable::loadCatalogue()
{
    // TODO: the catalogue rows of the 234 program parameters.
}
