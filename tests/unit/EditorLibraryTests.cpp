// The library manager window as the editor runs it: F5 and the preset-manager button open one
// window, centred, that DONE, Escape and its close box only hide; the reply to its current-program
// request and the host's program changes reach its page through the event pump; the editor's close
// deletes it, also from inside one of the window's own modal menus or choosers.

#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/AppBar.h"
#include "support/LibraryRig.h"
#include "support/Markers.h"
#include "support/SetupEditorRig.h"
#include "widgets/Buttons.h"

using namespace brevix::test;

namespace
{
    // Key code for F5, the shortcut that opens the library window.
    const int f5Key = juce::KeyPress::F5Key;
    // 27 is the ASCII escape character.
    constexpr int escapeKey = 27;

    // The tests open real desktop windows, so they skip when no X display is named in the
    // environment.
    bool haveDisplay()
    {
        return std::getenv ("DISPLAY") != nullptr;
    }

    // Accessors chain from the editor's main component to the library page. Only window() may be
    // null; content() and page() dereference without a check and must only be called after F5 has
    // made the window.
    struct LibraryEditor : public SetupEditor
    {
        Lib_Manager_Win* window() const     { return main().libraryWindow.get(); }
        Lib_Manager_Comp& content() const   { return *window()->content; }
        Plugin_Bank& page() const           { return *content().presetBankPage; }

        bool setCurrentShown() const
        {
            // The panel counts as shown only if it exists and is visible; once cancelled it may
            // still exist but hidden.
            return page().setCurrentPanel != nullptr && page().setCurrentPanel->isVisible();
        }

        void cancelSetCurrent()
        {
            // Does nothing when the panel is not shown, so calling it twice or after the panel has
            // closed is harmless.
            if (setCurrentShown())
                press (*page().setCurrentPanel->cancelButton);
        }

        // Counts what the studio heard under 0x10; the tests expect one more after each F5, as the
        // current-program request.
        int requestsHeard()     { return studio.heardCount (0x10); }
    };

    //==========================================================================
    TEST (EditorLibrary, F5OpensOneCentredWindowThatItsClosesOnlyHide)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        LibraryEditor rig;
        auto& model = rig.processor.model;
        // Program 7 becomes the host's program, and the list is expected to open on row 7.
        rig.processor.loadHostProgram (7);
        // Holding the synthesizer's replies keeps its answer from changing the edit buffer while
        // the test runs; they are released at the end.
        rig.studio.synth->setHoldReplies (true);

        EXPECT_TRUE (rig.pressKey (f5Key));
        ASSERT_NE (rig.window(), nullptr);
        auto* const window = rig.window();
        EXPECT_EQ (model.requestPurpose.get(), 1);
        EXPECT_TRUE (waitUntil ([&] { return rig.requestsHeard() == 1; })) << "the current program is asked for";

        EXPECT_TRUE (window->isOnDesktop());
        EXPECT_TRUE (window->isVisible());
        EXPECT_TRUE (window->isAlwaysOnTop());
        EXPECT_EQ (window->getWidth(), 1000);
        EXPECT_EQ (window->getHeight(), 620);
        EXPECT_EQ (rig.content().getBounds(), juce::Rectangle<int> (0, 0, 1000, 620));
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());
        ASSERT_NE (display, nullptr);
        // A tolerance of 1 pixel allows for rounding when an even-sized window is centred in an
        // odd-sized area.
        EXPECT_NEAR (window->getScreenBounds().getCentreX(), display->userArea.getCentreX(), 1);
        EXPECT_NEAR (window->getScreenBounds().getCentreY(), display->userArea.getCentreY(), 1);

        // The page is on the host's program and offers the edit buffer to the set-current panel.
        EXPECT_EQ (rig.page().presetList->selectedRow, 7);
        EXPECT_TRUE (rig.setCurrentShown());
        EXPECT_EQ (rig.grip().contextId, 0) << "not an overlay of the editor";

        // The set-current panel is cancelled first so the click below reaches the list.
        rig.cancelSetCurrent();
        pressRow (*rig.page().presetList, 2);
        const int selected = rig.page().presetList->selectedRow;
        // Choosing a row also switches the processor's current program to that row.
        EXPECT_EQ (rig.processor.getCurrentProgram(), selected);

        struct Closing { const char* name; std::function<void()> close; };
        // Four ways to close the window. Each one is followed by F5, so every close starts from a
        // visible window.
        const Closing closings[] = {
            { "DONE",         [&] { press (pageButton (rig.page(), Plugin_Bank::doneId)); } },
            { "Escape",       [&] { EXPECT_TRUE (rig.content().grip->keyPressed (juce::KeyPress (escapeKey))); } },
            { "close box",    [&] { rig.content().closeBox->mouseDown (mouseAt (*rig.content().closeBox, 5, 5));
                                    rig.content().closeBox->mouseUp (mouseAt (*rig.content().closeBox, 5, 5)); } },
            { "editor's Escape only", [&] { EXPECT_TRUE (rig.main().keyPlayCommand (Lib_Manager_Comp::gripContext, escapeKey,
                                                                                   false, false, false, false)); } },
        };

        for (const auto& closing : closings)
        {
            SCOPED_TRACE (closing.name);
            closing.close();
            // The close is only checked after the message loop has run, because hiding can be
            // posted rather than done at once.
            settle (5);
            ASSERT_EQ (rig.window(), window) << "hidden, not deleted";
            EXPECT_FALSE (window->isVisible());

            // F5 shows the same window, its selection kept.
            const int requests = rig.requestsHeard();
            EXPECT_TRUE (rig.pressKey (f5Key));
            EXPECT_EQ (rig.window(), window);
            EXPECT_TRUE (window->isVisible());
            EXPECT_EQ (rig.page().presetList->selectedRow, selected);
            EXPECT_TRUE (rig.setCurrentShown());
            EXPECT_TRUE (waitUntil ([&] { return rig.requestsHeard() == requests + 1; }));
            rig.cancelSetCurrent();
        }

        // Dragging its title strip moves the window; hiding and F5 keep it where it was put.
        const auto start = window->getPosition();
        // Dragging from (500, 10) to (460, 35) must move the window by (-40, 25).
        rig.content().mouseDown (mouseAt (rig.content(), 500, 10));
        rig.content().mouseDrag (mouseAt (rig.content(), 460, 35));
        rig.content().mouseUp (mouseAt (rig.content(), 460, 35));
        EXPECT_EQ (window->getPosition(), start + juce::Point<int> (-40, 25));
        // The close tool hides the window, as DONE does; the following F5 must show it at its
        // moved position, not centred again.
        window->applyWindowTool (WinMovCan::closeTool);
        EXPECT_TRUE (rig.pressKey (f5Key));
        EXPECT_EQ (window->getPosition(), start + juce::Point<int> (-40, 25));
        rig.cancelSetCurrent();

        // The top bar's preset-manager button opens it too; F5 on the library's own grip is handled
        // and does nothing there.
        window->applyWindowTool (WinMovCan::closeTool);
        // Only mouseUp is sent. This open goes through the message loop, so the test waits for it,
        // unlike F5, which is checked at once.
        rig.editor->bar().presetManagerButton().mouseUp (mouseAt (rig.editor->bar().presetManagerButton(), 5, 5));
        runMessageLoopUntil ([&] { return window->isVisible(); });
        EXPECT_TRUE (window->isVisible());

        window->applyWindowTool (WinMovCan::closeTool);
        // The key is reported as handled, yet the window stays hidden.
        EXPECT_TRUE (rig.content().grip->keyPressed (juce::KeyPress (f5Key)));
        EXPECT_FALSE (window->isVisible());

        // Tools from another strip are ignored.
        WinMovCan stranger;
        // A tool from a strip other than the window's own, or from no strip, must not hide the
        // window. The F5 between these calls makes the window visible, so the last call is tried
        // on a shown window.
        rig.main().windowToolClicked (&stranger, WinMovCan::closeTool);
        rig.main().windowToolClicked (nullptr, WinMovCan::closeTool);
        rig.pressKey (f5Key);
        rig.main().windowToolClicked (&stranger, WinMovCan::closeTool);
        EXPECT_TRUE (window->isVisible());

        // F5 in an overlay's context is handled and opens nothing.
        window->applyWindowTool (WinMovCan::closeTool);
        // keyPlayCommand returns true for the overlay's context, yet the hidden window stays
        // hidden.
        EXPECT_TRUE (rig.main().keyPlayCommand (MainComp::midiSetupPanelId, 204, false, false, false, false));
        EXPECT_FALSE (window->isVisible());
        // The held replies are released before the rig is destroyed.
        rig.studio.synth->releaseHeldReplies();
    }

    TEST (EditorLibrary, ReplyOpensTheSetCurrentPanelAndTheListFollowsTheHost)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        LibraryEditor rig;
        auto& model = rig.processor.model;
        // The events below are only sent once the keyboard strip reports the synthesizer on line.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main().keyboard->statusText == "Zorvalin ON-LINE"; }));

        // Without the window the purpose-1 and host-program events only refresh the panels.
        model.postEvent (StateEvents::programLoaded + 1);
        model.postEvent (StateEvents::hostProgramChanged);
        // editorEventsHandled runs the pump until the editor has processed both events; no window
        // may appear as a result.
        ASSERT_TRUE (editorEventsHandled (rig.main(), model));
        EXPECT_EQ (rig.window(), nullptr);

        rig.studio.synth->setHoldReplies (true);
        rig.pressKey (f5Key);
        ASSERT_NE (rig.window(), nullptr);
        // The request has reached the synthesizer when one reply is held; cancelling now makes
        // sure the panel that comes back is opened by the reply.
        ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->heldReplies() == 1; }));
        rig.cancelSetCurrent();
        settle();
        EXPECT_FALSE (rig.setCurrentShown());

        // The synthesizer's answer (purpose 1) offers the received program for storing.
        rig.studio.synth->releaseHeldReplies();
        // Releasing the reply opens the panel again, this time filled from the received program.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.setCurrentShown(); }));
        EXPECT_EQ (model.requestPurpose.get(), 1);
        // Both names are right-trimmed because program names are stored padded with spaces.
        EXPECT_EQ (rig.page().setCurrentPanel->nameEditor->getText().trimEnd(),
                   model.parameterTable.currentProgramName().trimEnd());
        rig.cancelSetCurrent();

        // The host picks a program: the list follows once the pump has run.
        auto& list = *rig.page().presetList;
        const int before = list.selectedRow;
        // Two quick host changes before the pump runs: the list changes only after the pump, and
        // it must end on the later one.
        rig.processor.setCurrentProgram (140);
        rig.processor.setCurrentProgram (141);
        EXPECT_EQ (list.selectedRow, before) << "nothing before the pump";
        runMessageLoopUntil ([&] { return list.selectedRow == 141; });
        EXPECT_EQ (list.selectedRow, 141);
        // Row 141 must be scrolled into view, that is within the 15 rows from topRow.
        EXPECT_LE (list.topRow, 141);
        EXPECT_GT (list.topRow + 15, 141);
    }

    TEST (EditorLibrary, SetCurrentLead2ToSlot12EndsOnRow12)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        LibraryEditor rig;
        auto& model = rig.processor.model;
        rig.processor.loadHostProgram (200);
        // Changing one value makes the edit buffer differ from the stored program 200, so the
        // stored block shows that the edited buffer was written.
        model.parameterTable.setValue (47, 5);
        auto expected = model.parameterTable.getProgramData();
        // The expected block is the edited buffer with its first 12 bytes, the name, replaced by
        // "LEAD 2" padded with spaces.
        expected.copyFrom ("LEAD 2      ", 0, 12);

        // The synthesizer's answer would replace the edit buffer: it waits until the end.
        rig.studio.synth->setHoldReplies (true);
        rig.pressKey (f5Key);
        ASSERT_TRUE (rig.setCurrentShown());
        auto& panel = *rig.page().setCurrentPanel;
        // The answer is queued before the click on the replace box opens its menu; with it the
        // program goes to slot 12, as the checks below show.
        rig.modal.answerMenu (1012);
        panel.mouseDown (mouseAt (panel, panel.replaceBox.getCentreX(), panel.replaceBox.getCentreY()));
        panel.nameEditor->setText ("LEAD 2");
        press (*panel.okButton);
        settle (5);

        // The slot holds the whole edited buffer under the new name, and the host now reports
        // program 12 as current.
        EXPECT_EQ (model.presetBank->getProgramBlock (12), expected);
        EXPECT_EQ (rig.processor.getProgramName (12), "LEAD 2");
        EXPECT_EQ (rig.processor.getCurrentProgram(), 12);
        EXPECT_FALSE (rig.setCurrentShown());

        auto& list = *rig.page().presetList;
        // The list follows through the pump, as host program changes do, and shows row 12.
        runMessageLoopUntil ([&] { return list.selectedRow == 12; });
        EXPECT_EQ (list.selectedRow, 12);
        EXPECT_LE (list.topRow, 12);
        EXPECT_GT (list.topRow + 15, 12);

        // The editor's panels show the stored program.
        EXPECT_EQ (model.parameterTable.currentProgramName(), "LEAD 2      ");
        rig.studio.synth->releaseHeldReplies();
    }

    //==========================================================================
    TEST (EditorLibrary, ClosingTheEditorDeletesTheWindow)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        LibraryEditor rig;
        rig.pressKey (f5Key);
        // The SafePointer becomes null when the window is deleted, so deletion can be checked
        // after the editor is gone.
        juce::Component::SafePointer<Lib_Manager_Win> window (rig.window());
        ASSERT_TRUE (window != nullptr);

        rig.close();
        EXPECT_TRUE (window == nullptr);
        // No desktop window of the editor or of the library may be left behind.
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);

        // A new editor makes a new window; a hidden one goes too.
        rig.open();
        rig.pressKey (f5Key);
        window = rig.window();
        window->applyWindowTool (WinMovCan::closeTool);
        rig.close();
        EXPECT_TRUE (window == nullptr);
    }

    // The host closes the editor while a menu, chooser or question of the library window runs.
    TEST (EditorLibrary, WindowAndDialogsSurviveTheEditorClosingInTheirModalCalls)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        // Files that a case writes go to their own folder under the test home.
        const auto saves = testHome().getChildFile ("editor closing");
        saves.createDirectory();

        struct ClosingCase
        {
            const char* name;
            std::function<void (LibraryEditor&)> start;
            std::vector<int> menuAnswers;
            int closeAtModal;           // 1 = the first modal call, 2 = the second
            bool writesFile;            // a save the user confirmed still reaches its file
        };

        // Builds a start function that presses the page button with the given id.
        const auto pressButton = [] (int id) { return [id] (LibraryEditor& r) { press (pageButton (r.page(), id)); }; };

        // Menu cases close the editor while the menu runs. Chooser cases answer the menu first and
        // close while the chooser runs. Only the two save choosers are expected to write their
        // file.
        const ClosingCase cases[] = {
            { "load menu",           pressButton (Plugin_Bank::loadId), { Plugin_Bank::loadBankItem }, 1, false },
            { "save menu",           pressButton (Plugin_Bank::saveId), { Plugin_Bank::saveBankItem }, 1, false },
            { "bank load chooser",   pressButton (Plugin_Bank::loadId), { Plugin_Bank::loadBankItem }, 2, false },
            { "preset load chooser", pressButton (Plugin_Bank::loadId), { Plugin_Bank::loadPresetItem }, 2, false },
            { "data file chooser",   pressButton (Plugin_Bank::loadId), { Plugin_Bank::loadDataFileItem }, 2, false },
            { "bank save chooser",   pressButton (Plugin_Bank::saveId), { Plugin_Bank::saveBankItem }, 2, true },
            { "preset save chooser", pressButton (Plugin_Bank::saveId), { Plugin_Bank::savePresetItem }, 2, true },
            { "rename category menu", [] (LibraryEditor& r)
              {
                  press (pageButton (r.page(), Plugin_Bank::renameId));
                  auto& dialog = *r.page().textInput;
                  dialog.mouseDown (mouseAt (dialog, dialog.categoryBox.getCentreX(), dialog.categoryBox.getCentreY()));
              }, { 3 }, 1, false },
            { "set-current slot menu", [] (LibraryEditor& r)
              {
                  auto& panel = *r.page().setCurrentPanel;
                  panel.mouseDown (mouseAt (panel, panel.replaceBox.getCentreX(), panel.replaceBox.getCentreY()));
              }, { 1005 }, 1, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            LibraryEditor rig;
            rig.pressKey (f5Key);
            ASSERT_NE (rig.window(), nullptr);

            // The window's request is answered before the state is taken: a late answer would
            // change the edit buffer.
            ASSERT_TRUE (exchangeSettled (rig.studio.backend, rig.main(), rig.processor.model));

            // The set-current case needs the panel open, because its start clicks the panel's
            // replace box.
            if (juce::String (c.name) != "set-current slot menu")
                rig.cancelSetCurrent();

            pressRow (*rig.page().presetList, 3);

            const auto name = juce::String (c.name);
            // For example, "preset save chooser" gives preset-save-chooser.fxp, and "bank save
            // chooser" gives bank-save-chooser.fxb.
            const auto target = saves.getChildFile (name.replaceCharacter (' ', '-') + (name.contains ("preset") ? ".fxp" : ".fxb"));
            // The old file is removed so that target.exists() reports only what this case wrote.
            target.deleteFile();
            // Taken after the setup above, so any change below could only come from a load that
            // ran after the editor closed.
            const auto presets = PresetState::of (rig.processor);

            // Answers are queued before start opens the menus, since the menus run modally inside
            // start.
            for (int answer : c.menuAnswers)
                rig.modal.answerMenu (answer);

            rig.modal.answerChooser (target);

            // SafePointers to the window and page become null when the closing editor deletes
            // them.
            juce::Component::SafePointer<Lib_Manager_Win> window (rig.window());
            juce::Component::SafePointer<Plugin_Bank> page (&rig.page());
            const auto closeEditor = [&] { rig.editor.reset(); };

            // For 2, the first modal call only queues the close, so the editor closes during the
            // second modal call, the chooser opened from the menu.
            if (c.closeAtModal == 1)
                rig.modal.whileNextModalRuns (closeEditor);
            else
                rig.modal.whileNextModalRuns ([&] { rig.modal.whileNextModalRuns (closeEditor); });

            // start runs the modal calls, and the editor is closed inside one of them; settle then
            // lets the posted work run.
            c.start (rig);
            settle (5);

            EXPECT_TRUE (rig.editor == nullptr);
            EXPECT_TRUE (window == nullptr);
            EXPECT_TRUE (page == nullptr);
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
            EXPECT_TRUE (PresetState::of (rig.processor) == presets) << "nothing loaded into a closed editor";
            EXPECT_EQ (target.exists(), c.writesFile);
        }
    }
}

namespace
{
    // The window as F5 opens it from the editor (the set-current panel offered), and its list
    // after CANCEL.
    TEST (EditorLibraryGallery, WindowOpenedFromTheEditor)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        LibraryEditor rig;
        // Replies are held so the set-current panel, offered when F5 opens the window, is still
        // shown in the first picture.
        rig.studio.synth->setHoldReplies (true);
        // Program 23 is the host's program, so the pictures show the list on row 23.
        rig.processor.loadHostProgram (23);
        rig.pressKey (f5Key);
        ASSERT_NE (rig.window(), nullptr);

        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getParentDirectory().getChildFile ("gallery").getChildFile ("library");
        ASSERT_TRUE (folder.createDirectory());

        const auto save = [&] (const juce::String& name)
        {
            // Snapshot of the window and its children at scale 1.0, which must match the 1000 x
            // 620 window.
            const auto picture = rig.window()->createComponentSnapshot (rig.window()->getLocalBounds(), true, 1.0f);
            EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 1000, 620));
            const auto file = folder.getChildFile (name);
            // The old file is deleted because the output stream would append to it.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        };

        save ("window-from-editor.png");
        // The second picture shows the list with the set-current panel cancelled.
        rig.cancelSetCurrent();
        save ("window-from-editor-list.png");
        // The held replies are released before the rig is destroyed.
        rig.studio.synth->releaseHeldReplies();
    }
}
