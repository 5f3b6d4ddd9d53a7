#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events made through a component's own desktop window: they reach whatever lies under the
// point (the child in front, transforms and always-on-top siblings included), as a user's do.
namespace brevix::test
{
    class WindowMouse
    {
    public:
        // Puts the component on the desktop for the life of this object.
        explicit WindowMouse (juce::Component& c) : window (c)
        {
            window.addToDesktop (0);
            window.setVisible (true);
        }

        ~WindowMouse()      { window.removeFromDesktop(); }

        void press (juce::Point<int> at)    { send (at, juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<int> at)  { send (at, juce::ModifierKeys()); }

        void click (juce::Point<int> at)
        {
            press (at);
            release (at);
        }

        // Pressed at one point, moved with the button down to the other, released there.
        void drag (juce::Point<int> from, juce::Point<int> to)
        {
            press (from);
            send (from + (to - from) / 2, juce::ModifierKeys::leftButtonModifier);
            send (to, juce::ModifierKeys::leftButtonModifier);
            release (to);
        }

        // The component a press at the point goes to.
        juce::Component* under (juce::Point<int> at) const  { return window.getComponentAt (at); }

    private:
        void send (juce::Point<int> at, juce::ModifierKeys mods)
        {
            if (auto* peer = window.getPeer())
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                        0.0f, 0.0f, time += 20);
        }

        juce::Component& window;
        juce::int64 time = juce::Time::currentTimeMillis();
    };
}
