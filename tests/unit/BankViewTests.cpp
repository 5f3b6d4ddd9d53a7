// The bank view: its layout for editor-page heights, its category buttons and their filter, the
// source buttons' action codes, and its picture (all programs and one category) in the gallery.

#include <gtest/gtest.h>

#include "core/ValueNames.h"
#include "library/BankComp.h"
#include "support/BankViewSupport.h"
#include "support/TestSupport.h"

using namespace brevix::test;

namespace
{
    // Builds one processor and one bank view over it and records what the view's grid reports, so
    // each test starts from the same crafted program mirror.
    struct BankRig
    {
        explicit BankRig (bool secondModel = false)
        {
            // The model is chosen before the mirror is loaded and before the view is built, so
            // both see it; the caption test expects the category captions to follow this choice.
            processor.model.secondModel = secondModel;
            loadCraftedMirror (processor.model);
            view = std::make_unique<BankComp> (&processor);
            // The recorder is registered here, before any test clicks, so it captures every grid
            // report from the first interaction on.
            view->getGrid().addListener (&recorder);
        }

        // Declared before the view, so it is constructed first and outlives the view, which keeps
        // a pointer to it.
        BrevixAudioProcessor processor;
        std::unique_ptr<BankComp> view;
        GridRecorder recorder;
    };

    //==========================================================================
    TEST (BankView, LayoutForPageHeights)
    {
        // Each case gives a view height and the expected grid height and number of visible rows.
        struct Case { int height; int gridHeight; int rows; };
        // The cases fit a grid of whole 34-pixel rows within the height minus 130: 630 leaves 500,
        // so 14 rows of 476 pixels; 400 leaves 270, so 7 rows of 238; 164 leaves 34, one row; 163
        // leaves 33, so no row and a zero-height grid.
        const Case cases[] = { { 630, 476, 14 }, { 400, 238, 7 }, { 164, 34, 1 }, { 163, 0, 0 }, { 100, 0, 0 }, { 0, 0, 0 } };

        BankRig rig;
        auto& view = *rig.view;

        for (const auto& c : cases)
        {
            // The same view is laid out again for each case, so the layout must not depend on the
            // previous height.
            view.layout (0, 100, 390, c.height);

            EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 100, 390, c.height)) << c.height;
            EXPECT_EQ (view.grid->getBounds(), juce::Rectangle<int> (34, 120, 336, c.gridHeight)) << c.height;
            EXPECT_EQ (view.grid->visibleRows(), c.rows) << c.height;

            // The source buttons sit in a fixed row at the top whatever the height, spaced 78
            // pixels apart.
            EXPECT_EQ (view.fileButton->getBounds(), juce::Rectangle<int> (20, 4, 70, 16));
            EXPECT_EQ (view.midiButton->getBounds(), juce::Rectangle<int> (98, 4, 70, 16));
            EXPECT_EQ (view.presetsButton->getBounds(), juce::Rectangle<int> (176, 4, 70, 16));
            // Category buttons step 46 pixels from x 20, so the eighth begins at 342 and ends at
            // 370, the grid's right edge.
            EXPECT_EQ (view.fileButton->fontHeight, 11.0f);

            for (int i = 0; i < 8; ++i)
                EXPECT_EQ (view.categoryButtons[i]->getBounds(), juce::Rectangle<int> (20 + 46 * i, 40, 28, 53)) << i;
        }

        // With no visible rows the grid still paints (and has no thumb to place).
        view.layout (0, 100, 390, 163);
        // Zero visible rows is the edge case the paint must survive.
        EXPECT_TRUE (paintToImage (view).isValid());
    }

    TEST (BankView, StartsHiddenWithAllProgramsAndTheModelsCaptions)
    {
        // Captions for the first model, in button order.
        const std::vector<juce::String> first { "SYNTH", "LEAD", "BASS", "BRASS", "STRINGS", "PIANO", "KEY", "SE/VOC" };
        // Captions for the second model; only the first three and SE/VOC appear in both lists, and
        // SE/VOC moves from the eighth place to the seventh.
        const std::vector<juce::String> second { "SYNTH", "LEAD", "BASS", "PAD/AIRY", "BELL/DY", "MOTION", "SE/VOC", "MISC" };

        for (bool secondModel : { false, true })
        {
            BankRig rig (secondModel);
            auto& view = *rig.view;
            EXPECT_FALSE (view.isVisible());
            // Unfiltered, the grid holds all 300 programs of the mirror.
            EXPECT_EQ (view.grid->rowCount, 300);
            EXPECT_EQ (view.grid->rowHeight, 34);
            EXPECT_EQ (view.grid->scrollBarWidth, 32);
            // Four widths are stored while only two columns are shown.
            EXPECT_EQ (view.grid->columnWidths, (juce::Array<int> { 50, 140, 100, 0 }));
            EXPECT_EQ (view.grid->columnCount, 2);
            EXPECT_TRUE (view.grid->highlightSelection);
            // A lit category of -1 means no category button is on.
            EXPECT_EQ (view.litCategory(), -1);

            for (int i = 0; i < 8; ++i)
            {
                EXPECT_EQ (view.categoryButtons[i]->caption, (secondModel ? second : first)[(size_t) i]);
                // Category buttons carry id 0 and the three source buttons id 6.
                EXPECT_EQ (view.categoryButtons[i]->buttonId, 0);
                EXPECT_TRUE (view.categoryButtons[i]->indicatorMode);
            }

            for (auto* b : { view.fileButton.get(), view.midiButton.get(), view.presetsButton.get() })
                EXPECT_EQ (b->buttonId, 6);
        }
    }

    TEST (BankView, CategoryButtonsFilterAndLight)
    {
        BankRig rig;
        auto& view = *rig.view;
        view.layout (0, 100, 390, 400);
        // Counts the change messages the view sends, from here on.
        ChangeCounter changes (view);

        clickAt (*view.categoryButtons[3], 10, 10);
        // Pressing category 3 switches the grid to filter mode 1 on that category; the crafted
        // mirror has 60 programs in it.
        EXPECT_EQ (view.grid->filterMode, 1);
        EXPECT_EQ (view.grid->filterCategory, 3);
        EXPECT_EQ (view.grid->rowCount, 60);
        EXPECT_EQ (view.litCategory(), 3);

        // Pressing the lit button again: back to the top with no row selected, still lit.
        view.grid->setScrollPosition (20);
        // With the grid scrolled to row 20, a press 5 pixels down lands on its top row, so row 20
        // is selected.
        view.grid->mouseDown (mouseAt (*view.grid, 100, 5));
        ASSERT_EQ (view.grid->selectedRow, 20);
        clickAt (*view.categoryButtons[3], 10, 10);
        EXPECT_EQ (view.grid->topRow, 0);
        EXPECT_EQ (view.grid->selectedRow, -1);
        EXPECT_EQ (view.litCategory(), 3);

        clickAt (*view.categoryButtons[7], 10, 10);
        // In the crafted mirror the eighth category is empty.
        EXPECT_EQ (view.grid->rowCount, 0) << "a category with no programs leaves the grid empty";
        EXPECT_EQ (view.litCategory(), 7);

        // Only the pressed button stays lit; the first seven are all off.
        for (int i = 0; i < 7; ++i)
            EXPECT_FALSE (view.categoryButtons[i]->on) << i;

        EXPECT_EQ (changes.deliver(), 0) << "a category press sends no change message";
        EXPECT_EQ (view.actionCode, 0);

        // Opening the view again shows all programs with no button lit.
        view.showAllPrograms();
        EXPECT_EQ (view.grid->filterMode, 0);
        EXPECT_EQ (view.grid->rowCount, 300);
        EXPECT_EQ (view.litCategory(), -1);
    }

    TEST (BankView, SourceButtonsSetTheirActionAndSendOneChangeMessage)
    {
        BankRig rig;
        auto& view = *rig.view;
        view.layout (0, 100, 390, 400);
        ChangeCounter changes (view);

        struct Case { GlsBut* button; int action; };
        // Each source button maps to its own action code: 890, 891 and 201.
        const Case cases[] = { { view.fileButton.get(), 890 }, { view.midiButton.get(), 891 }, { view.presetsButton.get(), 201 } };
        int expected = 0;

        for (const auto& c : cases)
        {
            clickAt (*c.button, 10, 8);
            EXPECT_EQ (view.actionCode, c.action);
            // The count is cumulative, so each press must add exactly one message.
            EXPECT_EQ (changes.deliver(), ++expected);
            EXPECT_EQ (view.grid->filterMode, 0) << "the filter stays";
        }

        // A press that is released outside the button sends nothing.
        view.fileButton->mouseDown (mouseAt (*view.fileButton, 10, 8));
        view.fileButton->mouseUp (mouseAt (*view.fileButton, 10, 40));
        EXPECT_EQ (changes.deliver(), expected);
    }

    TEST (BankView, GridReportsToItsListenerAndKeysPassOn)
    {
        BankRig rig;
        auto& view = *rig.view;
        view.layout (0, 100, 390, 400);

        // A right-click at y 71 falls in row 2, since 71 divided by 34 is 2.
        view.grid->mouseDown (rightMouseAt (*view.grid, 200, 2 * 34 + 3));
        // One right-click yields two reports, in this order, and no action code.
        EXPECT_EQ (rig.recorder.reports, (std::vector<GridReport> { { 91, 2, 2 }, { 88, 2, 2 } }));
        EXPECT_EQ (view.actionCode, 0);

        // Both key presses return false, so the view leaves keys to its parent.
        EXPECT_FALSE (view.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_FALSE (view.keyPressed (juce::KeyPress ('a')));
    }

    TEST (BankView, PaintsBackgroundCaptionsPlateAndFrame)
    {
        BankRig rig;
        auto& view = *rig.view;
        // The page background is built first because the view paints the editor background under
        // itself.
        rig.processor.model.buildPageBackground (1000, 730);
        view.layout (0, 100, 390, 400);
        view.setVisible (true);

        const auto image = paintToImage (view);

        // the editor background under the view (light metal), the dark plate, the frame's rim
        EXPECT_GT (image.getPixelAt (5, 300).getPerceivedBrightness(), 0.3f);
        // Eleven pixels left of the grid's edge, halfway down the grid, lies the dark plate,
        // matched within a tolerance of 3.
        EXPECT_TRUE (pixelIs (image, 34 - 11, 120 + 150, juce::Colour (0xff090909), 3));
        EXPECT_LT (image.getPixelAt (34 - 7, 120 + 150).getPerceivedBrightness(), 0.2f) << "the frame's dark outer rim";
        EXPECT_GT (image.getPixelAt (34 - 5, 120 + 150).getPerceivedBrightness(), 0.3f) << "the frame's light band";

        // a category name in black above its button
        int ink = 0;

        // This 28-by-16 region sits just above the first category button, which begins at y 40.
        for (int y = 22; y < 38; ++y)
            for (int x = 20; x < 48; ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() < 0.35f)
                    ++ink;

        EXPECT_GT (ink, 10);
    }

    TEST (BankView, GalleryPictures)
    {
        BankRig rig;
        auto& processor = rig.processor;
        processor.model.setDeviceBankImage ({});   // the factory programs, as a new user sees them
        processor.model.buildPageBackground (1000, 730);

        auto& view = *rig.view;
        view.layout (0, 100, 390, 630);
        view.setVisible (true);
        view.grid->selectRow (4);

        // The picture must be larger than 10000, so a blank image would fail.
        const auto all = saveGalleryPicture (paintToImage (view), "library/round1", "bank-view-all");
        EXPECT_GT (all.getSize(), 10000);

        clickAt (*view.categoryButtons[2], 10, 10);
        // After filtering to category 2, a press at y 39 selects the category's second row.
        view.grid->mouseDown (mouseAt (*view.grid, 100, 34 + 5));
        saveGalleryPicture (paintToImage (view), "library/round1", "bank-view-category");

        view.layout (0, 100, 390, 400);
        saveGalleryPicture (paintToImage (view), "library/round1", "bank-view-400");

        // The 163-pixel layout pictures the grid with no visible row.
        view.layout (0, 100, 390, 163);
        saveGalleryPicture (paintToImage (view), "library/round1", "bank-view-163");
    }
}
