// What the host sees while it plays: parameters and gestures, the audio block's MIDI roads and the
// clock, driven as a host drives the processor, with the simulated synthesizer on the other end.

#include <gtest/gtest.h>
#include <cmath>

#include "core/BrevixAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/Studio.h"
#include "support/Waits.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    // What the host is told: gesture begins and ends and value changes, per host index.
    struct HostListener final : public juce::AudioProcessorListener
    {
        // Each callback appends one entry to the log, so tests can count by kind and host index in
        // the order the processor made the calls. A value entry keeps the normalised value; begins
        // and ends store 0.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            log.push_back ({ 'v', index, value });
        }

        // Whole-processor changes are not recorded, because only per-parameter traffic matters to
        // these tests.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            log.push_back ({ 'b', index, 0.0f });
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            log.push_back ({ 'e', index, 0.0f });
        }

        // Counts the entries that match both kind and host index. For example, countOf ('b', i) is
        // the number of gesture begins reported for index i.
        int countOf (char kind, int index) const
        {
            int n = 0;

            for (auto& e : log)
                n += (e.kind == kind && e.index == index) ? 1 : 0;

            return n;
        }

        struct Entry { char kind; int index; float value; };
        std::vector<Entry> log;
    };

    // A play head the test moves.
    struct TestPlayHead final : public juce::AudioPlayHead
    {
        // Builds a fresh PositionInfo from the public fields on every call, so a change to ppq or
        // playing between blocks is seen by the next block.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            info.setIsPlaying (playing);
            return info;
        }

        // Starts at 120 bpm and stopped. At 120 bpm one second is two quarter notes, which is why
        // tests advance ppq by samples * 2 / rate.
        double bpm = 120.0, ppq = 0.0;
        bool playing = false;
    };

    // As a host does: tell the rate, then prepare.
    void prepare (BrevixAudioProcessor& processor, double rate, int blockSize)
    {
        // Sets the rate and block size before prepareToPlay, in the order a host uses.
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    // The block, then what it left for the output's sender handed over at once.
    void runBlock (BrevixAudioProcessor& processor, juce::MidiBuffer& midi, int numSamples = 512)
    {
        // Uses a cleared stereo buffer, since these tests look only at MIDI.
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        processor.processBlock (audio, midi);
        // Hands sends queued by the block to the output's sender right away, so the backend can be
        // inspected without waiting on another thread.
        processor.model.portObject->handOverRealtimeSends();
    }

    // Copies each event's bytes in buffer order. When positions is given, each event's sample
    // position is appended at the same index.
    std::vector<Bytes> messagesOf (const juce::MidiBuffer& buffer, std::vector<int>* positions = nullptr)
    {
        std::vector<Bytes> result;

        for (const auto metadata : buffer)
        {
            result.emplace_back (metadata.data, metadata.data + metadata.numBytes);

            if (positions != nullptr)
                positions->push_back (metadata.samplePosition);
        }

        return result;
    }

    // The 15-byte parameter changes the synthesizer heard, as (page, index, value).
    std::vector<std::array<int, 3>> parameterChangesHeard (SimulatedZorvalin& synth)
    {
        std::vector<std::array<int, 3>> changes;

        for (const auto& m : synth.received())
        {
            // Counts only 15-byte SysEx with 0x41 at byte 6 as parameter changes; controllers,
            // bank selects and other traffic are skipped.
            if (m.size() == 15 && m[0] == 0xF0 && m[6] == 0x41)
            {
                // Reads the value as 21 bits in three 7-bit bytes, low byte first. For example,
                // bytes 0x2C 0x02 0x00 give 44 + 2 * 128 = 300.
                int v = m[11] + 128 * m[12] + 16384 * m[13];

                // Bit 20 marks a negative value. For example, 0x7F 0x7F 0x7F give 0x1FFFFF, and
                // minus 0x200000 that is -1.
                if (v >= 0x100000)
                    v -= 0x200000;

                // Page and index are 14-bit numbers split into low and high 7-bit bytes, so page 8
                // arrives as bytes 8, 0.
                changes.push_back ({ m[7] + 128 * m[8], m[9] + 128 * m[10], v });
            }
        }

        return changes;
    }

    //==========================================================================
    struct WriteCase { int hostIndex; float x; int stored; float readBack; };

    TEST (HostParameters, WritesRoundHalfToEvenAndStayInRange)
    {
        // Each case writes a normalised value and checks both the stored integer and what
        // getParameter returns. For TRANSPOSE, 0.5 lands at -48 + 0.5 * 96 = 0. For the 0..2 slot,
        // 0.25 and 0.75 give 0.5 and 1.5, which round to their even neighbours 0 and 2. TEMPO
        // writes below its minimum or outside 0..1 are held at 20 or 300.
        const WriteCase cases[] = {
            { 14, 0.5f, 0, 0.5f },       // id 20 TRANSPOSE -48..48
            { 14, 0.0f, -48, 0.0f },
            { 14, 1.0f, 48, 1.0f },
            { 7, 0.25f, 0, 0.0f },       // id 13, maximum 2: 0.5 rounds to 0
            { 7, 0.75f, 2, 1.0f },       // 1.5 rounds to 2
            { 215, 0.0f, 20, 20.0f / 300.0f },   // id 221 TEMPO 20..300: never below 20
            { 215, 1.5f, 300, 1.0f },    // beyond 1 from a careless host
            { 215, -0.5f, 20, 20.0f / 300.0f },
        };

        for (const auto& c : cases)
        {
            // Uses a fresh processor per case, so one case's write cannot carry into the next.
            BrevixAudioProcessor processor;
            const int id = processor.parameterIdForHostIndex (c.hostIndex);
            processor.setParameter (c.hostIndex, c.x);
            EXPECT_EQ ((int) processor.model.parameterTable.value[id], c.stored) << c.hostIndex << " " << c.x;
            EXPECT_FLOAT_EQ (processor.getParameter (c.hostIndex), c.readBack) << c.hostIndex << " " << c.x;
        }
    }

    TEST (HostParameters, BothProgramIndicesAddressTheProgramSlot)
    {
        BrevixAudioProcessor processor;
        processor.model.programChangeAsAutomation = false;

        // Host indices 0 and 994 both reach id 1000, normalised over 299. A write of 10 / 299
        // through one index stores 10 and reads back the same through the other.
        processor.setParameter (0, 10.0f / 299.0f);
        EXPECT_EQ ((int) processor.model.parameterTable.value[1000], 10);
        EXPECT_FLOAT_EQ (processor.getParameter (994), 10.0f / 299.0f);

        processor.setParameter (994, 20.0f / 299.0f);
        EXPECT_EQ ((int) processor.model.parameterTable.value[1000], 20);
        EXPECT_FLOAT_EQ (processor.getParameter (0), 20.0f / 299.0f);

        // Index 1258 reads back 0. The writes to it and to -1 carry no expectation except that the
        // calls return.
        EXPECT_EQ (processor.getParameter (1258), 0.0f);
        processor.setParameter (1258, 0.5f);
        processor.setParameter (-1, 0.5f);
    }

    // A hidden oscillator control has a maximum of 0: announcing it must not hand the host a NaN.
    TEST (HostParameters, ZeroRangeGivesNoNaN)
    {
        BrevixAudioProcessor processor;
        HostListener host;
        processor.addListener (&host);

        auto& table = processor.model.parameterTable;
        table.setValue (28, 0);   // oscillator 1 off: CTRL 1 (id 31) has maximum 0
        ASSERT_EQ ((float) table.maximum[31], 0.0f);

        // Announces a change of 5 while the slot's maximum is 0. The timer callback then closes
        // the gesture, so begin, value and end entries are all logged before the NaN check.
        processor.parameterValueChanged (31, 5);
        processor.timerCallback();

        for (auto& e : host.log)
            EXPECT_FALSE (std::isnan (e.value));

        EXPECT_FALSE (std::isnan (processor.getParameter (processor.hostIndexForParameterId (31))));
        processor.removeListener (&host);
    }

    TEST (HostParameters, AKnobTurnIsOneGesture)
    {
        BrevixAudioProcessor processor;
        HostListener host;
        processor.addListener (&host);
        const int hostIndex = processor.hostIndexForParameterId (47);   // CUTOFF

        // One second of turning, a change every 50 ms: the gesture timer restarts at each change.
        for (int step = 0; step < 20; ++step)
        {
            // Each change restarts the 200 ms gesture timer, so no end is sent while changes come
            // faster than that.
            processor.parameterValueChanged (47, 20 + step * 5);
            EXPECT_TRUE (processor.isTimerRunning());
            EXPECT_EQ (processor.getTimerInterval(), 200);
        }

        // A single turn gives one begin, one value per change and, until the timer fires, no end.
        EXPECT_EQ (host.countOf ('b', hostIndex), 1);
        EXPECT_EQ (host.countOf ('v', hostIndex), 20);
        EXPECT_EQ (host.countOf ('e', hostIndex), 0);

        // The callback ends the open gesture once. A second call finds no gesture open and reports
        // nothing.
        processor.timerCallback();   // 200 ms after the last change
        EXPECT_EQ (host.countOf ('e', hostIndex), 1);
        processor.timerCallback();
        EXPECT_EQ (host.countOf ('e', hostIndex), 1);

        // Host-only values begin and end around the single change.
        const int modWheel = processor.hostIndexForParameterId (1011);
        // Id 1011 gets no timer-held gesture: its single change is wrapped in a begin and an end
        // at once.
        processor.parameterValueChanged (1011, 64);
        EXPECT_EQ (host.countOf ('b', modWheel), 1);
        EXPECT_EQ (host.countOf ('e', modWheel), 1);

        processor.removeListener (&host);
    }

    TEST (HostParameters, OpenGesturesEndWithTheProcessor)
    {
        // The listener is declared before the processor, so it still exists when the processor is
        // destroyed and reports the end.
        HostListener host;
        auto processor = std::make_unique<BrevixAudioProcessor>();
        processor->addListener (&host);
        processor->parameterValueChanged (47, 30);
        const int hostIndex = processor->hostIndexForParameterId (47);
        // Destroying the processor with a gesture open reports exactly one end for it.
        processor.reset();
        EXPECT_EQ (host.countOf ('e', hostIndex), 1);
    }

    //==========================================================================
    TEST (HostRoads, AutomationReachesTheSynthesizer)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        // Clears what the synthesizer received after the processor is made, so only the four
        // writes below are counted.
        studio.synth->clearReceived();

        processor.setParameter (processor.hostIndexForParameterId (47), 100.0f / 127.0f);   // CUTOFF, page 2 index 31
        processor.setParameter (processor.hostIndexForParameterId (20), 0.25f);             // TRANSPOSE -24
        processor.setParameter (processor.hostIndexForParameterId (221), 0.0f);             // TEMPO, clamped to 20
        processor.setParameter (processor.hostIndexForParameterId (1001), 64.0f / 127.0f);  // VOLUME as controller 7

        // Waits for four deliveries: three parameter-change SysEx and one controller. The
        // controller is not parsed as a change, hence only three entries.
        ASSERT_TRUE (studio.backend.waitForDelivered (4));
        const auto changes = parameterChangesHeard (*studio.synth);
        ASSERT_EQ (changes.size(), 3u);
        // CUTOFF 100/127 arrives as 100 and TRANSPOSE 0.25 as -48 + 0.25 * 96 = -24. TEMPO 0
        // arrives as its minimum 20, on page 8 index 1.
        EXPECT_EQ (changes[0], (std::array<int, 3> { 2, 31, 100 }));
        EXPECT_EQ (changes[1], (std::array<int, 3> { 2, 4, -24 }));
        EXPECT_EQ (changes[2], (std::array<int, 3> { 8, 1, 20 }));
        EXPECT_EQ (studio.synth->controllerValue (7), 64);
    }

    TEST (HostRoads, ValueFromTheSynthesizerIsAnnouncedNotSentBack)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        HostListener host;
        processor.addListener (&host);
        studio.synth->clearReceived();

        // The turn travels from the synthesizer through the backend to the model, so the message
        // loop runs until the table shows it.
        studio.synth->turnKnob (2, 34, 40);   // id 50, LFO1 MOD INT
        ASSERT_TRUE (runMessageLoopUntil ([&] { return (int) processor.model.parameterTable.value[50] == 40; }));

        const int hostIndex = processor.hostIndexForParameterId (50);
        // A change from the synthesizer opens a gesture and announces one value, just as an edit
        // does.
        EXPECT_EQ (host.countOf ('b', hostIndex), 1);
        EXPECT_EQ (host.countOf ('v', hostIndex), 1);

        // Closes the gesture and lets sends settle. No parameter change goes back, because the
        // value came from the synthesizer.
        processor.timerCallback();
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (parameterChangesHeard (*studio.synth).empty());
        processor.removeListener (&host);
    }

    // The synthesizer's value is its own, also where the slot's range (which follows the oscillator
    // type) says otherwise: stored as received, announced clamped to 0..1, never sent back.
    TEST (HostRoads, AValueOutsideTheSlotsRangeIsStoredAsReceivedAndNotSentBack)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        HostListener host;
        processor.addListener (&host);
        auto& table = processor.model.parameterTable;

        // Oscillator 1 off: its CTRL 1 (id 31, page 2 index 15) has the maximum 0.
        table.setValue (28, 0);
        // The slot already holds 10 while its maximum is 0, so it is outside its range before the
        // receive.
        table.setValue (31, 10);
        ASSERT_EQ (table.maximum[31], 0.0f);
        studio.synth->clearReceived();

        // Page 2 index 15 is turned to 50, well beyond the slot's maximum of 0.
        studio.synth->turnKnob (2, 15, 50);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return host.countOf ('v', processor.hostIndexForParameterId (31)) == 1; }));

        // The received 50 is stored untouched and lastReceived stays at noneReceived, so no echo
        // mark remains to block a later edit.
        EXPECT_EQ ((int) table.value[31], 50);
        EXPECT_EQ ((int) table.lastReceived[31], ParameterTable::noneReceived);

        for (auto& e : host.log)
            if (e.kind == 'v')
                EXPECT_TRUE (e.value >= 0.0f && e.value <= 1.0f) << e.value;

        processor.timerCallback();
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (parameterChangesHeard (*studio.synth).empty()) << "nothing goes back to the synthesizer";

        // The next edit goes out as usual.
        processor.parameterValueChanged (31, 0);
        ASSERT_TRUE (waitUntil ([&] { return parameterChangesHeard (*studio.synth).size() == 1; }));
        processor.timerCallback();
        processor.removeListener (&host);
    }

    // Name characters and the category (ids 0..12) have no host parameter: a change from the
    // synthesizer is stored in the table and shown, and leaves no echo mark behind to swallow a
    // later edit.
    TEST (HostRoads, NameCharactersAndCategoryFromTheSynthesizerAreStored)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        auto& table = model.parameterTable;
        // Records the state events the model posts, so the test can check that both slots were
        // reported.
        RecordingStateListener events (model);

        // Starts from values that differ from what the synthesizer will send, so the wait below
        // sees the change.
        table.setValue (0, 'A');
        table.setValue (12, 1);
        studio.synth->turnKnob (0, 0, 'Q');     // the first name character
        studio.synth->turnKnob (0, 12, 3);      // the category
        ASSERT_TRUE (runMessageLoopUntil ([&] { return (int) table.value[0] == 'Q' && (int) table.value[12] == 3; }));

        // The received character appears in the program name at once.
        EXPECT_EQ (table.currentProgramName().substring (0, 1), "Q");
        EXPECT_EQ ((int) table.lastReceived[0], ParameterTable::noneReceived);
        EXPECT_EQ ((int) table.lastReceived[12], ParameterTable::noneReceived);

        const auto posted = events.take();
        // parameterChanged + id is the event for one slot; one is expected for slot 0 and one for
        // slot 12.
        EXPECT_NE (std::find (posted.begin(), posted.end(), StateEvents::parameterChanged + 0u), posted.end());
        EXPECT_NE (std::find (posted.begin(), posted.end(), StateEvents::parameterChanged + 12u), posted.end());

        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (parameterChangesHeard (*studio.synth).empty());

        // The synthesizer's program moves on ('Z' decoded); an edit of the character to 'Q' is sent.
        table.setValue (0, 'Z');
        table.setValue (0, 'Q');
        // An edit to the same 'Q' the synthesizer sent earlier must still be sent, because no mark
        // of that receive was kept.
        processor.model.parameterEdited (0, 'Q');
        ASSERT_TRUE (waitUntil ([&] { return parameterChangesHeard (*studio.synth).size() == 1; }));
        EXPECT_EQ (parameterChangesHeard (*studio.synth)[0], (std::array<int, 3> { 0, 0, 'Q' }));
    }

    TEST (HostRoads, ProgramChangeFromTheSynthesizerReachesTheHostOutput)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        // Runs a first block so the processor is prepared and running before the synthesizer sends
        // anything.
        prepare (processor, 44100.0, 512);
        juce::MidiBuffer midi;
        runBlock (processor, midi);

        // Sends bank select LSB 1, then program change 5. The model stores 1 * 100 + 5 - 1 = 104
        // and queues four messages for the host: the LSB as received, then MSB 0, LSB 1 and
        // program 5.
        studio.synth->sendToPlugin ({ 0xB0, 0x20, 0x01 });
        studio.synth->sendToPlugin ({ 0xC0, 0x05 });
        ASSERT_TRUE (waitUntil ([&] { return hostQueue (processor.model).size() == 4; }));
        EXPECT_EQ ((int) processor.model.parameterTable.value[1000], 104);

        // The next block delivers the queued messages to the host's MIDI, in arrival order.
        midi.clear();
        runBlock (processor, midi);
        EXPECT_EQ (messagesOf (midi), (std::vector<Bytes> { { 0xB0, 0x20, 0x01 }, { 0xB0, 0x00, 0x00 },
                                                            { 0xB0, 0x20, 0x01 }, { 0xC0, 0x05 } }));
    }

    TEST (HostRoads, HostBankSelectAndProgramChangeSelectAProgram)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        prepare (processor, 44100.0, 512);
        studio.synth->clearReceived();

        juce::MidiBuffer midi;
        // Adds bank select LSB 2 at sample 0 and program change 5 at sample 10 in one block,
        // selecting slot 2 * 100 + 5 - 1 = 204.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 2), 0);
        midi.addEvent (juce::MidiMessage::programChange (1, 5), 10);
        runBlock (processor, midi);

        EXPECT_EQ ((int) processor.model.currentBank, 2);
        EXPECT_EQ ((int) processor.model.parameterTable.value[1000], 204);
        EXPECT_TRUE (midi.isEmpty()) << "the selection is not echoed to the host";

        // Only the selection's own bank select and program change reach the synthesizer.
        ASSERT_TRUE (studio.backend.waitForDelivered (3));
        // Waiting for sends to settle, not just for three deliveries, also shows that nothing
        // extra follows the three.
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_EQ (studio.synth->received(), (std::vector<Bytes> { { 0xB0, 0x00, 0x00 }, { 0xB0, 0x20, 0x02 }, { 0xC0, 0x05 } }));

        // A program number beyond the bank selects nothing and keeps the edit buffer.
        const auto before = processor.model.parameterTable.encodeProgram();
        midi.clear();
        // Bank 3 with program 0, taken as 1, would be slot 300, past the last slot 299. The slot
        // number and the whole encoded edit buffer stay as they were.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 3), 0);
        midi.addEvent (juce::MidiMessage::programChange (1, 0), 1);
        runBlock (processor, midi);
        EXPECT_EQ ((int) processor.model.parameterTable.value[1000], 204);
        EXPECT_EQ (processor.model.parameterTable.encodeProgram(), before);
    }

    struct LatencyCase { double rate; int delay; };

    TEST (HostRoads, HostMidiIsForwardedWithTheLatencyOfTheSampleRate)
    {
        // Each rate selects one entry of the delay list set below; 22050 and 44100 both take the
        // first entry, 10.
        const LatencyCase cases[] = { { 96000, 40 }, { 22050, 10 }, { 44100, 10 }, { 48000, 20 }, { 192000, 60 } };

        for (const auto& c : cases)
        {
            // The manual clock stands at 50000, so a delay d makes the note due at 50000 + d.
            ManualClock clock (50000);
            Studio studio;
            BrevixAudioProcessor processor;
            juce::Array<int> delays ({ 10, 20, 30, 40, 50, 60, 70 });
            // Installs the latency settings with seven delays; each case's rate picks the expected
            // one.
            processor.model.setLatencySettings (5, delays);
            prepare (processor, c.rate, 256);
            // Clears records from preparing, so only the block's note is counted.
            studio.backend.clearRecords();

            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            runBlock (processor, midi, 256);

            const auto handed = studio.backend.handedOver();
            // The note on is handed over exactly once, unchanged, with its due time moved by the
            // rate's delay.
            ASSERT_EQ (handed.size(), 1u) << c.rate;
            EXPECT_EQ (handed[0].bytes, (Bytes { 0x90, 60, 100 }));
            EXPECT_DOUBLE_EQ (handed[0].due, 50000.0 + c.delay) << c.rate;
        }
    }

    TEST (HostRoads, QueueIsSpreadOverTheBlock)
    {
        ManualClock clock (1000);
        BrevixAudioProcessor processor;
        prepare (processor, 44100.0, 512);

        // Queues three controllers at clock times 1000, 1005 and 1010.
        processor.model.queueHostController (1, 1, 1);
        clock.set (1005);
        processor.model.queueHostController (1, 1, 2);
        clock.set (1010);
        processor.model.queueHostController (1, 1, 3);

        juce::MidiBuffer midi;
        std::vector<int> positions;
        runBlock (processor, midi, 512);
        messagesOf (midi, &positions);
        // The block places them in queue order and keeps their spacing: offsets 0, 5 and 10 land
        // at samples 0, 233 and 465, all inside the 512-sample block.
        EXPECT_EQ (positions, (std::vector<int> { 0, 233, 465 }));

        // One message lands at the start; a block of no samples keeps the queue for the next one.
        processor.model.queueHostController (1, 7, 9);
        midi.clear();
        runBlock (processor, midi, 0);
        EXPECT_TRUE (midi.isEmpty());
        positions.clear();
        runBlock (processor, midi, 64);
        // The controller queued before the empty block comes out once, unchanged.
        EXPECT_EQ (messagesOf (midi, &positions), (std::vector<Bytes> { { 0xB0, 0x07, 0x09 } }));
        EXPECT_EQ (positions, (std::vector<int> { 0 }));
    }

    TEST (HostRoads, QueueKeepsItsOrderAcrossTheCounterWrap)
    {
        // The clock starts 0x80 = 128 ticks before the 32-bit counter wraps. Steps of 40 leave 8
        // ticks after the third step, so messages 4..7 are queued with small times.
        ManualClock clock (0xFFFFFF80u);
        BrevixAudioProcessor processor;

        for (int i = 0; i < 8; ++i)
        {
            processor.model.queueHostController (1, 1, i);
            clock.advance (40);   // wraps after the fourth
        }

        juce::MidiBuffer midi;
        runBlock (processor, midi, 512);
        const auto messages = messagesOf (midi);
        ASSERT_EQ (messages.size(), 8u);

        // Each message's data byte is its queue index, which shows the wrapped times did not sort
        // later messages ahead of earlier ones.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (messages[(size_t) i][2], i);
    }

    TEST (HostRoads, HostMidiBecomesDisplayEvents)
    {
        BrevixAudioProcessor processor;
        EventLog events (processor.model);

        juce::MidiBuffer midi;
        // Sends pitch wheel at maximum, a note on, a note on with velocity 0, controller 1 and
        // controller 7, each at its own sample.
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 0x3FFF), 0);
        midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 90), 1);
        midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 0), 2);
        midi.addEvent (juce::MidiMessage::controllerEvent (3, 1, 77), 3);
        midi.addEvent (juce::MidiMessage::controllerEvent (3, 7, 77), 4);
        runBlock (processor, midi);

        // Five messages give four events: the velocity-0 note on becomes a note off, controller 1
        // a mod wheel event, and controller 7 gives no display event.
        EXPECT_EQ (events.all(), (std::vector<StateEvent> { (0xE1u << 20) | 127u,
                                                            StateEvents::noteOn (2, 64, 90),
                                                            StateEvents::noteOff (2, 64),
                                                            StateEvents::modWheel (3, 77) }));
    }

    TEST (HostRoads, ABlockWithoutMidiAllocatesNothing)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        TestPlayHead playHead;
        processor.setPlayHead (&playHead);
        prepare (processor, 44100.0, 512);
        // Clock output is on, so the playing pass also covers sending MIDI clock.
        processor.model.clockOutputOn = true;

        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        // Reserves room so the buffer does not grow during the counted blocks.
        midi.ensureSize (1024);
        processor.processBlock (audio, midi);   // the first block may settle things

        // Runs stopped first, then playing with the play head advanced by 512 samples at 120 bpm
        // per block.
        for (bool playing : { false, true })
        {
            playHead.playing = playing;
            // Counts allocations made while it exists, so each pass measures only its own 20
            // blocks.
            AllocationCounter allocations;

            for (int block = 0; block < 20; ++block)
            {
                processor.processBlock (audio, midi);

                if (playing)
                    playHead.ppq += 512 * 2.0 / 44100.0;
            }

            // Clock messages go to the MIDI output through the hand-over, which never allocates.
            EXPECT_EQ (allocations.count(), 0) << (playing ? "playing" : "stopped transport");
        }

        // Detaches the play head, which is a local, before it goes out of scope.
        processor.setPlayHead (nullptr);
    }

    TEST (HostRoads, ABlockWithoutMidiOrPortAllocatesNothing)
    {
        // Makes the same check without a Studio, so no port is open, using 256-sample blocks at
        // 48000 Hz with the transport playing.
        BrevixAudioProcessor processor;
        TestPlayHead playHead;
        playHead.playing = true;
        processor.setPlayHead (&playHead);
        prepare (processor, 48000.0, 256);

        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        // Runs one block before the count starts, as in the test above.
        processor.processBlock (audio, midi);

        AllocationCounter allocations;

        for (int block = 0; block < 50; ++block)
            processor.processBlock (audio, midi);

        EXPECT_EQ (allocations.count(), 0);
        processor.setPlayHead (nullptr);
    }

    //==========================================================================
    TEST (HostClock, FollowsTheSwitchWithoutANewPrepare)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        TestPlayHead playHead;
        playHead.playing = true;
        processor.setPlayHead (&playHead);
        // Clock output starts off and is switched on later without calling prepare again.
        processor.model.clockOutputOn = false;
        prepare (processor, 44100.0, 512);

        // Counts only the single-byte timing clock messages (0xF8) handed to the backend.
        auto clocksHanded = [&]
        {
            int n = 0;

            for (const auto& m : studio.backend.handedOver())
                n += (m.bytes == Bytes { 0xF8 }) ? 1 : 0;

            return n;
        };

        juce::MidiBuffer midi;

        for (int block = 0; block < 10; ++block)
        {
            runBlock (processor, midi);
            playHead.ppq += 512 * 2.0 / 44100.0;
        }

        // With the switch off, ten blocks hand over no clock at all.
        EXPECT_EQ (clocksHanded(), 0);

        // Changing the flag mid-run is enough; the next block already follows it.
        processor.model.clockOutputOn = true;

        for (int block = 0; block < 10; ++block)
        {
            runBlock (processor, midi);
            playHead.ppq += 512 * 2.0 / 44100.0;
        }

        // 10 blocks of 512 samples are 0.23 quarter notes: clocks 0..5 of the running transport.
        EXPECT_EQ (clocksHanded(), 6);
        processor.setPlayHead (nullptr);
    }

    TEST (HostRoads, ChunkSavedFromOneInstanceRestoresIntoAnother)
    {
        // The Studio's backend later shows whether restoring sent anything.
        Studio studio;
        juce::MemoryBlock chunk;
        juce::Array<juce::uint8> program;

        {
            // The source lives in its own scope, so the chunk alone carries its state to the
            // target.
            BrevixAudioProcessor source;
            source.setParameter (source.hostIndexForParameterId (47), 0.25f);
            // Naming program 12 also makes it current, as the target's getCurrentProgram check
            // confirms.
            source.changeProgramName (12, "STUDIO TAKE");
            source.getStateInformation (chunk);
            // Keeps the encoded edit buffer to compare byte for byte after restoring.
            program = source.model.parameterTable.encodeProgram();
        }

        // Clears records from the source's lifetime, so only traffic caused by restoring would
        // remain.
        studio.backend.clearRecords();
        BrevixAudioProcessor target;
        target.setStateInformation (chunk.getData(), (int) chunk.getSize());

        EXPECT_EQ (target.getProgramName (12), "STUDIO TAKE");
        EXPECT_EQ (target.getCurrentProgram(), 12);
        EXPECT_EQ (target.model.parameterTable.encodeProgram(), program);
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (studio.backend.handedOver().empty()) << "restoring sends nothing";
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
