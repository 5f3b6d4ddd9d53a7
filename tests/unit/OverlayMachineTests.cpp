// The editor's overlays as one machine: which key or command opens and closes what, the open-panel
// id the keyboard strip's grip carries, and what reaches the simulated synthesizer on the way;
// the transfer lock; the top-bar commands that ask for the current program; KEYS under the views;
// the about panel over the keyboard strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/AboutPanel.h"
#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/MIDI_Setup.h"
#include "editor/ProgBar.h"
#include "library/BankComp.h"
#include "library/Lib_Manager_Win.h"
#include "library/WriteSnd.h"
#include "support/BankViewSupport.h"
#include "support/EditorRig.h"
#include "support/MidiRig.h"
#include "support/PanelTestSupport.h"
#include "support/Studio.h"
#include "support/Waits.h"
#include "widgets/Buttons.h"
#include "widgets/KeyBrd.h"
#include "widgets/KeyPlayClass.h"
#include "widgets/ZoomAndScroll.h"

using namespace brevix::test;

namespace
{
    using K = juce::KeyPress;

    struct OverlayStudio
    {
        // The model is set up before the editor opens, and the constructor waits until the
        // keyboard status reads "Zorvalin ON-LINE". Then it clears what the synthesizer received
        // and the backend's records, so tests see only the traffic their own steps cause.
        explicit OverlayStudio (int startProgram = 5)
        {
            auto& model = processor.model;
            model.secondModel = false;
            loadCraftedMirror (model);
            model.loadMirrorProgram (startProgram);

            editor = std::make_unique<OpenEditor> (processor);
            EXPECT_TRUE (runMessageLoopUntil ([&] { return main().keyboard->statusText == "Zorvalin ON-LINE"; }));
            settleStep();
            studio.synth->clearReceived();
            studio.backend.clearRecords();
        }

        MainComp& main() const          { return editor->main(); }
        MidiCntrState& model()          { return processor.model; }
        // The grip is the keyboard strip's KeyPlayClass: it holds the focus and carries the
        // open-panel id in contextId.
        KeyPlayClass& grip() const      { return *main().keyboard->grip; }

        // What a step set going has finished: posted messages delivered, every request heard and
        // its answer in and handled by the editor, and whatever that sent on the wire.
        void settleStep()
        {
            // Records a failure rather than stopping when the answers do not settle, so the step's
            // own expectations still run.
            EXPECT_TRUE (answersHandled (studio.backend, main(), model()));
        }

        // Searches the top-bar buttons by id; if none matches it records a failure and returns the
        // first button so the caller can go on.
        GlsBut& barButton (int id) const
        {
            for (auto* b : editor->bar().menuButtons())
                if (b->buttonId == id)
                    return *b;

            ADD_FAILURE() << "no top-bar button " << id;
            return *editor->bar().menuButtons().getFirst();
        }

        // A key goes where the window system sends it: to the box that holds the editor when one
        // is up (the about panel), else to the keyboard strip's grip, which holds the focus.
        bool press (const K& key)
        {
            // A non-null box takes the key first; keys reach the grip only when no box holds the
            // editor.
            juce::Component* target = main().boxHoldingEditor();

            if (target == nullptr)
                target = &grip();

            const bool used = target->keyPressed (key);
            settleStep();
            return used;
        }

        void click (int buttonId)
        {
            clickAt (barButton (buttonId), 10, 8);
            settleStep();
        }

        // FILE's "About" item.
        void openAbout()
        {
            // FILE shows a menu, so the answer (item 3) must be queued before the click that opens
            // it.
            modal.answerMenu (3);
            click (AppBar::fileId);
        }

        // The current-program requests handed to the synthesizer's cable so far.
        int requestsHanded() const
        {
            // Counts eight-byte messages handed to the cable whose first byte is 0xF0 and whose
            // byte at index 6 is 0x10, the same shape as the request checked byte for byte in a
            // later test.
            int n = 0;

            for (const auto& m : studio.backend.handedOver())
                if (m.bytes.size() == 8 && m.bytes[0] == 0xF0 && m.bytes[6] == 0x10)
                    ++n;

            return n;
        }

        // Destruction runs in reverse of this order, so the editor goes before the processor it
        // was opened on, and the display goes last.
        ScopedDisplay display { 1920, 1200 };
        Studio studio;
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
        ScriptedModal modal;
    };

    // The overlays that are up, in a fixed order.
    std::string openOverlays (OverlayStudio& rig)
    {
        // Joins the names of the open overlays with "+" in the fixed order chooser, write, bank,
        // midi, about, library; for example the bank view under the about panel gives
        // "bank+about", and nothing open gives "none".
        auto& m = rig.main();
        std::string s;
        auto add = [&s] (bool up, const char* name) { if (up) s += (s.empty() ? "" : "+") + std::string (name); };
        add (m.oscSelectOpen, "chooser");
        add (m.writeDialogOpen, "write");
        add (rig.model().bankViewShown, "bank");
        add (m.midiSetupOpen, "midi");
        add (m.aboutPanelOpen, "about");
        add (m.libraryWindow != nullptr && m.libraryWindow->isVisible(), "library");
        return s.empty() ? "none" : s;
    }

    //==========================================================================
    struct Step
    {
        std::string what;
        // Returns whether the target used the key; commands return true unconditionally, and
        // handled = -1 keeps that value from being checked.
        std::function<bool (OverlayStudio&)> act;   // true when the key was taken
        int handled;                                // expected for keys; -1 for commands
        std::string open;
        // Expected both in the grip's contextId and from openPanelId(); 0 means no panel, for
        // example 103 is the bank view, 105 the write dialog, 107 MIDI setup and 108 the about
        // panel.
        int panelId;
        int scroll = -1;                            // the pages' scroll position, -1: not looked at
        int height = -1;                            // the editor height, -1: not looked at
    };

    Step key (const std::string& what, int keyCode, bool handled, std::string open, int panelId, int scroll = -1, int height = -1)
    {
        return { what, [keyCode] (OverlayStudio& r) { return r.press (K (keyCode)); },
                 handled ? 1 : 0, std::move (open), panelId, scroll, height };
    }

    // The letter is passed as given, so both 'W' and 'w' are tried with the ctrl modifier.
    Step ctrlKey (char letter, bool handled, std::string open, int panelId, int height = -1)
    {
        return { std::string ("ctrl+") + letter,
                 [letter] (OverlayStudio& r) { return r.press (K (letter, juce::ModifierKeys::ctrlModifier, 0)); },
                 handled ? 1 : 0, std::move (open), panelId, -1, height };
    }

    Step about (std::string open, int panelId)
    {
        return { "FILE > About", [] (OverlayStudio& r) { r.openAbout(); return true; }, -1, std::move (open), panelId };
    }

    // Posts the chooser event offset by 113 and settles it; the chooser carries panel id 0, like
    // the library.
    Step chooser (std::string open, int panelId)
    {
        return { "oscillator chooser", [] (OverlayStudio& r)
                 {
                     r.model().postEvent (StateEvents::openOscillatorChooser + 113);
                     r.settleStep();
                     return true;
                 }, -1, std::move (open), panelId };
    }

    struct Case
    {
        std::string name;
        int startProgram = 5;
        std::function<void (OverlayStudio&)> setUp;
        std::vector<Step> steps;
        // Each new current-program request appends the model's requestPurpose read after its step.
        std::vector<int> purposes;          // of the current-program requests, in order
        // Checked against the port file, which is deleted before the steps; every case that opens
        // MIDI setup expects it written.
        bool portFileWritten = false;
        // When set, the synthesizer must also have received CC 0 = 0 and CC 32 = bankSelect.
        int programAfter = -1;              // the current program at the end and at the synthesizer (-1: unchanged)
        int bankSelect = -1;                // CC 32 the synthesizer got (with CC 0 = 0)
        int writeSlotAfter = -1;            // the write dialog's slot at the end, -1: not looked at
    };

    TEST (OverlayMachine, KeysAndCommandsOpenOneOverlayAtATime)
    {
        const int escape = K::escapeKey, ret = K::returnKey, up = K::upKey, down = K::downKey;

        // Traces: "ctrl+W twice" opens the write dialog (105) and closes it, with each ctrl+W
        // asking for the program with purpose 2, giving {2, 2}. With a scroll maximum of 100, F2,
        // F3 and F4 give 33, 66 and 100, and F1 gives 0; under the bank view F3 leaves 0. Starting
        // at 199, the bank view ends on program 200 with CC 32 = 2; the write dialog starting at
        // 40 takes three Downs and one Up to reach slot 42. The low editor returns to 210 + 100 +
        // 172 = 482.
        const std::vector<Case> cases = {
            { "ctrl+W twice", 5, nullptr,
              { ctrlKey ('W', true, "write", 105),
                ctrlKey ('w', true, "none", 0) },
              { 2, 2 } },

            { "F6 with the write dialog open", 5, nullptr,
              { ctrlKey ('W', true, "write", 105),
                key ("F6", K::F6Key, true, "bank", 103),
                key ("F6", K::F6Key, true, "none", 0) },
              { 2 } },

            { "F7 then Escape", 5, nullptr,
              { key ("F7", K::F7Key, true, "midi", 107),
                key ("Escape", escape, true, "none", 0),
                key ("Escape with nothing up", escape, true, "none", 0) },
              {}, true },

            { "about then F7", 5, nullptr,
              { about ("about", 108),
                key ("F7 through the about panel", K::F7Key, true, "midi", 107),
                key ("Escape", escape, true, "none", 0) },
              {}, true },

            { "F7 then about", 5, nullptr,
              { key ("F7", K::F7Key, true, "midi", 107),
                about ("midi+about", 108),
                key ("Escape closes the about panel only", escape, true, "midi", 107),
                key ("Escape", escape, true, "none", 0) },
              {}, true },

            { "about over the bank view", 5, nullptr,
              { key ("F6", K::F6Key, true, "bank", 103),
                about ("bank+about", 108),
                key ("Return under the about panel", ret, true, "bank+about", 108),
                key ("Escape", escape, true, "bank", 103),
                key ("Return", ret, true, "none", 0) },
              {} },

            { "F5", 5, nullptr,
              { key ("F5", K::F5Key, true, "library", 0),
                key ("Escape in the editor", escape, true, "library", 0),
                key ("F6", K::F6Key, true, "bank+library", 103),
                key ("F5 under the bank view", K::F5Key, true, "bank+library", 103) },
              { 1 } },

            { "Up and Down in the bank view", 199, nullptr,
              { key ("F6", K::F6Key, true, "bank", 103),
                key ("Down", down, true, "bank", 103),
                key ("Down", down, true, "bank", 103),
                key ("Up", up, true, "bank", 103),
                key ("Left", K::leftKey, true, "bank", 103),
                key ("F8", K::F8Key, true, "bank", 103),
                key ("Return", ret, true, "none", 0),
                key ("Up with nothing up", up, true, "none", 0) },
              {}, false, 200, 2 },

            { "Up and Down in the write dialog", 40, nullptr,
              { ctrlKey ('W', true, "write", 105),
                key ("Down", down, true, "write", 105),
                key ("Down", down, true, "write", 105),
                key ("Down", down, true, "write", 105),
                key ("Up", up, true, "write", 105) },
              { 2 }, false, -1, -1, 42 },

            { "F1..F4 with a scroll maximum of 100", 5,
              [] (OverlayStudio& r) { r.main().editorPanel->scrollBar->maximum = 100; },
              { key ("F2", K::F2Key, true, "none", 0, 33),
                key ("F3", K::F3Key, true, "none", 0, 66),
                key ("F4", K::F4Key, true, "none", 0, 100),
                key ("F1", K::F1Key, true, "none", 0, 0),
                key ("F6", K::F6Key, true, "bank", 103),
                key ("F3 under the bank view", K::F3Key, true, "bank", 103, 0) },
              {} },

            { "ctrl+W in the other views", 5, nullptr,
              { key ("F6", K::F6Key, true, "bank", 103),
                ctrlKey ('W', false, "bank", 103),
                key ("F7", K::F7Key, true, "midi", 107),
                ctrlKey ('W', false, "midi", 107),
                key ("Escape", K::escapeKey, true, "none", 0),
                ctrlKey ('W', true, "write", 105),
                ctrlKey ('R', false, "write", 105),
                ctrlKey ('N', false, "write", 105) },
              { 2 }, true },

            { "ctrl keys only without an overlay", 5, nullptr,
              { ctrlKey ('R', true, "none", 0),
                ctrlKey ('H', true, "none", 0),
                ctrlKey ('T', true, "none", 0),
                ctrlKey ('Q', false, "none", 0),
                ctrlKey ('N', true, "bank", 103),
                ctrlKey ('T', false, "bank", 103),
                ctrlKey ('F', false, "bank", 103),
                key ("Escape", escape, true, "none", 0),
                ctrlKey ('f', true, "bank", 103),
                { "F9", [] (OverlayStudio& r) { return r.press (K (K::F9Key)); }, 0, "bank", 103 } },
              { 0 } },

            { "each opening closes the others", 5, nullptr,
              { about ("about", 108),
                chooser ("chooser", 0),
                key ("F6", K::F6Key, true, "bank", 103),
                chooser ("chooser", 0),
                key ("F7", K::F7Key, true, "midi", 107),
                { "WRITE", [] (OverlayStudio& r) { r.click (AppBar::writeId); return true; }, -1, "write", 105 },
                { "MIDI", [] (OverlayStudio& r) { r.click (AppBar::midiId); return true; }, -1, "midi", 107 },
                { "BANKS", [] (OverlayStudio& r) { r.click (AppBar::banksId); return true; }, -1, "bank", 103 },
                { "BANKS", [] (OverlayStudio& r) { r.click (AppBar::banksId); return true; }, -1, "none", 0 } },
              { 2 }, true },

            { "the write dialog raises a low editor", 5,
              [] (OverlayStudio& r) { r.main().setEditorScale (MainComp::gripReleasedReason, 210.0f); r.settleStep(); },
              { ctrlKey ('W', true, "write", 105, WriteSnd::minimumEditorHeight),
                key ("Escape", escape, true, "none", 0, -1, 210 + 100 + 172) },
              { 2 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // A fresh rig for every case, so no overlay or record carries over from the case
            // before.
            OverlayStudio rig (c.startProgram);
            auto& main = rig.main();

            if (c.setUp)
                c.setUp (rig);

            // Deleted after setUp and before the steps, so portFileWritten reflects only what the
            // steps did.
            portFile().deleteFile();
            std::vector<int> purposes;

            for (const auto& step : c.steps)
            {
                SCOPED_TRACE (step.what);
                // Requests are counted per step; a step that hands over two requests pushes the
                // purpose read after it twice.
                const int requestsBefore = rig.requestsHanded();

                const bool taken = step.act (rig);

                // Only key steps compare whether the key was taken; command steps carry -1.
                if (step.handled >= 0)
                    EXPECT_EQ (taken, step.handled == 1);

                for (int n = rig.requestsHanded() - requestsBefore; n > 0; --n)
                    purposes.push_back (rig.model().requestPurpose);

                EXPECT_EQ (openOverlays (rig), step.open);
                // The grip's context id and the editor's open-panel id must agree with each other
                // after every step.
                EXPECT_EQ (main.keyboard->grip->contextId, step.panelId);
                EXPECT_EQ (main.openPanelId(), step.panelId);

                if (step.scroll >= 0)
                    EXPECT_EQ (main.editorPanel->scrollBar->position, step.scroll);

                if (step.height >= 0)
                    EXPECT_EQ (main.getHeight(), step.height);
            }

            EXPECT_EQ (purposes, c.purposes);
            EXPECT_EQ (portFile().existsAsFile(), c.portFileWritten);

            if (c.programAfter >= 0)
            {
                EXPECT_EQ ((int) rig.model().parameterTable.value[ParameterTable::programId], c.programAfter);
                // The model changes at once, but the synthesizer is polled until its current
                // program matches.
                ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->currentProgram() == c.programAfter; }));
                EXPECT_EQ (rig.studio.synth->controllerValue (0), 0);
                EXPECT_EQ (rig.studio.synth->controllerValue (32), c.bankSelect);
            }
            else
            {
                // Without a program change expected, the program is unchanged, and once sends
                // settle the synthesizer must have heard no 0xC0 message.
                EXPECT_EQ ((int) rig.model().parameterTable.value[ParameterTable::programId], c.startProgram);
                rig.settleStep();
                ASSERT_TRUE (sendsSettled (rig.studio.backend));
                EXPECT_EQ (rig.studio.heardCount (0xC0), 0) << "no program change";
            }

            if (c.writeSlotAfter >= 0)
            {
                ASSERT_NE (main.writeDialog, nullptr);
                EXPECT_EQ (main.writeDialog->writeSlot(), c.writeSlotAfter);
            }
        }
    }

    //==========================================================================
    // While a bank transfer runs the openings do nothing; the closings still work.
    TEST (OverlayMachine, DuringATransferNothingOpensAndClosingStillWorks)
    {
        struct Opening { const char* what; std::function<void (OverlayStudio&)> act; };
        // Each opening is driven directly, with keys sent to the grip and commands sent to
        // MainComp, rather than through press() or the bar buttons.
        const std::vector<Opening> openings = {
            { "F5",     [] (OverlayStudio& r) { r.grip().keyPressed (K (K::F5Key)); } },
            { "F6",     [] (OverlayStudio& r) { r.grip().keyPressed (K (K::F6Key)); } },
            { "F7",     [] (OverlayStudio& r) { r.grip().keyPressed (K (K::F7Key)); } },
            { "ctrl+W", [] (OverlayStudio& r) { r.grip().keyPressed (K ('W', juce::ModifierKeys::ctrlModifier, 0)); } },
            { "ctrl+N", [] (OverlayStudio& r) { r.grip().keyPressed (K ('N', juce::ModifierKeys::ctrlModifier, 0)); } },
            { "BANKS",  [] (OverlayStudio& r) { r.main().handleCommand (AppBar::banksId); } },
            { "MIDI",   [] (OverlayStudio& r) { r.main().handleCommand (AppBar::midiId); } },
            { "WRITE",  [] (OverlayStudio& r) { r.main().handleCommand (AppBar::writeId); } },
            { "about",  [] (OverlayStudio& r) { r.main().openAboutPanel(); } },
            { "chooser", [] (OverlayStudio& r) { r.main().openOscSelect (113); } },
            { "library", [] (OverlayStudio& r) { r.main().openLibraryManager(); } },
        };

        // before opens the overlay that is up when the transfer starts, panelId is that overlay's
        // id, and closeKey is the key that must still close it.
        struct Case { const char* name; std::function<void (OverlayStudio&)> before; std::string up; int panelId; int closeKey; };
        const std::vector<Case> cases = {
            { "nothing up", nullptr, "none", 0, K::escapeKey },
            { "bank view", [] (OverlayStudio& r) { r.main().showBankView(); }, "bank", 103, K::returnKey },
            { "MIDI setup", [] (OverlayStudio& r) { r.main().openMidiSetup(); }, "midi", 107, K::escapeKey },
            { "write dialog", [] (OverlayStudio& r) { r.main().openWriteDialog(); }, "write", 105, K::escapeKey },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            OverlayStudio rig;
            auto& main = rig.main();

            if (c.before)
                c.before (rig);

            rig.settleStep();       // the write dialog's answer is in
            ASSERT_EQ (openOverlays (rig), c.up);

            // A silent synthesizer keeps the receive waiting for its first program.
            rig.studio.synth->setSilent (true);
            // The transfer keeps running for the whole test because the silent synthesizer never
            // answers.
            main.startBankTransfer (1000);
            ASSERT_TRUE (rig.model().transferRunning);
            ASSERT_NE (main.progressBox, nullptr);
            // Cleared here so the count below holds only requests made by the openings.
            rig.studio.backend.clearRecords();

            for (const auto& opening : openings)
            {
                SCOPED_TRACE (opening.what);
                // Every opening must leave the same overlay and panel id in place.
                opening.act (rig);
                rig.settleStep();
                EXPECT_EQ (openOverlays (rig), c.up);
                EXPECT_EQ (main.keyboard->grip->contextId, c.panelId);
            }

            EXPECT_EQ (rig.requestsHanded(), 0) << "no opening asked for the current program";

            // Closing works meanwhile.
            EXPECT_TRUE (rig.grip().keyPressed (K (c.closeKey)));
            // Closing works while the transfer runs and does not stop it.
            rig.settleStep();
            EXPECT_EQ (openOverlays (rig), "none");
            EXPECT_EQ (main.keyboard->grip->contextId, 0);
            EXPECT_TRUE (rig.model().transferRunning);

            // The progress box's Cancel button is what ends the transfer.
            clickAt (*main.progressBox->getCancelButton(), 10, 5);
            rig.settleStep();
            EXPECT_FALSE (rig.model().transferRunning);

            // And afterwards the openings work again.
            rig.grip().keyPressed (K (K::F6Key));
            // No settling is needed here: the bank view is up as soon as the key returns.
            EXPECT_EQ (openOverlays (rig), "bank");
        }
    }

    //==========================================================================
    // RECV, WRITE and EDIT each ask once for the current program, with their purposes.
    TEST (OverlayMachine, CommandsAskForTheCurrentProgramWithTheirPurposes)
    {
        struct Case { int button; int purpose; };

        // RECV asks with purpose 0, WRITE with 2 and EDIT with 4.
        for (const auto& c : { Case { AppBar::recvId, 0 }, Case { AppBar::writeId, 2 }, Case { AppBar::editId, 4 } })
        {
            SCOPED_TRACE (c.button);
            OverlayStudio rig;
            rig.modal.answerMenu (0);       // the EDIT menu dismissed
            rig.click (c.button);

            EXPECT_EQ (rig.requestsHanded(), 1);
            EXPECT_EQ (rig.model().requestPurpose, c.purpose);
            // The synthesizer must hear exactly one request, and its first received message must
            // match these bytes exactly.
            ASSERT_TRUE (waitUntil ([&] { return rig.studio.heardCount (0x10) == 1; }));
            EXPECT_EQ (rig.studio.synth->received().front(), (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0xF7 }));

            // The answer comes back into the edit buffer.
            ASSERT_TRUE (runMessageLoopUntil ([&]
            {
                // Polls until the program data in the parameter table matches the synthesizer's
                // edit buffer byte for byte.
                const auto data = rig.model().parameterTable.getProgramData();
                const auto* b = static_cast<const juce::uint8*> (data.getData());
                return Bytes (b, b + data.getSize()) == rig.studio.synth->editBuffer();
            }));
            rig.settleStep();
            ASSERT_TRUE (sendsSettled (rig.studio.backend));
            // Still one request after everything settles, so the answer does not set off a second
            // request.
            EXPECT_EQ (rig.studio.heardCount (0x10), 1);
        }
    }

    //==========================================================================
    // KEYS leaves the strip alone while the write dialog, the bank view or the MIDI setup window is
    // up, and works again once it is gone.
    TEST (OverlayMachine, KeysIsRefusedUnderTheViewsThatPlaceTheStrip)
    {
        struct Case { const char* name; std::function<void (MainComp&)> open, close; };
        const std::vector<Case> cases = {
            { "write dialog", [] (MainComp& m) { m.openWriteDialog(); }, [] (MainComp& m) { m.closeWriteDialog(); } },
            { "bank view",    [] (MainComp& m) { m.showBankView(); },    [] (MainComp& m) { m.hideBankView(); } },
            { "MIDI setup",   [] (MainComp& m) { m.openMidiSetup(); },   [] (MainComp& m) { m.closeMidiSetup(); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            OverlayStudio rig;
            auto& main = rig.main();
            c.open (main);
            rig.settleStep();

            // Both are taken after the overlay is up, so a refused KEYS click leaves them exactly
            // as they were.
            const bool shown = rig.model().keyboardShown;
            const int height = main.getHeight();
            rig.click (AppBar::keysId);
            EXPECT_EQ (rig.model().keyboardShown, shown);
            EXPECT_EQ (main.getHeight(), height);

            c.close (main);
            rig.settleStep();
            // Taken again after closing, since closing an overlay can change the editor height
            // itself.
            const int heightWithoutView = main.getHeight();
            rig.click (AppBar::keysId);
            EXPECT_NE (rig.model().keyboardShown, shown);
            EXPECT_NE (main.getHeight(), heightWithoutView);
        }
    }

    //==========================================================================
    // The about panel covers the whole editor, the keyboard strip too, and the strip's keys still
    // work through it.
    TEST (OverlayMachine, AboutPanelCoversTheKeyboardStripAndPassesItsKeysOn)
    {
        OverlayStudio rig;
        auto& main = rig.main();
        ASSERT_TRUE (rig.model().keyboardShown);

        const auto strip = main.keyboard->getBounds();
        const auto before = main.createComponentSnapshot (main.getLocalBounds());
        // The share of pixels brighter than 0.3 within the strip's bounds, used below as the
        // baseline.
        const float stripBrightBefore = brightShare (before, strip, 0.3f);

        rig.openAbout();
        ASSERT_TRUE (main.aboutPanelOpen);
        // Being the last child puts the panel in front of every other child, the keyboard strip
        // included.
        EXPECT_EQ (main.getChildComponent (main.getNumChildComponents() - 1), main.aboutPanel.get())
            << "in front of every child, the strip included";

        const auto picture = main.createComponentSnapshot (main.getLocalBounds());
        saveGalleryPicture (picture, "editor", "about-over-keyboard");

        // The strip lies under the panel's dark layer.
        EXPECT_GT (stripBrightBefore, 0.02f);
        // Covered by the panel, the strip must keep under half of its earlier bright share.
        EXPECT_LT (brightShare (picture, strip, 0.3f), stripBrightBefore * 0.5f);

        // A key goes to the panel while it is modal; the panel hands it to the grip (context 108).
        ASSERT_EQ (main.boxHoldingEditor(), main.aboutPanel.get());
        // F6 goes through the panel to the grip and opens the bank view, which closes the about
        // panel and releases the editor.
        EXPECT_TRUE (rig.press (K (K::F6Key)));
        EXPECT_EQ (openOverlays (rig), "bank");
        EXPECT_EQ (main.boxHoldingEditor(), nullptr);

        // Once it is gone the strip is on top again.
        auto* top = main.getChildComponent (main.getNumChildComponents() - 1);
        // Either the keyboard strip is the last child or the child in front is itself always on
        // top; the strip itself must be always on top.
        EXPECT_TRUE (top == main.keyboard.get() || top->isAlwaysOnTop());
        EXPECT_TRUE (main.keyboard->isAlwaysOnTop());
    }
}

namespace
{
    // Notes played with the computer keys while the about panel hands the keys to the keyboard
    // strip: the letter stays down, so no key-up scan ends them; closing the panel or the whole
    // editor must.
    TEST (OverlayMachine, NotesPlayedThroughTheAboutPanelEndWhenItOrTheEditorCloses)
    {
        // Static so that the captureless lambda below can read it; each case fills and clears it.
        static std::set<int> keysDown;
        // The installed source reports a key as held while its code is in keysDown; it is reset to
        // nullptr once all cases have run.
        brevix::setKeyStateSource ([] (int code) { return keysDown.count (code) > 0; });

        struct Case { const char* name; std::function<void (OverlayStudio&)> close; };
        const Case cases[] = {
            { "Escape",               [] (OverlayStudio& r) { r.press (K (K::escapeKey)); } },
            { "a click on the panel", [] (OverlayStudio& r) { clickAt (*r.main().aboutPanel, 5, 5); r.settleStep(); } },
            { "the About command",    [] (OverlayStudio& r) { r.openAbout(); } },
            { "the editor closes",    [] (OverlayStudio& r) { r.editor.reset(); EXPECT_TRUE (runPostedMessages (2)); } },
        };

        // Note 48 with velocity 100, the values each case writes to settings bytes 221 and 222.
        const Bytes noteOn48 { 0x90, 48, 100 }, noteOff48 { 0x80, 48, 0 };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            OverlayStudio rig;
            auto& model = rig.model();
            // Byte 220 at 1 turns on playing notes with the computer keys, as the check-box test
            // shows it being written.
            model.setSettingsByte (220, 1);
            model.setSettingsByte (221, 48);
            model.setSettingsByte (222, 100);

            rig.openAbout();
            ASSERT_TRUE (rig.main().aboutPanelOpen);

            keysDown = { 'Z' };
            // The key goes through the about panel to the grip, which plays the note.
            EXPECT_TRUE (rig.press (K ('Z', juce::ModifierKeys::shiftModifier, 'Z')));

            const auto heard = [&] (const Bytes& m)
            {
                const auto all = rig.studio.synth->received();
                return std::count (all.begin(), all.end(), m);
            };

            ASSERT_TRUE (waitUntil ([&] { return heard (noteOn48) == 1; }));
            // The model counts one sounding note on 48 while 'Z' is reported held.
            EXPECT_EQ (model.computerKeyNotes[48], 1);

            c.close (rig);

            // The last case destroys the editor, so the panel can only be checked while the editor
            // still exists.
            if (rig.editor != nullptr)
                EXPECT_FALSE (rig.main().aboutPanelOpen);

            // Exactly one note-off must arrive even though 'Z' is still reported held; the key set
            // is cleared only afterwards.
            EXPECT_TRUE (waitUntil ([&] { return heard (noteOff48) == 1; }));
            EXPECT_EQ (model.computerKeyNotes[48], 0);
            keysDown.clear();
        }

        brevix::setKeyStateSource (nullptr);
    }
}
