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
    TEST (QueuedWindowEvents, AClickReadOffTheConnectionOutsideTheEventLoopStillOpensItsMenu)
    {
        XUser fingers;

        if (! fingers.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        TwinEditor twin;
        auto& shell = twin.shell();
        shell.setTopLeftPosition (20, 20);
        shell.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        shell.setVisible (true);

        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto shown = grabScreen (shell.getScreenBounds().withHeight (100));
            return shown.isValid() && longestBlackRowRun (shown) <= 1;
        }, 10000 * slowness)) << "the editor's window was not painted";

        MenuRecorder menus;
        const auto view = shell.getScreenPosition() + twin.centreOf (twin.main().appBar->viewButton());

        for (int round = 0; round < 3; ++round)
        {
            const int before = menus.shown;
            pumpUntil ([] { return QueuedWindowEvents::waiting() == 0; }, 2000 * slowness);

            // The X server has the click and has sent it on to this process's connection before it
            // answers the pointer query that follows, which reads both.
            fingers.clickFromAnotherThread (view.x, view.y);
            juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
            EXPECT_GT (QueuedWindowEvents::waiting(), 0) << "round " << round << ": the click was not left waiting";

            EXPECT_TRUE (pumpUntil ([&] { return menus.shown > before; }, 5000 * slowness))
                << "round " << round << ": the click waits in the library's queue and VIEW opens no menu";

            fingers.moveFromAnotherThread (1915, 1195);
            pumpUntil ([] { return false; }, 100);
        }

        shell.removeFromDesktop();
    }
}
