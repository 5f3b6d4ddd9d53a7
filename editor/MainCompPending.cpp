#include "MainComp.h"

#include "../core/BrevixAudioProcessor.h"

// Callbacks of senders that the editor does not create yet. Each one moves to the file of its
// feature when that feature arrives.

void MainComp::timerCallback()
{
    stopTimer();
}

// Becomes hideBankView() once the bank view is part of the editor.
void MainComp::hideBankViewPending()
{
    processor->model.bankViewShown = false;
}

void MainComp::gridAction (GlsGrid*) {}
