// Paints each overlay of the editor alone over a plain editor-sized background into
// <build folder>/tests/gallery/editor/overlays/, at the usual size and at the smallest editor, so
// a person can look at them.

#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "editor/AboutPanel.h"
#include "editor/MsgCont.h"
#include "editor/OscSelect.h"
#include "editor/ProgBar.h"
#include "support/WidgetTestSupport.h"

using namespace brevix::test;

namespace
{
    // The folder sits beside the test executable, in gallery/editor/overlays; this only builds the
    // path, and save creates the folder when it is missing.
    juce::File overlayFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("gallery").getChildFile ("editor").getChildFile ("overlays");
    }

    // The editor stand-in: a plain mid-grey area with a few light bars, so the translucent layers
    // of the overlays show.
    class PlainEditor final : public juce::Component
    {
    public:
        // The size given here becomes the size of the whole picture, because each overlay is added
        // as a child and save paints this component.
        PlainEditor (int width, int height)     { setSize (width, height); }

        // Light bars 36 pixels high start every 120 pixels from the top, so an 802-high editor
        // gets seven of them (y 0 to 720) and a 298-high one gets three (y 0, 120 and 240).
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff8a8f98));
            g.setColour (juce::Colour (0xffd8dbe0));

            for (int y = 0; y < getHeight(); y += 120)
                g.fillRect (0, y, getWidth(), 36);
        }
    };

    void save (juce::Component& editor, const juce::String& name)
    {
        const auto folder = overlayFolder();
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile (name + ".png");
        // Deleting first matters because a juce::FileOutputStream opened on an existing file
        // writes from its end, which would append the new picture to the old one.
        file.deleteFile();

        const auto picture = paintToImage (editor);
        juce::FileOutputStream out (file);
        // An ASSERT failing here returns only from save, so the calling test goes on to its next
        // picture.
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    struct Size { int width, height; const char* tag; };
    // The empty tag names the picture at the usual size; "_smallest" is appended for the 454 x 298
    // editor.
    constexpr Size sizes[] = { { 1000, 802, "" }, { 454, 298, "_smallest" } };

    TEST (OverlayGallery, OscillatorChooser)
    {
        // A fresh processor for each picture keeps one case's model flag and list position out of
        // the next; the second picture of each pair is taken after the PCM button has been
        // clicked.
        for (const bool second : { false, true })
        {
            for (const auto& size : sizes)
            {
                BrevixAudioProcessor processor;
                processor.model.secondModel = second;
                PlainEditor editor (size.width, size.height);
                OscSelect chooser (&processor, second ? 113 : 28);
                editor.addAndMakeVisible (chooser);
                chooser.layout (0, 0, size.width, size.height);

                const juce::String model (second ? "_yoq" : "");
                save (editor, "oscSelect" + model + size.tag);

                clickAt (*chooser.pcmButton, 5, 5);
                save (editor, "oscSelect" + model + "_pcm" + size.tag);
            }
        }
    }

    TEST (OverlayGallery, MessageBox)
    {
        for (const auto& size : sizes)
        {
            PlainEditor editor (size.width, size.height);
            MsgCont box ("The synthesizer did not answer: no program was received.", size.width, size.height);
            editor.addAndMakeVisible (box);
            save (editor, juce::String ("messageBox") + size.tag);
        }
    }

    TEST (OverlayGallery, ProgressBox)
    {
        for (const auto& size : sizes)
        {
            PlainEditor editor (size.width, size.height);
            ProgBar bar (100, size.width, size.height);
            editor.addChildComponent (bar);
            // The bar is added hidden and shown through showModal, and hide afterwards ends its
            // modal state before the bar is destroyed at the end of the pass.
            bar.showModal();
            bar.setValue (57, "057 Glass Choir");
            save (editor, juce::String ("progressBox") + size.tag);
            bar.hide();
        }
    }

    TEST (OverlayGallery, AboutPanel)
    {
        for (const auto& size : sizes)
        {
            PlainEditor editor (size.width, size.height);
            // The panel is added hidden, laid out for the editor size, and only then made visible.
            AboutPanel panel ("1.0.0");
            editor.addChildComponent (panel);
            panel.layoutInArea (size.width, size.height);
            panel.setVisible (true);
            save (editor, juce::String ("aboutPanel") + size.tag);
        }
    }
}
