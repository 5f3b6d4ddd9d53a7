/*
 * Drives the text-input dialog and the set-current panel through setup or refresh, simulated
 * presses and scripted modal menus. It checks their button layouts, the answers passed to
 * listeners and the category and slot menus, and that each survives its owner deleting it while a
 * menu runs. Listener callbacks become vectors, so a whole sequence compares in one expectation.
 * visibleButtons reduces the dialog's three buttons to the visible ones, ordered by x. Each menu
 * test creates a ScriptedModal and scripts its answer before the press that opens the menu.
 */
#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "core/ValueNames.h"
#include "library/TextInputCont.h"
#include "library/TextSetCurCont.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

using namespace brevix::test;

namespace
{
    // Records each answer as a triple: a fixed code per callback, then the two values the dialog
    // passed. Answers from several listeners then compare as whole sequences.
    struct RecordingTextListener final : public textmsgListener
    {
        void textAccepted (int a, int b) override   { answers.push_back ({ 1201, a, b }); }
        void textDeclined (int a, int b) override   { answers.push_back ({ 1200, a, b }); }
        void textCancelled (int a, int b) override  { answers.push_back ({ 1202, a, b }); }

        std::vector<std::array<int, 3>> answers;
    };

    struct ExpectedButton { const char* caption; int x; };

    // One setup call and its expected layout. An empty caption leaves that button hidden, and a
    // negative category hides the category box. buttonsTop is the row every visible button shares:
    // 116 without a category and 136 with one.
    struct LayoutCase
    {
        const char* name;
        const char* cancel; const char* accept; const char* decline;
        int category;
        int buttonsTop;
        std::vector<ExpectedButton> visible;     // left to right
    };

    // Pairs each visible button with its x and sorts by x, so a case is checked left to right
    // whichever of the three members carries which caption.
    std::vector<ExpectedButton> visibleButtons (TextInputCont& dialog)
    {
        std::vector<std::pair<int, LibBut*>> shown;

        for (auto* button : { dialog.acceptButton.get(), dialog.declineButton.get(), dialog.cancelButton.get() })
            if (button->isVisible())
                shown.push_back ({ button->getX(), button });

        std::sort (shown.begin(), shown.end(), [] (auto& a, auto& b) { return a.first < b.first; });

        std::vector<ExpectedButton> result;
        for (auto& [x, button] : shown)
            result.push_back ({ button->caption.toRawUTF8(), x });

        return result;
    }

    // One dialog takes all four cases in turn, so each setup has to undo the previous layout, for
    // instance hiding accept and cancel again for the notice. Buttons are 100 wide and 120 apart,
    // centred in 600. Three span 340, so the first starts at (600 - 340) / 2 = 130; two span 220
    // and start at 190; one starts at 250.
    TEST (TextInputDialog, ButtonLayoutsByCaptionsAndCategory)
    {
        // 600 wide: three buttons start at 130, two at 190.
        const LayoutCase cases[] = {
            { "question", "CANCEL", "YES", "NO", -1, 116, { { "YES", 130 }, { "NO", 250 }, { "CANCEL", 370 } } },
            { "ok / cancel", "CANCEL", "OK", "", -1, 116, { { "OK", 190 }, { "CANCEL", 310 } } },
            { "notice", "", "", "OK", -1, 116, { { "OK", 250 } } },
            { "rename", "CANCEL", "OK", "", 3, 136, { { "OK", 190 }, { "CANCEL", 310 } } },
        };

        BrevixAudioProcessor processor;
        TextInputCont dialog (&processor);
        EXPECT_EQ (dialog.getWidth(), 600);
        EXPECT_EQ (dialog.getHeight(), 400);
        EXPECT_TRUE (dialog.acceptButton->isVisible());
        EXPECT_FALSE (dialog.declineButton->isVisible());

        for (const auto& c : cases)
        {
            dialog.setup ("Title", "text", c.cancel, c.accept, c.decline, c.category, 7, 8);
            const auto shown = visibleButtons (dialog);

            ASSERT_EQ (shown.size(), c.visible.size()) << c.name;

            for (size_t i = 0; i < shown.size(); ++i)
            {
                EXPECT_STREQ (shown[i].caption, c.visible[i].caption) << c.name;
                EXPECT_EQ (shown[i].x, c.visible[i].x) << c.name;
            }

            // withX (0) drops the x checked above, leaving the shared top and the 100 by 34 size.
            for (auto* button : { dialog.acceptButton.get(), dialog.declineButton.get(), dialog.cancelButton.get() })
                if (button->isVisible())
                    EXPECT_EQ (button->getBounds().withX (0), juce::Rectangle<int> (0, c.buttonsTop, 100, 34)) << c.name;

            EXPECT_EQ (dialog.categoryShown, c.category >= 0) << c.name;
        }

        // The last case, category 3, is still in place here. Box and text field are 280 wide and
        // centred: (600 - 280) / 2 = 160.
        EXPECT_EQ (dialog.categoryText, categoryName (processor.model.secondModel, 3).toUpperCase());
        EXPECT_EQ (dialog.categoryBox, juce::Rectangle<int> (160, 94, 280, 30));
        EXPECT_EQ (dialog.textField->getBounds(), juce::Rectangle<int> (160, 64, 280, 24));
        EXPECT_EQ (dialog.title->getBounds(), juce::Rectangle<int> (20, 24, 560, 30));

        dialog.setup ("Title", "text", "CANCEL", "OK", "", 42, 7, 8);
        EXPECT_EQ (dialog.categoryText, "*/*");
    }

    // Registering first twice still gives one entry per answer, as the three-entry expectation
    // shows. Each answer carries the two values of the latest setup, not those in force when the
    // listener was added. Answering does not hide the dialog.
    TEST (TextInputDialog, AnswersCarryTheLatestKindAndStep)
    {
        BrevixAudioProcessor processor;
        TextInputCont dialog (&processor);
        RecordingTextListener first, second;
        dialog.addListener (&first);
        dialog.addListener (&second);
        dialog.addListener (&first);

        dialog.setVisible (true);
        // The notice shows only the decline button, captioned OK, so its press answers through the
        // decline callback with 1 and 2.
        dialog.setup ("Notice", {}, {}, {}, "OK", -1, 1, 2);
        dialog.declineButton->mouseDown (mouseAt (*dialog.declineButton, 50, 17));
        dialog.setup ("Rename:", "A", "CANCEL", "OK", {}, 0, 1203, 17);
        dialog.acceptButton->mouseDown (mouseAt (*dialog.acceptButton, 50, 17));
        dialog.cancelButton->mouseDown (mouseAt (*dialog.cancelButton, 50, 17));

        using Answers = std::vector<std::array<int, 3>>;
        EXPECT_EQ (first.answers, (Answers { { 1200, 1, 2 }, { 1201, 1203, 17 }, { 1202, 1203, 17 } }));
        EXPECT_EQ (second.answers, first.answers);
        EXPECT_TRUE (dialog.isVisible()) << "the dialog leaves hiding to its owner";
    }

    // Presses exactly on the box's left or top edge, or outside it, open nothing; one pixel inside
    // opens a menu of eight items. Answering item 4 sets categoryIndex 3, so ids run one above the
    // index. A dismissed menu leaves the index as it was.
    TEST (TextInputDialog, CategoryBoxOpensTheCategoryMenuOnlyInside)
    {
        BrevixAudioProcessor processor;
        TextInputCont dialog (&processor);
        dialog.setup ("Rename X:", "X", "CANCEL", "OK", {}, 0, 1203, 5);
        const auto box = dialog.categoryBox;

        ScriptedModal modal;
        dialog.mouseDown (mouseAt (dialog, box.getX(), box.getCentreY()));        // on the left edge
        dialog.mouseDown (mouseAt (dialog, box.getCentreX(), box.getY()));        // on the top edge
        dialog.mouseDown (mouseAt (dialog, 10, 10));
        EXPECT_TRUE (modal.shownMenus.empty());

        modal.answerMenu (4);
        dialog.mouseDown (mouseAt (dialog, box.getX() + 1, box.getCentreY()));
        ASSERT_EQ (modal.shownMenus.size(), 1u);
        ASSERT_EQ (modal.shownMenus[0].size(), 8u);
        EXPECT_EQ (modal.shownMenus[0][0].text, "SYNTH");
        EXPECT_EQ (modal.shownMenus[0][7].itemId, 8);
        EXPECT_EQ (dialog.categoryIndex, 3);
        EXPECT_EQ (dialog.categoryText, categoryName (processor.model.secondModel, 3).toUpperCase());

        dialog.mouseDown (mouseAt (dialog, box.getCentreX(), box.getCentreY()));   // dismissed
        EXPECT_EQ (dialog.categoryIndex, 3);
    }

    // The owner deletes the dialog while its menu is modal. raw is kept only to make the press,
    // and the test checks that the press returns with the dialog gone.
    TEST (TextInputDialog, SurvivesItsOwnerClosingDuringTheCategoryMenu)
    {
        BrevixAudioProcessor processor;
        auto dialog = std::make_unique<TextInputCont> (&processor);
        dialog->setup ("Rename X:", "X", "CANCEL", "OK", {}, 0, 1203, 5);
        const auto box = dialog->categoryBox;

        ScriptedModal modal;
        modal.answerMenu (2);
        modal.whileNextModalRuns ([&] { dialog.reset(); });
        auto* raw = dialog.get();
        raw->mouseDown (mouseAt (*raw, box.getCentreX(), box.getCentreY()));
        EXPECT_TRUE (dialog == nullptr);
    }

    //==========================================================================
    struct SetCurrentRig
    {
        SetCurrentRig()
        {
            panel.addListener (&listener);
            panel.setBounds (0, 0, 1000, 528);
        }

        // Stores the name one character code per entry in parameter entries 0 to 11. Entries past
        // its end get 0, and names longer than 12 are cut.
        void setEditBufferName (const juce::String& name)
        {
            for (int i = 0; i < 12; ++i)
                processor.model.parameterTable.setValue (i, i < name.length() ? (int) name[i] : 0);
        }

        struct Listener final : public textSetCurListener
        {
            void setCurrentAccepted (int slot) override     { accepted.push_back (slot); }
            void setCurrentCancelled() override             { ++cancelled; }
            std::vector<int> accepted;
            int cancelled = 0;
        };

        BrevixAudioProcessor processor;
        TextSetCurCont panel { &processor };
        Listener listener;
    };

    struct ProposalCase { const char* editBufferName; const char* proposed; };

    // Each case builds a fresh rig. A name starting with three dashes, or an empty one, becomes
    // Untitled; two dashes pass; twelve spaces give empty text; trailing spaces are trimmed. The
    // proposed slot is 0, shown as '1    INIT' since slots are listed from one.
    TEST (SetCurrentDialog, ProposesTheEditBufferNameAndTheCurrentSlot)
    {
        const ProposalCase cases[] = {
            { "INIT", "INIT" }, { "---X", "Untitled" }, { "--X", "--X" }, { "", "Untitled" },
            { "            ", "" }, { "PAD ONE     ", "PAD ONE" },
        };

        for (const auto& c : cases)
        {
            SetCurrentRig rig;
            rig.setEditBufferName (c.editBufferName);
            rig.processor.model.presetBank->setProgramName (0, "INIT");
            rig.panel.refresh();

            EXPECT_EQ (rig.panel.nameEditor->getText(), c.proposed) << "'" << c.editBufferName << "'";
            EXPECT_EQ (rig.panel.targetSlot, 0);
            EXPECT_EQ (rig.panel.replaceText, "1    INIT");
        }
    }

    // With currentProgram 41 the proposed slot is 41. The slot menu lists 300 enabled, unticked
    // items whose ids are 1000 plus the slot, so answering 1299 picks slot 299, shown as '300
    // LAST'. OK then reports 299, and cancel is counted once.
    TEST (SetCurrentDialog, LayoutAndSlotMenu)
    {
        SetCurrentRig rig;
        rig.processor.model.currentProgram = 41;
        rig.processor.model.presetBank->setProgramName (299, "LAST");
        rig.panel.refresh();

        EXPECT_EQ (rig.panel.targetSlot, 41);
        EXPECT_EQ (rig.panel.nameEditor->getBounds(), juce::Rectangle<int> (360, 64, 280, 24));
        EXPECT_EQ (rig.panel.replaceBox, juce::Rectangle<int> (360, 140, 280, 30));
        EXPECT_EQ (rig.panel.okButton->getBounds(), juce::Rectangle<int> (390, 256, 100, 34));
        EXPECT_EQ (rig.panel.cancelButton->getBounds(), juce::Rectangle<int> (510, 256, 100, 34));

        ScriptedModal modal;
        const auto box = rig.panel.replaceBox;
        rig.panel.mouseDown (mouseAt (rig.panel, box.getX(), box.getCentreY()));
        rig.panel.mouseDown (mouseAt (rig.panel, box.getCentreX(), box.getY()));
        EXPECT_TRUE (modal.shownMenus.empty()) << "edges do nothing";

        modal.answerMenu (1299);
        rig.panel.mouseDown (mouseAt (rig.panel, box.getCentreX(), box.getCentreY()));
        ASSERT_EQ (modal.shownMenus.size(), 1u);
        const auto& items = modal.shownMenus[0];
        ASSERT_EQ (items.size(), 300u);

        for (int i = 0; i < 300; ++i)
        {
            EXPECT_EQ (items[(size_t) i].itemId, 1000 + i);
            EXPECT_TRUE (items[(size_t) i].isEnabled);
            EXPECT_FALSE (items[(size_t) i].isTicked);
        }

        EXPECT_EQ (items[0].text, "1    " + rig.processor.model.presetBank->getProgramName (0));
        EXPECT_EQ (items[299].text, "300    LAST");
        EXPECT_EQ (rig.panel.targetSlot, 299);
        EXPECT_EQ (rig.panel.replaceText, "300    LAST");

        rig.panel.mouseDown (mouseAt (rig.panel, box.getCentreX(), box.getCentreY()));   // dismissed
        EXPECT_EQ (rig.panel.targetSlot, 299);

        rig.panel.okButton->mouseDown (mouseAt (*rig.panel.okButton, 50, 17));
        rig.panel.cancelButton->mouseDown (mouseAt (*rig.panel.cancelButton, 50, 17));
        EXPECT_EQ (rig.listener.accepted, std::vector<int> { 299 });
        EXPECT_EQ (rig.listener.cancelled, 1);

        // Showing again starts afresh from the current program.
        rig.panel.refresh();
        EXPECT_EQ (rig.panel.targetSlot, 41);
    }

    TEST (SetCurrentDialog, SurvivesItsOwnerClosingDuringTheSlotMenu)
    {
        BrevixAudioProcessor processor;
        auto panel = std::make_unique<TextSetCurCont> (&processor);
        panel->setBounds (0, 0, 1000, 528);
        panel->refresh();
        const auto box = panel->replaceBox;

        ScriptedModal modal;
        modal.answerMenu (1005);
        modal.whileNextModalRuns ([&] { panel.reset(); });
        auto* raw = panel.get();
        raw->mouseDown (mouseAt (*raw, box.getCentreX(), box.getCentreY()));
        EXPECT_TRUE (panel == nullptr);
    }
}
