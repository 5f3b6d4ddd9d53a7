#include "MidiCntrState.h"
#include "EmbeddedImages.h"

namespace
{
    // The tiled texture at the given size; null for an empty size.
    juce::Image tiledPage (const juce::Image& tile, int width, int height)
    {
        if (width <= 0 || height <= 0)
            return {};

        // The texture is opaque, so the page is too: held without alpha, every piece the panels
        // copy out of it is a plain copy rather than a blend.
        juce::Image page (juce::Image::RGB, width, height, true);
        juce::Graphics g (page);

        for (int y = 0; y < height; y += 200)
            for (int x = 0; x < width; x += 200)
                g.drawImageAt (tile, x, y);

        return page;
    }
}

const juce::Image& MidiCntrState::pageTile()
{
    // Cut once per model: the whole texture (3 MiB decoded) is needed for this moment only.
    if (! imageSet.pageTile.isValid() || imageSet.pageTileOfSecondModel != secondModel)
    {
        juce::Image tile (juce::Image::ARGB, 200, 200, true);
        {
            juce::Graphics g (tile);
            g.drawImageAt (brevix::images::pageTexture (secondModel), 0, -300);
        }

        imageSet.pageTile = tile;
        imageSet.pageTileOfSecondModel = secondModel;
    }

    return imageSet.pageTile;
}

const juce::Image& MidiCntrState::editorTile()
{
    // An open editor keeps the texture it was built with through every resize: a model switch
    // shows the other one from the editor's next opening, which cuts the tile again.
    return imageSet.pageTile.isValid() ? imageSet.pageTile : pageTile();
}

void MidiCntrState::buildPageBackground (int width, int height)
{
    auto page = tiledPage (editorTile(), width, height);

    if (page.isValid())
    {
        juce::Graphics g (page);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x1ac3c3c3), 40.0f, 232.0f,
                                                 juce::Colour (0xbb030403), 3000.0f, 1000.0f, false));
        g.fillAll();
    }

    imageSet.pageBackground = page;
}

void MidiCntrState::buildPagePicture (int width, int height)
{
    imageSet.pagePicture = tiledPage (editorTile(), width, height);
}
