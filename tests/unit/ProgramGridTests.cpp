// The program grid over crafted device-bank mirrors: its filter, what every row shows, what a press
// reports, and how far the wheel, the thumb and drags past the edges may scroll.

#include <gtest/gtest.h>

#include "library/GlsGrid.h"
#include "support/BankViewSupport.h"
#include "support/TestSupport.h"

using namespace brevix::test;

namespace
{
    // A bank-view grid of ten whole rows over the crafted mirror.
    struct GridRig
    {
        // Loads the crafted mirror into the processor's model and picks the first model, whose
        // category names the row texts use. Ten rows of bankViewRowHeight make the grid 340 pixels
        // tall, and the recorder captures every report.
        explicit GridRig (int visibleRows = 10)
        {
            loadCraftedMirror (processor.model);
            processor.model.secondModel = false;
            grid.configure (GlsGrid::bankViewRowHeight);
            grid.setBounds (0, 0, 336, visibleRows * GlsGrid::bankViewRowHeight);
            grid.addListener (&recorder);
        }

        // Members are built in declaration order. The grid takes the processor's address, so the
        // processor has to come first.
        BrevixAudioProcessor processor;
        GlsGrid grid { &processor };
        GridRecorder recorder;
    };

    // Copies the grid's row-to-program map, rowIndex, so it can be compared with a vector of
    // program numbers.
    std::vector<int> rowsOf (const GlsGrid& grid)
    {
        return { grid.rowIndex.begin(), grid.rowIndex.end() };
    }

    // The program numbers 0 to count - 1 that pass keep, in rising order: the rows a filter should
    // yield over 300 programs.
    std::vector<int> programsWhere (std::function<bool (int)> keep, int count = 300)
    {
        std::vector<int> result;

        for (int n = 0; n < count; ++n)
            if (keep (n))
                result.push_back (n);

        return result;
    }

    //==========================================================================
    TEST (ProgramGrid, FilterOverACraftedMirror)
    {
        // Mode 0 lists every program, mode 1 lists only the programs of the given category, and
        // any other mode lists none.
        struct Case { const char* what; int mode, category; std::vector<int> rows; };

        // Category 6 occurs only in programs 7, 100 and 299 of the crafted mirror, and category 7
        // occurs in none.
        const Case cases[] = {
            { "all", 0, 0, programsWhere ([] (int) { return true; }) },
            { "one category", 1, 3, programsWhere ([] (int n) { return craftedCategory (n) == 3; }) },
            { "a rare category", 1, 6, { 7, 100, 299 } },
            { "a category with no programs", 1, 7, {} },
            { "an unknown mode", 2, 0, {} },
            { "all, whatever the category", 0, 5, programsWhere ([] (int) { return true; }) },
        };

        GridRig rig;

        for (const auto& c : cases)
        {
            // A selection and a scroll are set before each filter, so the test sees setFilter
            // clear the selection and return to the top.
            rig.grid.selectRow (2);
            rig.grid.setScrollPosition (1);
            rig.grid.setFilter (c.mode, c.category);

            EXPECT_EQ (rowsOf (rig.grid), c.rows) << c.what;
            EXPECT_EQ (rig.grid.rowCount, (int) c.rows.size()) << c.what;
            EXPECT_EQ (rig.grid.filterMode, c.mode) << c.what;
            EXPECT_EQ (rig.grid.filterCategory, c.category) << c.what;
            EXPECT_EQ (rig.grid.selectedRow, -1) << c.what;
            EXPECT_EQ (rig.grid.topRow, 0) << c.what;
            EXPECT_EQ (rig.grid.scrollPosition, 0) << c.what;
        }

        EXPECT_TRUE (rig.recorder.reports.empty()) << "filtering reports nothing";
    }

    TEST (ProgramGrid, FilterOverAShortMirrorCountsMissingBytesAsZero)
    {
        GridRig rig;

        // 250 whole programs and the first ten bytes of the next one.
        auto& mirror = *rig.processor.model.deviceBank;
        mirror.clearImage();
        const auto programs = craftedPrograms (251);
        // 250 * 316 + 10 bytes is 250 whole programs plus ten bytes of program 250. That is too
        // short to reach its category, so programs 250 to 299 read as category 0.
        mirror.setProgramBytes (0, static_cast<const juce::uint8*> (programs.getData()), 250 * 316 + 10);

        rig.grid.setFilter (1, 0);
        auto expected = programsWhere ([] (int n) { return n >= 250 || craftedCategory (n) == 0; });
        EXPECT_EQ (rowsOf (rig.grid), expected);

        // Category 1 then lists only whole programs below 250.
        rig.grid.setFilter (1, 1);
        EXPECT_EQ (rowsOf (rig.grid), programsWhere ([] (int n) { return n < 250 && craftedCategory (n) == 1; }));

        // An empty mirror: everything reads as category 0.
        mirror.clearImage();
        // After clearImage the grid still lists 300 programs, and all of them read as category 0.
        rig.grid.setFilter (1, 0);
        EXPECT_EQ (rig.grid.rowCount, 300);
        rig.grid.setFilter (1, 2);
        EXPECT_EQ (rig.grid.rowCount, 0);
    }

    TEST (ProgramGrid, SelectedProgramSurvivesFiltering)
    {
        GridRig rig;
        // y = 3 * 34 + 5 lands inside the fourth 34-pixel row, which shows program 3.
        rig.grid.mouseDown (mouseAt (rig.grid, 100, 3 * 34 + 5));
        ASSERT_EQ (rig.grid.selectedProgram, 3);

        // Program 3 is not in category 6, so its row goes away but selectedProgram keeps 3.
        rig.grid.setFilter (1, 6);
        EXPECT_EQ (rig.grid.selectedProgram, 3);
        EXPECT_EQ (rig.grid.selectedRow, -1);
    }

    //==========================================================================
    TEST (ProgramGrid, RowTexts)
    {
        struct Case
        {
            const char* what;
            CraftedProgram program;
            bool secondModel;
            int slot;
            GlsGrid::RowTexts expected;
        };

        // Builds a RowTexts in the order number, name, category, revDelay, modFx, preFx, arp,
        // tempo.
        const auto texts = [] (const char* number, const char* name, const char* category, const char* rev,
                               const char* mod, const char* pre, const char* arp, const char* tempo)
        {
            return GlsGrid::RowTexts { number, name, category, rev, mod, pre, arp, tempo };
        };

        const Case cases[] = {
            { "first slot", { "BRASS/STR", 3, 0, 0, 0, 1, 300 }, false, 0,
              texts ("001", "BRASS/STR", "BRASS", "HALL", "FLAN", "DIST", "ARP", "300 BPM") },
            { "second model's category", { "BRASS/STR", 3, 0, 0, 0, 1, 300 }, true, 0,
              texts ("001", "BRASS/STR", "PAD/AIRY", "HALL", "FLAN", "DIST", "ARP", "300 BPM") },
            { "slot 10, last effect names", { "ROOM", 7, 5, 5, 5, 0, 95 }, false, 9,
              texts ("010", "ROOM", "SE/VOC", "BPMD", "ROTR", "TONE", "", "95 BPM") },
            { "second model's last category", { "ROOM", 7, 1, 2, 3, 0, 95 }, true, 99,
              texts ("100", "ROOM", "MISC", "ROOM", "UVIB", "EP.A", "", "95 BPM") },
            { "unknown category and effects", { "X", 8, 6, 7, 200, 255, 0 }, false, 299,
              texts ("300", "X", "*/*", "", "", "", "ARP", "0 BPM") },
            { "full name, middle effects", { "ABCDEFGHIJKL", 4, 2, 3, 4, 0, 65535 }, false, 150,
              texts ("151", "ABCDEFGHIJKL", "STRINGS", "PLAT", "TREM", "GT.A", "", "65535 BPM") },
            { "second model's other names", { "Pad", 4, 3, 4, 2, 0, 120 }, true, 200,
              texts ("201", "Pad", "BELL/DY", "TAPE", "PHAS", "RMOD", "", "120 BPM") },
        };

        for (const auto& c : cases)
        {
            GridRig rig;
            rig.processor.model.secondModel = c.secondModel;
            // Only the tested slot is rewritten; the rest of the crafted mirror stays as it was.
            rig.processor.model.deviceBank->setProgramFromBlock (c.slot, craft (c.program));

            // rowTexts takes a row index, which equals the slot when no filter is set.
            const auto t = rig.grid.rowTexts (c.slot);
            EXPECT_EQ (t.number, c.expected.number) << c.what;
            EXPECT_EQ (t.name, c.expected.name) << c.what;
            EXPECT_EQ (t.category, c.expected.category) << c.what;
            EXPECT_EQ (t.revDelay, c.expected.revDelay) << c.what;
            EXPECT_EQ (t.modFx, c.expected.modFx) << c.what;
            EXPECT_EQ (t.preFx, c.expected.preFx) << c.what;
            EXPECT_EQ (t.arp, c.expected.arp) << c.what;
            EXPECT_EQ (t.tempo, c.expected.tempo) << c.what;
        }
    }

    TEST (ProgramGrid, RowTextsFollowTheFilterAndTheMirror)
    {
        GridRig rig;
        // Category 6 lists programs 7, 100 and 299, so row 1 shows 101 and row 2 shows 300. Rows 3
        // and -1 have no program and give empty texts.
        rig.grid.setFilter (1, 6);
        EXPECT_EQ (rig.grid.rowTexts (1).number, "101");
        EXPECT_EQ (rig.grid.rowTexts (2).number, "300");
        EXPECT_EQ (rig.grid.rowTexts (3).number, "") << "no row past the list";
        EXPECT_EQ (rig.grid.rowTexts (-1).number, "");

        // The grid keeps no copy: a changed mirror shows at the next look.
        rig.processor.model.deviceBank->setProgramName (100, "RENAMED");
        EXPECT_EQ (rig.grid.rowTexts (1).name, "RENAMED");

        // A program past the end of a short mirror reads as zeros.
        rig.grid.setFilter (0, 0);
        auto& mirror = *rig.processor.model.deviceBank;
        mirror.clearImage();
        // Program 42 after clearImage shows number 043, and every other column reads as a zero
        // program. Category 0 shows SYNTH, and effect 0 gives HALL, FLAN and DIST on the first
        // model.
        const auto t = rig.grid.rowTexts (42);
        EXPECT_EQ (t.number, "043");
        EXPECT_EQ (t.name, "");
        EXPECT_EQ (t.category, "SYNTH");
        EXPECT_EQ (t.revDelay + t.modFx + t.preFx, "HALLFLANDIST");
        EXPECT_EQ (t.arp, "");
        EXPECT_EQ (t.tempo, "0 BPM");
    }

    //==========================================================================
    struct PressCase
    {
        const char* what;
        int filterCategory;     // -1 all programs
        int topRow;
        int x, y;
        bool right;
        // The reports expected in order, each given as code, program and row.
        std::vector<GridReport> reports;
        // Whether the press starts a drag of the list or of the scroll thumb.
        bool listDrag, thumbDrag;
    };

    TEST (ProgramGrid, PressCodes)
    {
        // A left press reports 91 with program and row; with topRow 40, y 34 gives row 41. A right
        // press adds 90 left of x 190 (number and name columns) and 88 from x 190 through at least
        // x 282. A press under a short list picks its last row. An empty list reports nothing but
        // still starts a list drag. Presses at x 0 and x 304 start nothing, and x 320 starts a
        // thumb drag.
        const PressCase cases[] = {
            { "left press on a row", -1, 0, 100, 3 * 34 + 5, false, { { 91, 3, 3 } }, true, false },
            { "left press on a scrolled row", -1, 40, 100, 34, false, { { 91, 41, 41 } }, true, false },
            { "right press on the name column", -1, 0, 189, 40, true, { { 91, 1, 1 }, { 90, 1, 1 } }, true, false },
            { "right press on the category column", -1, 0, 190, 40, true, { { 91, 1, 1 }, { 88, 1, 1 } }, true, false },
            { "right press at the row's end", -1, 0, 282, 5, true, { { 91, 0, 0 }, { 88, 0, 0 } }, true, false },
            { "right press on the number column", -1, 0, 1, 5, true, { { 91, 0, 0 }, { 90, 0, 0 } }, true, false },
            { "press below the last row of a short list", 6, 0, 100, 300, false, { { 91, 299, 2 } }, true, false },
            { "right press below the last row", 6, 0, 200, 300, true, { { 91, 299, 2 }, { 88, 299, 2 } }, true, false },
            { "left press on an empty grid", 7, 0, 100, 5, false, {}, true, false },
            { "right press on an empty grid", 7, 0, 100, 5, true, {}, true, false },
            { "press at the left edge", -1, 0, 0, 5, true, {}, false, false },
            { "press on the scroll bar's edge", -1, 0, 304, 5, true, {}, false, false },
            { "press on the scroll bar", -1, 0, 320, 5, true, {}, false, true },
        };

        for (const auto& c : cases)
        {
            GridRig rig;

            if (c.filterCategory >= 0)
                rig.grid.setFilter (1, c.filterCategory);

            // setScrollPosition moves topRow straight to the given row, as the assert confirms, so
            // presses map to rows counted from there.
            rig.grid.setScrollPosition (c.topRow);
            ASSERT_EQ (rig.grid.topRow, c.topRow) << c.what;

            rig.grid.mouseDown (c.right ? rightMouseAt (rig.grid, c.x, c.y) : mouseAt (rig.grid, c.x, c.y));
            EXPECT_EQ (rig.recorder.reports, c.reports) << c.what;
            EXPECT_EQ (rig.grid.draggingList, c.listDrag) << c.what;
            EXPECT_EQ (rig.grid.draggingThumb, c.thumbDrag) << c.what;

            // Every report passes this grid as its sender.
            for (auto* g : rig.recorder.grids)
                EXPECT_EQ (g, &rig.grid);
        }
    }

    TEST (ProgramGrid, ListenersAreCalledLastAddedFirstAndOnce)
    {
        struct Order final : GridListener
        {
            Order (std::vector<int>& l, int i) : log (l), id (i) {}
            void gridAction (GlsGrid*) override { log.push_back (id); }
            std::vector<int>& log;
            int id;
        };

        GridRig rig;
        std::vector<int> log;
        Order a (log, 1), b (log, 2);
        rig.grid.addListener (&a);
        rig.grid.addListener (&b);
        // Adding a a second time leaves a single registration, so a is called only once.
        rig.grid.addListener (&a);

        rig.grid.moveSelection (1);
        // b, added last, is called before a, and the rig's recorder also gets one report.
        EXPECT_EQ (log, (std::vector<int> { 2, 1 }));
        EXPECT_EQ (rig.recorder.reports.size(), 1u);
    }

    TEST (ProgramGrid, AListenerMayDeleteTheGrid)
    {
        struct Closer final : GridListener
        {
            // Destroys the grid from inside the grid's own report.
            void gridAction (GlsGrid*) override { ++calls; grid.reset(); }
            std::unique_ptr<GlsGrid> grid;
            int calls = 0;
        };

        BrevixAudioProcessor processor;
        Closer closer;
        // A default-built processor with no crafted mirror loaded; the press on row 0 still
        // reports.
        closer.grid = std::make_unique<GlsGrid> (&processor);
        auto* grid = closer.grid.get();
        grid->configure (GlsGrid::bankViewRowHeight);
        grid->setBounds (0, 0, 336, 340);
        grid->addListener (&closer);

        // A right press would report twice; the grid stops once it is gone.
        grid->mouseDown (rightMouseAt (*grid, 200, 5));
        // A single call proves the grid made no second report (88 for x 200) after it was deleted.
        EXPECT_EQ (closer.calls, 1);
        EXPECT_EQ (closer.grid, nullptr);
    }

    TEST (ProgramGrid, ArrowSteps)
    {
        GridRig rig;

        rig.grid.moveSelection (-1);
        EXPECT_TRUE (rig.recorder.reports.empty()) << "-1 with no selection does nothing";

        // +1 with no selection picks row 0. The fourth step, -1 on row 0, reports nothing, so four
        // steps give three reports.
        rig.grid.moveSelection (1);
        rig.grid.moveSelection (1);
        rig.grid.moveSelection (-1);
        rig.grid.moveSelection (-1);
        EXPECT_EQ (rig.recorder.reports, (std::vector<GridReport> { { 91, 0, 0 }, { 91, 1, 1 }, { 91, 0, 0 } }));

        rig.grid.setFilter (1, 6);
        // Row 2 is the last of category 6's three rows.
        rig.grid.selectRow (2);
        rig.recorder.reports.clear();
        rig.grid.moveSelection (1);
        EXPECT_TRUE (rig.recorder.reports.empty()) << "+1 on the last row does nothing";
        rig.grid.moveSelection (-1);
        // Stepping up from row 2 gives row 1, which is program 100.
        EXPECT_EQ (rig.recorder.reports, (std::vector<GridReport> { { 91, 100, 1 } }));

        // Category 7 is empty, so +1 adds nothing to the one report already recorded.
        rig.grid.setFilter (1, 7);
        rig.grid.moveSelection (1);
        EXPECT_EQ (rig.recorder.reports.size(), 1u) << "an empty grid has nothing to step to";
    }

    TEST (ProgramGrid, ArrowStepsKeepTheSelectionInSight)
    {
        GridRig rig;
        const int visible = rig.grid.visibleRows();
        ASSERT_GT (visible, 1);

        rig.grid.selectRow (0);

        // From row 0, ten steps of +1 reach row 10, one past row 9, the last row in view.
        for (int i = 0; i < visible; ++i)
            rig.grid.moveSelection (1);

        EXPECT_EQ (rig.grid.selectedRow, visible);
        EXPECT_EQ (rig.grid.topRow, 1) << "one row past the foot scrolls by one";
        EXPECT_EQ (rig.grid.scrollPosition, 1) << "the thumb follows";

        for (int i = 0; i < visible; ++i)
            rig.grid.moveSelection (-1);

        EXPECT_EQ (rig.grid.selectedRow, 0);
        EXPECT_EQ (rig.grid.topRow, 0);

        // selectRow (150) brings row 150 to the top, and scrolling back to 0 then leaves it out of
        // sight.
        rig.grid.selectRow (150);
        rig.grid.setScrollPosition (0);            // the wheel took the selection out of sight
        rig.grid.moveSelection (1);
        EXPECT_EQ (rig.grid.selectedRow, 151);
        // The step scrolls just enough to show row 151 at the foot: 151 - 10 + 1 = 142.
        EXPECT_EQ (rig.grid.topRow, 151 - visible + 1);
    }

    TEST (ProgramGrid, SelectRowScrollsItIntoViewWithoutReporting)
    {
        struct Case { int row; int selected; int top; };
        // selectRow puts the row at the top, but topRow never passes 300 - 10 = 290, so rows 295
        // and 299 leave it at 290. -1 and 300 clear the selection and keep the scroll where it
        // was.
        const Case cases[] = { { 0, 0, 0 }, { 5, 5, 5 }, { 289, 289, 289 }, { 290, 290, 290 },
                               { 295, 295, 290 }, { 299, 299, 290 }, { -1, -1, 290 }, { 300, -1, 290 } };

        GridRig rig;

        for (const auto& c : cases)
        {
            rig.grid.selectRow (c.row);
            EXPECT_EQ (rig.grid.selectedRow, c.selected) << c.row;
            EXPECT_EQ (rig.grid.topRow, c.top) << c.row;
            EXPECT_EQ (rig.grid.scrollPosition, c.top) << c.row << ": the thumb follows";
        }

        EXPECT_TRUE (rig.recorder.reports.empty());
        EXPECT_EQ (rig.grid.selectedProgram, 0);
        // Without a filter, a program's row is its own number.
        EXPECT_EQ (rig.grid.rowOfProgram (150), 150);

        rig.grid.setFilter (1, 6);
        // With category 6, program 100 is row 1, and program 101, which is not listed, gives -1.
        EXPECT_EQ (rig.grid.rowOfProgram (100), 1);
        EXPECT_EQ (rig.grid.rowOfProgram (101), -1);
    }

    //==========================================================================
    // The scroll limits with ten visible rows: 300 rows never start past row 290, a short list
    // never scrolls.
    TEST (ProgramGrid, WheelLimits)
    {
        GridRig rig;
        ASSERT_EQ (rig.grid.visibleRows(), 10);

        // A positive delta scrolls up and a negative one scrolls down.
        wheelAt (rig.grid, 100, 5, 0.5f);
        EXPECT_EQ (rig.grid.topRow, 0) << "the wheel at the top stays";

        wheelAt (rig.grid, 100, 5, -0.1f);
        EXPECT_EQ (rig.grid.topRow, 1);
        wheelAt (rig.grid, 100, 5, -20.0f);
        EXPECT_EQ (rig.grid.topRow, 2) << "one row per event, whatever the delta";
        wheelAt (rig.grid, 100, 5, 0.0f);
        EXPECT_EQ (rig.grid.topRow, 2);
        // y -1 lies above the grid's top edge.
        wheelAt (rig.grid, 100, -1, -1.0f);
        EXPECT_EQ (rig.grid.topRow, 2) << "an event above the grid is ignored";

        // 400 steps are far more than needed to reach the limit of 290.
        for (int i = 0; i < 400; ++i)
            wheelAt (rig.grid, 100, 5, -1.0f);

        EXPECT_EQ (rig.grid.topRow, 290);
        EXPECT_EQ (rig.grid.scrollPosition, 290);

        wheelAt (rig.grid, 100, 5, 1.0f);
        EXPECT_EQ (rig.grid.topRow, 289) << "one step back from the bottom moves at once";

        rig.grid.setFilter (1, 6);
        // Three rows fit within ten, so the wheel has nothing to scroll.
        wheelAt (rig.grid, 100, 5, -1.0f);
        EXPECT_EQ (rig.grid.topRow, 0);
    }

    TEST (ProgramGrid, ThumbDragLimits)
    {
        struct Case { int y; int top; };

        // track = 340 - 31 = 309 pixels for 290 rows: the pointer sits at the thumb's lower end.
        const Case cases[] = { { 0, 0 }, { 31, 0 }, { 32, 0 }, { 33, 1 }, { 31 + 154, 144 }, { 339, 289 },
                               { 341, 290 }, { 5000, 290 }, { -50, 0 } };

        GridRig rig;
        // A press at x 320 on the scroll bar starts a thumb drag, which mouseDrag then follows.
        rig.grid.mouseDown (mouseAt (rig.grid, 320, 5));
        ASSERT_TRUE (rig.grid.draggingThumb);

        for (const auto& c : cases)
        {
            // The cases fit topRow = (y - 31) * 290 / 309, rounded down and held to 0..290. y 185
            // gives 154 * 290 / 309 = 144.5, shown as 144. y 33 gives 1.9, shown as 1. y 341 gives
            // 290.9, held at 290.
            rig.grid.mouseDrag (mouseAt (rig.grid, 320, c.y));
            EXPECT_EQ (rig.grid.topRow, c.top) << c.y;
            EXPECT_LE (rig.grid.topRow, 290);
        }

        EXPECT_TRUE (rig.recorder.reports.empty()) << "scrolling selects nothing";

        rig.grid.setFilter (1, 6);
        // With the three-row list, the thumb drag cannot move the top row.
        rig.grid.mouseDown (mouseAt (rig.grid, 320, 5));

        for (int y : { 100, 340, 5000 })
        {
            rig.grid.mouseDrag (mouseAt (rig.grid, 320, y));
            EXPECT_EQ (rig.grid.topRow, 0) << y;
        }
    }

    TEST (ProgramGrid, EdgeDragLimits)
    {
        GridRig rig;
        // A press on row 0 starts a list drag. Its selection report is cleared, so only reports
        // caused by dragging would remain.
        rig.grid.mouseDown (mouseAt (rig.grid, 100, 5));
        rig.recorder.reports.clear();

        rig.grid.mouseDrag (mouseAt (rig.grid, 100, 200));
        EXPECT_EQ (rig.grid.topRow, 0) << "a drag inside the grid does not scroll";

        // y 341 is one pixel below the 340-pixel grid. Each drag event below the grid scrolls one
        // row, however far below it is.
        rig.grid.mouseDrag (mouseAt (rig.grid, 100, 341));
        rig.grid.mouseDrag (mouseAt (rig.grid, 100, 900));
        EXPECT_EQ (rig.grid.topRow, 2) << "one row per drag event below the grid";

        for (int i = 0; i < 400; ++i)
            rig.grid.mouseDrag (mouseAt (rig.grid, 100, 341));

        EXPECT_EQ (rig.grid.topRow, 290);
        EXPECT_EQ (rig.grid.scrollPosition, 290);

        // y -1 is above the grid, so three events scroll up three rows, from 290 to 287.
        for (int i = 0; i < 3; ++i)
            rig.grid.mouseDrag (mouseAt (rig.grid, 100, -1));

        EXPECT_EQ (rig.grid.topRow, 287);

        // The wheel starts where the drag left the view.
        wheelAt (rig.grid, 100, 5, -1.0f);
        // 288 is one row past where the drags stopped.
        EXPECT_EQ (rig.grid.topRow, 288);

        for (int i = 0; i < 400; ++i)
            rig.grid.mouseDrag (mouseAt (rig.grid, 100, -1));

        EXPECT_EQ (rig.grid.topRow, 0);
        // Scrolling by drag changes no selection and reports nothing.
        EXPECT_TRUE (rig.recorder.reports.empty());

        rig.grid.setFilter (1, 6);
        rig.grid.mouseDown (mouseAt (rig.grid, 100, 5));
        rig.grid.mouseDrag (mouseAt (rig.grid, 100, 341));
        EXPECT_EQ (rig.grid.topRow, 0) << "a short list does not scroll";
    }

    TEST (ProgramGrid, GrowingGridStaysFull)
    {
        GridRig rig;
        rig.grid.setScrollPosition (290);
        // At 20 rows of 34 pixels, the top moves back to 300 - 20 = 280. The view stays full, and
        // row 299 (program 300) sits at the bottom.
        rig.grid.setSize (336, 20 * 34);
        EXPECT_EQ (rig.grid.topRow, 280);
        EXPECT_EQ (rig.grid.rowTexts (rig.grid.topRow + 19).number, "300");

        // A zero height shows no rows, yet a press at y 5 still reports one selection.
        rig.grid.setSize (336, 0);
        EXPECT_EQ (rig.grid.visibleRows(), 0);
        rig.grid.mouseDown (mouseAt (rig.grid, 100, 5));
        EXPECT_EQ (rig.recorder.reports.size(), 1u) << "a grid with no visible rows still takes a press";
    }

    //==========================================================================
    TEST (ProgramGrid, PaintsRowsTextsSelectionAndScrollBar)
    {
        GridRig rig;
        // selectRow brings row 1 to the top. Scrolling back to 0 then places it second, at y 34,
        // with row 0 above it.
        rig.grid.selectRow (1);
        ASSERT_EQ (rig.grid.topRow, 1) << "the selected row comes to the top";
        rig.grid.setScrollPosition (0);

        const auto image = paintToImage (rig.grid);

        // Texts are light on the dark rows.
        EXPECT_GT (brightShare (image, { 36, 2, 150, 16 }), 0.03f) << "the first row's name";
        // The rectangles at x 36 hold the name column of the first row and of the tenth row, at y
        // 9 * 34 + 2.
        EXPECT_GT (brightShare (image, { 36, 9 * 34 + 2, 150, 16 }), 0.03f) << "the tenth row's name";

        // The selected row: a light fill with dark texts.
        EXPECT_TRUE (pixelIs (image, 281, 34 + 3, juce::Colour (0xffffffff), 20));
        // The selected row is the second one, y 34 to 67, so x 281 and the name rectangle both
        // fall inside it.
        EXPECT_LT (brightShare (image, { 36, 34 + 4, 80, 14 }, 0.2f), 0.9f) << "its name in black";

        // Slot outlines in grey at each row's top.
        EXPECT_TRUE (pixelIs (image, 150, 3 * 34, juce::Colour (0xff7a7a7a), 4));

        // The scroll bar's body, and the thumb at the top.
        EXPECT_TRUE (pixelIs (image, 305, 300, juce::Colour (0xff1f2224), 6));
        // x 308 at y 15 falls on the thumb, which sits at the top for scroll position 0, while x
        // 316 at y 200 is on the dark body below it.
        EXPECT_GT (image.getPixelAt (308, 15).getPerceivedBrightness(), 0.3f);
        EXPECT_LT (image.getPixelAt (316, 200).getPerceivedBrightness(), 0.2f);
    }

    TEST (ProgramGrid, EmptyGridShowsSlotsWithoutTextsOrThumb)
    {
        GridRig rig;
        // Category 7 has no programs, so every slot is empty.
        rig.grid.setFilter (1, 7);
        const auto empty = paintToImage (rig.grid);

        for (int i = 0; i < 10; ++i)
        {
            // None of the ten slots has texts, yet each keeps its outline at its top edge and an
            // opaque texture in its middle.
            EXPECT_EQ (brightShare (empty, { 2, i * 34 + 2, 278, 30 }, 0.5f), 0.0f) << "row " << i;
            EXPECT_TRUE (pixelIs (empty, 100, i * 34, juce::Colour (0xff7a7a7a), 4)) << "row " << i;
            EXPECT_GT (empty.getPixelAt (100, i * 34 + 17).getAlpha(), 250) << "the texture of row " << i;
        }

        // x 318 lies in the scroll bar's column, so full transparency there means neither the body
        // nor the thumb is drawn.
        for (int y : { 5, 100, 300 })
            EXPECT_EQ (empty.getPixelAt (318, y).getAlpha(), 0) << "no scroll body or thumb at " << y;

        // A list shorter than the view also shows no scroll bar, and its texts only in its rows.
        rig.grid.setFilter (1, 6);
        const auto shortList = paintToImage (rig.grid);
        // Row 2, the last of category 6's three rows, has texts, and row 3 below it has none.
        EXPECT_GT (brightShare (shortList, { 36, 2 * 34 + 2, 150, 16 }), 0.03f);
        EXPECT_EQ (brightShare (shortList, { 2, 3 * 34 + 2, 278, 30 }, 0.5f), 0.0f);
        EXPECT_EQ (shortList.getPixelAt (318, 100).getAlpha(), 0);
    }
}
