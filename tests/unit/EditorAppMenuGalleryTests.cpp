// Pictures of each top-bar menu open over the editor, under <build folder>/tests/gallery/editor/menus/.
// The items are the ones the editor really offered (recorded by the scripted modal seam), drawn
// with the system's menu look where the menu opens: below its button.

#include <gtest/gtest.h>

#include "core/ValueNames.h"
#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"
#include "widgets/Buttons.h"
#include "widgets/Labels.h"

using namespace brevix::test;

namespace
{
    juce::File menuGalleryFolder()
    {
        // The folder sits beside the test executable, under gallery/editor/menus.
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("gallery").getChildFile ("editor").getChildFile ("menus");
    }

    // The menu as its look draws it, at the component's lower left corner in the picture of the
    // whole editor; the returned area is where it landed.
    juce::Rectangle<int> drawMenu (juce::Image& picture, juce::Component& shell, juce::Component& anchor,
                                   const std::vector<ScriptedModal::MenuItemRecord>& items)
    {
        const std::unique_ptr<juce::LookAndFeel_V2> look (createMenuLook());
        const int border = look->getPopupMenuBorderSize();
        // With a standard height of 0, the look chooses each item's height itself.
        const int standardHeight = 0;

        // The menu is at least as wide as its anchor and grows to fit the widest item.
        int width = anchor.getWidth();
        std::vector<int> heights;

        for (const auto& item : items)
        {
            int w = 0, h = 0;
            look->getIdealPopupMenuItemSize (item.text, item.isSeparator, standardHeight, w, h);
            width = juce::jmax (width, w);
            heights.push_back (h);
        }

        // The height is the top and bottom borders plus the sum of the items' ideal heights.
        int height = 2 * border;

        for (int h : heights)
            height += h;

        // The anchor's bottom-left corner, in the shell's coordinates, is where the menu opens.
        const auto origin = shell.getLocalPoint (&anchor, juce::Point<int> (0, anchor.getHeight()));
        const juce::Rectangle<int> area (origin.x, origin.y, width + 2 * border, height);

        juce::Graphics g (picture);
        g.setOrigin (area.getPosition());
        g.reduceClipRegion (0, 0, area.getWidth(), area.getHeight());     // the look fills its whole clip
        look->drawPopupMenuBackground (g, area.getWidth(), area.getHeight());

        int y = border;

        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            const juce::Rectangle<int> row (border, y, width, heights[i]);
            // Only the first row is drawn highlighted, and only when it is not a separator.
            look->drawPopupMenuItem (g, row, item.isSeparator, item.isEnabled, i == 0 && ! item.isSeparator,
                                     item.isTicked, false, item.text, {}, nullptr, nullptr);
            y += heights[i];
        }

        return area;
    }

    void saveMenuPicture (const juce::Image& picture, const juce::String& name)
    {
        ASSERT_TRUE (menuGalleryFolder().createDirectory());
        const auto file = menuGalleryFolder().getChildFile (name + ".png");
        // The old picture is deleted first, because a FileOutputStream on an existing file writes
        // after its current end.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    // The matching menu button is found by id. A missing id throws and fails the test.
    GlsBut& barButton (OpenEditor& editor, int id)
    {
        for (auto* button : editor.bar().menuButtons())
            if (button->buttonId == id)
                return *button;

        throw std::runtime_error ("no such button");
    }

    //==========================================================================
    TEST (EditorMenuGallery, EachTopBarMenuOpenOverTheEditor)
    {
        // A fixed display size keeps the pictures the same from one run to the next.
        ScopedDisplay display (1920, 1200);
        ScriptedModal modal;
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);
        auto& model = processor.model;
        // Mirror program 0 is decoded into the edit buffer and announced, so the editor shows a
        // real program behind the menus.
        model.parameterTable.decodeProgram (model.copyMirrorPrograms (0, 1));
        model.postEvent (StateEvents::programLoaded);
        settle();

        // A copied program, so EDIT offers to paste it.
        editor.main().copyProgram();
        settle();

        // Each shot pairs the component its menu opens under with the action that opens it.
        struct Shot { const char* name; std::function<juce::Component&()> anchor; std::function<void()> open; };
        const Shot shots[] = {
            { "file",    [&]() -> juce::Component& { return barButton (editor, AppBar::fileId); },
                         [&] { editor.main().handleCommand (AppBar::fileId); } },
            { "edit",    [&]() -> juce::Component& { return barButton (editor, AppBar::editId); },
                         [&] { editor.main().handleCommand (AppBar::editId); } },
            { "send",    [&]() -> juce::Component& { return barButton (editor, AppBar::sendId); },
                         [&] { editor.main().handleCommand (AppBar::sendId); } },
            { "model",   [&]() -> juce::Component& { return barButton (editor, AppBar::modelId); },
                         [&] { editor.main().handleCommand (AppBar::modelId); } },
            { "zoom",    [&]() -> juce::Component& { return editor.bar().viewButton(); },
                         [&] { editor.main().viewButtonClicked(); } },
            { "channel", [&]() -> juce::Component& { return editor.bar().channelLabel(); },
                         [&] { editor.bar().channelLabel().sendSynchronousChangeMessage(); } },
        };

        for (const auto& shot : shots)
        {
            SCOPED_TRACE (shot.name);
            // Each open must record exactly one new menu. The last recorded menu is the one drawn.
            const auto shown = modal.shownMenus.size();
            shot.open();
            settle();
            ASSERT_EQ (modal.shownMenus.size(), shown + 1);

            auto picture = paintToImage (*editor.shell);
            const auto area = drawMenu (picture, *editor.shell, shot.anchor(), modal.shownMenus.back());

            // The menu lies on the picture, below the top bar's button row.
            EXPECT_TRUE (picture.getBounds().contains (area)) << area.toString();
            // A menu with at least one item row is taller than 20 pixels.
            EXPECT_GT (area.getHeight(), 20);
            saveMenuPicture (picture, shot.name);
        }
    }
}
