#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one set of decoded images that the device model owns and the parameter controls, panel
// groups and keyboard keys draw from. Never shown. It starts empty: a plug-in that a host only
// loads, scans or renders with decodes no picture (and so starts none of the image cache's
// machinery, whose timer thread every instance would pay for at load and at close). The key
// pictures arrive with the first keyboard strip, the others with loadImages(), which the editor
// calls each time it builds its children. pageBackground and pagePicture are made at run time by
// the device model for the editor, from pageTile. The model outlives its editors: when the last
// one closes, releaseImages() lets go of everything.
//
// The members are public so that tests can put frame-coded pictures in their place.
class GlsResor : public juce::Component
{
public:
    GlsResor();
    ~GlsResor() override;

    // Decodes the eight editor pictures (through the image cache: a cached copy is reused).
    void loadImages();

    // Decodes the keyboard strip's key pictures again (the same cache rule).
    void loadKeyboardImage();

    // Decodes the key pictures when they are not there yet (a keyboard strip needs them to draw).
    void ensureKeyboardImages();

    // Lets go of every picture (the set is as it was at load).
    void releaseImages();

    juce::Image smallKnobImage;         // 4654 x 111: frames 76 x 76 at a 75-pixel pitch
    juce::Image selectorKnobImage;      // 1244 x 200: six frames 200 x 200 at a 200-pixel pitch
    juce::Image knobShadowImage;        // 110 x 110
    juce::Image switchOnImage;          // 74 x 29
    juce::Image switchOffImage;         // 74 x 29
    juce::Image fourStateImage;         // 80 x 110: frames 80 x 26, source y = state x 28
    juce::Image displayFrameImage;      // 212 x 82
    juce::Image pageBackground;         // editor size, made at run time
    juce::Image pagePicture;            // editor size, made at run time for the enlarged view
    juce::Image barImage;               // 239 x 33
    juce::Image whiteKeyUpImage;        // 25 x 152, RGB
    juce::Image whiteKeyDownImage;      // 25 x 152, RGB
    juce::Image blackKeyUpImage;        // 16 x 100
    juce::Image blackKeyDownImage;      // 16 x 100
    juce::Image pageTile;               // 200 x 200, the square of the page texture that is tiled
    bool pageTileOfSecondModel = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlsResor)
};
