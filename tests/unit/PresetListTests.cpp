/*
 * Exercises the preset list widget through the preset-bank layout: 300 program rows of 34 pixels
 * with 15 visible, two text columns and a scroll strip on the right. Each test builds a fresh rig
 * whose listener records every event code the list sends. The tests drive the list through
 * scrollTo, showRow, selectRow, synthetic mouse presses, drags, wheel moves and timer ticks, then
 * read its public fields. Later tests check the row texts and row pictures, and how whole preset
 * banks are copied or loaded into the processor's model.
 */
#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "core/FileIO.h"
#include "core/ValueNames.h"
#include "library/Plugin_File.h"
#include "support/TestPrograms.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

using namespace brevix::test;

namespace
{
    // Records the list's event codes in arrival order and counts activations. Every event must
    // carry value 0, so a nonzero value fails whichever test is running.
    struct RecordingListListener final : public PlugFileListener
    {
        void presetListEvent (int code, int value) override     { events.push_back (code); EXPECT_EQ (value, 0); }
        void presetListActivated() override                     { ++activations; }

        std::vector<int> events;
        int activations = 0;
    };

    // The list as the preset-bank page configures it: 15 rows of 34 pixels visible of 300.
    struct ListRig
    {
        // The bounds are 15 * 34 = 510 pixels tall, so exactly 15 rows fit. With 300 rows the
        // highest possible top row is 300 - 15 = 285, the ceiling several tests below assert.
        ListRig()
        {
            juce::Array<int> widths { 50, 180, 0, 0 };
            list.setColumns (widths);
            // setColumns takes the array by reference and empties it; the rig checks that on every
            // construction.
            EXPECT_TRUE (widths.isEmpty()) << "the widths are consumed";
            list.rowHeight = 34;
            list.columnCount = 2;
            list.rowWidth = 302;
            list.setBounds (20, 10, 334, 15 * 34);
            list.addListener (&listener);
        }

        BrevixAudioProcessor processor;
        // Members are built in declaration order, so the processor exists before the list takes
        // its address.
        Plugin_File list { &processor, {} };
        // Members are destroyed in reverse order, so the listener goes before the list that still
        // holds a pointer to it.
        RecordingListListener listener;
    };

    TEST (PresetList, StartsWith300RowsAtTheTopAndNothingSelected)
    {
        ListRig rig;
        EXPECT_EQ (rig.list.rowCount, 300);
        EXPECT_EQ (rig.list.visibleRows(), 15);
        EXPECT_EQ (rig.list.selectedRow, -1);
        EXPECT_EQ (rig.list.selectedProgram, -1);
        EXPECT_EQ (rig.list.topRow, 0);
        // Rows start mapped one to one onto programs, so row 299 shows program 299.
        EXPECT_EQ (rig.list.programOfRow[299], 299);
    }

    struct ShowCase { int startTop; int row; int expectedTop; bool selects; };

    TEST (PresetList, ShowRowMovesTheWindowWithoutTellingAnyone)
    {
        // Worked cases: row 295 from top 0 would leave 5 rows on screen, so the top clamps to 285.
        // Row 13 stays in view at top 0, while row 14 moves the window to put it at the top. Rows
        // 300 and -1 lie outside 0..299 and change nothing.
        const ShowCase cases[] = {
            { 0, 200, 200, true },  { 0, 295, 285, true },  { 100, 5, 0, true },  { 0, 13, 0, true },
            { 0, 14, 14, true },    { 0, 299, 285, true },  { 0, 300, 0, false }, { 0, -1, 0, false },
        };

        for (const auto& c : cases)
        {
            ListRig rig;
            rig.list.scrollTo (c.startTop);
            rig.list.showRow (c.row);

            EXPECT_EQ (rig.list.topRow, c.expectedTop) << c.row;
            EXPECT_EQ (rig.list.selectedRow, c.selects ? c.row : -1) << c.row;
            EXPECT_EQ (rig.list.scrollPosition, rig.list.topRow) << "the thumb follows";
            // showRow moves and selects but sends no listener event.
            EXPECT_TRUE (rig.listener.events.empty()) << c.row;
        }

        // The selected row again: no repaint at all.
        ListRig rig;
        rig.list.showRow (40);
        // The probe counts repaint requests from here on, so the second showRow of the already
        // selected row 40 must request none.
        RepaintProbe probe (rig.list);
        rig.list.showRow (40);
        EXPECT_EQ (probe.count(), 0);
    }

    struct SelectCase { int startTop; int row; int expectedTop; };

    TEST (PresetList, SelectRowScrollsByOneRowAndNotifies)
    {
        // selectRow scrolls as little as it can. Row 15 from top 0 is one past the last visible
        // row 14, so the top becomes 1. A row above the window is placed at the top, and 5 from
        // top 100 lands at 0.
        const SelectCase cases[] = {
            { 0, 15, 1 },       // one below the last visible row: down by one
            { 10, 12, 10 },     // visible: stays
            { 100, 50, 50 },    // above the window: shown at the top
            { 100, 5, 0 },      // above, on the first page
            { 285, 299, 285 },  // last page
        };

        for (const auto& c : cases)
        {
            ListRig rig;
            rig.list.scrollTo (c.startTop);
            rig.list.selectRow (c.row);
            EXPECT_EQ (rig.list.topRow, c.expectedTop) << c.row;
            EXPECT_EQ (rig.list.selectedRow, c.row);
            EXPECT_EQ (rig.list.selectedProgram, c.row);
            // Each successful selection sends exactly one event, code 65.
            EXPECT_EQ (rig.listener.events, std::vector<int> { 65 }) << c.row;
        }

        ListRig rig;
        // Out-of-range rows leave the selection at -1 and send nothing.
        rig.list.selectRow (300);
        rig.list.selectRow (-1);
        EXPECT_EQ (rig.list.selectedRow, -1);
        EXPECT_TRUE (rig.listener.events.empty());
    }

    struct PressCase { int x, y; bool right; int topRow; int expectedRow; std::vector<int> events; };

    TEST (PresetList, PressesSelectRowsAndRightPressesTellTheColumn)
    {
        // The row comes from y: 2 * 34 + 5 = 73 falls in visible row 2, and with top 10 that is
        // row 12. A right press at x 180 or beyond reports 88, below 180 it reports 90, each after
        // the selection's 65. x 271 is still the row area, while x 272 and x 0 select nothing.
        const PressCase cases[] = {
            { 100, 2 * 34 + 5, false, 10, 12, { 65 } },         // third visible row
            { 200, 5, true, 0, 0, { 65, 88 } },                 // category column
            { 180, 5, true, 0, 0, { 65, 88 } },
            { 100, 5, true, 0, 0, { 65, 90 } },
            { 179, 5, true, 0, 0, { 65, 90 } },
            { 271, 14 * 34 + 33, false, 285, 299, { 65 } },     // last row, right end of the row area
            { 272, 5, false, 0, -1, {} },                       // the edge of the scroll strip
            { 0, 5, false, 0, -1, {} },
        };

        for (const auto& c : cases)
        {
            ListRig rig;
            rig.list.scrollTo (c.topRow);
            const auto mods = c.right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
            // A press and a release are both sent, so events from either one are counted.
            rig.list.mouseDown (mouseAt (rig.list, c.x, c.y, mods));
            rig.list.mouseUp (mouseAt (rig.list, c.x, c.y, mods));

            EXPECT_EQ (rig.list.selectedRow, c.expectedRow) << c.x << "," << c.y;
            EXPECT_EQ (rig.listener.events, c.events) << c.x << "," << c.y;
        }
    }

    TEST (PresetList, ScrollStripStepsAndRepeatsUntilTheRelease)
    {
        ListRig rig;
        // At top 0 the thumb sits high, so y 500 is below it: one step happens at once and the
        // timer takes over.
        rig.list.mouseDown (mouseAt (rig.list, 315, 500));     // below the thumb
        EXPECT_EQ (rig.list.topRow, 1);
        EXPECT_TRUE (rig.list.isTimerRunning());

        // 400 ticks are more than the 285 steps needed, so the test shows the repeat stops at the
        // last page.
        for (int i = 0; i < 400; ++i)
            rig.list.timerCallback();

        EXPECT_EQ (rig.list.topRow, 285) << "stops at the last page";
        rig.list.mouseUp (mouseAt (rig.list, 315, 500));
        EXPECT_FALSE (rig.list.isTimerRunning());

        // Above the thumb (which now sits at the bottom): up by one.
        rig.list.mouseDown (mouseAt (rig.list, 315, 5));
        EXPECT_EQ (rig.list.topRow, 284);
        rig.list.timerCallback();
        EXPECT_EQ (rig.list.topRow, 283);
        rig.list.mouseUp (mouseAt (rig.list, 315, 5));
        EXPECT_TRUE (rig.listener.events.empty()) << "scrolling selects nothing";
    }

    TEST (PresetList, ThumbDragAndWheel)
    {
        ListRig rig;
        // Pressing 20 pixels below the thumb's top lands on the thumb itself rather than on the
        // strip around it.
        const int thumbMiddle = rig.list.thumbTop + 20;
        rig.list.mouseDown (mouseAt (rig.list, 315, thumbMiddle));
        EXPECT_TRUE (rig.list.thumbDragActive);

        // Dragging far past either end clamps the top to the range 0..285.
        rig.list.mouseDrag (mouseAt (rig.list, 315, 600));
        EXPECT_EQ (rig.list.topRow, 285);
        rig.list.mouseDrag (mouseAt (rig.list, 315, -50));
        EXPECT_EQ (rig.list.topRow, 0);
        rig.list.mouseUp (mouseAt (rig.list, 315, -50));

        // A negative wheel delta scrolls down one row and a positive one scrolls up. The second
        // upward step from 0 is clamped away.
        wheelAt (rig.list, 100, 100, -0.5f);
        EXPECT_EQ (rig.list.topRow, 1);
        wheelAt (rig.list, 100, 100, 0.5f);
        wheelAt (rig.list, 100, 100, 0.5f);
        EXPECT_EQ (rig.list.topRow, 0);

        // A shown row, then the thumb back to where it was before: the list follows.
        rig.list.scrollTo (5);
        rig.list.showRow (200);
        rig.list.scrollTo (5);
        EXPECT_EQ (rig.list.topRow, 5);

        // With every row visible the wheel does nothing.
        rig.list.setBounds (0, 0, 334, 300 * 34);
        wheelAt (rig.list, 100, 100, -0.5f);
        wheelAt (rig.list, 100, 100, 0.5f);
        EXPECT_EQ (rig.list.topRow, 5);
    }

    TEST (PresetList, DraggingARowPastTheEdgesScrolls)
    {
        ListRig rig;
        // y = 14 * 34 + 5 = 481 falls in row 14, the last visible one.
        rig.list.mouseDown (mouseAt (rig.list, 100, 14 * 34 + 5));
        ASSERT_EQ (rig.list.selectedRow, 14);
        // Each drag event below the bottom edge scrolls one row, so two drags give top 2, and one
        // drag above the top brings it back to 1.
        rig.list.mouseDrag (mouseAt (rig.list, 100, 600));
        rig.list.mouseDrag (mouseAt (rig.list, 100, 600));
        EXPECT_EQ (rig.list.topRow, 2);
        rig.list.mouseDrag (mouseAt (rig.list, 100, -10));
        EXPECT_EQ (rig.list.topRow, 1);
        EXPECT_EQ (rig.list.selectedRow, 14) << "the selection stays";
        EXPECT_EQ (rig.listener.events, std::vector<int> { 65 });
    }

    TEST (PresetList, DoubleClickActivates)
    {
        ListRig rig;
        // y 40 falls in the second visible row; a double click counts exactly one activation.
        rig.list.mouseDoubleClick (mouseAt (rig.list, 100, 40));
        EXPECT_EQ (rig.listener.activations, 1);
    }

    TEST (PresetList, RowTexts)
    {
        ListRig rig;
        auto& bank = *rig.processor.model.presetBank;
        bank.setProgramName (0, "FIRST");
        bank.setCategory (0, 3);
        // The trailing spaces are stored here so the test can show that rowTexts trims them. The
        // numbers shown are 1-based, so program 299 reads "300".
        bank.setProgramName (299, "LAST ONE    ");
        bank.setCategory (299, 9);
        bank.setProgramName (1, "B");

        const auto first = rig.list.rowTexts (0);
        EXPECT_EQ (first.number, "1");
        EXPECT_EQ (first.name, "FIRST");
        EXPECT_EQ (first.category, categoryName (rig.processor.model.secondModel, 3));

        const auto last = rig.list.rowTexts (299);
        EXPECT_EQ (last.number, "300");
        EXPECT_EQ (last.name, "LAST ONE");
        EXPECT_EQ (last.category, "*/*");

        // The picture is 298 by 34. Its middle pixel (150, 17) is compared within a tolerance of 8
        // to tell the selected plate from the plain one.
        const auto picture = rig.list.renderRow (0, true);
        EXPECT_EQ (picture.getWidth(), 298);
        EXPECT_EQ (picture.getHeight(), 34);
        EXPECT_TRUE (pixelIs (picture, 150, 17, juce::Colour (0xff7b7f95), 8)) << "selected plate";
        EXPECT_TRUE (pixelIs (rig.list.renderRow (1, false), 150, 17, juce::Colour (0xff3b3b43), 8)) << "plain plate";
    }

    TEST (PresetList, CopyBankFromFillsMissingBytesWithZero)
    {
        ListRig rig;
        // Only the first 10 programs of this bank are filled. After the copy, programs 10..299
        // must be 316 zero bytes each, and the whole image stays at 300 * 316 = 94800 bytes.
        Bank_Program shortBank ({}, false);
        const auto program = makeProgram (3);

        for (int i = 0; i < 10; ++i)
            shortBank.setProgramFromBlock (i, program);

        rig.list.copyBankFrom (shortBank);

        auto& presets = *rig.processor.model.presetBank;
        EXPECT_EQ (presets.getProgramBlock (9), program);
        EXPECT_EQ (presets.getProgramBlock (10), juce::MemoryBlock (316, true));
        EXPECT_EQ (presets.getProgramBlock (299), juce::MemoryBlock (316, true));
        EXPECT_EQ (presets.getImageSize(), 94800);
    }

    TEST (PresetList, DataFilesReplaceAllPresetsOrNothing)
    {
        ListRig rig;
        auto& presets = *rig.processor.model.presetBank;
        const auto before = presets.getImageData();

        // The good file holds 300 records of 316 bytes, 94800 bytes in all. The bad file below is
        // cut to its first 1000 bytes.
        juce::MemoryBlock data;
        for (int i = 0; i < 300; ++i)
        {
            const auto program = makeProgram (i);
            data.append (program.getData(), program.getSize());
        }

        const auto folder = testHome().getChildFile ("data");
        const auto good = folder.getChildFile ("good.zqdat");
        const auto bad = folder.getChildFile ("bad.zqdat");
        ASSERT_TRUE (FileIO::replaceFileContent (good, data.getData(), data.getSize()));
        ASSERT_TRUE (FileIO::replaceFileContent (bad, data.getData(), 1000));

        // The modal answers chooser calls in the order queued here: cancel, then the bad file,
        // then the good one. The three load calls below consume them in that order.
        ScriptedModal modal;
        modal.cancelChooser();
        modal.answerChooser (bad);
        modal.answerChooser (good);

        // Each failed load must leave the preset image byte for byte as it was, so a bad file
        // replaces nothing.
        EXPECT_FALSE (rig.list.loadProgramBankFile());
        EXPECT_TRUE (rig.list.lastLoadProblem.isEmpty()) << "cancelled";
        EXPECT_FALSE (rig.list.loadProgramBankFile());
        EXPECT_EQ (rig.list.lastLoadProblem, "bad.zqdat is not a Zorvalin data file.");
        EXPECT_EQ (presets.getImageData(), before);

        EXPECT_TRUE (rig.list.loadProgramBankFile());
        EXPECT_EQ (presets.getProgramBlock (123), makeProgram (123));
        // The first chooser shown, the one that was cancelled, records the title checked here.
        EXPECT_EQ (modal.shownChoosers[0].title, "Load Zorvalin Data");
    }
}
