/*
 * Paints the five button classes and turns their mouse events into listener calls or change
 * messages. GlsBut and GlBut share the helpers below: a face picture chosen by height and
 * stretched to width, translucent hover and press overlays, and a flat bevelled face. Their public
 * fields hold state that the mouse callbacks set and paint reads. setPosition reuses the width and
 * height stored by setButtonBounds. LibBut, SwitchLED and Check_But draw fixed pictures from the
 * embedded images.
 */
#include "Buttons.h"
#include "../core/EmbeddedImages.h"
#include "WidgetFonts.h"

namespace
{
    // The picture of an image-backed button, stretched to any width: below 100 pixels the left part
    // of the picture as it is, from 100 on its column at x 2 stretched with the 2-pixel left edge
    // over it; the 2-pixel right edge always at the right.
    void paintPicture (juce::Graphics& g, const juce::Image& picture, int width, int height,
                       int imageHeight, bool upperHalfOnly)
    {
        if (! picture.isValid())
            return;

        // GlBut passes upperHalfOnly, so only the top half of its face picture is drawn.
        const int sourceHeight = upperHalfOnly ? picture.getHeight() / 2 : picture.getHeight();
        // dy is 0 while imageHeight equals the height, as both setButtonBounds methods leave it;
        // an owner that changes imageHeight moves the picture by half the difference.
        const int dy = (height - imageHeight) / 2;

        g.setColour (juce::Colours::black);

        if (width < 100)
        {
            // Narrow buttons copy the picture's leftmost width columns one to one, with no
            // sideways stretching.
            g.drawImage (picture, 0, dy, width, height, 0, 0, width, sourceHeight);
        }
        else
        {
            g.drawImage (picture, 0, dy, width, height, 2, 0, 10, sourceHeight);
            g.drawImage (picture, 0, dy, 2, height, 0, 0, 2, sourceHeight);
        }

        // The right edge comes from source columns 98 and 99 whatever the width.
        g.drawImage (picture, width - 2, dy, 2, height, 98, 0, 2, sourceHeight);
    }

    void paintHoverAndPress (juce::Graphics& g, bool hovered, bool pressed)
    {
        // Both overlays stack while hovered and pressed, adding alpha 0x11 and then 0x22 of black.
        if (hovered)
            g.fillAll (juce::Colour (0x11000000));

        if (pressed)
            g.fillAll (juce::Colour (0x22000000));
    }

    struct FlatColours
    {
        juce::uint32 light, shadow, face, downFace, text, downText;
    };

    void paintFlat (juce::Graphics& g, int width, int height, bool sunken, const FlatColours& c,
                    const juce::String& caption, float fontHeight)
    {
        const float right = (float) width - 1.0f;
        const float bottom = (float) height - 1.0f;

        g.setFont (brevix::arialFont (fontHeight));

        // A sunken face swaps the bevel (shadow on top and left, light on bottom and right) and
        // offsets the caption one pixel down and right so it looks pushed in.
        if (sunken)
        {
            g.setColour (juce::Colour (c.downFace));
            g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
            g.setColour (juce::Colour (c.shadow));
            g.drawHorizontalLine (0, 1.0f, right);
            g.drawVerticalLine (0, 1.0f, bottom);
            g.setColour (juce::Colour (c.light));
            g.drawHorizontalLine (height - 1, 1.0f, right);
            g.drawVerticalLine (width - 1, 1.0f, bottom);
            g.setColour (juce::Colour (c.downText));
            g.drawText (caption, 1, 1, width, height, juce::Justification::centred, false);
        }
        else
        {
            g.setColour (juce::Colour (c.face));
            g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 1.0f);
            g.setColour (juce::Colour (c.text));
            g.drawText (caption, 0, 0, width, height, juce::Justification::centred, false);
            // The raised bevel is drawn after the caption, so a caption reaching the edges is
            // overdrawn by it.
            g.setColour (juce::Colour (c.light));
            g.drawHorizontalLine (0, 1.0f, right);
            g.drawVerticalLine (0, 1.0f, bottom);
            g.setColour (juce::Colour (c.shadow));
            g.drawHorizontalLine (height - 1, 1.0f, right);
            g.drawVerticalLine (width - 1, 1.0f, bottom);
        }
    }

    bool releasedInside (const juce::Component& c, const juce::MouseEvent& e)
    {
        // Coordinates are relative to the button; the right and bottom edges themselves count as
        // inside.
        return e.x >= 0 && e.x <= c.getWidth() && e.y >= 0 && e.y <= c.getHeight();
    }
}

//==============================================================================
GlsBut::GlsBut (const juce::String& text, int id)
    : caption (text), buttonId (id)
{
}

GlsBut::~GlsBut() = default;

void GlsBut::setButtonBounds (int newX, int newY, int newW, int newH, bool apply)
{
    x = newX;
    y = newY;
    w = newW;
    h = newH;
    imageHeight = newH;
    // The picture is chosen for this height; style 0 then resets colours and font, so owners set
    // those after this call.
    backgroundImage = brevix::images::buttonFaceForHeight (newH);

    if (style == 0)
    {
        textColour = 0xff000000;
        downTextColour = 0xffffffff;
        fontHeight = 12.0f;
    }

    // With apply false only the stored values change, and a later setPosition applies them.
    if (apply)
        setBounds (x, y, w, h);
}

void GlsBut::setPosition (int newX, int newY)
{
    x = newX;
    y = newY;
    setBounds (x, y, w, h);
}

void GlsBut::setOn (bool shouldBeOn)
{
    // Indicator mode always repaints; style 1 repaints only on a change; other styles leave on
    // untouched.
    if (indicatorMode)
    {
        on = shouldBeOn;
        repaint();
    }
    else if (style == 1 && on != shouldBeOn)
    {
        on = shouldBeOn;
        repaint();
    }
}

void GlsBut::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();

    if (indicatorMode)
    {
        g.setColour (juce::Colours::black);
        // The 54 x 100 lamp picture is drawn at half size, then a red border when on and a black
        // one when off.
        g.drawImage (on ? onImage : offImage, 0, 0, 27, 50, 0, 0, 54, 100);
        g.setColour (juce::Colour (on ? 0xffdf1a1a : 0xff000000));
        g.drawRoundedRectangle (1.0f, 3.0f, 25.0f, 47.0f, 2.75f, 2.05f);
        return;
    }

    if (style == 0)
    {
        paintPicture (g, backgroundImage, width, height, imageHeight, false);
        paintHoverAndPress (g, hovered, pressed);
        g.setColour (juce::Colour (pressed ? downTextColour : textColour));
        g.setFont (brevix::arialFont (fontHeight));
        g.drawText (caption, 0, 0, width, height, juce::Justification::centred, false);
        return;
    }

    // Styles other than 0 draw flat, sunken while pressed or on.
    paintFlat (g, width, height, pressed || on,
               { lightColour, shadowColour, faceColour, downFaceColour, textColour, downTextColour },
               caption, fontHeight);
}

void GlsBut::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void GlsBut::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void GlsBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void GlsBut::mouseUp (const juce::MouseEvent& e)
{
    // A release without a press counts for nothing. pressed is cleared before the inside test, so
    // a release outside drops the click.
    if (! pressed)
        return;

    pressed = false;

    if (! releasedInside (*this, e))
        return;

    repaint();
    listeners.call (*this, [this] (glsbutListener& l) { l.glsButtonClicked (this, buttonId); });
}

//==============================================================================
GlBut::GlBut (const juce::String& text, int id)
    : caption (text), buttonId (id)
{
}

GlBut::~GlBut() = default;

void GlBut::setButtonBounds (int newX, int newY, int newW, int newH)
{
    x = newX;
    y = newY;
    w = newW;
    h = newH;
    imageHeight = newH;

    // List rows (mode 2) get no face picture and no colour reset; only the font height changes.
    if (mode == 2)
    {
        fontHeight = 11.0f;
        setBounds (x, y, w, h);
        return;
    }

    backgroundImage = brevix::images::buttonFaceForHeight (newH);

    if (mode == 0)
    {
        textColour = 0xff000000;
        downTextColour = 0xffffffff;
        fontHeight = 12.0f;
    }

    setBounds (x, y, w, h);
}

void GlBut::setPosition (int newX, int newY)
{
    x = newX;
    y = newY;
    setBounds (x, y, w, h);
}

void GlBut::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();

    if (mode == 2)
    {
        // Mode 2 fills with one colour when selected and another when not, inside a 1-pixel grey
        // frame, with a white caption offset by one pixel.
        g.setColour (juce::Colour (selected ? 0xff424dcc : 0xff1c1f1d));
        g.fillRect (0, 0, width, height);
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (0, 0, width, height, 1);
        g.setColour (juce::Colours::white);
        g.setFont (brevix::arialFont (fontHeight));
        g.drawText (caption, 1, 1, width, height, juce::Justification::centred, false);
        return;
    }

    if (mode == 0)
    {
        paintPicture (g, backgroundImage, width, height, imageHeight, true);
        paintHoverAndPress (g, hovered, pressed);
        g.setColour (juce::Colour (pressed ? downTextColour : textColour));
        g.setFont (brevix::arialFont (fontHeight));
        g.drawText (caption, 0, 0, width, height, juce::Justification::centred, false);
        return;
    }

    // Mode 1 and any other mode draw flat, sunken while pressed or selected.
    paintFlat (g, width, height, pressed || selected,
               { lightColour, shadowColour, faceColour, downFaceColour, textColour, downTextColour },
               caption, fontHeight);
}

void GlBut::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void GlBut::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void GlBut::mouseDown (const juce::MouseEvent&)
{
    // Listeners hear of the press at once with pressCode. The button only goes down when the call
    // returns true, and otherwise its release is ignored too.
    if (! listeners.call (*this, [this] (GlButListener& l) { l.glButtonEvent (pressCode, buttonId); }))
        return;

    pressed = true;
    repaint();
}

void GlBut::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    pressed = false;

    if (! releasedInside (*this, e))
        return;

    repaint();
    // On a release inside, a change message is sent and then the listeners hear releaseCode with
    // the id.
    sendChangeMessage();
    listeners.call (*this, [this] (GlButListener& l) { l.glButtonEvent (releaseCode, buttonId); });
}

//==============================================================================
LibBut::LibBut (const juce::String& text, int id, float height)
    : caption (text), buttonId (id), fontHeight (height),
      bodyImage (brevix::images::libButtonBody()),
      capImage (brevix::images::libButtonCap()),
      highlightBodyImage (brevix::images::libButtonBodyLit()),
      highlightCapImage (brevix::images::libButtonCapLit())
{
    // Constructed at 60 x 40; setPosition then sets the size to 100 x 34.
    setSize (60, 40);
}

LibBut::~LibBut() = default;

void LibBut::setPosition (int newX, int newY)
{
    setBounds (newX, newY, 100, 34);
    repaint();
}

void LibBut::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    // The 24-pixel strip is centred vertically: at height 34, top is 5.
    const int top = (height - 24) / 2;

    g.setColour (juce::Colours::black);
    // Body and cap are drawn at half their 200 x 48 and 10 x 48 size, and the cap sits on the last
    // 5 pixels whatever the width. highlighted is only read here, not set.
    g.drawImage (highlighted ? highlightBodyImage : bodyImage, 0, top, 100, 24, 0, 0, 200, 48);
    g.drawImage (highlighted ? highlightCapImage : capImage, width - 5, top, 5, 24, 0, 0, 10, 48);

    if (caption.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfff7f7f7));
        g.setFont (brevix::arialFont (fontHeight));
        g.drawText (caption, 0, 0, width, height, juce::Justification::centred, true);
    }
}

// A press reports a click at once, with no release needed; sendClick makes the same call.
void LibBut::mouseDown (const juce::MouseEvent&)
{
    listeners.call (*this, [this] (LibButListener& l) { l.libButtonClicked (this, buttonId); });
}

void LibBut::sendClick()
{
    listeners.call (*this, [this] (LibButListener& l) { l.libButtonClicked (this, buttonId); });
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    // Enter and exit only notify listeners and repaint nothing here.
    listeners.call (*this, [this] (LibButListener& l) { l.libButtonEntered (this, buttonId); });
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    listeners.call (*this, [this] (LibButListener& l) { l.libButtonExited (this, buttonId); });
}

//==============================================================================
SwitchLED::SwitchLED (const juce::String& text, float height)
    : caption (text), fontHeight (height), ledImage (brevix::images::switchLed())
{
    setBounds (54, 21, 100, 15);
}

SwitchLED::~SwitchLED() = default;

void SwitchLED::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    // The LED picture holds both states side by side: source x 15 when on, 0 when off.
    g.drawImage (ledImage, 0, 5, 14, 9, on ? 15 : 0, 0, 14, 9);

    g.setColour (juce::Colour (captionColour));
    g.setFont (brevix::arialFont (fontHeight));
    g.drawText (caption, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    // Only presses on the LED and the gap before the caption (x up to 19) toggle it; presses on
    // the caption are ignored.
    if (e.x > 19)
        return;

    on = ! on;
    repaint();
    sendChangeMessage();
}

//==============================================================================
Check_But::Check_But()
    : checkedImage (brevix::images::checkBoxChecked()),
      uncheckedImage (brevix::images::checkBoxUnchecked()),
      pressedImage (brevix::images::checkBoxPressed())
{
    setSize (30, 30);
}

Check_But::~Check_But() = default;

void Check_But::setCaption (const juce::String& text, int newY, int width, float height)
{
    caption = text;
    captionHeight = height;
    captionColour = 0xffffffff;
    captionInside = false;
    // Overwrites captionColour and captionInside with a white caption drawn by the owner, so
    // owners change those after this call.
    setBounds (20, newY, width, 15);
}

void Check_But::setChecked (bool shouldBeChecked)
{
    checked = shouldBeChecked;
    repaint();
}

void Check_But::paintLabel (juce::Graphics& g)
{
    if (captionInside)
        return;

    g.setColour (juce::Colour (captionColour));
    g.setFont (brevix::arialFont (captionHeight));
    // Draws in the owner's coordinates, 30 pixels right of the box, so the owner calls it from its
    // own paint with its own Graphics.
    g.drawText (caption, getX() + 30, getY(), 300, 15, juce::Justification::centredLeft, true);
}

void Check_But::paint (juce::Graphics& g)
{
    if (captionInside)
    {
        g.setColour (juce::Colour (captionColour));
        g.setFont (brevix::arialFont (captionHeight));
        g.drawText (caption, 30, 0, 300, 15, juce::Justification::centredLeft, true);
    }

    g.setColour (juce::Colours::black);
    // The pressed picture wins over the checked state; any picture is scaled into 20 x 11 at (2,
    // 2).
    const auto& picture = pressed ? pressedImage : (checked ? checkedImage : uncheckedImage);
    g.drawImage (picture, 2, 2, 20, 11, 0, 0, picture.getWidth(), picture.getHeight());
}

// Toggles and sends the change message on the press itself, not on the release.
void Check_But::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    checked = ! checked;
    repaint();
    sendChangeMessage();
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    // The release only drops the pressed picture.
    pressed = false;
    repaint();
}
