/*
 * Fits a block of children placed for a large holder into a smaller one. fitBlock returns a shift
 * for each child's own place, a scale, and a transform that setChildTransforms gives to every
 * child. By default there is no shift, a scale of 1 and the identity transform.
 */
#include "BlockFit.h"

#include <cmath>

namespace brevix
{
    BlockFit fitBlock (const BlockFitRule& rule, int width, int height)
    {
        using Scaled = BlockFitRule::Scaled;
        const auto& block = rule.block;
        const int margin = rule.margin;

        // The room the block must fit, and the block as it is scaled into that room.
        const int roomWidth = rule.scaled == Scaled::centred ? width - 2 * margin : width;
        const int roomHeight = rule.scaled == Scaled::centred ? height - 2 * margin : height;
        const int scaledWidth = block.getWidth() + (rule.scaled == Scaled::withItsMargin ? 2 * margin : 0);
        const int scaledHeight = block.getHeight();

        BlockFit fit;

        // A block height of 0 skips the height test, so only the width can force scaling. E.g.
        // withItsMargin, block 800 wide, margin 10, holder 600: 600 / 820 gives a scale of about
        // 0.73.
        if (scaledWidth > roomWidth || (scaledHeight > 0 && scaledHeight > roomHeight))
        {
            float scale = (float) roomWidth / (float) scaledWidth;

            if (scaledHeight > 0)
                scale = juce::jmin (scale, (float) roomHeight / (float) scaledHeight);

            fit.scale = juce::jlimit (0.1f, 1.0f, scale);
            const float s = fit.scale;

            switch (rule.scaled)
            {
                case Scaled::withItsMargin:
                    fit.shift = { margin - block.getX(), 0 };
                    fit.placement = juce::AffineTransform::scale (s);
                    break;

                case Scaled::centredAcross:
                    fit.shift = { -block.getX(), 0 };
                    fit.placement = juce::AffineTransform::scale (s)
                                        .translated (((float) width - (float) block.getWidth() * s) * 0.5f, 0.0f);
                    break;

                case Scaled::centred:
                {
                    // Rounded to whole pixels. Holder 400 x 300, block (50, 20, 500, 200) and
                    // margin 10 give scale 0.76, tx = round(10 - 38) = -28 and ty = round(74 -
                    // 15.2) = 59.
                    const auto tx = std::round (((float) width - (float) block.getWidth() * s) * 0.5f - (float) block.getX() * s);
                    const auto ty = std::round (((float) height - (float) block.getHeight() * s) * 0.5f - (float) block.getY() * s);
                    fit.placement = juce::AffineTransform::scale (s).translated (tx, ty);
                    break;
                }
            }
        }
        else if (rule.scaled == Scaled::centred)
        {
            // Only moves left or up, by the overhang plus the margin: a block right edge of 520 in
            // a 500 holder with margin 10 gives dx -30.
            const int dx = juce::jmin (0, width - margin - block.getRight());
            const int dy = juce::jmin (0, height - margin - block.getBottom());
            fit.placement = juce::AffineTransform::translation ((float) dx, (float) dy);
        }
        else if (width < block.getRight())
        {
            // Holder 500, block at x 150 and 400 wide, margin 20: min(20, 50) = 20, so the shift
            // is -70 and the block spans 80 to 480.
            fit.shift = { width - juce::jmin (margin, (width - block.getWidth()) / 2) - block.getRight(), 0 };
        }

        return fit;
    }

    void setChildTransforms (juce::Component& holder, const juce::AffineTransform& placement)
    {
        for (auto* child : holder.getChildren())
            child->setTransform (placement);
    }
}
