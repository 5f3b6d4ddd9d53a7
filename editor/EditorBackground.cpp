/*
 * Builds the two shared background pictures through the device model, copies pieces of them into
 * panels, and keeps the panel groups' buffered pictures in step when a picture is rebuilt at
 * another size. Each fit function reads the old picture's bounds before rebuilding, then walks the
 * components under the given one and has each panel group that paints from that picture repaint
 * the parts that lay outside the old bounds.
 */
#include "EditorBackground.h"

#include "../core/MidiCntrState.h"
#include "../widgets/GroupClass.h"

namespace
{
    // The panel groups under `c` that paint from `picture`, whose old area was `before`: each one
    // that shows what the old picture lacked paints that part again. What a group holds is painted
    // into its own picture, or (the envelope) paints its own: the walk does not go into a group.
    void dropWhatShowedBeyond (juce::Component& c, const juce::Image& picture, juce::Rectangle<int> before)
    {
        // Only direct children are tested here; a non-group child is searched recursively, while a
        // group's own children are never visited.
        for (auto* child : c.getChildren())
        {
            if (auto* group = dynamic_cast<GroupClass*> (child))
            {
                // Groups are matched by the address of the picture they use, so `picture` must be
                // the model's own image member and not a copy; groups without a model are skipped.
                if (group->model == nullptr || &group->pictureInUse() != &picture)
                    continue;

                const auto seen = group->pictureArea().getIntersection (picture.getBounds());

                if (! showsWhatTheOldPictureLacked (seen, before))
                    continue;

                juce::RectangleList<int> lacked (seen);
                // What is left after subtracting the old bounds is the area that was painted from
                // black.
                lacked.subtract (before);

                // Subtracting the group's pictureOrigin turns each lacked area into the group's
                // own coordinates before it is repainted.
                for (const auto& area : lacked)
                    group->repaint (area - group->pictureOrigin());
            }
            else
            {
                dropWhatShowedBeyond (*child, picture, before);
            }
        }
    }
}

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

    // Example: sourceArea (-20, 0, 300, 200) over a 250 x 150 picture gives available (0, 0, 250,
    // 150) and at (20, 0), so the copy lands 20 pixels right of the origin.
    const auto at = available.getPosition() - sourceArea.getPosition();
    g.drawImage (picture, at.x, at.y, available.getWidth(), available.getHeight(),
                 available.getX(), available.getY(), available.getWidth(), available.getHeight());
}

//==============================================================================
bool showsWhatTheOldPictureLacked (juce::Rectangle<int> seen, juce::Rectangle<int> oldPicture)
{
    // An empty `seen` never counts, so a group that is wholly off the picture keeps its buffer.
    return ! seen.isEmpty() && ! oldPicture.contains (seen);
}

void fitEditorBackground (MidiCntrState& model, juce::Component& editor)
{
    const auto& background = model.imageSet.pageBackground;

    if (background.getWidth() == editor.getWidth() && background.getHeight() == editor.getHeight())
        return;

    // `background` refers to the model's member, so `before` must be read before the rebuild
    // replaces it.
    const auto before = background.getBounds();
    buildEditorBackground (model, editor.getWidth(), editor.getHeight());
    dropWhatShowedBeyond (editor, background, before);
}

juce::Rectangle<int> fitEnlargedViewBackground (MidiCntrState& model, juce::Component& pages)
{
    const auto& picture = model.imageSet.pagePicture;
    const auto before = picture.getBounds();

    // The rectangle built from width and height starts at the origin, so this checks that the
    // picture covers everything from (0, 0) to the pages' far corner.
    if (before.contains (juce::Rectangle<int> (pages.getRight(), pages.getBottom())))
        return before;

    buildEnlargedViewBackground (model, pages.getRight(), pages.getBottom());
    dropWhatShowedBeyond (pages, picture, before);
    return before;
}
