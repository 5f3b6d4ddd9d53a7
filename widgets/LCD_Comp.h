#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BrevixAudioProcessor;

// The display in the style of the synthesizer's LCD: program number, name line, information line
// and five coloured tags over a 258 x 71 picture. In the top bar a click posts the "display
// clicked" state event; in the write dialog a click records which half was clicked and sends a
// change message.
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int leftHalf = 2;
    static constexpr int rightHalf = 3;

    LCD_Comp (BrevixAudioProcessor* processor, bool clickPostsEvent);
    ~LCD_Comp() override;

    void setProgramNumber (int n);
    void setScaledPosition (int x, int y, float s);
    void setContent (int programNumber, int value, const juce::String& nameLine, const juce::String& infoLine,
                     const juce::String& tag1, const juce::String& tag2, const juce::String& tag3,
                     const juce::String& tag4, const juce::String& tag5);
    void setNameLine (const juce::String& text);
    void setInfoLine (int value, const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;

    BrevixAudioProcessor* processor;
    const bool clickPostsEvent;
    int clickedHalf = leftHalf;
    juce::String nameLine;
    int programNumber = 0;
    int value = 0;
    float scale = 1.0f;
    juce::String programNumberText;
    juce::String infoLine;
    juce::String tags[5];
    juce::Image background;         // 516 x 142, drawn at half size

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
