#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class BrevixAudioProcessor;

// The window the host shows. It holds the editor's content, a corner resizer and the size limits;
// the processor keeps no pointer to it, and any number of editors may come and go.
class BrevixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener
{
public:
    explicit BrevixAudioProcessorEditor (BrevixAudioProcessor& owner);
    ~BrevixAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    BrevixAudioProcessor& processor;
    std::unique_ptr<juce::Component> content;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrevixAudioProcessorEditor)
};
