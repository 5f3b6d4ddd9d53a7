#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "QueuedWindowEvents.h"

class BrevixAudioProcessor;
class MainComp;

// The window the host shows: a thin shell that owns the main component, a corner resizer with its
// size limits and the tooltip window, and follows the height the main component reports. The
// processor keeps no pointer to it, and any number of editors may come and go.
class BrevixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener
{
public:
    static constexpr int minimumWidth = 454;
    static constexpr int minimumHeight = 298;
    static constexpr int cornerSize = 16;

    explicit BrevixAudioProcessorEditor (BrevixAudioProcessor& owner);
    ~BrevixAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void setScaleFactor (float newScale) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MainComp& mainComponent() const noexcept                        { return *mainComp; }
    const juce::ComponentBoundsConstrainer& limits() const noexcept { return constrainer; }

private:
    void keepWindowPaintBuffer();

    // How long after its last paint a window surely still has its paint buffer (it keeps one
    // three seconds).
    static constexpr juce::uint32 paintBufferSafeMs = 1000;
    juce::uint32 lastPainted = 0;

    BrevixAudioProcessor& processor;
    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltipWindow;
    QueuedWindowEvents queuedWindowEvents;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrevixAudioProcessorEditor)
};
