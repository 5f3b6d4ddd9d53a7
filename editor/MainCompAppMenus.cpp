#include "MainComp.h"

#include "AboutPanel.h"
#include "AppBar.h"
#include "EditorPanel.h"

#include "../core/Bank_Program.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/ParameterCatalogue.h"
#include "../core/ValueNames.h"
#include "../library/FileMan.h"
#include "../widgets/Buttons.h"
#include "../widgets/KeyBrd.h"
#include "../widgets/KeyPlayClass.h"

// The top bar's menus (FILE, EDIT, SEND, MODEL and the VIEW zoom menu), its KEYS switch, the
// clipboard program and the about panel. Every menu and file chooser runs a modal loop in which the
// host may close the editor: after each one, nothing of this component is touched unless it is
// still alive.

//==============================================================================
bool MainComp::handleAppCommand (int id)
{
    switch (id)
    {
        case AppBar::editId:    showEditMenu(); return true;
        case AppBar::fileId:    showFileMenu(); return true;
        case AppBar::sendId:    showSendMenu(); return true;
        case AppBar::keysId:    toggleKeyboard(); return true;

        case AppBar::modelId:
        {
            juce::Component* anchor = nullptr;

            if (appBar != nullptr)
                for (auto* button : appBar->menuButtons())
                    if (button->buttonId == AppBar::modelId)
                        anchor = button;

            showModelMenu (anchor);
            return true;
        }

        case AppBar::viewId:    return true;     // the VIEW button acts through glsButtonClicked
        default:                return false;
    }
}

//==============================================================================
namespace
{
    juce::Component* menuButton (AppBar* bar, int id)
    {
        if (bar != nullptr)
            for (auto* button : bar->menuButtons())
                if (button->buttonId == id)
                    return button;

        return nullptr;
    }
}

void MainComp::showFileMenu()
{
    auto& model = processor->model;
    const auto name = model.parameterTable.currentProgramName();

    juce::PopupMenu menu;
    menu.addItem (1, "Load Single Program");
    menu.addItem (2, "Save " + name);
    menu.addSeparator();
    menu.addItem (3, "About");

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, menuButton (appBar.get(), AppBar::fileId));

    if (alive == nullptr)
        return;

    switch (chosen)
    {
        case 1:
        {
            FileMan files;
            const auto program = files.loadProgramFile();

            if (alive == nullptr || program.size() != Bank_Program::programSize)
                return;

            model.forgetEditReadBack();
            model.parameterTable.decodeProgram (program);
            model.postEvent (StateEvents::programLoaded);
            break;
        }

        case 2:
        {
            // Saved as the program dump of the current slot, which every program-file reader takes.
            const int slot = juce::jlimit (0, Bank_Program::numPrograms - 1, (int) model.currentProgram);
            const auto dump = model.buildProgramDump (model.parameterTable.getProgramData(), slot);

            FileMan files;
            const bool saved = files.saveProgramFile (dump, name);

            if (alive != nullptr && ! saved && files.writeFailed)
                showMessage ("The file could not be written");

            break;
        }

        case 3:
            openAboutPanel();
            break;

        default:
            break;
    }
}

void MainComp::showEditMenu()
{
    auto& model = processor->model;

    // The answer refreshes every panel, whether or not anything is chosen.
    model.requestPurpose = 4;
    model.sendRequest (0x10, 0);

    const auto name = model.parameterTable.currentProgramName();

    juce::PopupMenu menu;
    menu.addItem (1, "Copy Program: " + name);
    menu.addItem (2, clipboardFull && clipboardProgram != nullptr ? "Paste " + clipboardProgram->getName()
                                                                  : juce::String ("Paste "));
    menu.addSeparator();

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, menuButton (appBar.get(), AppBar::editId));

    if (alive == nullptr)
        return;

    if (chosen == 1)
        copyProgram();
    else if (chosen == 2)
        pasteProgram (false, 0);
}

void MainComp::showSendMenu()
{
    auto& model = processor->model;
    const auto editName = model.parameterTable.currentProgramName();
    const int index = processor->getCurrentProgram();      // a negative index becomes 0 there
    const auto presetName = model.presetProgramName (index);

    juce::PopupMenu menu;
    menu.addItem (1, "Current Preset: " + editName);
    menu.addItem (2, "FX Bank Preset: " + presetName);

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, menuButton (appBar.get(), AppBar::sendId));

    if (alive == nullptr)
        return;

    // Both put the edit values, normalised, on screen and in the synthesizer's edit buffer.
    if (chosen == 1 || chosen == 2)
    {
        reapplyCurrentProgram();
        transmitEditBuffer();
    }
}

void MainComp::transmitEditBuffer()
{
    auto& model = processor->model;
    const auto dump = model.buildCurrentProgramDump (model.parameterTable.getProgramData());

    // A closed output port drops it.
    if (model.portObject != nullptr)
        model.portObject->sendSysEx (dump);
}

void MainComp::showModelMenu (juce::Component* anchor)
{
    auto& model = processor->model;

    juce::PopupMenu menu;
    menu.addItem (100, "Zorvalin", true, ! model.secondModel);
    menu.addItem (200, "Zorvalin YOQ", true, model.secondModel);

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, anchor);

    if (alive == nullptr || (chosen != 100 && chosen != 200))
        return;

    const bool second = chosen == 200;

    if (second == model.secondModel)
        return;

    // Names follow at once; the mirror stays the one read at start-up (and is written back to its
    // own file) until the plug-in is created next.
    model.secondModel = second;
    model.parameterTable.secondModel = second;
    model.setSettingsByte (211, second ? 1 : 0);

    // The oscillators' types are named from the model's own list, and their CTRL controls follow
    // the type as the model has it: both are shown again now, no value is changed.
    for (int id : ProgramCatalogue::oscillatorTypeIds)
        model.parameterTable.refreshOscillatorControls (id);

    refreshAllPanels();
    showMessage ("Please restart the Brevix");
}

float MainComp::showZoomMenu (juce::Component* anchor)
{
    juce::PopupMenu menu;

    for (const int percent : zoomMenuPercents)
        menu.addItem (percent, juce::String (percent) + "%");

    const int chosen = showSystemMenu (menu, anchor);

    if (chosen < 33)
        return -1.0f;

    return (float) chosen / 100.0f * (float) pagesBaseHeight;
}

void MainComp::viewButtonClicked()
{
    if (appBar == nullptr)
        return;

    if (processor->model.bankViewShown)
        hideBankView();

    juce::Component::SafePointer<MainComp> alive (this);
    const float height = showZoomMenu (&appBar->viewButton());

    if (alive != nullptr && height >= 10.0f)
        setEditorScale (viewMenuReason, height);
}

//==============================================================================
bool MainComp::keyboardToggleRefused() const
{
    // The strip keeps its place under the views that lay themselves out around it.
    return writeDialogOpen || processor->model.bankViewShown || midiSetupOpen;
}

void MainComp::toggleKeyboard()
{
    if (editorPanel == nullptr || keyboard == nullptr || keyboardToggleRefused())
        return;

    auto& model = processor->model;
    model.keyboardShown = ! model.keyboardShown;

    const int keyboardPart = model.keyboardShown ? keyboard->getHeight() : collapsedKeyboardHeight;
    resizeAndNotify (getWidth(), editorPanel->getY() + editorPanel->getHeight() + keyboardPart);
}

//==============================================================================
void MainComp::reapplyCurrentProgram()
{
    auto& model = processor->model;
    const auto program = model.parameterTable.encodeProgram();
    model.parameterTable.decodeProgram (program);
    model.postEvent (StateEvents::programLoaded);
}

void MainComp::copyProgram()
{
    auto copy = std::make_unique<WUJ_Program>();
    copy->setData (processor->model.parameterTable.getProgramData());
    clipboardProgram = std::move (copy);
    clipboardFull = true;
    reapplyCurrentProgram();
}

void MainComp::pasteProgram (bool toBank, int slot)
{
    if (! clipboardFull || clipboardProgram == nullptr)
        return;

    auto data = clipboardProgram->getData();

    if (! toBank)
        processor->model.forgetEditReadBack();

    processor->model.applyReceivedProgram (toBank, slot, data);
}

//==============================================================================
void MainComp::openAboutPanel()
{
    // Opening it closes nothing: it may stand over any other overlay.
    if (processor->model.transferRunning)
        return;

    if (aboutPanelOpen)
    {
        closeAboutPanel();
        return;
    }

    aboutPanelOpen = true;
    aboutPanel = std::make_unique<AboutPanel> ("1.0.0");
    addChildComponent (*aboutPanel);

    // It covers the whole editor, the keyboard strip included (off and on: in front of every
    // always-on-top sibling). Modal, it holds the keyboard focus, so it hands every key on to the
    // strip's grip: the shortcuts and the computer-key piano keep working while it is up.
    aboutPanel->setAlwaysOnTop (false);
    aboutPanel->setAlwaysOnTop (true);
    aboutPanel->layoutInArea (getWidth(), getHeight());

    if (keyboard != nullptr)
        aboutPanel->setKeyTarget (keyboard->grip.get());

    updateOpenPanelId();
    aboutPanel->addChangeListener (this);
    aboutPanel->showModal();
}

void MainComp::closeAboutPanel()
{
    if (! aboutPanelOpen)
        return;

    aboutPanelOpen = false;
    updateOpenPanelId();

    // The panel hands the keys back: the letters it passed on to the grip get their key-ups
    // elsewhere now, so every note they hold ends here.
    processor->model.releaseComputerKeyNotes();
    const bool heldTheFocus = aboutPanel != nullptr && aboutPanel->hasKeyboardFocus (true);

    // A key handed on from the panel may close it from inside its own key callback: the bin takes
    // it out of sight and out of the modal state now and deletes it afterwards.
    retired.retire (aboutPanel);

    if (heldTheFocus && keyboard != nullptr && keyboard->grip != nullptr && keyboard->grip->isShowing())
        keyboard->grip->grabKeyboardFocus();
}
