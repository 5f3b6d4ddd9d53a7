#include "MainComp.h"

#include "MIDI_Setup.h"
#include "EditorPanel.h"
#include "MsgCont.h"
#include "OscSelect.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/MIDI_PORTS_Control.h"
#include "../library/Lib_Manager_Win.h"
#include "../widgets/KeyBrd.h"
#include "../widgets/KeyPlayClass.h"
#include "../library/BankComp.h"
#include "../library/WriteSnd.h"
#include "../widgets/KeyBrd.h"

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

//==============================================================================
// Bank view and write dialog. Each opening closes the other overlays of its kind; both refuse to
// open while a bank transfer runs.
void MainComp::showBankView()
{
    auto& model = processor->model;

    if (model.transferRunning || bankView == nullptr)
        return;

    closeWriteDialog();
    closeOscSelect();

    if (model.bankViewShown)
    {
        hideBankView();
        return;
    }

    model.bankViewShown = true;
    bankView->showAllPrograms();
    bankView->getGrid().selectRow (model.parameterTable.value[ParameterTable::programId]);
    bankView->setVisible (true);
    keyboard->grip->contextId = bankViewPanelId;
    layoutChildren();
}

void MainComp::hideBankView()
{
    auto& model = processor->model;

    if (! model.bankViewShown)
        return;

    keyboard->grip->contextId = 0;
    model.bankViewShown = false;

    if (bankView != nullptr)
    {
        bankView->setBounds (-2000, topBarHeight, 10, 10);
        bankView->setVisible (false);
    }

    layoutChildren();
}

void MainComp::openWriteDialog()
{
    auto& model = processor->model;

    if (model.transferRunning)
        return;

    // The reply refreshes the dialog (purpose 2); it is asked for also when this only closes it.
    model.requestPurpose = 2;
    model.sendRequest (0x10, 0);

    hideBankView();
    closeOscSelect();

    if (writeDialogOpen)
    {
        closeWriteDialog();
        return;
    }

    writeDialogOpen = true;
    writeDialog = std::make_unique<WriteSnd> (processor);
    addChildComponent (*writeDialog);

    auto& grid = writeDialog->getGrid();
    grid.setFilter (grid.filterMode, grid.filterMode != 0 ? grid.filterCategory : 0);
    keyboard->grip->contextId = writeDialogPanelId;

    writeDialog->addChangeListener (this);
    writeDialog->display->addChangeListener (this);
    writeDialog->writeButton->addListener (this);
    writeDialog->cancelButton->addListener (this);

    grid.selectRow (model.parameterTable.value[ParameterTable::programId]);
    writeDialog->layout (getWidth(), getHeight() - topBarHeight);
    writeDialog->setVisible (true);

    if (getHeight() < WriteSnd::minimumEditorHeight)
        resizeAndNotify (getWidth(), WriteSnd::minimumEditorHeight);

    layoutChildren();
}

void MainComp::closeWriteDialog()
{
    if (! writeDialogOpen)
        return;

    keyboard->grip->contextId = 0;
    writeDialogOpen = false;

    // WRITE and CANCEL close it from inside their own listener walk: the bin deletes it later.
    retired.retire (writeDialog);

    setEditorScale (gripReleasedReason, (float) editorPanel->getHeight());
}

// MIDI setup window and library manager

void MainComp::openMidiSetup()
{
    auto& model = processor->model;

    if (model.transferRunning)
        return;

    // One of chooser, write dialog, bank view and MIDI setup at a time.
    if (oscSelectOpen)
        closeOscSelect();

    if (midiSetupOpen)
    {
        closeMidiSetup();
        return;
    }

    midiSetupOpen = true;
    midiSetup = std::make_unique<MIDI_Setup> (&model);
    addChildComponent (*midiSetup);
    midiSetup->addListener (this);

    // The device lists as the system has them now.
    auto& ports = *model.portObject;
    ports.refreshInputNames();
    ports.refreshOutputNames();
    midiSetup->setPortNames (ports.inputNames, ports.outputNames);
    midiSetup->setPortState (true, ports.selectedInput + 1, ports.isInputOpen());
    midiSetup->setPortState (false, ports.selectedOutput + 1, ports.isOutputOpen());

    midiSetup->setClockChecked (model.clockOutputOn);
    midiSetup->setAutomationChecked (model.programChangeAsAutomation);

    if (keyboard != nullptr)
        keyboard->grip->contextId = midiSetupPanelId;

    // In front of the pages; the keyboard strip stays on top, so its grip keeps the keys.
    midiSetup->setBounds (0, 0, getWidth(), getHeight());
    midiSetup->toFront (false);
    midiSetup->setVisible (true);

    midiSetup->setLatencyState (model.latencyMode, model.sampleRateIndex, model.latencyDelays());
    midiSetup->addLatencyListener (this);

    model.sendIdentityRequest();
}

void MainComp::closeMidiSetup()
{
    if (! midiSetupOpen)
        return;

    // A slider change still on its way reaches the device model before the panel goes.
    if (midiSetup != nullptr)
        midiSetup->deliverPendingLatencyChange();

    if (keyboard != nullptr)
        keyboard->grip->contextId = 0;

    midiSetupOpen = false;
    processor->model.loadPortSettings (1);

    if (midiSetup != nullptr)
    {
        midiSetup->setVisible (false);
        midiSetup.reset();
    }
}

void MainComp::openLibraryManager()
{
    auto& model = processor->model;

    if (model.transferRunning)
        return;

    // The reply (purpose 1) offers the received program to the set-current panel.
    model.requestPurpose = 1;
    model.sendRequest (0x10, 0);

    if (libraryWindow == nullptr)
    {
        libraryWindow = std::make_unique<Lib_Manager_Win> (processor);
        libraryWindow->content->closeBox->addListener (this);
        libraryWindow->content->grip->addListener (this);
        libraryWindow->placeCentred();
    }

    libraryWindow->bringToFront();

    auto& content = *libraryWindow->content;

    if (content.presetBankPage != nullptr && content.presetBankPage->isVisible())
    {
        content.showPresetBank();
        content.presetBankPage->openSetCurrentPanel();
    }
}

void MainComp::windowToolClicked (WinMovCan* source, int tool)
{
    if (libraryWindow != nullptr && source != nullptr && source == libraryWindow->content->closeBox.get())
        libraryWindow->applyWindowTool (tool);
}

bool MainComp::keyPlayCommand (int contextId, int key, bool, bool, bool ctrl, bool command)
{
    if (ctrl || command)
        return false;

    if (bankOverlayKey (contextId, key))
        return true;

    switch (key)
    {
        case 27:        // Escape
            if (contextId == midiSetupPanelId)
                closeMidiSetup();
            else if (contextId == Lib_Manager_Comp::gripContext && libraryWindow != nullptr)
                libraryWindow->applyWindowTool (WinMovCan::closeTool);

            return true;

        case 204:       // F5
            if (contextId == 0)
                openLibraryManager();

            return true;

        case 206:       // F7
            openMidiSetup();
            return true;

        default:
            return false;
    }
}
