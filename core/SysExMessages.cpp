#include "MidiCntrState.h"

// TODO: SysEx messages, the address table and parameter sends.
void MidiCntrState::buildSysExAddressTable()
{
}

void MidiCntrState::sendRequest (int, int)
{
}

void MidiCntrState::sendParameterChange (int, int, int, double)
{
}
