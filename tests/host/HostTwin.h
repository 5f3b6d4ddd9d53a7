// The editor of the deliverable this test program is built with, in the test's own process: the
// same settings folder and display as the plug-in loaded beside it, so it opens at the same size
// in the same state. It tells where a control of the plug-in's window is, and paints the component
// snapshot of a state to hold against what the screen shows.

#pragma once

#include "HostRig.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

#include "core/BrevixAudioProcessor.h"
#include "core/Platform.h"
#include "core/ValueNames.h"
#include "editor/AppBar.h"
#include "editor/BrevixAudioProcessorEditor.h"
#include "editor/EditorPanel.h"
#include "editor/MainComp.h"
#include "library/BankComp.h"
#include "library/GlsGrid.h"
#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"
#include "variant/BuildVariant.h"
#include "widgets/Buttons.h"

namespace brevix::hosttest
{
    // The .so that holds the same product code as this program.
    inline const Deliverable& twinDeliverable()
    {
        return deliverables[brevix::isControlBuild ? 1 : 0];
    }

    class TwinEditor
    {
    public:
        TwinEditor()
            : processor (std::make_unique<BrevixAudioProcessor>()),
              editor (std::make_unique<brevix::test::OpenEditor> (*processor))
        {
        }

        ~TwinEditor()
        {
            editor.reset();
            processor.reset();
        }

        MainComp& main() const                      { return editor->main(); }
        BrevixAudioProcessorEditor& shell() const   { return *editor->shell; }

        // Where the middle of a component of the twin lies in its window.
        juce::Point<int> centreOf (const juce::Component& c) const
        {
            return shell().getLocalPoint (&c, c.getLocalBounds().getCentre());
        }

        GlsBut& topBarButtonComponent (int id) const
        {
            for (auto* b : main().appBar->menuButtons())
                if (b->buttonId == id)
                    return *b;

            ADD_FAILURE() << "no top-bar button " << id;
            return *main().appBar->menuButtons().getFirst();
        }

        juce::Point<int> topBarButton (int id) const    { return centreOf (topBarButtonComponent (id)); }

        // The middle of row r of the bank view's grid (the view must be shown).
        juce::Point<int> gridRow (int row) const
        {
            const auto& grid = main().bankView->getGrid();
            return shell().getLocalPoint (&grid, juce::Point<int> (grid.getWidth() / 3, row * grid.rowHeight + grid.rowHeight / 2));
        }

        // Visible in the twin's window (which is on no screen, so JUCE's isShowing says no): it and
        // every parent up to the window visible, and some of it inside the window.
        bool shows (const juce::Component& c) const
        {
            for (auto* p = &c; p != nullptr && p != &shell(); p = p->getParentComponent())
                if (! p->isVisible())
                    return false;

            return shell().isParentOf (&c)
                && shell().getLocalArea (&c, c.getLocalBounds()).intersects (shell().getLocalBounds());
        }

        // What the window shows, painted from scratch.
        juce::Image snapshot() const                { return brevix::test::paintToImage (shell()); }

        void settle (int ms = 60) const             { brevix::test::settle (ms); }

        // Closed and opened again as a host does, at this width: an editor opened at that width.
        void reopenAt (int width)
        {
            editor.reset();
            processor->model.setSettingsInt (20, width);
            editor = std::make_unique<brevix::test::OpenEditor> (*processor);
        }

        std::unique_ptr<BrevixAudioProcessor> processor;
        std::unique_ptr<brevix::test::OpenEditor> editor;
    };

    // Where a zoom step is in the VIEW menu (and the grip's): 33, 50, 75, 100, 125, 150 % from 1.
    inline int zoomMenuPosition (int percent)
    {
        int position = 0;

        for (const int step : MainComp::zoomMenuPercents)
        {
            ++position;

            if (step == percent)
                return position;
        }

        return 0;
    }

    // The pages' height at a zoom step; 33 % is the smallest zoom, 210 pixels.
    inline int pagesHeightAt (int percent)
    {
        return juce::jmax (MainComp::smallestPagesHeight, (int) ((float) percent / 100.0f * (float) MainComp::pagesBaseHeight));
    }

    //==========================================================================
    // A menu of the plug-in's window as the same product code lays it out: the rows of the items
    // that can be chosen (separators skipped), from the top of the menu's window, and the
    // window's height. The twin shows the same menu to a driver that records it; sizes come from
    // the product's menu look, the same class as the plug-in's menus use.
    struct MenuLayout
    {
        std::vector<juce::Range<int>> rows;
        int height = 0;
    };

    class MenuRecorder final : public brevix::ModalDriver
    {
    public:
        MenuRecorder()      { brevix::setModalDriver (this); }
        ~MenuRecorder() override     { brevix::setModalDriver (nullptr); }

        int showMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
        {
            const std::unique_ptr<juce::LookAndFeel_V2> look (createMenuLook());
            const int border = look->getPopupMenuBorderSizeWithOptions (options);
            std::vector<const juce::PopupMenu::Item*> items;

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                items.push_back (&it.getItem());

            // As the menu's window does: a separator at the end is not shown.
            if (! items.empty() && items.back()->isSeparator)
                items.pop_back();

            int y = border;

            for (auto* item : items)
            {
                if (item->customComponent != nullptr || item->isSectionHeader)
                    unsupported = true;

                int width = 80, height = 16;
                look->getIdealPopupMenuItemSizeWithOptions (item->text, item->isSeparator, options.getStandardItemHeight(),
                                                            width, height, options);
                height = juce::jlimit (1, 600, height);

                if (! item->isSeparator && item->isEnabled)
                    layout.rows.push_back ({ y, y + height });

                y += height;
            }

            layout.height = y + border;
            ++shown;
            return 0;
        }

        bool chooseFile (bool, const juce::String&, const juce::File&, const juce::String&, juce::File&) override
        {
            return false;
        }

        MenuLayout layout;
        int shown = 0;
        bool unsupported = false;
    };

    // The layout of the menu a click on the twin's button shows (the twin's menu is answered with
    // nothing chosen).
    inline MenuLayout menuLayoutInTwin (juce::Component& buttonInTwin)
    {
        MenuRecorder recorder;
        brevix::test::clickAt (buttonInTwin, buttonInTwin.getWidth() / 2, buttonInTwin.getHeight() / 2);
        pumpUntil ([&] { return recorder.shown > 0; }, 5000 * slowness);

        EXPECT_EQ (recorder.shown, 1) << "the twin showed no menu, or more than one";
        EXPECT_FALSE (recorder.unsupported) << "a menu item of its own kind: its height is not known here";
        return recorder.layout;
    }

    //==========================================================================
    // Opens a menu of the plug-in's window with a click on its button and chooses the item at
    // `position` (counted from 1 over the items that can be chosen) with a click on it, as a user
    // does. The plug-in handles the click, and runs the menu's modal loop, inside the host's idle
    // call on the host's thread: that thread keeps running the host's loop throughout, while a
    // thread of the test's own clicks and watches the screen. The pointer rests on the item for
    // `restMs` before it presses (a user reading the menu). That thread gives up on the menu once
    // the host has had the plug-in idle several times after the click reached the X server and a
    // while longer has passed: the plug-in handled the click and opened nothing, and the step
    // fails at once, with the screen saved. A menu that came but did not close after the click on
    // its item (and Return) is dismissed and fails the step the same way; one that comes after the
    // thread gave up is dismissed when it comes (dismissLateMenus). Returns true when the item was
    // chosen and the menu went.
    inline bool chooseMenuItem (XUser& user, juce::Point<int> button, const MenuLayout& layout, int position, int restMs = 0)
    {
        const auto step = "menu at " + button.toString() + " item " + juce::String (position);
        hostStep (step);
        const MenuHandAtWork handAtWork;

        if (! juce::isPositiveAndBelow (position - 1, (int) layout.rows.size()) || layout.height <= 0)
        {
            ADD_FAILURE() << step << ": the menu has no such item (" << layout.rows.size() << " items)";
            return false;
        }

        const auto row = layout.rows[(size_t) (position - 1)];

        // Away from every button first, so that no tooltip comes or goes meanwhile.
        user.moveTo (1915, 1195);
        const auto before = topLevelWindows();

        std::atomic<bool> finished { false };
        juce::String failure;       // written by the hand before `finished`, read after

        std::thread hand ([&]
        {
            XUser fingers;

            const auto now = [] { return juce::Time::getMillisecondCounter(); };

            const auto waitFor = [&] (std::function<bool()> condition, int ms)
            {
                const auto end = now() + (juce::uint32) ms;

                while (! condition() && now() < end)
                    juce::Thread::sleep (10);

                return condition();
            };

            const auto report = [&] (const juce::String& what)
            {
                failure = what + "; screen: " + saveFailureScreen().getFullPathName();
            };

            if (! fingers.ready())
            {
                failure = "no X test extension";
                finished = true;
                return;
            }

            fingers.clickFromAnotherThread (button.x, button.y);
            const auto clickedAt = now();
            const int idleAtClick = hostIdle::begun();

            // The menu is a new window that shows and is as high as the twin's menu. A click that
            // opens it is handled inside one idle call, which ends only when the menu has gone:
            // ten idle calls that began after the click and ended show that none came.
            unsigned long menu = 0;
            juce::Rectangle<int> area;
            juce::String otherWindows;
            std::vector<unsigned long> seen;

            const auto menuCame = [&]
            {
                for (auto w : topLevelWindows())
                {
                    if (std::find (before.begin(), before.end(), w) != before.end())
                        continue;

                    if (std::find (seen.begin(), seen.end(), w) == seen.end())
                        seen.push_back (w);

                    if (! isViewable (w))
                        continue;

                    const auto a = windowArea (w);

                    if (a.getHeight() == layout.height)
                    {
                        menu = w;
                        area = a;
                        return true;
                    }

                    if (! otherWindows.contains (a.toString()))
                        otherWindows << " [" << a.toString() << "]";
                }

                return false;
            };

            const auto held = [] { return hostIdle::insideSince() != 0; };

            const auto clickHandled = [&]
            {
                return ! held() && hostIdle::ended() >= idleAtClick + 10 && now() - clickedAt > (juce::uint32) (2000 * slowness);
            };

            waitFor ([&] { return menuCame() || clickHandled(); }, 30000 * slowness);

            if (menu == 0)
            {
                report ("no menu " + juce::String (layout.height) + " pixels high came up in "
                        + juce::String ((int) (now() - clickedAt)) + " ms after the click, while the host had the plug-in idle "
                        + juce::String (hostIdle::ended() - idleAtClick) + " times; the host's thread "
                        + (held() ? "is held in an idle call of the plug-in" : "is free")
                        + "; other new windows:" + otherWindows + "; windows that came and went: " + juce::String ((int) seen.size()));

                // Whatever the click opens after all goes, now or whenever it comes later in the
                // test, rather than holding the host's thread until the watchdog.
                dismissLateMenus (layout.height);
                waitFor (held, 500);
                dismissModalLoops (15000 * slowness);
                finished = true;
                return;
            }

            const auto menuUp = [&]
            {
                const auto windows = topLevelWindows();
                return std::find (windows.begin(), windows.end(), menu) != windows.end() && isViewable (menu);
            };

            // The menu takes a click on an item only 250 ms after it was made. The press comes once
            // the item under the pointer shows highlighted: the menu has handled the move there.
            juce::Thread::sleep (400);
            const juce::Point<int> item (area.getCentreX(), area.getY() + row.getStart() + row.getLength() / 2);
            fingers.moveFromAnotherThread (item.x, item.y);
            const auto rowOnScreen = juce::Rectangle<int> (area.getX() + 4, item.y - 2, area.getWidth() - 8, 4);

            const auto highlighted = [&]
            {
                const auto pixels = grabScreen (rowOnScreen);

                for (int x = 0; x < pixels.getWidth(); x += 4)
                {
                    const auto c = pixels.getPixelAt (x, 1);

                    if (std::abs ((int) c.getRed() - 0x80) < 12 && std::abs ((int) c.getGreen() - 0x80) < 12
                        && std::abs ((int) c.getBlue() - 0x80) < 12)
                        return true;
                }

                return false;
            };

            waitFor (highlighted, 5000 * slowness);
            juce::Thread::sleep (100 + restMs);
            fingers.buttonFromAnotherThread (1, true);
            juce::Thread::sleep (80);
            fingers.buttonFromAnotherThread (1, false);

            // Now and then, on a busy machine, the menu keeps its item highlighted and takes no
            // click. Return chooses the highlighted item as well; a menu that was already closing
            // ignores it. The keys go to the menu's window, and the focus goes back where it was,
            // so that the plug-in still counts as the active application for its next menu.
            if (! waitFor ([&] { return ! menuUp(); }, 3000 * slowness) && menuUp() && highlighted())
            {
                std::cout << "[ menu     ] " << step << ": no click taken, Return" << std::endl;
                const auto focus = focusedWindow();
                focusWindow (menu);

                if (menuUp())
                    fingers.tap (0xff0d);

                waitFor ([&] { return ! menuUp(); }, 20000 * slowness);

                if (focus != 0 && isViewable (focus))
                    focusWindow (focus);
            }

            if (menuUp())
            {
                report ("the menu " + area.toString() + " stayed after a click on its item at " + item.toString()
                        + (highlighted() ? " and Return" : ", which it does not show highlighted"));
                dismissModalLoops (15000 * slowness);
            }

            fingers.moveFromAnotherThread (1915, 1195);
            finished = true;
        });

        // The watchdog ends what no bound here ends.
        pumpUntil ([&] { return finished.load(); }, 3600 * 1000);
        hand.join();

        if (failure.isNotEmpty())
        {
            ADD_FAILURE() << step << ": " << failure;
            return false;
        }

        hostIdle::runThrough();
        return true;
    }

    // Mean brightness (0..1) of an area of the screen.
    inline float screenBrightness (juce::Rectangle<int> area)
    {
        const auto image = grabScreen (area);

        if (! image.isValid())
            return 0.0f;

        double sum = 0.0;

        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                sum += image.getPixelAt (x, y).getBrightness();

        return (float) (sum / (double) juce::jmax (1, ((image.getWidth() + 1) / 2) * ((image.getHeight() + 1) / 2)));
    }
}
