/*
 * Shows and hides the enlarged-view panel. showImage copies the source into the panel's own image
 * and shows it. showFor brings the panel to the front and can start a timer. park hides the panel
 * off-screen with no picture; it runs on construction, on hide and when the timer fires. paint
 * uses the fill colour when it is non-zero, otherwise the copied picture.
 */
#include "GroupImg.h"

GroupImg::GroupImg (juce::uint32 colour)
    : fillColour (colour)
{
    park();
}

GroupImg::~GroupImg()
{
    stopTimer();
    picture = {};
}

void GroupImg::park()
{
    showing = false;
    picture = {};
    setVisible (false);
    setBounds (-100, -100, 2, 2);
}

void GroupImg::showImage (juce::Rectangle<int> area, const juce::Image& source)
{
    setBounds (area);

    // The copy is at least 1x1, so an empty area still gives a valid image. The source is drawn
    // unscaled at (0, 0), so only its top-left part the size of the area is kept; anything beyond
    // is cut off.
    juce::Image copy (juce::Image::ARGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);

    {
        juce::Graphics g (copy);
        g.drawImageAt (source, 0, 0);
    }

    picture = copy;
    showing = true;
    setVisible (true);
    setBounds (area);
}

void GroupImg::showFor (int milliseconds)
{
    showing = true;
    setVisible (true);

    // Switching the property off and on brings the panel in front and keeps it there.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);

    if (milliseconds > 0)
        startTimer (milliseconds);
}

void GroupImg::hide()
{
    park();
}

void GroupImg::timerCallback()
{
    stopTimer();
    park();
}

void GroupImg::paint (juce::Graphics& g)
{
    if (! showing)
        return;

    if (fillColour != 0)
    {
        g.fillAll (juce::Colour (fillColour));
        return;
    }

    if (picture.isValid())
        g.drawImageAt (picture, 0, 0);
}

void GroupImg::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}
