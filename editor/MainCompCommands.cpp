#include "MainComp.h"

#include "AppBar.h"
#include "EditorPanel.h"
#include "MIDI_Setup.h"
#include "MsgCont.h"
#include "OscSelect.h"
#include "ProgBar.h"

#include "../core/Bank_Program.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/MIDI_PORTS_Control.h"
#include "../library/BankComp.h"
#include "../library/WriteSnd.h"
#include "../widgets/Buttons.h"
#include "../widgets/GroupClass.h"
#include "../widgets/KeyBrd.h"
#include "../widgets/LCD_Comp.h"
#include "../widgets/Labels.h"
#include "../widgets/ZoomAndScroll.h"

void MainComp::handleCommand (int id)
{
    if (handleAppCommand (id))
        return;

    switch (id)
    {
        case AppBar::recvId:
            requestCurrentProgram (0);
            break;

        case AppBar::midiId:
            openMidiSetup();
            break;

        case AppBar::banksId:
            showBankView();
            break;

        case AppBar::writeId:
            openWriteDialog();
            break;

        default:
            break;
    }
}

void MainComp::requestCurrentProgram (int purpose)
{
    auto& model = processor->model;
    model.requestPurpose = purpose;
    model.sendRequest (0x10, 0);
}

void MainComp::refreshAllPanels()
{
    if (editorPanel != nullptr)
        editorPanel->refreshAllGroups();

    if (appBar != nullptr)
        appBar->refreshDisplay();
}

void MainComp::glsButtonClicked (GlsBut* button, int)
{
    if (button == nullptr || appBar == nullptr)
        return;

    if (appBar->menuButtons().contains (button))
    {
        handleCommand (button->buttonId);
        return;
    }

    if (appBar->pageButtons().contains (button))
    {
        editorPanel->scrollTo (groupPanelLeft (button->buttonId - 2000));
        return;
    }

    if (button == &appBar->viewButton())
    {
        viewButtonClicked();
        return;
    }

    // The write dialog's buttons, and the progress box's CANCEL (modal while it exists, so the only
    // button that can be pressed during a transfer).
    if (writeDialogOpen && writeDialog != nullptr)
    {
        if (button == writeDialog->writeButton.get())
        {
            writeToChosenSlot();
            return;
        }

        if (button == writeDialog->cancelButton.get())
        {
            closeWriteDialog();
            return;
        }
    }

    if (progressBox != nullptr && button == progressBox->getCancelButton())
    {
        endTransfer();
        return;
    }
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (appBar == nullptr || editorPanel == nullptr || keyboard == nullptr)
        return;

    auto& model = processor->model;

    if (source == &appBar->channelLabel())
    {
        juce::Component::SafePointer<MainComp> alive (this);
        model.showChannelMenu (&appBar->channelLabel());

        // The menu runs modally: the host may have closed the editor meanwhile.
        if (alive != nullptr && appBar != nullptr)
            appBar->channelLabel().setText ("Channel: " + juce::String ((int) model.midiChannel));

        return;
    }

    if (source == &appBar->presetManagerButton())
    {
        openLibraryManager();
        return;
    }

    if (source == &appBar->programDisplay())
        return;

    if (source == editorPanel->zoomButton.get())
    {
        const auto& grip = *editorPanel->zoomButton;
        setEditorScale (grip.reportCode, (float) grip.proposedHeight);
        return;
    }

    if (aboutPanel != nullptr && source == aboutPanel.get())
    {
        if (aboutPanelOpen)
            closeAboutPanel();

        return;
    }

    // The latency panel hands back its whole list (nothing in the control build).
    if (midiSetupOpen && midiSetup != nullptr && midiSetup->isLatencyPanel (source))
    {
        int mode = 0;
        juce::Array<int> delays;

        if (midiSetup->getLatencySettings (mode, delays))
            model.setLatencySettings (mode, delays);

        return;
    }

    if (writeDialogOpen && writeDialog != nullptr && source == writeDialog->display.get())
    {
        // The name half opens the rename box, the category half the category menu.
        if (writeDialog->display->clickedHalf == LCD_Comp::leftHalf)
            writeDialog->openRenameBox();
        else if (writeDialog->display->clickedHalf == LCD_Comp::rightHalf)
            chooseCategory (89, 0);

        return;
    }

    if (bankView != nullptr && source == bankView.get())
    {
        if (! model.bankViewShown)
            return;

        switch (bankView->actionCode)
        {
            case BankComp::factoryMenuAction:   showRestoreFactoryMenu(); break;
            case BankComp::dataMenuAction:      showDataMenu(); break;
            case BankComp::transferMenuAction:  showBankTransferMenu(); break;
            default: break;
        }

        return;
    }

    if (source == keyboard.get())
    {
        // Under the write dialog the strip's place is right below the dialog, whatever the slide.
        if (writeDialogOpen && writeDialog != nullptr)
        {
            layoutChildren();
            return;
        }

        // A slide that ends low enough leaves the strip where it is; otherwise it docks below the pages.
        const int bottom = editorPanel->getBottom();

        if ((float) keyboard->getY() > (float) bottom - 140.0f * keyboard->scale)
            keyboard->setTopLeftPosition (0, bottom);

        keyboard->setAlwaysOnTop (false);
        keyboard->setAlwaysOnTop (true);

        // The about panel covers the strip as well.
        if (aboutPanelOpen && aboutPanel != nullptr)
            aboutPanel->toFront (false);

        return;
    }

    if (oscSelect != nullptr && source == oscSelect.get())
    {
        if (oscSelectOpen)
            closeOscSelect();

        return;
    }
}

void MainComp::messageClosed (int, int)
{
    // Called from inside the OK button's own listener walk: the bin leaves the modal state and
    // hides the box now, and deletes it once that walk has returned.
    retired.retire (messageBox);
}

void MainComp::midiSetupChanged (int code, int value)
{
    auto& model = processor->model;
    auto& ports = *model.portObject;

    switch (code)
    {
        case MIDI_Setup::okCode:
            model.sendIdentityRequest();
            model.loadSettings (1);
            closeMidiSetup();
            return;

        case MIDI_Setup::clockCode:
           #if ! BREVIX_CONTROL_BUILD
            // Only 1 switches the clock on.
            model.clockOutputOn = value == 1;
            model.setSettingsByte (7, value == 1 ? 1 : 0);
           #endif
            break;

        case MIDI_Setup::automationCode:
            model.programChangeAsAutomation = value == 1;
            model.setSettingsByte (11, value == 1 ? 1 : 0);
            break;

        case MIDI_Setup::inputPortCode:
            model.selectInputPort (value);

            if (midiSetup != nullptr)
                midiSetup->setPortState (true, value, ports.isInputOpen());
            break;

        case MIDI_Setup::outputPortCode:
            model.selectOutputPort (value);

            if (midiSetup != nullptr)
                midiSetup->setPortState (false, value, ports.isOutputOpen());
            break;

        default:
            return;
    }

    model.sendIdentityRequest();
    model.loadSettings (1);
}

//==============================================================================
// The bank view's grid, WRITE, and the one-program clipboard.
void MainComp::gridAction (GlsGrid* grid)
{
    if (grid == nullptr || bankView == nullptr || grid != &bankView->getGrid())
        return;

    const int slot = grid->selectedProgram;

    // A right press has already selected (and so loaded) the program its menu acts on.
    switch (grid->actionCode)
    {
        case GlsGrid::rightPressOnCategory:
            chooseCategory (88, slot);
            break;

        case GlsGrid::rightPressElsewhere:
            showProgramSlotMenu (slot);
            break;

        case GlsGrid::rowSelected:
            processor->model.selectProgram (slot, true, true, true);
            break;

        default:
            break;
    }
}

void MainComp::writeToChosenSlot()
{
    if (writeDialog == nullptr)
        return;

    // What the user chose in the dialog: the edit buffer with its new name and category goes out
    // as the synthesizer's current program and is stored in the chosen slot there and here. When
    // it cannot go out the dialog stays, with the user's choices, under the message that says so.
    if (! processor->model.writeProgramToSlot (writeDialog->writeSlot(), writeDialog->programToWrite()))
    {
        showMessage ("MIDI Out is not open: nothing was written");
        return;
    }

    closeWriteDialog();
}

void MainComp::refilterBankGrid()
{
    if (bankView == nullptr)
        return;

    // The filter is applied again over the changed mirror; the user keeps the place and the
    // selection where the program is still listed.
    auto& grid = bankView->getGrid();
    const int top = grid.topRow;
    const int selected = juce::isPositiveAndBelow (grid.selectedRow, grid.rowIndex.size())
                           ? grid.rowIndex[grid.selectedRow] : -1;

    grid.setFilter (grid.filterMode, grid.filterCategory);

    if (selected >= 0 && grid.rowOfProgram (selected) >= 0)
        grid.selectedRow = grid.rowOfProgram (selected);

    grid.setScrollPosition (top);
    grid.repaint();
}
