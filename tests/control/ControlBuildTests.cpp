/*
 * Tests the control build of the plug-in against the host. It exposes the same programs,
 * parameters and stereo buses as the instrument, swallows host MIDI without applying or echoing
 * it, still passes on messages the plug-in queued itself, sends edits without the stored latency,
 * and keeps the latency and clock settings shared with instrument instances. The later tests use a
 * Studio harness whose backend records what the plug-in hands over for sending.
 */
#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "variant/BuildVariant.h"

namespace
{
    // These asserts stop the file from compiling in any other build, rather than letting the tests
    // fail there.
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
        // Buses must be enabled before the channel counts are checked.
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

        // Every event was consumed, so nothing passes through to the host.
        EXPECT_TRUE (midi.isEmpty());
        // The program change in the buffer left parameter 1000 at 0.
        EXPECT_EQ ((int) processor.model.parameterTable.value[1000], 0);
    }
}

#include "support/Studio.h"

using namespace brevix::test;

namespace
{
    void prepare (BrevixAudioProcessor& processor, double rate, int blockSize)
    {
        // The rate and block size are set before prepareToPlay, the same order a host uses.
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    // A track's notes into the control plug-in go nowhere: not to the synthesizer, not back out.
    TEST (ControlBuild, HostNotesReachNeitherTheSynthesizerNorTheHost)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        prepare (processor, 44100.0, 256);
        // Clearing the records here means only what these blocks cause is checked.
        studio.backend.clearRecords();

        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 1), 1);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 100), 2);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 3);
        processor.processBlock (audio, midi);

        // Nothing was held on the synthesizer, so a render that starts has nothing to end.
        processor.setNonRealtime (true);
        processor.processBlock (audio, midi);
        // Pushes out anything queued for sending, so an empty record below means nothing was
        // queued.
        processor.model.portObject->handOverRealtimeSends();

        EXPECT_TRUE (midi.isEmpty());
        EXPECT_TRUE (studio.backend.handedOver().empty());
        // The bank-select controller 32 did not change the bank.
        EXPECT_EQ ((int) processor.model.currentBank, 0);
    }

    // What the plug-in queued itself still reaches the host, spread over the block.
    TEST (ControlBuild, ProgramChangeFromTheSynthesizerStillReachesTheHost)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        prepare (processor, 44100.0, 256);

        studio.synth->sendToPlugin ({ 0xC0, 0x03 });
        // Waits until the program change has become three queued messages: bank select MSB, bank
        // select LSB and the program.
        ASSERT_TRUE (waitUntil ([&] { return hostQueue (processor.model).size() == 3; }));

        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor.processBlock (audio, midi);

        std::vector<Bytes> out;

        for (const auto metadata : midi)
            out.emplace_back (metadata.data, metadata.data + metadata.numBytes);

        // The host's note is gone, and the three queued messages come out in order on channel 1.
        EXPECT_EQ (out, (std::vector<Bytes> { { 0xB0, 0x00, 0x00 }, { 0xB0, 0x20, 0x00 }, { 0xC0, 0x03 } }));
    }

    // Whatever latency the instrument stored in the shared settings, the control build sends at once.
    TEST (ControlBuild, EditsGoOutAtOnceWhateverTheStoredLatency)
    {
        // The clock is fixed at 70000, so a due time with no added delay equals exactly that
        // value.
        ManualClock clock (70000);
        Studio studio;
        BrevixAudioProcessor processor;
        juce::Array<int> delays ({ 50, 50, 50, 50, 50, 50, 50 });
        // Stores latency mode 5 with 50 for each delay. The control build must ignore all of this.
        processor.model.setLatencySettings (5, delays);
        prepare (processor, 48000.0, 256);
        studio.backend.clearRecords();

        processor.parameterValueChanged (47, 90);
        processor.parameterValueChanged (1001, 90);
        processor.model.parameterEdited (48, 12);

        const auto handed = studio.backend.handedOver();
        ASSERT_EQ (handed.size(), 3u);

        // Every message is due at the current clock time, so no stored latency was added.
        for (const auto& m : handed)
            EXPECT_DOUBLE_EQ (m.due, 70000.0);

        processor.timerCallback();
    }

    TEST (ControlBuild, LatencyAndClockSettingsSurviveInTheSharedFile)
    {
        // What an instrument instance saved: the clock on, the latency marker, seven delays, mode 5.
        // (A control instance never writes these fields itself.)
        {
            // Building and destroying a model leaves the settings file for the next lines to load
            // and patch. The load assert fails if it does not.
            MidiCntrState model;
        }

        const auto file = testSettingsFolder().getChildFile ("Zorvalin_plugst.dat");
        juce::MemoryBlock record;
        ASSERT_TRUE (file.loadFileAsData (record));
        auto* bytes = static_cast<juce::uint8*> (record.getData());
        auto putInt = [bytes] (int at, juce::uint32 v)
        {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = (juce::uint8) (v >> (24 - 8 * i));
        };

        bytes[7] = 1;
        putInt (68, 333);

        // Writes 1 to 6 at offsets 172 to 192, so offset 176 holds 2, which is checked below.
        for (int i = 0; i < 6; ++i)
            putInt (172 + 4 * i, (juce::uint32) i + 1);

        putInt (196, 5);
        putInt (200, 7);
        ASSERT_TRUE (file.replaceWithData (record.getData(), record.getSize()));

        BrevixAudioProcessor processor;
        EXPECT_EQ (processor.model.getSettingsByte (7), 1);
        EXPECT_EQ (processor.model.getSettingsInt (176), 2);
        EXPECT_EQ (processor.model.getSettingsInt (196), 5);
        // Although the file holds a latency mode and delays, the control build reports no latency.
        EXPECT_EQ (processor.model.latencyForCurrentRate(), 0);
    }
}
