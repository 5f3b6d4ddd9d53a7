#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

//==============================================================================
// The control of one of the synthesizer's 18 global settings on the global-settings panel. Its
// value is one signed byte of the device model's globalValues, read and written directly; it
// reports to nobody. Drawn at a fixed size (the panel does not zoom).
class GlbCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    static constexpr int storeCommand = 1;
    static constexpr int storeCommandAlt = 64;
    static constexpr int menuCommand = 99;

    explicit GlbCont (MidiCntrState* model);
    ~GlbCont() override;

    // Binds the control to global setting 0..17 with its box, look, range and value texts; any
    // other index leaves it unbound with zero size.
    void setGlobalIndex (int index);

    void applyCommand (int code);
    void setPendingValue (int value);
    void toggle();
    int showValueMenu();

    // The stored value (a signed byte), 0 while unbound.
    int storedValue() const;
    bool isBound() const noexcept;
    int clampToRange (int value) const noexcept     { return juce::jmax (minimum, juce::jmin (maximum, value)); }

    void paintLabel (juce::Graphics& g, int dx, int dy);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    MidiCntrState* model = nullptr;
    float baseX = 0, baseY = 0, baseWidth = 0, baseHeight = 0;
    int settingIndex = -1;
    int pendingValue = 0;
    int command = 0;
    int minimum = 0, maximum = 0;
    int displayKind = 0;
    int dragStartValue = 0;
    int width = 0, height = 0;
    int look = 0;
    bool dragging = false, clickArmed = false;
    int downY = 0, downX = 0;
    float scale = 1.0f;

private:
    void store();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};
