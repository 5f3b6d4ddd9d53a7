#include "MainComp.h"

#include "AppBar.h"
#include "EditorPanel.h"
#include "MIDI_Setup.h"
#include "ProgBar.h"

#include "../core/BrevixAudioProcessor.h"
#include "../library/Lib_Manager_Win.h"
#include "../library/Plugin_File.h"
#include "../library/BankComp.h"
#include "../library/WriteSnd.h"
#include "../widgets/GroupClass.h"
#include "../widgets/GlSOtherCont.h"
#include "../widgets/KeyBrd.h"

namespace
{
    int signedSettingsByte (const MidiCntrState& model, int position)
    {
        return (int) (juce::int8) (juce::uint8) model.getSettingsByte (position);
    }
}

void MainComp::stateChanged()
{
    // Any thread. Only the message thread may post to its own queue; others leave a flag for the
    // poll timer. (JUCE's own is-this-the-message-thread question takes a lock.)
    eventsWaiting = true;

    if (juce::Thread::getCurrentThreadId() == messageThreadId)
        triggerAsyncUpdate();
}

// What real-time threads left for the message thread: events for this editor, and values for the
// host that no pass of the sender thread has announced yet (the output may be closed).
void MainComp::pollRealtimeWork()
{
    processor->model.relayRealtimeValues();

    if (eventsWaiting.load())
        handleAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    if (childrenDeleted)
        return;

    // Cleared before taking, so a post that comes while these are handled is seen next time.
    eventsWaiting = false;

    // The queue is taken whole under its lock and handled after the lock is released. A reaction
    // that runs a nested message loop drains into its own list.
    juce::Array<StateEvent> events;
    events.swapWith (takenEvents);
    processor->model.takeEvents (events);

    // The audio thread found the queue full: what it dropped can only have been MIDI display
    // events, parameter changes and program changes, all of which this brings up to date: the
    // panels, the host's program and the wheels at the newest positions posted (notes light no key).
    if (processor->model.takeDroppedEvents())
    {
        auto& model = processor->model;
        events.add (StateEvents::programLoaded);
        events.add (StateEvents::hostProgramChanged);

        if (const int bend = model.lastPitchBend; bend >= 0)
            events.add (StateEvents::pitchBend (1, bend));

        if (const int modulation = model.lastModWheel; modulation >= 0)
            events.add (StateEvents::modWheel (1, modulation));
    }

    // A plain program load refreshes every panel from the model as it is now: of several in one
    // batch only the last is needed. A host or a synthesizer that loads faster than the panels
    // refresh would otherwise keep the message thread refreshing for ever.
    int lastPlainLoad = events.size() - 1;

    while (lastPlainLoad >= 0 && events.getUnchecked (lastPlainLoad) != StateEvents::programLoaded)
        --lastPlainLoad;

    for (int i = 0; i < events.size(); ++i)
    {
        if (childrenDeleted)
            break;

        const auto code = events.getUnchecked (i);

        if (code != StateEvents::programLoaded || i == lastPlainLoad)
            dispatchEvent (code);
    }

    events.clearQuick();
    takenEvents.swapWith (events);
}

void MainComp::dispatchEvent (StateEvent code)
{
    const auto kind = StateEvents::kindOf (code);

    if (kind == StateEvents::kindOf (StateEvents::parameterChanged))
    {
        const int id = (int) (code & 0xFFF);

        if (juce::isPositiveAndBelow (id, ParameterTable::numProgramParameters))
        {
            const int group = processor->model.parameterTable.group[id];

            if (group >= 1 && group < EditorPanel::numGroups)
                editorPanel->parameterChanged (id);
            else if (group == 0)
                appBar->parameterChanged (id);
        }
        else if (id == ParameterTable::volumeId || id == ParameterTable::panId)
        {
            auto& group = appBar->programGroup();

            if (auto* knob = id == ParameterTable::volumeId ? group.volumeControl : group.panControl)
                knob->repaint();
        }

        return;
    }

    if (kind >= 0xFF)
    {
        refreshStatus (code);
        return;
    }

    // MIDI display events: bits 20..27 hold the status class plus the channel counted from 1, so
    // channel 16 reaches the next class. Taking one off first gives the status and the channel
    // 0..15 for every channel.
    const auto statusAndChannel = kind - 1;
    const auto status = statusAndChannel & 0xF0;

    if (status == 0xE0)
        keyboard->pitchWheel->setWheelValue ((int) (code & 0x7F), false);
    else if (status == 0xB0 && ((code >> 7) & 0x7F) == 1)
        keyboard->modWheel->setWheelValue ((int) (code & 0x7F), false);
}

void MainComp::refreshStatus (StateEvent code)
{
    auto& model = processor->model;
    const auto kind = StateEvents::kindOf (code);
    const auto s = kind & 0xF;
    const auto f = kind - s;

    switch (f)
    {
        case 0x400:
            refreshAllPanels();

            // The library manager asked: its set-current panel offers the program just received.
            if ((code & 0xFF) == 1 && libraryWindow != nullptr && libraryWindow->content->presetBankPage != nullptr)
                libraryWindow->content->presetBankPage->openSetCurrentPanel();
            refreshBankViews ((int) (code & 0xFF));
            break;

        case 0x410:
        {
            const juce::String text (s == 1 ? "Zorvalin ON-LINE" : "OFF-LINE");
            keyboard->setStatusText (text);

            if (midiSetup != nullptr)
                midiSetup->setStatusText (text);
            break;
        }

        case 0x420:
            if (s == 1)
                keyboard->velocityIndicator->setVelocity (signedSettingsByte (model, 222));
            else if (s == 2)
                keyboard->octaveStrip->setBaseNote (signedSettingsByte (model, 221));
            else if (s == 3 || s == 4)
                showBankView();
            break;

        case 0x430:
            endTransfer();
            break;

        case 0x440:
            showTransferProgress (StateEvents::numberOf (code));
            break;

        case 0x460:
            refilterBankGrid();
            break;

        case 0x500:
            // The preset list follows the host's program.
            if (libraryWindow != nullptr && libraryWindow->content->presetBankPage != nullptr)
                libraryWindow->content->presetBankPage->presetList->showRow (processor->getCurrentProgram());
            break;

        case 0x600:
            openOscSelect ((int) (code & 0xFF));
            break;

        default:
            break;
    }
}

void MainComp::refreshBankViews (int purpose)
{
    if (purpose == 2)
    {
        if (writeDialogOpen && writeDialog != nullptr)
            writeDialog->refresh();

        return;
    }

    if (purpose == 1 || purpose == 3 || purpose == 4 || bankView == nullptr)
        return;

    // The grid follows the current program (even while the view is hidden); its row stays.
    auto& grid = bankView->getGrid();
    const int current = processor->model.parameterTable.value[ParameterTable::programId];

    if (grid.selectedProgram != current || grid.rowOfProgram (current) != grid.selectedRow)
    {
        grid.selectedProgram = current;
        grid.selectedRow = grid.rowOfProgram (current);
        grid.repaint();
    }
}
