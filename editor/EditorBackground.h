#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The two pictures every editor panel copies its background from. Both are held by the device
// model, so they outlive one editor window.

// The editor background at the editor's size: the model's texture tiled every 200 pixels, shaded
// with the page gradient.
void buildEditorBackground (MidiCntrState& model, int width, int height);

// The same tiling without the gradient, behind a group shown enlarged.
void buildEnlargedViewBackground (MidiCntrState& model, int width, int height);

// Draws the piece of the picture that starts at sourceArea's position into (0, 0) at its own size.
// Where the picture does not reach, nothing is drawn (no stretching).
void drawPicturePiece (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> sourceArea);
