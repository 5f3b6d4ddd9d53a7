// The zoom follows the pages height alone: whatever came before (a drag from any height, a menu
// step, a record), pages of one height show one zoom; a menu step is exactly its zoom; a drag to a
// height gives pages of that height; an editor opened from the record, by the same processor or the
// next one, shows the pages and zoom the last one closed with. And the grip's release keeps the
// height its drag shows.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>

#include "support/EditorRig.h"
#include "support/ZoomRig.h"

using namespace brevix::test;

namespace
{
    // The zoom pages of this height show: 75 % and 125 % where those steps put the pages, else the
    // height's share of 630.
    float zoomOfPages (int pagesHeight)
    {
        switch (pagesHeight)
        {
            case 472: return 0.75f;
            case 787: return 1.25f;
            default:  return (float) pagesHeight / 630.0f;
        }
    }

    bool sameBits (float a, float b)    { return std::memcmp (&a, &b, sizeof (float)) == 0; }

    // A narrow editor: the zoom does not depend on the width, and every zoom step rebuilds a
    // background picture of the editor's size.
    void storeNarrowGeometry (MidiCntrState& model, int width = 100)
    {
        storeWindowSize (model, width, 902);
        model.setSettingsInt (28, 1000);
        model.setSettingsInt (40, 630);
    }

    // The grip's report, delivered at once.
    void gripReport (EditorPanel& pages, int code, int height)
    {
        auto& grip = *pages.zoomButton;
        grip.reportCode = code;
        grip.proposedHeight = height;
        grip.sendChangeMessage();
        grip.dispatchPendingMessages();
    }

    // Pages, zoom, percentage, the groups' scale, the editor and keyboard strip around the pages,
    // and the record all tell the same zoom of these pages; empty when they do.
    juce::String disagreement (const OpenEditor& editor, int pagesHeight, float zoom)
    {
        const auto& model = editor.main().processor->model;
        const auto& main = editor.main();
        const int keyboardPart = model.keyboardShown ? main.keyboard->getHeight() : 20;
        juce::StringArray wrong;

        if (editor.pages().getHeight() != pagesHeight)
            wrong.add ("pages " + juce::String (editor.pages().getHeight()));

        if (! sameBits (model.editorScale, zoom))
            wrong.add ("zoom " + juce::String (model.editorScale, 9));

        if (editor.pages().zoomButton->percent != (int) (zoom * 100.0f))
            wrong.add ("button " + juce::String (editor.pages().zoomButton->percent) + " %");

        int groupsElsewhere = 0;

        for (int group = 1; group < EditorPanel::numGroups; ++group)
            groupsElsewhere += sameBits (editor.pages().groups[group]->scale, zoom) ? 0 : 1;

        if (groupsElsewhere > 0)
            wrong.add (juce::String (groupsElsewhere) + " groups at another zoom");

        if (main.getHeight() != 100 + pagesHeight + keyboardPart)
            wrong.add ("editor " + juce::String (main.getHeight()));

        if (main.keyboard->getY() != 100 + pagesHeight)
            wrong.add ("keyboard at " + juce::String (main.keyboard->getY()));

        if (model.getSettingsInt (40) != pagesHeight || model.getSettingsInt (28) != (int) (zoom * 1000.0f))
            wrong.add ("stored " + juce::String (model.getSettingsInt (28)) + " / " + juce::String (model.getSettingsInt (40)));

        return wrong.joinIntoString (", ");
    }

    //==========================================================================
    // Every height the grip can ask for, reached from the height below and from the one above:
    // the pages take that height (the smallest pages below 210) and the zoom those pages show. Once
    // passed through by one slow drag each way, checked at each step and where it is released, and
    // once by a drag of its own to each height, pressed, dragged and released there (the release
    // sizes the pages another way than a drag step). With the keyboard folded, for a smaller
    // picture at each step.
    struct HeightWalk { int first, last; bool releasedAtEach; };

    void PrintTo (const HeightWalk& w, std::ostream* os)
    {
        *os << w.first << " to " << w.last << (w.releasedAtEach ? ", released at each" : ", one drag");
    }

    class EveryHeight : public testing::TestWithParam<HeightWalk> {};

    TEST_P (EveryHeight, ThroughAGripDragIsItsPagesAndOneZoom)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        storeNarrowGeometry (processor.model);
        processor.model.keyboardShown = false;
        OpenEditor editor (processor);
        auto& pages = editor.pages();
        const auto walk = GetParam();
        const int step = walk.first < walk.last ? 1 : -1;

        juce::StringArray wrong;
        int wrongRows = 0;

        const auto check = [&] (int from, int height, const char* what)
        {
            const int expectedPages = juce::jmax (210, height);
            const auto problem = disagreement (editor, expectedPages, zoomOfPages (expectedPages));

            if (problem.isNotEmpty() && ++wrongRows <= 12)
                wrong.add (juce::String (from) + " to " + juce::String (height) + " (" + what + "): " + problem);
        };

        if (! walk.releasedAtEach)
            gripReport (pages, MainComp::gripPressedReason, pages.getHeight());

        for (int height = walk.first; height != walk.last + step; height += step)
        {
            const int from = pages.getHeight();

            if (walk.releasedAtEach)
                gripReport (pages, MainComp::gripPressedReason, from);

            gripReport (pages, MainComp::gripDraggedReason, height);
            check (from, height, "dragged");

            if (walk.releasedAtEach)
            {
                gripReport (pages, MainComp::gripReleasedReason, height);
                check (from, height, "released");
            }
        }

        if (! walk.releasedAtEach)
        {
            gripReport (pages, MainComp::gripReleasedReason, walk.last);
            check (walk.last, walk.last, "released");
        }

        EXPECT_EQ (wrongRows, 0) << wrong.joinIntoString ("\n");
    }

    INSTANTIATE_TEST_SUITE_P (ZoomRule, EveryHeight,
                              testing::Values (HeightWalk { 200, 945, false }, HeightWalk { 945, 200, false },
                                               HeightWalk { 200, 945, true }, HeightWalk { 945, 200, true }),
                              [] (const auto& info)
                              {
                                  return std::string (info.param.first < info.param.last ? "Growing" : "Shrinking")
                                       + (info.param.releasedAtEach ? "ReleasedAtEach" : "InOneDrag");
                              });

    // A height that is no number asks for nothing, as one below 200 does.
    TEST (ZoomRule, ARequestThatIsNoNumberChangesNothing)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        storeNarrowGeometry (processor.model);
        OpenEditor editor (processor);
        viewStep (editor.main(), 75);

        for (const int reason : { MainComp::gripDraggedReason, MainComp::gripReleasedReason, MainComp::viewMenuReason })
        {
            editor.main().setEditorScale (reason, std::numeric_limits<float>::quiet_NaN());
            EXPECT_EQ (disagreement (editor, 472, 0.75f), juce::String()) << "reason " << reason;
        }
    }

    // Where the editor stood before a drag does not show in the zoom.
    TEST (ZoomRule, AGripDragGivesTheZoomOfItsHeightWhateverCameBefore)
    {
        struct Case { int before, to; };
        const Case cases[] = {
            { 472, 471 }, { 630, 471 },     // a drag to 472 first kept 0.749 for 471
            { 212, 211 }, { 630, 211 },     // 0.336 for 211
            { 211, 210 }, { 630, 210 },
            { 630, 472 }, { 473, 472 },     // the height of VIEW 75 %
            { 630, 787 }, { 788, 787 },     // and of 125 %
            { 630, 831 }, { 630, 835 }, { 630, 943 }, { 944, 943 },     // a hair under the whole pixel
            { 630, 945 }, { 630, 2000 }, { 630, 205 },
        };

        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        storeNarrowGeometry (processor.model, 454);
        OpenEditor editor (processor);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.before) + " to " + juce::String (c.to));
            for (const int height : { c.before, c.to })
            {
                gripReport (editor.pages(), MainComp::gripPressedReason, editor.pages().getHeight());
                gripReport (editor.pages(), MainComp::gripDraggedReason, height);
                gripReport (editor.pages(), MainComp::gripReleasedReason, height);
            }

            settle();

            const int pagesHeight = juce::jlimit (210, 945, c.to);
            EXPECT_EQ (disagreement (editor, pagesHeight, zoomOfPages (pagesHeight)), juce::String());
            EXPECT_EQ (editor.shell->getHeight(), editor.main().getHeight());
        }
    }

    // A step of VIEW, or of the grip's own menu, is exactly its zoom, after a drag one pixel either
    // side of its pages.
    TEST (ZoomRule, AMenuStepIsExactlyItsZoomAfterAOnePixelDrag)
    {
        struct Step { int percent, pagesHeight; float zoom; };
        const Step steps[] = {
            { 33, 210, 210.0f / 630.0f }, { 50, 315, 0.5f }, { 75, 472, 0.75f },
            { 100, 630, 1.0f }, { 125, 787, 1.25f }, { 150, 945, 1.5f },
        };

        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        storeNarrowGeometry (processor.model);
        OpenEditor editor (processor);
        auto& main = editor.main();
        ScriptedModal modal;

        for (const auto& step : steps)
        {
            for (const int dragged : { step.pagesHeight - 1, step.pagesHeight + 1 })
            {
                for (const bool gripMenu : { false, true })
                {
                    SCOPED_TRACE (juce::String (step.percent) + " % after a drag to " + juce::String (dragged)
                                  + (gripMenu ? " (the grip's menu)" : " (VIEW)"));
                    gripReport (editor.pages(), MainComp::gripPressedReason, editor.pages().getHeight());
                    gripReport (editor.pages(), MainComp::gripDraggedReason, dragged);
                    gripReport (editor.pages(), MainComp::gripReleasedReason, dragged);

                    if (gripMenu)
                    {
                        modal.answerMenu (step.percent);
                        main.setEditorScale (MainComp::zoomMenuReason, 0.0f);
                    }
                    else
                    {
                        main.setEditorScale (MainComp::viewMenuReason,
                                             (float) step.percent / 100.0f * (float) MainComp::pagesBaseHeight);
                    }

                    EXPECT_EQ (disagreement (editor, step.pagesHeight, step.zoom), juce::String());
                    EXPECT_EQ (editor.pages().zoomButton->percent, step.percent);
                }
            }
        }
    }

    // Whatever a record holds (a damaged, foreign or out-of-range pages height or zoom), the editor
    // opened from it shows pages, zoom and button that agree.
    TEST (ZoomRule, AnEditorOpenedFromAnyRecordShowsPagesZoomAndButtonThatAgree)
    {
        struct Case { int storedPagesHeight, storedZoom, pagesHeight; };
        const Case cases[] = {
            { 0, 0, 630 },          { -7, 1000, 630 },          { 99, 500, 630 },           // none: the default pages
            { 100, 1000, 210 },     { 150, 1000, 210 },         { 199, 333, 210 },          // damaged: the smallest
            { 200, 0, 210 },        { 209, 999999, 210 },       { 210, -5, 210 },
            { 471, 749, 471 },      { 472, 749, 472 },          { 472, 750, 472 },          // the zoom comes from the pages
            { 787, 0, 787 },        { 787, 1250, 787 },         { 730, 1000, 730 },         { 500, 0, 500 },
            { 831, 1319, 831 },     { 943, 1496, 943 },
            { 945, 1500, 945 },     { 946, 1500, 945 },         { 100000, -1, 945 },        // beyond: the largest
            { INT_MAX, INT_MIN, 945 }, { 630, 2000000000, 630 },
        };

        ScopedDisplay display (1920, 1200);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.storedPagesHeight) + " / " + juce::String (c.storedZoom));
            BrevixAudioProcessor processor;
            storeNarrowGeometry (processor.model, 454);
            processor.model.setSettingsInt (40, c.storedPagesHeight);
            processor.model.setSettingsInt (28, c.storedZoom);

            OpenEditor editor (processor);
            EXPECT_EQ (disagreement (editor, c.pagesHeight, zoomOfPages (c.pagesHeight)), juce::String());
            EXPECT_EQ (editor.shell->getHeight(), editor.main().getHeight());
        }
    }

    // The host's next load of the project: the processor saves the record as it goes, the next one
    // reads it and opens the editor at the pages and zoom the last one closed with.
    TEST (ZoomRule, ANewProcessorOpensThePagesAndZoomTheLastEditorClosedWith)
    {
        struct Setting { int percent, dragTo; };
        const Setting settings[] = {
            { 0, 831 }, { 0, 835 }, { 0, 943 }, { 0, 471 }, { 0, 472 }, { 0, 316 }, { 0, 631 },
            { 0, 211 }, { 0, 730 }, { 33, 0 }, { 75, 0 }, { 125, 0 }, { 150, 0 }, { 100, 0 },
        };

        ScopedDisplay display (1920, 1200);

        {
            BrevixAudioProcessor first;
            storeNarrowGeometry (first.model, 454);
        }

        std::optional<ZoomState> closed;

        for (const auto& setting : settings)
        {
            SCOPED_TRACE (setting.percent > 0 ? juce::String (setting.percent) + " %" : "a drag to " + juce::String (setting.dragTo));
            BrevixAudioProcessor processor;
            OpenEditor editor (processor);

            if (closed.has_value())
                EXPECT_EQ (zoomState (editor), *closed) << "after the one before";

            if (setting.percent > 0)
                viewStep (editor.main(), setting.percent);
            else
                gripDrag (editor.pages(), setting.dragTo);

            const int pagesHeight = setting.percent > 0 ? editor.pages().getHeight() : setting.dragTo;
            EXPECT_EQ (disagreement (editor, pagesHeight, zoomOfPages (pagesHeight)), juce::String());
            closed = zoomState (editor);
        }

        BrevixAudioProcessor last;
        OpenEditor editor (last);
        EXPECT_EQ (zoomState (editor), *closed);
    }

    //==========================================================================
    // The grip dragged by a pointer in a whole editor that takes each step of the drag, as a host
    // does between the mouse's events: after the release the pages keep the height the drag showed.
    TEST (ZoomGrip, TheReleaseKeepsTheHeightTheDragShows)
    {
        struct Case
        {
            const char* what;
            int startPercent;
            std::vector<int> steps;     // the pointer's travel at each drag event
            bool pause;                 // the editor takes the last step before the release
            int pagesHeight;            // what the drag shows, and the release keeps
        };

        const Case cases[] = {
            { "30 down, a pause",                        100, { 30 },                 true,  660 },
            { "60 up, a pause",                          100, { -60 },                true,  570 },
            { "5 down, a pause",                         100, { 5 },                  true,  635 },
            { "30 down in ten steps, a pause",           100, std::vector<int> (10, 3), true, 660 },
            { "40 up in four steps, a pause",            100, { -10, -10, -10, -10 }, true,  590 },
            { "40 down and back, a pause",               100, { 20, 20, -20, -20 },   true,  630 },
            { "from 75 %, 30 down, a pause",             75,  { 30 },                 true,  502 },
            { "30 down, released at once",               100, { 30 },                 false, 660 },
            { "30 down in three steps, released at once", 100, { 10, 10, 10 },       false, 660 },
            { "pressed and released",                    100, {},                     true,  630 },
            { "beyond the largest, a pause",             100, { 400 },                true,  945 },
        };

        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        storeNarrowGeometry (processor.model, 454);
        OpenEditor editor (processor);
        auto& pages = editor.pages();
        auto& grip = feedGrip (editor);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            viewStep (editor.main(), c.startPercent);
            int shown = pages.getHeight();

            grip.press (45, 7);
            ASSERT_TRUE (runPostedMessages (2));

            for (size_t i = 0; i < c.steps.size(); ++i)
            {
                grip.dragBy (c.steps[i]);

                if (i + 1 < c.steps.size() || c.pause)
                {
                    shown = juce::jlimit (210, 945, shown + c.steps[i]);
                    ASSERT_TRUE (runMessageLoopUntil ([&] { return pages.getHeight() == shown; })) << pages.getHeight();
                }
            }

            if (c.pause)
                EXPECT_EQ (shown, c.pagesHeight);

            grip.release();
            ASSERT_TRUE (runPostedMessages (2));

            EXPECT_EQ (disagreement (editor, c.pagesHeight, zoomOfPages (c.pagesHeight)), juce::String());
            EXPECT_EQ (editor.shell->getHeight(), editor.main().getHeight());
        }
    }
}
