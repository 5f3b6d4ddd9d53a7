#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "Plugin_Bank.h"
#include "../widgets/Buttons.h"
#include "../widgets/KeyPlayClass.h"
#include "../widgets/ListenerInterfaces.h"
#include "../widgets/WindowTools.h"

class BrevixAudioProcessor;
class Lib_Manager_Win;

// The library window's content: a dark title strip to drag the window by ("Zorvalin : " and the
// page name), the PRESET BANK page button, a close box, a keyboard grip (context 110) and a hint
// line, over the preset-bank page. DONE, Escape and the close box all send the close box's tool
// 122; whoever listens to the close box (the editor) decides what closing means.
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public KeyPlayListener,
                         public juce::ChangeBroadcaster
{
public:
    static constexpr int presetBankButtonId = 1218;
    static constexpr int doneId = 1201;
    static constexpr int gripContext = 110;
    static constexpr int escapeKey = 27;

    explicit Lib_Manager_Comp (BrevixAudioProcessor* processor);
    ~Lib_Manager_Comp() override;

    // Shows the preset-bank page (creating it the first time) on the host's current program.
    void showPresetBank();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Keys pressed while the list or a button holds the focus act as on the grip (key-ups too, so
    // the computer-key piano ends its notes).
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

    void libButtonClicked (LibBut* button, int buttonId) override;
    void libButtonEntered (LibBut* button, int buttonId) override;
    void libButtonExited (LibBut* button, int buttonId) override;

    void keyPlayIdle() override {}
    bool keyPlayCommand (int contextId, int key, bool shift, bool alt, bool ctrl, bool command) override;
    void keyPlayMouseDown (int x, int y) override;
    void keyPlayMouseUp (int, int) override {}
    void keyPlayMouseDrag (int x, int y) override;

    BrevixAudioProcessor* processor = nullptr;
    juce::String modeText;
    bool windowDragging = false;
    int dragStartX = 0, dragStartY = 0;
    int dragX = 0, dragY = 0;
    Lib_Manager_Win* window = nullptr;

    // Declared in reverse order of deletion: the page button goes first, the hint line last.
    std::unique_ptr<juce::Label> statusLabel;
    std::unique_ptr<KeyPlayClass> grip;
    std::unique_ptr<WinMovCan> closeBox;
    std::unique_ptr<Plugin_Bank> presetBankPage;
    std::unique_ptr<LibBut> presetBankButton;

private:
    void moveWindowBy (int dx, int dy);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};

//==============================================================================
// The library manager's desktop window: a frame without title bar or border around its content.
// Its owner (the editor) opens it with placeCentred and bringToFront, passes the close box's tools
// to applyWindowTool, hides it rather than deleting it, and deletes it when the owner closes.
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    static constexpr int defaultWidth = 1000;
    static constexpr int defaultHeight = 620;

    explicit Lib_Manager_Win (BrevixAudioProcessor* processor);
    ~Lib_Manager_Win() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    // No click reaches the window while this answers true (its owner is held by a box).
    bool hitTest (int x, int y) override;
    std::function<bool()> isHeld;

    // No frame: the window is exactly its content.
    juce::BorderSize<int> getBorderThickness() override     { return {}; }

    // Content and window 1000 x 620, centred on the screen.
    void placeCentred();

    // Always-on-top off and on, visible and frontmost.
    void bringToFront();

    // The title strip's tools: 120 minimise, 121 full screen on and off, 122 hide (the window
    // keeps its state); other tools nothing.
    void applyWindowTool (int tool);

    std::unique_ptr<Lib_Manager_Comp> content;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
