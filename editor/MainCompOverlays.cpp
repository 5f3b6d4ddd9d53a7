#include "MainComp.h"

#include "EditorPanel.h"
#include "MsgCont.h"
#include "OscSelect.h"

#include "../core/BrevixAudioProcessor.h"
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
