#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "../core/StateEvent.h"
#include "../widgets/ListenerInterfaces.h"
#include "OverlayBin.h"

class AboutPanel;
class AppBar;
class BankComp;
class BrevixAudioProcessor;
class EditorPanel;
class KeyBrd;
class Lib_Manager_Win;
class MIDI_Setup;
class MsgCont;
class OscSelect;
class ProgBar;
class WUJ_Program;
class WriteSnd;

// The root of everything the editor window shows: the top bar, the editor pages and the keyboard
// strip, with the overlays on top. It places and zooms them, keeps the window geometry in the
// settings record, pumps the device model's state events into the controls, and listens to almost
// every widget of the editor.
//
// Split over several files: MainComp.cpp (building, layout, zoom, geometry, teardown),
// MainCompEvents.cpp (the event pump), MainCompOverlays.cpp (opening and closing overlays),
// MainCompCommands.cpp (button, change and message callbacks), MainCompTransfers.cpp (bank
// transfers), MainCompMenus.cpp (pop-up menus).
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public KeyPlayListener,
                 public winToolListener,
                 public juce::Timer,
                 public MIDI_SetupListener,
                 public glsbutListener,
                 public msgListener,
                 public GridListener,
                 public juce::AsyncUpdater
{
public:
    // Sizes at zoom 1.0.
    static constexpr int topBarHeight = 100;
    static constexpr int pagesBaseHeight = 630;
    static constexpr int collapsedKeyboardHeight = 20;
    static constexpr int bankViewWidth = 390;
    static constexpr int smallestPagesHeight = 210;

    // The steps of the VIEW menu and the grip's zoom menu, in percent.
    static constexpr int zoomMenuPercents[] = { 33, 50, 75, 100, 125, 150 };

    // Reason codes of setEditorScale (the resize grip's report codes, and the VIEW menu's).
    static constexpr int gripPressedReason = 320;
    static constexpr int gripDraggedReason = 321;
    static constexpr int gripReleasedReason = 322;
    static constexpr int zoomMenuReason = 323;
    static constexpr int viewMenuReason = 324;

    // The geometry the editor takes from a stored record is never larger than the shell allows.
    static constexpr int maximumWidth = 2760;
    static int maximumHeight (float maxZoom) noexcept   { return juce::jmax ((int) (maxZoom * 630.0f + 172.0f) + 200, 298); }

    // Used when the system reports no display.
    static juce::Rectangle<int> defaultDisplayArea() noexcept   { return { 0, 0, 1920, 1200 }; }

    explicit MainComp (BrevixAudioProcessor* processor);
    ~MainComp() override;

    //==========================================================================
    // Building, layout, zoom and geometry (MainComp.cpp)
    void createChildren();
    void createEditorPanel();
    void layoutChildren();
    void setEditorScale (int reason, float requestedHeight);
    // The pages height in whole pixels a zoom step to this height gives: at least the smallest
    // pages, at most the maximum zoom's.
    int pagesHeightFor (float requestedHeight) const;
    // The zoom of pages this high. It depends on the height alone, so that an editor opened from
    // the record shows the zoom the last one closed with.
    float zoomForHeight (int pagesHeight) const;
    void resizeAndNotify (int width, int height);
    void resized() override;
    void deleteChildren();

    //==========================================================================
    // Event pump (MainCompEvents.cpp)
    void stateChanged() override;
    // Handles what the device model has queued (the message thread only).
    void handleAsyncUpdate() override;
    void refreshStatus (StateEvent code);
    void dispatchEvent (StateEvent code);

    //==========================================================================
    // Overlays (MainCompOverlays.cpp)
    void openOscSelect (int parameterId);
    void closeOscSelect();
    void showMessage (const juce::String& text);

    // MIDI setup window (open-panel id 107) and the library manager's desktop window (its own grip
    // has context 110).
    static constexpr int midiSetupPanelId = 107;
    static constexpr int aboutPanelId = 108;
    void openMidiSetup();
    void closeMidiSetup();
    void openLibraryManager();
    void windowToolClicked (WinMovCan* source, int tool) override;

    // The shortcut keys of the keyboard strip's grip (and of the library window's grip, 110).
    bool keyPlayCommand (int contextId, int key, bool shift, bool alt, bool ctrl, bool command) override;

    // The open-panel id the keyboard strip's grip carries: the overlay that is up (the about panel
    // first, as it may stand over another), 0 for none.
    int openPanelId() const;
    void updateOpenPanelId();

    // The box that holds this editor while it is up (the message box in front of the progress box
    // in front of the about panel), or nullptr. It takes every click on the editor and its keys; the
    // editor's corner and its library window take none meanwhile. Other editors are not held.
    juce::Component* boxHoldingEditor() const;

    // F1..F4: the pages' scroll bar to that share of its range (1.0: its maximum), notified.
    void scrollPagesByKey (double share);

    // Records the purpose the answer is for and asks the synthesizer for its current program.
    void requestCurrentProgram (int purpose);

    //==========================================================================
    // Commands (MainCompCommands.cpp)
    void handleCommand (int id);
    void refreshAllPanels();
    void glsButtonClicked (GlsBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void messageClosed (int messageId, int buttonId) override;
    void midiSetupChanged (int code, int value) override;

    //==========================================================================
    // Top-bar menus and commands, the clipboard program, the about panel (MainCompAppMenus.cpp)
    bool handleAppCommand (int id);                 // true when the id was one of these commands
    void showFileMenu();
    void showEditMenu();
    void showSendMenu();
    void showModelMenu (juce::Component* anchor);
    float showZoomMenu (juce::Component* anchor);   // the pages height chosen, -1 when dismissed
    void viewButtonClicked();
    void toggleKeyboard();
    bool keyboardToggleRefused() const;
    void transmitEditBuffer();
    void reapplyCurrentProgram();
    void copyProgram();
    void pasteProgram (bool toBank, int slot);
    void openAboutPanel();
    void closeAboutPanel();

    std::unique_ptr<WUJ_Program> clipboardProgram;  // the last copied program; kept until teardown
    bool clipboardFull = false;

    //==========================================================================
    // Bank view and write dialog (MainCompOverlays.cpp), the grid's actions and the clipboard
    // (MainCompCommands.cpp), bank transfers (MainCompTransfers.cpp), the bank menus
    // (MainCompMenus.cpp)
    void showBankView();
    void hideBankView();
    void openWriteDialog();
    void closeWriteDialog();
    void writeToChosenSlot();
    void refilterBankGrid();
    void refreshBankViews (int purpose);            // the program-loaded reaction beyond the panels

    void gridAction (GlsGrid* grid) override;

    void startBankTransfer (int id);
    void startBankTransmit (int id);
    void timerCallback() override;
    void endTransfer();
    void showTransferProgress (int programNumber);

    void showRestoreFactoryMenu();
    void showBankTransferMenu();
    void showDataMenu();
    void showProgramSlotMenu (int slot);
    void chooseCategory (int code, int slot);
    void reportFailedWrite();

    // The open-panel ids the keyboard strip's grip carries while these are up.
    static constexpr int bankViewPanelId = 103;
    static constexpr int writeDialogPanelId = 105;

    // Empty by design: the keyboard strip handles its own grip mouse.
    void keyPlayIdle() override {}
    void keyPlayMouseDown (int, int) override {}
    void keyPlayMouseUp (int, int) override {}
    void keyPlayMouseDrag (int, int) override {}

    //==========================================================================
    // Owned children are deleted explicitly, in a fixed order, by deleteChildren.
    BrevixAudioProcessor* processor = nullptr;
    int lastReportedHeight = 0;
    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<ProgBar> progressBox;           // only while a bank transfer runs
    std::unique_ptr<KeyBrd> keyboard;
    std::unique_ptr<AboutPanel> aboutPanel;
    bool aboutPanelOpen = false;
    std::unique_ptr<MsgCont> messageBox;
    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<OscSelect> oscSelect;
    bool oscSelectOpen = false;

    // Present only while open.
    std::unique_ptr<MIDI_Setup> midiSetup;
    bool midiSetupOpen = false;

    // Created on first use, then only hidden and shown; deleted first at teardown.
    std::unique_ptr<Lib_Manager_Win> libraryWindow;

    std::unique_ptr<BankComp> bankView;             // built hidden, kept until teardown
    std::unique_ptr<WriteSnd> writeDialog;
    bool writeDialogOpen = false;

    // Boxes closed from their own buttons wait here until their button's walk has returned.
    OverlayBin retired;

private:
    juce::Array<StateEvent> takenEvents;        // keeps its storage between drains

    // Posts from other threads (the audio thread above all) only set this flag: a message-thread
    // timer looks at it, so a post never reaches JUCE's message queue, its lock or its allocations.
    std::atomic<bool> eventsWaiting { false };
    const juce::Thread::ThreadID messageThreadId = juce::Thread::getCurrentThreadId();   // built there

    struct EventPoll final : public juce::Timer
    {
        explicit EventPoll (MainComp& c) : owner (c) {}
        void timerCallback() override   { owner.pollRealtimeWork(); }
        MainComp& owner;
    };

    EventPoll eventPoll { *this };
    void pollRealtimeWork();
    static constexpr int eventPollMs = 15;
    bool childrenDeleted = false;

    void clearTransferState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
