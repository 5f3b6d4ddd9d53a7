// The editor in a host's window on the virtual display, looked at through grabs of the screen: a
// live window repaints only what the plug-in invalidated, so a stale picture shows up here and not
// in a snapshot painted from scratch. Each grab is compared with such a snapshot of the same state,
// painted by a twin editor built in this process from the same settings file, and with the sizes
// the host's frame takes.

#include "HostRig.h"
#include "StoredSettings.h"

#include <set>

#include "editor/OscSelect.h"
#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"
#include "widgets/GlsCont.h"

using namespace brevix::hosttest;
using namespace brevix::test;

namespace juce
{
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)     { *os << r.toString(); }
}

namespace
{
    juce::File liveGallery()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("gallery").getChildFile ("live");
    }

    void savePicture (const juce::Image& picture, const juce::String& name)
    {
        if (! liveGallery().createDirectory())
            return;

        const auto file = liveGallery().getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    // Share of the area's pixels whose colours differ by more than antialiasing would.
    float differingShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());

        if (area.isEmpty())
            return 1.0f;

        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        int differing = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = pa.getPixelColour (x, y);
                const auto q = pb.getPixelColour (x, y);
                const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                          std::abs (p.getBlue() - q.getBlue()));

                if (d > 16)
                    ++differing;
            }
        }

        return (float) differing / (float) (area.getWidth() * area.getHeight());
    }

    // The distinct colours in the area (a flat area has one).
    int distinctColours (const juce::Image& image, juce::Rectangle<int> area)
    {
        std::set<juce::uint32> colours;
        area = area.getIntersection (image.getBounds());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                colours.insert (pixels.getPixelColour (x, y).getARGB() | 0xff000000u);

        return (int) colours.size();
    }

    // The same editor built in this process from the same settings, painted as a snapshot.
    struct TwinEditor
    {
        TwinEditor()
        {
            processor = std::make_unique<BrevixAudioProcessor>();
            editor = std::make_unique<OpenEditor> (*processor);
        }

        EditorPanel& pages() const      { return editor->pages(); }

        // Every component painted anew: a snapshot would otherwise reuse the pictures buffered
        // components keep from an earlier paint.
        juce::Image snapshot() const
        {
            std::function<void (juce::Component&)> invalidate = [&] (juce::Component& c)
            {
                c.repaint();

                for (auto* child : c.getChildren())
                    invalidate (*child);
            };

            invalidate (*editor->shell);
            return paintToImage (*editor->shell);
        }

        bool settled() const
        {
            return ! pages().animator.isAnimating() && ! pages().frame->isVisible();
        }

        ScopedDisplay display { 1920, 1200 };
        std::unique_ptr<BrevixAudioProcessor> processor;
        std::unique_ptr<OpenEditor> editor;
    };

    // The plug-in's editor open in the host, with the twin beside it.
    struct LiveEditor
    {
        LiveEditor (const Deliverable& d, bool secondModel, int pagesHeight, int width = 1000)
            : plugin ((storeSettings (secondModel, pagesHeight, width), d))
        {
            twin = std::make_unique<TwinEditor>();

            if (plugin.instance != nullptr)
                editor = showEditor (*plugin.instance, history);
        }

        ~LiveEditor()
        {
            if (editor != nullptr)
            {
                editor->removeComponentListener (&history);
                plugin.instance->editorBeingDeleted (editor.get());
                editor.reset();
            }

            pumpUntil ([] { return false; }, 20);
        }

        bool ready()
        {
            return editor != nullptr
                && pumpUntil ([&] { return editor->getBounds().withZeroOrigin() == twin->editor->shell->getLocalBounds(); }, 10000 * slowness);
        }

        juce::Image grab() const        { return grabScreen (editor->getScreenBounds()); }

        // Where a point of the twin's pages is on the screen.
        juce::Point<int> onScreen (juce::Point<int> inPages) const
        {
            return editor->getScreenPosition() + twin->pages().getPosition() + inPages;
        }

        // Waits until the window shows what the twin paints over the area, or the time is up;
        // the share of pixels that still differ.
        float settleAgainstTwin (juce::Rectangle<int> area, juce::Image& grabbed, juce::Image& painted, int timeoutMs = 10000 * slowness)
        {
            painted = twin->snapshot();
            float share = 1.0f;

            pumpUntil ([&]
            {
                pumpUntil ([] { return false; }, 40);
                grabbed = grab();
                share = differingShare (grabbed, painted, area);
                return share < 0.002f;
            }, timeoutMs);

            return share;
        }

        SizeHistory history;
        LoadedPlugin plugin;
        std::unique_ptr<TwinEditor> twin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    struct EnlargeCase
    {
        const Deliverable* deliverable;
        bool secondModel;
        int pagesHeight;            // 210, 315, 472: the zoom steps 33, 50 and 75 %
        int groups[2];              // enlarged and closed again one after the other
    };

    void PrintTo (const EnlargeCase& c, std::ostream* os)
    {
        *os << (c.secondModel ? "yoq" : "zorvalin") << " at " << c.pagesHeight;
    }

    class LiveEnlargedGroup : public testing::TestWithParam<EnlargeCase> {};

    // A click on a group of the shrunk editor shows it enlarged, and a click on the shade beside it
    // puts it back; each time the window shows what a full repaint of the same state shows: the
    // captions and value texts of the enlarged group, the page around it, the top bar unchanged.
    TEST_P (LiveEnlargedGroup, WindowShowsWhatAFullRepaintShows)
    {
        const auto& c = GetParam();
        XUser user;

        if (! user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        LiveEditor live (*c.deliverable, c.secondModel, c.pagesHeight);
        ASSERT_NE (live.editor, nullptr);
        ASSERT_TRUE (live.ready()) << live.editor->getWidth() << " x " << live.editor->getHeight();

        const auto name = juce::String (c.secondModel ? "yoq" : "zorvalin") + "-" + juce::String (c.pagesHeight);
        auto& pages = live.twin->pages();
        const auto whole = live.editor->getLocalBounds().withHeight (pages.getBottom());
        juce::Image grabbed, painted;

        ASSERT_LT (live.settleAgainstTwin (whole, grabbed, painted), 0.002f) << "before any click";
        const auto topBar = whole.withHeight (pages.getY());
        auto* effect = live.plugin.effect();
        const auto normal = grabbed;

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            auto* group = pages.groups[c.groups[round]];

            // The group's own background at its top left corner; the right button enlarges at every
            // zoom below 1.0, the left one only below 0.6.
            const auto at = live.onScreen (group->getBounds().getTopLeft() + juce::Point<int> (2, 2));

            if (group->scale < 0.6f)
                user.click (at.x, at.y);
            else
                user.rightClick (at.x, at.y);

            user.moveTo (1910, 1190);
            pages.enlargeGroup (group);
            ASSERT_TRUE (pumpUntil ([&] { return live.twin->settled(); }, 10000 * slowness));

            // The host selects the current program again: every panel, the top bar's group with
            // them, paints itself anew with the same values.
            for (int i = 0; i < 2; ++i)
                effect->dispatcher (effect, effSetProgram, 0, 0, nullptr, 0.0f);

            const float enlarged = live.settleAgainstTwin (whole, grabbed, painted);
            const auto groupArea = group->getBounds() + pages.getPosition();

            const auto pictureName = name + "-enlarged-group-" + juce::String (c.groups[round]);
            savePicture (grabbed, pictureName);

            if (enlarged >= 0.002f)
                savePicture (painted, pictureName + "-snapshot");

            EXPECT_LT (enlarged, 0.002f) << "enlarged group " << c.groups[round];
            EXPECT_LT (differingShare (grabbed, painted, groupArea), 0.002f) << "the enlarged group itself";
            EXPECT_LT (differingShare (grabbed, normal, topBar), 0.002f) << "the top bar is not part of the enlarged view";

            // The strip under the group's first control (its caption, or the page) is not one flat
            // colour, as it was while the group stood there as a black box.
            const auto first = group->controls.getFirst()->getBounds() + groupArea.getPosition();
            EXPECT_GT (distinctColours (grabbed, first.withY (first.getBottom()).withHeight (12)), 8);

            // The shade left of the group puts it back.
            const auto shade = pages.shades[0]->getBounds();
            ASSERT_GT (shade.getWidth(), 4);
            const auto off = live.onScreen (shade.getCentre());
            user.click (off.x, off.y);
            user.moveTo (1910, 1190);
            pages.closeEnlargedGroup();

            const float closed = live.settleAgainstTwin (whole, grabbed, painted);

            if (closed >= 0.002f)
            {
                savePicture (grabbed, name + "-closed-grabbed");
                savePicture (painted, name + "-closed-snapshot");
            }

            EXPECT_LT (closed, 0.002f) << "closed again";
        }
    }

    const EnlargeCase enlargeCases[] = {
        { &deliverables[0], false, 210, { 2, 19 } },
        { &deliverables[0], false, 315, { 2, 9 } },
        { &deliverables[0], false, 472, { 2, 2 } },
        { &deliverables[1], true,  210, { 2, 21 } },
        { &deliverables[1], true,  315, { 14, 2 } },
        { &deliverables[1], true,  472, { 3, 3 } },
    };

    INSTANTIATE_TEST_SUITE_P (ZoomStepsAndModels, LiveEnlargedGroup, testing::ValuesIn (enlargeCases));
}

namespace
{
    class LiveWindowSize : public testing::TestWithParam<Deliverable> {};

    // On the test display (1920 x 1200) fresh settings give the editor 1000 x 902 (top bar, pages
    // at zoom 1.0, keyboard): the host hears that size before it opens the window and its frame
    // never has another one.
    TEST_P (LiveWindowSize, FirstAnswerIsTheSizeTheEditorOpensAt)
    {
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto* effect = plugin.effect();

        EXPECT_EQ (editorRect (effect), juce::Rectangle<int> (1000, 902)) << "asked before the window opens";

        SizeHistory history;
        const int idleBeforeOpening = hostIdle::begun();
        auto editor = showEditor (*plugin.instance, history);
        ASSERT_NE (editor, nullptr);

        // A size the plug-in asks for later comes before its window is painted and has been idle a
        // few times with nothing left to handle.
        EXPECT_TRUE (pumpUntil ([&]
        {
            return hostIdle::ended() >= idleBeforeOpening + 5
                && distinctColours (grabScreen (editor->getScreenBounds().withSize (300, 100)), { 0, 0, 300, 100 }) > 8;
        }, 10000 * slowness)) << "the plug-in's window was not painted";

        EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1000, 902));
        EXPECT_EQ (editorRect (effect), juce::Rectangle<int> (1000, 902));

        for (const auto& size : history.sizes)
            EXPECT_EQ (size, juce::Rectangle<int> (1000, 902)) << "the host's frame took another size";

        editor->removeComponentListener (&history);
        plugin.instance->editorBeingDeleted (editor.get());
    }

    // Every later size reaches the host's frame: KEYS folds and unfolds the keyboard strip, and the
    // write dialog raises an editor lower than 500 (zoom 33 %: 100 + 210 + 172 = 482) to 500 and
    // closing it gives the height back.
    TEST_P (LiveWindowSize, HostFrameFollowsKeysAndTheWriteDialog)
    {
        XUser user;

        if (! user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        storeSettings (false, 210);
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto* effect = plugin.effect();
        EXPECT_EQ (editorRect (effect), juce::Rectangle<int> (1000, 482));

        SizeHistory history;
        auto editor = showEditor (*plugin.instance, history);
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return editor->getHeight() == 482; }, 10000 * slowness)) << editor->getHeight();

        constexpr int writeX = 430, keysX = 489, barButtonY = 10;
        const auto origin = editor->getScreenPosition();

        struct Step { int x; int height; const char* what; };
        const Step steps[] = {
            { writeX, 500, "the write dialog raises the editor" },
            { writeX, 482, "closing it gives the height back" },
            { keysX,  330, "KEYS folds the keyboard strip" },
            { writeX, 500, "the write dialog raises the folded editor" },
            { writeX, 330, "closing it gives the folded height back" },
            { keysX,  482, "KEYS unfolds it" },
        };

        for (const auto& step : steps)
        {
            user.click (origin.x + step.x, origin.y + barButtonY);
            EXPECT_TRUE (pumpUntil ([&] { return editor->getHeight() == step.height; }, 10000 * slowness))
                << step.what << ": " << editor->getHeight();
            EXPECT_EQ (editorRect (effect).getHeight(), step.height) << step.what;
            EXPECT_EQ (editor->getWidth(), 1000);
        }

        editor->removeComponentListener (&history);
        plugin.instance->editorBeingDeleted (editor.get());
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, LiveWindowSize, testing::ValuesIn (deliverables), deliverableName);
}

namespace
{
    class LiveChooser : public testing::TestWithParam<Deliverable> {};

    // The smallest editor a user can have in the host (454 wide, zoom 33 %): a click on OSC 1's type
    // box opens the chooser with every control inside the window; OK closes it, and OFF writes
    // type 0 and closes it. Each time the window shows what a full repaint of the same state shows.
    TEST_P (LiveChooser, OpensAndClosesInTheSmallestEditor)
    {
        const auto& d = GetParam();
        const bool secondModel = ! d.isSynth;
        XUser user;

        if (! user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        LiveEditor live (d, secondModel, 210, 454);
        ASSERT_NE (live.editor, nullptr);
        ASSERT_TRUE (live.ready()) << live.editor->getWidth() << " x " << live.editor->getHeight();
        ASSERT_EQ (live.editor->getWidth(), 454);

        auto& main = live.twin->editor->main();
        auto& pages = live.twin->pages();
        auto* effect = live.plugin.effect();
        constexpr int oscTypeIndex = 22;        // id 28, OSC 1 of timbre A
        ASSERT_GT (effect->getParameter (effect, oscTypeIndex), 0.0f) << "the program has an oscillator";

        const auto whole = live.editor->getLocalBounds();
        const auto origin = live.editor->getScreenPosition();
        juce::Image grabbed, painted;

        const auto openChooser = [&]
        {
            auto* group = pages.groups[7];
            const auto box = group->controlFor (28)->getBounds() + group->getPosition();
            const auto at = live.onScreen (box.getCentre());
            user.click (at.x, at.y);
            user.moveTo (1910, 1190);
            main.openOscSelect (28);
        };

        const auto clickChooser = [&] (GlsBut& button)
        {
            const auto at = origin + button.getBoundsInParent().getCentre();
            user.click (at.x, at.y);
            user.moveTo (1910, 1190);
            clickAt (button, 10, 8);
            runMessageLoopUntil ([&] { return main.oscSelect == nullptr; }, 10000 * slowness);
        };

        openChooser();
        ASSERT_NE (main.oscSelect, nullptr);
        const float open = live.settleAgainstTwin (whole, grabbed, painted);
        savePicture (grabbed, juce::String (secondModel ? "yoq" : "zorvalin") + "-chooser-454");

        if (open >= 0.002f)
            savePicture (painted, juce::String (secondModel ? "yoq" : "zorvalin") + "-chooser-454-snapshot");

        EXPECT_LT (open, 0.002f) << "the chooser as a full repaint shows it";

        for (auto* child : main.oscSelect->getChildren())
            EXPECT_TRUE (whole.contains (child->getBoundsInParent())) << child->getBoundsInParent().toString();

        clickChooser (*main.oscSelect->okButton);
        ASSERT_EQ (main.oscSelect, nullptr);
        EXPECT_LT (live.settleAgainstTwin (whole, grabbed, painted), 0.002f) << "OK closed the chooser";
        EXPECT_GT (effect->getParameter (effect, oscTypeIndex), 0.0f) << "OK writes nothing";

        openChooser();
        ASSERT_NE (main.oscSelect, nullptr);
        EXPECT_LT (live.settleAgainstTwin (whole, grabbed, painted), 0.002f) << "open again";

        clickChooser (*main.oscSelect->offButton);
        ASSERT_EQ (main.oscSelect, nullptr);
        EXPECT_TRUE (pumpUntil ([&] { return effect->getParameter (effect, oscTypeIndex) == 0.0f; }, 10000 * slowness))
            << "OFF writes type 0";
        EXPECT_LT (live.settleAgainstTwin (whole, grabbed, painted), 0.002f) << "OFF closed the chooser";
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, LiveChooser, testing::ValuesIn (deliverables), deliverableName);
}
