#include "EditorBackground.h"

#include "../core/MidiCntrState.h"

void buildEditorBackground (MidiCntrState& model, int width, int height)
{
    model.buildPageBackground (width, height);
}

void buildEnlargedViewBackground (MidiCntrState& model, int width, int height)
{
    model.buildPagePicture (width, height);
}

void drawPicturePiece (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> sourceArea)
{
    if (! picture.isValid() || sourceArea.isEmpty())
        return;

    const auto available = sourceArea.getIntersection (picture.getBounds());

    if (available.isEmpty())
        return;

    const auto at = available.getPosition() - sourceArea.getPosition();
    g.drawImage (picture, at.x, at.y, available.getWidth(), available.getHeight(),
                 available.getX(), available.getY(), available.getWidth(), available.getHeight());
}
