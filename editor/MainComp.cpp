#include "MainComp.h"

#include "AboutPanel.h"
#include "AppBar.h"
#include "EditorBackground.h"
#include "EditorPanel.h"
#include "MIDI_Setup.h"
#include "MsgCont.h"
#include "OscSelect.h"
#include "ProgBar.h"

#include "../library/BankComp.h"
#include "../library/WriteSnd.h"

#include "../core/Bank_Program.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/Platform.h"
#include "../library/Lib_Manager_Win.h"
#include "../widgets/Buttons.h"
#include "../widgets/KeyBrd.h"
#include "../widgets/Labels.h"
#include "../widgets/ScaledImageCache.h"
#include "../widgets/WindowTools.h"
#include "../widgets/ZoomAndScroll.h"

namespace
{
    // Editors open in this process, of any instance (message thread only): the scaled copies are
    // shared by all of them.
    int editorsInProcess = 0;
}

MainComp::MainComp (BrevixAudioProcessor* owner)
    : juce::AudioProcessorEditor (*owner), processor (owner)
{
    createChildren();
    processor->model.editorOpen = true;
}

MainComp::~MainComp()
{
    deleteChildren();
    cancelPendingUpdate();
    stopTimer();
}

//==============================================================================
void MainComp::clearTransferState()
{
    // A transfer never outlives the editor that runs it: a program dump still on its way is stored
    // at its own number but asks for no further program and leaves the edit buffer alone.
    auto& model = processor->model;
    model.endBankTransfer();
    model.transmitTimerRunning = false;
}

void MainComp::createChildren()
{
    auto& model = processor->model;

    takenEvents.ensureStorageAllocated (MidiCntrState::eventQueueCapacity);
    model.addStateListener (this);
    eventPoll.startTimer (eventPollMs);

    juce::Rectangle<int> area;

    if (! brevix::displayUserArea (this, area))
        area = defaultDisplayArea();

    model.monitorArea[0] = area.getX();
    model.monitorArea[1] = area.getY();
    model.monitorArea[2] = area.getWidth();
    model.monitorArea[3] = area.getHeight();

    ++model.openEditors;
    ++editorsInProcess;

    // The page square is cut before the other pictures are decoded: the whole texture it comes
    // from is held for that moment only.
    model.pageTile();
    model.imageSet.loadImages();
    model.imageSet.loadKeyboardImage();

    clearTransferState();

    // Bank view: hidden until asked for, whatever an earlier editor left in the flag.
    model.bankViewShown = false;
    bankView = std::make_unique<BankComp> (processor);
    addChildComponent (*bankView);
    bankView->getGrid().addListener (this);
    bankView->addChangeListener (this);

    // Top bar
    appBar = std::make_unique<AppBar> (topBarHeight, processor);
    addAndMakeVisible (*appBar);
    appBar->setBounds (0, 0, 800, topBarHeight);
    appBar->channelLabel().addChangeListener (this);
    appBar->channelLabel().setText ("Channel: " + juce::String ((int) model.midiChannel));

    for (auto* button : appBar->menuButtons())
        button->addListener (this);

    for (auto* button : appBar->pageButtons())
        button->addListener (this);

    appBar->viewButton().addListener (this);

    createEditorPanel();

    // Keyboard strip
    keyboard = std::make_unique<KeyBrd> (&model);
    keyboard->addChangeListener (this);
    keyboard->grip->addListener (this);
    keyboard->setAlwaysOnTop (true);
    addAndMakeVisible (*keyboard);
    model.keyboardScale = 1.0f;

    // The strip is 172 pixels high at scale 1.0; a stored height outside what it can have (a
    // damaged record) gives that height rather than a strip of any size.
    int keyboardHeight = MidiCntrState::getKeyboardHeight();

    if (model.getSettingsInt (48) >= 101)
    {
        const int stored = model.getSettingsInt (56);

        if (stored >= collapsedKeyboardHeight && stored <= MidiCntrState::getKeyboardHeight())
            keyboardHeight = stored;
    }

    keyboard->setScale (1.0f, model.getWindowHeight() + 18, getWidth(), keyboardHeight);

    // Own size: the stored geometry, or the fallbacks for a missing one; never more than the shell
    // allows, so no picture is ever built at a damaged record's size.
    int w = model.getSettingsInt (20);
    int h = model.getSettingsInt (24);

    if (w < 100 || h < 100)
    {
        h = model.getWindowHeight();
        w = model.getWindowWidth();
    }

    setSize (juce::jmin (w, maximumWidth), juce::jmin (h, maximumHeight (model.maxZoom)));

    layoutChildren();

    model.sendIdentityRequest();
    refreshAllPanels();
}

void MainComp::createEditorPanel()
{
    auto& model = processor->model;

    editorPanel = std::make_unique<EditorPanel> (processor);
    addChildComponent (*editorPanel);
    editorPanel->addChangeListener (this);

    for (auto* button : appBar->menuButtons())
        button->addListener (this);

    for (auto* button : appBar->pageButtons())
        button->addListener (this);

    appBar->addChangeListener (this);
    editorPanel->zoomButton->addChangeListener (this);
    appBar->presetManagerButton().addChangeListener (this);

    int pagesHeight = model.getSettingsInt (40);

    if (pagesHeight < 100)
        pagesHeight = pagesBaseHeight;

    // Within the zoom's range: a damaged record's 100..209 opens at the smallest zoom, which the
    // opening's zoom step would refuse as it refuses a drag below 200.
    pagesHeight = pagesHeightFor ((float) pagesHeight);

    editorPanel->setBounds (0, topBarHeight, getWidth(), pagesHeight);
    editorPanel->setVisible (true);
}

//==============================================================================
void MainComp::layoutChildren()
{
    if (appBar == nullptr || editorPanel == nullptr || keyboard == nullptr)
        return;

    auto& model = processor->model;
    const int width = getWidth();

    appBar->setBounds (appBar->getX(), appBar->getY(), width - appBar->getX(), topBarHeight);

    const int height = getHeight();

    if (writeDialogOpen && writeDialog != nullptr)
    {
        // The dialog covers the pages; the keyboard strip's top edge stays in sight below it.
        writeDialog->setAlwaysOnTop (false);
        writeDialog->setAlwaysOnTop (true);
        writeDialog->layout (width, (int) ((float) height - (float) topBarHeight
                                           - model.keyboardScale * (float) collapsedKeyboardHeight));
        keyboard->setBounds (0, writeDialog->getBottom(), width,
                             (int) ((float) MidiCntrState::getKeyboardHeight() * keyboard->scale));
    }
    else
    {
        if (model.bankViewShown && bankView != nullptr)
        {
            bankView->toFront (false);
            editorPanel->setBounds (bankViewWidth, topBarHeight, width - bankViewWidth, editorPanel->getHeight());
            bankView->layout (0, topBarHeight, bankViewWidth, editorPanel->getHeight());
        }
        else
        {
            editorPanel->setBounds (0, topBarHeight, width, editorPanel->getHeight());
        }

        keyboard->setScale (model.keyboardScale, editorPanel->getBottom(), width, MidiCntrState::getKeyboardHeight());
    }

    // Overlays that cover the editor follow its size.

    if (oscSelect != nullptr)
    {
        // In front of the keyboard strip again, which a new width has raised.
        oscSelect->layout (0, 0, width, height);
        oscSelect->toFront (false);
    }

    if (aboutPanel != nullptr && aboutPanel->isVisible())
        aboutPanel->layoutInArea (width, height);   // back in front of the write dialog and the chooser

    if (progressBox != nullptr)
        progressBox->layoutInArea (width, height);

    if (messageBox != nullptr)
        messageBox->layoutInArea (width, height);

    if (midiSetupOpen && midiSetup != nullptr)
    {
        midiSetup->layoutInEditor (width, height, editorPanel->getBottom());
        midiSetup->toFront (false);
    }

    // The boxes stay in front of whatever was raised above (the write dialog, the about panel):
    // each one holds the editor by covering it. The message box goes in front of the progress box.
    if (progressBox != nullptr)
        progressBox->toFront (false);

    if (messageBox != nullptr)
        messageBox->toFront (false);
}

void MainComp::setEditorScale (int reason, float requestedHeight)
{
    if (editorPanel == nullptr || keyboard == nullptr)
        return;

    auto& model = processor->model;

    if (model.bankViewShown)
        hideBankView();

    // The grip's percentage asks for the zoom menu; dismissing it changes nothing.
    if (reason == zoomMenuReason)
    {
        juce::Component::SafePointer<MainComp> alive (this);
        requestedHeight = showZoomMenu (editorPanel->zoomButton.get());

        if (alive == nullptr || editorPanel == nullptr || requestedHeight < 10.0f)
            return;
    }

    editorPanel->closeEnlargedGroup();
    editorPanel->scrollBar->position = 0;
    editorPanel->scrollBar->notifyChanged();

    // The request first, so that a NaN stays one and is refused below.
    const float capped = juce::jmin (requestedHeight, model.maxZoom * (float) pagesBaseHeight);

    if (! (capped >= 200.0f))
        return;

    // One whole pages height for the pages, the editor and the keyboard strip's top.
    const int pages = pagesHeightFor (capped);
    const float zoom = zoomForHeight (pages);

    const int keyboardPart = model.keyboardShown ? keyboard->getHeight() : collapsedKeyboardHeight;
    const int newHeight = keyboardPart + pages + topBarHeight;

    if (newHeight != getHeight())
        setSize (getWidth(), newHeight);

    switch (reason)
    {
        case gripPressedReason:
            editorPanel->setSize (editorPanel->getWidth(), pages);
            break;

        case gripDraggedReason:
            editorPanel->setSize (editorPanel->getWidth(), pages);
            editorPanel->applyZoom (zoom);
            break;

        case gripReleasedReason:
            editorPanel->setPagesSize (getWidth(), pages);
            editorPanel->applyZoom (zoom);
            sendChangeMessage();
            break;

        case zoomMenuReason:
        case viewMenuReason:
            editorPanel->setSize (editorPanel->getWidth(), pages);
            editorPanel->setPagesSize (getWidth(), pages);
            editorPanel->applyZoom (zoom);
            sendChangeMessage();
            break;

        default:
            break;
    }

    if (writeDialogOpen && writeDialog != nullptr)
    {
        // The dialog stays as it opens at this zoom: on an editor at least as high as it needs,
        // the keyboard strip's band right below it.
        if (getHeight() < WriteSnd::minimumEditorHeight)
            resizeAndNotify (getWidth(), WriteSnd::minimumEditorHeight);

        layoutChildren();
    }
    else
    {
        keyboard->setTopLeftPosition (0, editorPanel->getY() + pages);
    }

    editorPanel->zoomButton->percent = (int) (zoom * 100.0f);
    editorPanel->zoomButton->repaint();

    sendChangeMessage();
}

namespace
{
    // A height computed in floating point may lie a hair under its whole number.
    int wholePixels (float height) noexcept
    {
        return (int) std::floor (height + 1.0e-3f);
    }
}

int MainComp::pagesHeightFor (float requestedHeight) const
{
    const int largest = juce::jmax (smallestPagesHeight, wholePixels (processor->model.maxZoom * (float) pagesBaseHeight));

    if (! (requestedHeight >= (float) smallestPagesHeight))
        return smallestPagesHeight;

    return juce::jmin (largest, wholePixels (juce::jmin (requestedHeight, (float) largest)));
}

float MainComp::zoomForHeight (int pagesHeight) const
{
    const float maxZoom = processor->model.maxZoom;

    // The menus' 75 % and 125 % make pages a fraction of a pixel higher than their whole height:
    // that height is the step's own zoom, whichever way it was reached.
    for (const int percent : zoomMenuPercents)
    {
        const float stepZoom = (float) percent / 100.0f;

        if (wholePixels (stepZoom * (float) pagesBaseHeight) == pagesHeight)
            return juce::jmin (maxZoom, stepZoom);
    }

    return juce::jmin (maxZoom, (float) pagesHeight / (float) pagesBaseHeight);
}

void MainComp::resizeAndNotify (int width, int height)
{
    setSize (width, height);
    sendChangeMessage();
}

void MainComp::resized()
{
    if (processor == nullptr || childrenDeleted)
        return;

    auto& model = processor->model;
    fitEditorBackground (model, *this);

    if (! model.editorOpen)
        return;

    layoutChildren();

    if (keyboard == nullptr)
        return;

    model.setSettingsInt (12, getX());
    model.setSettingsInt (16, getY());
    model.setSettingsInt (20, getWidth());
    model.setSettingsInt (24, getHeight());
    model.setSettingsInt (44, 0);
    model.setSettingsInt (48, keyboard->getY());
    model.setSettingsInt (52, keyboard->getWidth());
    model.setSettingsInt (56, keyboard->getHeight());
    model.setSettingsInt (60, (juce::int32) (model.keyboardScale * 1000.0f));
}

//==============================================================================
void MainComp::deleteChildren()
{
    if (childrenDeleted)
        return;

    childrenDeleted = true;

    auto& model = processor->model;
    model.removeStateListener (this);
    eventPoll.stopTimer();

    clearTransferState();
    stopTimer();

    // The key-ups of letters still down would reach no editor: their notes end now.
    model.releaseComputerKeyNotes();

    // The library manager's desktop window goes first. A modal menu or chooser of its own may be
    // running now (the host closes the editor from inside it): its code checks that it still
    // exists when the call returns.
    libraryWindow.reset();
    midiSetup.reset();
    midiSetupOpen = false;

    bankView.reset();
    editorPanel.reset();
    aboutPanel.reset();
    aboutPanelOpen = false;
    writeDialog.reset();
    writeDialogOpen = false;
    progressBox.reset();
    keyboard.reset();
    clipboardProgram.reset();
    messageBox.reset();
    appBar.reset();
    oscSelect.reset();
    oscSelectOpen = false;

    // The model lives on with the processor: what its pictures are for has gone with the last
    // editor, and the next one decodes them again.
    if (--model.openEditors == 0)
        model.imageSet.releaseImages();

    if (--editorsInProcess == 0)
        brevix::clearScaledImages();

    juce::ImageCache::releaseUnusedImages();
}
