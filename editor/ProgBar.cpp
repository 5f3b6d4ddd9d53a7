/*
 * Builds and drives the transfer progress box: a dark layer the size of the editor with a centred
 * 400 x 40 box that holds a grey track, a blue fill sized from the current step, a status label
 * and a CANCEL button. The constructor and layoutInArea compute the box origin, and placeChildren
 * positions the children from it. setValue moves the fill through fillWidthFor, which clamps the
 * step with clampStep. showModal and hide switch the shared modal mark, and parentHierarchyChanged
 * takes the keyboard focus once a modal box reaches the screen.
 */
#include "ProgBar.h"
#include "../widgets/WidgetFonts.h"
#include "OverlayBin.h"

namespace
{
    // Both bars are plain coloured buttons with no text; the fill is the same kind of button laid
    // over the track, so its width alone shows the progress.
    std::unique_ptr<juce::TextButton> makeBar (juce::uint32 colour, juce::uint32 onColour)
    {
        auto bar = std::make_unique<juce::TextButton> ("new button");
        bar->setButtonText (juce::String());
        bar->setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
        bar->setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));

        // It only shows progress: a click goes to the box (and does nothing).
        bar->setInterceptsMouseClicks (false, false);
        return bar;
    }
}

ProgBar::ProgBar (int maximumSteps, int overlayWidth, int overlayHeight)
{
    setWantsKeyboardFocus (true);

    value = 0;
    minimum = 0;
    // A negative maximumSteps becomes 0, which fillWidthFor treats as an empty bar.
    maximum = juce::jmax (minimum, maximumSteps);
    // Centres the 400 x 40 box: an 800 x 600 overlay gives boxX = 200 and boxY = 280.
    boxX = (overlayWidth - boxWidth) / 2;
    boxY = (overlayHeight - boxHeight) / 2;

    track = makeBar (0xff767681, 0xff9b9ba6);
    addAndMakeVisible (*track);

    fill = makeBar (0xff37a6c8, 0xff113f48);
    addAndMakeVisible (*fill);
    fill->setConnectedEdges (juce::Button::ConnectedOnRight);

    statusLabel = std::make_unique<juce::Label> ("-", "-");
    addAndMakeVisible (*statusLabel);
    statusLabel->setFont (brevix::arialFont (18.0f, "Bold"));
    statusLabel->setJustificationType (juce::Justification::centredLeft);
    statusLabel->setEditable (false, false, false);
    statusLabel->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    statusLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    statusLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));

    cancelButton = std::make_unique<GlsBut> ("CANCEL", cancelButtonId);
    addAndMakeVisible (*cancelButton);

    placeChildren();
    setBounds (0, 0, overlayWidth, overlayHeight);
}

ProgBar::~ProgBar()
{
    brevix::overlays::leaveModalState (*this);
    cancelButton.reset();
    statusLabel.reset();
    fill.reset();
    track.reset();
}

void ProgBar::placeChildren()
{
    track->setBounds (boxX, boxY, trackWidth, trackHeight);
    fill->setBounds (boxX, boxY, fillWidthFor (value), trackHeight);
    statusLabel->setBounds (boxX, boxY + 40, 200, 24);
    cancelButton->setButtonBounds (boxX + 319, boxY + 40, 60, 24, true);
}

void ProgBar::layoutInArea (int overlayWidth, int overlayHeight)
{
    boxX = (overlayWidth - boxWidth) / 2;
    boxY = (overlayHeight - boxHeight) / 2;
    placeChildren();
    setBounds (0, 0, overlayWidth, overlayHeight);
    repaint();
}

//==============================================================================
int ProgBar::clampStep (int step) const noexcept
{
    return step > maximum ? maximum : juce::jmax (step, minimum);
}

int ProgBar::fillWidthFor (int step) const noexcept
{
    const int v = clampStep (step);

    // 384 / (maximum - 1) pixels a step: 3 for 100 steps, 1 for 300. A box of one step (or none)
    // has no such division; it is full once that step is done.
    if (maximum <= 1)
        return maximum > 0 && v >= maximum ? trackWidth : 0;

    // Integer division per step: with maximum 100, step 50 gives 50 * (384 / 99) = 50 * 3 = 150
    // pixels; jlimit keeps any product within 0..384.
    return juce::jlimit (0, trackWidth, v * (trackWidth / (maximum - 1)));
}

void ProgBar::setValue (int step, const juce::String& text)
{
    value = clampStep (step);
    statusLabel->setText (text, juce::dontSendNotification);
    // Anchored to the track's current position, so the fill follows the box after layoutInArea has
    // moved it.
    fill->setBounds (track->getX(), track->getY(), fillWidthFor (value), trackHeight);
}

void ProgBar::showModal()
{
    setAlwaysOnTop (true);
    toFront (false);
    // Made visible before entering the modal state so that, when the box already sits in a showing
    // parent, enterModalState can take the focus at once.
    setVisible (true);
    brevix::overlays::enterModalState (*this);
}

void ProgBar::hide()
{
    setVisible (false);
    brevix::overlays::leaveModalState (*this);
}

void ProgBar::parentHierarchyChanged()
{
    brevix::overlays::takeFocusWhenShown (*this);
}

//==============================================================================
void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));

    const auto trackArea = juce::Rectangle<int> (track->getX(), track->getY(), trackWidth, trackHeight).toFloat();

    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (trackArea, 10.0f);
    g.fillRoundedRectangle (statusLabel->getBounds().toFloat(), 5.0f);
    g.fillRoundedRectangle (trackArea, 10.0f);

    g.setColour (juce::Colour (0xff000000));
    g.fillRect (cancelButton->getBounds());
}
