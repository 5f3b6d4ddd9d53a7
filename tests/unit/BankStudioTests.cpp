// The bank view, the write dialog and the bank transfers through the whole editor, with the
// simulated synthesizer on the cables: selecting a program, writing one to a slot, receiving and
// transmitting banks, CANCEL and closing the editor while an answer is still on its way.

#include <gtest/gtest.h>

#include "editor/AppBar.h"
#include "editor/MsgCont.h"
#include "editor/ProgBar.h"
#include "library/BankComp.h"
#include "library/RenameCnt.h"
#include "library/WriteSnd.h"
#include "support/BankViewSupport.h"
#include "support/EditorRig.h"
#include "support/Markers.h"
#include "support/MidiRig.h"
#include "support/PanelTestSupport.h"
#include "support/PictureCompare.h"
#include "support/Studio.h"
#include "support/WindowClicks.h"
#include "widgets/Buttons.h"
#include "widgets/KeyBrd.h"
#include "widgets/LCD_Comp.h"

using namespace brevix::test;

namespace juce
{
    // Declared in namespace juce so gtest finds it by argument-dependent lookup and prints a
    // failing Rectangle comparison as text.
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)     { *os << r.toString(); }
}

namespace
{
    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        // Copies the block into Bytes so mirror and synthesizer contents compare element by
        // element.
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return Bytes (b, b + block.getSize());
    }

    // Program n of the synthesizer: recognisably different from the crafted mirror's program n.
    Bytes synthProgram (int n)
    {
        auto p = craftedProgram (n);
        p.name = "SYNTH " + juce::String (n);
        p.tempo = 200 + n;
        return bytesOf (craft (p));
    }

    std::vector<int> requestedPrograms (Studio& studio)
    {
        // Collects the program numbers the synthesizer was asked for. These are the 10-byte system
        // exclusive messages with 0x1C at index 6, whose number is held in two 7-bit bytes: m[7] =
        // 43 and m[8] = 2 give 43 + 256 = 299.
        std::vector<int> result;

        for (const auto& m : studio.synth->received())
            if (m.size() == 10 && m[0] == 0xF0 && m[6] == 0x1C)
                result.push_back (m[7] + 128 * m[8]);

        return result;
    }

    struct BankStudio
    {
        BankStudio()
        {
            // Each rig starts with the crafted mirror and program 5 in the edit buffer, while
            // every synthesizer slot holds a program that differs from the mirror's.
            auto& model = processor.model;
            model.secondModel = false;
            loadCraftedMirror (model);
            model.loadMirrorProgram (5);

            for (int n = 0; n < Bank_Program::numPrograms; ++n)
                studio.synth->setProgram (n, synthProgram (n));

            editor = std::make_unique<OpenEditor> (processor);
            // The test waits for the keyboard strip's status text before looking at traffic.
            runMessageLoopUntil ([&] { return main().keyboard->statusText == "Zorvalin ON-LINE"; });
            EXPECT_TRUE (exchangeSettled()) << "what the opening sent is heard before it is forgotten";
            // Clearing the log only after the opening exchange has settled means requestedPrograms
            // and heardCount count only what the test itself sets off.
            studio.synth->clearReceived();
        }

        MainComp& main() const              { return editor->main(); }
        MidiCntrState& model()              { return processor.model; }
        Bytes mirror (int first, int count) { return bytesOf (model().copyMirrorPrograms (first, count)); }

        GlsBut& barButton (int id) const
        {
            // On a miss it records a failure and still returns a button, so the caller has a
            // reference to act on.
            for (auto* b : editor->bar().menuButtons())
                if (b->buttonId == id)
                    return *b;

            ADD_FAILURE() << "no top-bar button " << id;
            return *editor->bar().menuButtons().getFirst();
        }

        // A bank-view source button: its change message reaches the editor, which opens the menu.
        void pressViewButton (GlsBut& button)
        {
            clickAt (button, 10, 8);
            settle();
        }

        bool transferOver()
        {
            // A transfer is over only when both the progress box is gone and the model's flag is
            // down, waiting up to 60000 ms.
            return runMessageLoopUntil ([&] { return main().progressBox == nullptr && ! model().transferRunning; }, 60000);
        }

        // Everything sent so far heard, the answers back and handled by the editor.
        bool exchangeSettled()      { return brevix::test::exchangeSettled (studio.backend, main(), model()); }
        bool outputFlushed()        { return brevix::test::outputFlushed (studio.backend, *model().portObject); }

        // The answers the synthesizer sent so far have reached the plug-in and the editor.
        bool answersHandled()       { return studio.backend.waitUntilInputIdle() && editorEventsHandled (main(), model()); }

        // Members are built in this order and destroyed in reverse, so the editor goes before the
        // processor it shows.
        ScopedDisplay display { 1920, 1200 };
        Studio studio;
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
        ScriptedModal modal;
    };

    //==========================================================================
    TEST (BankStudio, BanksButtonShowsTheViewAndARowSelectsItsProgram)
    {
        BankStudio rig;
        auto& main = rig.main();

        clickAt (rig.barButton (AppBar::banksId), 10, 8);
        settle();
        ASSERT_TRUE (rig.model().bankViewShown);
        EXPECT_TRUE (main.bankView->isVisible());
        // With the view shown the pages start at x 390; after the view is closed they are back at
        // 0.
        EXPECT_EQ (main.editorPanel->getX(), 390) << "the pages move right beside the view";
        EXPECT_EQ (main.keyboard->grip->contextId, MainComp::bankViewPanelId);

        auto& grid = main.bankView->getGrid();
        EXPECT_EQ (grid.selectedRow, grid.rowOfProgram (5)) << "the current program is selected";

        // Grid row 250: bank 2, program change 51, to the synthesizer and to the host.
        grid.selectRow (250);
        // The row's distance from the top visible row, times the row height, plus 5, puts the
        // point inside that row; a row 10 below topRow gives 10 × bankViewRowHeight + 5.
        const int y = (grid.rowOfProgram (250) - grid.topRow) * GlsGrid::bankViewRowHeight + 5;
        grid.mouseDown (mouseAt (grid, 60, y));
        grid.mouseUp (mouseAt (grid, 60, y));

        // The program change goes out through the MIDI output, so the test waits for the
        // synthesizer to report it.
        ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->currentProgram() == 250; }));
        EXPECT_EQ (rig.studio.synth->controllerValue (0), 0);
        EXPECT_EQ (rig.studio.synth->controllerValue (32), 2);
        EXPECT_EQ ((int) rig.model().parameterTable.value[ParameterTable::programId], 250);

        const auto host = hostQueue (rig.model());
        ASSERT_GE (host.size(), 3u);
        // The last three host messages are controller 0 (bank select, 0), controller 32 (2, which
        // is 250 / 100) and then the program change.
        EXPECT_EQ (host[host.size() - 3], (Bytes { 0xB0, 0x00, 0x00 }));
        EXPECT_EQ (host[host.size() - 2], (Bytes { 0xB0, 0x20, 0x02 }));
        EXPECT_EQ (host[host.size() - 1], (Bytes { 0xC0, 51 }));

        // Arrow keys step the selection; Return or BANKS again put the view away.
        EXPECT_TRUE (main.keyPlayCommand (MainComp::bankViewPanelId, 31, false, false, false, false));
        // Key code 31 moves the selection from 250 to 251.
        EXPECT_EQ (grid.selectedProgram, 251);
        EXPECT_TRUE (main.keyPlayCommand (MainComp::bankViewPanelId, 13, false, false, false, false));
        EXPECT_FALSE (rig.model().bankViewShown);
        EXPECT_EQ (main.editorPanel->getX(), 0);
        EXPECT_EQ (main.keyboard->grip->contextId, 0);

        // BANKS toggles: one click shows the view and the next hides it.
        clickAt (rig.barButton (AppBar::banksId), 10, 8);
        EXPECT_TRUE (rig.model().bankViewShown);
        clickAt (rig.barButton (AppBar::banksId), 10, 8);
        EXPECT_FALSE (rig.model().bankViewShown);
        EXPECT_FALSE (main.bankView->isVisible());
    }

    TEST (BankStudio, WriteStoresTheEditedProgramInTheChosenSlot)
    {
        BankStudio rig;
        auto& main = rig.main();
        const auto before = rig.mirror (0, Bank_Program::numPrograms);

        clickAt (rig.barButton (AppBar::writeId), 10, 8);
        settle();
        ASSERT_TRUE (main.writeDialogOpen);
        ASSERT_NE (main.writeDialog, nullptr);
        EXPECT_EQ (main.keyboard->grip->contextId, MainComp::writeDialogPanelId);

        // Its answer refreshes the dialog: it is in before anything is chosen.
        ASSERT_TRUE (rig.exchangeSettled());
        // The answer refreshes the dialog's display, so it has to be in before the name and
        // category below are set.
        EXPECT_EQ (rig.studio.heardCount (0x10), 1) << "the dialog asks for the edit buffer";
        auto& d = *main.writeDialog;

        // The row labelled 123.
        d.getGrid().setScrollPosition (120);
        // Scrolled to 120, the third visible row (2 × row height + 5) is slot 122, whose label is
        // one higher.
        d.getGrid().mouseDown (mouseAt (d.getGrid(), 100, 2 * GlsGrid::writeDialogRowHeight + 5));
        ASSERT_EQ (d.writeSlot(), 122);

        // The name half of the display opens the rename box, the category half the menu.
        d.display->mouseDown (mouseAt (*d.display, 40, 20));
        settle();
        ASSERT_NE (d.renameBox, nullptr);
        d.renameBox->nameEditor->setText ("NEW NAME", false);
        clickAt (*d.renameBox->okButton, 10, 5);
        settle();

        // The scripted answer is set before the menu opens; answer 4 gives category 3 here.
        rig.modal.answerMenu (4);
        d.display->mouseDown (mouseAt (*d.display, 200, 20));
        settle();
        EXPECT_EQ (d.display->value, 3);

        // Taken from the dialog before WRITE, so it includes the new name and category.
        const auto expected = bytesOf (d.programToWrite());
        clickAt (*d.writeButton, 10, 5);
        settle();
        EXPECT_FALSE (main.writeDialogOpen);
        EXPECT_EQ (main.keyboard->grip->contextId, 0);

        ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->program (122) == expected; }));
        const auto stored = rig.studio.synth->program (122);
        // The name is stored as 12 blank-padded bytes, with the category in byte 12.
        EXPECT_EQ (juce::String (reinterpret_cast<const char*> (stored.data()), 12), "NEW NAME    ");
        EXPECT_EQ (stored[12], 3);

        // The mirror holds the same bytes at once; no other slot changed.
        auto after = rig.mirror (0, Bank_Program::numPrograms);
        EXPECT_EQ (Bytes (after.begin() + 122 * 316, after.begin() + 123 * 316), expected);
        // Putting the old bytes of slot 122 back lets a single comparison show that every other
        // slot is as before.
        std::copy (before.begin() + 122 * 316, before.begin() + 123 * 316, after.begin() + 122 * 316);
        EXPECT_EQ (after, before);
    }

    TEST (BankStudio, WriteWithTheOutputClosedSaysSoAndKeepsTheSlot)
    {
        BankStudio rig;
        auto& main = rig.main();
        auto& ports = *rig.model().portObject;
        const auto before = rig.mirror (0, Bank_Program::numPrograms);

        clickAt (rig.barButton (AppBar::writeId), 10, 8);
        settle();
        ASSERT_TRUE (main.writeDialogOpen);
        ASSERT_TRUE (rig.exchangeSettled()) << "the dialog's request answered while the output was open";
        auto& d = *main.writeDialog;
        d.getGrid().setScrollPosition (120);
        d.getGrid().mouseDown (mouseAt (d.getGrid(), 100, 2 * GlsGrid::writeDialogRowHeight + 5));
        ASSERT_EQ (d.writeSlot(), 122);

        // Only the selected output is closed, after the dialog's request has been answered.
        ports.closeDevice (false, ports.selectedOutput);
        ASSERT_FALSE (ports.isOutputOpen());

        clickAt (*d.writeButton, 10, 5);
        settle();

        ASSERT_NE (main.messageBox, nullptr) << "the user is told why";
        EXPECT_TRUE (main.messageBox->isVisible());
        EXPECT_TRUE (main.messageBox->getText().contains ("nothing was written")) << main.messageBox->getText();
        EXPECT_TRUE (main.writeDialogOpen) << "the choice stays for another try";
        saveGalleryPicture (main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f), "editor", "write-output-closed");
        // The failed write leaves the mirror exactly as it was.
        EXPECT_EQ (rig.mirror (0, Bank_Program::numPrograms), before);
        EXPECT_NE ((int) rig.model().parameterTable.value[1000], 122);

        // With the output closed nothing can go out later: what the click posted is delivered.
        settle();
        EXPECT_EQ (rig.studio.heardCount (0x11), 0);
        EXPECT_EQ (rig.studio.heardCount (0x40), 0);
    }

    TEST (BankStudio, WriteDialogRaisesALowEditorAndRestoresItOnCancel)
    {
        BankStudio rig;
        auto& main = rig.main();
        // Sets the editor to its smallest zoom, the case where the editor is lower than the dialog
        // needs.
        main.setEditorScale (322, 210.0f);          // the smallest zoom
        settle();
        const int height = main.getHeight();
        // Precondition: the editor starts lower than the dialog needs, otherwise the raise below
        // could not be seen.
        ASSERT_LT (height, WriteSnd::minimumEditorHeight);

        clickAt (rig.barButton (AppBar::writeId), 10, 8);
        settle();
        ASSERT_TRUE (main.writeDialogOpen);
        EXPECT_GE (main.getHeight(), WriteSnd::minimumEditorHeight);
        EXPECT_LE (main.writeDialog->getBottom(), main.getHeight());

        clickAt (*main.writeDialog->cancelButton, 10, 5);
        settle();
        EXPECT_FALSE (main.writeDialogOpen);
        EXPECT_EQ (main.writeDialog, nullptr);
        // CANCEL restores the height the editor had before the dialog.
        EXPECT_EQ (main.getHeight(), height);
        ASSERT_TRUE (rig.exchangeSettled());
        EXPECT_EQ (rig.studio.heardCount (0x11), 0) << "CANCEL stores nothing";

        // The arrows step the dialog's slot; Escape closes it; WRITE again while open closes it.
        clickAt (rig.barButton (AppBar::writeId), 10, 8);
        ASSERT_TRUE (main.writeDialogOpen);
        const int slot = main.writeDialog->writeSlot();
        // Key 31 steps the slot by one, and 27 closes the dialog.
        EXPECT_TRUE (main.keyPlayCommand (MainComp::writeDialogPanelId, 31, false, false, false, false));
        settle();
        EXPECT_EQ (main.writeDialog->writeSlot(), slot + 1);
        EXPECT_TRUE (main.keyPlayCommand (MainComp::writeDialogPanelId, 27, false, false, false, false));
        EXPECT_FALSE (main.writeDialogOpen);
        // Two clicks on WRITE open the dialog and then close it.
        clickAt (rig.barButton (AppBar::writeId), 10, 8);
        clickAt (rig.barButton (AppBar::writeId), 10, 8);
        EXPECT_FALSE (main.writeDialogOpen);
    }

    //==========================================================================
    TEST (BankStudio, ReceivingBankThreeFillsOnlyItsSlots)
    {
        BankStudio rig;
        auto& main = rig.main();
        const auto before = rig.mirror (0, 200);
        const auto editBuffer = rig.model().parameterTable.getProgramData();

        main.showBankView();
        // The scripted menu answers 1002, which here receives the third bank, slots 200 to 299.
        rig.modal.answerMenu (1002);
        rig.pressViewButton (*main.bankView->midiButton);
        ASSERT_FALSE (rig.modal.shownMenus.empty());
        ASSERT_TRUE (rig.transferOver());
        // With the output flushed, no late request can still reach the synthesizer after the
        // checks below.
        ASSERT_TRUE (rig.outputFlushed()) << "no request can still be on its way";

        EXPECT_EQ (rig.mirror (0, 200), before);

        for (int n = 200; n < 300; ++n)
            ASSERT_EQ (rig.mirror (n, 1), synthProgram (n)) << n;

        // One request for each slot, 200 to 299, in that order.
        const auto asked = requestedPrograms (rig.studio);
        ASSERT_EQ (asked.size(), 100u);
        EXPECT_EQ (asked.front(), 200);
        EXPECT_EQ (asked.back(), 299);
        // Receiving a bank leaves the edit buffer alone.
        EXPECT_EQ (rig.model().parameterTable.getProgramData(), editBuffer);
        EXPECT_EQ (main.bankView->getGrid().rowTexts (250).name.trim(), "SYNTH 250") << "the grid shows the received names";
    }

    TEST (BankStudio, ReceivingAllShowsProgressPastProgram255)
    {
        BankStudio rig;
        auto& main = rig.main();
        main.showBankView();

        // Hold the synthesizer's answers from program 280 on to look at the box.
        rig.studio.synth->holdRepliesFromProgram (280);
        main.startBankTransfer (1003);
        ASSERT_NE (main.progressBox, nullptr);
        // Receiving all gives a progress maximum of 300.
        EXPECT_EQ (main.progressBox->maximum, 300);

        ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->heldReplies() == 1; }));
        ASSERT_TRUE (rig.answersHandled()) << "every answer before the held one is shown";
        ASSERT_NE (main.progressBox, nullptr);
        const int shown = main.progressBox->value;
        EXPECT_GT (shown, 255);
        // The status shows the count as three digits, followed by the received name.
        EXPECT_TRUE (main.progressBox->getStatusText().startsWith (formatThreeDigits (shown) + " SYNTH "))
            << main.progressBox->getStatusText();

        // The hold is cleared in this order: first the program limit, then the holding itself, and
        // only then are the held replies released.
        rig.studio.synth->holdRepliesFromProgram (-1);
        rig.studio.synth->setHoldReplies (false);
        rig.studio.synth->releaseHeldReplies();
        ASSERT_TRUE (rig.transferOver());
        EXPECT_EQ (rig.mirror (0, 300).size(), 300u * 316u);

        for (int n = 0; n < 300; ++n)
            ASSERT_EQ (rig.mirror (n, 1), synthProgram (n)) << n;
    }

    // CANCEL, or closing the editor, while the answer to a request is still on its way: that
    // answer is stored at its own number, the edit buffer stays, and nothing more is asked for.
    TEST (BankStudio, AnAnswerAfterCancelOrCloseIsStoredAtItsNumberAndEndsThere)
    {
        for (const bool closeEditor : { false, true })
        {
            SCOPED_TRACE (closeEditor ? "editor closed" : "CANCEL");
            BankStudio rig;
            auto& main = rig.main();
            const auto before = rig.mirror (0, 300);
            const auto editBuffer = rig.model().parameterTable.getProgramData();

            // Holding the replies leaves the answer to the first request, program 100 of bank
            // index 1, on its way.
            rig.studio.synth->setHoldReplies (true);
            main.startBankTransfer (1001);
            ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->heldReplies() == 1; }));
            ASSERT_NE (main.progressBox, nullptr);
            EXPECT_EQ (main.progressBox->maximum, 100);

            if (closeEditor)
            {
                // Destroying the editor leaves main dangling; in this branch main is not touched
                // again.
                rig.editor.reset();
            }
            else
            {
                clickAt (*main.progressBox->getCancelButton(), 10, 5);
                settle();
                EXPECT_EQ (main.progressBox, nullptr);
            }

            // Either way the model's transfer has stopped before the held answer arrives.
            EXPECT_FALSE (rig.model().transferRunning);
            rig.studio.synth->setHoldReplies (false);
            rig.studio.synth->releaseHeldReplies();
            // The late answer is still stored at its own slot, 100.
            ASSERT_TRUE (waitUntil ([&] { return rig.mirror (100, 1) == synthProgram (100); }));

            // A request the answer set off would be out before the marker behind it.
            ASSERT_TRUE (rig.studio.backend.waitUntilInputIdle());

            if (! closeEditor)
                ASSERT_TRUE (editorEventsHandled (main, rig.model()));

            // Flushing the output shows that the late answer did not send out any further request.
            ASSERT_TRUE (rig.outputFlushed());

            EXPECT_EQ (requestedPrograms (rig.studio), std::vector<int> { 100 }) << "no request chain";
            EXPECT_EQ (rig.model().parameterTable.getProgramData(), editBuffer);
            // The program number stays 5, the program the rig loaded.
            EXPECT_EQ ((int) rig.model().parameterTable.value[ParameterTable::programId], 5);

            auto after = rig.mirror (0, 300);
            // Putting slot 100's old bytes back lets one comparison cover all other slots.
            std::copy (before.begin() + 100 * 316, before.begin() + 101 * 316, after.begin() + 100 * 316);
            EXPECT_EQ (after, before) << "no other slot changed";

            // A later receive runs as usual.
            if (! closeEditor)
            {
                // After CANCEL a new receive of bank index 2 runs through to slot 299.
                main.startBankTransfer (1002);
                ASSERT_TRUE (rig.transferOver());
                EXPECT_EQ (rig.mirror (299, 1), synthProgram (299));
            }
        }
    }

    TEST (BankStudio, ASilentOrGarbledSynthesizerLeavesTheBoxUpUntilCancel)
    {
        for (const bool silent : { true, false })
        {
            SCOPED_TRACE (silent ? "silent" : "one byte short");
            BankStudio rig;
            auto& main = rig.main();
            const auto before = rig.mirror (0, 300);

            if (silent)
                rig.studio.synth->setSilent (true);
            else
                rig.studio.synth->setWrongLength (true);

            // Receives bank index 0; its first request is the only one that is ever answered,
            // either not at all or one byte short.
            main.startBankTransfer (1000);
            ASSERT_TRUE (waitUntil ([&] { return requestedPrograms (rig.studio).size() == 1; }));
            ASSERT_TRUE (rig.answersHandled()) << "the short answer, if any, has come and gone";
            // Lets 300 ms pass with nothing arriving, to show the box does not close by itself.
            runMessageLoopFor (300);        // and the box stays up while nothing more comes
            ASSERT_NE (main.progressBox, nullptr);
            EXPECT_TRUE (main.progressBox->isVisible());
            EXPECT_TRUE (rig.model().transferRunning);

            // Other views refuse to open meanwhile.
            main.showBankView();
            EXPECT_FALSE (rig.model().bankViewShown);

            clickAt (*main.progressBox->getCancelButton(), 10, 5);
            settle();
            EXPECT_EQ (main.progressBox, nullptr);
            EXPECT_FALSE (rig.model().transferRunning);
            EXPECT_EQ (rig.mirror (0, 300), before);
            ASSERT_TRUE (rig.outputFlushed());
            // CANCEL sends no further request, so there is still exactly one.
            EXPECT_EQ (requestedPrograms (rig.studio).size(), 1u);
        }
    }

    //==========================================================================
    TEST (BankStudio, TransmittingBankTwoLeavesTheSynthesizerEqualToTheMirror)
    {
        BankStudio rig;
        auto& main = rig.main();
        main.showBankView();
        // Menu answer 101 from the MIDI button transmits bank index 1, which is slots 100 to 199.
        rig.modal.answerMenu (101);
        rig.pressViewButton (*main.bankView->midiButton);
        ASSERT_NE (main.progressBox, nullptr);
        EXPECT_EQ (main.progressBox->maximum, 100);

        // The first step shows program 100 with its name.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return main.progressBox != nullptr
                                                    && main.progressBox->getStatusText().containsAnyOf ("0123456789"); }));
        EXPECT_EQ (main.progressBox->getStatusText(), "100 " + craftedProgram (100).name);

        ASSERT_TRUE (rig.transferOver());
        // One 0x4C dump goes out per program, 100 in all.
        ASSERT_TRUE (waitUntil ([&] { return rig.studio.heardCount (0x4C) == 100; })) << "the last dump is on its way";
        ASSERT_TRUE (rig.outputFlushed()) << "and nothing after it";

        for (int n = 100; n < 200; ++n)
            ASSERT_EQ (rig.studio.synth->program (n), rig.mirror (n, 1)) << n;

        // Slots 99 and 200, on either side of the bank, keep the synthesizer's own programs.
        EXPECT_EQ (rig.studio.synth->program (99), synthProgram (99));
        EXPECT_EQ (rig.studio.synth->program (200), synthProgram (200));
        EXPECT_EQ (rig.studio.heardCount (0x4C), 100);

        for (const auto& m : rig.studio.synth->received())
            if (m[0] == 0xF0 && m[6] == 0x4C)
                EXPECT_EQ (m.size(), 376u);
    }

    TEST (BankStudio, ATransmitWithTheOutputClosedShowsNoProgress)
    {
        BankStudio rig;
        auto& main = rig.main();
        auto& ports = *rig.model().portObject;

        // Every output device is closed, not only the selected one, so no output is open at all.
        for (int i = 0; i < ports.getNumDevices (false); ++i)
            ports.closeDevice (false, i);

        ASSERT_FALSE (ports.isOutputOpen());

        main.startBankTransfer (103);
        EXPECT_EQ (main.progressBox, nullptr);
        EXPECT_FALSE (rig.model().transferRunning);
        ASSERT_NE (main.messageBox, nullptr) << "the user is told why";

        // With the output closed nothing can go out later, and no transmit ticks on.
        settle();
        // A refused transmit starts no timer, so nothing can go out later.
        EXPECT_FALSE (rig.model().transmitTimerRunning);
        EXPECT_EQ (rig.studio.heardCount (0x4C), 0);
    }
}

//==============================================================================
// The bank view's menus through the scripted menu and chooser seam: each item does what it says,
// and each file written loads back byte for byte.
namespace
{
    struct MenuRig : BankStudio
    {
        MenuRig()
        {
            // A random hex suffix gives each rig its own folder, which the destructor removes.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("bank-menus-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
            folder.createDirectory();
            main().showBankView();
        }

        ~MenuRig()  { folder.deleteRecursively(); }

        GlsGrid& grid()     { return main().bankView->getGrid(); }

        void rightPressOn (int program, int x)
        {
            // The row is selected before the right press, so the menu acts on that slot.
            grid().selectRow (program);
            const int y = (grid().rowOfProgram (program) - grid().topRow) * GlsGrid::bankViewRowHeight + 5;
            grid().mouseDown (rightMouseAt (grid(), x, y));
            // settle lets the scripted menu, and any chooser it opens, run to the end.
            settle();
        }

        Bytes fileBytes (const juce::File& f)
        {
            juce::MemoryBlock block;
            f.loadFileAsData (block);
            return bytesOf (block);
        }

        void replaceMirrorWithSynthPrograms()
        {
            juce::MemoryBlock all;

            // 300 synthesizer programs of 316 bytes, 94800 bytes in all.
            for (int n = 0; n < Bank_Program::numPrograms; ++n)
                all.append (synthProgram (n).data(), 316);

            // A fatal assertion here returns only from this helper.
            ASSERT_TRUE (model().replaceMirrorPrograms (all));
        }

        juce::File folder;
    };

    TEST (BankMenus, DataMenuSavesAndLoadsDataAndEveryBank)
    {
        MenuRig rig;
        auto& main = rig.main();
        const auto crafted = rig.mirror (0, 300);
        const auto dataFile = rig.folder.getChildFile ("all.dat");

        // Menu answer 103 saves the whole data to the file the chooser gives.
        rig.modal.answerMenu (103);
        rig.modal.answerChooser (dataFile);
        rig.pressViewButton (*main.bankView->fileButton);
        ASSERT_EQ (rig.modal.shownMenus.size(), 1u);
        EXPECT_EQ (rig.fileBytes (dataFile).size(), 94800u);
        EXPECT_EQ (rig.fileBytes (dataFile), crafted);

        for (int bank = 0; bank < 3; ++bank)
        {
            SCOPED_TRACE (bank);
            // Each round starts from the crafted mirror, so the saved bank matches crafted.
            ASSERT_TRUE (rig.model().replaceMirrorPrograms (juce::MemoryBlock (crafted.data(), crafted.size())));
            const auto bankFile = rig.folder.getChildFile ("bank" + juce::String (bank) + ".bnk");
            // 100 + bank saves one bank of 100 programs, 31600 bytes.
            rig.modal.answerMenu (100 + bank);
            rig.modal.answerChooser (bankFile);
            rig.pressViewButton (*main.bankView->fileButton);
            EXPECT_EQ (rig.fileBytes (bankFile), rig.mirror (100 * bank, 100));
            EXPECT_EQ (rig.fileBytes (bankFile).size(), 31600u);

            // Loaded back over other programs: that bank only, "USER 201-300" as well.
            rig.replaceMirrorWithSynthPrograms();
            const auto others = rig.mirror (0, 300);
            // 1000 + bank loads a bank file back; it replaces only that bank's 31600 bytes.
            rig.modal.answerMenu (1000 + bank);
            rig.modal.answerChooser (bankFile);
            rig.pressViewButton (*main.bankView->fileButton);

            auto expected = others;
            std::copy (crafted.begin() + bank * 31600, crafted.begin() + (bank + 1) * 31600, expected.begin() + bank * 31600);
            EXPECT_EQ (rig.mirror (0, 300), expected);
        }

        rig.replaceMirrorWithSynthPrograms();
        // 1003 loads the whole data file and brings back every crafted program.
        rig.modal.answerMenu (1003);
        rig.modal.answerChooser (dataFile);
        rig.pressViewButton (*main.bankView->fileButton);
        EXPECT_EQ (rig.mirror (0, 300), crafted);
        EXPECT_EQ (rig.grid().rowTexts (3).name.trim(), craftedProgram (3).name) << "the grid shows the loaded names";
        EXPECT_EQ (main.messageBox, nullptr);
    }

    TEST (BankMenus, SlotMenuCopiesPastesSavesAndLoadsAProgram)
    {
        MenuRig rig;
        auto& main = rig.main();
        const auto programFile = rig.folder.getChildFile ("program.syx");

        // "Save BRASS/ST 0": a 376-byte numbered dump under a legal name.
        rig.modal.answerMenu (3);
        rig.modal.answerChooser (programFile);
        rig.rightPressOn (0, 60);
        ASSERT_EQ (rig.modal.shownMenus.size(), 1u);
        const auto& items = rig.modal.shownMenus[0];
        ASSERT_GE (items.size(), 4u);
        EXPECT_EQ (items[0].text, "Copy Program: " + craftedProgram (0).name);
        ASSERT_EQ (rig.modal.shownChoosers.size(), 1u);
        // The suggested file name contains no '/', even though the program's name does.
        EXPECT_FALSE (rig.modal.shownChoosers[0].initialFile.getFileName().containsChar ('/'));
        // The saved file is the numbered dump of slot 0, 376 bytes long.
        EXPECT_EQ (rig.fileBytes (programFile), bytesOf (rig.model().buildProgramDump (rig.model().copyMirrorPrograms (0, 1), 0)));
        EXPECT_EQ (rig.fileBytes (programFile).size(), 376u);

        // "Load Program" into slot 9.
        rig.modal.answerMenu (4);
        rig.modal.answerChooser (programFile);
        rig.rightPressOn (9, 60);
        EXPECT_EQ (rig.mirror (9, 1), rig.mirror (0, 1));

        // Copy on slot 7 (its press loaded it), Paste on slot 12.
        rig.modal.answerMenu (1);
        rig.rightPressOn (7, 60);
        rig.modal.answerMenu (2);
        rig.rightPressOn (12, 60);
        EXPECT_EQ (rig.mirror (12, 1), bytesOf (craft (craftedProgram (7))));
        // The paste menu's second item names the program that was copied.
        EXPECT_TRUE (rig.modal.shownMenus.back()[1].text.startsWith ("Paste " + craftedProgram (7).name));

        // A right press on the category column picks the slot's category.
        rig.modal.answerMenu (4);
        rig.rightPressOn (12, 200);
        EXPECT_EQ (rig.mirror (12, 1)[12], 3);
        EXPECT_EQ (main.messageBox, nullptr);
    }

    TEST (BankMenus, RestoreFactoryRestoresOneBankOfTheMirrorsModel)
    {
        MenuRig rig;
        const auto before = rig.mirror (0, 300);

        // A second processor with the same crafted mirror gives the factory bytes the menu should
        // bring back.
        BrevixAudioProcessor reference;
        reference.model.secondModel = false;
        loadCraftedMirror (reference.model);
        ASSERT_TRUE (reference.model.restoreMirrorBankFromFactory (1));
        const auto factory = bytesOf (reference.model.copyMirrorPrograms (100, 100));
        // The factory bank has to differ from the crafted one, otherwise the restore could not be
        // seen.
        ASSERT_NE (factory, Bytes (before.begin() + 31600, before.begin() + 63200));

        // 1001 restores bank index 1, bytes 31600 to 63199.
        rig.modal.answerMenu (1001);
        rig.pressViewButton (*rig.main().bankView->presetsButton);
        ASSERT_EQ (rig.modal.shownMenus.size(), 1u);

        auto expected = before;
        std::copy (factory.begin(), factory.end(), expected.begin() + 31600);
        EXPECT_EQ (rig.mirror (0, 300), expected);
    }

    TEST (BankMenus, AFailedSaveKeepsTheOldFileAndSaysSo)
    {
        MenuRig rig;
        auto& main = rig.main();
        const auto inTheWay = rig.folder.getChildFile ("plain-file");
        ASSERT_TRUE (inTheWay.replaceWithText ("old"));

        rig.modal.answerMenu (103);
        // The chooser's file lies inside a plain file, so the save cannot make its path.
        rig.modal.answerChooser (inTheWay.getChildFile ("all.dat"));
        rig.pressViewButton (*main.bankView->fileButton);
        EXPECT_EQ (inTheWay.loadFileAsString(), "old");
        EXPECT_NE (main.messageBox, nullptr);
    }

    TEST (BankMenus, ClosingTheEditorDuringAMenuOrChooserIsSafe)
    {
        for (const int item : { 1003, 103, 1002, 1001 })
        {
            SCOPED_TRACE (item);
            MenuRig rig;
            const auto before = rig.mirror (0, 300);
            // The editor is destroyed while the next menu or chooser is up; any chooser is
            // cancelled.
            rig.modal.whileNextModalRuns ([&] { rig.editor.reset(); });
            rig.modal.answerMenu (item);
            rig.modal.cancelChooser();
            // rig.main() is evaluated before the menu runs, so the reset cannot reach it first.
            rig.main().showDataMenu();
            settle();
            EXPECT_EQ (rig.editor, nullptr);
            EXPECT_EQ (rig.mirror (0, 300), before);
        }
    }
}

//==============================================================================
// The write dialog and the VIEW menu's zoom steps: the dialog opened at one zoom and then taken to
// another looks and behaves as one opened at the second zoom.
namespace
{
    // What a user meets of the dialog and the strip under it.
    struct DialogLook
    {
        juce::Rectangle<int> editor, dialog, grid, display, writeButton, strip, grip, stripAfterBandClick;
        // Stays -1 when look() finds no dialog and returns early.
        int gripContext = -1;
        bool bandUnderDialog = false, gripInSight = false, keyPressedAtBand = false;
        juce::Image picture;
    };

    struct ZoomedEditor
    {
        explicit ZoomedEditor (BrevixAudioProcessor& p) : editor (p) {}

        MainComp& main()    { return editor.main(); }

        GlsBut& barButton (int id)
        {
            for (auto* b : editor.bar().menuButtons())
                if (b->buttonId == id)
                    return *b;

            ADD_FAILURE() << "no top-bar button " << id;
            return *editor.bar().menuButtons().getFirst();
        }

        // The shell follows the main component's size on a change message.
        void followed()
        {
            // Waits until the shell's height equals the main component's height.
            EXPECT_TRUE (runMessageLoopUntil ([&] { return editor.shell->getHeight() == main().getHeight(); }));
        }

        void pressBar (int id)          { clickAt (barButton (id), 10, 8); followed(); }

        void zoomTo (ScriptedModal& modal, int percent)
        {
            // The view menu's answer is the zoom percent itself.
            modal.answerMenu (percent);
            clickAt (editor.bar().viewButton(), 20, 8);
            followed();
        }

        DialogLook look()
        {
            DialogLook l;
            auto& m = main();

            if (m.writeDialog == nullptr)
            {
                ADD_FAILURE() << "the write dialog is not open";
                return l;
            }

            auto& dialog = *m.writeDialog;
            auto& strip = *m.keyboard;
            l.editor = m.getBounds();
            l.dialog = dialog.getBounds();
            l.grid = dialog.getGrid().getBounds();
            l.display = dialog.display->getBounds();
            l.writeButton = dialog.writeButton->getBounds();
            l.strip = strip.getBounds();
            l.grip = strip.grip->getBounds();
            l.gripContext = strip.grip->contextId;

            // The band under the dialog: the strip's own top band, not its keys.
            WindowMouse mouse (*editor.shell);
            // x 300, half the collapsed keyboard height below the dialog's bottom.
            const juce::Point<int> band (300, dialog.getBottom() + MainComp::collapsedKeyboardHeight / 2);
            l.bandUnderDialog = mouse.under (band) == &strip;
            // The grip's centre is taken from the strip's space into its parent's before the hit
            // test.
            l.gripInSight = mouse.under (strip.grip->getBoundsInParent().getCentre() + strip.getPosition()) == strip.grip.get();

            mouse.press (band);
            // A key counts as played if it is pressed or has a sounding note.
            l.keyPressedAtBand = std::any_of (strip.pad->keys.begin(), strip.pad->keys.end(),
                                              [] (PianoKey* k) { return k->pressed || k->soundingNote >= 0; });
            mouse.release (band);

            // The press on the band ends a slide of the strip: the strip stays under the dialog.
            strip.dispatchPendingMessages();
            // Pending messages are delivered first, so the bounds read here already include any
            // slide.
            l.stripAfterBandClick = strip.getBounds();

            l.picture = freshPicture (m);
            return l;
        }

        OpenEditor editor;
    };

    TEST (WriteDialogZoom, AZoomStepWhileItIsOpenGivesTheDialogOpenedAtThatZoom)
    {
        struct Case { int percent; bool keyboardShown; };
        const Case cases[] = {
            { 33, true }, { 50, true }, { 75, true }, { 125, true }, { 150, true },
            { 33, false }, { 50, false }, { 75, false },
        };

        ScopedDisplay display { 1920, 1200 };
        ScriptedModal modal;

        // 125 % and 150 % are tested only with the keyboard shown.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.percent) + (c.keyboardShown ? " %, keyboard shown" : " %, keyboard folded"));

            // Both editors start from the same stored settings: 100 %.
            settingsFilePath().deleteFile();
            BrevixAudioProcessor first, second;
            ZoomedEditor stepped (first), opened (second);

            for (auto* e : { &stepped, &opened })
                if (! c.keyboardShown)
                    e->pressBar (AppBar::keysId);

            // One editor opens the dialog and then zooms; the other zooms and then opens it.
            stepped.pressBar (AppBar::writeId);
            ASSERT_TRUE (stepped.main().writeDialogOpen);
            stepped.zoomTo (modal, c.percent);
            ASSERT_TRUE (stepped.main().writeDialogOpen);

            opened.zoomTo (modal, c.percent);
            opened.pressBar (AppBar::writeId);
            ASSERT_TRUE (opened.main().writeDialogOpen);
            // Both editors must be at the same percent before their looks are compared.
            ASSERT_EQ (opened.editor.pages().zoomButton->percent, stepped.editor.pages().zoomButton->percent);

            const auto want = opened.look();
            const auto got = stepped.look();

            // As opened at that zoom: the strip's band right under the dialog, its status and grip in
            // sight, and nothing there that plays.
            EXPECT_EQ (want.strip.getY(), want.dialog.getBottom());
            EXPECT_TRUE (want.bandUnderDialog);
            EXPECT_TRUE (want.gripInSight);
            EXPECT_FALSE (want.keyPressedAtBand);
            EXPECT_EQ (want.stripAfterBandClick, want.strip);

            EXPECT_EQ (got.editor, want.editor);
            EXPECT_EQ (got.dialog, want.dialog);
            EXPECT_EQ (got.grid, want.grid);
            EXPECT_EQ (got.display, want.display);
            EXPECT_EQ (got.writeButton, want.writeButton);
            EXPECT_EQ (got.strip, want.strip);
            EXPECT_EQ (got.grip, want.grip);
            EXPECT_EQ (got.gripContext, MainComp::writeDialogPanelId);
            EXPECT_TRUE (got.bandUnderDialog) << "the band under the dialog is the strip's";
            EXPECT_TRUE (got.gripInSight) << "the strip's grip is in sight";
            EXPECT_FALSE (got.keyPressedAtBand) << "a press on the band plays a key";
            EXPECT_EQ (got.stripAfterBandClick, want.strip);
            EXPECT_EQ (differingPixels (got.picture, want.picture), 0);

            // Pictures are saved only when they differ, so the gallery holds just the failing
            // pair.
            if (differingPixels (got.picture, want.picture) != 0)
            {
                saveGalleryPicture (got.picture, "editor", "write-dialog-zoom-" + juce::String (c.percent) + "-stepped");
                saveGalleryPicture (want.picture, "editor", "write-dialog-zoom-" + juce::String (c.percent) + "-opened");
            }

            // Closing it gives the height of that zoom back, as it does to the one opened there.
            stepped.pressBar (AppBar::writeId);
            opened.pressBar (AppBar::writeId);
            EXPECT_FALSE (stepped.main().writeDialogOpen);
            EXPECT_EQ (stepped.main().getBounds(), opened.main().getBounds());
            EXPECT_EQ (stepped.main().keyboard->getBounds(), opened.main().keyboard->getBounds());
        }
    }
}

//==============================================================================
// Pictures of the editor with the bank view, the write dialog and a transfer, under
// <build folder>/tests/gallery/editor/.
namespace
{
    TEST (BankGallery, BankViewWriteDialogAndTransfer)
    {
        BankStudio rig;
        auto& main = rig.main();
        const auto picture = [&] (const juce::String& name)
        {
            const auto image = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (saveGalleryPicture (image, "editor", name).existsAsFile());
            return image;
        };

        main.showBankView();
        settle();
        picture ("bank-view-all-programs");

        auto& brass = *main.bankView->categoryButtons[3];
        clickAt (brass, 10, 8);
        settle();
        EXPECT_EQ (main.bankView->litCategory(), 3);
        // Lighting the button at index 3 switches the grid to filter mode 1.
        EXPECT_EQ (main.bankView->getGrid().filterMode, 1);
        picture ("bank-view-one-category");

        // A transfer held at program 45 of all.
        rig.studio.synth->holdRepliesFromProgram (45);
        main.startBankTransfer (1003);
        ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->heldReplies() == 1; }));
        ASSERT_TRUE (rig.answersHandled());
        ASSERT_NE (main.progressBox, nullptr);
        picture ("transfer-in-progress");
        clickAt (*main.progressBox->getCancelButton(), 10, 5);
        settle();
        // The hold is cleared in the same order as in the receive tests.
        rig.studio.synth->holdRepliesFromProgram (-1);
        rig.studio.synth->setHoldReplies (false);
        rig.studio.synth->releaseHeldReplies();

        main.openWriteDialog();
        settle();
        ASSERT_TRUE (main.writeDialogOpen);
        ASSERT_TRUE (rig.exchangeSettled());
        // Slot 122 is selected and the rename box opened on it.
        main.writeDialog->getGrid().selectRow (122);
        ASSERT_TRUE (main.writeDialog->openRenameBox());
        main.writeDialog->renameBox->nameEditor->setText ("BRASS/STR", false);
        settle();
        picture ("write-dialog-rename");
    }
}
