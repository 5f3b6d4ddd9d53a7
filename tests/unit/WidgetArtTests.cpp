// The embedded pictures, the shared image set, the page background and the widget fonts.

#include <gtest/gtest.h>
#include <cmath>
#include <map>

#include "BrevixBinaryData.h"
#include "core/BrevixAudioProcessor.h"
#include "core/MidiCntrState.h"
#include "support/WidgetTestSupport.h"
#include "widgets/KeyBrd.h"
#include "core/EmbeddedImages.h"
#include "widgets/SelectorNames.h"
#include "widgets/WidgetFonts.h"

using namespace brevix::test;

namespace
{
    // Expected decoded size of one embedded picture; opaqueRgb marks pictures that must decode as
    // RGB with no alpha channel rather than as ARGB.
    struct PictureSize
    {
        int width, height;
        bool opaqueRgb;
    };

    // Every picture the widgets draw, by embedded file name; the widgets address frames and source
    // rectangles by these sizes.
    const std::map<juce::String, PictureSize>& expectedPictures()
    {
        // A function-local static, so the map is built once on first use.
        static const std::map<juce::String, PictureSize> pictures {
            { "smallKnob.png",         { 4654, 111, false } },
            { "selectorKnob.png",      { 1244, 200, false } },
            { "knobShadow.png",        { 110, 110, false } },
            { "switchOn.png",          { 74, 29, false } },
            { "switchOff.png",         { 74, 29, false } },
            { "fourState.png",         { 80, 110, false } },
            { "displayFrame.png",      { 212, 82, false } },
            { "valueBar.png",          { 239, 33, false } },
            { "whiteKeyUp.png",        { 25, 152, true } },
            { "whiteKeyDown.png",      { 25, 152, true } },
            { "blackKeyUp.png",        { 16, 100, false } },
            { "blackKeyDown.png",      { 16, 100, false } },
            { "buttonFace16.png",      { 100, 16, false } },
            { "buttonFace18.png",      { 100, 18, false } },
            { "buttonFace20.png",      { 100, 20, false } },
            { "buttonFace22.png",      { 100, 22, false } },
            { "libButtonBody.png",     { 200, 48, false } },
            { "libButtonCap.png",      { 10, 48, false } },
            { "libButtonBodyLit.png",  { 200, 48, false } },
            { "libButtonCapLit.png",   { 10, 48, false } },
            { "switchLed.png",         { 28, 9, false } },
            { "checkBoxChecked.png",   { 20, 11, false } },
            { "checkBoxUnchecked.png", { 20, 11, false } },
            { "checkBoxPressed.png",   { 20, 11, false } },
            { "categoryOff.png",       { 54, 100, false } },
            { "categoryOn.png",        { 54, 100, false } },
            { "lcdBackground.png",     { 516, 142, false } },
            { "listRow.png",           { 240, 62, false } },
            { "listThumb.png",         { 14, 31, false } },
            { "zoomStrip.png",         { 50, 14, false } },
            { "scrollTexture.png",     { 153, 18, false } },
            { "windowTools.png",       { 54, 30, false } },
            { "closeBox.png",          { 30, 30, false } },
            { "gripBar.png",           { 100, 20, false } },
            { "wheelFrame.png",        { 81, 206, false } },
            { "wheelStrip.png",        { 1888, 200, false } },
            { "numberBox.png",         { 27, 13, false } },
            { "octaveKeys.png",        { 269, 18, false } },
            { "zoneKeys.png",          { 269, 18, false } },
            { "envelopeFrame.png",     { 690, 208, false } },
            { "pageTexture.png",       { 756, 1008, false } },
            { "pageTextureYoq.png",    { 756, 1008, false } },
            // MIDI setup
            { "rateSliderNormal.png",  { 200, 18, false } },
            { "rateSliderPressed.png", { 200, 18, false } },
            // Preset bank
            { "presetListThumb.png",   { 25, 43, false } },
            { "gridRowTexture.png",    { 516, 142, false } },
            { "bankBorderTop.png",     { 594, 30, false } },
            { "bankBorderBottom.png",  { 594, 30, false } },
            { "bankBorderLeft.png",    { 14, 2, false } },
            { "bankBorderRight.png",   { 14, 2, false } },
            // Top bar
            { "topBarPlaque.png",      { 200, 67, false } },
            // Overlays
            { "aboutPicture.png",      { 733, 363, false } },
        };

        return pictures;
    }

    // Each embedded PNG must appear in the table, decode, and match its size and pixel format.
    // Afterwards each table entry must have been seen exactly once, which catches pictures that
    // are absent and names listed twice.
    TEST (WidgetArt, EveryEmbeddedPictureHasItsSizeAndFormat)
    {
        std::map<juce::String, int> found;

        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            const juce::String file (BinaryData::originalFilenames[i]);

            if (! file.endsWithIgnoreCase (".png"))
                continue;

            // Counted before the checks below, so a duplicate shows up as a count of 2 even if one
            // copy fails to decode.
            ++found[file];
            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            ASSERT_NE (data, nullptr) << file;

            const auto it = expectedPictures().find (file);
            ASSERT_NE (it, expectedPictures().end()) << file << " is embedded but no widget draws it";

            // The decoder picks the format from the data itself, not from the file name.
            const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
            ASSERT_TRUE (image.isValid()) << file;
            EXPECT_EQ (image.getWidth(), it->second.width) << file;
            EXPECT_EQ (image.getHeight(), it->second.height) << file;

            if (it->second.opaqueRgb)
                EXPECT_EQ (image.getFormat(), juce::Image::RGB) << file << " must carry no alpha";
            else
                EXPECT_EQ (image.getFormat(), juce::Image::ARGB) << file;
        }

        for (const auto& [file, size] : expectedPictures())
            EXPECT_EQ (found[file], 1) << file << " is missing";
    }

    // Two calls returning the same pixel data show the decode happened once. The height table
    // expects 10 and 16 to give the 16 face, 17–18 the 18 face, 19–20 the 20 face, and 21 or 40
    // the 22 face.
    TEST (WidgetArt, DecodedPicturesComeFromTheCacheOnce)
    {
        const auto first = brevix::images::smallKnob();
        const auto second = brevix::images::smallKnob();

        ASSERT_TRUE (first.isValid());
        EXPECT_EQ (first.getPixelData(), second.getPixelData());

        // Height picks the button face: up to 16, 17-18, 19-20, above 20.
        const std::pair<int, int> faces[] = { { 10, 16 }, { 16, 16 }, { 17, 18 }, { 18, 18 },
                                              { 19, 20 }, { 20, 20 }, { 21, 22 }, { 40, 22 } };

        for (auto [height, pictureHeight] : faces)
            EXPECT_EQ (brevix::images::buttonFaceForHeight (height).getHeight(), pictureHeight) << height;
    }

    // Relative luminance of an sRGB colour: each channel is linearised, by /12.92 below 0.03928
    // and by the 2.4 power curve above it, then weighted 0.2126, 0.7152 and 0.0722.
    double luminanceOf (juce::Colour c)
    {
        auto linear = [] (float v) { return v <= 0.03928f ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear (c.getFloatRed()) + 0.7152 * linear (c.getFloatGreen()) + 0.0722 * linear (c.getFloatBlue());
    }

    // The button face carries a black caption, and a white one when pressed (the button lays
    // 0x22000000 over it then): both stay at 4.5 : 1 or more over the face's rows.
    TEST (WidgetArt, ButtonFacesCarryBlackCaptionsAndPressedWhiteOnes)
    {
        for (int height : { 16, 18, 20, 22 })
        {
            const auto face = brevix::images::buttonFaceForHeight (height);
            ASSERT_EQ (face.getHeight(), height);

            // Row by row over the face inside its rim, where a centred caption can stand.
            for (int y = 3; y < height - 3; ++y)
            {
                double up = 0.0, down = 0.0;
                int count = 0;

                for (int x = 4; x < 96; ++x, ++count)
                {
                    // The face is laid over opaque black, so any transparency counts as dark. The
                    // pressed case then adds the 0x22000000 shade on top.
                    const auto pixel = juce::Colour (0xff000000).overlaidWith (face.getPixelAt (x, y));
                    up += luminanceOf (pixel);
                    down += luminanceOf (pixel.overlaidWith (juce::Colour (0x22000000)));
                }

                up /= count;
                down /= count;
                // Contrast is (lighter + 0.05) / (darker + 0.05). Black text has luminance 0, so a
                // row needs an average of at least 0.175: 0.225 / 0.05 = 4.5. White text has
                // luminance 1, so the pressed row must stay at or below 0.1833: 1.05 / 0.2333 =
                // 4.5. The face must fit that narrow band.
                EXPECT_GE ((up + 0.05) / 0.05, 4.5) << "black caption, face " << height << " row " << y;
                EXPECT_GE (1.05 / (down + 0.05), 4.5) << "white caption when pressed, face " << height << " row " << y;
            }
        }
    }

    // Bytes that are not a picture decode to a null image. Drawing a null image leaves the
    // transparent target untouched.
    TEST (WidgetArt, UndecodableDataGivesANullPicture)
    {
        const char junk[] = "not a picture at all";
        const auto image = brevix::images::decodeEmbedded (junk, (int) sizeof (junk));
        EXPECT_FALSE (image.isValid());

        // drawing it draws nothing
        juce::Image target (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (target);
        g.drawImage (image, 0, 0, 10, 10, 0, 0, 10, 10);
        EXPECT_TRUE (pixelIs (target, 5, 5, juce::Colours::transparentBlack));
    }

    // The lit mark of selector frame v must point at the name of value v: find the bright red mark
    // in each frame and compare its direction from the knob centre with the direction of the name.
    TEST (WidgetArt, SelectorMarkPointsAtTheNameOfItsValue)
    {
        // The strip holds 200-pixel-wide frames, one per value; frames 0..5 are checked.
        const auto strip = brevix::images::selectorKnob();
        ASSERT_TRUE (strip.isValid());

        const double knobCentreX = brevix::selectorKnobX + 50.0;
        const double knobCentreY = 70.0;

        for (int v = 0; v < 6; ++v)
        {
            double sx = 0, sy = 0;
            int n = 0;

            for (int y = 0; y < 200; ++y)
            {
                for (int x = 0; x < 200; ++x)
                {
                    const auto c = strip.getPixelAt (200 * v + x, y);

                    // Strongly opaque, bright-red, low-green and low-blue pixels are taken as the
                    // lit mark. Their centroid gives the mark's position within the frame.
                    if (c.getAlpha() > 200 && c.getRed() > 220 && c.getGreen() < 130 && c.getBlue() < 110)
                    {
                        sx += x;
                        sy += y;
                        ++n;
                    }
                }
            }

            ASSERT_GT (n, 20) << "frame " << v << " has no lit mark";

            // atan2(dx, -dy) measures the angle clockwise from straight up, because y grows
            // downward. The frame centre is taken at (100, 100).
            const double markAngle = std::atan2 (sx / n - 100.0, -(sy / n - 100.0));

            const auto place = brevix::selectorNamePlace (v);
            // A right-aligned name is aimed at by its right end (x + 100), any other by its left
            // x. The anchor's y is the name's y + 10.
            const double anchorX = place.rightAligned ? place.x + 100.0 : place.x;
            const double anchorY = place.y + 10.0;
            const double nameAngle = std::atan2 (anchorX - knobCentreX, -(anchorY - knobCentreY));

            double difference = std::abs (markAngle - nameAngle);
            // atan2 lies in (-π, π], so a raw difference can reach almost 2π. Folding it, e.g.
            // 340° becomes 20°, gives the shorter way round.
            difference = std::min (difference, 2.0 * juce::MathConstants<double>::pi - difference);
            EXPECT_LT (juce::radiansToDegrees (difference), 6.0) << "frame " << v;
        }

        // the names of every selector follow the same places
        EXPECT_EQ (brevix::selectorTypeName (176, 0), "DISTORTION");
        EXPECT_EQ (brevix::selectorTypeName (179, 0), "FLANGER");
        EXPECT_EQ (brevix::selectorTypeName (183, 5), "BPM DELAY");
        EXPECT_EQ (brevix::selectorTypeName (183, 6), "");
        EXPECT_EQ (brevix::selectorTypeName (177, 0), "");
    }

    //==========================================================================
    // A plug-in that is only loaded decodes nothing: not even the image cache sees a picture (its
    // timer thread would run in every instance a host loads). The keys come with the keyboard
    // strip, the rest with the editor.
    TEST (SharedImageSet, NothingAtLoadKeysWithTheStripTheRestWithTheEditor)
    {
        // Unused cache entries are dropped first so earlier tests leave none. Lookups use the
        // embedded data's address as the hash code.
        juce::ImageCache::releaseUnusedImages();
        const auto cached = [] (const void* data)   { return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data).isValid(); };
        ASSERT_FALSE (cached (BinaryData::whiteKeyUp_png));

        BrevixAudioProcessor processor;
        auto& model = processor.model;
        auto& images = model.imageSet;

        // A freshly built processor has all seven shared pictures still null, and none of the five
        // checked data blocks is in the cache.
        for (const auto* image : { &images.whiteKeyUpImage, &images.whiteKeyDownImage, &images.blackKeyUpImage,
                                   &images.blackKeyDownImage, &images.smallKnobImage, &images.barImage, &images.pageBackground })
            EXPECT_FALSE (image->isValid());

        for (const void* data : { (const void*) BinaryData::whiteKeyUp_png, (const void*) BinaryData::whiteKeyDown_png,
                                  (const void*) BinaryData::blackKeyUp_png, (const void*) BinaryData::blackKeyDown_png,
                                  (const void*) BinaryData::smallKnob_png })
            EXPECT_FALSE (cached (data));

        {
            // Building the keyboard strip fills the four key pictures. The white keys decode as
            // RGB, matching their opaqueRgb entry.
            KeyBrd strip (&model);
            EXPECT_EQ (images.whiteKeyUpImage.getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
            EXPECT_EQ (images.whiteKeyDownImage.getFormat(), juce::Image::RGB);
            EXPECT_EQ (images.blackKeyUpImage.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));
            EXPECT_TRUE (images.blackKeyDownImage.isValid());
        }

        // The strip loads only the keys; the knob, bar and page pictures stay null until
        // loadImages.
        EXPECT_FALSE (images.smallKnobImage.isValid());
        EXPECT_FALSE (images.barImage.isValid());
        EXPECT_FALSE (images.pageBackground.isValid());

        images.loadImages();
        EXPECT_EQ (images.smallKnobImage.getBounds(), juce::Rectangle<int> (0, 0, 4654, 111));
        EXPECT_EQ (images.selectorKnobImage.getBounds(), juce::Rectangle<int> (0, 0, 1244, 200));
        EXPECT_EQ (images.knobShadowImage.getBounds(), juce::Rectangle<int> (0, 0, 110, 110));
        EXPECT_EQ (images.switchOnImage.getBounds(), juce::Rectangle<int> (0, 0, 74, 29));
        EXPECT_EQ (images.switchOffImage.getBounds(), juce::Rectangle<int> (0, 0, 74, 29));
        EXPECT_EQ (images.fourStateImage.getBounds(), juce::Rectangle<int> (0, 0, 80, 110));
        EXPECT_EQ (images.displayFrameImage.getBounds(), juce::Rectangle<int> (0, 0, 212, 82));
        EXPECT_EQ (images.barImage.getBounds(), juce::Rectangle<int> (0, 0, 239, 33));
    }

    // Five more loadImages calls must keep the same pixel data. A reference count of at most 2
    // allows only the set and the cache to hold the knob picture.
    TEST (SharedImageSet, ReopeningTheEditorReusesTheSamePictures)
    {
        MidiCntrState model;
        auto& images = model.imageSet;

        images.loadImages();
        const auto* knobPixels = images.smallKnobImage.getPixelData();
        const auto* barPixels = images.barImage.getPixelData();

        for (int editorBuild = 0; editorBuild < 5; ++editorBuild)
        {
            images.loadImages();
            EXPECT_EQ (images.smallKnobImage.getPixelData(), knobPixels);
            EXPECT_EQ (images.barImage.getPixelData(), barPixels);
        }

        // held by the set (and the cache) only: nothing accumulates
        EXPECT_LE (images.smallKnobImage.getReferenceCount(), 2);
    }

    //==========================================================================
    TEST (PageImages, PictureTilesTheTextureRegionEvery200Pixels)
    {
        // The picture repeats a 200×200 tile of the texture that starts at row 300. For example,
        // page pixel (401, 399) must equal texture pixel (1, 499), and (529, 469) must equal (129,
        // 569), within a tolerance of 1.
        for (bool secondModel : { false, true })
        {
            MidiCntrState model;
            model.secondModel = secondModel;
            model.buildPagePicture (530, 470);

            const auto& page = model.imageSet.pagePicture;
            ASSERT_EQ (page.getBounds(), juce::Rectangle<int> (0, 0, 530, 470));

            const auto texture = brevix::images::pageTexture (secondModel);
            const juce::Point<int> probes[] = { { 0, 0 }, { 199, 199 }, { 200, 0 }, { 7, 213 },
                                                { 401, 399 }, { 529, 469 }, { 333, 77 } };

            for (auto p : probes)
                EXPECT_TRUE (pixelIs (page, p.x, p.y, texture.getPixelAt (p.x % 200, 300 + p.y % 200), 1))
                    << "model " << secondModel;
        }
    }

    // pageBackground is pagePicture with a gradient overlay. Near (40, 232) it is the texture
    // under 0x1ac3c3c3. The far corner must fall below 70% of the plain brightness.
    TEST (PageImages, BackgroundIsTheTilingShadedByTheGradient)
    {
        MidiCntrState model;
        model.buildPagePicture (2000, 1000);
        model.buildPageBackground (2000, 1000);

        const auto& plain = model.imageSet.pagePicture;
        const auto& shaded = model.imageSet.pageBackground;
        ASSERT_EQ (shaded.getBounds(), juce::Rectangle<int> (0, 0, 2000, 1000));

        // At the gradient's start the overlay is 0x1ac3c3c3: the texture barely lightened.
        const auto base = plain.getPixelAt (40, 232);
        const auto expected = base.overlaidWith (juce::Colour (0x1ac3c3c3));
        EXPECT_TRUE (pixelIs (shaded, 40, 232, expected, 3));

        // Towards (3000, 1000) it turns into 0xbb030403 and darkens the texture.
        EXPECT_LT (shaded.getPixelAt (1990, 990).getBrightness(), plain.getPixelAt (1990, 990).getBrightness() * 0.7f);
        EXPECT_TRUE (pixelIs (shaded, 41, 233, plain.getPixelAt (41, 233).overlaidWith (juce::Colour (0x1ac3c3c3)), 3));

        // A rebuild at another size replaces the picture.
        model.buildPageBackground (640, 200);
        EXPECT_EQ (model.imageSet.pageBackground.getBounds(), juce::Rectangle<int> (0, 0, 640, 200));

        // An empty size leaves no picture rather than failing.
        model.buildPageBackground (0, 200);
        EXPECT_FALSE (model.imageSet.pageBackground.isValid());
        model.buildPagePicture (300, -1);
        EXPECT_FALSE (model.imageSet.pagePicture.isValid());
    }

    //==========================================================================
    TEST (WidgetFonts, ArialIsReplacedByAnInstalledFamilyThatDrawsText)
    {
        // The chosen family must be installed or be the default sans-serif. Without Arial it must
        // be Liberation Sans. An empty name in widgetFont falls back to that family, while a named
        // family is kept.
        const auto installed = juce::Font::findAllTypefaceNames();
        const auto family = brevix::arialFamily();

        EXPECT_TRUE (installed.contains (family) || family == juce::Font::getDefaultSansSerifFontName()) << family;

        if (! installed.contains ("Arial"))
            EXPECT_EQ (family, "Liberation Sans");

        EXPECT_EQ (brevix::arialFont (12.0f).getTypefaceName(), family);
        EXPECT_EQ (brevix::arialFont (18.0f, "Bold").getTypefaceStyle(), "Bold");
        EXPECT_TRUE (brevix::arialFont (14.0f, juce::Font::bold).isBold());
        EXPECT_EQ (brevix::widgetFont ("", 12.0f).getTypefaceName(), family);
        EXPECT_EQ (brevix::widgetFont ("Liberation Mono", 12.0f).getTypefaceName(), "Liberation Mono");

        // Drawn with a plain look (no test mapping of "Arial"), the text still reaches the pixels.
        auto& testLook = juce::LookAndFeel::getDefaultLookAndFeel();
        juce::LookAndFeel_V4 plainLook;
        juce::LookAndFeel::setDefaultLookAndFeel (&plainLook);

        juce::Image image (juce::Image::ARGB, 80, 20, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (brevix::arialFont (14.0f));
            g.drawText ("Zorvalin", 0, 0, 80, 20, juce::Justification::centred, false);
        }

        juce::LookAndFeel::setDefaultLookAndFeel (&testLook);

        // More than 40 of the 1600 pixels must be inked above alpha 128.
        int inked = 0;

        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x)
                inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

        EXPECT_GT (inked, 40);
    }
}
