// Paints the whole editor window of both models with factory program 0 into pictures under
// <build folder>/tests/gallery/editor/: at zoom 1.0, at the smallest zoom, with a group enlarged
// and with each overlay up, so a person can look at the editor as a musician would. The checks
// only catch gross faults (an empty or black area where a panel belongs).

#include <gtest/gtest.h>

#include "core/FactoryBanks.h"
#include "core/FileIO.h"
#include "editor/AboutPanel.h"
#include "editor/MsgCont.h"
#include "editor/OscSelect.h"
#include "editor/ProgBar.h"
#include "support/ModelChoice.h"
#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"

using namespace brevix::test;

namespace
{
    // Returns the gallery/editor path beside the test executable without creating it; savePicture
    // creates the folder on each call.
    juce::File galleryFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("gallery").getChildFile ("editor");
    }

    void savePicture (const juce::Image& picture, const juce::String& name)
    {
        // This also succeeds when the folder already exists, so every picture after the first
        // passes here.
        ASSERT_TRUE (galleryFolder().createDirectory());
        const auto file = galleryFolder().getChildFile (name + ".png");
        // A juce::FileOutputStream writes after the end of an existing file, so an older picture
        // would otherwise leave its bytes in the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        // A failed ASSERT in this void helper only leaves the helper; the calling test goes on to
        // its EXPECT checks.
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    void loadFactoryProgramZero (BrevixAudioProcessor& processor, bool secondModel)
    {
        // The image is the factory bank of the chosen model; program 0 is the first block after
        // programsOffset.
        const auto* image = FactoryBanks::getImage (secondModel) + FactoryBanks::programsOffset;
        processor.model.parameterTable.decodeProgram (image, (size_t) ParameterTable::programDataSize);
        // The programLoaded event lets the editor's panels pick up the decoded values once the
        // message loop runs.
        processor.model.postEvent (StateEvents::programLoaded);
    }

    // Share of pixels in the area that are not (nearly) black.
    float litShare (const juce::Image& image, juce::Rectangle<int> area)
    {
        // The area is clipped to the picture first, so an area that reaches past the edge only
        // counts the pixels that exist.
        area = area.getIntersection (image.getBounds());
        int lit = 0;

        // Every second pixel in both directions is sampled; a 1000 x 100 area gives 500 * 50 =
        // 25000 samples. The jmax below keeps an empty or one-pixel-wide area from dividing by
        // zero.
        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
                if (image.getPixelAt (x, y).getBrightness() > 0.1f)
                    ++lit;

        return (float) lit / (float) juce::jmax (1, (area.getWidth() / 2) * (area.getHeight() / 2));
    }

    // Used as the prefix of every picture's file name, so both models' pictures sit side by side
    // in one folder.
    juce::String modelName (bool secondModel)     { return secondModel ? "yoq" : "zorvalin"; }

    // Builds one editor per model; the order of steps in the constructor is what makes the
    // pictures show the right model and program.
    struct GalleryEditor
    {
        explicit GalleryEditor (bool secondModel)
        {
            // The choice has to come before the processor is built, because the test checks
            // processor->model.secondModel right after construction.
            chooseModelForNextStart (secondModel);
            processor = std::make_unique<BrevixAudioProcessor>();
            editor = std::make_unique<OpenEditor> (*processor);
            // The program is loaded after the editor exists so the editor sees the programLoaded
            // event; settle then runs the message loop until the panels have drawn it.
            loadFactoryProgramZero (*processor, secondModel);
            settle();
        }

        juce::Image picture() const     { return paintToImage (*editor->shell); }

        // Declared before processor and editor, so it is built before them and destroyed after
        // them.
        ScopedDisplay display { 1920, 1200 };
        std::unique_ptr<BrevixAudioProcessor> processor;
        std::unique_ptr<OpenEditor> editor;
    };

    //==========================================================================
    TEST (EditorGallery, WholeEditorAtZoomOneAndAtTheSmallestZoom)
    {
        for (const bool secondModel : { false, true })
        {
            GalleryEditor gallery (secondModel);
            ASSERT_EQ (gallery.processor->model.secondModel, secondModel);
            auto& main = gallery.editor->main();

            const auto full = gallery.picture();
            savePicture (full, modelName (secondModel) + "-zoom-100");
            // 902 is the sum of the three bands checked below: 100 top bar, 630 pages, 172
            // keyboard strip.
            EXPECT_EQ (full.getBounds(), juce::Rectangle<int> (0, 0, 1000, 902));
            EXPECT_GT (litShare (full, { 0, 0, 1000, 100 }), 0.3f);        // top bar
            EXPECT_GT (litShare (full, { 0, 100, 1000, 630 }), 0.8f);      // pages
            EXPECT_GT (litShare (full, { 0, 730, 1000, 172 }), 0.3f);      // keyboard strip

            // After this, only the pages band shrinks: the next picture is 100 + 210 + 172 = 482
            // high.
            main.setEditorScale (MainComp::gripReleasedReason, 200.0f);
            settle();
            const auto small = gallery.picture();
            savePicture (small, modelName (secondModel) + "-zoom-33");
            EXPECT_EQ (small.getHeight(), 100 + 210 + 172);
            EXPECT_GT (litShare (small, { 0, 100, 1000, 210 }), 0.8f);

            // The end of the strip, as the ARP/FX page button shows it.
            main.setEditorScale (MainComp::gripReleasedReason, 630.0f);
            settle();
            gallery.editor->pages().scrollToGroup (25);
            settle();
            savePicture (gallery.picture(), modelName (secondModel) + "-arp-fx");
        }
    }

    TEST (EditorGallery, EnlargedGroupView)
    {
        for (const bool secondModel : { false, true })
        {
            GalleryEditor gallery (secondModel);
            auto& main = gallery.editor->main();
            auto& pages = gallery.editor->pages();

            // Half of 630 is 315. The group's expected y below is centred in that height: (315 -
            // 135) / 2 = 90.
            main.setEditorScale (MainComp::gripReleasedReason, 0.5f * 630.0f);
            settle();
            pages.enlargeGroup (pages.groups[2]);
            // Enlarging is animated; the picture is taken only once the animator has stopped and
            // the frame is hidden.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pages.animator.isAnimating() && ! pages.frame->isVisible(); }));
            settle();

            const auto picture = gallery.picture();
            savePicture (picture, modelName (secondModel) + "-enlarged-eg1");
            EXPECT_EQ (pages.groups[2]->getBounds(), juce::Rectangle<int> (130, 10, 740, 135).withY ((315 - 135) / 2));
        }
    }

    TEST (EditorGallery, OverlaysOverTheEditor)
    {
        for (const bool secondModel : { false, true })
        {
            GalleryEditor gallery (secondModel);
            auto& main = gallery.editor->main();
            auto& model = gallery.processor->model;
            const auto name = modelName (secondModel);

            // The chooser, opened by the oscillator-type control's event, after PCM was pressed.
            model.postEvent (StateEvents::openOscillatorChooser + 33);
            // The wait's result is not checked here; the ASSERT on the next line stops the test if
            // the chooser never appeared.
            runMessageLoopUntil ([&] { return main.oscSelect != nullptr; });
            ASSERT_NE (main.oscSelect, nullptr);
            clickAt (*main.oscSelect->pcmButton, 10, 8);
            settle();
            const auto chooser = gallery.picture();
            savePicture (chooser, name + "-oscillator-chooser");
            // Only 5% of the list area has to be lit, since the PCM list is drawn over a dark
            // background.
            EXPECT_GT (litShare (chooser, main.oscSelect->list->getBounds()), 0.05f);
            // Each overlay is closed before the next one is opened, so each picture shows only one
            // overlay.
            main.closeOscSelect();

            main.showMessage ("Please restart the Brevix");
            settle();
            savePicture (gallery.picture(), name + "-message-box");
            // Answering with the OK id closes the box as a user click would, before the progress
            // box is built.
            main.messageClosed (0, MsgCont::okButtonId);
            settle();

            // The box is sized to the whole editor and made a child of main, so paintToImage of
            // the shell includes it.
            main.progressBox = std::make_unique<ProgBar> (300, main.getWidth(), main.getHeight());
            main.addChildComponent (*main.progressBox);
            main.progressBox->showModal();
            model.postEvent (StateEvents::bankTransferProgress + 123);
            // The pump hands the progress event to the box; the value 123 is the argument added to
            // the event code.
            runMessageLoopUntil ([&] { return main.progressBox->value == 123; });
            savePicture (gallery.picture(), name + "-progress-box");
            EXPECT_EQ (main.progressBox->value, 123);
            main.progressBox->hide();
            // hide comes before reset so the box is no longer modal when it is destroyed.
            main.progressBox.reset();

            main.aboutPanel = std::make_unique<AboutPanel> ("1.0.0");
            main.addChildComponent (*main.aboutPanel);
            // The panel is laid out in the editor's size before it is shown, as the editor would
            // do it.
            main.aboutPanel->layoutInArea (main.getWidth(), main.getHeight());
            main.aboutPanel->showModal();
            settle();
            savePicture (gallery.picture(), name + "-about-panel");
            main.aboutPanel.reset();
        }
    }
}
