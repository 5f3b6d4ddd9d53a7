#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/Buttons.h"
#include "../widgets/ListenerInterfaces.h"
#include "GlsGrid.h"

class BrevixAudioProcessor;

// The bank view: a 390-pixel-wide panel beside the editor pages with the program grid of the
// device-bank mirror, eight category buttons that filter it, and the source buttons "FILE",
// "MIDI" and "PRESETS". It changes no data: a source button sets actionCode and sends one change
// message (the editor opens the matching menu); the grid reports straight to its GridListeners.
class BankComp : public juce::Component,
                 public glsbutListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int dataMenuAction = 890;          // "FILE"
    static constexpr int transferMenuAction = 891;      // "MIDI"
    static constexpr int factoryMenuAction = 201;       // "PRESETS"

    static constexpr int viewWidth = 390;
    static constexpr int viewTop = 100;
    static constexpr int gridTop = 120;

    explicit BankComp (BrevixAudioProcessor* processor);
    ~BankComp() override;

    // Places everything for an editor-page height (only the height is used): the view at
    // (0, 100, 390, height), the grid a whole number of 34-pixel rows high.
    void layout (int x, int y, int width, int height);

    // Back to all programs with no category lit; the editor calls it each time it opens the view.
    void showAllPrograms();

    // The category whose button is lit, -1 for none.
    int litCategory() const noexcept;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override     { return false; }
    void resized() override {}
    void glsButtonClicked (GlsBut* button, int buttonId) override;

    GlsGrid& getGrid() noexcept                         { return *grid; }

    BrevixAudioProcessor* processor;
    std::unique_ptr<GlsBut> fileButton;
    std::unique_ptr<GlsBut> midiButton;
    std::unique_ptr<GlsBut> presetsButton;
    std::unique_ptr<GlsGrid> grid;
    juce::OwnedArray<GlsBut> categoryButtons;
    int actionCode = 0;
    juce::Image borderTop, borderBottom;       // 594 x 30, drawn at half size
    juce::Image borderLeft, borderRight;       // 14 x 2, stretched

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};
