// The audio callback must cost next to nothing: compared with a processor that only passes audio
// through, both called through the base class as a host calls them, with 0 to 1,024 host events
// in a 512-sample block. Each round refills the host's buffer as a host does (the same work for
// both processors, in storage sized beforehand, so nothing allocates).

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "core/BrevixAudioProcessor.h"

namespace
{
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

    // n host events spread over 512 samples: note on and off in turn.
    juce::MidiBuffer hostEvents (int n)
    {
        juce::MidiBuffer events;

        for (int i = 0; i < n; ++i)
        {
            const int note = 36 + (i / 2) % 60;
            events.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                        : juce::MidiMessage::noteOff (1, note), (i * 512) / juce::jmax (1, n));
        }

        return events;
    }

    template <typename Processor>
    void block (benchmark::State& state)
    {
        brevix::bench::Juce juce;
        std::unique_ptr<juce::AudioProcessor> owned = std::make_unique<Processor>();

        // Called through the base class, as the host's wrapper calls it.
        juce::AudioProcessor* processor = owned.get();
        benchmark::DoNotOptimize (processor);

        processor->enableAllBuses();
        processor->setRateAndBufferSizeDetails (44100.0, 512);
        processor->prepareToPlay (44100.0, 512);

        const int n = (int) state.range (0);
        const auto events = hostEvents (n);
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        midi.ensureSize ((size_t) (n * 16 + 4096));

        for (auto _ : state)
        {
            // A linear copy into the storage sized beforehand (addEvents would search the buffer
            // for every event's place).
            midi.data.clearQuick();
            midi.data.addArray (events.data);

            processor->processBlock (audio, midi);

            benchmark::DoNotOptimize (audio.getWritePointer (0));
            benchmark::DoNotOptimize (midi.data.begin());
            benchmark::ClobberMemory();
        }

        state.SetItemsProcessed (state.iterations() * (juce::int64) n);
        processor->releaseResources();
    }
}

BENCHMARK_TEMPLATE (block, PassThrough)->Arg (0)->Arg (16)->Arg (64)->Arg (256)->Arg (1024)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (block, BrevixAudioProcessor)->Arg (0)->Arg (16)->Arg (64)->Arg (256)->Arg (1024)->Unit (benchmark::kMicrosecond);

BREVIX_BENCHMARK_MAIN();
