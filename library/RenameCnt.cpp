/*
 * Builds the in-place rename bar: a full-width text field 24 pixels high, with Cancel at the left
 * and OK at the right edge of the row beneath it, all on black. The constructor does all the work,
 * and the box takes its final position and size only at its end.
 */
#include "RenameCnt.h"

#include "../widgets/WidgetFonts.h"

RenameCnt::RenameCnt (int x, int y, int width, const juce::String& initialText)
{
    okButton = std::make_unique<GlsBut> ("OK", okId);
    addAndMakeVisible (okButton.get());
    // OK sits flush with the right edge. For a width of 200, its left edge is at 150.
    okButton->setButtonBounds (width - 50, 26, 50, 18, true);

    cancelButton = std::make_unique<GlsBut> ("Cancel", cancelId);
    addAndMakeVisible (cancelButton.get());
    cancelButton->setButtonBounds (0, 26, 50, 18, true);

    nameEditor = std::make_unique<juce::TextEditor>();
    addAndMakeVisible (nameEditor.get());
    nameEditor->setMultiLine (false);
    nameEditor->setReturnKeyStartsNewLine (false);
    nameEditor->setReadOnly (false);
    nameEditor->setScrollbarsShown (false);
    nameEditor->setCaretVisible (true);
    nameEditor->setPopupMenuEnabled (true);
    nameEditor->setFont (brevix::arialFont (14.0f));
    nameEditor->setBounds (0, 0, width, 24);

    // Typing and pasting stop at 16 characters; the filter does not see setText, so the initial
    // text is cut here.
    nameEditor->setInputRestrictions (maxLength, {});
    nameEditor->setText (initialText.substring (0, maxLength), true);

    // A height of 50 covers the field (0 to 24) and the buttons (26 to 44), with a margin below.
    setBounds (x, y, width, boxHeight);
}

RenameCnt::~RenameCnt() = default;

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}
