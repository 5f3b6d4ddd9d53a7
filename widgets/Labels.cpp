/*
 * Two self-painting one-line labels. GlsLabel keeps its styling in public fields that setup and
 * setColours fill in, repaints from setText only when the text changes, and broadcasts a press.
 * SimpleLabel fills its background and draws its text in a fixed 20-pixel band.
 */
#include "Labels.h"
#include "WidgetFonts.h"

//==============================================================================
GlsLabel::GlsLabel() = default;
GlsLabel::~GlsLabel() = default;

// Also resets colour, justification and style to white, centred and plain, so call it before
// adjusting those fields.
void GlsLabel::setup (const juce::String& newText, const juce::String& newFontName, float height)
{
    text = newText;
    fontName = newFontName;
    textHeight = height;
    textColour = 0xffffffff;
    justification = juce::Justification::centred;
    fontStyle = juce::Font::plain;
}

// Marked opaque because mode 2 fills every pixel before anything else is drawn.
void GlsLabel::setColours (juce::uint32 background, juce::uint32 border)
{
    frameMode = 2;
    backgroundColour = background;
    borderColour = border;
    setOpaque (true);
}

void GlsLabel::setText (const juce::String& newText)
{
    if (text == newText)
        return;

    text = newText;
    repaint();
}

void GlsLabel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    if (frameMode > 0)
    {
        g.setColour (juce::Colour (backgroundColour));
        g.fillRect (0, 0, w, h);

        if (frameMode > 1)
        {
            g.setColour (juce::Colour (borderColour));
            g.drawRect (0, 0, w, h, 1);
        }
    }

    g.setFont (brevix::widgetFont (fontName, textHeight, fontStyle));
    g.setColour (juce::Colour (textColour));
    g.drawText (text, 0, 0, w, h, juce::Justification (justification), false);
}

void GlsLabel::mouseDown (const juce::MouseEvent& e)
{
    // A press on column 0 or row 0 is ignored: in a 100 x 20 label a press at (0, 5) sends
    // nothing, while (1, 1) sends.
    if (e.x >= 1 && e.x < getWidth() && e.y > 0 && e.y < getHeight())
        sendChangeMessage();
}

//==============================================================================
SimpleLabel::SimpleLabel (float height, int background, int styleFlags, int justificationFlags)
    : backgroundColour ((juce::uint32) background), fontHeight (height), fontStyle (styleFlags),
      justification (justificationFlags)
{
    setSize (100, 20);
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    if (text.isEmpty())
        return;

    g.setColour (juce::Colour (textColour));
    g.setFont (brevix::arialFont (fontHeight, fontStyle));
    // The text is drawn 20 pixels high from the top whatever the label's height, with an ellipsis
    // when it is too wide.
    g.drawText (text, 0, 0, getWidth(), 20, juce::Justification (justification), true);
}
