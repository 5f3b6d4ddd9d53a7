/*
 * Checks the processor as a host sees it: its fixed name and counts, its single stereo bus, the
 * map between host parameter indices and internal parameter ids, and parameter names and texts.
 * Other tests cover program selection, where the host's first selection of the program it believes
 * current is skipped so that a restored edit buffer survives. A RecordingStateListener captures
 * the model's state events for those checks. The remaining tests check sample-rate indexing, that
 * audio passes through untouched and that editors open at a stored size and leave no listeners
 * behind.
 */
#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "support/EditorRig.h"
#include "support/RecordingStateListener.h"
#include "support/Waits.h"

// These tests call the JUCE index-based parameter API (getNumParameters, getParameterName(int),
// getParameterText(int)), which JUCE marks deprecated, so those warnings are silenced up to the
// matching end macro.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using brevix::test::RecordingStateListener;

namespace
{
    TEST (Processor, HostSurfaceNumbers)
    {
        BrevixAudioProcessor processor;
        EXPECT_EQ (processor.getName(), "Zorvalin Brevix");
        EXPECT_EQ (processor.getNumPrograms(), 300);
        // 1258 is the host count, even though the index map below still resolves indices up to
        // 1299.
        EXPECT_EQ (processor.getNumParameters(), 1258);
        EXPECT_TRUE (processor.acceptsMidi());
        EXPECT_TRUE (processor.producesMidi());
        EXPECT_FALSE (processor.isMidiEffect());
        EXPECT_FALSE (processor.supportsMPE());
        EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
        EXPECT_TRUE (processor.hasEditor());

        // One stereo bus each way; the plug-in wrapper enables them.
        EXPECT_EQ (processor.getBusCount (true), 1);
        EXPECT_EQ (processor.getBusCount (false), 1);
        processor.enableAllBuses();
        EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
        EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
        // Channel names are 1-based: input index 0 is named "1" and output index 1 is named "2".
        EXPECT_EQ (processor.getInputChannelName (0), "1");
        EXPECT_EQ (processor.getOutputChannelName (1), "2");
        EXPECT_EQ (processor.getLatencySamples(), 0);
    }

    TEST (Processor, StartValuesOfHostOnlyParameters)
    {
        BrevixAudioProcessor processor;
        const auto& table = processor.model.parameterTable;
        // Some host-only slots start at nonzero values: ids 1001 and 1017 at 100, 1020 at 63 and
        // 1266 at 8191. Slot 1002 starts at 0.
        EXPECT_EQ ((int) table.value[1001], 100);
        EXPECT_EQ ((int) table.value[1017], 100);
        EXPECT_EQ ((int) table.value[1020], 63);
        EXPECT_EQ ((int) table.value[1266], 8191);
        EXPECT_EQ ((int) table.value[1002], 0);
    }

    TEST (Processor, CurrentProgramIsNeverNegative)
    {
        BrevixAudioProcessor processor;
        // The model holds -1 until the first query. The getter clamps it and writes 0 back, so
        // reading the current program has a side effect.
        EXPECT_EQ ((int) processor.model.currentProgram, -1);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ ((int) processor.model.currentProgram, 0);

        // A negative request is not taken up, so the program stays 0.
        processor.setCurrentProgram (-4);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
    }

    // The host's own first selection names the program it believes current: only that one is
    // skipped (it must not replace a restored edit buffer); any other first choice is the user's.
    TEST (Processor, FirstSelectionOfTheCurrentProgramIsSkippedAnyOtherLoads)
    {
        {
            BrevixAudioProcessor processor;
            RecordingStateListener listener (processor.model);

            // On a fresh processor the first selection of program 0, the program it already
            // reports, emits nothing. The next selection of the same program emits the two events
            // of a real load.
            processor.setCurrentProgram (0);
            EXPECT_EQ (processor.getCurrentProgram(), 0);
            EXPECT_TRUE (listener.take().empty());

            processor.setCurrentProgram (0);
            EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x40000000, 0x50000000 }));

            // Negative input is still not taken up after the skip flag is spent.
            processor.setCurrentProgram (-3);
            EXPECT_EQ (processor.getCurrentProgram(), 0);
        }

        {
            BrevixAudioProcessor processor;
            RecordingStateListener listener (processor.model);

            // A first selection of a different program loads at once and uses up the skip flag.
            processor.setCurrentProgram (5);
            EXPECT_EQ (processor.getCurrentProgram(), 5);
            EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x40000000, 0x50000000 }));

            // The flag is used up: selecting the current program again loads it again.
            processor.setCurrentProgram (5);
            EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x40000000, 0x50000000 }));
        }

        {
            // After a restore the host selects the restored program: the restored edit buffer stays.
            BrevixAudioProcessor source;
            // The rename also makes program 12 current (see RenamingAProgramSelectsIt), so the
            // saved chunk carries 12 with parameter 47 at 3. The target's first selection of 12
            // must then keep that restored value.
            source.changeProgramName (12, "TWELVE");
            source.model.parameterTable.setValue (47, 3);
            juce::MemoryBlock chunk;
            source.getStateInformation (chunk);

            BrevixAudioProcessor target;
            target.setStateInformation (chunk.getData(), (int) chunk.getSize());
            target.setCurrentProgram (12);
            EXPECT_EQ ((int) target.model.parameterTable.value[47], 3);
        }
    }

    // A program of the preset bank that cannot be mistaken for the empty one construction loads.
    juce::Array<juce::uint8> recognisableProgram()
    {
        // The 316 zero bytes match the record size of one preset-bank program.
        juce::Array<juce::uint8> program;
        program.insertMultiple (0, 0, 316);
        const char* name = "PRESET FIVE ";

        // All 12 name characters are copied, trailing space included; the name is read back
        // untrimmed further down.
        for (int i = 0; i < 12; ++i)
            program.set (i, (juce::uint8) name[i]);

        // As signed bytes 0xF4 = 244 - 256 = -12, 0xC0 = -64 and 0x9C = -100. Bytes 296 and 297
        // combine low byte first into 44 + 1 * 256 = 300. These are the values asserted for ids
        // 20, 31, 229 and 221.
        program.set (20, 0xF4);    // TRANSPOSE -12
        program.set (28, 9);       // oscillator 1: Dual Saw, CTRL 1 signed
        program.set (31, 0xC0);    // CTRL 1 -64
        program.set (296, 44);     // TEMPO 300
        program.set (297, 1);
        program.set (305, 0x9C);   // SWING -100
        return program;
    }

    TEST (Processor, FirstSelectionOfTheCurrentProgramKeepsTheEditBufferAnotherLoadsThePreset)
    {
        BrevixAudioProcessor processor;
        auto& table = processor.model.parameterTable;
        const auto preset = recognisableProgram();
        processor.model.presetBank->setProgram (5, preset);

        // This snapshot of the edit buffer at construction must differ from the preset, or the
        // skip check below could not tell the two apart.
        const auto loadedAtConstruction = table.encodeProgram();
        ASSERT_NE (loadedAtConstruction, preset);

        // The first selection of the reported program is skipped. The edit buffer keeps its
        // construction content, whose name is device bank program 0 padded with spaces.
        processor.setCurrentProgram (0);
        EXPECT_EQ (table.encodeProgram(), loadedAtConstruction);
        EXPECT_EQ (table.currentProgramName().trimEnd(), processor.model.deviceBank->getProgramName (0));

        // Selecting another program loads preset 5 into the table, and encodeProgram gives back
        // the exact 316 input bytes.
        processor.setCurrentProgram (5);
        EXPECT_EQ (table.currentProgramName(), "PRESET FIVE ");
        EXPECT_EQ ((int) table.value[20], -12);
        EXPECT_EQ ((int) table.value[31], -64);
        EXPECT_EQ ((int) table.value[221], 300);
        EXPECT_EQ ((int) table.value[229], -100);
        // Parameter 31's long name depends on the oscillator type loaded into id 28 from byte 28.
        EXPECT_EQ (table.getLongName (31), "DETUNE");
        EXPECT_EQ (table.encodeProgram(), preset);

        // The program chunk carries the loaded record.
        juce::MemoryBlock chunk;
        processor.getCurrentProgramStateInformation (chunk);
        // The program chunk is 344 bytes: a 28-byte lead followed by the 316-byte record at offset
        // 28.
        ASSERT_EQ (chunk.getSize(), 344u);
        EXPECT_EQ (juce::MemoryBlock (chunk.begin() + 28, 316), juce::MemoryBlock (preset.begin(), 316));
    }

    struct TextCase { int id; int value; const char* name; const char* text; };

    // What the host shows for program parameters: short names that follow the oscillator type and
    // texts of each parameter's display kind.
    TEST (Processor, ProgramParameterNamesAndTexts)
    {
        BrevixAudioProcessor processor;
        auto& table = processor.model.parameterTable;
        // Names and texts depend on the secondModel flag, so the test stops if fresh settings did
        // not set it.
        ASSERT_TRUE ((bool) table.secondModel);   // fresh settings choose the second model

        const TextCase cases[] = {
            { 13, 1, "VOICE MODE", "Layer" },      { 14, 16, "TIMBRE B CHANNEL", "Glb" },
            { 15, 60, "SPLIT KEY", "C5" },         { 17, 2, "SWITCH", "3 Voice" },
            { 20, -12, "TRANSPOSE", "-12" },       { 28, 138, "OSC TYPE", "Mic In" },
            { 31, 100, "GAIN", "100" },            { 32, 0, "", "0" },
            { 55, 64, "PANPOT", "CNT" },           { 69, 35, "FREQUENCY", "1.13 kHz" },
            { 52, 47, "KEYB TRACK", "+0.97" },     { 23, -48, "LFO2 & JS+Y", "-1200 ct" },
            { 79, 0, "DESTINATION", "0ff" },       { 184, 3, "REV/DLY SW", "Timbre A+B " },
            { 221, 300, "TEMPO", "300 bpm" },      { 233, 2, "KEY RESPONSE", "Deep" },
        };

        for (const auto& c : cases)
        {
            // Values are set in case order, so id 28 is already at type 138 when id 31 is read.
            // That order is why 31 is named "GAIN" here.
            table.setValue (c.id, c.value);
            const int hostIndex = processor.hostIndexForParameterId (c.id);
            ASSERT_GE (hostIndex, 0) << c.id;
            EXPECT_EQ (processor.getParameterName (hostIndex), juce::String (c.name)) << c.id;
            EXPECT_EQ (processor.getParameterText (hostIndex), juce::String (c.text)) << c.id;
        }

        // Switching the oscillator off leaves CTRL 1 its short caption.
        table.setValue (28, 0);
        EXPECT_EQ (processor.getParameterName (processor.hostIndexForParameterId (31)), "CNTR1");
    }

    TEST (Processor, RenamingAProgramSelectsIt)
    {
        BrevixAudioProcessor processor;
        RecordingStateListener listener (processor.model);

        // Renaming also makes program 7 current, but emits only the first of the two events a load
        // sends.
        processor.changeProgramName (7, "My Lead");
        EXPECT_EQ (processor.getProgramName (7), "My Lead");
        EXPECT_EQ (processor.getCurrentProgram(), 7);
        EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x40000000 }));

        // The skip flag is still set: the host's first selection only records.
        EXPECT_TRUE ((bool) processor.model.skipFirstSelection);
    }

    struct NameCase { int id; const char* name; };

    TEST (Processor, ParameterNamesByParameterId)
    {
        BrevixAudioProcessor processor;

        // Controller names follow the id: 1010 + n is "CC# n" (1137 = 1010 + 127), and 1138 + n is
        // "AT# n" (1265 = 1138 + 127). Ids 1003 and 500 have no name.
        const NameCase cases[] = {
            { 1000, "PROGRAM" }, { 1001, "VOLUME" }, { 1002, "PAN" }, { 1003, "" },
            { 1010, "CC# 0" }, { 1011, "MOD WHEEL" }, { 1012, "CC# 2" }, { 1017, "VOLUME" },
            { 1020, "CC# 10" }, { 1137, "CC# 127" }, { 1138, "AT# 0" }, { 1140, "AT# 2" },
            { 1265, "AT# 127" }, { 1266, "PITCHBEND" }, { 1267, "CHANNELPRESS" }, { 500, "" },
        };

        for (const auto& c : cases)
        {
            const int hostIndex = processor.hostIndexForParameterId (c.id);
            ASSERT_GE (hostIndex, 0) << c.id;
            EXPECT_EQ (processor.getParameterName (hostIndex), juce::String (c.name)) << c.id;
        }

        // Host indices 0..2 reach the same slots as 994..996.
        EXPECT_EQ (processor.getParameterName (0), "PROGRAM");
        // Host index 1 reaches the same slot as 995, id 1001.
        EXPECT_EQ (processor.getParameterName (1), "VOLUME");
        EXPECT_EQ (processor.getParameterName (1003), "CC# 3");   // id 1013: later map steps win
        // 1258 equals the parameter count, so it and -1 fall outside the range and give empty
        // names.
        EXPECT_EQ (processor.getParameterName (1258), "");
        EXPECT_EQ (processor.getParameterName (-1), "");
    }

    TEST (Processor, ShortNameWinsOverLongName)
    {
        BrevixAudioProcessor processor;
        auto& table = processor.model.parameterTable;
        // An empty short name falls back to the long name.
        table.setNames (20, "TRANSPOSE LONG", "TRANSP");
        table.setNames (21, "DETUNE LONG", "");

        EXPECT_EQ (processor.getParameterName (processor.hostIndexForParameterId (20)), "TRANSP");
        EXPECT_EQ (processor.getParameterName (processor.hostIndexForParameterId (21)), "DETUNE LONG");
    }

    TEST (Processor, ParameterTexts)
    {
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        // The program parameter's text is the zero-padded three-digit number plus the device
        // bank's name. The preset bank's name for 123 is never used.
        model.deviceBank->setProgramName (0, "MIRROR ZERO");
        model.deviceBank->setProgramName (123, "MIRROR 123");
        model.presetBank->setProgramName (123, "PRESET 123");

        model.parameterTable.setValue (1000, 0);
        EXPECT_EQ (processor.getParameterText (0), "000 MIRROR ZERO");
        model.parameterTable.setValue (1000, 123);
        EXPECT_EQ (processor.getParameterText (0), "123 MIRROR 123");
        EXPECT_EQ (processor.getParameterText (994), "123 MIRROR 123");

        model.parameterTable.setValue (1001, 99);
        EXPECT_EQ (processor.getParameterText (1), "99");
        // Pitch bend shows its raw value. Ids 1005 and 600 have no text.
        EXPECT_EQ (processor.getParameterText (processor.hostIndexForParameterId (1266)), "8191");
        EXPECT_EQ (processor.getParameterText (processor.hostIndexForParameterId (1005)), "");
        EXPECT_EQ (processor.getParameterText (processor.hostIndexForParameterId (600)), "");
    }

    struct MapCase { int hostIndex; int id; };

    TEST (Processor, HostIndexToParameterId)
    {
        BrevixAudioProcessor processor;
        // Worked map: host 0..6 add 1000, host 7..999 add 6 (so 994 gives 1000 again), and host
        // 1000..1299 add 10. Host 1300 and above map to -1.
        const MapCase cases[] = { { 0, 1000 }, { 2, 1002 }, { 6, 1006 }, { 7, 13 }, { 227, 233 },
                                  { 228, 234 }, { 993, 999 }, { 994, 1000 }, { 996, 1002 }, { 999, 1005 },
                                  { 1000, 1010 }, { 1257, 1267 }, { 1258, 1268 }, { 1299, 1309 },
                                  { 1300, -1 }, { 1999, -1 } };

        for (const auto& c : cases)
            EXPECT_EQ (processor.parameterIdForHostIndex (c.hostIndex), c.id) << c.hostIndex;
    }

    TEST (Processor, ParameterIdToHostIndex)
    {
        BrevixAudioProcessor processor;
        // Reverse map: ids below 13 have no host index. Ids 13..1009 subtract 6, so 1000 goes to
        // 994 rather than to 0, and 1010..1309 subtract 10. Anything higher gives -1.
        const MapCase cases[] = { { -1, 0 }, { -1, 12 }, { 7, 13 }, { 227, 233 }, { 228, 234 },
                                  { 994, 1000 }, { 996, 1002 }, { 1003, 1009 }, { 1000, 1010 },
                                  { 1257, 1267 }, { 1299, 1309 }, { -1, 1310 }, { -1, 1999 } };

        for (const auto& c : cases)
            EXPECT_EQ (processor.hostIndexForParameterId (c.id), c.hostIndex) << c.id;
    }

    struct RateCase { double rate; int index; };

    TEST (Processor, SampleRateIndex)
    {
        BrevixAudioProcessor processor;
        // Only the six exact rates get indices 1..5 (44100 gets 0). Any other rate, even 47999,
        // falls back to index 0, while the model still stores the raw rate.
        const RateCase cases[] = { { 44100, 0 }, { 48000, 1 }, { 88200, 2 }, { 96000, 3 }, { 176400, 4 },
                                   { 192000, 5 }, { 22050, 0 }, { 47999, 0 }, { 32000, 0 } };

        for (const auto& c : cases)
        {
            processor.updateSampleRate (c.rate);
            EXPECT_EQ ((int) processor.model.sampleRateIndex, c.index) << c.rate;
            EXPECT_EQ ((double) processor.model.sampleRate, c.rate);
        }
    }

    TEST (Processor, ConstructionAndDestructionPostNothingAndQueueNoHostMidi)
    {
        // Held in a unique_ptr so that reset() runs the destructor inside the test, where its
        // effects can still fail the test.
        auto processor = std::make_unique<BrevixAudioProcessor>();
        EXPECT_TRUE (processor->model.hostOut.isEmpty());
        EXPECT_FALSE (processor->model.isTimerRunning());
        EXPECT_FALSE (processor->isTimerRunning());

        // A block with empty MIDI must come back with no MIDI queued for the host.
        processor->prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        EXPECT_TRUE (midi.isEmpty());
        processor->releaseResources();
        processor.reset();
    }

    TEST (Processor, AudioPassesThroughUnchanged)
    {
        BrevixAudioProcessor processor;
        // The buses are enabled so both buffer channels are real bus channels. The exact float
        // comparison below shows each sample is left untouched.
        processor.enableAllBuses();
        processor.prepareToPlay (48000.0, 64);

        juce::AudioBuffer<float> audio (2, 64);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                audio.setSample (ch, i, (float) (ch * 100 + i) * 0.001f);

        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (audio.getSample (ch, i), (float) (ch * 100 + i) * 0.001f);
    }

    TEST (Processor, EditorsComeAndGo)
    {
        // On a 1920 x 1040 display the first editor starts from the fallback 1000 x 700; its first
        // zoom step, taken while it is built, makes and stores 1000 x 902 (top bar, pages,
        // keyboard), which the next editors take from the record.
        brevix::test::ScopedDisplay display (1920, 1040);
        // Settings 20 and 24 hold the stored width and height. Each editor is destroyed at the end
        // of its loop pass, before the next one is made.
        BrevixAudioProcessor processor;

        for (int i = 0; i < 3; ++i)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), 1000);
            EXPECT_EQ (editor->getHeight(), 902);
            // Posted messages are run so that any later resize would show; the height must still
            // be 902 afterwards.
            brevix::test::settle();
            EXPECT_TRUE (brevix::test::runPostedMessages (3));
            EXPECT_EQ (editor->getHeight(), 902);
            EXPECT_EQ (processor.model.getSettingsInt (20), 1000);
            EXPECT_EQ (processor.model.getSettingsInt (24), 902);
        }

        // Every editor's state listeners must be gone once all three editors have been destroyed.
        EXPECT_TRUE (processor.model.stateListeners.isEmpty());
    }
}

// Closes the warning suppression opened at the top of the file.
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
