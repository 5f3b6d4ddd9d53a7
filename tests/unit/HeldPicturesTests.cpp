// Which pictures the editor holds and for how long: the model outlives every editor window, so what
// its image set or the process-wide caches keep after a window, a view or a zoom step has gone is
// held for nothing. Each case also checks that what is drawn afterwards is unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "BrevixBinaryData.h"
#include "support/EditorRig.h"
#include "support/Waits.h"
#include "support/WidgetTestSupport.h"
#include "widgets/ScaledImageCache.h"

using namespace brevix::test;

namespace
{
    bool cached (const void* embeddedData)
    {
        return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) embeddedData).isValid();
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        // Row by row where the formats match: the same bytes are the same colours, and a pixel at
        // a time takes seconds for a whole editor under a sanitizer.
        if (a.getFormat() == b.getFormat())
        {
            const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < a.getHeight(); ++y)
                if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
                    return false;

            return true;
        }

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    // Every buffered component paints afresh on the next paint.
    void invalidateTree (juce::Component& c)
    {
        c.repaint();

        for (auto* child : c.getChildren())
            invalidateTree (*child);
    }

    juce::Image paintAfresh (juce::Component& c)
    {
        invalidateTree (c);
        return paintToImage (c);
    }

    std::set<std::pair<int, int>> scaledSizes()
    {
        std::set<std::pair<int, int>> sizes;

        for (auto size : brevix::scaledImageSizes())
            sizes.insert ({ size.x, size.y });

        return sizes;
    }

    std::vector<const juce::Image*> everyPicture (const GlsResor& set)
    {
        return { &set.smallKnobImage, &set.selectorKnobImage, &set.knobShadowImage, &set.switchOnImage,
                 &set.switchOffImage, &set.fourStateImage, &set.displayFrameImage, &set.pageBackground,
                 &set.pagePicture, &set.barImage, &set.whiteKeyUpImage, &set.whiteKeyDownImage,
                 &set.blackKeyUpImage, &set.blackKeyDownImage };
    }

    //==========================================================================
    // The model lives on with the processor: after its last editor has closed, neither its image set
    // nor the scaled copies nor the image cache keep a picture, and the next editor draws the same.
    TEST (HeldPictures, TheLastEditorToCloseTakesThePicturesWithIt)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        const auto& images = processor.model.imageSet;

        auto first = std::make_unique<OpenEditor> (processor);
        const auto opened = paintAfresh (first->main());
        EXPECT_TRUE (images.pageBackground.isValid());
        EXPECT_FALSE (scaledSizes().empty());

        // A second window on the same model: closing either one leaves the other whole.
        auto second = std::make_unique<OpenEditor> (processor);
        first.reset();
        EXPECT_TRUE (images.smallKnobImage.isValid());
        EXPECT_TRUE (images.whiteKeyUpImage.isValid());
        EXPECT_TRUE (samePixels (paintAfresh (second->main()), opened));

        second.reset();

        for (const auto* picture : everyPicture (images))
            EXPECT_FALSE (picture->isValid());

        EXPECT_TRUE (scaledSizes().empty());

        for (const void* data : { (const void*) BinaryData::smallKnob_png, (const void*) BinaryData::whiteKeyUp_png,
                                  (const void*) BinaryData::wheelStrip_png, (const void*) BinaryData::pageTexture_png })
            EXPECT_FALSE (cached (data));

        OpenEditor again (processor);
        EXPECT_TRUE (samePixels (paintAfresh (again.main()), opened));
    }

    // The page picture behind the enlarged view, and the still picture of the group where it stood,
    // exist while the view is up and not after; the pages look as before it.
    TEST (HeldPictures, TheEnlargedViewTakesItsPicturesWhenItCloses)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        const auto& images = processor.model.imageSet;
        OpenEditor editor (processor);
        auto& pages = editor.pages();

        editor.main().setEditorScale (MainComp::gripReleasedReason, 0.75f * 630.0f);
        ASSERT_TRUE (runPostedMessages (3));
        const auto before = paintAfresh (pages);

        for (int round = 0; round < 2; ++round)
        {
            pages.groups[7 + round]->mouseDown (rightMouseAt (*pages.groups[7 + round], 5, 5));
            ASSERT_TRUE (runMessageLoopUntil ([&] { return processor.model.enlargedView; }));
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pages.animator.isAnimating(); }));
            EXPECT_TRUE (images.pagePicture.isValid());
            EXPECT_TRUE (pages.snapshot->picture.isValid());
            paintToImage (pages);

            pages.shades[0]->mouseDown (mouseAt (*pages.shades[0], 5, 5));
            runMessageLoopUntil ([&] { return ! processor.model.enlargedView; });
            ASSERT_FALSE (processor.model.enlargedView);
            EXPECT_FALSE (images.pagePicture.isValid());
            EXPECT_FALSE (pages.snapshot->picture.isValid());
            EXPECT_TRUE (samePixels (paintAfresh (pages), before));
        }
    }

    // While the corner is dragged every step draws the knobs at another size; once it is let go,
    // the copies held are those a fresh paint at the final size makes, whatever sizes came before.
    TEST (HeldPictures, AZoomDragKeepsOnlyTheFinalSizesCopies)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);
        auto& main = editor.main();
        const float finalHeight = 0.8f * 630.0f;

        struct Drag
        {
            const char* name;
            std::vector<float> steps;      // pages heights while dragging
        };

        const Drag drags[] = {
            { "growing",   { 400.0f, 430.0f, 470.0f, 490.0f } },
            { "shrinking", { 900.0f, 800.0f, 700.0f, 600.0f, 520.0f } },
            { "there and back", { 350.0f, 945.0f, 504.0f } },
        };

        main.setEditorScale (MainComp::gripReleasedReason, finalHeight);
        ASSERT_TRUE (runPostedMessages (3));
        brevix::clearScaledImages();
        const auto fresh = paintAfresh (main);
        const auto freshSizes = scaledSizes();
        ASSERT_FALSE (freshSizes.empty());

        for (const auto& drag : drags)
        {
            SCOPED_TRACE (drag.name);
            main.setEditorScale (MainComp::gripPressedReason, drag.steps.front());

            for (float height : drag.steps)
            {
                main.setEditorScale (MainComp::gripDraggedReason, height);
                EXPECT_TRUE (runPostedMessages (3));
                paintAfresh (main);
            }

            main.setEditorScale (MainComp::gripReleasedReason, finalHeight);
            EXPECT_TRUE (runPostedMessages (3));
            EXPECT_TRUE (samePixels (paintAfresh (main), fresh));
            EXPECT_TRUE (runMessageLoopUntil ([&] { return scaledSizes() == freshSizes; }));
        }
    }

    // The page pictures are tiled from one 200-pixel square of the model's texture: the texture
    // itself is not kept, in the image set or in the image cache.
    TEST (HeldPictures, ThePageTextureIsNotKept)
    {
        for (bool secondModel : { false, true })
        {
            juce::ImageCache::releaseUnusedImages();
            MidiCntrState model;
            model.secondModel = secondModel;
            model.buildPageBackground (1000, 902);
            model.buildPagePicture (1000, 572);

            EXPECT_FALSE (cached (BinaryData::pageTexture_png)) << "model " << secondModel;
            EXPECT_FALSE (cached (BinaryData::pageTextureYoq_png)) << "model " << secondModel;
            EXPECT_EQ (model.imageSet.pageBackground.getBounds(), juce::Rectangle<int> (0, 0, 1000, 902));
        }
    }

    // With the editor open the page background is the one editor-size picture: the pages draw
    // straight from it rather than from a picture of their own.
    TEST (HeldPictures, ThePagesHoldNoPictureOfTheirOwn)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);
        auto& pages = editor.pages();
        paintToImage (editor.main());

        EXPECT_EQ (pages.getCachedComponentImage(), nullptr);
        EXPECT_EQ (editor.main().getCachedComponentImage(), nullptr);
        EXPECT_EQ (editor.bar().getCachedComponentImage(), nullptr);
    }
}
