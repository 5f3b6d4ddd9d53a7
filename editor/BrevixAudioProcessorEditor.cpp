#include "BrevixAudioProcessorEditor.h"
#include "../core/BrevixAudioProcessor.h"

namespace
{
    // Stands in for the main component until the full editor is built.
    class EditorContent final : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff101214));
        }
    };
}

BrevixAudioProcessorEditor::BrevixAudioProcessorEditor (BrevixAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    auto& model = processor.model;

    content = std::make_unique<EditorContent>();
    addAndMakeVisible (*content);

    processor.addChangeListener (this);

    const int maxHeight = juce::jmax (298, (int) (model.maxZoom * 630.0f + 172.0f)) + 200;
    constrainer.setMinimumSize (454, 298);
    constrainer.setMaximumSize (2760, maxHeight);

    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizer);

    const int storedWidth = model.getSettingsInt (20);
    const int storedHeight = model.getSettingsInt (24);

    if (storedWidth < 100 || storedHeight < 100)
        setSize (model.getWindowWidth(), model.getWindowHeight());
    else
        setSize (storedWidth, storedHeight);
}

BrevixAudioProcessorEditor::~BrevixAudioProcessorEditor()
{
    processor.removeChangeListener (this);
}

void BrevixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void BrevixAudioProcessorEditor::resized()
{
    content->setBounds (getLocalBounds());
    resizer->setBounds (getWidth() - 16, getHeight() - 16, 16, 16);
}

void BrevixAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
}

// Defined here rather than with the rest of the processor, so that the core includes nothing
// from the editor above it.
juce::AudioProcessorEditor* BrevixAudioProcessor::createEditor()
{
    return new BrevixAudioProcessorEditor (*this);
}
