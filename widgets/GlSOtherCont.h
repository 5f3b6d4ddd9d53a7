#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BrevixAudioProcessor;
class GroupClass;

//==============================================================================
// The volume (1001) and pan (1002) knobs of group 0. They write through the processor's
// Cable_Listener like program parameters, with their own range 0..127, but an edit of theirs is
// not a program edit: no program request follows.
class GlSOtherCont : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    static constexpr int enlargeCommand = 100;

    GlSOtherCont (BrevixAudioProcessor* model, GroupClass* owner);
    ~GlSOtherCont() override;

    void bind (int id, int x);
    void setScale (float factor);

    // Clamps to 0..127 and hands the value over only when it differs from the slot's value.
    void setValue (int value);

    int currentValue() const;
    int clampToRange (int value) const noexcept    { return juce::jmax (minimum, juce::jmin (maximum, value)); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    BrevixAudioProcessor* model = nullptr;
    int parameterId = 0;
    int displayValue = 0;
    int groupId = 0;
    int command = 0;
    GroupClass* owner = nullptr;
    int displayKind = 0;
    int dragStartValue = 0;
    int width = 64, height = 52;
    int y = 8, x = 0;
    int minimum = 0, maximum = 127;
    int look = 3;
    bool dragging = false, clickArmed = false;
    int downY = 0, downX = 0;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlSOtherCont)
};
