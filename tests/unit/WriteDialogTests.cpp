// The write dialog and its rename box: layout for editor heights, the display following the grid,
// WRITE and CANCEL reporting, renaming and the category menu, what WRITE would store, and pictures
// of the dialog in the gallery.

#include <gtest/gtest.h>

#include "core/ValueNames.h"
#include "library/RenameCnt.h"
#include "library/WriteSnd.h"
#include "support/BankViewSupport.h"
#include "support/TestSupport.h"

using namespace brevix::test;

namespace
{
    struct ButtonRecorder final : glsbutListener
    {
        // Records every click in order, with the button pointer and its id.
        void glsButtonClicked (GlsBut* button, int id) override  { clicks.emplace_back (button, id); }
        std::vector<std::pair<GlsBut*, int>> clicks;
    };

    // A dialog over the crafted mirror with program 41 of it in the edit buffer.
    struct WriteRig
    {
        WriteRig()
        {
            auto& model = processor.model;
            model.secondModel = false;
            loadCraftedMirror (model);
            // After this, program 41 of the crafted mirror is in the edit buffer, and the dialog
            // is laid out for a height of 600.
            model.loadMirrorProgram (41);
            dialog = std::make_unique<WriteSnd> (&processor);
            dialog->layout (1000, 600);
        }

        void typeInto (juce::TextEditor& editor, const juce::String& text)
        {
            // Each character goes through keyPressed like real typing, so the editor's input
            // limits apply. setText would not apply them.
            for (auto c : text)
                editor.keyPressed (juce::KeyPress (0, {}, c));
        }

        BrevixAudioProcessor processor;
        std::unique_ptr<WriteSnd> dialog;
    };

    //==========================================================================
    TEST (WriteDialog, LayoutForEditorHeights)
    {
        struct Case { const char* what; int height; int rows; };

        // The editor's height minus the top bar; an editor of 400 is raised to 500 by the editor,
        // which lays the dialog out again for 400.
        const Case cases[] = { { "editor 700", 600, 570 }, { "editor 400 at opening", 300, 266 },
                               { "editor raised to 500", 400, 380 } };

        WriteRig rig;
        auto& d = *rig.dialog;

        for (const auto& c : cases)
        {
            d.layout (1000, c.height);
            EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (0, 100, 1000, c.height)) << c.what;
            // The dialog is always at y 100 and full width, and the display keeps the same
            // rectangle at every height.
            EXPECT_EQ (d.display->getBounds(), juce::Rectangle<int> (582, 14, 258, 71)) << c.what;
            EXPECT_EQ (d.grid->getBounds(), juce::Rectangle<int> (202, 14, 350, c.rows)) << c.what;
            // Both buttons follow the grid's height. For 570 rows, CANCEL sits at y 540 and WRITE
            // at y 568.
            EXPECT_EQ (d.cancelButton->getBounds(), juce::Rectangle<int> (582, c.rows - 30, 70, 18)) << c.what;
            EXPECT_EQ (d.writeButton->getBounds(), juce::Rectangle<int> (582, c.rows - 2, 70, 18)) << c.what;
            EXPECT_EQ (d.grid->visibleRows(), c.rows / 38) << c.what;
        }

        EXPECT_EQ (d.grid->rowHeight, 38);
        EXPECT_EQ (d.grid->rowCount, 300);
        EXPECT_EQ (d.grid->scrollBarWidth, 32);
        EXPECT_EQ (d.writeButton->caption, "WRITE");
        EXPECT_EQ (d.cancelButton->caption, "CANCEL");
        // WRITE and CANCEL share id 999, so a listener has to tell them apart by the button
        // pointer, as the next test checks.
        EXPECT_EQ (d.writeButton->buttonId, 999);
        EXPECT_EQ (d.cancelButton->buttonId, 999);
    }

    TEST (WriteDialog, DisplayShowsTheCurrentProgramThenTheChosenSlot)
    {
        WriteRig rig;
        auto& d = *rig.dialog;

        // The program number is shown one-based in three digits, so index 41 shows "042". The name
        // is padded to 12.
        EXPECT_EQ (d.display->programNumberText, "042");
        EXPECT_EQ (d.display->nameLine, craftedProgram (41).name.paddedRight (' ', 12)) << "the edit buffer's name as stored";
        EXPECT_EQ (d.display->value, craftedCategory (41));
        EXPECT_EQ (d.display->infoLine, categoryName (false, craftedCategory (41)));
        EXPECT_EQ (d.writeSlot(), 41) << "WRITE with no row chosen keeps the current program";

        // The row labelled 123.
        d.grid->setScrollPosition (120);
        // With the grid scrolled to 120, y 2 * 38 + 5 = 81 is the third visible row, index 122,
        // which is shown as "123".
        d.grid->mouseDown (mouseAt (*d.grid, 100, 2 * 38 + 5));
        EXPECT_EQ (d.display->programNumberText, "123");
        EXPECT_EQ (d.writeSlot(), 122);

        // Whatever the grid reports (here a right press), the display follows its selection.
        d.grid->mouseDown (rightMouseAt (*d.grid, 200, 5));
        // A press at y 5 hits the top visible row, 120.
        EXPECT_EQ (d.writeSlot(), 120);
    }

    TEST (WriteDialog, WriteAndCancelReportToTheEditor)
    {
        WriteRig rig;
        auto& d = *rig.dialog;
        ButtonRecorder editor;
        d.writeButton->addListener (&editor);
        d.cancelButton->addListener (&editor);

        clickAt (*d.writeButton, 10, 5);
        clickAt (*d.cancelButton, 10, 5);
        // This press is released at y 30, below the 18-high button, so it is not a click. That is
        // why only two clicks are recorded.
        d.cancelButton->mouseDown (mouseAt (*d.cancelButton, 10, 5));
        d.cancelButton->mouseUp (mouseAt (*d.cancelButton, 10, 30));

        ASSERT_EQ (editor.clicks.size(), 2u);
        EXPECT_EQ (editor.clicks[0], std::make_pair (d.writeButton.get(), 999));
        EXPECT_EQ (editor.clicks[1], std::make_pair (d.cancelButton.get(), 999));

        // The dialog's own listener ignores them: no rename box is open.
        d.glsButtonClicked (d.writeButton.get(), 999);
        EXPECT_FALSE (d.renameOpen);

        ChangeCounter changes (d);
        EXPECT_EQ (changes.deliver(), 0) << "the dialog never sends a change message";
    }

    //==========================================================================
    TEST (WriteDialog, RenameBoxOpensOnceOverTheDisplay)
    {
        WriteRig rig;
        auto& d = *rig.dialog;
        ChangeCounter displayClicks (*d.display);

        // x 40 lies in the left half of the 258-wide display. The test calls displayClicked itself
        // after the change message arrives.
        d.display->mouseDown (mouseAt (*d.display, 40, 20));
        EXPECT_EQ (displayClicks.deliver(), 1);
        EXPECT_EQ (d.display->clickedHalf, LCD_Comp::leftHalf);
        d.displayClicked();

        ASSERT_TRUE (d.renameOpen);
        auto* box = d.renameBox.get();
        ASSERT_NE (box, nullptr);
        // The box shares the display's x and width, starts at y 24 and is 50 high.
        EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (582, 24, 258, 50));
        EXPECT_EQ (box->getParentComponent(), &d);
        EXPECT_EQ (box->getText(), craftedProgram (41).name);

        // A second click on the name leaves the open box alone.
        box->nameEditor->setText ("HALF TYPED", false);
        d.displayClicked();
        // While a box is open, openRenameBox returns false and leaves the same box and its
        // half-typed text in place.
        EXPECT_FALSE (d.openRenameBox());
        EXPECT_EQ (d.renameBox.get(), box);
        EXPECT_EQ (box->getText(), "HALF TYPED");

        int boxes = 0;

        for (auto* child : d.getChildren())
            if (dynamic_cast<RenameCnt*> (child) != nullptr)
                ++boxes;

        EXPECT_EQ (boxes, 1);

        // OK takes the text and closes; then a new box may open.
        clickAt (*box->okButton, 10, 5);
        EXPECT_FALSE (d.renameOpen);
        EXPECT_EQ (d.renameBox, nullptr);
        EXPECT_EQ (d.display->nameLine, "HALF TYPED");
        // The display shows the text as typed. The stored name is padded to 16, so 10 characters
        // gain 6 spaces.
        EXPECT_EQ (d.name, "HALF TYPED      ");
        EXPECT_TRUE (d.openRenameBox());
        EXPECT_EQ (d.renameBox->getText(), "HALF TYPED");

        // Cancel closes and keeps the name.
        d.renameBox->nameEditor->setText ("OTHER", false);
        clickAt (*d.renameBox->cancelButton, 10, 5);
        EXPECT_FALSE (d.renameOpen);
        EXPECT_EQ (d.display->nameLine, "HALF TYPED");
    }

    TEST (WriteDialog, StoredNameIsSixteenCharactersTheDisplayShowsTheText)
    {
        struct Case { const char* text; const char* stored; const char* shown; };
        // The stored name is cut or padded to exactly 16 characters, and the display keeps the
        // text unchanged. The 19-character case stores its first 16.
        const Case cases[] = {
            { "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQRS" },
            { "abc", "abc             ", "abc" },
            { "", "                ", "" },
            { "  spaced  ", "  spaced        ", "  spaced  " },
        };

        for (const auto& c : cases)
        {
            WriteRig rig;
            rig.dialog->setName (c.text);
            EXPECT_EQ (rig.dialog->name, c.stored) << c.text;
            EXPECT_EQ (rig.dialog->display->nameLine, c.shown) << c.text;
        }
    }

    TEST (WriteDialog, CategoryMenuChangesOnlyTheDisplay)
    {
        WriteRig rig;
        auto& d = *rig.dialog;
        const auto before = rig.processor.model.parameterTable.getProgramData();

        ScriptedModal modal;
        // The scripted answer 4 gives category 3, and menu item index 3 is "BRASS", so the answer
        // is one more than the category. x 200 lies in the display's right half.
        modal.answerMenu (4);
        d.display->mouseDown (mouseAt (*d.display, 200, 20));
        d.displayClicked();

        ASSERT_EQ (modal.shownMenus.size(), 1u);
        ASSERT_EQ (modal.shownMenus[0].size(), 8u);
        EXPECT_EQ (modal.shownMenus[0][3].text, "BRASS");
        EXPECT_EQ (d.display->value, 3);
        EXPECT_EQ (d.display->infoLine, "BRASS");
        EXPECT_EQ (rig.processor.model.parameterTable.getProgramData(), before);

        // Dismissing keeps the choice.
        d.chooseCategory();
        EXPECT_EQ (d.display->value, 3);

        // A new dialog starts from the current program's category again.
        WriteSnd again (&rig.processor);
        EXPECT_EQ (again.display->value, craftedCategory (41));
    }

    TEST (WriteDialog, ALateRefreshKeepsWhatTheUserChose)
    {
        WriteRig rig;
        auto& d = *rig.dialog;

        // With no scroll, y 5 * 38 + 5 = 195 hits row 5, so the slot is 5.
        d.grid->mouseDown (mouseAt (*d.grid, 100, 5 * 38 + 5));
        d.setName ("NEW NAME");
        d.setCategory (5);

        // The answer to the opening request arrives with another program.
        rig.processor.model.loadMirrorProgram (77);
        // refresh after another program is loaded keeps the chosen slot, name and category.
        d.refresh();

        EXPECT_EQ (d.writeSlot(), 5);
        EXPECT_EQ (d.display->nameLine, "NEW NAME");
        EXPECT_EQ (d.display->value, 5);

        // Untouched parts follow the edit buffer.
        WriteSnd fresh (&rig.processor);
        rig.processor.model.loadMirrorProgram (12);
        fresh.refresh();
        EXPECT_EQ (fresh.writeSlot(), 12);
        EXPECT_EQ (fresh.display->nameLine.trimEnd(), craftedProgram (12).name);
    }

    TEST (WriteDialog, ProgramToWriteCarriesTheChosenNameAndCategory)
    {
        WriteRig rig;
        auto& d = *rig.dialog;
        const auto edit = rig.processor.model.parameterTable.getProgramData();

        // With nothing chosen, the result is byte for byte the edit buffer.
        EXPECT_EQ (d.programToWrite(), edit) << "nothing chosen: the edit buffer as it is";

        d.setName ("BRASS/STRINGS 2");
        d.setCategory (2);
        const auto written = d.programToWrite();
        ASSERT_EQ (written.getSize(), 316u);

        auto expected = edit;
        // The 316-byte program stores only the first 12 characters of the name, here
        // "BRASS/STRING" out of the 15 typed, with the category in byte 12.
        expected.copyFrom ("BRASS/STRING", 0, 12);
        expected[12] = 2;
        EXPECT_EQ (written, expected);

        d.setName ("");
        const auto blank = d.programToWrite();
        // An empty name is written as 12 spaces.
        EXPECT_EQ (juce::String (static_cast<const char*> (blank.getData()), 12), "            ");
    }

    //==========================================================================
    TEST (RenameBox, Layout)
    {
        // The arguments are x, y, width and the starting text; the height comes out as 50.
        RenameCnt box (582, 24, 258, "BRASS/STR");
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (582, 24, 258, 50));
        // OK is right-aligned at 258 - 50 = 208, Cancel sits at 0, and both are 26 below the top,
        // under the 24-high editor.
        EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (208, 26, 50, 18));
        EXPECT_EQ (box.cancelButton->getBounds(), juce::Rectangle<int> (0, 26, 50, 18));
        EXPECT_EQ (box.nameEditor->getBounds(), juce::Rectangle<int> (0, 0, 258, 24));
        EXPECT_EQ (box.okButton->caption, "OK");
        EXPECT_EQ (box.cancelButton->caption, "Cancel");
        EXPECT_EQ (box.okButton->buttonId, 1111);
        EXPECT_EQ (box.cancelButton->buttonId, 1113);
        EXPECT_FALSE (box.nameEditor->isMultiLine());
        EXPECT_FALSE (box.nameEditor->getReturnKeyStartsNewLine());
        EXPECT_FALSE (box.nameEditor->isReadOnly());
        EXPECT_EQ (box.getText(), "BRASS/STR");

        const auto image = paintToImage (box);
        // x 100 falls between Cancel, which ends at 50, and OK, which starts at 208, at the height
        // of the button row.
        EXPECT_TRUE (pixelIs (image, 100, 35, juce::Colour (0xff000000)));
    }

    TEST (RenameBox, SixteenCharactersTypedOrPasted)
    {
        struct Case { const char* what; const char* start; const char* input; bool paste; const char* result; };
        const Case cases[] = {
            { "a 17th typed character is refused", "", "ABCDEFGHIJKLMNOPQ", false, "ABCDEFGHIJKLMNOP" },
            { "typing into a full field", "ABCDEFGHIJKLMNOP", "XY", false, "ABCDEFGHIJKLMNOP" },
            { "a long paste is cut to what fits", "", "0123456789ABCDEFGHIJ", true, "0123456789ABCDEF" },
            { "a paste after some text", "BRASS ", "0123456789ABCDEFGHIJ", true, "BRASS 0123456789" },
            { "any character is taken", "", "a/b\\c:d*e?", true, "a/b\\c:d*e?" },
            { "a long initial text is cut", "ABCDEFGHIJKLMNOPQRST", "", false, "ABCDEFGHIJKLMNOP" },
        };

        for (const auto& c : cases)
        {
            WriteRig rig;
            RenameCnt box (0, 0, 258, c.start);
            auto& editor = *box.nameEditor;
            // With the caret at the end, the input is appended after the starting text. So "BRASS
            // " leaves room for only 10 pasted characters.
            editor.moveCaretToEnd();

            if (c.paste)
                editor.insertTextAtCaret (c.input);     // what a paste does with the clipboard's text
            else
                rig.typeInto (editor, c.input);

            EXPECT_EQ (box.getText(), c.result) << c.what;
        }
    }

    TEST (RenameBox, EmptyNameGoesToTheOpener)
    {
        WriteRig rig;
        auto& d = *rig.dialog;
        ASSERT_TRUE (d.openRenameBox());
        // The name is emptied before OK is clicked.
        d.renameBox->nameEditor->setText ({}, true);
        clickAt (*d.renameBox->okButton, 10, 5);

        EXPECT_EQ (d.display->nameLine, "");
        // The opener receives the empty name: the display shows nothing, and the stored name is 16
        // spaces.
        EXPECT_EQ (d.name, juce::String().paddedRight (' ', 16));
    }

    //==========================================================================
    TEST (WriteDialog, GalleryPictures)
    {
        WriteRig rig;
        auto& processor = rig.processor;
        processor.model.setDeviceBankImage ({});
        processor.model.loadMirrorProgram (122);
        auto& d = *rig.dialog;
        // refresh makes the display show program 122, which was loaded after the dialog was built.
        d.refresh();

        d.layout (1000, 600);
        d.grid->selectRow (122);
        d.setVisible (true);
        saveGalleryPicture (paintToImage (d), "library/round1", "write-dialog-700");

        ASSERT_TRUE (d.openRenameBox());
        d.renameBox->nameEditor->moveCaretToEnd();
        rig.typeInto (*d.renameBox->nameEditor, " 2");
        d.setCategory (3);
        // saveGalleryPicture returns the written file, so its size can be checked.
        const auto file = saveGalleryPicture (paintToImage (d), "library/round1", "write-dialog-rename");
        EXPECT_GT (file.getSize(), 10000);

        d.closeRenameBox (true);
        // A layout height of 400 is the case the first test calls "editor raised to 500", so this
        // picture is named 500.
        d.layout (1000, 400);
        saveGalleryPicture (paintToImage (d), "library/round1", "write-dialog-500");
    }
}
