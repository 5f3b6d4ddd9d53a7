#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

// Driving and looking at widgets without a window: synthesized mouse events called straight into
// the component, painting into an image, pictures whose every frame or column has its own colour,
// and a probe that counts repaint requests.
namespace brevix::test
{
    // A mouse event at (x, y) in the component's coordinates.
    juce::MouseEvent mouseAt (juce::Component& c, int x, int y,
                              juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);

    juce::MouseEvent rightMouseAt (juce::Component& c, int x, int y);

    // mouseDown then mouseUp at the same point.
    void clickAt (juce::Component& c, int x, int y,
                  juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);

    void wheelAt (juce::Component& c, int x, int y, float deltaY);

    // The component (and its children) painted into an ARGB image of its size, at scale 1.
    juce::Image paintToImage (juce::Component& c);

    // A picture whose pixel (x, y) has colourAt (x, y).
    juce::Image codedImage (int width, int height, std::function<juce::Colour (int x, int y)> colourAt,
                            juce::Image::PixelFormat format = juce::Image::ARGB);

    // Distinct, easily told apart opaque colours for frame or column k.
    juce::Colour codeColour (int k);

    // True when the pixel is within `tolerance` of the colour in each of A, R, G, B.
    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                        int tolerance = 2);

    // Counts the repaint requests the component makes while the probe is attached. The component is
    // made visible (repaints of invisible components are dropped).
    class RepaintProbe
    {
    public:
        explicit RepaintProbe (juce::Component& c);
        ~RepaintProbe();

        int count() const noexcept      { return *counter; }
        void reset() noexcept           { *counter = 0; }

    private:
        juce::Component& component;
        std::shared_ptr<int> counter;
    };

    // Counts the change messages a broadcaster delivers (delivered at once by deliver()).
    class ChangeCounter final : public juce::ChangeListener
    {
    public:
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b)  { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override                                               { broadcaster.removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override         { ++count; }

        // Delivers what is pending and returns the number of deliveries so far.
        int deliver()
        {
            broadcaster.dispatchPendingMessages();
            return count;
        }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };
}
