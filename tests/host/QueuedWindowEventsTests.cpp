// Window events that the window system library has read off the display connection outside the
// event loop's wake-up (a pointer query did it here) wait in the library's queue, where the event
// loop, which wakes only on the connection, never looks. The editor hands them over itself: a
// click read that way still reaches VIEW and opens its menu.
//
// The editor is built in this process and shown in a window of this process's own toolkit, whose
// event loop works as the plug-in's does; the click is a real one, through the X server.

#include "HostTwin.h"

#include "editor/QueuedWindowEvents.h"

using namespace brevix::hosttest;

namespace
{
    bool showOnTheDesktop (TwinEditor& twin)
    {
        auto& shell = twin.shell();
        shell.setTopLeftPosition (20, 20);
        shell.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        shell.setVisible (true);

        return pumpUntil ([&]
        {
            const auto shown = grabScreen (shell.getScreenBounds().withHeight (100));
            return shown.isValid() && longestBlackRowRun (shown) <= 1;
        }, 10000 * slowness);
    }

    juce::Point<int> viewOnScreen (TwinEditor& twin)
    {
        return twin.shell().getScreenPosition() + twin.centreOf (twin.main().appBar->viewButton());
    }

    // A real click on VIEW, read off the connection by a pointer query and left in the library's
    // queue: the X server sends the click on to this process before it answers the query, which
    // reads both.
    void clickLeftWaiting (XUser& fingers, juce::Point<int> at, int round)
    {
        pumpUntil ([] { return QueuedWindowEvents::waiting() == 0; }, 2000 * slowness);
        fingers.clickFromAnotherThread (at.x, at.y);
        juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        EXPECT_GT (QueuedWindowEvents::waiting(), 0) << "round " << round << ": the click was not left waiting";
    }

    TEST (QueuedWindowEvents, AClickReadOffTheConnectionOutsideTheEventLoopStillOpensItsMenu)
    {
        XUser fingers;

        if (! fingers.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        TwinEditor twin;
        ASSERT_TRUE (showOnTheDesktop (twin)) << "the editor's window was not painted";

        MenuRecorder menus;
        const auto view = viewOnScreen (twin);

        for (int round = 0; round < 3; ++round)
        {
            const int before = menus.shown;
            clickLeftWaiting (fingers, view, round);

            EXPECT_TRUE (pumpUntil ([&] { return menus.shown > before; }, 5000 * slowness))
                << "round " << round << ": the click waits in the library's queue and VIEW opens no menu";

            fingers.moveFromAnotherThread (1915, 1195);
            pumpUntil ([] { return false; }, 100);
        }

        twin.shell().removeFromDesktop();
    }

    // A second instance's editor, opened and closed while the click waits (with its own hand-over
    // perhaps posted by then), leaves the hand-over to the editor still open, round after round.
    TEST (QueuedWindowEvents, AnotherEditorOpenedAndClosedMeanwhileLeavesTheHandOverToTheOneStillOpen)
    {
        XUser fingers;

        if (! fingers.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        TwinEditor twin;
        ASSERT_TRUE (showOnTheDesktop (twin)) << "the editor's window was not painted";

        MenuRecorder menus;
        const auto view = viewOnScreen (twin);

        for (int round = 0; round < 5; ++round)
        {
            const int before = menus.shown;
            clickLeftWaiting (fingers, view, round);

            {
                TwinEditor another;
                pumpUntil ([] { return false; }, 10 * round);
            }

            EXPECT_TRUE (pumpUntil ([&] { return menus.shown > before; }, 5000 * slowness))
                << "round " << round << ": with another editor closed meanwhile, VIEW opens no menu";

            fingers.moveFromAnotherThread (1915, 1195);
            pumpUntil ([] { return false; }, 100);
        }

        twin.shell().removeFromDesktop();
    }
}
