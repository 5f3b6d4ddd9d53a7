/*
 * Defers deletion of closed overlays: take hides the overlay, removes its modal mark, detaches it
 * from its parent and keeps it in retired, and an async update deletes the list on the next
 * message-loop turn. The modal mark is a property on each component, so a box is modal only for
 * its own editor.
 */
#include "OverlayBin.h"

OverlayBin::~OverlayBin()
{
    cancelPendingUpdate();
    retired.clear (true);
}

void OverlayBin::take (std::unique_ptr<juce::Component> overlay)
{
    if (overlay == nullptr)
        return;

    overlay->setVisible (false);
    brevix::overlays::leaveModalState (*overlay);

    if (auto* parent = overlay->getParentComponent())
        parent->removeChildComponent (overlay.get());

    retired.add (overlay.release());
    triggerAsyncUpdate();
}

void OverlayBin::deleteRetired()
{
    cancelPendingUpdate();

    // An overlay's destructor might retire another one; take the list out first.
    juce::OwnedArray<juce::Component> doomed;
    // Swapping empties retired before any destructor runs, so an overlay retired during the clear
    // lands in the fresh list and waits for its own update.
    doomed.swapWith (retired);
    doomed.clear (true);
}

void OverlayBin::handleAsyncUpdate()
{
    deleteRetired();
}

//==============================================================================
namespace brevix::overlays
{
    namespace
    {
        const juce::Identifier modalMark { "brevixHoldsItsEditor" };
    }

    void enterModalState (juce::Component& overlay)
    {
        if (isModal (overlay))
            return;

        overlay.getProperties().set (modalMark, true);
        takeFocusWhenShown (overlay);
    }

    void leaveModalState (juce::Component& overlay)
    {
        overlay.getProperties().remove (modalMark);
    }

    bool isModal (const juce::Component& overlay)
    {
        return overlay.getProperties().contains (modalMark);
    }

    void takeFocusWhenShown (juce::Component& overlay)
    {
        if (isModal (overlay) && overlay.isShowing() && ! overlay.hasKeyboardFocus (true))
            overlay.grabKeyboardFocus();
    }
}
