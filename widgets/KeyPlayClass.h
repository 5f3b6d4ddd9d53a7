#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ListenerArray.h"
#include "ListenerInterfaces.h"

class MidiCntrState;

// The keyboard grip: a small strip that holds the computer keyboard's focus. Key presses become
// 8-bit key codes offered to its KeyPlayListeners with its context id (0 on the keyboard strip,
// 110 in the library window); Shift with a key nobody took plays the computer-key piano, and every
// key-state change lets the piano end the notes whose letters are up. After a handled key it shows
// the piano's info text for 750 ms. Its own mouse presses, drags and releases go to the listeners
// in the parent's coordinates, so the owner can use it as a drag handle.
class KeyPlayClass : public juce::Component,
                     public juce::Timer
{
public:
    static constexpr int textShowMs = 750;

    KeyPlayClass (MidiCntrState* model, int context);
    ~KeyPlayClass() override;

    void addListener (KeyPlayListener* listener)    { listeners.add (listener); }

    // Offers a key to every listener (last added first, all of them); true when any took it.
    bool sendKeyCommand (int key, bool shift, bool alt, bool ctrl, bool cmd);

    // Turns a key press into a key command or a piano key; true when somebody used it.
    bool translateKey (const juce::KeyPress& key);

    void showText (const juce::String& text);

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override {}
    void focusLost (FocusChangeType cause) override;
    void parentHierarchyChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void timerCallback() override;

    MidiCntrState* model = nullptr;
    juce::uint32 backgroundColour = 0x000A0A0A;
    juce::uint32 textColour = 0xFFFFFFFF;
    float fontHeight = 12.0f;
    juce::String shownText;
    int contextId = 0;                  // the editor sets the strip's grip to the open panel's id

private:
    void releaseHeldComputerKeys();

    ListenerArray<KeyPlayListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};
