/*
 * Two destinations for a group's lettering. writeLettering and its helpers call text, stroke and
 * picture in painting order. PaintingSink turns each call into a black drawing on a Graphics.
 * RecordingSink keeps texts and strokes as LetteringItems for letteringItems and drops pictures.
 */
#pragma once

// Where a group's lettering goes: painted into a Graphics, or recorded (for checking what a group
// writes without reading pixels).

#include "GroupClass.h"
#include "ScaledImageCache.h"
#include "WidgetFonts.h"

class GroupClass::LetteringSink
{
public:
    virtual ~LetteringSink() = default;

    virtual void text (const LetteringItem& item) = 0;
    virtual void stroke (juce::Rectangle<int> box) = 0;
    virtual void picture (const juce::Image& image, juce::Rectangle<int> box) = 0;
};

class GroupClass::PaintingSink final : public GroupClass::LetteringSink
{
public:
    explicit PaintingSink (juce::Graphics& graphics) : g (graphics)
    {
        // The colour is set once here and none of this sink's calls sets it again, so text and
        // strokes come out black.
        g.setColour (juce::Colour (0xff000000));
    }

    void text (const LetteringItem& item) override
    {
        g.setFont (item.bold ? brevix::arialFont (item.fontHeight, "Bold") : brevix::arialFont (item.fontHeight));
        g.drawText (item.text, item.box, item.justification, item.ellipsis);
    }

    void stroke (juce::Rectangle<int> box) override
    {
        g.drawRect (box, 1);
    }

    void picture (const juce::Image& image, juce::Rectangle<int> box) override
    {
        // The whole image, from (0, 0) at its own size, is scaled into the given box.
        brevix::drawFrameScaled (g, image, 0, 0, 0, image.getWidth(), image.getHeight(),
                                 box.getX(), box.getY(), box.getWidth(), box.getHeight());
    }

private:
    juce::Graphics& g;
};

class GroupClass::RecordingSink final : public GroupClass::LetteringSink
{
public:
    void text (const LetteringItem& item) override                          { items.add (item); }
    // A stroke is recorded as an item with empty text and only its box filled in; that is how the
    // item list tells brackets from texts.
    void stroke (juce::Rectangle<int> box) override                         { LetteringItem i; i.box = box; items.add (i); }
    void picture (const juce::Image&, juce::Rectangle<int>) override        {}

    juce::Array<LetteringItem> items;
};
