#pragma once

#include <juce_graphics/juce_graphics.h>

// The pictures compiled into the plug-in (resources/*.png, drawn by tools/make_artwork.py).
// Each call decodes through JUCE's image cache keyed by the address of the embedded data, so a
// picture is decoded once while anyone holds it and later calls share the same pixels.
namespace brevix::images
{
    juce::Image decodeEmbedded (const void* data, int size);

    // Shared image set (GlsResor)
    juce::Image smallKnob();            // 4654 x 111, frames 76 x 76 at a 75-pixel pitch
    juce::Image selectorKnob();         // 1244 x 200, six frames 200 x 200 at a 200-pixel pitch
    juce::Image knobShadow();           // 110 x 110
    juce::Image switchOn();             // 74 x 29
    juce::Image switchOff();            // 74 x 29
    juce::Image fourState();            // 80 x 110, frames 80 x 26 at a 28-pixel vertical pitch
    juce::Image displayFrame();         // 212 x 82
    juce::Image valueBar();             // 239 x 33
    juce::Image whiteKeyUp();           // 25 x 152, RGB
    juce::Image whiteKeyDown();         // 25 x 152, RGB
    juce::Image blackKeyUp();           // 16 x 100
    juce::Image blackKeyDown();         // 16 x 100

    // Buttons
    juce::Image buttonFaceForHeight (int height);   // 100 x 16, 18, 20 or 22 by the button height
    juce::Image libButtonBody();        // 200 x 48
    juce::Image libButtonCap();         // 10 x 48
    juce::Image libButtonBodyLit();     // 200 x 48
    juce::Image libButtonCapLit();      // 10 x 48
    juce::Image switchLed();            // 28 x 9: dark LED at x 0, lit LED at x 15
    juce::Image checkBoxChecked();      // 20 x 11
    juce::Image checkBoxUnchecked();    // 20 x 11
    juce::Image checkBoxPressed();      // 20 x 11
    juce::Image categoryOff();          // 54 x 100
    juce::Image categoryOn();           // 54 x 100

    // Displays, lists, bars and window tools
    juce::Image lcdBackground();        // 516 x 142
    juce::Image listRow();              // 240 x 62
    juce::Image listThumb();            // 14 x 31
    juce::Image zoomStrip();            // 50 x 14
    juce::Image scrollTexture();        // 153 x 18
    juce::Image windowTools();          // 54 x 30, the close glyph at (36, 0, 17, 15)
    juce::Image closeBox();             // 30 x 30

    // Keyboard strip and panels
    juce::Image gripBar();              // 100 x 20
    juce::Image wheelFrame();           // 81 x 206
    juce::Image wheelStrip();           // 1888 x 200, 35 frames 55 x 200 at a 54-pixel pitch
    juce::Image numberBox();            // 27 x 13
    juce::Image octaveKeys();           // 269 x 18
    juce::Image zoneKeys();             // 269 x 18
    juce::Image envelopeFrame();        // 690 x 208

    // Page texture of a model: 756 x 1008 (first model, or second when secondModel is set).
    // Decoded afresh at each call, outside the cache: the pages keep one square of it.
    juce::Image pageTexture (bool secondModel);

    // MIDI setup
    juce::Image rateSliderNormal();     // 200 x 18: arrow ends at x 0..18 and 182..200, lit track between
    juce::Image rateSliderPressed();    // 200 x 18: the same with both arrow ends pressed
    // Preset bank
    juce::Image presetListThumb();      // 25 x 43
    // Bank view
    juce::Image gridRowTexture();       // 516 x 142, rows cut from (40, 40) on
    juce::Image bankBorderTop();        // 594 x 30, drawn at half size
    juce::Image bankBorderBottom();     // 594 x 30, drawn at half size
    juce::Image bankBorderLeft();       // 14 x 2, stretched
    juce::Image bankBorderRight();      // 14 x 2, stretched
    // Top bar
    juce::Image topBarPlaque();         // 200 x 67

    // Overlays
    juce::Image aboutPicture();         // 733 x 363
}
