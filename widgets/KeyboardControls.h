#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The small controls left of the piano pad on the keyboard strip: the two wheels, the note-velocity
// indicator and the octave strip. Sizes are pixels at scale 1.0. All of them run on the message
// thread; the sends go through the device model, which takes its own lock.

//==============================================================================
// A pitch or modulation wheel: a 35-frame film strip dragged up and down. Every change made by
// the user goes out at once (pitch bend, or controller 1 to the host and the synthesizer); the
// pitch wheel springs back to the centre on release. The event pump shows values that arrived
// from elsewhere with setWheelValue (value, false).
class WheelCnt : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int centre = 64;
    static constexpr int framePitch = 54;

    WheelCnt (MidiCntrState* model, int initialValue, bool pitch);
    ~WheelCnt() override;

    void setWheelValue (int value, bool send);
    void setScale (float s);
    void setBaseRectangle (float x, float y, float width, float height);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    MidiCntrState* model = nullptr;
    float scale = 1.0f;
    float value = 0.0f;
    float frameFactor = 34.0f / 127.0f;
    int frameIndex = 0;
    float minimum = 0.0f, maximum = 127.0f;
    bool pitch = false;
    float baseX = 0.0f, baseY = 0.0f, baseWidth = 31.0f, baseHeight = 112.0f;
    juce::Image wheelImage;             // 1888 x 200: 35 frames 55 x 200 at a 54-pixel pitch
    int dragStartY = 0;
    int dragStartValue = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};

//==============================================================================
// The note-velocity indicator: a vertical bar with the number beside it. Dragging on the bar sets
// the velocity of the computer-key piano and the piano pad (settings byte 222).
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState* model);
    ~VelIndClass() override;

    void setVelocity (int velocity);
    void setScale (float s);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    MidiCntrState* model = nullptr;
    int baseX = 35, baseY = 38, baseHeight = 120, baseWidth = 70;
    bool dragging = false;
    float scale = 1.0f;
    int velocity = -1;                  // -1 until the first setVelocity
    juce::Image numberBoxImage;         // 27 x 13

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};

//==============================================================================
// The octave strip: all 128 notes in miniature with the piano pad's range left bright. A click or
// drag moves the range (settings byte 221, the base note); setBaseNote alone only shows a value.
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr float whiteKeyWidth = 3.573f;

    explicit OctaveKeyClass (MidiCntrState* model);
    ~OctaveKeyClass() override;

    void setBaseNote (int note);
    void setScale (float f);

    // The note of the white key under x (unscaled picture pixels), and the left edge of a note.
    static int noteAtX (float x);
    static int xOfNote (int note);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    MidiCntrState* model = nullptr;
    float scale = 1.0f;
    int baseNote = 0;                   // 0, 12, ... 72
    int shownKeyCount = 65;
    juce::Image keyboardImage;          // 269 x 18

private:
    void moveRangeTo (int x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};
