// The editor pages: the scroll bar's range and what its positions scroll to at several zooms, and
// the enlarged group view's states (normal, animating, enlarged) with the clicks that move between
// them.

#include <gtest/gtest.h>

#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"

using namespace brevix::test;

namespace
{
    struct PagesRig
    {
        // The editor is built in the body, after the display and processor members exist. Because
        // it is declared last, it is also destroyed first, while the processor it was given still
        // exists.
        PagesRig()
        {
            editor = std::make_unique<OpenEditor> (processor);
        }

        EditorPanel& pages()        { return editor->pages(); }
        MainComp& main()            { return editor->main(); }

        // The height is passed with the grip-released reason, as at the end of a grip drag. The
        // settle afterwards lets queued work run before the caller reads any bounds.
        void zoomTo (float pagesHeight)
        {
            main().setEditorScale (MainComp::gripReleasedReason, pagesHeight);
            settle();
        }

        // The group's change message is delivered at once: no timer runs meanwhile, so an
        // animation it starts is still running afterwards, however busy the machine.
        void rightClick (GroupClass& group)
        {
            group.mouseDown (rightMouseAt (group, 5, 5));
            group.dispatchPendingMessages();
        }

        // Returns the loop helper's result, so callers can ASSERT that the animation really
        // finished instead of reading half-moved bounds.
        bool waitForAnimation()
        {
            return runMessageLoopUntil ([this] { return ! pages().animator.isAnimating(); });
        }

        // The display is declared first, so it exists before the editor is built and outlives it.
        ScopedDisplay display { 1920, 1200 };
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
    };

    //==========================================================================
    TEST (EditorPages, ScrollBarRangeAndOffsets)
    {
        struct Case
        {
            int width;
            // Zoom × 630, so 315 is zoom 0.5 and 945 is zoom 1.5.
            float pagesHeight;      // zoom x 630
            bool barShown;
            int maximum;
        };

        // At zoom 1 the rows fit maximum = 4186 − width: 1000 → 3186, 2760 → 1426, 4116 → 70.
        // Width 4117 is the first without a bar, so it marks the boundary.
        const Case cases[] = {
            { 1000, 630.0f,  true,  3186 },
            { 4116, 630.0f,  true,  70 },
            { 4117, 630.0f,  false, 0 },
            { 2760, 630.0f,  true,  1426 },
            { 1000, 315.0f,  true,  4372 },     // zoom 0.5: its last position still reaches the strip's end
            { 2100, 315.0f,  false, 0 },        // zoom 0.5: the whole strip fits
            { 1000, 945.0f,  true,  2346 },     // zoom 1.5
        };

        for (const auto& c : cases)
        {
            // All cases share one test, so the trace labels a failure with its width and height.
            SCOPED_TRACE (juce::String (c.width) + " " + juce::String (c.pagesHeight));
            // A fresh rig per case keeps any scroll position or zoom from carrying over.
            PagesRig rig;
            rig.zoomTo (c.pagesHeight);
            // Only the width changes; the height the zoom produced is kept.
            rig.main().setSize (c.width, rig.main().getHeight());
            settle();

            auto& pages = rig.pages();
            auto& bar = *pages.scrollBar;
            EXPECT_EQ (bar.isVisible(), c.barShown);
            // The bar's bounds are checked even when it is hidden: it sits on the pages' bottom 14
            // pixels, 52 short of the width.
            EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, pages.getHeight() - 14, c.width - 52, 14));

            if (! c.barShown)
                continue;

            EXPECT_EQ (bar.maximum, c.maximum);
            EXPECT_EQ (pages.scrollStep, 1);

            // Recovers the zoom from the height, e.g. 945 / 630 = 1.5.
            const float zoom = c.pagesHeight / 630.0f;

            for (const int position : { 0, 1, 500, c.maximum })
            {
                bar.position = position;
                bar.notifyChanged();
                settle (5);
                // The offset is zoom × position truncated: at zoom 0.5, position 500 gives 250; at
                // zoom 1.5, position 1 gives (int) 1.5 = 1.
                EXPECT_EQ (pages.scrollOffset, (int) (zoom * (float) position));
            }

            // At the last position the strip's right end is inside the page.
            EXPECT_LE (pages.groups[26]->getRight(), c.width);
            // The slack is 260 × zoom + 2 pixels; at zoom 1.5 the group's right end may sit up to
            // 392 short of the width.
            EXPECT_GE (pages.groups[26]->getRight(), c.width - (int) (260.0f * zoom) - 2);
        }
    }

    TEST (EditorPages, ResizeStoresThePagesSizeUnlessNarrowerThan100)
    {
        PagesRig rig;
        auto& model = rig.processor.model;
        auto& pages = rig.pages();

        // The size lands in settings 36 and 40. The zoom button then sits in the bottom-right
        // corner at 1234 − 50 = 1184 and 700 − 14 = 686.
        pages.setSize (1234, 700);
        EXPECT_EQ (model.getSettingsInt (36), 1234);
        EXPECT_EQ (model.getSettingsInt (40), 700);
        EXPECT_EQ (pages.zoomButton->getBounds(), juce::Rectangle<int> (1184, 686, 50, 14));
        EXPECT_EQ (pages.zoomButton->ownerHeight, 700);

        // At width 99 neither stored value changes.
        pages.setSize (99, 500);
        EXPECT_EQ (model.getSettingsInt (36), 1234);
        EXPECT_EQ (model.getSettingsInt (40), 700);
    }

    TEST (EditorPages, ParameterEventsOfOtherGroupsLeaveThePagesAlone)
    {
        PagesRig rig;
        auto& pages = rig.pages();
        RepaintProbe probe (pages);

        // The ids include a negative one and large ones; none of them may cause a repaint.
        for (const int id : { 14, 233, 1001, 300, -5 })
            pages.parameterChanged (id);

        EXPECT_EQ (probe.count(), 0);
    }

    //==========================================================================
    TEST (EditorPages, NoEnlargedViewAtZoomOne)
    {
        PagesRig rig;
        // There is no zoomTo here, so the click comes at the zoom the editor opens with.
        rig.rightClick (*rig.pages().groups[7]);

        EXPECT_FALSE (rig.processor.model.enlargedView);
        EXPECT_FALSE (rig.pages().shades[0]->isVisible());
        EXPECT_FALSE (rig.pages().animator.isAnimating());
    }

    TEST (EditorPages, EnlargedViewOpensCentredAndClosesOnAShade)
    {
        PagesRig rig;
        auto& model = rig.processor.model;
        auto& pages = rig.pages();
        // 0.75 × 630 = 472.5, which truncates to the pages' height of 472.
        rig.zoomTo (0.75f * 630.0f);
        ASSERT_EQ (pages.getBounds(), juce::Rectangle<int> (0, 100, 1000, 472));

        auto& group = *pages.groups[7];
        const auto scaledPlace = group.getBounds();
        // At full size the group is 480 × 90; at 0.75 that is 360 × 67.5, stored as 67.
        ASSERT_EQ (scaledPlace, juce::Rectangle<int> (7, 13, 360, 67));

        rig.rightClick (group);
        EXPECT_TRUE (model.enlargedView);
        EXPECT_TRUE (pages.animator.isAnimating());
        // The scale is already 1 while the animation still runs; the snapshot covers the old
        // scaled place meanwhile.
        EXPECT_FLOAT_EQ (group.scale, 1.0f);
        EXPECT_EQ (pages.snapshot->getBounds(), scaledPlace);
        EXPECT_TRUE (pages.snapshot->isVisible());
        // The picture spans the pages plus the 100 pixels above them: 100 + 472 = 572.
        EXPECT_EQ (model.imageSet.pagePicture.getBounds(), juce::Rectangle<int> (0, 0, 1000, 572));

        // While it moves, neither a click on another group nor on a shade does anything.
        rig.rightClick (*pages.groups[8]);
        pages.shades[0]->mouseDown (mouseAt (*pages.shades[0], 5, 5));
        pages.shades[0]->dispatchPendingMessages();
        // This is an ASSERT so the checks below only count if both clicks really came during the
        // animation.
        ASSERT_TRUE (pages.animator.isAnimating());
        EXPECT_TRUE (model.enlargedView);
        EXPECT_FLOAT_EQ (pages.groups[8]->scale, 0.75f);

        ASSERT_TRUE (rig.waitForAnimation());

        // Centring gives left = 260 and top = 191. The four shades are the left and right columns
        // over the full height, then the strips above and below the group's column.
        const int left = (1000 - 480) / 2, top = (472 - 90) / 2;
        EXPECT_EQ (group.getBounds(), juce::Rectangle<int> (left, top, 480, 90));
        EXPECT_EQ (pages.shades[0]->getBounds(), juce::Rectangle<int> (0, 0, left, 472));
        EXPECT_EQ (pages.shades[1]->getBounds(), juce::Rectangle<int> (left + 480, 0, 1000 - left - 480, 472));
        EXPECT_EQ (pages.shades[2]->getBounds(), juce::Rectangle<int> (left, 0, 480, top));
        EXPECT_EQ (pages.shades[3]->getBounds(), juce::Rectangle<int> (left, top + 90, 480, 472 - top - 90));
        // The frame disappears some time after the movement ends; waiting for it means the next
        // click meets a settled view.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pages.frame->isVisible(); }));

        // A second group is not enlarged over the first.
        rig.rightClick (*pages.groups[8]);
        EXPECT_FALSE (pages.animator.isAnimating());
        EXPECT_FLOAT_EQ (pages.groups[8]->scale, 0.75f);

        // A click on a shade puts the group back at its place at the current zoom.
        pages.shades[2]->mouseDown (mouseAt (*pages.shades[2], 5, 5));
        settle();
        EXPECT_FALSE (model.enlargedView);
        EXPECT_FLOAT_EQ (group.scale, 0.75f);
        EXPECT_EQ (group.getBounds(), scaledPlace);
        EXPECT_FALSE (pages.snapshot->isVisible());

        for (auto& shade : pages.shades)
            EXPECT_FALSE (shade->isVisible());
    }

    TEST (EditorPages, ZoomChangeEndsTheEnlargedView)
    {
        PagesRig rig;
        auto& model = rig.processor.model;
        auto& pages = rig.pages();
        rig.zoomTo (0.5f * 630.0f);

        rig.rightClick (*pages.groups[25]);
        ASSERT_TRUE (model.enlargedView);
        ASSERT_TRUE (rig.waitForAnimation());

        // Going from zoom 0.5 to 0.6 ends the view, and group 25 takes the new scale rather than
        // the old one.
        rig.zoomTo (0.6f * 630.0f);
        EXPECT_FALSE (model.enlargedView);
        EXPECT_FLOAT_EQ (pages.groups[25]->scale, 0.6f);
        EXPECT_FALSE (pages.shades[1]->isVisible());
    }

    TEST (EditorPages, LeftClickOnAGroupEnlargesItWhenControlsAreTooSmallToEdit)
    {
        PagesRig rig;
        auto& pages = rig.pages();
        rig.zoomTo (0.5f * 630.0f);

        auto& group = *pages.groups[27];
        // A left click, unlike the right click the rig's helper sends.
        clickAt (group, 3, 3);
        settle();
        EXPECT_TRUE (rig.processor.model.enlargedView);
        ASSERT_TRUE (rig.waitForAnimation());
        // The left edge is (1000 − 560) / 2 = 220, which centres the 560-wide group across the
        // 1000-wide pages.
        EXPECT_EQ (group.getBounds(), juce::Rectangle<int> (220, 0, 560, 572));
    }
}
