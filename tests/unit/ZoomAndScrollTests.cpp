// The zoom button's reports and the horizontal scroll bar's positions, arrows, repeat and painting.

#include <gtest/gtest.h>

#include "support/WidgetTestSupport.h"
#include "widgets/ZoomAndScroll.h"

using namespace brevix::test;

namespace
{
    // The pointer's y comes from the desktop; here the test moves it.
    struct ZoomButton final : public CorButton
    {
        // Answers the pointer position from the test's own field instead of the desktop, so each
        // gesture decides the y that grip travel is measured from, whatever y the mouse event
        // carries.
        juce::Point<int> pointerPosition() const override   { return pointer; }

        void press (int x, int pointerY)
        {
            pointer = { x, pointerY };
            // The event y is capped at 13 so the press lands inside the 14-pixel-high button,
            // while pointer keeps the real y; drag and release always send y 5, so only pointer
            // carries the vertical travel.
            mouseDown (mouseAt (*this, x, juce::jmin (pointerY, 13)));
        }

        void drag (int x, int pointerY)
        {
            pointer = { x, pointerY };
            mouseDrag (mouseAt (*this, x, 5));
        }

        void release (int x, int pointerY)
        {
            pointer = { x, pointerY };
            mouseUp (mouseAt (*this, x, 5));
        }

        // Set before each forwarded event so pointerPosition reports the coordinates that the test
        // chose.
        juce::Point<int> pointer;
    };

    //==========================================================================
    TEST (CorButton, GripDragProposesTheOwnerHeightPlusTheTravel)
    {
        ZoomButton button;
        // A fresh button is 52 by 14 and shows 100 percent.
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 52, 14));
        EXPECT_EQ (button.percent, 100);
        button.ownerHeight = 630;
        ChangeCounter changes (button);

        // x 45 lies in the grip, which starts at column 39; the press alone reports 320 and sends
        // one change.
        button.press (45, 7);
        EXPECT_EQ (button.reportCode, 320);
        EXPECT_EQ (changes.deliver(), 1);

        button.drag (45, 37);
        EXPECT_EQ (button.reportCode, 321);
        // Travel is pointer y 37 minus press y 7, so 630 + 30 = 660.
        EXPECT_EQ (button.proposedHeight, 660);
        EXPECT_EQ (changes.deliver(), 2);

        button.drag (46, 37);       // the same height: nothing sent
        EXPECT_EQ (changes.deliver(), 2);
        // dragDx still records the one-pixel horizontal move even though no message went out.
        EXPECT_EQ (button.dragDx, 1);

        button.release (46, 37);
        // Release reports 322 with the last proposal and sends again, even though the height did
        // not change since the drag.
        EXPECT_EQ (button.reportCode, 322);
        EXPECT_EQ (button.proposedHeight, 660);
        EXPECT_EQ (changes.deliver(), 3);
    }

    TEST (CorButton, MergedMessagesShowOnlyTheLatestReport)
    {
        ZoomButton button;
        button.ownerHeight = 630;
        int deliveries = 0, seenCode = 0, seenHeight = 0;

        struct Listener final : public juce::ChangeListener
        {
            std::function<void()> f;
            void changeListenerCallback (juce::ChangeBroadcaster*) override { f(); }
        } listener;

        // The listener reads the button's fields when the callback runs, so it sees only the state
        // left after every send.
        listener.f = [&] { ++deliveries; seenCode = button.reportCode; seenHeight = button.proposedHeight; };
        button.addChangeListener (&listener);

        button.press (45, 7);
        button.drag (45, 0);
        button.drag (45, -20);
        button.release (45, -20);
        // The four sends are still pending; a juce::ChangeBroadcaster folds them into one
        // callback, delivered here synchronously.
        button.dispatchPendingMessages();
        button.removeChangeListener (&listener);

        EXPECT_EQ (deliveries, 1);
        EXPECT_EQ (seenCode, 322);
        // 603 is 630 plus the final travel of -20 - 7 = -27; the proposal from the drag to y 0 was
        // overwritten.
        EXPECT_EQ (seenHeight, 603);
    }

    TEST (CorButton, PercentPartAndTheSeparatorColumn)
    {
        ZoomButton button;
        button.ownerHeight = 630;
        ChangeCounter changes (button);

        // Column 38 is the separator: neither part reacts and the grip stays unpressed.
        button.press (38, 7);
        EXPECT_EQ (changes.deliver(), 0);
        EXPECT_FALSE (button.gripPressed);

        // after a grip drag, the percentage part reports 323 and its release nothing
        button.press (45, 7);
        button.drag (45, 37);
        button.release (45, 37);
        EXPECT_EQ (changes.deliver(), 1);       // three sends, merged

        button.press (10, 7);
        // x 10 lies in the percent part, which reports 323 at the press.
        EXPECT_EQ (button.reportCode, 323);
        EXPECT_EQ (changes.deliver(), 2);
        button.drag (10, 70);
        button.release (10, 70);
        EXPECT_EQ (button.reportCode, 323);
        // Dragging and releasing after a percent press send nothing and leave 323 in place.
        EXPECT_EQ (changes.deliver(), 2);
    }

    TEST (CorButton, ANewGripGestureDoesNotRepeatTheLastOne)
    {
        ZoomButton button;
        button.ownerHeight = 630;

        button.press (45, 7);
        button.drag (45, 47);
        button.release (45, 47);
        EXPECT_EQ (button.proposedHeight, 670);

        // the editor took the new height; a plain click on the grip proposes no change
        button.ownerHeight = 670;
        button.press (45, 7);
        // The proposal is rebuilt from the new ownerHeight at the press, so it is 670 with zero
        // travel rather than adding the earlier 40 again.
        EXPECT_EQ (button.proposedHeight, 670);
        button.release (45, 7);
        EXPECT_EQ (button.reportCode, 322);
        EXPECT_EQ (button.proposedHeight, 670);
    }

    TEST (CorButton, CursorAndPicture)
    {
        ZoomButton button;
        button.mouseMove (mouseAt (button, 38, 5));
        EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
        button.mouseMove (mouseAt (button, 39, 5));
        // Column 38 keeps the normal cursor and 39 switches to up-down resize, marking where the
        // grip begins.
        EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));

        // The strip is 50 pixels wide, coded 4 left of column 38 and 5 from there on, so a sampled
        // pixel shows which part of the strip was drawn where.
        button.stripImage = codedImage (50, 14, [] (int x, int) { return codeColour (x < 38 ? 4 : 5); });
        const auto image = paintToImage (button);
        EXPECT_TRUE (pixelIs (image, 1, 1, codeColour (4)));
        EXPECT_TRUE (pixelIs (image, 45, 7, codeColour (5)));
        // Column 51 lies past the 50-pixel strip on a 52-pixel button and stays transparent.
        EXPECT_TRUE (pixelIs (image, 51, 7, juce::Colours::transparentBlack));
    }

    //==========================================================================
    std::unique_ptr<HorScrollClass> makeBar (int width = 400, int maximum = 1150)
    {
        // The constructor takes the maximum position; the height of 14 matches the one in the
        // default bounds.
        auto bar = std::make_unique<HorScrollClass> (maximum);
        bar->setBounds (0, 0, width, 14);
        return bar;
    }

    TEST (HorScrollClass, TrackPressCentresTheThumbAndStartsADrag)
    {
        auto bar = makeBar();
        // Default bounds are 40 by 14.
        EXPECT_EQ (HorScrollClass (70).getBounds(), juce::Rectangle<int> (0, 0, 40, 14));
        ChangeCounter changes (*bar);

        bar->position = 1000;
        // thumbLeft = 14 + int(1000 * 312 / 1150) = 14 + 271 = 285, where 312 is 400 minus two
        // 14-pixel arrows minus the 60-pixel thumb.
        EXPECT_EQ (bar->thumbLeft(), 285);

        bar->mouseDown (mouseAt (*bar, 150, 7));
        // Centring the 60-pixel thumb on x 150 puts its left edge at 120; (120 - 14) * 1150 / 312
        // truncates to 390.
        EXPECT_EQ (bar->position, 390);
        EXPECT_TRUE (bar->dragging);
        EXPECT_EQ (changes.deliver(), 1);

        // Drags far outside the bar clamp to the maximum here and to 0 below.
        bar->mouseDrag (mouseAt (*bar, 10000, 7));
        EXPECT_EQ (bar->position, 1150);
        bar->mouseDrag (mouseAt (*bar, -300, 7));
        EXPECT_EQ (bar->position, 0);

        bar->mouseUp (mouseAt (*bar, -300, 7));
        // After mouseUp the drag has ended, so later drags leave the position alone.
        bar->mouseDrag (mouseAt (*bar, 200, 7));
        EXPECT_EQ (bar->position, 0);
    }

    TEST (HorScrollClass, PressOnTheThumbDoesNotMoveItTheDragDoes)
    {
        auto bar = makeBar();
        bar->position = 100;
        // t = 14 + int(100 * 312 / 1150) = 41.
        const int t = bar->thumbLeft();
        ChangeCounter changes (*bar);

        // A press inside the thumb only arms the drag: the position does not change and no message
        // is sent.
        bar->mouseDown (mouseAt (*bar, t + 10, 7));
        EXPECT_EQ (bar->position, 100);
        EXPECT_TRUE (bar->dragging);
        EXPECT_EQ (changes.deliver(), 0);

        bar->mouseDrag (mouseAt (*bar, t + 40, 7));
        // The drag maps the pointer x through positionAt and sends one change.
        EXPECT_EQ (bar->position, bar->positionAt (t + 40));
        EXPECT_NE (bar->position, 100);
        EXPECT_EQ (changes.deliver(), 1);
    }

    TEST (HorScrollClass, ArrowsStepAndRepeatEveryHalfSecond)
    {
        auto bar = makeBar();

        // left arrow at 0: no change, the repeat starts all the same and changes nothing either
        RepaintProbe probe (*bar);
        // The bar reads x 14 as the left arrow; at position 0 the step clamps to no change, yet
        // the 500 ms repeat timer still starts.
        bar->mouseDown (mouseAt (*bar, 14, 7));
        EXPECT_EQ (bar->position, 0);
        EXPECT_TRUE (bar->repeating);
        EXPECT_EQ (bar->getTimerInterval(), 500);
        bar->timerCallback();
        EXPECT_EQ (bar->position, 0);
        // The probe saw no repaint because neither the press nor the tick moved the position.
        EXPECT_EQ (probe.count(), 0);
        bar->mouseUp (mouseAt (*bar, 14, 7));
        // Releasing clears repeating and stops the timer.
        EXPECT_FALSE (bar->repeating);
        EXPECT_FALSE (bar->isTimerRunning());

        // right arrow held for 1.6 s: one step at the press and three on the ticks
        bar->mouseDown (mouseAt (*bar, 400 - 14, 7));
        EXPECT_EQ (bar->position, 1);

        for (int tick = 0; tick < 3; ++tick)
            bar->timerCallback();

        EXPECT_EQ (bar->position, 4);
        bar->mouseUp (mouseAt (*bar, 400 - 14, 7));
        EXPECT_FALSE (bar->isTimerRunning());

        // at the end the arrow changes nothing
        bar->position = 1150;
        // x 399 is in the right arrow; at the maximum the step clamps back to 1150.
        bar->mouseDown (mouseAt (*bar, 399, 7));
        EXPECT_EQ (bar->position, 1150);
        bar->mouseUp (mouseAt (*bar, 399, 7));

        // a stray direction ends the repeat
        bar->repeatDirection = 7;
        bar->repeating = true;
        bar->startTimer (500);
        // A direction that matches neither arrow makes the tick stop the timer and clear
        // repeating.
        bar->timerCallback();
        EXPECT_FALSE (bar->repeating);
        EXPECT_FALSE (bar->isTimerRunning());
    }

    TEST (HorScrollClass, StepByClampsAndOwnerWritesAreNotReclamped)
    {
        auto bar = makeBar (400, 70);
        ChangeCounter changes (*bar);

        // stepBy clamps the sum to 0..70: -5 from 0 stays 0, 500 lands on 70 and one more stays
        // 70, so only the middle call sends a message.
        bar->stepBy (-5);
        EXPECT_EQ (bar->position, 0);
        bar->stepBy (500);
        EXPECT_EQ (bar->position, 70);
        bar->stepBy (1);
        EXPECT_EQ (bar->position, 70);
        EXPECT_EQ (changes.deliver(), 1);

        bar->position = 300;            // the owner shrank the range
        // The direct write is not clamped; stepBy then clamps 301 back to 70.
        bar->stepBy (1);
        EXPECT_EQ (bar->position, 70);

        wheelAt (*bar, 100, 7, 1.0f);   // the wheel does nothing
        EXPECT_EQ (bar->position, 70);
    }

    TEST (HorScrollClass, DegenerateSizesAndRangesAreSafe)
    {
        // Width 88 is exactly two 14-pixel arrows plus the 60-pixel thumb, leaving no travel;
        // width 40 is narrower than that; a maximum of 0 leaves no range.
        for (auto [width, maximum] : { std::pair<int, int> { 40, 1150 }, { 88, 1150 }, { 400, 0 }, { 20, 0 } })
        {
            auto bar = makeBar (width, maximum);
            paintToImage (*bar);
            // For each case, painting must complete, and a press, drag and release must keep the
            // position within 0..max(0, maximum).
            bar->mouseDown (mouseAt (*bar, width / 2, 7));
            bar->mouseDrag (mouseAt (*bar, width, 7));
            bar->mouseUp (mouseAt (*bar, width, 7));
            EXPECT_GE (bar->position, 0) << width << " " << maximum;
            EXPECT_LE (bar->position, juce::jmax (0, maximum)) << width << " " << maximum;
        }
    }

    TEST (HorScrollClass, PaintsBackgroundTrackAndThumb)
    {
        auto bar = makeBar (400, 1150);
        const auto texture = codeColour (0);
        // The 153 by 18 image is coded 1 everywhere except columns 5 and 6, which hold the texture
        // colour; the track pixels are checked against fixed greys instead.
        bar->scrollImage = codedImage (153, 18, [texture] (int x, int) { return x == 5 || x == 6 ? texture : codeColour (1); });
        bar->position = 500;            // thumb at x 14 + int(500 * 312 / 1150) = 149

        const auto image = paintToImage (*bar);
        EXPECT_TRUE (pixelIs (image, 5, 7, texture));                       // left arrow zone
        EXPECT_TRUE (pixelIs (image, 392, 7, texture));                     // right arrow zone
        EXPECT_TRUE (pixelIs (image, 60, 7, juce::Colour (0xff808080)));    // track
        EXPECT_TRUE (pixelIs (image, 60, 0, juce::Colour (0xff616161)));    // track outline
        // Pixels 150 and 207 fall inside the 60-pixel thumb spanning 149..208.
        EXPECT_TRUE (pixelIs (image, 150, 7, texture));                     // thumb, 149..208
        EXPECT_TRUE (pixelIs (image, 207, 7, texture));
        EXPECT_TRUE (pixelIs (image, 147, 7, juce::Colour (0xff808080)));   // just left of the thumb
        EXPECT_TRUE (pixelIs (image, 210, 7, juce::Colour (0xff808080)));   // just right of it
    }
}
