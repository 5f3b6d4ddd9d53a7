#include "MainComp.h"

#include "AppBar.h"
#include "EditorPanel.h"
#include "MIDI_Setup.h"
#include "MsgCont.h"
#include "OscSelect.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/MIDI_PORTS_Control.h"
#include "../widgets/Buttons.h"
#include "../widgets/GroupClass.h"
#include "../widgets/KeyBrd.h"
#include "../widgets/LCD_Comp.h"
#include "../widgets/Labels.h"
#include "../widgets/ZoomAndScroll.h"

void MainComp::handleCommand (int id)
{
    auto& model = processor->model;

    if (handleAppCommand (id))
        return;

    switch (id)
    {
        case AppBar::recvId:
            model.requestPurpose = 0;
            model.sendRequest (0x10, 0);
            break;

        case AppBar::midiId:
            openMidiSetup();
            break;

        default:
            break;
    }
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

    // The latency panel hands back its whole list (nothing in the control build).
    if (midiSetupOpen && midiSetup != nullptr && midiSetup->isLatencyPanel (source))
    {
        int mode = 0;
        juce::Array<int> delays;

        if (midiSetup->getLatencySettings (mode, delays))
            model.setLatencySettings (mode, delays);

        return;
    }

    if (aboutPanel != nullptr && source == aboutPanel.get())
    {
        if (aboutPanelOpen)
            closeAboutPanel();

        return;
    }

    if (source == keyboard.get())
    {
        // A slide that ends low enough leaves the strip where it is; otherwise it docks below the pages.
        const int bottom = editorPanel->getBottom();

        if ((float) keyboard->getY() > (float) bottom - 140.0f * keyboard->scale)
            keyboard->setTopLeftPosition (0, bottom);

        keyboard->setAlwaysOnTop (false);
        keyboard->setAlwaysOnTop (true);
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
