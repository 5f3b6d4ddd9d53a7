#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One-line text boxes that paint themselves.

//==============================================================================
// Status label: optional background and border, one text; a click inside sends a change message.
// The owner sets its bounds and font height (it does not scale).
class GlsLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    GlsLabel();
    ~GlsLabel() override;

    void setup (const juce::String& text, const juce::String& fontName, float height);
    void setColours (juce::uint32 background, juce::uint32 border);
    void setText (const juce::String& newText);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Usable before setup: white, centred, plain 12-pixel text, no frame.
    int frameMode = 0;                  // 0 text only, 1 background, 2 background and border
    float textHeight = 12.0f;
    juce::uint32 textColour = 0xffffffff;
    juce::String fontName;
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;
    juce::uint32 backgroundColour = 0xff000000;
    juce::uint32 borderColour = 0xff9f9f9f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlsLabel)
};

//==============================================================================
// Heading or list label on a solid background; the owner sets text and textColour directly and
// repaints. The text box is 20 pixels high whatever the label's height.
class SimpleLabel : public juce::Component
{
public:
    SimpleLabel (float fontHeight, int backgroundColour, int fontStyleFlags, int justification);
    ~SimpleLabel() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::uint32 backgroundColour;
    juce::uint32 textColour = 0xffffffff;
    float fontHeight;
    int fontStyle;
    int justification;
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};
