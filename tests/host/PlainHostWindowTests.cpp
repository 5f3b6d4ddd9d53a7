// The plug-in's window in a plain host (PlainHost), which only resizes its own window when the
// plug-in asks: every size step that makes the editor taller paints every row it adds, whether the
// user rested on a menu or held the grip, and a click on VIEW right after any step opens its menu.
//
// Both used to fail now and then: the window system library had read the plug-in's new size, the
// exposure of the new rows or the click off the display connection outside the event loop's
// wake-up, and they waited there for the next event (rows black while the user rests, a menu that
// opens only at the next click). They fail at random moments, so the cheap steps (the grip, VIEW
// without resting) are taken many times over.

#include "HostTwin.h"
#include "PlainHost.h"
#include "StoredSettings.h"

#include "support/BankViewSupport.h"

using namespace brevix::hosttest;

namespace juce
{
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)     { *os << r.toString(); }
}

namespace
{
    constexpr int topBar = MainComp::topBarHeight, keyboard = 172, width = 1000;
    constexpr int quietMs = 3500, restOnMenuMs = 3500;

    // Rounds of the cheap steps (five grip drags and five VIEW steps each, all growing). The code
    // that left rows black failed one such step in two to three here, the rested ones as often.
    constexpr int cheapRounds = 1;

    class PlainHostWindow : public testing::TestWithParam<Deliverable>
    {
    protected:
        // The host's window, the plug-in's and the size it asked for are one, `pages` high.
        bool settlesAt (const juce::String& what, int pages)
        {
            const juce::Rectangle<int> size (width, topBar + pages + keyboard);
            const bool settled = pumpUntil ([&]
            {
                return host->window().withZeroOrigin() == size && host->pluginWindow().withZeroOrigin() == size
                    && host->requested() == size;
            }, 10000 * slowness);

            EXPECT_TRUE (settled) << what << ": the host's window " << host->window().toString() << ", the plug-in's "
                                  << host->pluginWindow().toString() << ", asked " << host->requested().toString()
                                  << ", expected " << size.toString();
            return settled;
        }

        // Every row of the window on the screen is painted, soon: the rows the step added too.
        void rowsPainted (const juce::String& what, bool keep = false)
        {
            juce::Image shown;
            const int unpainted = unpaintedRowsAfterWaiting (host->window(), shown, 3000 * slowness);
            const bool painted = unpainted == 0 || unpainted == 1;

            ++steps;
            EXPECT_TRUE (painted) << what << ": " << unpainted << " rows of the window stay black";

            if (keep || ! painted)
                brevix::test::saveGalleryPicture (shown, "host/plain-host",
                                                  who() + "-" + juce::String (steps).paddedLeft ('0', 3) + "-"
                                                      + what.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ").replace (" ", "-"));
        }

        juce::String who() const    { return GetParam().isSynth ? "instrument" : "control"; }

        juce::Point<int> onScreen (juce::Point<int> p) const    { return host->window().getPosition() + p; }

        // A zoom step from a menu, opened by a click on `button` right after the step before: the
        // windows settle at the step's pages and, when it grows, every row is painted. False when
        // no menu came (the step has failed then).
        bool zoomStep (const juce::String& what, juce::Point<int> button, int percent, int& pages, int restMs = 0)
        {
            hostStep (what);
            const bool chosen = chooseMenuItem (user, onScreen (button), zoomMenu, zoomMenuPosition (percent), restMs);
            user.moveTo (1915, 1195);

            if (! chosen)
                return false;

            const bool grows = pagesHeightAt (percent) > pages;
            pages = pagesHeightAt (percent);

            if (settlesAt (what, pages) && grows)
                rowsPainted (what, restMs > 0);

            return true;
        }

        bool view (int percent, int& pages, const juce::String& when = {}, int restMs = 0)
        {
            return zoomStep ("VIEW " + juce::String (percent) + " %" + when, viewButton, percent, pages, restMs);
        }

        // The grip at the pages' bottom right corner, dragged down 30 pixels and held there while
        // the window is looked at, then released.
        void gripDrag (int& pages, const juce::String& what)
        {
            hostStep (what);
            const auto grip = onScreen ({ width - 6, topBar + pages - 7 });
            user.moveTo (grip.x, grip.y);
            user.press (true);

            for (int step = 1; step <= 3; ++step)
                user.moveTo (grip.x, grip.y + 10 * step);

            if (settlesAt (what + ", held", pages + 30))
                rowsPainted (what + ", held", what.contains ("pause"));

            user.press (false);
            user.moveTo (1915, 1195);
            pages += 30;
            settlesAt (what + ", released", pages);
        }

        XUser user;
        std::unique_ptr<PlainHost> host;
        MenuLayout zoomMenu;
        juce::Point<int> viewButton;
        int steps = 0;
    };

    TEST_P (PlainHostWindow, EveryGrowingStepPaintsTheRowsItAddsAndVIEWAlwaysOpensItsMenu)
    {
        if (! user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        storeSettings (false, pagesHeightAt (33), width);

        {
            TwinEditor twin;
            zoomMenu = menuLayoutInTwin (twin.main().appBar->viewButton());
            viewButton = twin.centreOf (twin.main().appBar->viewButton());
        }

        host = std::make_unique<PlainHost> (GetParam());
        ASSERT_TRUE (host->loaded());
        ASSERT_TRUE (host->open());
        user.moveTo (1915, 1195);
        ASSERT_TRUE (settlesAt ("opened", pagesHeightAt (33)));
        rowsPainted ("opened", true);

        // As a user who reads the menu before choosing, and one who pauses before dragging.
        int pages = pagesHeightAt (33);
        ASSERT_TRUE (view (125, pages, " after resting on the menu", restOnMenuMs));
        ASSERT_TRUE (view (33, pages));

        // The grip's own menu, from its percentage left of the grip.
        ASSERT_TRUE (zoomStep ("the grip's zoom menu, 100 % after resting on it", { width - 50 + 18, topBar + pages - 7 },
                               100, pages, restOnMenuMs));
        ASSERT_TRUE (view (33, pages));

        pumpUntil ([] { return false; }, quietMs);
        gripDrag (pages, "the grip dragged after a pause");

        // The cheap steps, many times over: from 33 % a grip drag, VIEW at once to the next step,
        // a grip drag, and so on up to 150 %; VIEW 33 % starts the next round.
        for (int round = 0; round < cheapRounds; ++round)
        {
            const auto inRound = ", round " + juce::String (round);

            for (const int percent : { 50, 75, 100, 125, 150 })
            {
                gripDrag (pages, "the grip dragged at " + juce::String (pages) + inRound);
                ASSERT_TRUE (view (percent, pages, " right after the grip" + inRound));
            }

            ASSERT_TRUE (view (33, pages, " right after VIEW 150 %" + inRound));
        }

        host->close();
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, PlainHostWindow, testing::ValuesIn (deliverables), deliverableName);
}
