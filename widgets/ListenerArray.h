#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The listener list each reporting widget keeps of its own: listener pointers (not owned), each
// added at most once, guarded by the widget's own lock, called from the last added to the first.
//
// A listener may delete the sending widget (a dialog's OK button closes the dialog). The walk
// therefore runs over a copy taken under the lock, watches the sender through a SafePointer, and
// stops as soon as the sender is gone, so no listener is handed a dead sender and the sender never
// touches itself afterwards. A listener removed during the walk (by an earlier listener, which
// may have deleted it) is skipped. call() tells the caller whether the sender still exists.
template <typename ListenerType>
class ListenerArray
{
public:
    void add (ListenerType* listener)
    {
        if (listener == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
    }

    void remove (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.removeFirstMatchingValue (listener);
    }

    int size() const
    {
        const juce::ScopedLock sl (lock);
        return listeners.size();
    }

    juce::Array<ListenerType*> copy() const
    {
        const juce::ScopedLock sl (lock);
        return listeners;
    }

    bool contains (ListenerType* listener) const
    {
        const juce::ScopedLock sl (lock);
        return listeners.contains (listener);
    }

    // Calls callback (listener) on every listener, last added first, without holding the lock.
    // Returns false when the sender was deleted by one of the calls.
    template <typename Callback>
    bool call (juce::Component& sender, Callback&& callback) const
    {
        const auto snapshot = copy();
        juce::Component::SafePointer<juce::Component> alive (&sender);

        for (int i = snapshot.size(); --i >= 0;)
        {
            auto* listener = snapshot.getUnchecked (i);

            // One that an earlier listener of this walk removed is not called: it may be gone.
            if (! contains (listener))
                continue;

            callback (*listener);

            if (alive == nullptr)
                return false;
        }

        return true;
    }

private:
    juce::Array<ListenerType*> listeners;
    juce::CriticalSection lock;
};
