#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
// One envelope generator drawn as a filled polygon over a grid: attack, decay, sustain and
// release, each 0..127 in graph units (the times are half the parameter values, the sustain level
// is the parameter itself). Dragging the attack corner, the sustain segment or the release corner
// changes the values at 1.5 mouse pixels per unit at any zoom and reports command 1; a right press,
// or any press while drawn below the minimum edit scale, reports command 100 (enlarge the group).
class Envel : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    static constexpr int draggedCommand = 1;
    static constexpr int enlargeCommand = 100;

    enum Handle { none = -1, attackCorner = 0, sustainSegment = 1, releaseCorner = 2 };

    Envel();
    ~Envel() override;

    // which: 0 attack, 1 decay, 3 release take the parameter value halved; 2 sustain takes it as is.
    void setFromParameter (int which, int parameterValue);
    void recompute();

    // The handle under a point in this component's pixels.
    int hitTestHandle (int mx, int my) const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    int command = 0;
    int groupId = 0;
    float scale = 1.0f;
    float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;

    const float leftX = 5.0f;
    const float topY = 4.0f;
    const float graphHeight = 68.0f;
    const float unit = 62.0f / 127.0f;
    const float maxTime = 127.0f;
    const float maxLevel = 127.0f;
    const float minEditScale = 0.6f;

    float x0 = 0, x1 = 0, x2 = 0, x3 = 0, x4 = 0;
    float y0 = 0, y1 = 0, y2 = 0, y3 = 0, y4 = 0;
    juce::Path shape;

    bool dragging = false;
    int dragPoint = none;
    int downX = 0, downY = 0;
    int lastX = 0, lastY = 0;
    float attackAtPress = 0, decayAtPress = 0, sustainAtPress = 0, releaseAtPress = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
