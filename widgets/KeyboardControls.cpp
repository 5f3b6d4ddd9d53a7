/*
 * Implements the two wheels, the velocity indicator and the octave strip. Each control keeps
 * unscaled base geometry and recomputes its bounds in setScale; a WheelCnt has no bounds at all
 * until setScale is called. User gestures go through one setter per control that clamps the value
 * and then acts. The wheels send MIDI through the model on its current channel, the indicator
 * writes settings byte 222 and the octave strip writes byte 221. Values from outside use
 * setWheelValue with send false or setBaseNote, which write nothing.
 */
#include "KeyboardControls.h"
#include "../core/EmbeddedImages.h"
#include "WidgetFonts.h"
#include "../core/MidiCntrState.h"

//==============================================================================
WheelCnt::WheelCnt (MidiCntrState* m, int initialValue, bool isPitch)
    : model (m)
{
    wheelImage = brevix::images::wheelStrip();
    minimum = 0.0f;
    maximum = 127.0f;
    frameFactor = 34.0f / 127.0f;
    // Runs while value is still 0.0f and before pitch is assigned. With send false only the value
    // and frame are set, and an initial value of 0 returns early, leaving frame 0.
    setWheelValue (initialValue, false);
    pitch = isPitch;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

WheelCnt::~WheelCnt() = default;

void WheelCnt::setWheelValue (int v, bool send)
{
    // Clamping first means a drag or notch past either end stops at 0 or 127; once that equals
    // value, further movement sends nothing.
    if (minimum > (float) v)
        v = (int) minimum;

    if ((float) v > maximum)
        v = (int) maximum;

    // An unchanged value neither sends nor repaints, so repeated events at the same position
    // produce no duplicate MIDI.
    if ((float) v == value)
        return;

    value = (float) v;
    // Maps 0..127 onto frames 0..34: 64 gives frame 17 and 127 gives frame 34.
    frameIndex = (int) ((float) v * frameFactor);

    if (send && model != nullptr)
    {
        // The channel is read at each send, so a channel change applies from the next movement.
        const int channel = model->midiChannel;

        // Scales the 7-bit value to the 14-bit bend range: 64 becomes 8192 and 127 becomes 16256.
        if (pitch)
            model->sendPitchBend (channel, (int) ((float) v * 128.0f));
        else
            model->sendModWheel (channel, v);
    }

    repaint();
}

void WheelCnt::setBaseRectangle (float x, float y, float width, float height)
{
    baseX = x;
    baseY = y;
    baseWidth = width;
    baseHeight = height;
}

void WheelCnt::setScale (float s)
{
    scale = s;
    // Multiplies the base rectangle from setBaseRectangle by the zoom: at 1.5 the default 31 x 112
    // becomes 46 x 168.
    setBounds ((int) (baseX * s), (int) (baseY * s), (int) (baseWidth * s), (int) (baseHeight * s));
}

void WheelCnt::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    // Cuts one 55 x 200 frame out of the strip, stepping 54 pixels per frame, and draws it into 31
    // x 112 times the scale.
    g.drawImage (wheelImage, 0, 0, (int) (31.0f * scale), (int) (112.0f * scale),
                 frameIndex * framePitch, 0, 55, 200);
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    dragStartY = e.y;
    // The drag is measured relative to the value at the press, so the wheel does not jump to the
    // pointer.
    dragStartValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    // One step per pixel; upward raises.
    const int v = dragStartValue + dragStartY - e.y;

    // For example, starting at 64 and dragging 10 pixels up gives 74; the distance is not divided
    // by the scale.
    if ((float) v != value)
        setWheelValue (v, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    // Only the pitch wheel springs back, sending 64 (bend 8192); the mod wheel keeps its last
    // value.
    if (pitch)
        setWheelValue (centre, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Moves one step per wheel event whatever the size of the delta; at either end the clamp makes
    // further notches do nothing.
    if (wheel.deltaY > 0.0f)
        setWheelValue ((int) (value + 1.0f), true);
    else if (wheel.deltaY < 0.0f)
        setWheelValue ((int) (value - 1.0f), true);
}

//==============================================================================
VelIndClass::VelIndClass (MidiCntrState* m)
    : model (m)
{
    numberBoxImage = brevix::images::numberBox();
    setSize (70, 118);
}

VelIndClass::~VelIndClass() = default;

void VelIndClass::setVelocity (int v)
{
    // A drag below the bar gives a negative number and clamps to 0; a drag above the top clamps to
    // 127.
    v = juce::jlimit (0, 127, v);

    // velocity starts at -1, so the first call always stores and paints; later equal values do not
    // rewrite byte 222.
    if (v == velocity)
        return;

    velocity = v;

    if (model != nullptr)
        model->setSettingsByte (222, v);

    // Repaints only the bar and the number, not the caption above them.
    repaint (0, (int) (16.0f * scale), (int) (60.0f * scale), (int) (102.0f * scale));
}

void VelIndClass::setScale (float s)
{
    scale = s;
    setBounds ((int) ((float) baseX * s), (int) ((float) baseY * s),
               (int) ((float) baseWidth * s), (int) ((float) baseHeight * s));
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;

    g.setColour (juce::Colour (0xff000000));
    g.drawImage (numberBoxImage, (int) (26.0f * s), (int) (16.0f * s), (int) (27.0f * s), (int) (13.0f * s),
                 0, 0, 27, 13);

    // The bar: lit below the velocity, dark above it.
    g.setColour (juce::Colour (0x66374c53));
    g.fillRoundedRectangle (0.0f, 16.0f * s, 15.0f * s, 103.0f * s, 3.0f * s);

    g.setColour (juce::Colour (0xff101010));
    // The dark overlay covers the top (127 - velocity) / 127 of the 103-pixel bar: 127 leaves it
    // all lit, 64 darkens about 51 pixels and 0 darkens it all.
    g.fillRoundedRectangle (0.0f, 16.0f * s, 15.0f * s, (float) (127 - velocity) * 103.0f * s / 127.0f, 3.0f * s);

    g.setColour (juce::Colour (0xff4d5051));
    g.drawRoundedRectangle (0.0f, 16.0f * s, 15.0f * s, 103.0f * s, 3.0f * s, 1.6f * s);

    g.setColour (juce::Colour (0xff76bdd2));
    g.setFont (brevix::arialFont (11.0f * s));
    g.drawText (juce::String (velocity), (int) (26.0f * s), (int) (16.0f * s), (int) (25.0f * s), (int) (13.0f * s),
                juce::Justification::centred, true);

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (brevix::arialFont (10.0f * s));
    g.drawText ("Note Velocity", 0, 0, (int) (80.0f * s), (int) (13.0f * s), juce::Justification::centredLeft, true);
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    // Only presses within the left 40 scaled pixels, over the bar and the number, start a drag.
    dragging = (float) e.x < 40.0f * scale;
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    // Not scaled: the top of the indicator is 127 at every zoom.
    if (dragging)
        setVelocity (127 - e.y);
}

//==============================================================================
OctaveKeyClass::OctaveKeyClass (MidiCntrState* m)
    : model (m)
{
    setOpaque (true);
    keyboardImage = brevix::images::octaveKeys();
    setSize (269, 18);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

OctaveKeyClass::~OctaveKeyClass() = default;

void OctaveKeyClass::setBaseNote (int n)
{
    // Snaps to an octave boundary within 0..72: 50 gives 48, 5 gives 0 and 90 gives 72.
    if (n < 12)
        baseNote = 0;
    else if (n >= 72)
        baseNote = 72;
    else
        baseNote = n / 12 * 12;

    repaint();
}

void OctaveKeyClass::setScale (float f)
{
    scale = f;
    setBounds ((int) (55.0f * f), (int) (37.0f * f), (int) (269.0f * f), (int) (16.0f * f));
}

int OctaveKeyClass::noteAtX (float x)
{
    // a counts white keys from the left; its fraction is kept so that the sum below truncates only
    // once.
    const float a = x / whiteKeyWidth;
    const int octave = (int) (a / 7.0f);
    const int c = (int) (a - 7.0f * (float) octave);

    // White key within the octave -> semitones past the key count (C D E F G A B = 0 2 4 5 7 9 11).
    static constexpr int extra[7] = { 0, 1, 2, 2, 3, 4, 5 };
    const int e = (c >= 1 && c <= 6) ? extra[c] : 0;

    // Each full octave adds 7 white keys and 5 black keys. For example, x = 30 gives a = 8.4,
    // octave 1, c = 1 and e = 1, so the result is 9 + 5 = 14.
    return (int) (a + (float) e) + 5 * octave;
}

int OctaveKeyClass::xOfNote (int n)
{
    static constexpr int offsets[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    const int semitone = n % 12;

    // Octaves are 25 pixels apart, and a negative note's remainder falls back to offset 0. For
    // example, note 65 gives 5 * 25 + 11 = 136.
    return (n / 12) * 25 + (semitone >= 0 ? offsets[semitone] : 0);
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const float f = scale;
    const int h = (int) (18.0f * f);

    g.drawImage (keyboardImage, 0, 0, (int) (269.0f * f), h, 0, 0, 269, 18);

    // Darken what lies outside the piano pad's range.
    g.setColour (juce::Colour (0x66000000));
    // Shades the area right of the last note the pad reaches and the area left of baseNote; with
    // baseNote 0 the left shade has zero width.
    const int right = (int) ((float) xOfNote (baseNote + shownKeyCount) * f);
    g.fillRect (juce::jmax (0, right), 0, juce::roundToInt (270.0f * f), h);
    g.fillRect (0, 0, (int) ((float) xOfNote (baseNote) * f), h);
}

void OctaveKeyClass::moveRangeTo (int x)
{
    // Positions outside the strip are ignored rather than clamped, so the range stays where it
    // was.
    if (x < 0 || x > getWidth())
        return;

    // Shifts the position left before mapping and snapping. At scale 1.0 a click at x = 100
    // becomes 75, which maps to note 35 and snaps to base note 24.
    setBaseNote (noteAtX ((float) x / scale - 25.0f * scale));

    // The snapped note is what gets stored, so this path only writes multiples of 12 from 0 to 72.
    if (model != nullptr)
        model->setSettingsByte (221, baseNote);
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e)  { moveRangeTo (e.x); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e)  { moveRangeTo (e.x); }
