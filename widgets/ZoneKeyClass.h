#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
// The miniature 128-key strip in group 0 that shows where the split key lies: the keys from the
// split key upward are shaded. Display only; never rescaled.
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();
    ~ZoneKeyClass() override;

    void setSplitKey (int note);
    void paint (juce::Graphics& g) override;

    int splitKey = 0;
    float scale = 1.0f;
    juce::Image keysImage;      // 269 x 18, lowest note at the left

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};

// The x position of a note on the strip at zoom 1.0: 25 pixels per octave.
int noteToZoneX (int note);
