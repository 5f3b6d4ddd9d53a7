/*
 * Full-editor overlay that draws a picture and a version line over a translucent dark layer.
 * Clicks and Escape are reported as change messages; other keys go first to an optional key
 * target. showModal and the destructor pair the overlay's modal entry and exit through
 * brevix::overlays, and layoutInArea places the box before it is shown.
 */
#include "AboutPanel.h"
#include "../core/EmbeddedImages.h"
#include "../widgets/WidgetFonts.h"
#include "OverlayBin.h"

AboutPanel::AboutPanel (const juce::String& versionText)
    : version (versionText),
      picture (brevix::images::aboutPicture())
{
    setWantsKeyboardFocus (true);
}

AboutPanel::~AboutPanel()
{
    brevix::overlays::leaveModalState (*this);
}

void AboutPanel::layoutInArea (int width, int height)
{
    boxLeft = (width - boxWidth) / 2;
    // The box sits a third of the way down and never above the top: a 1024 x 768 editor gives left
    // 212 and top 102.
    boxTop = juce::jmax (0, (height - boxHeight) / 3);
    setBounds (0, 0, width, height);
    toFront (false);
}

void AboutPanel::showModal()
{
    toFront (false);
    setVisible (true);
    brevix::overlays::enterModalState (*this);
}

juce::String AboutPanel::versionLine() const
{
    return "Version " + version + " " + " - March 25, 2025" + " ";
}

//==============================================================================
void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

bool AboutPanel::keyPressed (const juce::KeyPress& key)
{
    // The target may close this panel; the owner keeps it alive until the key has been handled.
    if (keyTarget != nullptr && keyTarget->keyPressed (key))
        return true;

    // Escape closes the panel only when the key target did not take it.
    if (key == juce::KeyPress::escapeKey)
    {
        sendChangeMessage();
        return true;
    }

    return false;
}

bool AboutPanel::keyStateChanged (bool isKeyDown)
{
    // Key-ups end the notes the target started.
    return keyTarget != nullptr && keyTarget->keyStateChanged (isKeyDown);
}

void AboutPanel::parentHierarchyChanged()
{
    brevix::overlays::takeFocusWhenShown (*this);
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xcc000000));

    g.setOpacity (1.0f);
    g.drawImageAt (picture, boxLeft, boxTop);

    g.setColour (juce::Colours::white);
    g.setFont (brevix::arialFont (13.0f));
    // Text that does not fit the area is shortened with an ellipsis.
    g.drawText (versionLine(), versionArea(), juce::Justification::centred, true);
}
