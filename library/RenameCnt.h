#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/Buttons.h"

// A small bar for editing a program name in place: a one-line text field of at most 16 characters
// over "OK" and "Cancel". It only edits text; its opener listens to both buttons, reads the text on
// "OK", and hides and deletes the box on either.
class RenameCnt : public juce::Component
{
public:
    static constexpr int okId = 1111;
    static constexpr int cancelId = 1113;
    static constexpr int maxLength = 16;
    static constexpr int boxHeight = 50;

    RenameCnt (int x, int y, int width, const juce::String& initialText);
    ~RenameCnt() override;

    juce::String getText() const                { return nameEditor->getText(); }

    void paint (juce::Graphics& g) override;
    void resized() override {}

    std::unique_ptr<GlsBut> okButton;
    std::unique_ptr<GlsBut> cancelButton;
    std::unique_ptr<juce::TextEditor> nameEditor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
