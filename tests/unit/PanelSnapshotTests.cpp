// Paints every panel group (0..27) of both models with factory program 0 into pictures under
// <build folder>/tests/gallery/panels/, each group as it shows when the strip is scrolled to it,
// plus the whole strip of each model, so a person can look at every panel.

#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "core/FactoryBanks.h"
#include "core/FileIO.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"
#include "widgets/GroupClass.h"

using namespace brevix::test;

namespace
{
    // The editor's parts as far as the groups see them: the top bar at the top, the page below it.
    constexpr int pageTop = 100;
    constexpr int editorWidth = 1200;
    constexpr int editorHeight = 730;

    juce::File panelFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("gallery").getChildFile ("panels");
    }

    void savePicture (const juce::Image& picture, const juce::String& name)
    {
        const auto file = panelFolder().getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    // Settings byte 211 picks the model when the device model starts.
    void chooseModelForNextStart (bool secondModel)
    {
        SettingsRecord record;
        record.setDefaults();
        record.setByte (211, secondModel ? 1 : 0);
        const auto bytes = record.toMemoryBlock();
        ASSERT_TRUE (FileIO::replaceFileContent (settingsFilePath(), bytes.getData(), bytes.getSize()));
    }

    void loadFactoryProgramZero (BrevixAudioProcessor& processor, bool secondModel)
    {
        const auto* image = FactoryBanks::getImage (secondModel) + FactoryBanks::programsOffset;
        processor.model.parameterTable.decodeProgram (image, (size_t) ParameterTable::programDataSize);
    }

    // Share of dark pixels (the black lettering) and the mean brightness of the rest in an area.
    struct Ink
    {
        float darkShare = 0;
        float backgroundBrightness = 0;
    };

    Ink inkIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());
        int dark = 0, rest = 0;
        float brightness = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const float b = image.getPixelAt (x, y).getBrightness();

                if (b < 0.15f)
                {
                    ++dark;
                }
                else
                {
                    ++rest;
                    brightness += b;
                }
            }
        }

        const int total = juce::jmax (1, dark + rest);
        return { (float) dark / (float) total, rest > 0 ? brightness / (float) rest : 0.0f };
    }

    TEST (PanelSnapshots, EveryGroupOfBothModelsWithFactoryProgramZero)
    {
        ASSERT_TRUE (panelFolder().createDirectory());

        for (bool secondModel : { false, true })
        {
            chooseModelForNextStart (secondModel);
            BrevixAudioProcessor processor;
            auto& model = processor.model;
            ASSERT_EQ (model.secondModel, secondModel);
            ASSERT_EQ ((bool) model.parameterTable.secondModel, secondModel);

            loadFactoryProgramZero (processor, secondModel);
            model.imageSet.loadImages();
            model.buildPageBackground (editorWidth, editorHeight);

            const juce::String modelName (secondModel ? "yoq" : "zorvalin");

            juce::Component topBar, page;
            topBar.setBounds (0, 0, editorWidth, pageTop);
            page.setBounds (0, pageTop, 4000, 600);

            juce::OwnedArray<GroupClass> groups;

            for (int id = 0; id < 28; ++id)
                groups.add (new GroupClass (&processor, id, id == 0 ? &topBar : &page));

            // The top bar's group 0 is shown at scale 1.0 where the bar puts it.
            auto* common = groups[0];
            topBar.addAndMakeVisible (common);
            common->setBaseBounds (280, 24, 560, 84);
            common->setScale (1.0f);
            common->shown = true;
            common->refreshFromModel();

            const auto commonPicture = paintToImage (*common);
            savePicture (commonPicture, modelName + "-group-00");

            // The other groups each as the strip shows them after scrolling to them.
            for (int id = 1; id < 28; ++id)
            {
                auto* group = groups[id];
                page.addChildComponent (group);
                const int offset = groupPanelLeft (id) - 10;
                group->placeOnStrip (groupPanelLeft (id) - offset, groupPanelTop (id), groupPanelWidth (id), groupPanelHeight (id));
                ASSERT_TRUE (group->shown) << id;
                group->refreshFromModel();

                const auto picture = paintToImage (*group);
                savePicture (picture, modelName + "-group-" + juce::String (id).paddedLeft ('0', 2));

                // The title is there in black on a background light enough to read it.
                const auto ink = inkIn (picture, { 0, 0, 140, 20 });
                EXPECT_GT (ink.darkShare, 0.01f) << modelName << " group " << id;
                EXPECT_GT (ink.backgroundBrightness, 0.45f) << modelName << " group " << id;
            }

            // The whole strip at zoom 1.0 with the page background built for it.
            model.buildPageBackground (3940, 600 + pageTop);

            for (int id = 1; id < 28; ++id)
                groups[id]->placeOnStrip (groupPanelLeft (id), groupPanelTop (id), groupPanelWidth (id), groupPanelHeight (id));

            page.setSize (3940, 580);
            savePicture (paintToImage (page), modelName + "-strip");

            for (int id = 0; id < 28; ++id)
                if (auto* parent = groups[id]->getParentComponent())
                    parent->removeChildComponent (groups[id]);
        }
    }
}
