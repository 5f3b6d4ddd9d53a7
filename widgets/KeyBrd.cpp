/*
 * Implements the on-screen keyboard strip. KeyBrd holds the status line, the velocity indicator,
 * the key pad, the pitch and modulation wheels, the octave strip and the grip, and slides up and
 * down when dragged by its top band or by the grip. PianoPad creates the keys, lays out white keys
 * side by side and black keys over them, and tops them with a KeyOverlay. The overlay takes every
 * mouse event, finds the key under the pointer and calls press and release. PianoKey sends note on
 * and off through the model and remembers what it started. showStateEvent moves the indicators
 * when the model reports changes.
 */
#include "KeyBrd.h"
#include "../core/EmbeddedImages.h"
#include "WidgetFonts.h"
#include "../core/MidiCntrState.h"

namespace
{
    // One octave of the pad by semitone: 0 white, 1 black; a black key's left edge in its octave.
    constexpr int octaveKinds[12]   = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    // For black keys this gives the left edge within the octave at scale 1, where an octave is 7
    // white keys of 25 pixels. Only black keys read it in rescale.
    constexpr int octaveOffsets[12] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 142, 25 };

    constexpr int numWhiteKeys = 38;

    int signedSettingsByte (const MidiCntrState& model, int position)
    {
        // Settings bytes are read as signed 8-bit values, so 0xFF gives -1.
        return (int) (juce::int8) model.getSettingsByte (position);
    }

    // Always-on-top off and on again: brings a child to the front of its siblings.
    void bringToFront (juce::Component& c)
    {
        c.setAlwaysOnTop (false);
        c.setAlwaysOnTop (true);
    }
}

//==============================================================================
KeyOverlay::KeyOverlay() = default;
KeyOverlay::~KeyOverlay() = default;

int KeyOverlay::keyIndexAt (int x, int y) const
{
    // At least two keys are needed, because the height test reads key 1, which is a black key.
    if (keyCount < 2)
        return -1;

    // In the black keys' height, the last key whose hitStart is at or left of x wins, and x left
    // of every key gives key 0. Below that height only white keys count, by their left edge. At
    // scale 1, x 32 gives key 1 in the upper zone, because key 2's hitStart is 33, and key 2 lower
    // down.
    if (y < keys.getUnchecked (1)->getHeight())
    {
        int found = 0;

        for (int i = 0; i < keyCount; ++i)
            if (keys.getUnchecked (i)->hitStart <= (float) x)
                found = i;

        return found;
    }

    int found = -1;

    for (int i = 0; i < keyCount; ++i)
    {
        auto* key = keys.getUnchecked (i);

        if (key->kind == 0 && key->layoutX <= (float) x)
            found = i;
    }

    return found;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    const int i = keyIndexAt (e.x, e.y);

    // The pressed key counts as entered, so the first drag over another key ends its note and no
    // key of an earlier gesture is taken for the current one.
    draggedKey = -1;

    if (i >= 0 && i < keyCount)
    {
        keys.getUnchecked (i)->press (e.y);
        draggedKey = i;
    }
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const int i = keyIndexAt (e.x, e.y);

    // Staying on the same key, or leaving every key, changes nothing.
    if (i < 0 || i >= keyCount || i == draggedKey)
        return;

    // Leaving a key ends its note on this event; the key entered starts on the next one.
    if (draggedKey >= 0)
    {
        keys.getUnchecked (draggedKey)->release();
        draggedKey = -1;
    }
    else
    {
        draggedKey = i;
        keys.getUnchecked (i)->press (e.y);
    }
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    // Every pressed key is released, not only the dragged one, so no note outlives the gesture.
    for (int i = 0; i < keyCount; ++i)
        if (keys.getUnchecked (i)->pressed)
            keys.getUnchecked (i)->release();

    draggedKey = -1;
}

//==============================================================================
PianoKey::PianoKey (MidiCntrState* m, int keyKind, int keyIndex)
    : model (m), kind (keyKind), index (keyIndex)
{
    // The black keys' rounded corners show the white keys under them.
    setOpaque (kind == 0);
}

PianoKey::~PianoKey()
{
    // A strip closed while the mouse holds a key must not leave the note sounding.
    if (pressed && model != nullptr)
        model->sendKeyboardNoteOff (soundingChannel, soundingNote);
}

int PianoKey::velocityForHeight (int keyKind, int y)
{
    if (y > 152)
        return 0;

    int p = 100;

    if (keyKind == 1)
    {
        // Black keys use the height directly up to 100 and full force below it. White keys count
        // from 52 pixels down. Below 152 there is no note. The result is scaled by 1.27 and kept
        // within 5..127. For example, a white key at y 100 gives t 48 and velocity 60; at y 152 it
        // gives 127.
        p = y <= 100 ? y : 127;
    }
    else if (keyKind == 0)
    {
        const int t = juce::jmax (0, y - 52);
        p = t > 127 ? 254 - t : t;
    }

    return juce::jlimit (5, 127, (int) ((double) p * 1.27));
}

void PianoKey::press (int y)
{
    if (pressed || model == nullptr)
        return;

    int velocity = signedSettingsByte (*model, 222);

    // A stored velocity above 5 is used as it is. Values of 5 or less, including negative bytes,
    // let the press height choose.
    if (velocity <= 5)
    {
        // The height rule is written for scale 1.0.
        velocity = velocityForHeight (kind, (int) ((float) y / scale));

        if (velocity == 0)
            return;
    }

    // The note is the signed base byte plus the key's index; for example, base 36 and index 12
    // give note 48. A note outside 0..127 is not played.
    const int note = signedSettingsByte (*model, 221) + index;

    if (note < 0 || note > 127)
        return;

    const int channel = model->midiChannel;
    model->sendKeyboardNoteOn (channel, note, velocity);

    soundingNote = note;
    soundingChannel = channel;
    pressed = true;
    // The key repaints only when this timer fires. A release restarts the timer with its own
    // delay.
    startTimer (pressShowMs);
}

void PianoKey::release()
{
    if (! pressed)
        return;

    // Exactly what the press started: the octave strip, the octave keys or the channel may have
    // moved since, and a note-off computed now would miss the sounding note.
    model->sendKeyboardNoteOff (soundingChannel, soundingNote);

    soundingNote = -1;
    pressed = false;
    startTimer (releaseShowMs);
}

void PianoKey::paint (juce::Graphics& g)
{
    if (model == nullptr)
        return;

    g.setColour (juce::Colour (0xff000000));
    const auto& images = model->imageSet;

    // The images are drawn from fixed source sizes, 25x152 for white keys and 16x100 for black
    // keys, stretched to the scale.
    if (kind == 0)
        g.drawImage (pressed ? images.whiteKeyDownImage : images.whiteKeyUpImage,
                     0, 0, (int) (25.0f * scale), (int) (152.0f * scale), 0, 0, 25, 152);
    else if (kind == 1)
        g.drawImage (pressed ? images.blackKeyDownImage : images.blackKeyUpImage,
                     0, 0, (int) (16.0f * scale), (int) (100.0f * scale), 0, 0, 16, 100);
}

void PianoKey::timerCallback()
{
    stopTimer();
    repaint();
}

//==============================================================================
PianoPad::PianoPad (MidiCntrState* m)
    : model (m)
{
    // The model decodes no picture until a window needs one; the keys draw from these.
    model->imageSet.ensureKeyboardImages();
    setOpaque (true);

    // 144 entries repeat the octave tables, but only numKeys keys are created from them.
    for (int i = 0; i < 144; ++i)
    {
        keyKind[i] = octaveKinds[i % 12];
        keyOffset[i] = octaveOffsets[i % 12];
    }

    overlay = std::make_unique<KeyOverlay>();
    // The overlay is added before the keys and lies under them until rescale brings it to the
    // front.
    addChildComponent (overlay.get());

    for (int i = 0; i < numKeys; ++i)
    {
        auto* key = keys.add (new PianoKey (model, keyKind[i], i));
        addAndMakeVisible (key);
        // The overlay's list points at the same keys the pad holds.
        overlay->keys.add (key);
    }

    overlay->setVisible (true);
    overlay->setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

PianoPad::~PianoPad()
{
    // The overlay goes first, so it never holds pointers to keys that have already been deleted.
    overlay.reset();
    keys.clear();
}

void PianoPad::rescale (float s)
{
    scale = s;
    const int w = (int) (25.0f * s);
    const int h = (int) (152.0f * s);

    // The pad is exactly 38 truncated white widths wide, for example 950 at scale 1 or 456 at
    // scale 0.5.
    setBounds ((int) (232.0f * s), (int) (20.0f * s), w * numWhiteKeys, (int) (151.0f * s));

    for (auto* key : keys)
        key->scale = s;

    int white = 0;

    for (auto* key : keys)
    {
        if (key->kind != 0)
            continue;

        key->setBounds (white * w, 0, w, h);
        // hitStart starts at the key's left edge; the black-key pass below may move it right.
        key->layoutX = key->hitStart = (float) (white * w);
        key->layoutY = 0.0f;
        key->layoutWidth = (float) w;
        key->layoutHeight = (float) h;
        ++white;
    }

    // Black keys after the white ones: each moves the upper zone of the key after it 2s right of
    // its own right edge.
    for (int i = 0; i < keys.size(); ++i)
    {
        auto* key = keys.getUnchecked (i);

        if (key->kind != 1)
            continue;

        const int octave = i / 12;
        // The octave start uses the truncated white width, and the offset is scaled separately.
        // For example, key 13 at scale 1 is at 175 + 15 = 190.
        const int x = (int) ((float) (octave * 7 * w) + (float) keyOffset[i] * s);
        const int width = (int) (16.0f * s);

        key->setBounds (x, 0, width, (int) (100.0f * s));
        key->layoutX = key->hitStart = (float) x;
        key->layoutY = 0.0f;
        key->layoutWidth = (float) width;
        key->layoutHeight = (float) (int) (100.0f * s);

        if (i + 1 < keys.size())
            keys.getUnchecked (i + 1)->hitStart = (float) (x + width) + 2.0f * s;

        // Black keys are raised after the white keys are placed, so they paint over them.
        bringToFront (*key);
    }

    overlay->setBounds (0, 0, getWidth(), h);
    // The overlay covers the whole pad at white-key height and sits above every key, so it
    // receives all the mouse events.
    bringToFront (*overlay);
    // keyCount is set here, after the layout it describes, so keyIndexAt only searches keys that
    // have positions.
    overlay->keyCount = keys.size();
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

//==============================================================================
KeyBrd::KeyBrd (MidiCntrState* m)
    : model (m)
{
    jassert (model != nullptr);

    setOpaque (true);
    wheelFrameImage = brevix::images::wheelFrame();
    gripBarImage = brevix::images::gripBar();

    velocityIndicator = std::make_unique<VelIndClass> (model);
    addChildComponent (velocityIndicator.get());
    // The indicator starts from the same settings byte that press reads as the fixed velocity.
    velocityIndicator->setVelocity (signedSettingsByte (*model, 222));
    velocityIndicator->setVisible (true);

    pad = std::make_unique<PianoPad> (model);
    addChildComponent (pad.get());
    pad->setBounds (232, 20, 900, 151);
    // rescale overrides the bounds just set with the scaled ones.
    pad->rescale (scale);
    pad->setVisible (true);

    pitchWheel = std::make_unique<WheelCnt> (model, WheelCnt::centre, true);
    pitchWheel->setBaseRectangle (110.0f, 45.0f, 31.0f, 112.0f);
    modWheel = std::make_unique<WheelCnt> (model, 0, false);
    modWheel->setBaseRectangle (170.0f, 45.0f, 31.0f, 112.0f);
    addAndMakeVisible (pitchWheel.get());
    addAndMakeVisible (modWheel.get());
    pitchWheel->setBounds (110, 45, 31, 112);
    modWheel->setBounds (170, 45, 31, 112);

    octaveStrip = std::make_unique<OctaveKeyClass> (model);
    // The constructor gives the octave strip half the scale; setScale later gives it 0.7 of the
    // scale.
    octaveStrip->setScale (scale * 0.5f);
    octaveStrip->setBaseNote (signedSettingsByte (*model, 221));
    addAndMakeVisible (octaveStrip.get());

    grip = std::make_unique<KeyPlayClass> (model, 0);
    grip->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    grip->addListener (this);
    addAndMakeVisible (grip.get());

    // Focus is taken only if the grip is already on screen.
    if (grip->isShowing())
        grip->grabKeyboardFocus();
    grip->backgroundColour = 0x000A0A0A;
    grip->textColour = 0xFFFFFFFF;
    grip->setBounds (400, 4, 200, 12);
    grip->fontHeight = 10.0f;
}

KeyBrd::~KeyBrd()
{
    // The grip, which calls back into this object as its listener, is destroyed first; the other
    // children follow in reverse order of creation.
    grip.reset();
    octaveStrip.reset();
    modWheel.reset();
    pitchWheel.reset();
    pad.reset();
    velocityIndicator.reset();
}

void KeyBrd::setScale (float newScale, int top, int width, int height)
{
    // The scale divides positions later on: none of 0 or below (or not a number) is taken.
    if (newScale > 0.0f && newScale <= 1.0f)
        scale = newScale;

    // Only a new width or a new scale needs a new layout.
    if (width == lastLayoutWidth && scale == lastLayoutScale)
        return;

    lastLayoutWidth = width;
    lastLayoutScale = scale;

    const float s = scale;
    // Only the height scales; the width is taken as given.
    setBounds (0, top, width, (int) ((float) height * s));

    octaveStrip->setScale (s * 0.7f);
    modWheel->setScale (s);
    pitchWheel->setScale (s);
    pad->rescale (s);
    velocityIndicator->setScale (s);

    raise();
}

void KeyBrd::setStatusText (const juce::String& text)
{
    statusText = text;
    repaint (20, 0, 300, 20);
}

bool KeyBrd::showStateEvent (StateEvent code)
{
    const auto kind = StateEvents::kindOf (code);

    if (code == StateEvents::velocityShown)
    {
        velocityIndicator->setVelocity (signedSettingsByte (*model, 222));
        return true;
    }

    if (code == StateEvents::octaveShown)
    {
        octaveStrip->setBaseNote (signedSettingsByte (*model, 221));
        return true;
    }

    if (kind >= 0xFF)
        return false;

    // Only the high nibble of the kind is compared, so the channel does not matter; for example,
    // 0xE5 counts the same as 0xE0.
    const auto status = kind & 0xF0;

    if (status == 0xE0)
    {
        pitchWheel->setWheelValue ((int) (code & 0x7F), false);
        return true;
    }

    // The controller number is bits 7..13 of the code, and only controller 1 moves the modulation
    // wheel.
    if (status == 0xB0 && ((code >> 7) & 0x7F) == 1)
    {
        modWheel->setWheelValue ((int) (code & 0x7F), false);
        return true;
    }

    return false;
}

void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;

    g.fillAll (juce::Colour (0xff111214));

    g.setColour (juce::Colour (0xff000000));
    // The grip bar's 100x20 image is stretched across the full width.
    g.drawImage (gripBarImage, 0, 0, getWidth(), (int) (20.0f * s), 0, 0, 100, 20);

    for (const float x : { 109.0f, 169.0f })
        g.drawImage (wheelFrameImage, (int) (x * s), (int) (43.0f * s), (int) (43.0f * s), (int) (116.0f * s),
                     0, 0, 81, 206);

    g.setColour (juce::Colour (0xfff0e5e5));
    g.setFont (brevix::arialFont (12.0f * s));
    g.drawText (statusText, (int) (20.0f * s), 0, (int) (1000.0f * s), (int) (20.0f * s),
                juce::Justification::centredLeft, true);
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    // The resize cursor shows only in the top band and not within slideStopMargin of the right
    // edge, which matches where a slide can continue.
    const bool inBand = (float) e.y < (float) bandHeight * scale && e.x < getWidth() - slideStopMargin;
    setMouseCursor (inBand ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    raise();
    sliding = false;

    // A slide starts only from a press in the band, and that press records the grab height.
    if ((float) e.y < (float) bandHeight * scale)
    {
        dragStartY = e.y;
        sliding = true;
    }
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    // Dragging past the right margin ends the slide for the rest of the gesture, so mouseUp then
    // sends no change message.
    if (e.x > getWidth() - slideStopMargin)
    {
        sliding = false;
        return;
    }

    if (sliding)
        slideTo (e.y);
}

void KeyBrd::mouseUp (const juce::MouseEvent&)
{
    if (sliding)
    {
        sliding = false;
        // Listeners hear about a slide once, when it ends.
        sendChangeMessage();
    }
}

void KeyBrd::keyPlayMouseDown (int, int y)
{
    raise();
    // The grip's y is relative to the grip, which moves together with this component, so slideTo
    // keeps the grab offset the same way.
    dragStartY = y;
    sliding = true;
}

void KeyBrd::keyPlayMouseDrag (int, int y)
{
    if (sliding)
        slideTo (y);
}

void KeyBrd::keyPlayMouseUp (int, int)
{
    if (sliding)
    {
        sliding = false;
        sendChangeMessage();
    }
}

void KeyBrd::raise()
{
    bringToFront (*this);
}

void KeyBrd::slideTo (int y)
{
    // getY() + y is the pointer's position in the parent, so the top follows the pointer at the
    // grab offset. For example, grabbed at 8 with the pointer at 400 in the parent, the top moves
    // to 392.
    int newTop = getY() + y - dragStartY;
    const float limit = (float) (model->getWindowHeight() + 18) * scale;

    if ((float) newTop > limit)
        newTop = (int) limit;

    // The lower bound is applied last, so 100 wins when the scaled window limit is smaller than
    // 100.
    if (newTop < 100)
        newTop = 100;

    setBounds (0, newTop, getWidth(), getHeight());
}
