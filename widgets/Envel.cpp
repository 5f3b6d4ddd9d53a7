/*
 * Draws an envelope as four straight segments over a grid, and lets a drag edit it.
 * setFromParameter or a drag changes attack, decay, sustain and release. recompute turns these
 * into five unscaled corner points and a path multiplied by scale, which paint fills and strokes.
 * Presses and drags report through a change message, and command tells the listener which kind.
 */
#include "Envel.h"

#include <cmath>

Envel::Envel()
{
    setBufferedToImage (true);
    setOpaque (true);
    recompute();
}

Envel::~Envel() = default;

void Envel::setFromParameter (int which, int parameterValue)
{
    switch (which)
    {
        // Times are stored at half the parameter using integer division, so 127 becomes 63; any
        // other which changes nothing.
        case 0: attack = (float) (parameterValue / 2); break;
        case 1: decay = (float) (parameterValue / 2); break;
        case 2: sustain = (float) parameterValue; break;
        case 3: release = (float) (parameterValue / 2); break;
        default: return;
    }

    recompute();
    repaint();
}

void Envel::recompute()
{
    const float u = unit;

    x0 = leftX;
    x1 = u * attack + x0;
    x2 = u * decay + x1;
    x3 = u * 120.0f + x2;       // the sustain stretch has a fixed length
    x4 = u * release + x3;

    const float bottom = topY + graphHeight;
    y0 = bottom;
    y1 = topY;
    // The attack peak sits at topY and the sustain level sustain units above the baseline. Closing
    // the path along the baseline lets the fill cover the area under the curve.
    y2 = y3 = bottom - u * sustain;
    y4 = bottom;

    const float s = scale;
    shape.clear();
    shape.startNewSubPath (x0 * s, y0 * s);
    shape.lineTo (x1 * s, y1 * s);
    shape.lineTo (x2 * s, y2 * s);
    shape.lineTo (x3 * s, y3 * s);
    shape.lineTo (x4 * s, y4 * s);
    shape.closeSubPath();
}

void Envel::resized()
{
    recompute();
}

int Envel::hitTestHandle (int mx, int my) const
{
    const float s = scale;
    const float fx = (float) mx, fy = (float) my;

    const auto near = [&] (float left, float right, float top, float bottom)
    {
        // Strict bounds: each handle is a 14-unit square around its unscaled corner, scaled like
        // the picture.
        return left * s < fx && fx < right * s && top * s < fy && fy < bottom * s;
    };

    // Checked in order, so where boxes overlap the attack corner wins, then the release corner:
    // with release and sustain both 0, the point (x3, bottom) returns releaseCorner.
    if (near (x1 - 7.0f, x1 + 7.0f, y1 - 7.0f, y1 + 7.0f))
        return attackCorner;

    if (near (x4 - 7.0f, x4 + 7.0f, y4 - 7.0f, y4 + 7.0f))
        return releaseCorner;

    // The sustain handle is the whole flat stretch from x2 to x3, widened by 7 units.
    if (near (x2 - 7.0f, x3 + 7.0f, y2 - 7.0f, y2 + 7.0f))
        return sustainSegment;

    return none;
}

void Envel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (hitTestHandle (e.x, e.y) != none ? juce::MouseCursor::CrosshairCursor
                                                     : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;

    // A right click, or any press while drawn below minEditScale, asks the listener to enlarge
    // instead of editing.
    if (e.mods.isRightButtonDown() || scale < minEditScale)
    {
        command = enlargeCommand;
        sendChangeMessage();
        return;
    }

    const int handle = hitTestHandle (e.x, e.y);

    if (handle == none)
        return;

    dragPoint = handle;
    downX = lastX = e.x;
    downY = lastY = e.y;
    // Values at the press are kept because drags are measured from the press, not from the last
    // move.
    attackAtPress = attack;
    decayAtPress = decay;
    sustainAtPress = sustain;
    releaseAtPress = release;
    dragging = true;
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! dragging)
        return;

    bool changed = false;

    if (e.x != lastX)
    {
        lastX = e.x;
        // Every 1.5 pixels of travel is one step: 10 pixels right of the press gives
        // nearbyint(6.67) = 7, so an attack of 20 at the press becomes 27, clamped to 0..maxTime.
        const float steps = std::nearbyint ((float) (e.x - downX) / 1.5f);

        // Horizontal drags set attack on the attack corner, decay on the sustain segment and
        // release otherwise.
        float* target = dragPoint == attackCorner ? &attack : dragPoint == sustainSegment ? &decay : &release;
        const float atPress = dragPoint == attackCorner ? attackAtPress : dragPoint == sustainSegment ? decayAtPress : releaseAtPress;
        const float v = juce::jmax (0.0f, juce::jmin (maxTime, atPress + steps));

        if (v != *target)
        {
            *target = v;
            changed = true;
        }
    }

    if (e.y != lastY)
    {
        lastY = e.y;

        if (dragPoint == sustainSegment)
        {
            // Only the sustain segment moves vertically; dragging up raises sustain, clamped to
            // 0..maxLevel.
            const float steps = std::nearbyint ((float) (downY - e.y) / 1.5f);
            const float v = juce::jmax (0.0f, juce::jmin (maxLevel, sustainAtPress + steps));

            if (v != sustain)
            {
                sustain = v;
                changed = true;
            }
        }
    }

    if (! changed)
        return;

    attack = std::trunc (attack);
    decay = std::trunc (decay);
    sustain = std::trunc (sustain);
    release = std::trunc (release);

    recompute();
    repaint();
    // Listeners are notified only when a value changed, with command set to draggedCommand.
    command = draggedCommand;
    sendChangeMessage();
}

void Envel::paint (juce::Graphics& g)
{
    const float s = scale;
    const float w = 314.0f * s, h = 76.0f * s;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff888888), 168.0f, -200.0f,
                                             juce::Colour (0xff000000), 168.0f, 144.0f, false));
    g.fillRect (0.0f, 0.0f, w, h);

    g.setColour (juce::Colour (0xff555555));
    g.drawLine (4.0f * s, 4.0f * s, 306.0f * s, 4.0f * s);

    const float step = 17.0f * s, o = 4.0f * s;

    for (int i = 0; i <= 5; ++i)
        g.drawLine (o, o + (float) i * step, 18.0f * step + o, o + (float) i * step);

    for (int i = 0; i <= 20; ++i)
        g.drawLine (o + (float) i * step, o, o + (float) i * step, 4.0f * step + o);

    g.setColour (juce::Colour (0xff000000));
    g.drawRect (0.0f, 0.0f, w, h, 1.0f);

    g.setColour (juce::Colour (0x449be1ff));
    g.fillPath (shape);
    g.setColour (juce::Colour (0xff9be1ff));
    g.strokePath (shape, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
