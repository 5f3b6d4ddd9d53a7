#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A block of children laid out at their own places for a large holder (an overlay over the whole
// editor), fitted into a smaller one: left where it is while it fits, moved left (and up) just far
// enough, or scaled down where the holder is smaller than the block itself, so that every part
// stays in sight and in reach. The overlays have always placed a scaled block each in its own way,
// and keep doing so: `scaled` names the way.
namespace brevix
{
    struct BlockFitRule
    {
        enum class Scaled
        {
            // The block with its margin on either side fills the width from the left edge; the
            // height never scales it (the write dialog: its grid takes whatever rows there are).
            withItsMargin,
            // The block alone fills the width, or the height, centred across at the top (the
            // chooser). A move leaves what margin the width has room for.
            centredAcross,
            // Within the margins, centred both ways on whole pixels; a move keeps the whole margin
            // free, down as well as across, and lies in the transform (the MIDI setup window).
            centred
        };

        juce::Rectangle<int> block;     // the children's extent at their own places; height 0: any height fits
        int margin = 0;
        Scaled scaled = Scaled::centred;
    };

    struct BlockFit
    {
        juce::Point<int> shift;             // added to every child's own place (withItsMargin, centredAcross)
        float scale = 1.0f;                 // below 1.0 when scaled down
        juce::AffineTransform placement;    // every child's transform: the scaling, and for `centred` the move too
    };

    // The fit of the rule's block into a holder of that size.
    BlockFit fitBlock (const BlockFitRule& rule, int width, int height);

    // Gives every child of the holder the transform.
    void setChildTransforms (juce::Component& holder, const juce::AffineTransform& placement);
}
