// The overlays as the main component runs them: the oscillator chooser opened by its state event and
// closed by its own change message, the message box dismissed from its own OK button, the progress
// box following a bank receive, and teardown with overlays up.

#include <gtest/gtest.h>

#include "editor/AboutPanel.h"
#include "editor/MsgCont.h"
#include "editor/OscSelect.h"
#include "editor/ProgBar.h"
#include "support/EditorRig.h"
#include "support/MidiRig.h"
#include "support/Studio.h"
#include "support/Waits.h"
#include "support/WidgetTestSupport.h"
#include "widgets/GlsCont.h"
#include "widgets/GlsList.h"
#include "library/BankComp.h"
#include "library/GlsGrid.h"
#include "library/Lib_Manager_Win.h"

using namespace brevix::test;

namespace
{
    struct OverlayRig
    {
        OverlayRig()    { editor = std::make_unique<OpenEditor> (processor); }

        MainComp& main()    { return editor->main(); }

        void post (StateEvent code)
        {
            processor.model.postEvent (code);
            EXPECT_TRUE (editorEventsHandled (main(), processor.model));
        }

        ScopedDisplay display { 1920, 1200 };
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
    };

    //==========================================================================
    TEST (MainCompOverlays, ChooserOpensFromItsEventCoversTheEditorAndClosesOnItsMessage)
    {
        OverlayRig rig;
        auto& main = rig.main();

        rig.post (StateEvents::openOscillatorChooser + 113);
        ASSERT_NE (main.oscSelect, nullptr);
        EXPECT_TRUE (main.oscSelectOpen);
        EXPECT_EQ (main.oscSelect->parameterId, 113);
        EXPECT_EQ (main.oscSelect->title, "Timbre B OSC 2");
        EXPECT_EQ (main.oscSelect->getBounds(), main.getLocalBounds());
        EXPECT_TRUE (main.oscSelect->isVisible());

        // In front of everything, the keyboard strip included.
        EXPECT_EQ (main.getChildComponent (main.getNumChildComponents() - 1), main.oscSelect.get());

        // Only one chooser at a time.
        const auto* first = main.oscSelect.get();
        rig.post (StateEvents::openOscillatorChooser + 28);
        EXPECT_EQ (main.oscSelect.get(), first);
        EXPECT_EQ (main.oscSelect->parameterId, 113);

        // A resize of the editor takes the chooser along.
        rig.editor->shell->setSize (1200, 902);
        EXPECT_EQ (main.oscSelect->getBounds(), juce::Rectangle<int> (0, 0, 1200, 902));

        // OK asks to be closed; the chooser goes.
        clickAt (*main.oscSelect->okButton, 10, 8);
        runMessageLoopUntil ([&] { return main.oscSelect == nullptr; });
        EXPECT_EQ (main.oscSelect, nullptr);
        EXPECT_FALSE (main.oscSelectOpen);

        // Refused while a bank transfer runs.
        rig.processor.model.transferRunning = true;
        rig.post (StateEvents::openOscillatorChooser + 28);
        EXPECT_EQ (main.oscSelect, nullptr);
        rig.processor.model.transferRunning = false;

        rig.post (StateEvents::openOscillatorChooser + 28);
        ASSERT_NE (main.oscSelect, nullptr);
        EXPECT_EQ (main.oscSelect->title, "Timbre A OSC 1");
    }

    TEST (MainCompOverlays, ChoosingATypeInTheChooserSendsOneChange)
    {
        ScopedDisplay display (1920, 1200);
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        OpenEditor editor (processor);
        auto& main = editor.main();

        // The oscillator-type control posts the chooser's event on a click.
        auto* typeControl = editor.pages().groups[7]->controlFor (28);
        ASSERT_NE (typeControl, nullptr);
        clickAt (*typeControl, 20, 20);
        runMessageLoopUntil ([&] { return main.oscSelect != nullptr; });
        ASSERT_NE (main.oscSelect, nullptr);

        studio.synth->clearReceived();
        auto& list = *main.oscSelect->list;
        clickAt (list, 60, 5 * 26 + 5);
        EXPECT_TRUE (runPostedMessages (2));

        const auto changes = [&]
        {
            int count = 0;

            for (const auto& m : studio.synth->received())
                if (m.size() == 15 && m[0] == 0xF0 && m[6] == 0x41)
                    ++count;

            return count;
        };

        ASSERT_TRUE (waitUntil ([&] { return changes() == 1; }));
        EXPECT_EQ ((int) model.parameterTable.value[28], 5);
        EXPECT_NE (main.oscSelect, nullptr);          // a row choice leaves it open

        clickAt (*main.oscSelect->okButton, 10, 8);
        runMessageLoopUntil ([&] { return main.oscSelect == nullptr; });
        EXPECT_EQ (main.oscSelect, nullptr);
        EXPECT_TRUE (answersHandled (studio.backend, main, model));
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_EQ (changes(), 1);
    }

    //==========================================================================
    TEST (MainCompOverlays, MessageBoxClosedFromItsOwnButtonGoesAfterTheWalk)
    {
        OverlayRig rig;
        auto& main = rig.main();
        rig.post (StateEvents::openOscillatorChooser + 38);

        main.showMessage ("Please restart the Brevix");
        ASSERT_NE (main.messageBox, nullptr);
        auto* box = main.messageBox.get();
        EXPECT_EQ (box->getText(), "Please restart the Brevix");
        EXPECT_EQ (box->getBounds(), main.getLocalBounds());
        EXPECT_EQ (juce::Point<int> (box->boxX, box->boxY), juce::Point<int> ((1000 - 460) / 2, (902 - 100) / 2));
        EXPECT_TRUE (brevix::overlays::isModal (*box));
        EXPECT_EQ (main.boxHoldingEditor(), box);
        EXPECT_NE (main.oscSelect, nullptr);         // a message closes no other overlay

        // A second notice replaces the first.
        main.showMessage ("Second");
        EXPECT_NE (main.messageBox.get(), box);
        EXPECT_TRUE (main.retired.holds (box));
        box = main.messageBox.get();

        // OK released inside: the box leaves the modal state and the editor at once, and is deleted
        // once its button's walk is over.
        juce::Component::SafePointer<MsgCont> watch (box);
        box->okButton->mouseDown (mouseAt (*box->okButton, 30, 12));
        box->okButton->mouseUp (mouseAt (*box->okButton, 30, 12));

        EXPECT_EQ (main.messageBox, nullptr);
        ASSERT_NE (watch.getComponent(), nullptr);
        EXPECT_FALSE (brevix::overlays::isModal (*watch));
        EXPECT_EQ (main.boxHoldingEditor(), nullptr);
        EXPECT_EQ (watch->getParentComponent(), nullptr);

        runMessageLoopUntil ([&] { return watch.getComponent() == nullptr; });
        EXPECT_EQ (watch.getComponent(), nullptr);
        EXPECT_EQ (main.retired.size(), 0);
    }

    TEST (MainCompOverlays, ProgressBoxFollowsTheProgramsReceived)
    {
        OverlayRig rig;
        auto& main = rig.main();
        auto& model = rig.processor.model;

        // Without a box the events change nothing.
        rig.post (StateEvents::bankTransferProgress + 5);

        struct Case { int steps; int n; int value; };
        const Case cases[] = { { 300, 0, 0 }, { 300, 255, 255 }, { 300, 256, 256 }, { 300, 299, 299 },
                               { 100, 42, 42 }, { 100, 150, 100 }, { 1, 7, 1 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.steps) + " " + juce::String (c.n));
            main.progressBox = std::make_unique<ProgBar> (c.steps, main.getWidth(), main.getHeight());
            main.addChildComponent (*main.progressBox);
            main.progressBox->showModal();

            rig.post (StateEvents::bankTransferProgress + (StateEvent) c.n);

            EXPECT_EQ (main.progressBox->value, c.value);
            EXPECT_EQ (main.progressBox->getStatusText(), model.programLabel (c.n));
            EXPECT_TRUE (main.progressBox->getStatusText().startsWith (formatThreeDigits (c.n) + " "));

            main.progressBox->hide();
            main.progressBox.reset();
        }
    }

    TEST (MainCompOverlays, ClosingTheEditorWithOverlaysUpLeavesNothingModal)
    {
        {
            OverlayRig rig;
            auto& main = rig.main();
            rig.post (StateEvents::openOscillatorChooser + 108);

            main.progressBox = std::make_unique<ProgBar> (100, main.getWidth(), main.getHeight());
            main.addChildComponent (*main.progressBox);
            main.progressBox->showModal();

            main.aboutPanel = std::make_unique<AboutPanel> ("1.0.0");
            main.addChildComponent (*main.aboutPanel);
            main.aboutPanel->layoutInArea (main.getWidth(), main.getHeight());
            main.aboutPanel->showModal();
            main.aboutPanelOpen = true;

            main.showMessage ("Closing");
            main.showMessage ("Closing again");
            EXPECT_NE (main.boxHoldingEditor(), nullptr);

            // The about panel follows the editor's size while it is up.
            rig.editor->shell->setSize (1300, 902);
            EXPECT_EQ (main.aboutPanel->getBounds(), juce::Rectangle<int> (0, 0, 1300, 902));
            EXPECT_EQ (main.aboutPanel->boxLeft, (1300 - 600) / 2);
        }

        EXPECT_TRUE (runPostedMessages (2));
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    }

    //==========================================================================
    // Two editors in one process share JUCE's singletons, as two instances of one plug-in in a host
    // do. A box of one holds that editor only: every point of it (its corner too) and its library
    // window; the other editor's bank view takes its clicks as before.
    TEST (MainCompOverlays, ABoxHoldsItsOwnEditorAndNoOther)
    {
        struct BoxCase
        {
            const char* name;
            std::function<void (MainComp&)> show, close;
        };

        const BoxCase cases[] = {
            { "message box",  [] (MainComp& m) { m.showMessage ("Bank written"); },
                              [] (MainComp& m) { m.messageClosed (0, MsgCont::okButtonId); } },
            { "progress box", [] (MainComp& m) { m.startBankTransfer (1000); },
                              [] (MainComp& m) { m.endTransfer(); } },
            { "about panel",  [] (MainComp& m) { m.openAboutPanel(); },
                              [] (MainComp& m) { m.closeAboutPanel(); } },
        };

        OverlayRig held, other;
        held.editor->shell->setVisible (true);      // as the host shows them
        other.editor->shell->setVisible (true);
        auto& a = held.main();
        auto& b = other.main();
        a.openLibraryManager();
        ASSERT_NE (a.libraryWindow, nullptr);
        auto& library = *a.libraryWindow;
        b.showBankView();
        auto& grid = b.bankView->getGrid();
        const auto gridPoint = juce::Point<int> (60, 2 * grid.rowHeight + 10);
        const auto gridInShell = b.getLocalPoint (&grid, gridPoint);
        auto& shell = *held.editor->shell;
        const auto corner = juce::Point<int> (shell.getWidth() - 4, shell.getHeight() - 4);

        const auto lands = [] (juce::Component& top, juce::Point<int> p, const juce::Component& target)
        {
            auto* hit = top.getComponentAt (p);
            return hit != nullptr && (hit == &target || target.isParentOf (hit));
        };

        ASSERT_TRUE (lands (*other.editor->shell, gridInShell, grid));
        ASSERT_FALSE (lands (shell, corner, a)) << "the corner resizer is in front of the main component";
        ASSERT_NE (library.getComponentAt (500, 300), nullptr);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            c.show (a);
            EXPECT_TRUE (runPostedMessages (2));
            auto* box = a.boxHoldingEditor();
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

            // Everywhere on the held editor the click lands on the box, the corner included.
            for (int y = 1; y < shell.getHeight(); y += 53)
                for (int x = 1; x < shell.getWidth(); x += 61)
                    EXPECT_TRUE (lands (shell, { x, y }, *box)) << x << ", " << y;

            EXPECT_TRUE (lands (shell, corner, *box));

            // Its library window takes no click; its keys are taken and do nothing.
            EXPECT_EQ (library.getComponentAt (500, 300), nullptr);
            EXPECT_TRUE (a.keyPlayCommand (Lib_Manager_Comp::gripContext, 27, false, false, false, false));
            EXPECT_TRUE (library.isVisible());

            // The other editor is not held: its bank view takes the click, and a row selects.
            EXPECT_EQ (b.boxHoldingEditor(), nullptr);
            EXPECT_TRUE (lands (*other.editor->shell, gridInShell, grid));
            EXPECT_FALSE (grid.isCurrentlyBlockedByAnotherModalComponent());
            clickAt (grid, gridPoint.x, gridPoint.y);
            EXPECT_TRUE (runPostedMessages (2));
            EXPECT_EQ (grid.selectedRow, 2);
            grid.selectRow (0);

            c.close (a);
            EXPECT_TRUE (runPostedMessages (2));
            EXPECT_EQ (a.boxHoldingEditor(), nullptr);
            EXPECT_FALSE (lands (shell, corner, a));
            EXPECT_NE (library.getComponentAt (500, 300), nullptr);
        }

        a.libraryWindow.reset();
    }
}
