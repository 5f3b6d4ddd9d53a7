/*
 * Builds the editor's message box: a black rounded box holding one line of text and an OK button,
 * over a translucent layer the size of the whole overlay. The constructor places the children and
 * brings the component to the front. While `modal` is set, it also enters the modal state, which
 * the destructor leaves. Releasing OK, or pressing Return or Escape, goes through notifyClosed,
 * which hands messageId and the button id to every msgListener. layoutInArea re-centres the box
 * after the overlay changes size.
 */
#include "MsgCont.h"
#include "../widgets/WidgetFonts.h"
#include "OverlayBin.h"

MsgCont::MsgCont (const juce::String& text, int overlayWidth, int overlayHeight)
{
    setWantsKeyboardFocus (true);

    // The box is centred in the overlay: an 800 by 600 overlay with the default 460 by 100 box
    // gives boxX 170 and boxY 250.
    boxX = (overlayWidth - boxWidth) / 2;
    boxY = (overlayHeight - boxHeight) / 2;

    textLabel = std::make_unique<juce::Label> (juce::String(), text);
    textLabel->setVisible (true);
    addAndMakeVisible (*textLabel);
    textLabel->setFont (brevix::arialFont (18.0f));
    textLabel->setJustificationType (juce::Justification::centred);
    textLabel->setEditable (false, false, false);
    textLabel->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    textLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    textLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));

    okButton = std::make_unique<GlBut> ("OK", okButtonId);
    addAndMakeVisible (*okButton);
    okButton->addListener (this);

    placeChildren();
    setBounds (0, 0, overlayWidth, overlayHeight);

    // Above everything, the progress box of a running transfer included.
    setAlwaysOnTop (true);
    toFront (false);

    if (modal)
        brevix::overlays::enterModalState (*this);

    setVisible (true);
    setBounds (0, 0, overlayWidth, overlayHeight);
}

MsgCont::~MsgCont()
{
    brevix::overlays::leaveModalState (*this);
    okButton.reset();
    textLabel.reset();
}

void MsgCont::placeChildren()
{
    textLabel->setBounds (boxX, boxY + 10, boxWidth, 24);
    // With the default 460-wide box, OK's 60-pixel width puts its right edge at boxX + 428, 32
    // pixels inside the box's own right edge.
    okButton->setButtonBounds (boxX + 368, boxY + 64, 60, 24);
}

void MsgCont::layoutInArea (int overlayWidth, int overlayHeight)
{
    boxX = (overlayWidth - boxWidth) / 2;
    boxY = (overlayHeight - boxHeight) / 2;
    placeChildren();
    setBounds (0, 0, overlayWidth, overlayHeight);
    repaint();
}

//==============================================================================
void MsgCont::glButtonEvent (int code, int buttonId)
{
    if (code == GlBut::releaseCode)
        notifyClosed (buttonId);
}

void MsgCont::notifyClosed (int buttonId)
{
    // A listener may delete this box; the walk stops then and nothing here is touched again.
    listeners.call (*this, [this, buttonId] (msgListener& l) { l.messageClosed (messageId, buttonId); });
}

bool MsgCont::keyPressed (const juce::KeyPress& key)
{
    // Return and Escape answer the box as its only button does.
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::escapeKey)
    {
        notifyClosed (okButtonId);
        return true;
    }

    return false;
}

void MsgCont::parentHierarchyChanged()
{
    // keyPressed only sees Return and Escape while this component holds keyboard focus, so focus
    // is asked for once it has a parent.
    brevix::overlays::takeFocusWhenShown (*this);
}

//==============================================================================
void MsgCont::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    const auto box = juce::Rectangle<int> (boxX, boxY, boxWidth, boxHeight).toFloat();

    // Drawn in order: the dim layer, a shadow shifted 10 pixels right and down, the black box over
    // it, then its grey border.
    g.fillAll (juce::Colour (0x55000000));

    g.setColour (juce::Colour (0x22000000));
    g.fillRoundedRectangle (box.translated (10.0f, 10.0f), 10.0f);

    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (box, 10.0f);

    g.setColour (juce::Colour (0xff777777));
    g.drawRoundedRectangle (box, 10.0f, 2.0f);
}
