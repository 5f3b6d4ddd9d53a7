#include "MainComp.h"

// Callbacks of senders that the editor does not create yet. Each one moves to the file of its
// feature when that feature arrives.

void MainComp::midiSetupChanged (int, int) {}

void MainComp::windowToolClicked (WinMovCan*, int) {}

bool MainComp::keyPlayCommand (int contextId, int key, bool, bool, bool, bool)
{
    return bankOverlayKey (contextId, key);
}
