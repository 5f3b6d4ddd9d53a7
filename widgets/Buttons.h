#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ListenerArray.h"
#include "ListenerInterfaces.h"

// The self-painting buttons of the bars, overlays, dialogs and library. Sizes are pixels at zoom
// 1.0; captions are "Arial" plain. Owners set the public fields directly after construction.

//==============================================================================
// Status and text button of the top bar and the overlays. Tells its glsbutListeners of a click
// (a release inside after a press). Style 0 draws a picture chosen by the height, style 1 is a
// flat toggle, other styles a flat button; in indicator mode it shows one of two lamp pictures.
class GlsBut : public juce::Component,
               public juce::SettableTooltipClient
{
public:
    GlsBut (const juce::String& caption, int buttonId);
    ~GlsBut() override;

    void setButtonBounds (int x, int y, int w, int h, bool apply);
    void setPosition (int x, int y);
    void setOn (bool shouldBeOn);

    void addListener (glsbutListener* listener)     { listeners.add (listener); }
    void removeListener (glsbutListener* listener)  { listeners.remove (listener); }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool indicatorMode = false;
    int x = 0, y = 0, w = 0, h = 0;
    bool on = false;
    juce::String caption;
    juce::Image offImage, onImage;              // 54 x 100 each, set by the owner
    int buttonId = 0;
    juce::uint32 lightColour = 0xff8c8e94;
    juce::uint32 shadowColour = 0xff101012;
    juce::uint32 faceColour = 0xff3a3c42;
    juce::uint32 downFaceColour = 0xff1a1b1e;
    juce::uint32 textColour = 0xff000000;
    juce::uint32 downTextColour = 0xffffffff;
    int style = 0;
    int imageHeight = 18;
    float fontHeight = 12.0f;
    bool pressed = false, hovered = false;
    juce::Image backgroundImage;

private:
    ListenerArray<glsbutListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlsBut)
};

//==============================================================================
// Push button that reports both press (code 1215) and release inside (a change message, then
// code 1216) to its GlButListeners. Mode 0 image-backed, 1 flat, 2 list row.
class GlBut : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    static constexpr int pressCode = 1215;
    static constexpr int releaseCode = 1216;

    GlBut (const juce::String& caption, int buttonId);
    ~GlBut() override;

    void setButtonBounds (int x, int y, int w, int h);
    void setPosition (int x, int y);

    void addListener (GlButListener* listener)      { listeners.add (listener); }
    void removeListener (GlButListener* listener)   { listeners.remove (listener); }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int x = 0, y = 0, w = 0, h = 0;
    bool selected = false;
    juce::String caption;
    int buttonId = 0;
    juce::uint32 lightColour = 0xff8c8e94;
    juce::uint32 shadowColour = 0xff101012;
    juce::uint32 faceColour = 0xff3a3c42;
    juce::uint32 downFaceColour = 0xff1a1b1e;
    juce::uint32 textColour = 0xff000000;
    juce::uint32 downTextColour = 0xffffffff;
    int mode = 0;
    int imageHeight = 18;
    float fontHeight = 12.0f;
    bool pressed = false, hovered = false;
    juce::Image backgroundImage;

private:
    ListenerArray<GlButListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlBut)
};

//==============================================================================
// Text button of the library dialogs: reports press, enter and exit to its LibButListeners.
class LibBut : public juce::Component
{
public:
    LibBut (const juce::String& caption, int buttonId, float fontHeight);
    ~LibBut() override;

    void setPosition (int x, int y);

    void addListener (LibButListener* listener)     { listeners.add (listener); }
    void removeListener (LibButListener* listener)  { listeners.remove (listener); }

    // Tells every listener of a press, as a mouse press does (owners simulate presses with it).
    void sendClick();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    juce::String caption;
    int buttonId = 0;
    float fontHeight = 12.0f;
    juce::Image bodyImage, capImage;                    // 200 x 48 and 10 x 48
    juce::Image highlightBodyImage, highlightCapImage;  // the same, lit
    bool highlighted = false;
    juce::String hintText;                              // the owner's hint line for this button

private:
    ListenerArray<LibButListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};

//==============================================================================
// Small LED switch with a caption; a press on the LED (x <= 19) toggles it and sends a change
// message.
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    SwitchLED (const juce::String& caption, float fontHeight);
    ~SwitchLED() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    juce::String caption;
    bool on = false;
    juce::uint32 captionColour = 0xfffefefe;
    float fontHeight = 12.0f;
    juce::Image ledImage;       // 28 x 9: dark LED at x 0, lit LED at x 15, each 14 x 9

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};

//==============================================================================
// Check box; a press toggles it and sends a change message. Its caption is drawn by the owner
// (paintLabel) unless captionInside is set.
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    Check_But();
    ~Check_But() override;

    void setCaption (const juce::String& text, int y, int width, float captionHeight);
    void setChecked (bool shouldBeChecked);
    void paintLabel (juce::Graphics& ownerGraphics);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool checked = false;
    juce::uint32 captionColour = 0xff000000;
    float captionHeight = 14.0f;
    bool captionInside = false;
    juce::String caption;
    bool pressed = false;
    juce::Image checkedImage, uncheckedImage, pressedImage;     // 20 x 11 each

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};
