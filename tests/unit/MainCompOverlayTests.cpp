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
#include "support/WidgetTestSupport.h"
#include "widgets/GlsCont.h"
#include "widgets/GlsList.h"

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
            settle (5);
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
        settle();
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
        settle();
        ASSERT_NE (main.oscSelect, nullptr);

        studio.synth->clearReceived();
        auto& list = *main.oscSelect->list;
        clickAt (list, 60, 5 * 26 + 5);
        settle();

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
        settle();
        EXPECT_EQ (main.oscSelect, nullptr);
        runMessageLoopFor (50);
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
        EXPECT_TRUE (box->isCurrentlyModal());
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
        EXPECT_FALSE (watch->isCurrentlyModal());
        EXPECT_EQ (watch->getParentComponent(), nullptr);

        settle();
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
            EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);

            // The about panel follows the editor's size while it is up.
            rig.editor->shell->setSize (1300, 902);
            EXPECT_EQ (main.aboutPanel->getBounds(), juce::Rectangle<int> (0, 0, 1300, 902));
            EXPECT_EQ (main.aboutPanel->boxLeft, (1300 - 600) / 2);
        }

        settle();
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    }
}
