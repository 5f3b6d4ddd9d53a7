#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "../widgets/Buttons.h"

// The progress box of bank transfers: a 384-pixel track that fills step by step, a line naming the
// current program and a CANCEL button, over a dark layer that covers the whole editor.
//
// The owner registers its glsbutListener with the CANCEL button and makes the box modal
// (showModal). CANCEL reaches the owner from inside the button's own listener walk, so the owner
// ends the transfer there and hands the box to an OverlayBin rather than deleting it at once.
class ProgBar : public juce::Component
{
public:
    static constexpr int cancelButtonId = 999;
    static constexpr int trackWidth = 384;
    static constexpr int trackHeight = 24;

    // maximumSteps: 100 for one bank, 300 for all banks.
    ProgBar (int maximumSteps, int overlayWidth, int overlayHeight);
    ~ProgBar() override;

    // Shows a step (clamped to minimum..maximum) and the status text.
    void setValue (int step, const juce::String& text);

    // Always on top, in front, visible and modal; it takes the keyboard focus once on screen.
    void showModal();

    // Invisible and out of the modal state.
    void hide();

    // Centres the box in a new overlay size (the editor was resized during a transfer).
    void layoutInArea (int overlayWidth, int overlayHeight);

    GlsBut* getCancelButton() const noexcept            { return cancelButton.get(); }
    void addCancelListener (glsbutListener* listener)   { cancelButton->addListener (listener); }

    // The width the fill shows for a step, 0..384.
    int fillWidthFor (int step) const noexcept;

    juce::String getStatusText() const                  { return statusLabel->getText(); }

    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override;

    int value = 0;
    int minimum = 0;
    int maximum = 0;
    std::unique_ptr<GlsBut> cancelButton;
    std::unique_ptr<juce::Label> statusLabel;
    std::unique_ptr<juce::TextButton> track;
    std::unique_ptr<juce::TextButton> fill;
    int boxX = 0, boxY = 0;
    int boxHeight = 40, boxWidth = 400;

private:
    int clampStep (int step) const noexcept;
    void placeChildren();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
