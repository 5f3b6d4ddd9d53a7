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
#include "../widgets/WindowTools.h"
#include "../widgets/ZoomAndScroll.h"
#include "../library/BankComp.h"
#include "../library/WriteSnd.h"

void MainComp::openOscSelect (int parameterId)
{
    if (oscSelectOpen || processor->model.transferRunning)
        return;

    closeAboutPanel();
    closeMidiSetup();
    closeWriteDialog();
    hideBankView();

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
// Bank view, write dialog and MIDI setup window. At most one of them and the chooser is up: each
// opening closes the other three and the about panel. All refuse to open while a bank transfer
// runs; closing always works.
void MainComp::showBankView()
{
    auto& model = processor->model;

    if (model.transferRunning || bankView == nullptr)
        return;

    closeAboutPanel();
    closeMidiSetup();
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
    updateOpenPanelId();
    layoutChildren();
}

void MainComp::hideBankView()
{
    auto& model = processor->model;

    if (! model.bankViewShown)
        return;

    model.bankViewShown = false;
    updateOpenPanelId();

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

    closeAboutPanel();
    closeMidiSetup();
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
    updateOpenPanelId();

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

    writeDialogOpen = false;
    updateOpenPanelId();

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

    closeAboutPanel();
    hideBankView();
    closeWriteDialog();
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

    // The open devices by name in the fresh lists: a device unplugged or added since they were
    // opened moves the others. One no longer listed shows as "NONE", unlit.
    const int input = ports.listedIndexOfSelected (true);
    const int output = ports.listedIndexOfSelected (false);
    midiSetup->setPortState (true, input + 1, input >= 0 && ports.isInputOpen());
    midiSetup->setPortState (false, output + 1, output >= 0 && ports.isOutputOpen());

    midiSetup->setClockChecked (model.clockOutputOn);
    midiSetup->setAutomationChecked (model.programChangeAsAutomation);

    updateOpenPanelId();

    // In front of the pages; the keyboard strip stays on top of it, so its grip keeps the keys,
    // and the controls stay above the strip.
    midiSetup->layoutInEditor (getWidth(), getHeight(), editorPanel->getBottom());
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

    midiSetupOpen = false;
    updateOpenPanelId();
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
        libraryWindow->isHeld = [this] { return boxHoldingEditor() != nullptr; };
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
    if (boxHoldingEditor() != nullptr)
        return;

    if (libraryWindow != nullptr && source != nullptr && source == libraryWindow->content->closeBox.get())
        libraryWindow->applyWindowTool (tool);
}

int MainComp::openPanelId() const
{
    // The about panel may stand over one of the others; it goes first, and when it closes the key
    // handler finds the overlay that is still up.
    if (aboutPanelOpen)                                 return aboutPanelId;
    if (writeDialogOpen)                                return writeDialogPanelId;
    if (processor->model.bankViewShown)                 return bankViewPanelId;
    if (midiSetupOpen)                                  return midiSetupPanelId;
    return 0;
}

juce::Component* MainComp::boxHoldingEditor() const
{
    for (auto* box : { static_cast<juce::Component*> (messageBox.get()),
                       static_cast<juce::Component*> (progressBox.get()),
                       static_cast<juce::Component*> (aboutPanel.get()) })
        if (box != nullptr && box->isVisible() && brevix::overlays::isModal (*box))
            return box;

    return nullptr;
}

void MainComp::updateOpenPanelId()
{
    if (keyboard != nullptr && keyboard->grip != nullptr)
        keyboard->grip->contextId = openPanelId();
}

void MainComp::scrollPagesByKey (double share)
{
    if (editorPanel == nullptr || editorPanel->scrollBar == nullptr)
        return;

    auto& bar = *editorPanel->scrollBar;
    bar.position = share >= 1.0 ? bar.maximum : (int) (bar.maximum * share);
    bar.notifyChanged();
}

//==============================================================================
// The shortcut keys. Codes are the grip's: Return 13, Escape 27, Left 28, Right 29, Up 30,
// Down 31, F1..F12 200..211, letters as their own codes.
namespace
{
    constexpr int anyContext = -1;

    using KeyAction = void (*) (MainComp&);

    struct KeyRow
    {
        int key;
        int context;            // where the action runs; anyContext for everywhere
        KeyAction action;       // nullptr: taken, nothing done
    };

    void moveBankSelection (MainComp& m, int delta)
    {
        if (m.bankView != nullptr)
            m.bankView->getGrid().moveSelection (delta);
    }

    void moveWriteSelection (MainComp& m, int delta)
    {
        if (m.writeDialog != nullptr)
            m.writeDialog->getGrid().moveSelection (delta);
    }

    void hideLibraryWindow (MainComp& m)
    {
        if (m.libraryWindow != nullptr)
            m.libraryWindow->applyWindowTool (WinMovCan::closeTool);
    }

    // Keys without ctrl or command; shift and alt are not looked at. Every key listed here is taken
    // in every context, also where it has nothing to do.
    const KeyRow plainKeys[] = {
        { 13,  MainComp::bankViewPanelId,    [] (MainComp& m) { m.hideBankView(); } },
        { 27,  MainComp::bankViewPanelId,    [] (MainComp& m) { m.hideBankView(); } },
        { 27,  MainComp::writeDialogPanelId, [] (MainComp& m) { m.closeWriteDialog(); } },
        { 27,  MainComp::midiSetupPanelId,   [] (MainComp& m) { m.closeMidiSetup(); } },
        { 27,  MainComp::aboutPanelId,       [] (MainComp& m) { m.closeAboutPanel(); } },
        { 27,  Lib_Manager_Comp::gripContext, hideLibraryWindow },
        { 28,  anyContext, nullptr },
        { 29,  anyContext, nullptr },
        { 207, anyContext, nullptr },
        { 30,  MainComp::bankViewPanelId,    [] (MainComp& m) { moveBankSelection (m, -1); } },
        { 31,  MainComp::bankViewPanelId,    [] (MainComp& m) { moveBankSelection (m, 1); } },
        { 30,  MainComp::writeDialogPanelId, [] (MainComp& m) { moveWriteSelection (m, -1); } },
        { 31,  MainComp::writeDialogPanelId, [] (MainComp& m) { moveWriteSelection (m, 1); } },
        { 200, 0, [] (MainComp& m) { m.scrollPagesByKey (0.0); } },
        { 201, 0, [] (MainComp& m) { m.scrollPagesByKey (0.33); } },
        { 202, 0, [] (MainComp& m) { m.scrollPagesByKey (0.66); } },
        { 203, 0, [] (MainComp& m) { m.scrollPagesByKey (1.0); } },
        { 204, 0, [] (MainComp& m) { m.openLibraryManager(); } },
        { 205, anyContext, [] (MainComp& m) { m.showBankView(); } },
        { 206, anyContext, [] (MainComp& m) { m.openMidiSetup(); } },
    };

    // Keys with ctrl or command: only when no overlay is up, except that ctrl+W also closes the
    // write dialog it opened (the same toggle as the WRITE button). Elsewhere they are not taken.
    const KeyRow commandKeys[] = {
        { 'T', 0, [] (MainComp& m) { m.reapplyCurrentProgram(); } },
        { 'R', 0, [] (MainComp& m) { m.requestCurrentProgram (0); } },
        { 'W', 0, [] (MainComp& m) { m.openWriteDialog(); } },
        { 'W', MainComp::writeDialogPanelId, [] (MainComp& m) { m.openWriteDialog(); } },
        { 'H', 0, nullptr },
        { 'F', 0, [] (MainComp& m) { m.showBankView(); } },
        { 'N', 0, [] (MainComp& m) { m.showBankView(); } },
    };
}

bool MainComp::keyPlayCommand (int contextId, int key, bool, bool, bool ctrl, bool command)
{
    // The library window belongs to this editor: while a box holds the editor its keys are taken
    // and do nothing, as its clicks do.
    if (contextId == Lib_Manager_Comp::gripContext && boxHoldingEditor() != nullptr)
        return true;

    if (ctrl || command)
    {
        // Upper- and lower-case letters alike.
        const int letter = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;

        for (const auto& row : commandKeys)
        {
            if (row.key == letter && row.context == contextId)
            {
                if (row.action != nullptr)
                    row.action (*this);

                return true;
            }
        }

        return false;
    }

    bool listed = false;

    for (const auto& row : plainKeys)
    {
        if (row.key != key)
            continue;

        listed = true;

        if (row.context == anyContext || row.context == contextId)
        {
            if (row.action != nullptr)
                row.action (*this);

            break;
        }
    }

    return listed;
}
