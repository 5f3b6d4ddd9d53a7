#include "MainComp.h"

#include "MsgCont.h"
#include "OscSelect.h"

#include "../core/BrevixAudioProcessor.h"

void MainComp::openOscSelect (int parameterId)
{
    if (oscSelectOpen || processor->model.transferRunning)
        return;

    oscSelectOpen = true;
    oscSelect = std::make_unique<OscSelect> (processor, parameterId);
    addChildComponent (*oscSelect);
    oscSelect->setBounds (0, 0, getWidth(), getHeight());
    oscSelect->layout (0, 0, getWidth(), getHeight());

    // Off and on again: in front of every sibling, the keyboard strip included.
    oscSelect->setAlwaysOnTop (false);
    oscSelect->setAlwaysOnTop (true);
    oscSelect->setVisible (true);
    oscSelect->addChangeListener (this);
}

void MainComp::closeOscSelect()
{
    oscSelectOpen = false;

    if (oscSelect != nullptr)
    {
        oscSelect->setVisible (false);
        oscSelect.reset();
    }
}

void MainComp::showMessage (const juce::String& text)
{
    // A box still up goes without telling anyone.
    retired.retire (messageBox);

    messageBox = std::make_unique<MsgCont> (text, getWidth(), getHeight());
    addAndMakeVisible (*messageBox);
    messageBox->addListener (this);
}
