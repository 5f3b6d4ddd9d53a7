// The yardstick for load and close and for memory with the editor open: a JUCE instrument that
// does nothing, with a plain editor of the size the plug-ins' editor opens at (1000 x 902).

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    // An editor fixed at the same 1000 x 902 the plug-ins open at, which only fills itself black,
    // so memory figures compare editors of equal area.
    class EmptyEditor final : public juce::AudioProcessorEditor
    {
    public:
        explicit EmptyEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
        {
            setSize (1000, 902);
        }

        void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::black); }
    };

    class EmptyProcessor final : public juce::AudioProcessor
    {
    public:
        const juce::String getName() const override                 { return "Brevix Empty Bench"; }

        void prepareToPlay (double, int) override                   {}
        void releaseResources() override                            {}

        // Clears only the output channels that have no matching input; with a supported layout the
        // counts are equal (for example 2 and 2), so the loop runs zero times and the input passes
        // through unchanged.
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
                buffer.clear (channel, 0, buffer.getNumSamples());
        }

        // Only mono in to mono out or stereo in to stereo out is accepted; for example 0 inputs
        // and 2 outputs is rejected.
        bool isBusesLayoutSupported (const BusesLayout& layouts) const override
        {
            const auto in = layouts.getMainInputChannels();
            const auto out = layouts.getMainOutputChannels();
            return in == out && (out == 1 || out == 2);
        }

        double getTailLengthSeconds() const override                { return 0.0; }
        // The MIDI buffer is never touched in processBlock, so incoming events are left in it as
        // the block's MIDI output.
        bool acceptsMidi() const override                           { return true; }
        bool producesMidi() const override                          { return true; }

        // A new editor on each call; under JUCE's contract the caller takes ownership of it.
        juce::AudioProcessorEditor* createEditor() override         { return new EmptyEditor (*this); }
        bool hasEditor() const override                             { return true; }

        // A single unnamed program that cannot be switched or renamed, and the state methods below
        // save and restore nothing.
        int getNumPrograms() override                               { return 1; }
        int getCurrentProgram() override                            { return 0; }
        void setCurrentProgram (int) override                       {}
        const juce::String getProgramName (int) override            { return {}; }
        void changeProgramName (int, const juce::String&) override  {}

        void getStateInformation (juce::MemoryBlock&) override      {}
        void setStateInformation (const void*, int) override        {}
    };
}

// The factory JUCE's plug-in wrappers call to create the processor; each call returns a new
// instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyProcessor();
}
