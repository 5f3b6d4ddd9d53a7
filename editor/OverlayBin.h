#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Closed overlays wait here until the message loop comes round again.
//
// A box closed from its own button (the message box's OK, the progress box's CANCEL) tells its
// owner while that button is still walking its listener list. Deleting the box right there would
// pull the button out from under its own loop, so the owner hands the box to the bin instead: the
// bin hides it, ends its modal state and takes it out of its parent at once, and deletes it on the
// next turn of the message loop (or when the bin itself goes).
class OverlayBin : private juce::AsyncUpdater
{
public:
    OverlayBin() = default;
    ~OverlayBin() override;

    // Takes the overlay out of sight now and deletes it later; the holder is left empty.
    // Nothing happens for an empty holder.
    template <typename ComponentType>
    void retire (std::unique_ptr<ComponentType>& holder)
    {
        take (std::unique_ptr<juce::Component> (holder.release()));
    }

    // Deletes every retired overlay now. Call it from the message loop, never from inside a
    // retired overlay's own callbacks (that is what the bin waits for).
    void deleteRetired();

    int size() const noexcept                           { return retired.size(); }
    bool holds (const juce::Component* c) const noexcept { return retired.contains (c); }

private:
    void take (std::unique_ptr<juce::Component> overlay);
    void handleAsyncUpdate() override;

    juce::OwnedArray<juce::Component> retired;

    JUCE_DECLARE_NON_COPYABLE (OverlayBin)
};

// The modal state of the editor's boxes (message box, progress box, about panel). A box holds only
// the editor it stands in: it covers that editor in front of every sibling, takes its keyboard
// focus, and the editor refuses what reaches it elsewhere (its corner, its library window) while
// the box is up. JUCE's own modal state is not used: every instance of the plug-in in a host shares
// it, so one editor's box would swallow every click in the others.
//
// An overlay made modal before it is on screen takes the keyboard focus as soon as it gets there
// (it calls takeFocusWhenShown from parentHierarchyChanged); grabbing the focus earlier would go
// nowhere.
namespace brevix::overlays
{
    void enterModalState (juce::Component& overlay);
    void leaveModalState (juce::Component& overlay);
    bool isModal (const juce::Component& overlay);
    void takeFocusWhenShown (juce::Component& overlay);
}
