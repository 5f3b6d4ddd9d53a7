// The audio callback must cost next to nothing: compared with a processor that only passes audio
// through, and with a block full of host MIDI.

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/BrevixAudioProcessor.h"

namespace
{
    struct Juce
    {
        juce::ScopedJuceInitialiser_GUI init;
    };

    class PassThrough final : public juce::AudioProcessor
    {
    public:
        const juce::String getName() const override                    { return "pass"; }
        void prepareToPlay (double, int) override                       {}
        void releaseResources() override                                {}
        void processBlock (juce::AudioBuffer<float>& b, juce::MidiBuffer&) override
        {
            for (int c = getTotalNumInputChannels(); c < getTotalNumOutputChannels(); ++c)
                b.clear (c, 0, b.getNumSamples());
        }
        double getTailLengthSeconds() const override                    { return 0.0; }
        bool acceptsMidi() const override                               { return true; }
        bool producesMidi() const override                              { return true; }
        juce::AudioProcessorEditor* createEditor() override             { return nullptr; }
        bool hasEditor() const override                                 { return false; }
        int getNumPrograms() override                                   { return 1; }
        int getCurrentProgram() override                                { return 0; }
        void setCurrentProgram (int) override                           {}
        const juce::String getProgramName (int) override                { return {}; }
        void changeProgramName (int, const juce::String&) override      {}
        void getStateInformation (juce::MemoryBlock&) override          {}
        void setStateInformation (const void*, int) override            {}
    };

    template <typename Processor>
    void emptyBlock (benchmark::State& state)
    {
        Juce juce;
        Processor processor;
        const int samples = (int) state.range (0);
        processor.enableAllBuses();
        processor.setRateAndBufferSizeDetails (44100.0, samples);
        processor.prepareToPlay (44100.0, samples);

        juce::AudioBuffer<float> audio (2, samples);
        audio.clear();
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            processor.processBlock (audio, midi);
            benchmark::ClobberMemory();
        }
    }

    void brevixWith64HostEvents (benchmark::State& state)
    {
        Juce juce;
        BrevixAudioProcessor processor;
        processor.enableAllBuses();
        processor.setRateAndBufferSizeDetails (44100.0, 512);
        processor.prepareToPlay (44100.0, 512);

        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer events, midi;

        for (int i = 0; i < 64; ++i)
            events.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8) 100)
                                        : juce::MidiMessage::noteOff (1, 40 + i - 1), i * 8);

        midi.ensureSize (4096);

        for (auto _ : state)
        {
            midi = events;
            processor.processBlock (audio, midi);
        }
    }
}

BENCHMARK (emptyBlock<PassThrough>)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (emptyBlock<BrevixAudioProcessor>)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (brevixWith64HostEvents)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
