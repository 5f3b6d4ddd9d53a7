#include "MainComp.h"

// Callbacks of senders that the editor does not create yet. Each one moves to the file of its
// feature when that feature arrives.

void MainComp::timerCallback()
{
    stopTimer();
}

void MainComp::gridAction (GlsGrid*) {}
