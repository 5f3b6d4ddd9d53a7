#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "variant/BuildVariant.h"

namespace
{
    static_assert (brevix::isControlBuild, "these tests run against the control build");
    static_assert (! brevix::hasMidiClock);

    TEST (ControlBuild, SameHostSurfaceAsTheInstrument)
    {
        BrevixAudioProcessor processor;
        EXPECT_STREQ (brevix::deliverableName, "Zorvalin Brevix Control");
        EXPECT_EQ (processor.getNumPrograms(), 300);

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        EXPECT_EQ (processor.getNumParameters(), 1258);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
        processor.enableAllBuses();
        EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
        EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    }

    TEST (ControlBuild, HostMidiIsDiscarded)
    {
        BrevixAudioProcessor processor;
        processor.prepareToPlay (44100.0, 256);

        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::programChange (1, 5), 20);
        processor.processBlock (audio, midi);

        EXPECT_TRUE (midi.isEmpty());
        EXPECT_EQ ((int) processor.model.parameterTable.value[1000], 0);
    }
}
