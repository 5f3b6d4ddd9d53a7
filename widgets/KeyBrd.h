#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

#include "KeyPlayClass.h"
#include "KeyboardControls.h"
#include "../core/StateEvent.h"
#include "ListenerInterfaces.h"

class MidiCntrState;

// The keyboard strip along the bottom of the editor: a top band with the grip and the connection
// status, the wheels, the velocity indicator, the octave strip and a 65-key piano pad played with
// the mouse. The base note of the pad is settings byte 221; key i plays base note + i. The strip
// slides up and down by its top band or its grip and sends a change message when a slide ends.
// Sizes are pixels at scale 1.0. Message thread only.

class PianoKey;

//==============================================================================
// The transparent layer over the keys that turns mouse positions into keys.
class KeyOverlay : public juce::Component
{
public:
    KeyOverlay();
    ~KeyOverlay() override;

    // The key under (x, y): in the upper zone the last key whose hit start is at or left of x (0
    // when none), below it the last white key whose left edge is (-1 when none).
    int keyIndexAt (int x, int y) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::Array<PianoKey*> keys;        // not owned, in key order
    int keyCount = 0;                   // 0 until the pad's first layout
    int draggedKey = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};

//==============================================================================
// One key of the pad. A press plays base note + index at the velocity of settings byte 222, or
// from the click height when that byte is 5 or less; the release ends exactly the note the press
// started, on the channel it started on, whatever the octave or channel is by then.
class PianoKey : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    static constexpr int pressShowMs = 20;
    static constexpr int releaseShowMs = 30;

    PianoKey (MidiCntrState* model, int kind, int index);
    ~PianoKey() override;

    void press (int y);
    void release();

    // The velocity a click at y (pad coordinates, unscaled) gives a key of this kind; 0 for none.
    static int velocityForHeight (int kind, int y);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    MidiCntrState* model = nullptr;
    float layoutX = 0.0f, layoutY = 0.0f, layoutWidth = 0.0f, layoutHeight = 0.0f;
    float hitStart = 0.0f;
    bool pressed = false;
    float scale = 1.0f;
    int kind = 0;                       // 0 white, 1 black
    int index = 0;                      // semitones above the base note

    // What the sounding note was started as.
    int soundingNote = -1;
    int soundingChannel = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};

//==============================================================================
// The key area: 65 keys, C to the E five octaves higher, under a KeyOverlay.
class PianoPad : public juce::Component
{
public:
    static constexpr int numKeys = 65;

    explicit PianoPad (MidiCntrState* model);
    ~PianoPad() override;

    void rescale (float s);
    void paint (juce::Graphics& g) override;

    MidiCntrState* model = nullptr;
    juce::OwnedArray<PianoKey> keys;
    float scale = 1.0f;
    std::unique_ptr<KeyOverlay> overlay;
    int keyKind[144] {};
    int keyOffset[144] {};
    float baseX = 232.0f, baseY = 20.0f, baseWidth = 900.0f, baseHeight = 151.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};

//==============================================================================
class KeyBrd : public juce::Component,
               public KeyPlayListener,
               public juce::ChangeListener,
               public juce::ChangeBroadcaster
{
public:
    static constexpr int bandHeight = 20;
    static constexpr int slideStopMargin = 60;

    explicit KeyBrd (MidiCntrState* model);
    ~KeyBrd() override;

    void setScale (float scale, int top, int width, int height);
    void setStatusText (const juce::String& text);

    // What the editor's event pump hands the strip: the computer-key velocity and octave events
    // refresh the indicator and the octave strip from settings bytes 222 and 221; pitch bend and
    // controller 1 display events move the wheels without sending. True when the strip used it.
    bool showStateEvent (StateEvent code);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void keyPlayIdle() override {}
    bool keyPlayCommand (int, int, bool, bool, bool, bool) override     { return false; }
    void keyPlayMouseDown (int x, int y) override;
    void keyPlayMouseUp (int x, int y) override;
    void keyPlayMouseDrag (int x, int y) override;

    MidiCntrState* model = nullptr;
    std::unique_ptr<KeyPlayClass> grip;
    float scale = 1.0f;
    std::unique_ptr<OctaveKeyClass> octaveStrip;
    std::unique_ptr<WheelCnt> modWheel;
    std::unique_ptr<WheelCnt> pitchWheel;
    juce::String statusText { "OFF-LINE" };
    std::unique_ptr<VelIndClass> velocityIndicator;
    int lastLayoutWidth = -1;           // none before the first layout
    float lastLayoutScale = 0.0f;
    std::unique_ptr<PianoPad> pad;
    juce::Image wheelFrameImage;        // 81 x 206
    int dragStartY = 0;
    bool sliding = false;
    juce::Image gripBarImage;           // 100 x 20

private:
    void raise();
    void slideTo (int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
