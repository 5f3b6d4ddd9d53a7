// The plug-in's own window in the host's: every size the editor asks the host for, the plug-in's X
// window takes and keeps, also when the editor painted nothing for a while before (a menu held
// open, a user pausing). The window system drops a window's paint buffer after three quiet
// seconds, and the first paint after that used to put the plug-in's window back to the size it
// had before the step: the editor cut off with black below, or larger than the host's window.

#include "HostTwin.h"

#include "library/WriteSnd.h"
#include "support/BankViewSupport.h"

using namespace brevix::hosttest;

namespace juce
{
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)     { *os << r.toString(); }
}

namespace
{
    // Longer than the window system keeps a quiet window's paint buffer.
    constexpr int quietMs = 3500;
    constexpr int restOnMenuMs = 4000;

    constexpr int keysX = 489, writeX = 430, barButtonY = 10;

    struct HostWindow
    {
        explicit HostWindow (const Deliverable& d) : plugin (d) {}

        // The host opens the plug-in's window, which comes at this size.
        bool open (juce::Rectangle<int> size)
        {
            if (plugin.instance == nullptr)
                return false;

            editor = showEditor (*plugin.instance, sizes);
            return editor != nullptr && pumpUntil ([&] { return editor->getLocalBounds() == size; }, 10000 * slowness);
        }

        void close()
        {
            if (plugin.instance != nullptr)
                closeEditor (*plugin.instance, editor, sizes);
        }

        ~HostWindow()   { close(); }

        juce::Point<int> onScreen (int x, int y) const   { return editor->getScreenPosition() + juce::Point<int> (x, y); }

        void click (int x, int y)
        {
            const auto p = onScreen (x, y);
            user.click (p.x, p.y);
            park();
        }

        void park()     { user.moveTo (1915, 1195); }

        // Nothing happens in the editor for longer than the paint buffer lives.
        static void pause()     { pumpUntil ([] { return false; }, quietMs); }

        // After the step the plug-in's X window, the host's window and the editor (as the
        // plug-in reports it to the host) have one size, `expected` when given, and the host's
        // window took that size straight away, with none on the way (unless the step is a drag).
        // The plug-in paints the new size in the idle calls after the step, and that paint is what
        // put its window back: the sizes must still agree once it has idled through them.
        void step (const juce::String& what, std::function<void()> action, juce::Rectangle<int> expected = {},
                   bool drag = false)
        {
            hostStep (what);
            const auto sizesBefore = sizes.sizes.size();
            action();
            expectOneSize (what, expected);

            if (! drag && ! expected.isEmpty() && sizesBefore > 0 && expected != sizes.sizes[sizesBefore - 1])
                EXPECT_EQ (sizes.sizes.size(), sizesBefore + 1) << what << ": the host's window took other sizes on the way";
        }

        void expectOneSize (const juce::String& what, juce::Rectangle<int> expected = {})
        {
            auto* effect = effectOf (*plugin.instance);

            const auto agree = [&]
            {
                const auto own = pluginWindowArea (*editor).withZeroOrigin();
                return own == editor->getLocalBounds() && own == editorRect (effect) && (expected.isEmpty() || own == expected);
            };

            const bool agreed = pumpUntil (agree, 10000 * slowness);
            hostIdle::runThrough (10);

            EXPECT_TRUE (agreed && agree())
                << what << ": the plug-in's window " << pluginWindowArea (*editor).withZeroOrigin().toString()
                << ", the host's " << editor->getLocalBounds().toString() << ", the editor " << editorRect (effect).toString()
                << (expected.isEmpty() ? juce::String() : ", expected " + expected.toString());

            // On the screen every row of the window is painted (as far as the screen reaches): the
            // editor is not cut off with black below it, and no band a step added stays black. The
            // grab is kept for a look.
            juce::Image shown;
            const int unpainted = unpaintedRowsAfterWaiting (editor->getScreenBounds(), shown, 10000 * slowness);
            const bool painted = unpainted == 0 || unpainted == 1;

            EXPECT_TRUE (painted) << what << ": " << unpainted << " rows of the window stay black";
            save (shown, what);
            EXPECT_TRUE (agree()) << what << ": the sizes parted after the window was painted";
        }

        // Under <build folder>/tests/gallery/host/window-size/.
        void save (const juce::Image& picture, const juce::String& what)
        {
            if (! picture.isValid())
                return;

            const auto name = juce::String (plugin.description.name.containsIgnoreCase ("Control") ? "control-" : "instrument-")
                            + juce::String (++saved).paddedLeft ('0', 2) + "-"
                            + what.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ").replace (" ", "-");
            brevix::test::saveGalleryPicture (picture, "host/window-size", name);
        }

        LoadedPlugin plugin;
        int saved = 0;
        SizeHistory sizes;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        XUser user;
    };

    class HostWindowSize : public testing::TestWithParam<Deliverable> {};

    TEST_P (HostWindowSize, ThePluginsWindowTakesEverySizeAfterAQuietPause)
    {
        HostWindow host (GetParam());

        if (! host.user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        // Where VIEW is and how its menu lies, from the same editor built in this process (both
        // deliverables lay out their top bar alike).
        MenuLayout zoomMenu;
        juce::Point<int> viewButton, banksButton, groupTitle;
        {
            TwinEditor twin;
            zoomMenu = menuLayoutInTwin (twin.main().appBar->viewButton());
            viewButton = twin.centreOf (twin.main().appBar->viewButton());
            banksButton = twin.topBarButton (AppBar::banksId);

            // The title strip of the first group in sight at 100 % in an 800 wide window: a click
            // on it asks for the group enlarged.
            for (auto* group : twin.main().editorPanel->groups)
            {
                if (group == nullptr || ! twin.shows (*group))
                    continue;

                const auto title = twin.shell().getLocalPoint (group, juce::Point<int> (group->getWidth() / 2, 3));

                if (title.x < 780)
                {
                    groupTitle = title;
                    break;
                }
            }

            ASSERT_FALSE (groupTitle.isOrigin()) << "no group in sight";
        }

        ASSERT_TRUE (host.open ({ 1000, 902 }));
        host.park();
        host.expectOneSize ("opened", { 1000, 902 });

        constexpr int keyboard = 172, folded = MainComp::collapsedKeyboardHeight;
        int width = 1000;

        const auto editorAt = [&] (int percent, int keyboardPart)
        {
            return juce::Rectangle<int> (width, MainComp::topBarHeight + pagesHeightAt (percent) + keyboardPart);
        };

        const auto viewStep = [&] (int percent, const juce::String& overlay = {})
        {
            host.step ("VIEW " + juce::String (percent) + " % after resting on the menu" + overlay, [&]
            {
                EXPECT_TRUE (chooseMenuItem (host.user, host.onScreen (viewButton.x, viewButton.y), zoomMenu,
                                             zoomMenuPosition (percent), restOnMenuMs));
                host.park();
            }, editorAt (percent, keyboard));
        };

        const auto clickAfterAPause = [&] (const juce::String& what, int x, int y, juce::Rectangle<int> expected)
        {
            HostWindow::pause();
            host.step (what + " after a pause", [&] { host.click (x, y); }, expected);
        };

        // Shrinking and growing, several times.
        for (int percent : { 50, 100, 33, 150, 75 })
            viewStep (percent);

        clickAfterAPause ("KEYS folds the keyboard", keysX, barButtonY, editorAt (75, folded));
        clickAfterAPause ("KEYS unfolds the keyboard", keysX, barButtonY, editorAt (75, keyboard));

        // The zoom grip at the pages' bottom right corner, dragged down.
        HostWindow::pause();
        {
            const int heightBefore = host.editor->getHeight();
            host.step ("the grip dragged after a pause", [&]
            {
                const auto grip = host.onScreen (width - 6, MainComp::topBarHeight + pagesHeightAt (75) - 7);
                host.user.drag (grip.x, grip.y, grip.x, grip.y + 40);
                host.park();
            }, {}, true);
            EXPECT_GT (host.editor->getHeight(), heightBefore) << "the grip's drag changed nothing";
        }

        // The corner dragged narrower.
        viewStep (33);
        HostWindow::pause();
        host.step ("the corner dragged after a pause", [&]
        {
            const auto corner = host.onScreen (width - 6, host.editor->getHeight() - 6);
            host.user.drag (corner.x, corner.y, corner.x - 200, corner.y);
            host.park();
        }, editorAt (33, keyboard).withWidth (800), true);
        width = 800;

        // The write dialog raises an editor lower than it needs; closing it gives the height back.
        clickAfterAPause ("the write dialog opened", writeX, barButtonY, { width, WriteSnd::minimumEditorHeight });
        clickAfterAPause ("the write dialog closed", writeX, barButtonY, editorAt (33, keyboard));

        // The same menu from the grip's percentage.
        host.step ("the grip's zoom menu, 100 % after resting on it", [&]
        {
            const auto percentage = host.onScreen (width - 50 + 18, MainComp::topBarHeight + pagesHeightAt (33) - 7);
            EXPECT_TRUE (chooseMenuItem (host.user, percentage, zoomMenu, zoomMenuPosition (100), restOnMenuMs));
            host.park();
        }, editorAt (100, keyboard));

        // The host's content scale, which the wrapper applies without a new size of the editor's
        // own: the window's size is the scaled one.
        for (const float scale : { 1.5f, 1.0f })
        {
            HostWindow::pause();
            host.step ("the host's content scale " + juce::String (scale) + " after a pause", [&]
            {
                auto* effect = effectOf (*host.plugin.instance);
                effect->dispatcher (effect, effVendorSpecific, (int) juce::ByteOrder::bigEndianInt ("PreS"),
                                    (t_fstPtrInt) juce::ByteOrder::bigEndianInt ("AeCs"), nullptr, scale);
            }, editorAt (100, keyboard) * scale);
        }

        // A zoom step with each overlay up that leaves the top bar in reach (the MIDI setup covers
        // it).
        host.click (banksButton.x, banksButton.y);
        viewStep (150, ", the bank view up");    // VIEW puts the bank view away

        host.click (writeX, barButtonY);
        viewStep (50, ", the write dialog up");
        host.step ("the write dialog closed", [&] { host.click (writeX, barButtonY); }, editorAt (50, keyboard));

        host.click (groupTitle.x, groupTitle.y);
        viewStep (75, ", a group enlarged");     // the step ends the enlarged view

        // Closed, and opened again after a pause, at the size it had.
        host.close();
        HostWindow::pause();
        ASSERT_TRUE (host.open (editorAt (75, keyboard)));
        host.expectOneSize ("opened again", editorAt (75, keyboard));
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, HostWindowSize, testing::ValuesIn (deliverables), deliverableName);
}
