/*
 * CorButton shows the zoom percentage and a height grip. A press on the percent area, or a press,
 * drag and release on the grip, is reported as a change message whose reportCode and
 * proposedHeight the owner reads. HorScrollClass is a scroll bar with a 14-pixel arrow at each
 * end. An arrow press steps by one and repeats on a timer, a track press jumps there and starts a
 * drag, and every change of position both broadcasts and repaints.
 */
#include "ZoomAndScroll.h"
#include "../core/EmbeddedImages.h"
#include "WidgetFonts.h"

//==============================================================================
CorButton::CorButton()
    : stripImage (brevix::images::zoomStrip())
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setSize (52, 14);
}

CorButton::~CorButton() = default;

juce::Point<int> CorButton::pointerPosition() const
{
    return getMouseXYRelative();
}

void CorButton::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    g.drawImage (stripImage, 0, 0, 50, 14, 0, 0, 50, 14);
    g.setFont (brevix::arialFont (12.0f));
    g.drawText (juce::String (percent) + "%", juce::Rectangle<float> (0.0f, 0.0f, 36.0f, 14.0f),
                juce::Justification::centred, true);
}

void CorButton::mouseMove (const juce::MouseEvent& e)
{
    // Left of 39 shows the normal cursor; a press at x 38 itself does nothing.
    setMouseCursor (e.x < 39 ? juce::MouseCursor::NormalCursor : juce::MouseCursor::UpDownResizeCursor);
}

void CorButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.x == 38)
    {
        gripPressed = false;
        return;
    }

    if (e.x < 38)
    {
        gripPressed = false;
        reportCode = percentPressedCode;
    }
    else
    {
        // A new gesture starts from the page's current height: nothing of an earlier drag is
        // reported again.
        gripPressed = true;
        reportCode = gripPressedCode;
        dragDx = 0;
        dragDy = 0;
        proposedHeight = ownerHeight;
        lastHeight = proposedHeight;
    }

    // sendChangeMessage is asynchronous and JUCE merges pending messages, so the owner sees the
    // fields as they are when its callback runs.
    sendChangeMessage();
    pressX = e.x;
    pressY = pointerPosition().y;
}

void CorButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! gripPressed)
        return;

    dragDx = e.x - pressX;
    dragDy = pointerPosition().y - pressY;
    reportCode = gripDraggedCode;
    // An owner height of 600 and a drag 25 pixels down propose 625.
    proposedHeight = ownerHeight + dragDy;

    // A purely horizontal move changes no height and sends nothing.
    if (proposedHeight != lastHeight)
        sendChangeMessage();

    lastHeight = proposedHeight;
}

void CorButton::mouseUp (const juce::MouseEvent&)
{
    // Nothing is sent on a release after a percent press.
    if (! gripPressed)
        return;

    // The height the drag shows. dragDy is only the travel since the owner last took a step (the
    // button moves with the pages), so it is not added to the owner's height again.
    proposedHeight = lastHeight;
    reportCode = gripReleasedCode;
    sendChangeMessage();
}

//==============================================================================
HorScrollClass::HorScrollClass (int maximumPosition)
    : maximum (maximumPosition), scrollImage (brevix::images::scrollTexture())
{
    setSize (40, 14);
}

HorScrollClass::~HorScrollClass()
{
    stopTimer();
}

// Track length (the width less the thumb and both arrows) per position: a width of 240,
// thumbLength 20 and maximum 96 give 2 pixels.
float HorScrollClass::pixelsPerPosition() const noexcept
{
    if (maximum <= 0)
        return 0.0f;

    return juce::jmax (0.0f, (float) (getWidth() - thumbLength - 28) / (float) maximum);
}

int HorScrollClass::thumbLeft() const noexcept
{
    return (int) ((float) position * pixelsPerPosition() + 14.0f);
}

// Finds the position that centres the thumb on x; with the numbers above, x 100 gives (100 - 10 -
// 14) / 2 = 38. The result is truncated toward zero, and moveTo narrows it to 0..maximum.
int HorScrollClass::positionAt (int x) const noexcept
{
    const float k = pixelsPerPosition();

    if (k <= 0.0f)
        return position;

    // Far outside the range only matters as "below 0" or "above maximum".
    const float p = juce::jlimit (-1.0f, (float) maximum + 1.0f, (float) (x - thumbLength / 2 - 14) / k);
    return (int) p;
}

void HorScrollClass::moveTo (int p)
{
    if (p == position)
        return;

    // A negative maximum is treated as 0.
    p = juce::jlimit (0, juce::jmax (0, maximum), p);

    if (p != position)
    {
        position = p;
        notifyChanged();
    }
}

void HorScrollClass::stepBy (int delta)
{
    // At either end no message is sent, so repeat steps stop notifying there.
    int n = position + delta;

    if (n < 0)
    {
        if (position == 0)
            return;

        n = 0;
    }

    if (n > maximum)
    {
        if (position == maximum)
            return;

        n = maximum;
    }

    if (n != position)
    {
        position = n;
        notifyChanged();
    }
}

void HorScrollClass::notifyChanged()
{
    sendChangeMessage();
    repaint();
}

void HorScrollClass::stopRepeat()
{
    if (repeating)
    {
        repeating = false;
        stopTimer();
    }
}

void HorScrollClass::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    stopRepeat();

    const int w = getWidth();

    if (e.x <= 14)
    {
        stepBy (-1);
        // Direction 2 repeats leftwards and 1 rightwards; the 500 ms interval applies to every
        // repeat, not only the first.
        repeatDirection = 2;
        repeating = true;
        startTimer (500);
    }
    else if (e.x >= w - 14)
    {
        stepBy (1);
        repeatDirection = 1;
        repeating = true;
        startTimer (500);
    }
    else
    {
        const int t = thumbLeft();

        // A press on the thumb keeps the position; a drag then moves the thumb's centre to the
        // pointer.
        if (e.x < t || e.x > t + thumbLength)
            moveTo (positionAt (e.x));

        dragging = true;
    }
}

void HorScrollClass::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        moveTo (positionAt (e.x));
}

void HorScrollClass::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    stopRepeat();
}

void HorScrollClass::timerCallback()
{
    if (repeatDirection == 1)
    {
        stepBy (1);
    }
    else if (repeatDirection == 2)
    {
        stepBy (-1);
    }
    else
    {
        // Any other direction ends the repeat.
        repeating = false;
        stopTimer();
    }
}

void HorScrollClass::paint (juce::Graphics& g)
{
    const int w = getWidth();

    g.setColour (juce::Colour (0xff000000));
    // Stretches the two-pixel texture column at x 5 across the whole width as the background.
    g.drawImage (scrollImage, 0, 0, w, 14, 5, 0, 2, 14);

    const int trackWidth = w - 28;

    if (trackWidth > 0)
    {
        juce::Image thumb (juce::Image::ARGB, thumbLength, 14, true);
        {
            juce::Graphics tg (thumb);
            tg.setColour (juce::Colour (0xff000000));
            tg.drawImage (scrollImage, 0, 0, thumbLength, 14, 5, 0, 2, 14);
            tg.setColour (juce::Colour (0xff808080));
            tg.drawLine (0.0f, 0.0f, 0.0f, 14.0f);
        }

        juce::Image track (juce::Image::ARGB, trackWidth, 14, true);
        {
            juce::Graphics tg (track);
            tg.setColour (juce::Colour (0xff808080));
            tg.fillAll();
            tg.setColour (juce::Colour (0xff616161));
            tg.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) trackWidth, 14.0f), 1.0f);

            // Uses the same ratio as pixelsPerPosition, so the painted thumb lines up with
            // thumbLeft(), which the press test uses.
            const int thumbX = maximum > 0
                                   ? (int) ((float) position * ((float) (trackWidth - thumbLength) / (float) maximum))
                                   : 0;
            tg.drawImageAt (thumb, thumbX, 0);
        }

        g.drawImageAt (track, 14, 0);
    }

    g.setColour (juce::Colour (0xff808080));
    g.drawLine ((float) w, 0.0f, (float) w, 14.0f);
}
