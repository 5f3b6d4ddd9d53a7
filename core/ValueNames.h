#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Value texts and name lists of the synthesizer. Everything here is a pure function of its
// arguments except the menus, which run modally through brevix::modalDriver().

//==============================================================================
// The display-kind rules behind ParameterTable::formatParameterValue. Kinds without a rule give
// "*/*"; a value outside a name list gives an empty text.
juce::String formatValueText (bool secondModel, int kind, int value);

// "C0".."G10" for keys 0..127 (no octave offset); empty outside 0..127.
juce::String noteName (int key);

//==============================================================================
// Oscillator waveform names: 0..127 on the first model, 0..138 on the second; empty elsewhere.
juce::String oscTypeNameFirstModel (int type);
juce::String oscTypeNameSecondModel (int type);
juce::String oscTypeName (bool secondModel, int type);

// Program category names 0..7 of a model; "*/*" for any other index.
juce::String categoryName (bool secondModel, int index);

//==============================================================================
// Label and maximum of the two oscillator controls for an oscillator type. The labels are shared
// strings, so storing them as parameter names never allocates.
juce::String ctrl1Label (bool secondModel, int type);
juce::String ctrl2Label (int type);
int ctrl1Max (bool secondModel, int type);
int ctrl2Max (int type);

//==============================================================================
// A new look with the system's pop-up menu colours. The caller owns it and deletes it after the
// menu has returned.
[[nodiscard]] juce::LookAndFeel_V2* createMenuLook();

// The category menu: ids 1..8 for categories 0..7 of the model. Returns the chosen id, 0 when
// dismissed.
int showCategoryMenu (bool secondModel, juce::Component* target);

// Shows a menu in the system's look attached to target (may be null) and returns the chosen id.
int showSystemMenu (juce::PopupMenu& menu, juce::Component* target);
