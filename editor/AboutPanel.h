#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about panel: the program's picture and its version line over a dark layer that covers the
// whole editor. Any click on it (and Escape) asks to be closed with a change message; the owner
// closes and deletes it then.
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster
{
public:
    static constexpr int defaultBoxWidth = 600;
    static constexpr int defaultBoxHeight = 460;

    explicit AboutPanel (const juce::String& versionText);
    ~AboutPanel() override;

    // Places the box in an editor of that size and takes the whole of it; brings the panel to the
    // front.
    void layoutInArea (int width, int height);

    // In front, visible and modal; it takes the keyboard focus once on screen.
    void showModal();

    // "Version 1.0.0  - March 25, 2025 " for the version "1.0.0".
    juce::String versionLine() const;

    // Where the version line is centred, in the panel's coordinates.
    juce::Rectangle<int> versionArea() const    { return { boxLeft + 400, boxTop + 210, 300, 30 }; }

    // The component that gets the keys first while the panel holds the focus (its owner's key
    // handler); Escape that it does not take still asks for the panel to be closed.
    void setKeyTarget (juce::Component* target)     { keyTarget = target; }

    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override;

    int boxLeft = 0;
    int boxHeight = defaultBoxHeight;
    int boxTop = 0;
    int boxWidth = defaultBoxWidth;
    juce::String version;
    juce::Image picture;        // 733 x 363

private:
    juce::Component::SafePointer<juce::Component> keyTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
