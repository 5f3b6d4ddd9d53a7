// The list box: choosing, right clicks, scrolling by wheel, thumb and drag, and its painting.

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "support/WidgetTestSupport.h"
#include "widgets/GlsList.h"

using namespace brevix::test;

namespace
{
    // Copies the row, action code and column at the moment of each callback, then runs onChosen,
    // which lets a test act from inside the callback.
    struct Chooser final : public List_Listener
    {
        void listItemChosen (GlsList* list) override
        {
            reports.push_back ({ list->chosenRow, list->actionCode, list->clickedColumn });

            if (onChosen)
                onChosen();
        }

        struct Report
        {
            int row, code, column;
            bool operator== (const Report& o) const { return row == o.row && code == o.code && column == o.column; }
        };

        std::vector<Report> reports;
        std::function<void()> onChosen;
    };

    // 128 items, 10 visible rows of 26 pixels, columns 30, 50 and 100 wide.
    std::unique_ptr<GlsList> makeList (int items = 128)
    {
        // Bounds of 240 by 260 give ten rows of 26 pixels and a scroll bar whose presses begin
        // past x 222. items and itemCount are set separately and kept equal here.
        auto list = std::make_unique<GlsList> (nullptr);
        list->setLayoutDefaults();
        list->setColumnWidths ({ 30, 50, 100 });
        list->setDefaultColours();

        for (int i = 0; i < items; ++i)
            list->items.add ("TYPE " + juce::String (i));

        list->itemCount = items;
        list->setBounds (0, 0, 240, 260);
        return list;
    }

    //==========================================================================
    TEST (GlsList, UnconfiguredListPaintsAndTakesEventsSafely)
    {
        // A list with no size, row height or items has to paint and take a click, a drag and a
        // wheel without failing.
        GlsList list (nullptr);
        paintToImage (list);
        clickAt (list, 5, 5);
        list.mouseDrag (mouseAt (list, 300, 300));
        wheelAt (list, 5, 5, -1.0f);

        // a size but still no row height, and a height below the thumb's
        list.items.add ("A");
        list.itemCount = 1;
        list.setBounds (0, 0, 100, 20);
        paintToImage (list);
        list.mouseDown (mouseAt (list, 90, 5));
        list.mouseDrag (mouseAt (list, 90, 15));
        clickAt (list, 10, 10);
        wheelAt (list, 10, 10, 1.0f);

        // a row height, more items than rows, and still no travel for the thumb
        list.rowHeight = 10;
        // Row height 10 in 20 pixels gives two visible rows. With a thumb 31 tall the track has no
        // travel, so dragging the thumb leaves the position at 0.
        list.itemCount = 40;
        paintToImage (list);
        list.dragScrollThumb (100);
        EXPECT_EQ (list.visibleRows(), 2);
        EXPECT_EQ (list.scrollPosition, 0);
    }

    // Rows are y / 26, so y 25 is row 0 and y 26 row 1; with 3 items, a point below them chooses
    // the last. The chooser added twice still gets one report. x 100 lies past 30 + 50, in the
    // third column, hence column 2.
    TEST (GlsList, ClickChoosesTheRowUnderThePointer)
    {
        struct Case { int items; int y; int expectedRow; };
        const Case cases[] = {
            { 128, 0, 0 }, { 128, 25, 0 }, { 128, 26, 1 }, { 128, 259, 9 },
            { 3, 200, 2 },          // below the last item: the last item
        };

        for (const auto& c : cases)
        {
            auto list = makeList (c.items);
            Chooser chooser;
            list->addListener (&chooser);
            list->addListener (&chooser);

            list->mouseDown (mouseAt (*list, 100, c.y));
            ASSERT_EQ (chooser.reports.size(), 1u);
            EXPECT_EQ (chooser.reports[0], (Chooser::Report { c.expectedRow, 91, 2 })) << c.y;
            EXPECT_EQ (list->selectedRow, c.expectedRow);
            EXPECT_TRUE (list->draggingRows);
        }

        // an empty list chooses nothing but still repaints
        auto list = makeList (0);
        Chooser chooser;
        list->addListener (&chooser);
        RepaintProbe probe (*list);
        list->mouseDown (mouseAt (*list, 100, 10));
        EXPECT_TRUE (chooser.reports.empty());
        EXPECT_GT (probe.count(), 0);
    }

    // Scrolled to 20, y 60 is row 20 + 60 / 26 = 22. A right click reports twice: first the plain
    // choice with 91, then the same row with 88 in column 2 or 90 elsewhere. x 30, on the first
    // column's edge, counts as column 0, and so does x 200, past all three.
    TEST (GlsList, RightClickReportsTheRowThenTheColumnAction)
    {
        struct Case { int x; int column; int code; };
        const Case cases[] = { { 100, 2, 88 }, { 40, 1, 90 }, { 10, 0, 90 }, { 30, 0, 90 }, { 200, 0, 90 } };

        for (const auto& c : cases)
        {
            auto list = makeList();
            list->setScrollPosition (20);
            Chooser chooser;
            list->addListener (&chooser);

            list->mouseDown (rightMouseAt (*list, c.x, 60));

            const std::vector<Chooser::Report> expected { { 22, 91, c.column }, { 22, c.code, c.column } };
            EXPECT_EQ (chooser.reports, expected) << c.x;
        }
    }

    // x 0 and x 222 start neither a row drag nor a thumb drag. x 223 starts a thumb drag and
    // chooses no row.
    TEST (GlsList, ThePressOnTheBoundaryStartsNothing)
    {
        auto list = makeList();
        Chooser chooser;
        list->addListener (&chooser);

        for (int x : { 0, 240 - 18 })
        {
            list->mouseDown (mouseAt (*list, x, 50));
            EXPECT_FALSE (list->draggingRows) << x;
            EXPECT_FALSE (list->draggingThumb) << x;
        }

        list->mouseDown (mouseAt (*list, 240 - 17, 50));
        EXPECT_TRUE (list->draggingThumb);
        EXPECT_TRUE (chooser.reports.empty());
    }

    // 118 is the last position: 128 items less 10 rows. The probe shows that repeating a pending
    // request adds no repaint: 119 twice repaints once, then 118 is new and repaints again.
    TEST (GlsList, WheelStepsOneRowAndRepeatedRequestsDoNotRepaint)
    {
        auto list = makeList();
        list->setScrollPosition (118);
        EXPECT_EQ (list->firstVisibleRow, 118);
        RepaintProbe probe (*list);

        wheelAt (*list, 10, 10, -0.3f);         // down: requests 119
        EXPECT_EQ (list->scrollPosition, 118);
        EXPECT_EQ (list->firstVisibleRow, 118);
        EXPECT_EQ (probe.count(), 1);

        wheelAt (*list, 10, 10, -5.0f);         // requests 119 again
        EXPECT_EQ (list->scrollPosition, 119);
        EXPECT_EQ (probe.count(), 1);

        wheelAt (*list, 10, 10, 1.0f);          // up: requests 118, a new request
        EXPECT_EQ (list->scrollPosition, 118);
        EXPECT_EQ (probe.count(), 2);

        wheelAt (*list, 10, -1, 1.0f);          // above the list: ignored
        EXPECT_EQ (list->scrollPosition, 118);
    }

    // A press inside the bar at y 150 does not jump the list. Dragging to y 131 puts the thumb's
    // lower edge there and its top at 100, and 100 * 118 / 229 = 51.5 gives 51. y 31 or above
    // gives 0, and y 261 or below gives 118.
    TEST (GlsList, OnlyDraggingTheThumbMovesTheList)
    {
        auto list = makeList();
        list->mouseDown (mouseAt (*list, 230, 150));
        EXPECT_EQ (list->scrollPosition, 0);

        // travel 260 - 31 = 229 pixels for 118 rows: the thumb's lower edge follows the mouse
        struct Case { int y; int position; };
        const Case cases[] = { { 131, 51 }, { 31, 0 }, { 10, 0 }, { 261, 118 }, { 1000, 118 } };

        for (const auto& c : cases)
        {
            list->mouseDrag (mouseAt (*list, 230, c.y));
            EXPECT_EQ (list->scrollPosition, c.position) << c.y;
            EXPECT_EQ (list->firstVisibleRow, c.position) << c.y;
        }
    }

    // Beyond the bottom, each drag event scrolls the view one row, so two events give row 2, while
    // scrollPosition stays 0. Inside the list nothing scrolls, three events above the top return
    // to 0, and 200 below stop at 118.
    TEST (GlsList, DraggingPastAnEdgeScrollsOneRowPerEvent)
    {
        auto list = makeList();
        list->mouseDown (mouseAt (*list, 100, 100));

        list->mouseDrag (mouseAt (*list, 100, 300));
        list->mouseDrag (mouseAt (*list, 100, 300));
        EXPECT_EQ (list->firstVisibleRow, 2);
        EXPECT_EQ (list->scrollPosition, 0);            // the thumb stays

        list->mouseDrag (mouseAt (*list, 100, 100));
        EXPECT_EQ (list->firstVisibleRow, 2);
        list->mouseDrag (mouseAt (*list, 100, -5));
        list->mouseDrag (mouseAt (*list, 100, -5));
        list->mouseDrag (mouseAt (*list, 100, -5));
        EXPECT_EQ (list->firstVisibleRow, 0);

        for (int i = 0; i < 200; ++i)
            list->mouseDrag (mouseAt (*list, 100, 261));

        EXPECT_EQ (list->firstVisibleRow, 118);
    }

    // setSelectedRow keeps 200 as given, reports nothing and scrolls as far as it can, to 118.
    // scrollToRow ignores -1. chooseRow ignores 128 and -1, and reports 127 as a left choice in
    // column 0.
    TEST (GlsList, SelectingAndScrollingByTheOwner)
    {
        auto list = makeList();
        Chooser chooser;
        list->addListener (&chooser);

        list->setSelectedRow (200);
        EXPECT_EQ (list->selectedRow, 200);
        EXPECT_EQ (list->firstVisibleRow, 118);
        EXPECT_EQ (list->scrollPosition, 0);
        EXPECT_TRUE (chooser.reports.empty());

        list->scrollToRow (-1);
        EXPECT_EQ (list->firstVisibleRow, 118);
        list->scrollToRow (5);
        EXPECT_EQ (list->firstVisibleRow, 5);

        list->chooseRow (128);
        list->chooseRow (-1);
        EXPECT_TRUE (chooser.reports.empty());
        list->chooseRow (127);
        EXPECT_EQ (chooser.reports, (std::vector<Chooser::Report> { { 127, 91, 0 } }));
    }

    // onChosen deletes the list during the first report of a right click, so the second report
    // never arrives and the list is null after the press.
    TEST (GlsList, TheChooserMayCloseWithTheList)
    {
        auto list = makeList();
        Chooser chooser;
        list->addListener (&chooser);
        chooser.onChosen = [&list] { list.reset(); };

        list->mouseDown (rightMouseAt (*list, 100, 40));
        EXPECT_EQ (list, nullptr);
        EXPECT_EQ (chooser.reports.size(), 1u);
    }

    TEST (GlsList, PaintsRowsSelectionAndThumbWhereTheyBelong)
    {
        auto list = makeList();
        const auto rowColour = codeColour (1);
        const auto thumbColour = codeColour (2);
        list->rowImage = codedImage (240, 62, [rowColour] (int, int) { return rowColour; });
        list->thumbImage = codedImage (14, 31, [thumbColour] (int, int) { return thumbColour; });
        list->setSelectedRow (1);       // scrolls row 1 to the top
        list->scrollToRow (0);

        auto image = paintToImage (*list);
        // The span is the three columns plus 12, or 192 pixels. Inside it row 0 is black and the
        // selected row 1, at y 29, shows 0xff038fbe. At y 25, between rows, and right of the span,
        // the row picture shows at alpha 0x40.
        const int span = 30 + 50 + 100 + 12;

        // right of the filled span the row picture shows at a quarter opacity
        EXPECT_TRUE (pixelIs (image, span + 5, 13, rowColour.withAlpha ((juce::uint8) 0x40), 3));
        EXPECT_TRUE (pixelIs (image, span - 2, 3, juce::Colours::black));
        EXPECT_TRUE (pixelIs (image, span - 2, 26 + 3, juce::Colour (0xff038fbe)));
        EXPECT_TRUE (pixelIs (image, span - 2, 25, rowColour.withAlpha ((juce::uint8) 0x40), 3));  // the gap line

        // the thumb at the top, drawn at 0xcc over the dark track
        const auto thumbOnTrack = juce::Colour (0xff1f2224).overlaidWith (thumbColour.withAlpha ((juce::uint8) 0xcc));
        // The 31-tall thumb sits at the top of the track, so y 15 is on it and y 100 is not.
        EXPECT_TRUE (pixelIs (image, 240 - 18 + 7, 15, thumbOnTrack, 3));
        EXPECT_FALSE (pixelIs (image, 240 - 18 + 7, 100, thumbOnTrack, 3));

        // At position 118 the thumb is at the bottom of the track: y 245 is on it and y 15 no
        // longer is.
        list->setScrollPosition (118);
        image = paintToImage (*list);
        EXPECT_TRUE (pixelIs (image, 240 - 18 + 7, 245, thumbOnTrack, 3));
        EXPECT_FALSE (pixelIs (image, 240 - 18 + 7, 15, thumbOnTrack, 3));

        // with no row fill the picture shows across the whole row; a translucent fill lies over it
        list->rowBackground = 0;
        image = paintToImage (*list);
        EXPECT_TRUE (pixelIs (image, 150, 13, rowColour.withAlpha ((juce::uint8) 0x40), 3));
        list->rowBackground = 0x80000000;
        image = paintToImage (*list);
        const auto underFill = rowColour.withAlpha ((juce::uint8) 0x40).overlaidWith (juce::Colour (0x80000000));
        EXPECT_TRUE (pixelIs (image, 150, 13, underFill, 3));

        // all items fit: no thumb, the bar is the row background
        auto shortList = makeList (5);
        // The short list gets the same thumb picture, so black at y 15 shows that no thumb is
        // drawn at all.
        shortList->thumbImage = list->thumbImage;
        image = paintToImage (*shortList);
        EXPECT_TRUE (pixelIs (image, 240 - 18 + 7, 15, juce::Colours::black));
    }
}
