#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "../widgets/Buttons.h"
#include "../widgets/ListenerArray.h"
#include "../widgets/ListenerInterfaces.h"

// The editor's one message box: a line of text in a rounded black box with an OK button, over a
// translucent layer that covers the whole editor. It is modal from its construction and tells its
// msgListeners (message id, button id) when OK is released inside (or Return or Escape is pressed).
//
// The owner deletes the box on that call. The call comes from inside the OK button's own listener
// walk, so the owner hands the box to an OverlayBin (deleted on the next turn of the message loop);
// deleting it at once is survived too (every sender stops walking when it is gone).
class MsgCont : public juce::Component,
                public GlButListener
{
public:
    static constexpr int okButtonId = 1201;
    static constexpr int defaultBoxWidth = 460;
    static constexpr int defaultBoxHeight = 100;

    // Builds the box modal and visible over an overlay of the given size.
    MsgCont (const juce::String& text, int overlayWidth, int overlayHeight);
    ~MsgCont() override;

    void addListener (msgListener* listener)        { listeners.add (listener); }
    void removeListener (msgListener* listener)     { listeners.remove (listener); }

    // Centres the box in a new overlay size (the editor was resized while the box is up).
    void layoutInArea (int overlayWidth, int overlayHeight);

    // 1216 (released inside) tells the listeners; 1215 (pressed) is ignored.
    void glButtonEvent (int code, int buttonId) override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    juce::String getText() const                    { return textLabel->getText(); }

    bool modal = true;
    std::unique_ptr<juce::Label> textLabel;
    int boxX = 0, boxY = 0;
    int boxWidth = defaultBoxWidth, boxHeight = defaultBoxHeight;
    int messageId = 0;
    std::unique_ptr<GlBut> okButton;

private:
    void placeChildren();
    void notifyClosed (int buttonId);

    ListenerArray<msgListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsgCont)
};
