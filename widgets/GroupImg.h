#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
// The small panel the editor page uses while it shows one group enlarged: with fill colour 0 it is
// a picture panel that shows a still picture of the group where the group stood; with any other
// colour it is a shade filled with that colour over the rest of the page. A press reports by
// change message (a click on a shade ends the enlarged view). Parked at (-100, -100, 2, 2), with
// no picture, while not showing.
class GroupImg : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    explicit GroupImg (juce::uint32 fillColour);
    ~GroupImg() override;

    // Picture panel: shows a copy of the source image (unscaled) in the given area.
    void showImage (juce::Rectangle<int> area, const juce::Image& source);

    // Shows the panel in front of its siblings; hides it again after ms milliseconds when ms > 0.
    void showFor (int milliseconds);

    void hide();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

    const juce::uint32 fillColour;
    bool showing = false;
    juce::Image picture;

private:
    void park();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupImg)
};
