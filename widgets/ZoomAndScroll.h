#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
// The zoom button in the page's bottom right corner: the zoom as a percentage, and a grip whose
// vertical drag proposes a new editor height. It only measures and reports (by change message);
// the listener reads reportCode and proposedHeight and writes percent.
class CorButton : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    static constexpr int gripPressedCode = 320;
    static constexpr int gripDraggedCode = 321;
    static constexpr int gripReleasedCode = 322;
    static constexpr int percentPressedCode = 323;

    CorButton();
    ~CorButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int reportCode = 0;
    int proposedHeight = 0;
    int ownerWidth = 0, ownerHeight = 0;
    int pressX = 0, pressY = 0;
    int lastHeight = 0;
    int dragDx = 0, dragDy = 0;
    bool gripPressed = false;
    juce::Image stripImage;         // 50 x 14
    int percent = 100;

protected:
    // The pointer's position in this button's coordinates, from the desktop mouse rather than the
    // event: the button moves while the editor grows under the drag.
    virtual juce::Point<int> pointerPosition() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorButton)
};

//==============================================================================
// The horizontal scroll bar along the page's bottom edge: a position 0..maximum, arrow zones of
// 14 pixels at both ends with a 500 ms repeat, and a fixed 60-pixel thumb. Reports by change
// message; the owner reads and writes position and maximum directly.
class HorScrollClass : public juce::Component,
                       public juce::Timer,
                       public juce::ChangeBroadcaster,
                       public juce::SettableTooltipClient
{
public:
    explicit HorScrollClass (int maximum);
    ~HorScrollClass() override;

    void stepBy (int delta);
    void notifyChanged();

    // Thumb's left edge, and the position under a pointer at x (both for the current width).
    int thumbLeft() const noexcept;
    int positionAt (int x) const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void timerCallback() override;

    int maximum;
    int position = 0;
    int thumbLength = 60;
    juce::Image scrollImage;        // 153 x 18; columns 5 and 6 are drawn
    bool dragging = false;
    bool repeating = false;
    int repeatDirection = 0;        // 1 steps right, 2 steps left

private:
    // Pixels of track per position, 0 while the bar has no usable track or range.
    float pixelsPerPosition() const noexcept;
    void moveTo (int p);
    void stopRepeat();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorScrollClass)
};
