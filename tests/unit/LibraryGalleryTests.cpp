// Paints the library window's content with the factory presets into build folder/tests/gallery/
// library/: window.png (the list on a selected preset), rename.png (the rename dialog),
// setcurrent.png (the set-current dialog) and notice.png (a refused file).

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "support/LibraryRig.h"
#include "support/TestSupport.h"

using namespace brevix::test;

namespace
{
    void writePicture (const juce::Image& picture, const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getParentDirectory().getChildFile ("gallery").getChildFile ("library");
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile (name);
        file.deleteFile();

        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        }

        EXPECT_GT (file.getSize(), 5000) << name;
    }

    // Rows of light text on the dark plates: count bright pixels in a row's name area.
    int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                    ++count;

        return count;
    }

    TEST (LibraryGallery, WindowListAndDialogs)
    {
        BrevixAudioProcessor processor;
        processor.loadHostProgram (3);
        processor.model.presetBank->setProgramName (8, "BRASS/STR");
        processor.model.presetBank->setCategory (8, 3);

        Lib_Manager_Comp content (&processor);
        content.setSize (1000, 620);
        auto& page = *content.presetBankPage;
        pressRow (*page.presetList, 5);

        auto& load = pageButton (page, Plugin_Bank::loadId);
        load.mouseEnter (mouseAt (load, 5, 5));

        const auto window = paintToImage (content);
        writePicture (window, "window.png");

        // The list area shows names on every row, the title strip its text.
        for (int row = 0; row < 15; ++row)
            EXPECT_GT (brightPixels (window, { 20 + 44, 50 + 10 + row * 34 + 8, 100, 18 }), 10) << "row " << row;

        EXPECT_GT (brightPixels (window, { 400, 4, 200, 20 }), 30) << "title";

        load.mouseExit (mouseAt (load, 5, 5));
        press (pageButton (page, Plugin_Bank::renameId));
        writePicture (paintToImage (content), "rename.png");
        press (*page.textInput->cancelButton);

        setEditBufferName (processor, "LEAD 2");
        press (pageButton (page, Plugin_Bank::setCurrentId));
        writePicture (paintToImage (content), "setcurrent.png");
        press (*page.setCurrentPanel->cancelButton);

        ScriptedModal modal;
        const auto file = testHome().getChildFile ("My Sounds").getChildFile ("pad from friend.fxp");
        ASSERT_TRUE (FileIO::replaceFileContent (file, "0123456789", 10));
        modal.answerMenu (Plugin_Bank::loadPresetItem);
        modal.answerChooser (file);
        press (load);
        writePicture (paintToImage (content), "notice.png");
    }
}
