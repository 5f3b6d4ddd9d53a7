// The editor of the deliverable this test program is built with, in the test's own process: the
// same settings folder and display as the plug-in loaded beside it, so it opens at the same size
// in the same state. It tells where a control of the plug-in's window is, and paints the component
// snapshot of a state to hold against what the screen shows.

#pragma once

#include <iostream>

#include "HostRig.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/BrevixAudioProcessor.h"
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

        juce::Point<int> topBarButton (int id) const
        {
            for (auto* b : main().appBar->menuButtons())
                if (b->buttonId == id)
                    return centreOf (*b);

            ADD_FAILURE() << "no top-bar button " << id;
            return {};
        }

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

        std::unique_ptr<BrevixAudioProcessor> processor;
        std::unique_ptr<brevix::test::OpenEditor> editor;
    };

    // Opens a menu of the plug-in's window with a click and answers it from the keyboard as a user
    // may: the first Down highlights the first item, separators are skipped. The plug-in runs the
    // menu in a modal loop, perhaps inside the host's idle call, so the keys come from a thread of
    // the test's own once the menu's window is there.
    enum class MenuOutcome { chosen, dismissedUnchanged, noMenu };

    inline MenuOutcome chooseMenuItemOnce (XUser& user, juce::Point<int> button, int position)
    {
        // Away from every button first, so that no tooltip comes or goes meanwhile.
        user.moveTo (1915, 1195);
        pumpUntil ([] { return false; }, 300);

        const auto before = topLevelWindows();
        std::atomic<bool> opened { false }, seen { false };

        std::thread keys ([&opened, &seen, before, position]
        {
            XUser hand;

            const auto waitFor = [] (std::function<bool()> condition, int ms)
            {
                const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

                while (! condition() && juce::Time::getMillisecondCounter() < end)
                    juce::Thread::sleep (20);

                return condition();
            };

            // The menu's window is the first that was not there before the click; it is gone once
            // that window is unmapped or destroyed (a tooltip that comes later is no menu, and a
            // closed menu's window may linger unmapped for a while).
            unsigned long menu = 0;

            const auto appeared = [&]
            {
                for (auto w : topLevelWindows())
                    if (menu == 0 && std::find (before.begin(), before.end(), w) == before.end())
                        menu = w;

                return menu != 0;
            };

            const auto menuUp = [&]
            {
                const auto now = topLevelWindows();
                return std::find (now.begin(), now.end(), menu) != now.end() && isViewable (menu);
            };

            if (! hand.ready())
                return;

            // A menu that comes only after the wait would hold the host's thread for ever: one that
            // appears within another while is dismissed with a click beside it.
            if (! waitFor (appeared, 20000))
            {
                if (waitFor (appeared, 10000))
                    for (int i = 0; i < 3 && menuUp(); ++i)
                    {
                        hand.clickFromAnotherThread (1915, 1195);
                        waitFor ([&] { return ! menuUp(); }, 1000);
                    }

                return;
            }

            seen = true;

            // The menu asks for the keys while its window is being mapped, which may be too early on
            // a busy machine: once it is viewable, it is given them.
            if (waitFor ([&] { return isViewable (menu); }, 5000))
                focusWindow (menu);

            juce::Thread::sleep (250);

            for (int i = 0; i < position; ++i)
            {
                hand.tap (0xff54);      // Down
                juce::Thread::sleep (60);
            }

            hand.tap (0xff0d);          // Return
            // On a busy machine or under a sanitizer the keys may be handled late: an Escape sent too
            // soon would close what the chosen item opened.
            opened = waitFor ([&] { return ! menuUp(); }, 20000);

            // A menu that did not take the keys would hold the host's thread for ever: dismiss it
            // (the caller reports the failure).
            for (int i = 0; i < 3 && menuUp(); ++i)
            {
                hand.tap (0xff1b);      // Escape
                waitFor ([&] { return ! menuUp(); }, 1000);
            }

            // One that took no keys at all goes with a click beside it.
            for (int i = 0; i < 3 && menuUp(); ++i)
            {
                hand.clickFromAnotherThread (1915, 1195);
                waitFor ([&] { return ! menuUp(); }, 1000);
            }
        });

        user.click (button.x, button.y);
        keys.join();
        pumpUntil ([] { return false; }, 250);
        return opened ? MenuOutcome::chosen : (seen ? MenuOutcome::dismissedUnchanged : MenuOutcome::noMenu);
    }

    // True once a menu came up and was answered. Whether the item was chosen is for the caller to
    // see from its effect: a menu's window may stay mapped for a while after the item ran, and
    // choosing again would then meet the box the item opened.
    inline bool chooseMenuItem (XUser& user, juce::Point<int> button, int position)
    {
        const auto outcome = chooseMenuItemOnce (user, button, position);

        if (outcome != MenuOutcome::chosen)
            std::cerr << "menu at " << button.x << ", " << button.y << ": "
                      << (outcome == MenuOutcome::noMenu ? "no menu came up" : "its window stayed after the keys") << "\n";

        return outcome != MenuOutcome::noMenu;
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
