// Paints the whole keyboard strip with the real art into build folder/tests/gallery/keyboard.png:
// at scale 1.0 with a chord held, the wheels moved and the grip's info text up, and at scale 0.6.

#include <gtest/gtest.h>

#include "support/WidgetTestSupport.h"
#include "widgets/KeyBrd.h"
#include "core/MidiCntrState.h"

using namespace brevix::test;

namespace
{
    TEST (KeyboardStripGallery, PaintsTheStripIntoOnePicture)
    {
        MidiCntrState model;            // no port: the keys show as pressed all the same
        model.setSettingsByte (221, 36);
        model.setSettingsByte (222, 96);

        KeyBrd full (&model);
        full.setScale (1.0f, 0, 1150, 172);
        full.setStatusText ("Zorvalin ON-LINE");
        full.pitchWheel->setWheelValue (100, false);
        full.modWheel->setWheelValue (40, false);
        full.grip->showText ("Play Chn: 1 Key: C4 Vel: 96");

        auto& overlay = *full.pad->overlay;

        for (const int x : { 12 + 7 * 25, 12 + 9 * 25, 12 + 11 * 25 })     // C, E, G of the second octave
            overlay.mouseDown (mouseAt (overlay, x, 120));

        full.pad->keys[20]->press (50);                                     // and the G# above

        KeyBrd small (&model);
        small.setScale (0.6f, 0, 1150, 172);

        const auto top = paintToImage (full);
        const auto bottom = paintToImage (small);

        juce::Image picture (juce::Image::ARGB, 1150, top.getHeight() + 10 + bottom.getHeight(), true);
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colour (0xff303236));
            g.drawImageAt (top, 0, 0);
            g.drawImageAt (bottom, 0, top.getHeight() + 10);
        }

        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getParentDirectory().getChildFile ("gallery");
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile ("keyboard.png");
        file.deleteFile();

        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        }

        EXPECT_GT (file.getSize(), 10000);
        EXPECT_EQ (top.getHeight(), 172);
        EXPECT_EQ (bottom.getHeight(), 103);

        // A held white key is drawn with the pressed picture, its neighbour with the released one.
        const auto padX = [] (int k) { return 232 + k * 25 + 12; };
        EXPECT_NE (top.getPixelAt (padX (7), 100), top.getPixelAt (padX (8), 100));
        EXPECT_EQ (top.getPixelAt (padX (8), 100), top.getPixelAt (padX (10), 100));

        // The status text and the grip's text are there.
        const auto inkIn = [&top] (int x0, int x1)
        {
            int ink = 0;

            for (int y = 2; y < 18; ++y)
                for (int x = x0; x < x1; ++x)
                    ink += top.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;

            return ink;
        };

        EXPECT_GT (inkIn (20, 120), 30);
        EXPECT_GT (inkIn (400, 500), 30);
    }
}
