/*
 * Builds and lays out the bank view: three source buttons, eight category buttons and the program
 * grid, under a painted background, caption row, plate and frame. A category click filters the
 * grid directly and lights only that button; a source click just records actionCode and broadcasts
 * a change for the listener to act on. The constructor places every button at the origin and
 * leaves the view hidden, so layout must run before the view is usable.
 */
#include "BankComp.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/EmbeddedImages.h"
#include "../core/ValueNames.h"
#include "../widgets/WidgetFonts.h"

BankComp::BankComp (BrevixAudioProcessor* owner)
    : processor (owner),
      borderTop (brevix::images::bankBorderTop()),
      borderBottom (brevix::images::bankBorderBottom()),
      borderLeft (brevix::images::bankBorderLeft()),
      borderRight (brevix::images::bankBorderRight())
{
    // All three share id 6; glsButtonClicked tells them apart by pointer, not by id.
    fileButton = std::make_unique<GlsBut> ("FILE", 6);
    midiButton = std::make_unique<GlsBut> ("MIDI", 6);
    presetsButton = std::make_unique<GlsBut> ("PRESETS", 6);

    for (auto* button : { fileButton.get(), midiButton.get(), presetsButton.get() })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    grid = std::make_unique<GlsGrid> (processor);
    grid->configure (GlsGrid::bankViewRowHeight);
    addAndMakeVisible (grid.get());

    for (auto* button : { fileButton.get(), midiButton.get(), presetsButton.get() })
    {
        button->setButtonBounds (0, 0, 70, 16, true);
        button->setVisible (true);
        button->fontHeight = 11.0f;
    }

    const bool secondModel = processor != nullptr && processor->model.secondModel;

    for (int i = 0; i < 8; ++i)
    {
        auto* button = categoryButtons.add (new GlsBut ({}, 0));
        button->addListener (this);
        button->caption = categoryName (secondModel, i);
        button->indicatorMode = true;
        button->offImage = brevix::images::categoryOff();
        button->onImage = brevix::images::categoryOn();
        button->setButtonBounds (0, 0, 28, 53, true);
        addAndMakeVisible (button);
    }

    setVisible (false);
}

BankComp::~BankComp() = default;

//==============================================================================
void BankComp::layout (int, int, int, int height)
{
    GlsBut* const sources[] = { fileButton.get(), midiButton.get(), presetsButton.get() };

    for (int i = 0; i < 3; ++i)
    {
        sources[i]->setButtonBounds (20 + 78 * i, 4, 70, 16, true);
        sources[i]->fontHeight = 11.0f;     // sizing puts back the default caption height
    }

    for (int i = 0; i < categoryButtons.size(); ++i)
        categoryButtons.getUnchecked (i)->setButtonBounds (20 + 46 * i, 40, 28, 53, true);

    // Whole 34-pixel rows after the first 130 pixels: a height of 600 gives (600 - 130) / 34 = 13
    // rows, a 442-pixel grid; jmax turns a short page into zero rows.
    const int rows = juce::jmax (0, (height - 130) / GlsGrid::bankViewRowHeight);
    grid->setBounds (34, gridTop, 336, rows * GlsGrid::bankViewRowHeight);

    setBounds (0, viewTop, viewWidth, juce::jmax (0, height));
    repaint();
}

void BankComp::showAllPrograms()
{
    grid->setFilter (0, 0);

    for (auto* button : categoryButtons)
        if (button->on)
            button->setOn (false);
}

int BankComp::litCategory() const noexcept
{
    for (int i = 0; i < categoryButtons.size(); ++i)
        if (categoryButtons.getUnchecked (i)->on)
            return i;

    return -1;
}

void BankComp::glsButtonClicked (GlsBut* button, int)
{
    const int category = categoryButtons.indexOf (button);

    if (category >= 0)
    {
        // Filter kind 1 with the category index; clicking the lit category again keeps it lit and
        // applies the same filter once more.
        grid->setFilter (1, category);

        for (int i = 0; i < categoryButtons.size(); ++i)
        {
            auto* b = categoryButtons.getUnchecked (i);

            if (i == category)
                b->setOn (true);
            else if (b->on)
                b->setOn (false);
        }

        return;
    }

    if (button == fileButton.get())
        actionCode = dataMenuAction;
    else if (button == midiButton.get())
        actionCode = transferMenuAction;
    else if (button == presetsButton.get())
        actionCode = factoryMenuAction;
    else
        return;

    // JUCE delivers change messages asynchronously and merges repeated ones, so the listener reads
    // actionCode later; a second click before delivery leaves only the latest code.
    sendChangeMessage();
}

//==============================================================================
void BankComp::paint (juce::Graphics& g)
{
    // 1. the piece of the editor background under the view
    g.setColour (juce::Colour (0xff000000));
    // Copies the part of the page background at this view's own position, so the view matches the
    // page behind it; black when there is no processor or image.
    const juce::Image* background = processor != nullptr ? &processor->model.imageSet.pageBackground : nullptr;

    if (background != nullptr && background->isValid())
        g.drawImage (*background, 0, 0, getWidth(), getHeight(), getX(), getY(), getWidth(), getHeight());
    else
        g.fillAll();

    // 2. the category names above their buttons
    if (! categoryButtons.isEmpty())
    {
        const auto* first = categoryButtons.getFirst();
        g.setColour (juce::Colour (0xff000000));
        g.setFont (brevix::arialFont (11.0f));

        // Each caption gets a box 50 pixels wider than its button on each side, centred on it, on
        // one row 18 pixels above the first button.
        for (auto* button : categoryButtons)
            g.drawText (button->caption, button->getX() - 50, first->getY() - 18, first->getWidth() + 100, 16,
                        juce::Justification::centred, true);
    }

    // 3. a dark plate under the grid, 4. its frame; the scroll bar stands outside the frame
    const int gx = grid->getX();
    const int gy = grid->getY();
    const int gh = grid->getHeight();

    g.setColour (juce::Colour (0xff090909));
    // The plate reaches 13 pixels past the grid on the left and top and 15 below it.
    g.fillRoundedRectangle ((float) (gx - 13), (float) (gy - 13), 310.0f, (float) (gh + 28), 7.5f);

    g.setOpacity (1.0f);
    g.drawImage (borderTop, gx - 7, gy - 7, 297, 15, 0, 0, borderTop.getWidth(), borderTop.getHeight());
    g.drawImage (borderBottom, gx - 7, gy + gh - 8, 297, 15, 0, 0, borderBottom.getWidth(), borderBottom.getHeight());

    // Side pieces run from gy + 8 to gy + gh - 6, drawn only for a positive height; the right one
    // at gx + 283 ends at gx + 290, where the 297-pixel top and bottom pieces end.
    if (gh - 14 > 0)
    {
        g.drawImage (borderLeft, gx - 7, gy + 8, 7, gh - 14, 0, 0, borderLeft.getWidth(), borderLeft.getHeight());
        g.drawImage (borderRight, gx + 283, gy + 8, 7, gh - 14, 0, 0, borderRight.getWidth(), borderRight.getHeight());
    }
}
