// Pictures of each bank-view menu open over the editor, under <build folder>/tests/gallery/editor/menus/:
// restore factory, transfer, data, the program slot menu and the category menu. The items are the
// ones the editor really offered (recorded by the scripted modal seam), drawn with the system's
// menu look where the menu opens; a menu with sub-menus shows its first one open beside it.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/ValueNames.h"
#include "library/BankComp.h"
#include "support/BankViewSupport.h"
#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"
#include "widgets/Buttons.h"

using namespace brevix::test;

namespace
{
    using Items = std::vector<ScriptedModal::MenuItemRecord>;

    // The menu as its look draws it with its top left corner at `origin` of the picture; the
    // returned area is where it landed, and firstSubMenuRow the area of the first sub-menu entry.
    juce::Rectangle<int> drawMenu (juce::Image& picture, juce::Point<int> origin, int minimumWidth, const Items& items,
                                   juce::Rectangle<int>* firstSubMenuRow = nullptr)
    {
        const std::unique_ptr<juce::LookAndFeel_V2> look (createMenuLook());
        const int border = look->getPopupMenuBorderSize();

        int width = minimumWidth;
        std::vector<int> heights;

        for (const auto& item : items)
        {
            int w = 0, h = 0;
            look->getIdealPopupMenuItemSize (item.text, item.isSeparator, 0, w, h);
            width = juce::jmax (width, w);
            heights.push_back (h);
        }

        int height = 2 * border;

        for (int h : heights)
            height += h;

        const juce::Rectangle<int> area (origin.x, origin.y, width + 2 * border, height);

        juce::Graphics g (picture);
        g.setOrigin (area.getPosition());
        g.reduceClipRegion (0, 0, area.getWidth(), area.getHeight());     // the look fills its whole clip
        look->drawPopupMenuBackground (g, area.getWidth(), area.getHeight());

        int y = border;
        bool subMenuFound = false;
        const bool anySubMenu = std::any_of (items.begin(), items.end(), [] (const auto& item) { return ! item.subItems.empty(); });

        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            const juce::Rectangle<int> row (border, y, width, heights[i]);
            const bool opensSubMenu = ! item.subItems.empty();
            // The entry the pointer is on: the first sub-menu's (shown open), else the first item.
            const bool highlighted = anySubMenu ? (opensSubMenu && ! subMenuFound) : (i == 0 && ! item.isSeparator);

            look->drawPopupMenuItem (g, row, item.isSeparator, item.isEnabled, highlighted, item.isTicked,
                                     opensSubMenu, item.text, {}, nullptr, nullptr);

            if (opensSubMenu && ! subMenuFound && firstSubMenuRow != nullptr)
                *firstSubMenuRow = row + area.getPosition();

            subMenuFound = subMenuFound || opensSubMenu;
            y += heights[i];
        }

        return area;
    }

    // The menu and, when it has one, its first sub-menu open at the right of its entry.
    juce::Rectangle<int> drawMenuWithSubMenu (juce::Image& picture, juce::Point<int> origin, int minimumWidth, const Items& items)
    {
        juce::Rectangle<int> subRow;
        auto area = drawMenu (picture, origin, minimumWidth, items, &subRow);

        for (const auto& item : items)
            if (! item.subItems.empty())
            {
                area = area.getUnion (drawMenu (picture, { area.getRight(), subRow.getY() }, 0, item.subItems));
                break;
            }

        return area;
    }

    TEST (BankMenuGallery, EachBankViewMenuOpenOverTheEditor)
    {
        ScopedDisplay display (1920, 1200);
        ScriptedModal modal;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        model.secondModel = false;
        loadCraftedMirror (model);
        model.loadMirrorProgram (4);
        OpenEditor editor (processor);
        auto& main = editor.main();
        main.showBankView();
        settle();
        ASSERT_TRUE (model.bankViewShown);

        auto& view = *main.bankView;
        auto& grid = view.getGrid();
        const int y = (grid.rowOfProgram (4) - grid.topRow) * GlsGrid::bankViewRowHeight + 5;

        auto gridPoint = [&] (int x) { return editor.shell->getLocalPoint (&grid, juce::Point<int> (x, y)); };
        auto below = [&] (juce::Component& c) { return editor.shell->getLocalPoint (&c, juce::Point<int> (0, c.getHeight())); };

        struct Shot
        {
            const char* name;
            std::function<void()> open;
            std::function<juce::Point<int>()> origin;
            int minimumWidth;
        };

        const Shot shots[] = {
            { "bank-restore-factory", [&] { clickAt (*view.presetsButton, 10, 8); },
              [&] { return below (*view.presetsButton); }, view.presetsButton->getWidth() },
            { "bank-transfer", [&] { clickAt (*view.midiButton, 10, 8); },
              [&] { return below (*view.midiButton); }, view.midiButton->getWidth() },
            { "bank-data", [&] { clickAt (*view.fileButton, 10, 8); },
              [&] { return below (*view.fileButton); }, view.fileButton->getWidth() },
            { "bank-program-slot", [&] { grid.mouseDown (rightMouseAt (grid, 60, y)); },
              [&] { return gridPoint (60); }, 0 },
            { "bank-category", [&] { grid.mouseDown (rightMouseAt (grid, 200, y)); },
              [&] { return gridPoint (200); }, 0 },
        };

        for (const auto& shot : shots)
        {
            SCOPED_TRACE (shot.name);
            const auto shown = modal.shownMenus.size();
            shot.open();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return modal.shownMenus.size() == shown + 1; }));
            settle();
            ASSERT_FALSE (modal.shownMenus.back().empty());

            auto picture = paintToImage (*editor.shell);
            const auto area = drawMenuWithSubMenu (picture, shot.origin(), shot.minimumWidth, modal.shownMenus.back());

            EXPECT_TRUE (picture.getBounds().contains (area)) << area.toString();
            EXPECT_GT (area.getHeight(), 20);
            const auto file = saveGalleryPicture (picture, "editor/menus", shot.name);
            EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        }

        // Nothing was chosen: the mirror and the edit buffer are as they were.
        EXPECT_EQ (model.copyMirrorPrograms (0, Bank_Program::numPrograms), craftedPrograms (Bank_Program::numPrograms));
    }
}
