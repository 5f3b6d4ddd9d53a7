// The editor shell and its main component without a host: the size a new window takes from the
// display and the stored geometry, the zoom rules, what the settings record remembers, closing and
// reopening, and when the editor background picture is rebuilt.

#include <gtest/gtest.h>

#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"
#include "widgets/KeyBrd.h"
#include "widgets/ZoomAndScroll.h"

using namespace brevix::test;

namespace
{
    // One row of the parametrised geometry test. A stored width and height of 0 play the part of a
    // fresh record, as the "fresh record" rows show, and a stored height of 0 leaves only the
    // width stored.
    struct GeometryCase
    {
        const char* what;
        int displayWidth, displayHeight;   // 0 x 0: no display at all
        int storedWidth, storedHeight;
        // Only the opening width is a parameter, because every row expects the same 902-pixel
        // height and the same main component bounds.
        int openedWidth;
    };

    // Lets gtest name each instantiated case by its description in failure output instead of
    // dumping the struct's bytes.
    void PrintTo (const GeometryCase& c, std::ostream* os)     { *os << c.what; }

    class EditorGeometry : public testing::TestWithParam<GeometryCase> {};

    TEST_P (EditorGeometry, WindowSizeFromDisplayAndRecord)
    {
        const auto& c = GetParam();
        // A display width of 0 chooses ScopedDisplay::none(), so the shell is built with no
        // display at all rather than a 0 x 0 one.
        auto display = c.displayWidth > 0 ? std::make_unique<ScopedDisplay> (c.displayWidth, c.displayHeight)
                                           : ScopedDisplay::none();
        BrevixAudioProcessor processor;
        // The size is stored before the shell exists, because the shell reads the record while it
        // is being constructed.
        storeWindowSize (processor.model, c.storedWidth, c.storedHeight);

        BrevixAudioProcessorEditor shell (processor);

        // The stored or fallback height only lasts until the first zoom step, which makes the
        // editor pages plus top bar plus keyboard while the shell is built: a host asking for the
        // size at once hears the size the editor keeps.
        EXPECT_EQ (shell.getWidth(), c.openedWidth);
        // 630 pages at zoom 1, plus the 100-pixel top bar, plus the 172-pixel keyboard, gives 902,
        // the same height asserted for the main component below.
        EXPECT_EQ (shell.getHeight(), 630 + 100 + 172);

        // No picture was ever built larger than the shell allows.
        const auto& background = processor.model.imageSet.pageBackground;
        // 2760 is the same figure the limits test expects as the shell's maximum width.
        EXPECT_LE (background.getWidth(), 2760);
        EXPECT_LE (background.getHeight(), 1317);

        // The zoom step's change message, delivered later, changes nothing.
        settle();
        EXPECT_EQ (shell.getWidth(), c.openedWidth);
        EXPECT_EQ (shell.getHeight(), 630 + 100 + 172);
        EXPECT_EQ (shell.mainComponent().getBounds(), juce::Rectangle<int> (0, 0, c.openedWidth, 902));
    }

    // Worked rows: a 2800-wide display opens at 2760 rather than 1000. A stored 300 is kept while
    // a stored 100000 is cut to 2760. A stored height of 1100 on a display only 1040 high drops
    // the stored width and falls back to 1000.
    const GeometryCase geometryCases[] = {
        { "fresh record, 2560 x 1400",      2560, 1400, 0, 0,           1000 },
        { "fresh record, 1920 x 1040",      1920, 1040, 0, 0,           1000 },
        { "fresh record, wider than 2760",  2800, 1400, 0, 0,           2760 },
        { "fresh record, no display",       0, 0,       0, 0,           1000 },
        { "stored 300 x 500 kept",          1920, 1200, 300, 500,       300 },
        { "stored 100000 x 100000 clamped", 1920, 1200, 100000, 100000, 2760 },
        { "stored width only",              1920, 1200, 1200, 0,        1200 },
        { "stored height beyond display",   1920, 1040, 50, 1100,       1000 },
    };

    // Runs WindowSizeFromDisplayAndRecord once for each row of geometryCases.
    INSTANTIATE_TEST_SUITE_P (Cases, EditorGeometry, testing::ValuesIn (geometryCases));

    //==========================================================================
    TEST (EditorShell, LimitsFollowTheMainComponentsHeight)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);
        auto& limits = editor.shell->limits();

        EXPECT_EQ (limits.getMinimumWidth(), 454);
        EXPECT_EQ (limits.getMaximumWidth(), 2760);
        EXPECT_EQ (limits.getMinimumHeight(), 902);
        // The minimum height equals the 902-pixel main component, and the maximum lies 200 above
        // it.
        EXPECT_EQ (limits.getMaximumHeight(), 1102);

        // Dragging the corner: the width within its limits, the main component keeps its height.
        editor.shell->setSize (1500, 1000);
        // The shell is 1000 tall, but the main component stays 902 tall and takes the full
        // 1500-pixel width.
        EXPECT_EQ (editor.main().getBounds(), juce::Rectangle<int> (0, 0, 1500, 902));

        auto* corner = editor.shell->getChildComponent (1);
        // ASSERT rather than EXPECT: if child 1 is not the corner, the test stops before reading
        // bounds from the wrong component.
        ASSERT_NE (dynamic_cast<juce::ResizableCornerComponent*> (corner), nullptr);
        // A 16 x 16 square in the bottom-right corner: 1500 - 16 = 1484 and 1000 - 16 = 984.
        EXPECT_EQ (corner->getBounds(), juce::Rectangle<int> (1484, 984, 16, 16));
    }

    TEST (EditorShell, DamagedPagesAndKeyboardHeightsAreNotTakenAsStored)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        storeWindowSize (model, 1100, 1000);
        // Offsets 40, 48 and 56 are where the record keeps the pages height, the keyboard's top
        // and the keyboard height, as the resize test reads them back.
        model.setSettingsInt (40, 100000);
        model.setSettingsInt (48, 900);
        model.setSettingsInt (56, 100000);

        MainComp main (&processor);

        // 945 is 630 x 1.5, the largest pages height any zoom request reaches, so 100000 is
        // treated as damaged rather than stored.
        EXPECT_EQ (main.editorPanel->getHeight(), 945);
        EXPECT_EQ (main.keyboard->getHeight(), 172);
    }

    //==========================================================================
    struct ZoomCase
    {
        int reason;
        // A requested pages height in pixels. The zoom it yields is that height divided by 630,
        // kept between 210/630 and 1.5.
        float requested;
        float zoom;
        int pagesHeight;
        int mainHeight;
        int percent;
    };

    TEST (EditorShell, ZoomRequests)
    {
        // Traces: 200 is raised to the 210 floor, giving 33 percent. 787.5 gives 1.25, shown as
        // 787 pixels. 2000 is capped at 1.5, giving 945 pixels. Reason codes 322 and 324 yield the
        // same result.
        const ZoomCase cases[] = {
            { 322, 200.0f,  210.0f / 630.0f, 210, 482,  33 },
            { 322, 787.5f,  1.25f,           787, 1059, 125 },
            { 324, 787.5f,  1.25f,           787, 1059, 125 },
            { 322, 2000.0f, 1.5f,            945, 1217, 150 },
            { 324, 630.0f,  1.0f,            630, 902,  100 },
        };

        ScopedDisplay display (1920, 1200);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.reason) + " " + juce::String (c.requested));
            BrevixAudioProcessor processor;
            auto& model = processor.model;
            OpenEditor editor (processor);
            auto& main = editor.main();

            main.setEditorScale (c.reason, c.requested);
            settle();

            EXPECT_FLOAT_EQ (model.editorScale, c.zoom);
            // Offset 28 keeps zoom x 1000 as an integer, so 1.25 becomes 1250 and 210/630 becomes
            // 333.
            EXPECT_EQ (model.getSettingsInt (28), (int) (c.zoom * 1000.0f));
            EXPECT_EQ (editor.pages().getBounds(), juce::Rectangle<int> (0, 100, 1000, c.pagesHeight));
            // For example 100 + 787 + 172 = 1059, and the shell takes the same height.
            EXPECT_EQ (main.getHeight(), c.mainHeight);
            EXPECT_EQ (editor.shell->getHeight(), c.mainHeight);
            EXPECT_EQ (main.keyboard->getY(), 100 + c.pagesHeight);
            EXPECT_EQ (editor.pages().zoomButton->percent, c.percent);

            // The loop starts at group 1, so group 0's scale is not checked.
            for (int group = 1; group < EditorPanel::numGroups; ++group)
                EXPECT_FLOAT_EQ (editor.pages().groups[group]->scale, c.zoom);
        }
    }

    TEST (EditorShell, ZoomRequestBelow200ChangesNothing)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);
        auto& main = editor.main();
        main.setEditorScale (322, 787.5f);
        settle();

        // A scrolled strip goes back to its start even when the request is refused.
        editor.pages().scrollBar->position = 500;
        // 150 is below 200, so zoom stays at 1.25 instead of being raised to the 210-pixel floor
        // the way 200 is.
        main.setEditorScale (322, 150.0f);
        settle();

        EXPECT_FLOAT_EQ (processor.model.editorScale, 1.25f);
        EXPECT_EQ (editor.pages().getHeight(), 787);
        EXPECT_EQ (main.getHeight(), 1059);
        EXPECT_EQ (editor.pages().scrollBar->position, 0);
    }

    TEST (EditorShell, ResizeGripDragZoomsAndReleaseSettles)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);
        auto& grip = *editor.pages().zoomButton;

        // As the grip reports a press, two drags and the release.
        const std::pair<int, int> reports[] = { { 320, 630 }, { 321, 700 }, { 321, 730 }, { 322, 730 } };

        for (const auto& [code, height] : reports)
        {
            // The fields are set before sendChangeMessage because the listener reads them when the
            // message is delivered, and settle() is what delivers it.
            grip.reportCode = code;
            grip.proposedHeight = height;
            grip.sendChangeMessage();
            settle();
        }

        EXPECT_FLOAT_EQ (processor.model.editorScale, 730.0f / 630.0f);
        EXPECT_EQ (editor.pages().getHeight(), 730);
        EXPECT_EQ (editor.shell->getHeight(), 730 + 100 + 172);
        // 730 / 630 is about 115.9 percent, shown as 115, so the percentage is cut off, not
        // rounded.
        EXPECT_EQ (grip.percent, 115);
    }

    //==========================================================================
    TEST (EditorShell, FirstBuildWritesNoGeometryAndResizesDo)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        auto& model = processor.model;

        // A stored geometry with marks that any write of the resize would change.
        model.setSettingsInt (12, 7);
        model.setSettingsInt (16, 9);
        storeWindowSize (model, 1100, 902);
        model.setSettingsInt (40, 630);
        model.setSettingsInt (44, 5);
        model.setSettingsInt (48, 999);
        model.setSettingsInt (52, 1234);
        model.setSettingsInt (56, 172);
        model.setSettingsInt (60, 900);

        // The byte ranges 12 to 27 and 44 to 63 are snapshotted so they can be compared after the
        // first build.
        const auto ownBytes = settingsBytes (model, 12, 27);
        const auto keyboardBytes = settingsBytes (model, 44, 63);

        {
            MainComp first (&processor);
            EXPECT_EQ (settingsBytes (model, 12, 27), ownBytes);
            EXPECT_EQ (settingsBytes (model, 44, 63), keyboardBytes);
            EXPECT_EQ (model.getSettingsInt (40), 630);
            EXPECT_TRUE (model.editorOpen);
        }

        // Later builds and every resize write the geometry.
        OpenEditor editor (processor);
        // The shell is 950 tall, yet offset 24 records the main component's 902, not the shell
        // height.
        editor.shell->setSize (1200, 950);
        auto& main = editor.main();

        EXPECT_EQ (model.getSettingsInt (12), 0);
        EXPECT_EQ (model.getSettingsInt (16), 0);
        EXPECT_EQ (model.getSettingsInt (20), 1200);
        EXPECT_EQ (model.getSettingsInt (24), 902);
        EXPECT_EQ (model.getSettingsInt (28), 1000);
        EXPECT_EQ (model.getSettingsInt (36), 1200);
        EXPECT_EQ (model.getSettingsInt (40), 630);
        EXPECT_EQ (model.getSettingsInt (44), 0);
        // Offset 48 is the keyboard's top: 100 + 630 = 730 at zoom 1.
        EXPECT_EQ (model.getSettingsInt (48), main.keyboard->getY());
        EXPECT_EQ (model.getSettingsInt (48), 730);
        EXPECT_EQ (model.getSettingsInt (52), 1200);
        EXPECT_EQ (model.getSettingsInt (56), 172);
        EXPECT_EQ (model.getSettingsInt (60), 1000);

        // Big-endian, as every integer of the record.
        EXPECT_EQ (settingsBytes (model, 20, 23), (std::vector<int> { 0, 0, 4, 176 }));
    }

    TEST (EditorShell, CloseAndReopenKeepZoomAndKeyboard)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        auto& model = processor.model;

        // Both rounds share one processor, so the hidden round reopens on a record already written
        // by the shown round.
        for (const bool keyboardShown : { true, false })
        {
            SCOPED_TRACE (keyboardShown ? "keyboard shown" : "keyboard hidden");
            model.keyboardShown = keyboardShown;
            // A hidden keyboard still takes 20 pixels of the shell's height.
            const int keyboardPart = keyboardShown ? 172 : 20;

            {
                OpenEditor editor (processor);
                editor.main().setEditorScale (322, 730.0f);
                settle();
                EXPECT_EQ (editor.shell->getHeight(), 100 + 730 + keyboardPart);
            }

            OpenEditor reopened (processor);
            EXPECT_EQ (reopened.pages().getHeight(), 730);
            EXPECT_FLOAT_EQ (model.editorScale, 730.0f / 630.0f);
            EXPECT_FLOAT_EQ (reopened.pages().groups[7]->scale, 730.0f / 630.0f);
            EXPECT_EQ (reopened.shell->getHeight(), 100 + 730 + keyboardPart);
            // The keyboard's top is 100 + 730 = 830 whether it is shown or hidden.
            EXPECT_EQ (reopened.main().keyboard->getY(), 830);
            EXPECT_TRUE (model.keyboardShown == keyboardShown);
        }
    }

    TEST (EditorShell, BackgroundIsRebuiltOnlyWhenTheSizeChanges)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        auto& images = processor.model.imageSet;
        OpenEditor editor (processor);
        auto& main = editor.main();

        ASSERT_EQ (images.pageBackground.getBounds(), main.getLocalBounds());
        // The pixel pointer identifies the image buffer: an unchanged pointer means the picture
        // was not rebuilt.
        const auto* pixels = images.pageBackground.getPixelData();

        // Layout passes and a shell height change that leaves the main component's size alone.
        main.layoutChildren();
        main.resized();
        // The shell grows to 1000 tall, but the main component stays 1000 x 902, so its size is
        // unchanged.
        editor.shell->setSize (1000, 1000);
        EXPECT_EQ (images.pageBackground.getPixelData(), pixels);

        // A new width changes the main component's size, so the picture is rebuilt at 1300 x 902.
        editor.shell->setSize (1300, 1000);
        EXPECT_NE (images.pageBackground.getPixelData(), pixels);
        EXPECT_EQ (images.pageBackground.getBounds(), juce::Rectangle<int> (0, 0, 1300, 902));
    }

    TEST (EditorShell, TeardownLeavesTheDeviceModelAndEndsATransfer)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        auto& model = processor.model;

        {
            OpenEditor editor (processor);
            // An open editor registers exactly one state listener, and closing it must remove that
            // listener.
            EXPECT_EQ (model.stateListeners.size(), 1);
            // Both flags are raised while the editor is open, so the checks below show that
            // teardown clears them.
            model.transferRunning = true;
            model.storeByNumber = true;
        }

        EXPECT_EQ (model.stateListeners.size(), 0);
        EXPECT_FALSE (model.transferRunning);
        EXPECT_FALSE (model.storeByNumber);

        // An event posted after the close reaches nobody and queues nothing.
        model.postParameterChanged (28);
        juce::Array<StateEvent> left;
        // takeEvents moves whatever is queued into left, so an empty array means the post queued
        // nothing.
        model.takeEvents (left);
        EXPECT_TRUE (left.isEmpty());
    }
}
