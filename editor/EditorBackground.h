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

//==============================================================================
// What a picture built anew at another size drops of what was painted from the old one, for every
// road that builds one: the editor's resize (fitEditorBackground) and the enlarged view following
// its pages (fitEnlargedViewBackground, with EditorPanel's snapshot). The new picture is the old
// one wherever both reach (one texture for the editor's life, the gradient fixed to the editor's
// origin), so a kept picture is wrong only where it shows what the old one did not reach: black.
// It is dropped when part of it that can be seen (`seen`, in the editor's coordinates) lay outside
// the old picture's area, and only then; a narrowing drops nothing.
// A group that moves over the same picture is another matter: GroupClass::moved paints it again.
bool showsWhatTheOldPictureLacked (juce::Rectangle<int> seen, juce::Rectangle<int> oldPicture);

// The editor background at the editor's size, built anew when it has another. Of the pictures kept
// under the editor, those of the panel groups that paint from it are dropped by the rule above
// (the top bar's group, whose place never changes, above all); the envelopes paint their own
// gradient and the chooser is see-through, so theirs hold nothing of it.
void fitEditorBackground (MidiCntrState& model, juce::Component& editor);

// The picture behind an enlarged group, built anew only when it does not reach the pages' far
// corner in the editor (a larger one serves as it is). The page groups that paint from it are
// dropped by the rule above. Returns the area the picture had before.
juce::Rectangle<int> fitEnlargedViewBackground (MidiCntrState& model, juce::Component& pages);
