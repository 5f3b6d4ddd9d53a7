// The editor through a resize: after the corner is dragged, with or without an overlay up, it shows
// what an editor opened at the new size in the same state shows, buffered pictures included; and the
// zoom comes back from every overlay, and from closing the editor, to the last digit.

#include <gtest/gtest.h>

#include "editor/AboutPanel.h"
#include "editor/MIDI_Setup.h"
#include "editor/MsgCont.h"
#include "editor/OscSelect.h"
#include "library/WriteSnd.h"
#include "support/BankViewSupport.h"
#include "support/EditorRig.h"
#include "support/PictureCompare.h"
#include "support/WidgetTestSupport.h"
#include "support/WindowClicks.h"
#include "support/ZoomRig.h"
#include "widgets/Buttons.h"
#include "widgets/Envel.h"

#include <vector>

using namespace brevix::test;

namespace
{
    // enlargedCutGroup: FILTER, which the right edge of a 454-wide editor at 50 % cuts in two.
    enum class Overlay { none, bankView, writeDialog, midiSetup, aboutPanel, chooser, messageBox, progressBox, enlargedGroup,
                         enlargedCutGroup };

    const char* nameOf (Overlay o)
    {
        switch (o)
        {
            case Overlay::none:          return "nothing";
            case Overlay::bankView:      return "bank-view";
            case Overlay::writeDialog:   return "write-dialog";
            case Overlay::midiSetup:     return "midi-setup";
            case Overlay::aboutPanel:    return "about-panel";
            case Overlay::chooser:       return "chooser";
            case Overlay::messageBox:    return "message-box";
            case Overlay::progressBox:   return "progress-box";
            case Overlay::enlargedGroup: return "enlarged-group";
            case Overlay::enlargedCutGroup: return "enlarged-cut-group";
        }

        return "?";
    }

    void PrintTo (Overlay o, std::ostream* os)    { *os << nameOf (o); }

    constexpr int oscillatorTypeId = 28;

    // The share of the area's pixels that are pure black.
    float blackShare (const juce::Image& image, juce::Rectangle<int> area)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        area = area.getIntersection (image.getBounds());
        int black = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                black += (pixels.getPixelColour (x, y).getARGB() & 0xffffff) == 0 ? 1 : 0;

        return area.isEmpty() ? 0.0f : (float) black / (float) (area.getWidth() * area.getHeight());
    }

    void open (OpenEditor& editor, Overlay overlay)
    {
        auto& main = editor.main();

        switch (overlay)
        {
            case Overlay::none:          break;
            case Overlay::bankView:      main.showBankView(); break;
            case Overlay::writeDialog:   main.openWriteDialog(); break;
            case Overlay::midiSetup:     main.openMidiSetup(); break;
            case Overlay::aboutPanel:    main.openAboutPanel(); break;
            case Overlay::chooser:       main.openOscSelect (oscillatorTypeId); break;
            case Overlay::messageBox:    main.showMessage ("Nothing was sent"); break;
            case Overlay::progressBox:   main.startBankTransfer (1000); break;

            case Overlay::enlargedGroup:
            case Overlay::enlargedCutGroup:
            {
                auto& pages = editor.pages();
                auto& group = *pages.groups[overlay == Overlay::enlargedGroup ? 2 : 4];
                group.mouseDown (rightMouseAt (group, 5, 5));
                group.dispatchPendingMessages();
                EXPECT_TRUE (runMessageLoopUntil ([&] { return ! pages.animator.isAnimating(); }));
                EXPECT_TRUE (runMessageLoopUntil ([&] { return ! pages.frame->isVisible(); }));
                break;
            }
        }

        settle();
    }

    bool isUp (const OpenEditor& editor, Overlay overlay)
    {
        const auto& main = editor.main();

        switch (overlay)
        {
            case Overlay::none:          return true;
            case Overlay::bankView:      return main.processor->model.bankViewShown;
            case Overlay::writeDialog:   return main.writeDialogOpen;
            case Overlay::midiSetup:     return main.midiSetupOpen;
            case Overlay::aboutPanel:    return main.aboutPanelOpen;
            case Overlay::chooser:       return main.oscSelectOpen;
            case Overlay::messageBox:    return main.messageBox != nullptr;
            case Overlay::progressBox:   return main.progressBox != nullptr;
            case Overlay::enlargedGroup:
            case Overlay::enlargedCutGroup: return main.processor->model.enlargedView;
        }

        return false;
    }

    // Closed as the user closes it: its own button where it has one.
    void close (OpenEditor& editor, Overlay overlay)
    {
        auto& main = editor.main();

        switch (overlay)
        {
            case Overlay::none:          break;
            case Overlay::bankView:      main.showBankView(); break;            // BANKS again
            case Overlay::writeDialog:   clickAt (*main.writeDialog->cancelButton, 10, 8); break;
            case Overlay::midiSetup:     clickAt (*main.midiSetup->okButton, 10, 8); break;
            case Overlay::aboutPanel:    clickAt (*main.aboutPanel, 10, 10); break;
            case Overlay::chooser:       clickAt (*main.oscSelect, 5, main.oscSelect->getHeight() - 5); break;
            case Overlay::messageBox:    clickAt (*main.messageBox->okButton, 10, 5); break;
            case Overlay::progressBox:   main.endTransfer(); break;
            case Overlay::enlargedGroup:
            case Overlay::enlargedCutGroup: clickAt (*editor.pages().shades[0], 2, 2); break;
        }

        settle();
    }

    // The editor's record before it is opened: this size, the pages at zoom 1.0.
    void storeGeometry (MidiCntrState& model, int width)
    {
        storeWindowSize (model, width, 902);
        model.setSettingsInt (28, 1000);
        model.setSettingsInt (40, 630);
    }

    // KEYS, and the shell taking the editor's new height.
    void toggleKeys (OpenEditor& editor)
    {
        editor.main().toggleKeyboard();
        settle();
    }

    // A change of the editor's size: the corner dragged from one width to another (and on to a
    // third), or KEYS unfolding the keyboard strip (folded first) or folding it, at the first width.
    enum class Keys { stay, unfold, fold };

    struct SizeChange
    {
        int from, to;
        Keys keys = Keys::stay;
        int then = 0;

        int finalWidth() const noexcept     { return then != 0 ? then : to; }
    };

    juce::String describe (const SizeChange& c)
    {
        if (c.keys == Keys::stay)
            return juce::String (c.from) + "-to-" + juce::String (c.to) + (c.then != 0 ? "-to-" + juce::String (c.then) : "");

        return juce::String (c.keys == Keys::unfold ? "keys-unfolded-at-" : "keys-folded-at-") + juce::String (c.from);
    }

    // The editor opened at the change's first width, its pages at 50 %, the keyboard strip folded
    // for an unfolding.
    std::unique_ptr<OpenEditor> openBefore (BrevixAudioProcessor& processor, const SizeChange& change)
    {
        storeGeometry (processor.model, change.from);
        auto editor = std::make_unique<OpenEditor> (processor);
        viewStep (editor->main(), 50);

        if (change.keys == Keys::unfold)
            toggleKeys (*editor);

        return editor;
    }

    void makeChange (OpenEditor& editor, const SizeChange& change)
    {
        if (change.keys == Keys::stay)
        {
            for (const int width : { change.to, change.then })
            {
                if (width == 0)
                    continue;

                editor.shell->setSize (width, editor.shell->getHeight());
                settle();
            }
        }
        else
        {
            toggleKeys (editor);
        }
    }

    //==========================================================================
    TEST (EditorResize, TheTopBarAfterAWideningIsTheOneOfAnEditorBuiltAtThatWidth)
    {
        ScopedDisplay display (1920, 1200);

        BrevixAudioProcessor narrowed;
        storeGeometry (narrowed.model, 454);
        OpenEditor widened (narrowed);
        ASSERT_EQ (widened.shell->getWidth(), 454);
        paintToImage (*widened.shell);      // what the window showed before the drag

        widened.shell->setSize (1000, widened.shell->getHeight());
        settle();
        ASSERT_EQ (widened.bar().getWidth(), 1000);

        BrevixAudioProcessor wide;
        storeGeometry (wide.model, 1000);
        OpenEditor built (wide);

        const auto shown = paintToImage (widened.bar());
        const auto expected = paintToImage (built.bar());
        saveGalleryPicture (shown, "editor", "top-bar-widened-from-454");

        // Where the picture of the narrow editor did not reach: the captions of the program-wide
        // controls (TIMBRE B CHANNEL, KEY RESPONSE, SPLIT KEY, VOLUME, PAN) stand on it.
        const juce::Rectangle<int> band (454, 25, 840 - 454, 75);
        EXPECT_LT (blackShare (shown, band), 0.01f);
        EXPECT_EQ (differingPixels (shown, expected), 0);
    }

    // A kept picture as JUCE's own, which counts how often it is painted anew.
    class CountingPicture : public juce::CachedComponentImage
    {
    public:
        explicit CountingPicture (juce::Component& c) : owner (c) {}

        void paint (juce::Graphics& g) override
        {
            const auto bounds = owner.getLocalBounds();

            if (image.getBounds() != bounds)
            {
                image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                                     juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()), true);
                valid = false;
            }

            if (! valid)
            {
                image.clear (image.getBounds());
                juce::Graphics into (image);
                owner.paintEntireComponent (into, true);
                valid = true;
                ++paints;
            }

            g.drawImageAt (image, 0, 0);
        }

        bool invalidateAll() override                           { valid = false; return true; }
        bool invalidate (const juce::Rectangle<int>&) override  { valid = false; return true; }
        void releaseResources() override                        { image = {}; }

        int paints = 0;

    private:
        juce::Component& owner;
        juce::Image image;
        bool valid = false;
    };

    CountingPicture& countPaints (juce::Component& c)
    {
        auto* picture = new CountingPicture (c);
        c.setCachedComponentImage (picture);
        return *picture;
    }

    // A size change paints anew, of what the editor's children keep, only what showed where the old
    // background did not reach: the top bar's group when the editor was narrower than it. The
    // envelopes paint their own gradient, and the pages' groups lie above the keyboard strip.
    TEST (EditorResize, ASizeChangePaintsAnewOnlyWhatShowedBeyondTheOldBackground)
    {
        ScopedDisplay display (1920, 1200);

        // A corner drag changes the pages' width, and they paint their groups again themselves.
        struct Case
        {
            SizeChange change;
            bool topBarGroupPaints;
        };

        const Case cases[] = {
            { { 454, 1000 }, true },
            { { 1000, 1400 }, false },
            { { 1000, 454 }, false },
            { { 1000, 1000, Keys::unfold }, false },
            { { 454, 454, Keys::unfold }, false },
            { { 1000, 1000, Keys::fold }, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (describe (c.change));
            BrevixAudioProcessor processor;
            auto editor = openBefore (processor, c.change);
            auto& pages = editor->pages();

            auto& topBarGroup = countPaints (editor->bar().programGroup());
            std::vector<CountingPicture*> pageGroups, envelopes;

            for (int number = 1; number < pages.groups.size(); ++number)
            {
                auto& group = *pages.groups[number];

                if (group.isVisible() && group.getBounds().intersects (pages.getLocalBounds()))
                {
                    pageGroups.push_back (&countPaints (group));

                    if (group.envelope != nullptr)
                        envelopes.push_back (&countPaints (*group.envelope));
                }
            }

            ASSERT_FALSE (pageGroups.empty());
            paintToImage (*editor->shell);
            ASSERT_EQ (topBarGroup.paints, 1);

            makeChange (*editor, c.change);
            paintToImage (*editor->shell);

            EXPECT_EQ (topBarGroup.paints, c.topBarGroupPaints ? 2 : 1);

            if (c.change.keys != Keys::stay)
                for (auto* group : pageGroups)
                    EXPECT_EQ (group->paints, 1);

            for (auto* envelope : envelopes)
                EXPECT_EQ (envelope->paints, 1);
        }
    }

    // Every state of the editor, resized by its corner, shows what the same state shows in an editor
    // opened at the new size: the pictures its children keep follow, and the overlays lie where they
    // lie when opened there.
    class ResizeWithOverlay : public testing::TestWithParam<Overlay> {};

    TEST_P (ResizeWithOverlay, ShowsWhatAnEditorOpenedAtTheNewSizeShows)
    {
        const auto overlay = GetParam();
        ScopedDisplay display (1920, 1200);

        // KEYS is refused while the write dialog, the bank view or the MIDI setup window is up:
        // those editors keep their size, and show what they showed.
        const SizeChange changes[] = { { 454, 1000 }, { 1000, 454 }, { 1000, 1400 }, { 1000, 454, Keys::stay, 1000 },
                                       { 1000, 1000, Keys::unfold }, { 454, 454, Keys::unfold }, { 1000, 1000, Keys::fold } };

        for (const auto& change : changes)
        {
            SCOPED_TRACE (describe (change));

            BrevixAudioProcessor resizedProcessor;
            auto resizedEditor = openBefore (resizedProcessor, change);
            auto& resized = *resizedEditor;
            open (resized, overlay);
            ASSERT_TRUE (isUp (resized, overlay));
            paintToImage (*resized.shell);

            makeChange (resized, change);
            ASSERT_TRUE (isUp (resized, overlay));

            BrevixAudioProcessor openedProcessor;
            storeGeometry (openedProcessor.model, change.finalWidth());
            OpenEditor opened (openedProcessor);
            viewStep (opened.main(), 50);

            if (openedProcessor.model.keyboardShown != resizedProcessor.model.keyboardShown)
                toggleKeys (opened);

            open (opened, overlay);

            const auto name = juce::String (nameOf (overlay)) + "-" + describe (change);
            const auto compare = [&] (const juce::String& when)
            {
                const auto shown = paintToImage (*resized.shell);
                const int differing = differingPixels (shown, paintToImage (*opened.shell));
                EXPECT_EQ (differing, 0) << when;

                if (differing != 0)
                    saveGalleryPicture (shown, "editor/resized", name + when);
            };

            compare ("");

            // And once it has gone again.
            close (resized, overlay);
            close (opened, overlay);
            compare ("-closed");
        }
    }

    INSTANTIATE_TEST_SUITE_P (States, ResizeWithOverlay,
                              testing::Values (Overlay::none, Overlay::bankView, Overlay::writeDialog, Overlay::midiSetup,
                                               Overlay::aboutPanel, Overlay::chooser, Overlay::messageBox,
                                               Overlay::progressBox, Overlay::enlargedGroup, Overlay::enlargedCutGroup),
                              [] (const auto& info) { return juce::String (nameOf (info.param)).removeCharacters ("-").toStdString(); });

    TEST (EditorResize, AGroupStillOnItsWayToTheMiddleGoesToTheMiddleOfTheNewSize)
    {
        ScopedDisplay display (1920, 1200);

        BrevixAudioProcessor resizedProcessor;
        storeGeometry (resizedProcessor.model, 1000);
        OpenEditor resized (resizedProcessor);
        viewStep (resized.main(), 50);
        auto& pages = resized.pages();
        auto& group = *pages.groups[7];

        // The group's change message is delivered at once and no timer runs meanwhile: the
        // animation is still running when the corner moves.
        group.mouseDown (rightMouseAt (group, 5, 5));
        group.dispatchPendingMessages();
        ASSERT_TRUE (pages.animator.isAnimating (&group));
        resized.shell->setSize (1400, resized.shell->getHeight());

        EXPECT_FALSE (pages.animator.isAnimating());
        EXPECT_EQ (group.getBounds(), pages.enlargedPlace (group));
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pages.frame->isVisible(); }));

        // As the same group enlarged in an editor opened at that size.
        BrevixAudioProcessor openedProcessor;
        storeGeometry (openedProcessor.model, 1400);
        OpenEditor opened (openedProcessor);
        viewStep (opened.main(), 50);
        auto& openedPages = opened.pages();
        auto& openedGroup = *openedPages.groups[7];
        openedGroup.mouseDown (rightMouseAt (openedGroup, 5, 5));
        openedGroup.dispatchPendingMessages();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! openedPages.animator.isAnimating() && ! openedPages.frame->isVisible(); }));

        EXPECT_EQ (differingPixels (paintToImage (*resized.shell), paintToImage (*opened.shell)), 0);

        // A click on the shade still ends it.
        clickAt (*pages.shades[0], 2, 2);
        settle();
        EXPECT_FALSE (resizedProcessor.model.enlargedView);
        EXPECT_FLOAT_EQ (group.scale, 0.5f);
    }

    TEST (EditorResize, AMessageOverTheChooserStaysInFrontThroughAResize)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        storeGeometry (processor.model, 1000);
        OpenEditor editor (processor);
        auto& main = editor.main();
        main.openOscSelect (oscillatorTypeId);
        main.showMessage ("Nothing was sent");
        settle();

        editor.shell->setSize (1400, editor.shell->getHeight());
        settle();

        // The box holds the editor: its OK is what a click there reaches, not the chooser.
        auto& ok = *main.messageBox->okButton;
        const auto okCentre = main.getLocalPoint (&ok, ok.getLocalBounds().getCentre());
        EXPECT_TRUE (main.getComponentAt (okCentre) == &ok);
        EXPECT_GT (main.getIndexOfChildComponent (main.messageBox.get()), main.getIndexOfChildComponent (main.oscSelect.get()));
        EXPECT_GT (main.getIndexOfChildComponent (main.oscSelect.get()), main.getIndexOfChildComponent (main.keyboard.get()));
    }

    TEST (EditorResize, TheAboutPanelOverTheChooserStaysInFrontThroughAResize)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        storeGeometry (processor.model, 1000);
        OpenEditor editor (processor);
        auto& main = editor.main();
        main.openOscSelect (oscillatorTypeId);
        main.openAboutPanel();
        settle();
        ASSERT_TRUE (main.oscSelectOpen && main.aboutPanelOpen);

        editor.shell->setSize (1400, editor.shell->getHeight());
        settle();

        auto* hit = main.getComponentAt (main.getLocalBounds().getCentre());
        EXPECT_TRUE (hit == main.aboutPanel.get() || main.aboutPanel->isParentOf (hit));
    }

    // The model menu switches the texture only from the editor's next opening: a resize before
    // that shows one texture, the one the editor opened with, all over.
    TEST (EditorResize, AResizeAfterAModelSwitchKeepsTheEditorsTexture)
    {
        ScopedDisplay display (1920, 1200);

        for (const int width : { 900, 1100 })
        {
            SCOPED_TRACE (width);
            ScriptedModal modal;
            const auto firstModel = [] (BrevixAudioProcessor& p, int w)
            {
                storeGeometry (p.model, w);
                p.model.secondModel = false;
                p.model.parameterTable.secondModel = false;
            };

            BrevixAudioProcessor processor;
            firstModel (processor, 1000);
            OpenEditor editor (processor);
            paintToImage (*editor.shell);

            modal.answerMenu (200);     // "Zorvalin YOQ"
            editor.main().showModelMenu (editor.bar().menuButtons()[AppBar::modelIndex]);
            ASSERT_TRUE (processor.model.secondModel);
            ASSERT_NE (editor.main().messageBox, nullptr);
            clickAt (*editor.main().messageBox->okButton, 10, 5);
            settle();

            editor.shell->setSize (width, editor.shell->getHeight());
            settle();

            BrevixAudioProcessor referenceProcessor;
            firstModel (referenceProcessor, width);
            OpenEditor reference (referenceProcessor);
            const auto background = [] (OpenEditor& e) { return paintToImage (e.bar()).getClippedImage ({ 0, 24, 280, 4 }); };
            EXPECT_EQ (differingPixels (background (editor).createCopy(), background (reference).createCopy()), 0);
            EXPECT_EQ (differingPixels (paintToImage (*editor.shell), freshPicture (*editor.shell)), 0);
        }
    }

    // Showing or hiding the bank view moves the pages while a group is enlarged: as when the view
    // was there before the group was enlarged.
    TEST (EditorResize, TheBankViewToggledUnderAnEnlargedGroupIsAsIfItWasThereBefore)
    {
        ScopedDisplay display (1920, 1200);

        for (const bool show : { true, false })
        {
            SCOPED_TRACE (show ? "shown" : "hidden");
            const auto build = [&] (BrevixAudioProcessor& p, bool enlargeFirst)
            {
                storeGeometry (p.model, 1400);
                auto e = std::make_unique<OpenEditor> (p);
                viewStep (e->main(), 50);

                if (! show)
                {
                    e->main().showBankView();
                    settle();
                }

                if (enlargeFirst)
                    open (*e, Overlay::enlargedGroup);

                e->main().showBankView();       // BANKS: shows or hides it
                settle();

                if (! enlargeFirst)
                    open (*e, Overlay::enlargedGroup);

                EXPECT_EQ ((bool) p.model.bankViewShown, show);
                EXPECT_TRUE (p.model.enlargedView);
                return e;
            };

            BrevixAudioProcessor toggledProcessor, referenceProcessor;
            auto toggled = build (toggledProcessor, true);
            auto reference = build (referenceProcessor, false);
            EXPECT_EQ (differingPixels (paintToImage (*toggled->shell), paintToImage (*reference->shell)), 0);
        }
    }

    TEST (EditorResize, WideningOneInstancesEditorLeavesTheOthersAsItWas)
    {
        ScopedDisplay display (1920, 1200);

        BrevixAudioProcessor narrowProcessor, wideProcessor;
        storeGeometry (narrowProcessor.model, 454);
        storeGeometry (wideProcessor.model, 1000);
        OpenEditor narrow (narrowProcessor), wide (wideProcessor);
        paintToImage (*narrow.shell);
        const auto wideBefore = paintToImage (*wide.shell);
        const auto* widePicture = wideProcessor.model.imageSet.pageBackground.getPixelData();

        narrow.shell->setSize (1000, narrow.shell->getHeight());
        settle();

        EXPECT_EQ (wideProcessor.model.imageSet.pageBackground.getPixelData(), widePicture);
        EXPECT_EQ (differingPixels (paintToImage (*wide.shell), wideBefore), 0);
        EXPECT_EQ (differingPixels (paintToImage (*narrow.shell), wideBefore), 0);
    }

    // The write dialog in an editor narrower than its grid and display: moved left, or scaled down
    // below 654, so that every part stays inside and answers a click at its place.
    TEST (WriteDialogNarrow, GridDisplayAndButtonsStayInReach)
    {
        ScopedDisplay display (1920, 1200);

        for (const int width : { 454, 600, 653, 654, 700, 839, 840, 1000 })
        {
            SCOPED_TRACE (width);
            BrevixAudioProcessor processor;
            storeGeometry (processor.model, width);
            OpenEditor editor (processor);
            auto& main = editor.main();
            main.openWriteDialog();
            settle();
            ASSERT_TRUE (main.writeDialogOpen);
            auto& dialog = *main.writeDialog;

            EXPECT_EQ (dialog.contentPlacement.isIdentity(), width >= 654);

            if (width == 454 || width == 700)
                saveGalleryPicture (paintToImage (*editor.shell), "editor", "write-dialog-narrow-" + juce::String (width));

            if (width >= 840)
            {
                EXPECT_EQ (dialog.grid->getPosition(), juce::Point<int> (202, 14));
                EXPECT_EQ (dialog.display->getPosition(), juce::Point<int> (582, 14));
            }

            for (juce::Component* part : { (juce::Component*) dialog.grid.get(), (juce::Component*) dialog.display.get(),
                                           (juce::Component*) dialog.cancelButton.get(), (juce::Component*) dialog.writeButton.get() })
                EXPECT_TRUE (dialog.getLocalBounds().contains (part->getBoundsInParent())) << part->getBoundsInParent().toString();

            WindowMouse mouse (*editor.shell);
            const auto at = [&] (juce::Component& c, juce::Point<int> p) { return editor.shell->getLocalPoint (&c, p); };

            // A row, then the name: the slot shows in the display, the rename box opens over it.
            auto& grid = *dialog.grid;
            mouse.click (at (grid, { grid.getWidth() / 3, 3 * GlsGrid::writeDialogRowHeight + 10 }));
            settle();
            EXPECT_TRUE (dialog.slotChosen);
            EXPECT_EQ (dialog.display->programNumber, grid.selectedProgram);

            mouse.click (at (*dialog.display, { 40, 35 }));
            settle();
            ASSERT_TRUE (dialog.renameOpen);
            EXPECT_TRUE (dialog.getLocalBounds().contains (dialog.renameBox->getBoundsInParent()))
                << dialog.renameBox->getBoundsInParent().toString();
            mouse.click (at (*dialog.renameBox->cancelButton, dialog.renameBox->cancelButton->getLocalBounds().getCentre()));
            settle();
            EXPECT_FALSE (dialog.renameOpen);

            mouse.click (at (*dialog.cancelButton, dialog.cancelButton->getLocalBounds().getCentre()));
            settle();
            EXPECT_FALSE (main.writeDialogOpen);
        }
    }

    //==========================================================================
    // The zoom before an overlay opens, and after it closes: to the last digit, at every step of VIEW
    // and after a drag of the grip.
    struct ZoomSetting
    {
        const char* what;
        int percent;        // a VIEW step, or 0
        int dragTo;         // else the height the grip is dragged to
    };

    const ZoomSetting zoomSettings[] = {
        { "VIEW 33 %", 33, 0 },  { "VIEW 50 %", 50, 0 },   { "VIEW 75 %", 75, 0 },
        { "VIEW 100 %", 100, 0 }, { "VIEW 125 %", 125, 0 }, { "VIEW 150 %", 150, 0 },
        { "grip dragged to 472", 0, 472 }, { "grip dragged to 730", 0, 730 },
    };

    void applySetting (OpenEditor& editor, const ZoomSetting& setting)
    {
        if (setting.percent > 0)
            viewStep (editor.main(), setting.percent);
        else
            gripDrag (editor.pages(), setting.dragTo);
    }

    // An editor 1000 wide at one of the zoom settings, with the state it shows then.
    struct ZoomedEditor
    {
        explicit ZoomedEditor (const ZoomSetting& setting, bool keyboardShown = true)
        {
            storeGeometry (processor.model, 1000);
            processor.model.keyboardShown = keyboardShown;
            editor = std::make_unique<OpenEditor> (processor);
            applySetting (*editor, setting);
            before = zoomState (*editor);
        }

        MainComp& main() const      { return editor->main(); }

        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
        ZoomState before {};
    };

    class ZoomThroughOverlay : public testing::TestWithParam<Overlay> {};

    TEST_P (ZoomThroughOverlay, TheZoomAfterClosingIsTheZoomBeforeOpening)
    {
        const auto overlay = GetParam();
        ScopedDisplay display (1920, 1200);

        for (const auto& setting : zoomSettings)
        {
            SCOPED_TRACE (setting.what);
            ZoomedEditor zoomed (setting);
            auto& editor = *zoomed.editor;

            // A group is enlarged only below the zoom it would show at anyway.
            if (overlay == Overlay::enlargedGroup && zoomed.before.zoom > EditorPanel::enlargeLimit)
                continue;

            open (editor, overlay);
            ASSERT_TRUE (isUp (editor, overlay));
            close (editor, overlay);
            ASSERT_FALSE (overlay != Overlay::none && isUp (editor, overlay));

            EXPECT_EQ (zoomState (editor), zoomed.before);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Overlays, ZoomThroughOverlay,
                              testing::Values (Overlay::writeDialog, Overlay::bankView, Overlay::midiSetup, Overlay::aboutPanel,
                                               Overlay::chooser, Overlay::messageBox, Overlay::progressBox, Overlay::enlargedGroup),
                              [] (const auto& info) { return juce::String (nameOf (info.param)).removeCharacters ("-").toStdString(); });

    TEST (ZoomThroughOverlay, AWriteDialogClosedByWriteAndWriteAgainLeavesTheZoom)
    {
        ScopedDisplay display (1920, 1200);

        // With the keyboard folded, the small zooms make an editor lower than the dialog needs:
        // it grows while the dialog is up and goes back when it closes.
        for (const bool keyboardShown : { true, false })
        {
            for (const auto& setting : zoomSettings)
            {
                SCOPED_TRACE (juce::String (setting.what) + (keyboardShown ? "" : ", keyboard folded"));
                ZoomedEditor zoomed (setting, keyboardShown);
                auto& main = zoomed.main();

                // The top bar's WRITE opens the dialog and closes it again.
                main.openWriteDialog();
                settle();
                ASSERT_TRUE (main.writeDialogOpen);
                main.openWriteDialog();
                settle();
                ASSERT_FALSE (main.writeDialogOpen);

                EXPECT_EQ (zoomState (*zoomed.editor), zoomed.before);
            }
        }
    }

    TEST (ZoomThroughOverlay, AClickOnTheGripThatDragsNothingLeavesTheZoom)
    {
        ScopedDisplay display (1920, 1200);

        for (const auto& setting : zoomSettings)
        {
            SCOPED_TRACE (setting.what);
            ZoomedEditor zoomed (setting);
            auto& pages = zoomed.editor->pages();
            auto& grip = *pages.zoomButton;

            // Pressed and released where it was pressed.
            for (const int code : { MainComp::gripPressedReason, MainComp::gripReleasedReason })
            {
                grip.reportCode = code;
                grip.proposedHeight = pages.getHeight();
                grip.sendChangeMessage();
                settle();
            }

            EXPECT_EQ (zoomState (*zoomed.editor), zoomed.before);
        }
    }

    TEST (ZoomThroughOverlay, AZoomStepWhileTheWriteDialogIsUpIsTheZoomItLeaves)
    {
        ScopedDisplay display (1920, 1200);

        for (const int percent : { 33, 50, 75, 100, 125, 150 })
        {
            SCOPED_TRACE (percent);
            BrevixAudioProcessor processor;
            storeGeometry (processor.model, 1000);
            OpenEditor stepped (processor);
            stepped.main().openWriteDialog();
            settle();
            viewStep (stepped.main(), percent);
            clickAt (*stepped.main().writeDialog->cancelButton, 10, 8);
            settle();

            BrevixAudioProcessor plain;
            storeGeometry (plain.model, 1000);
            OpenEditor reference (plain);
            viewStep (reference.main(), percent);

            EXPECT_EQ (zoomState (stepped), zoomState (reference));
        }
    }

    TEST (ZoomThroughOverlay, ClosingAndReopeningTheEditorKeepsTheZoom)
    {
        ScopedDisplay display (1920, 1200);

        // As a host closes and opens the window again and again: each setting is made in the
        // editor the last close left, and the editor is closed at it twice, as it is and with the
        // write dialog up (which may have made it higher), each time right after the setting was
        // made and checked in the one opened after it.
        for (const bool keyboardShown : { true, false })
        {
            BrevixAudioProcessor processor;
            storeGeometry (processor.model, 1000);
            processor.model.keyboardShown = keyboardShown;
            auto editor = std::make_unique<OpenEditor> (processor);

            for (const auto& setting : zoomSettings)
            {
                applySetting (*editor, setting);
                const auto before = zoomState (*editor);

                for (const bool dialogUp : { false, true })
                {
                    SCOPED_TRACE (juce::String (setting.what) + (keyboardShown ? "" : ", keyboard folded")
                                  + (dialogUp ? ", closed with the write dialog up" : ""));

                    if (dialogUp)
                    {
                        // Made again in the editor opened after the first close: the same zoom.
                        applySetting (*editor, setting);
                        EXPECT_EQ (zoomState (*editor), before);
                    }

                    if (dialogUp)
                    {
                        editor->main().openWriteDialog();
                        settle();
                        ASSERT_TRUE (editor->main().writeDialogOpen);
                    }

                    editor.reset();
                    editor = std::make_unique<OpenEditor> (processor);

                    EXPECT_EQ (zoomState (*editor), before);
                    EXPECT_FLOAT_EQ (editor->pages().groups[7]->scale, before.zoom);
                }
            }
        }
    }
}
