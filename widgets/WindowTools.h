#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ListenerArray.h"
#include "ListenerInterfaces.h"

class MidiCntrState;

//==============================================================================
// The library window's close box: a 17 x 15 glyph that tells its winToolListeners tool 122 on any
// release after a press on it.
class WinMovCan : public juce::Component
{
public:
    static constexpr int minimiseTool = 120;
    static constexpr int fullSizeTool = 121;
    static constexpr int closeTool = 122;

    WinMovCan();
    ~WinMovCan() override;

    void addListener (winToolListener* listener)    { listeners.add (listener); }
    void removeListener (winToolListener* listener) { listeners.remove (listener); }

    void sendTool (int tool);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::Image toolsImage;         // 54 x 30; the close glyph is (36, 0, 17, 15)

private:
    ListenerArray<winToolListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};

//==============================================================================
// The top bar's menu button: three bars; every release sends a change message with click code 128.
class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster,
                     public juce::SettableTooltipClient
{
public:
    static constexpr int clickedCode = 128;

    explicit AppSetBarBut (MidiCntrState* model);
    ~AppSetBarBut() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseUp (const juce::MouseEvent& e) override;

    MidiCntrState* model;
    int clickCode = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};
