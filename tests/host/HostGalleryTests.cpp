// What the host shows. The plug-in's real window on the virtual display, driven by real mouse and
// key events, is grabbed from the screen in each state a musician meets: the editor at 100 %, at
// 50 % and 33 % with an enlarged group, the bank view, the MIDI setup window, the about panel, the
// oscillator chooser at the smallest editor, the library window, and the editor opened narrow and
// widened by its corner. Beside each grab stands the component snapshot of the same state, painted
// from scratch by the same product code in the test's own process, and a picture of where the two
// differ:
// <build folder>/tests/gallery/host/<deliverable>-<state>.png (grabbed | snapshot | differences).
//
// The live window repaints only what changed; a fault in that road (a cached picture put back at
// the wrong place, a part nobody repaints) shows as a difference. Areas that must carry lettering
// (titles, captions, names) must not be one flat colour in either picture.
//
// This file is built twice: into the host tests with the instrument's product code, and into the
// control's host tests with the control's, each against its own .so.

#include "HostTwin.h"
#include "support/SetupPlacement.h"

#include "core/Platform.h"

#include <iostream>

#include "editor/AboutPanel.h"
#include "editor/MIDI_Setup.h"
#include "editor/OscSelect.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"
#include "library/Plugin_File.h"
#include "library/TextSetCurCont.h"
#include "library/WriteSnd.h"
#include "widgets/GlsCont.h"
#include "widgets/GlsList.h"
#include "widgets/GroupClass.h"
#include "widgets/KeyBrd.h"
#include "widgets/KeyPlayClass.h"
#include "widgets/WidgetFonts.h"

#if BREVIX_CONTROL_BUILD
 #define BREVIX_HOST_GALLERY HostGalleryControl
#else
 #define BREVIX_HOST_GALLERY HostGalleryInstrument
#endif

using namespace brevix::hosttest;

namespace
{
    // A pixel differs when a colour channel is off by more than this (antialiased edges land on
    // the same pixels in both pictures, a few levels apart at most).
    constexpr int channelTolerance = 40;

    // At most this share of a picture's pixels may differ.
    constexpr double differingShareTolerance = 0.002;

    constexpr juce::uint32 keyDown = 0xff54, keyReturn = 0xff0d, keyEscape = 0xff1b, keyF5 = 0xffc2, keyF7 = 0xffc4;

    bool channelsDiffer (juce::Colour a, juce::Colour b)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) > channelTolerance
            || std::abs ((int) a.getGreen() - (int) b.getGreen()) > channelTolerance
            || std::abs ((int) a.getBlue() - (int) b.getBlue()) > channelTolerance;
    }

    // True when every pixel of the area has the same colour.
    bool isFlat (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());

        if (area.isEmpty())
            return true;

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const auto first = pixels.getPixelColour (area.getX(), area.getY());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixels.getPixelColour (x, y) != first)
                    return false;

        return true;
    }

    int countDiffering (const juce::Image& grabbed, const juce::Image& snapshot)
    {
        const juce::Image::BitmapData live (grabbed, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData painted (snapshot, juce::Image::BitmapData::readOnly);
        const int w = juce::jmin (grabbed.getWidth(), snapshot.getWidth());
        const int h = juce::jmin (grabbed.getHeight(), snapshot.getHeight());
        int differing = 0;

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += channelsDiffer (live.getPixelColour (x, y), painted.getPixelColour (x, y)) ? 1 : 0;

        return differing;
    }

    struct Named
    {
        juce::String what;
        juce::Rectangle<int> area;
    };

    // Holds a grab against its snapshot, saves the three pictures side by side and checks the
    // lettered areas.
    void comparePair (const juce::String& name, const juce::Image& grabbed, const juce::Image& snapshot,
                      const std::vector<Named>& lettering)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (grabbed.isValid());
        ASSERT_TRUE (snapshot.isValid());
        EXPECT_EQ (grabbed.getBounds(), snapshot.getBounds()) << "the host shows another size";

        const int w = snapshot.getWidth(), h = snapshot.getHeight(), gap = 8;
        juce::Image pair (juce::Image::RGB, 3 * w + 2 * gap, h, true);
        int differing = 0;

        {
            juce::Graphics g (pair);
            g.fillAll (juce::Colour (0xff808080));
            g.drawImageAt (grabbed, 0, 0);
            g.drawImageAt (snapshot, w + gap, 0);
        }

        {
            const juce::Image::BitmapData live (grabbed, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData painted (snapshot, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData marks (pair, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    const auto shown = x < grabbed.getWidth() && y < grabbed.getHeight() ? live.getPixelColour (x, y)
                                                                                         : juce::Colours::magenta;
                    const auto drawn = painted.getPixelColour (x, y);
                    const bool differs = channelsDiffer (shown, drawn);
                    differing += differs ? 1 : 0;
                    marks.setPixelColour (2 * (w + gap) + x, y, differs ? juce::Colour (0xffff2020)
                                                                        : drawn.withMultipliedBrightness (0.35f));
                }
            }
        }

        ASSERT_TRUE (hostGalleryFolder().createDirectory());
        const auto file = hostGalleryFolder().getChildFile (name + ".png");
        file.deleteFile();

        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pair, out));
        }

        const double share = (double) differing / (double) juce::jmax (1, w * h);
        std::cout << "[ gallery  ] " << file.getFileName() << ": " << differing << " pixels differ" << std::endl;
        EXPECT_LE (share, differingShareTolerance)
            << differing << " pixels differ between the host's window and the snapshot: see " << file.getFullPathName();

        for (const auto& l : lettering)
        {
            EXPECT_FALSE (isFlat (snapshot, l.area)) << l.what << " " << l.area.toString() << " is one colour in the snapshot";
            EXPECT_FALSE (isFlat (grabbed, l.area)) << l.what << " " << l.area.toString() << " is one colour on the screen";
        }
    }

    // The lettering of every group the twin shows whole, in its window's coordinates.
    std::vector<Named> groupLettering (const TwinEditor& twin, const GroupClass& group)
    {
        std::vector<Named> result;
        auto& g = const_cast<GroupClass&> (group);

        for (const auto& item : g.letteringItems())
        {
            if (item.text.trim().isEmpty() || item.box.getHeight() < 6)
                continue;

            // The box the text is drawn in is wider than the text (it reaches over the neighbours):
            // only the text's own place must not be one colour.
            const auto font = brevix::arialFont (item.fontHeight, item.bold ? juce::Font::bold : juce::Font::plain);
            const int textWidth = juce::jmin (item.box.getWidth(), (int) font.getStringWidthFloat (item.text));
            const int textHeight = juce::jmin (item.box.getHeight(), (int) font.getHeight());
            const auto text = item.justification.appliedToRectangle (juce::Rectangle<int> (textWidth, textHeight), item.box);
            const auto area = twin.shell().getLocalArea (&group, text);

            if (twin.shell().getLocalBounds().contains (area) && ! area.isEmpty())
                result.push_back ({ item.text, area });
        }

        return result;
    }

    std::vector<Named> shownGroupsLettering (const TwinEditor& twin)
    {
        std::vector<Named> result;
        auto& pages = *twin.main().editorPanel;

        for (auto* group : pages.groups)
            if (group != nullptr && twin.shows (*group))
                for (auto& l : groupLettering (twin, *group))
                    result.push_back (l);

        return result;
    }

    std::vector<Named> childArea (const TwinEditor& twin, const juce::String& what, const juce::Component& c,
                                  juce::Rectangle<int> part = {})
    {
        const auto local = part.isEmpty() ? c.getLocalBounds() : part;
        return { { what, twin.shell().getLocalArea (&c, local).getIntersection (twin.shell().getLocalBounds()) } };
    }

    template <typename... Lists>
    std::vector<Named> join (Lists... lists)
    {
        std::vector<Named> all;
        (all.insert (all.end(), lists.begin(), lists.end()), ...);
        return all;
    }

    //==========================================================================
    struct Gallery
    {
        Gallery()
            : plugin (twinDeliverable())
        {
        }

        bool open()
        {
            if (plugin.instance == nullptr)
                return false;

            editor = showEditor (*plugin.instance, sizes);

            if (editor == nullptr)
                return false;

            pumpUntil ([&] { return editor->getHeight() == 902; }, 10000 * slowness);
            editor->setTopLeftPosition (origin);
            hostIdle::runThrough();
            twin = std::make_unique<TwinEditor>();
            twin->settle();
            return true;
        }

        ~Gallery()
        {
            twin.reset();
            closeEditor();
        }

        void closeEditor()
        {
            if (plugin.instance != nullptr)
                brevix::hosttest::closeEditor (*plugin.instance, editor, sizes);
        }

        // The host closes the plug-in's window and opens it again: it comes at the size it had.
        bool reopenEditor()
        {
            const auto size = editor->getLocalBounds();
            closeEditor();
            editor = showEditor (*plugin.instance, sizes);

            if (editor == nullptr)
                return false;

            pumpUntil ([&] { return editor->getLocalBounds() == size; }, 10000 * slowness);
            editor->setTopLeftPosition (origin);
            hostIdle::runThrough();
            return editor->getLocalBounds() == size;
        }

        juce::String prefix() const         { return brevix::isControlBuild ? "control-" : "instrument-"; }

        juce::Point<int> onScreen (juce::Point<int> inWindow) const   { return origin + inWindow; }

        void click (juce::Point<int> inWindow)
        {
            const auto p = onScreen (inWindow);
            user.click (p.x, p.y);
            park();
        }

        // The pointer goes where it lights no button and raises no tooltip.
        void park()     { user.moveTo (1915, 1195); }

        void key (juce::uint32 keysym)
        {
            user.key (keysym);
        }

        // The twin's button shows the twin the same menu, which tells where the item is.
        bool chooseFromMenu (juce::Component& buttonInTwin, int position)
        {
            const auto layout = menuLayoutInTwin (buttonInTwin);
            const bool chosen = chooseMenuItem (user, onScreen (twin->centreOf (buttonInTwin)), layout, position);
            park();
            return chosen;
        }

        // Both sides have handled what they were given: the plug-in every event, the twin its
        // pending messages. What takes longer (an animation, the grip's key text) compare waits for.
        void settleBoth()
        {
            hostIdle::runThrough();
            twin->settle (20);
        }

        juce::Image grabWindow() const
        {
            return grabScreen (juce::Rectangle<int> (origin.x, origin.y, editor->getWidth(), editor->getHeight()));
        }

        // The plug-in repaints on its own time, a slow machine late: the grab is held against the
        // snapshot once the two agree, or when the bound is up (a fault that stays is seen all the
        // same). Both are taken anew each time: either side may still be finishing an animation.
        void compare (const juce::String& state, const std::vector<Named>& lettering)
        {
            hostStep (state);
            expectPluginWindowFillsHostWindow (state);
            juce::Image snapshot, grabbed;
            waitForAgreement ([&] { return grabWindow(); }, [&] { return twin->snapshot(); }, lettering, grabbed, snapshot);
            comparePair (prefix() + state, grabbed, snapshot, lettering);
        }

        static bool waitForAgreement (std::function<juce::Image()> grab, std::function<juce::Image()> paint,
                                      const std::vector<Named>& lettering, juce::Image& grabbed, juce::Image& snapshot)
        {
            return pumpUntil ([&]
            {
                snapshot = paint();
                grabbed = grab();

                if (agrees (grabbed, snapshot, lettering))
                    return true;

                pumpUntil ([] { return false; }, 100);
                return false;
            }, 15000 * slowness);
        }

        static bool agrees (const juce::Image& grabbed, const juce::Image& snapshot, const std::vector<Named>& lettering)
        {
            if (grabbed.getBounds() != snapshot.getBounds())
                return false;

            for (const auto& l : lettering)
                if (isFlat (grabbed, l.area))
                    return false;

            return (double) countDiffering (grabbed, snapshot) <= differingShareTolerance * snapshot.getWidth() * snapshot.getHeight();
        }

        // The zoom menu of VIEW: 33, 50, 75, 100, 125, 150 %.
        void zoom (int percent, int position)
        {
            ASSERT_TRUE (chooseFromMenu (twin->main().appBar->viewButton(), position)) << "zoom " << percent;
            twin->main().setEditorScale (MainComp::viewMenuReason, (float) percent / 100.0f * (float) MainComp::pagesBaseHeight);
            ASSERT_TRUE (pumpUntil ([&] { return editor->getHeight() == twin->shell().getHeight(); }, 10000 * slowness))
                << "zoom " << percent << ": the host's window is " << editor->getHeight() << " high, the twin " << twin->shell().getHeight();
            settleBoth();
            ASSERT_NO_FATAL_FAILURE (expectPluginWindowFillsHostWindow ("zoom " + juce::String (percent)));
        }

        // The plug-in's own X window has the host's window's size: neither cut off inside it nor
        // standing out of it. The plug-in has painted the new size by the time the host's window
        // has it, and it is that paint that could put its window back to an older size.
        void expectPluginWindowFillsHostWindow (const juce::String& what)
        {
            const auto same = [&] { return pluginWindowArea (*editor).withZeroOrigin() == editor->getLocalBounds(); };
            const bool agreed = pumpUntil (same, 10000 * slowness);
            hostIdle::runThrough();
            ASSERT_TRUE (agreed && same()) << what << ": the plug-in's window is " << pluginWindowArea (*editor).toString()
                                           << ", the host's " << editor->getLocalBounds().toString();
        }

        // A click on the title strip of the first envelope group, which asks for it enlarged.
        void enlargeFirstEnvelope()
        {
            auto& pages = *twin->main().editorPanel;
            auto* group = pages.groups[2];
            ASSERT_TRUE (twin->shows (*group));
            click (twin->shell().getLocalPoint (group, juce::Point<int> (group->getWidth() / 2, 3)));
            pages.enlargeGroup (group);
            brevix::test::runMessageLoopUntil ([&] { return ! pages.animator.isAnimating(); });
            settleBoth();
        }

        std::vector<Named> enlargedLettering() const
        {
            auto* group = twin->main().editorPanel->enlargedGroup;
            return group != nullptr ? groupLettering (*twin, *group) : std::vector<Named> { { "no enlarged group", {} } };
        }

        const juce::Point<int> origin { 20, 20 };
        LoadedPlugin plugin;
        SizeHistory sizes;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<TwinEditor> twin;
        XUser user;
    };

    TEST (BREVIX_HOST_GALLERY, TheHostsWindowShowsWhatItsSnapshotShows)
    {
        Gallery gallery;

        if (! gallery.user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        ASSERT_TRUE (gallery.open());
        auto& twin = *gallery.twin;
        auto& main = twin.main();
        gallery.park();
        gallery.settleBoth();

        // The editor as it opens, at 100 %.
        gallery.compare ("zoom-100", shownGroupsLettering (twin));

        // Smaller, with the first envelope group enlarged.
        ASSERT_NO_FATAL_FAILURE (gallery.zoom (50, 2));
        gallery.enlargeFirstEnvelope();
        gallery.compare ("zoom-50-enlarged-eg1", gallery.enlargedLettering());

        ASSERT_NO_FATAL_FAILURE (gallery.zoom (33, 1));
        gallery.enlargeFirstEnvelope();
        gallery.compare ("zoom-33-enlarged-eg1", gallery.enlargedLettering());

        // Back at 100 %: the bank view.
        ASSERT_NO_FATAL_FAILURE (gallery.zoom (100, 4));
        gallery.click (twin.topBarButton (AppBar::banksId));
        main.showBankView();
        gallery.settleBoth();
        {
            auto& view = *main.bankView;
            std::vector<Named> lettering;

            for (auto* b : view.categoryButtons)
                lettering.push_back ({ "category caption", twin.shell().getLocalArea (&view, b->getBounds().withY (b->getY() - 18).withHeight (16)) });

            gallery.compare ("bank-view", join (lettering, childArea (twin, "program grid", view.getGrid())));
        }

        gallery.click (twin.topBarButton (AppBar::banksId));
        main.hideBankView();

        // The write dialog opened at 100 %, then VIEW's 50 % while it is open: the band under it
        // is the keyboard strip's again, as when the dialog opens at 50 %.
        hostStep ("write-dialog-zoom-50");
        gallery.click (twin.topBarButton (AppBar::writeId));
        main.openWriteDialog();
        gallery.settleBoth();
        ASSERT_TRUE (main.writeDialogOpen);
        ASSERT_NO_FATAL_FAILURE (gallery.zoom (50, 2));
        ASSERT_TRUE (main.writeDialogOpen);
        gallery.compare ("write-dialog-zoom-50",
                         join (childArea (twin, "write button caption", *main.writeDialog->writeButton),
                               childArea (twin, "keyboard strip's status", *main.keyboard, { 20, 0, 60, 20 })));
        gallery.click (twin.topBarButton (AppBar::writeId));
        main.openWriteDialog();
        gallery.settleBoth();
        ASSERT_FALSE (main.writeDialogOpen);
        ASSERT_NO_FATAL_FAILURE (gallery.zoom (100, 4));

        // The MIDI setup window, from F7 on the keyboard strip's grip (whose key text goes again
        // while compare waits).
        hostStep ("midi-setup");
        gallery.click (twin.centreOf (*main.keyboard->grip));
        gallery.key (keyF7);
        main.openMidiSetup();
        gallery.settleBoth();
        ASSERT_NE (main.midiSetup, nullptr);
        gallery.compare ("midi-setup", join (childArea (twin, "global settings text", *main.midiSetup->instructionLabel),
                                             childArea (twin, "automation check caption", *main.midiSetup->automationCheck,
                                                        { 30, 0, 200, 18 })));
        gallery.key (keyEscape);
        main.closeMidiSetup();

        // The about panel, from FILE.
        ASSERT_TRUE (gallery.chooseFromMenu (twin.topBarButtonComponent (AppBar::fileId), 3)) << "About";
        main.openAboutPanel();
        gallery.settleBoth();
        ASSERT_NE (main.aboutPanel, nullptr);
        gallery.compare ("about-panel", childArea (twin, "version line", *main.aboutPanel, main.aboutPanel->versionArea()));
        gallery.click ({ 500, 450 });
        main.closeAboutPanel();
        gallery.settleBoth();

        // The oscillator chooser at the smallest editor: 33 %, the keyboard folded, the corner
        // dragged to the narrowest width.
        ASSERT_NO_FATAL_FAILURE (gallery.zoom (33, 1));
        hostStep ("smallest editor");
        gallery.click (twin.topBarButton (AppBar::keysId));
        main.toggleKeyboard();
        gallery.settleBoth();
        {
            const auto corner = gallery.onScreen ({ gallery.editor->getWidth() - 6, gallery.editor->getHeight() - 6 });
            gallery.user.drag (corner.x, corner.y, corner.x - 800, corner.y);
            gallery.park();
            twin.shell().setSize (BrevixAudioProcessorEditor::minimumWidth, twin.shell().getHeight());
            ASSERT_TRUE (pumpUntil ([&] { return gallery.editor->getWidth() == BrevixAudioProcessorEditor::minimumWidth; },
                                    10000 * slowness))
                << "the dragged corner left the host's window " << gallery.editor->getWidth() << " wide";
            gallery.settleBoth();
        }

        GlsCont* typeControl = nullptr;

        for (auto* group : main.editorPanel->groups)
            if (group != nullptr && typeControl == nullptr)
                typeControl = group->controlFor (28);

        ASSERT_NE (typeControl, nullptr);
        ASSERT_TRUE (twin.shows (*typeControl));
        gallery.click (twin.centreOf (*typeControl));
        main.openOscSelect (28);
        gallery.settleBoth();
        ASSERT_NE (main.oscSelect, nullptr);
        {
            // The title stands 80 pixels above the list, wherever the chooser puts the list.
            const auto list = main.oscSelect->list->getBounds();
            gallery.compare ("oscillator-chooser-smallest",
                             join (childArea (twin, "chooser title", *main.oscSelect, { list.getX(), list.getY() - 80, 200, 40 }),
                                   childArea (twin, "oscillator list", *main.oscSelect->list, { 0, 0, 200, 26 * 3 })));
        }
        gallery.click ({ 10, twin.shell().getHeight() - 10 });     // the dimmed background closes it
        main.closeOscSelect();
        gallery.settleBoth();

        // The MIDI setup window in the same smallest editor, from the top bar's MIDI button: every
        // part inside the window above the keyboard strip, and OK closes it.
        hostStep ("midi-setup-smallest");
        gallery.click (twin.topBarButton (AppBar::midiId));
        main.openMidiSetup();
        gallery.settleBoth();
        ASSERT_NE (main.midiSetup, nullptr);
        {
            auto& setup = *main.midiSetup;
            const auto inSight = twin.shell().getLocalArea (&main, main.getLocalBounds().withBottom (main.keyboard->getY()));

            for (const auto& part : brevix::test::setupParts (setup))
                EXPECT_TRUE (inSight.contains (twin.shell().getLocalArea (&setup, part.area)))
                    << part.what << ": " << part.area.toString();

            gallery.compare ("midi-setup-smallest",
                             join (childArea (twin, "global settings text", *setup.instructionLabel),
                                   childArea (twin, "automation check caption", *setup.automationCheck, { 30, 0, 200, 18 })));
            gallery.click (twin.centreOf (*setup.okButton));
            brevix::test::clickAt (*setup.okButton, 10, 8);
        }
        gallery.settleBoth();
        EXPECT_EQ (main.midiSetup, nullptr);
        gallery.compare ("midi-setup-smallest-closed-by-ok", { { "keyboard strip's status", twin.shell().getLocalArea (main.keyboard.get(), juce::Rectangle<int> (20, 0, 60, 20)) } });

        // The library window, from F5: a window of its own, centred on the screen. The host's is
        // grabbed once it stands there painted and steady, and closed before the twin's opens on
        // the same place.
        hostStep ("library-window");
        juce::Rectangle<int> screen;
        ASSERT_TRUE (brevix::displayUserArea (nullptr, screen));
        const auto libraryArea = juce::Rectangle<int> (Lib_Manager_Win::defaultWidth, Lib_Manager_Win::defaultHeight)
                                     .withCentre (screen.getCentre());
        const auto titleStrip = juce::Rectangle<int> (300, 4, 400, 20);

        gallery.click (twin.centreOf (*main.keyboard->grip));
        gallery.key (keyF5);
        juce::Image grabbedLibrary;
        {
            const auto shown = [&]
            {
                for (auto w : topLevelWindows())
                    if (windowArea (w) == libraryArea && isViewable (w))
                        return true;

                return false;
            };

            juce::Image previous;
            const bool steady = pumpUntil ([&]
            {
                pumpUntil ([] { return false; }, 150);
                grabbedLibrary = grabScreen (libraryArea);
                const bool same = shown() && previous.isValid() && ! isFlat (grabbedLibrary, titleStrip)
                               && countDiffering (grabbedLibrary, previous) <= differingShareTolerance * libraryArea.getWidth() * libraryArea.getHeight();
                previous = grabbedLibrary;
                return same;
            }, 15000 * slowness);

            EXPECT_TRUE (steady) << "the library window did not come up painted";
        }

        {
            const auto closeBox = libraryArea.getTopLeft() + juce::Point<int> (Lib_Manager_Win::defaultWidth - 11, 17);
            gallery.user.click (closeBox.x, closeBox.y);
            gallery.park();
        }

        main.openLibraryManager();
        ASSERT_NE (main.libraryWindow, nullptr);
        twin.settle (200);
        auto& library = *main.libraryWindow;
        auto& content = *library.content;
        // The set-current panel stands over the preset list on every opening.
        auto& page = *content.presetBankPage;
        juce::Component* lettered = page.setCurrentPanel != nullptr && page.setCurrentPanel->isVisible()
                                  ? static_cast<juce::Component*> (page.setCurrentPanel.get())
                                  : static_cast<juce::Component*> (page.presetList.get());
        comparePair (gallery.prefix() + "library-window", grabbedLibrary, brevix::test::paintToImage (library),
                     { { "title strip", titleStrip },
                       { "preset page", library.getLocalArea (lettered, lettered->getLocalBounds().withHeight (60)) } });
        library.setVisible (false);

        // Closed at the narrowest width and opened again, it opens narrow; its corner dragged back
        // out, it shows what an editor opened at the new width shows: the captions of the top
        // bar's program-wide controls on the page picture, where the narrow one's did not reach.
        hostStep ("widened-after-opening-narrow");
        ASSERT_TRUE (gallery.reopenEditor()) << "the host's window came back " << gallery.editor->getWidth() << " wide";
        ASSERT_EQ (gallery.editor->getWidth(), BrevixAudioProcessorEditor::minimumWidth);
        gallery.settleBoth();
        {
            const auto corner = gallery.onScreen ({ gallery.editor->getWidth() - 6, gallery.editor->getHeight() - 6 });
            gallery.user.drag (corner.x, corner.y, corner.x + 1000 - BrevixAudioProcessorEditor::minimumWidth, corner.y);
            gallery.park();
            ASSERT_TRUE (pumpUntil ([&] { return gallery.editor->getWidth() > 900; }, 10000 * slowness))
                << "the dragged corner left the host's window " << gallery.editor->getWidth() << " wide";
            hostIdle::runThrough();
        }

        twin.reopenAt (gallery.editor->getWidth());
        gallery.settleBoth();
        ASSERT_EQ (twin.shell().getBounds().withZeroOrigin(), gallery.editor->getLocalBounds());
        gallery.compare ("widened-after-opening-narrow",
                         join (groupLettering (twin, twin.main().appBar->programGroup()), shownGroupsLettering (twin)));
    }
}
