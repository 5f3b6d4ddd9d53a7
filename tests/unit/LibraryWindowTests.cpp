/*
 * Checks the library window's content component on its own, then inside a real desktop window. It
 * covers the preset-bank page the content shows first and reselects, every route that asks the
 * owner to close, and where a window drag may start. With a display it also covers centring,
 * hiding and reopening with state kept, moving by drag, and deletion while a menu is open.
 * ContentRig records what the close box sends to its listeners. WindowOwner passes tools from that
 * close box back to the window's applyWindowTool, and the display tests skip when DISPLAY is
 * unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/LibraryRig.h"
#include "support/TestSupport.h"

using namespace brevix::test;

namespace
{
    // currentProgram is set before the content is built, since the page takes its first selection
    // from it. owner collects each tool the close box sends.
    struct ContentRig
    {
        explicit ContentRig (int currentProgram = 0)
        {
            processor.model.currentProgram = currentProgram;
            content = std::make_unique<Lib_Manager_Comp> (&processor);
            content->closeBox->addListener (&owner);
            content->setSize (1000, 620);
        }

        BrevixAudioProcessor processor;
        std::unique_ptr<Lib_Manager_Comp> content;
        ToolRecorder owner;
    };

    // Program 37 selects row 37 and scrolls it to the top. Pressing PRESET BANK again keeps the
    // same page object but reselects the host's new current program, 120, and sends no tool to the
    // owner.
    TEST (LibraryWindowContent, FreshContentShowsThePresetBankOnTheCurrentProgram)
    {
        ContentRig rig (37);
        auto& content = *rig.content;

        EXPECT_EQ (content.modeText, "PRESET BANK");
        EXPECT_EQ (content.presetBankButton->getBounds(), juce::Rectangle<int> (20, 20, 100, 34));
        EXPECT_EQ (content.presetBankButton->caption, "PRESET BANK");
        EXPECT_EQ (content.presetBankButton->buttonId, 1218);
        ASSERT_NE (content.presetBankPage, nullptr);
        EXPECT_TRUE (content.presetBankPage->isVisible());
        EXPECT_EQ (content.presetBankPage->getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
        EXPECT_EQ (content.closeBox->getBounds(), juce::Rectangle<int> (980, 6, 18, 22));
        EXPECT_EQ (content.grip->getBounds(), juce::Rectangle<int> (100, 4, 200, 20));
        EXPECT_EQ (content.grip->contextId, 110);
        EXPECT_EQ (content.statusLabel->getBounds(), juce::Rectangle<int> (600, 590, 400, 24));
        EXPECT_EQ (content.presetBankPage->presetList->selectedRow, 37);
        EXPECT_EQ (content.presetBankPage->presetList->topRow, 37);

        // PRESET BANK again keeps the page and its state, and follows the host's current program.
        auto* page = content.presetBankPage.get();
        rig.processor.model.currentProgram = 120;
        press (*content.presetBankButton);
        EXPECT_EQ (content.presetBankPage.get(), page);
        EXPECT_EQ (page->presetList->selectedRow, 120);
        EXPECT_TRUE (rig.owner.tools.empty());
    }

    // Five routes send the same tool, 122, with the close box as source: the done button, Escape
    // on the grip, a close-box click, a double click in the list and Escape on the content. Return
    // on the grip is not handled.
    TEST (LibraryWindowContent, DoneEscapeCloseBoxAndDoubleClickAskToClose)
    {
        ContentRig rig;
        auto& content = *rig.content;
        auto& page = *content.presetBankPage;

        press (pageButton (page, Plugin_Bank::doneId));
        EXPECT_TRUE (content.grip->sendKeyCommand (27, false, false, false, false));
        EXPECT_FALSE (content.grip->sendKeyCommand (13, false, false, false, false));
        content.closeBox->mouseUp (mouseAt (*content.closeBox, 5, 5));
        page.presetList->mouseDoubleClick (mouseAt (*page.presetList, 100, 40));

        // Escape while something else than the grip holds the focus.
        EXPECT_TRUE (content.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

        EXPECT_EQ (rig.owner.tools, (std::vector<int> { 122, 122, 122, 122, 122 }));

        for (auto* source : rig.owner.sources)
            EXPECT_EQ (source, content.closeBox.get());
    }

    // Only presses above y 20 start a drag, though the hand cursor shows up to y 21. The grip sits
    // at (100, 4), so a grip press at (10, 10) records the start as (110, 14) in content
    // coordinates.
    TEST (LibraryWindowContent, DragStartsOnlyInTheStripOrOnTheGrip)
    {
        ContentRig rig;
        auto& content = *rig.content;

        content.mouseDown (mouseAt (content, 500, 19));
        EXPECT_TRUE (content.windowDragging);
        content.mouseDown (mouseAt (content, 500, 20));
        EXPECT_FALSE (content.windowDragging);

        content.mouseMove (mouseAt (content, 500, 21));
        EXPECT_EQ (content.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
        content.mouseMove (mouseAt (content, 500, 22));
        EXPECT_EQ (content.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

        content.grip->mouseDown (mouseAt (*content.grip, 10, 10));
        EXPECT_TRUE (content.windowDragging);
        EXPECT_EQ (content.dragStartX, 110);
        EXPECT_EQ (content.dragStartY, 14);

        press (*content.presetBankButton);
        content.mouseDown (mouseAt (content, 500, 300));
        EXPECT_FALSE (content.windowDragging);
    }

    //==========================================================================
    // A real desktop window (under Xvfb). The owner stands in for the editor: it passes the close
    // box's tools to the window, as the editor does.
    struct WindowOwner final : public winToolListener
    {
        // Only tools from this window's own close box reach applyWindowTool; a null window or any
        // other source is ignored.
        void windowToolClicked (WinMovCan* source, int tool) override
        {
            if (window != nullptr && source == window->content->closeBox.get())
                window->applyWindowTool (tool);
        }

        Lib_Manager_Win* window = nullptr;
    };

    bool haveDisplay()
    {
        return std::getenv ("DISPLAY") != nullptr;
    }

    // The content fills the 1000 by 620 window, which is centred to within a pixel on its
    // display's user area. Done, Escape on the grip and the close box each only hide the window.
    // bringToFront shows it again with row 2 still selected.
    TEST (LibraryWindow, OpensCentredHidesAndKeepsItsState)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        BrevixAudioProcessor processor;
        processor.model.currentProgram = 7;
        WindowOwner owner;
        auto window = std::make_unique<Lib_Manager_Win> (&processor);
        owner.window = window.get();
        auto& content = *window->content;
        content.closeBox->addListener (&owner);
        EXPECT_EQ (content.window, window.get());

        window->placeCentred();
        window->bringToFront();

        EXPECT_TRUE (window->isOnDesktop());
        EXPECT_TRUE (window->isVisible());
        EXPECT_TRUE (window->isAlwaysOnTop());
        EXPECT_EQ (window->getWidth(), 1000);
        EXPECT_EQ (window->getHeight(), 620);
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1000, 620));

        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());
        ASSERT_NE (display, nullptr);
        const auto centre = window->getScreenBounds().getCentre();
        EXPECT_NEAR (centre.x, display->userArea.getCentreX(), 1);
        EXPECT_NEAR (centre.y, display->userArea.getCentreY(), 1);

        auto& page = *content.presetBankPage;
        EXPECT_EQ (page.presetList->selectedRow, 7);
        pressRow (*page.presetList, 2);
        EXPECT_EQ (page.presetList->selectedRow, 2);

        auto reopen = [&]
        {
            window->bringToFront();
            EXPECT_TRUE (window->isVisible());
            EXPECT_EQ (page.presetList->selectedRow, 2) << "the selection is kept";
        };

        press (pageButton (page, Plugin_Bank::doneId));
        EXPECT_FALSE (window->isVisible());
        reopen();

        content.grip->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (window->isVisible());
        reopen();

        content.closeBox->mouseUp (mouseAt (*content.closeBox, 5, 5));
        EXPECT_FALSE (window->isVisible());
        reopen();

        // Dragging the strip moves the window by the mouse's offset.
        const auto start = window->getPosition();
        // Dragging from (500, 10) to (530, 30) moves the window by (30, 20). The grip drag from
        // (10, 10) to (0, 5) then adds (-10, -5), for (20, 15) in all.
        content.mouseDown (mouseAt (content, 500, 10));
        content.mouseDrag (mouseAt (content, 530, 30));
        EXPECT_EQ (window->getPosition(), start + juce::Point<int> (30, 20));

        content.grip->mouseDown (mouseAt (*content.grip, 10, 10));
        content.grip->mouseDrag (mouseAt (*content.grip, 0, 5));
        EXPECT_EQ (window->getPosition(), start + juce::Point<int> (20, 15));

        // Queued messages run once with the window alive and again after it is deleted.
        runMessageLoopFor (50);
        window.reset();
        runMessageLoopFor (20);
    }

    // The window is deleted inside its load menu's modal run. The press returns with the pointer
    // null and no file chooser shown, even though the menu answered with an item.
    TEST (LibraryWindow, DeletedWhileItsMenuIsOpen)
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs a display (./test.sh runs the tests under xvfb-run)";

        BrevixAudioProcessor processor;
        auto window = std::make_unique<Lib_Manager_Win> (&processor);
        window->placeCentred();
        window->bringToFront();

        ScriptedModal modal;
        modal.answerMenu (Plugin_Bank::loadBankItem);
        modal.whileNextModalRuns ([&] { window.reset(); });
        press (pageButton (*window->content->presetBankPage, Plugin_Bank::loadId));
        EXPECT_TRUE (window == nullptr);
        EXPECT_TRUE (modal.shownChoosers.empty());
    }
}
