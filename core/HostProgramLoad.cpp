/*
 * Loads a host-chosen program into the edit buffer after dropping any pending read-back, then
 * announces the change.
 */
#include "BrevixAudioProcessor.h"

void BrevixAudioProcessor::loadHostProgram (int n)
{
    if (n < 0 || n >= numHostPrograms)
        return;

    model.forgetEditReadBack();
    model.currentProgram = n;
    loadPresetIntoEditBuffer (n);
    model.postEvent (StateEvents::programLoaded);
    model.postEvent (StateEvents::hostProgramChanged);
}
