// Paints every panel group (0..27) of both models with factory program 0 into pictures under
// <build folder>/tests/gallery/panels/, each group as it shows when the strip is scrolled to it,
// plus the whole strip of each model, so a person can look at every panel.

#include <gtest/gtest.h>
#include <cmath>

#include "core/BrevixAudioProcessor.h"
#include "core/FactoryBanks.h"
#include "core/FileIO.h"
#include "support/ModelChoice.h"
#include "support/PanelTestSupport.h"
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
        // Whichever picture comes first makes the folder: tests run in any order.
        panelFolder().createDirectory();
        const auto file = panelFolder().getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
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

    // Relative luminance of an sRGB colour, and the contrast of black lettering over a background
    // box: its pixels' mean luminance against black.
    double relativeLuminance (juce::Colour c)
    {
        auto linear = [] (float v) { return v <= 0.03928f ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear (c.getFloatRed()) + 0.7152 * linear (c.getFloatGreen()) + 0.0722 * linear (c.getFloatBlue());
    }

    double blackContrastOver (const juce::Image& background, juce::Rectangle<int> box)
    {
        box = box.getIntersection (background.getBounds());
        double sum = 0.0;
        int count = 0;

        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x, ++count)
                sum += relativeLuminance (background.getPixelAt (x, y));

        return count > 0 ? (sum / count + 0.05) / 0.05 : 100.0;
    }

    // The page gradient darkens towards the right of the editor window, whose width the page
    // background takes: every group's black captions stay legible wherever the strip is scrolled
    // to put it, at the left edge, in the middle or at the right edge of an editor 1000 and 2760
    // wide (at least 4.5 : 1 and 3 : 1).
    TEST (PanelSnapshots, BlackCaptionsStayLegibleAcrossTheWholeEditorWidth)
    {
        struct Editor { int width; double minimum; };

        for (bool secondModel : { false, true })
        {
            chooseModelForNextStart (secondModel);
            BrevixAudioProcessor processor;
            auto& model = processor.model;
            loadFactoryProgramZero (processor, secondModel);
            model.imageSet.loadImages();

            juce::OwnedArray<GroupClass> groups;

            for (int id = 1; id < 28; ++id)
                groups.add (new GroupClass (&processor, id, nullptr));

            for (const Editor editor : { Editor { 1000, 4.5 }, Editor { 2760, 3.0 } })
            {
                model.buildPageBackground (editor.width, editorHeight);
                const auto& background = model.imageSet.pageBackground;
                double worst = 100.0;
                juce::String worstAt;

                for (auto* group : groups)
                {
                    const int id = group->groupId;
                    const int width = groupPanelWidth (id);
                    const int top = pageTop + groupPanelTop (id);

                    for (int left : { 0, (editor.width - width) / 2, editor.width - width })
                    {
                        for (const auto& item : group->letteringItems())
                        {
                            if (item.text.isEmpty())
                                continue;

                            const auto box = inkBoxOf (item).translated (left, top);
                            const double contrast = blackContrastOver (background, box);

                            if (contrast < worst)
                            {
                                worst = contrast;
                                worstAt = "\"" + item.text + "\" of group " + juce::String (id) + " at " + box.toString();
                            }
                        }
                    }
                }

                const juce::String name = juce::String (secondModel ? "yoq" : "zorvalin") + "-editor-" + juce::String (editor.width);
                EXPECT_GE (worst, editor.minimum) << name << ": " << worstAt;
                RecordProperty (("worstContrast-" + name).toStdString(), juce::String (worst, 2).toStdString());

                // The page as the editor shows it with the strip scrolled to its end.
                juce::Component page;
                page.setBounds (0, pageTop, editor.width, editorHeight - pageTop);
                const int end = groupPanelLeft (27) + groupPanelWidth (27);

                for (auto* group : groups)
                {
                    page.addChildComponent (group);
                    group->placeOnStrip (groupPanelLeft (group->groupId) - end + editor.width - 10, groupPanelTop (group->groupId),
                                         groupPanelWidth (group->groupId), groupPanelHeight (group->groupId));
                    group->refreshFromModel();
                }

                savePicture (paintToImage (page), name);

                for (auto* group : groups)
                    page.removeChildComponent (group);
            }
        }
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
