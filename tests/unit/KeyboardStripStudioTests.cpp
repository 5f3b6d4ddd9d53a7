// The keyboard strip on a whole plug-in with the simulated synthesizer on its cables: what the
// synthesizer hears from the mouse, the wheels and the computer keys, what the host queue gets,
// and the strip played on the message thread while the synthesizer's MIDI input thread and the
// audio thread are busy (meant for the ThreadSanitizer and AddressSanitizer builds as well).

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

#include "core/BrevixAudioProcessor.h"
#include "support/KeyboardRig.h"
#include "support/Studio.h"
#include "support/Waits.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    // The channel messages the synthesizer heard (SysEx and real-time left out).
    std::vector<Bytes> channelMessages (Studio& studio)
    {
        std::vector<Bytes> result;

        for (const auto& m : studio.synth->received())
            if (! m.empty() && m[0] < 0xF0)
                result.push_back (m);

        return result;
    }

    std::set<int>& heldKeys()
    {
        static std::set<int> keys;
        return keys;
    }

    struct KeyState
    {
        KeyState()  { heldKeys().clear(); brevix::setKeyStateSource ([] (int code) { return heldKeys().count (code) > 0; }); }
        ~KeyState() { brevix::setKeyStateSource (nullptr); }
    };

    void pressLetter (KeyPlayClass& grip, char letter)
    {
        const auto upper = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) letter);
        heldKeys().insert ((int) upper);
        grip.keyStateChanged (true);
        grip.keyPressed (juce::KeyPress ((int) upper, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), upper));
    }

    void releaseLetter (KeyPlayClass& grip, char letter)
    {
        heldKeys().erase ((int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) letter));
        grip.keyStateChanged (false);
    }

    //==========================================================================
    TEST (KeyboardStripStudio, MouseWheelsAndComputerKeysPlayTheSynthesizer)
    {
        Studio studio;
        KeyState keys;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        model.setSettingsByte (220, 1);
        model.setSettingsByte (221, 48);
        model.setSettingsByte (222, 100);

        KeyBrd strip (&model);
        strip.setScale (1.0f, 400, 1150, 172);
        auto& overlay = *strip.pad->overlay;

        // C, dragged to D; the octave moves while D is held.
        overlay.mouseDown (mouseAt (overlay, 12, 120));
        overlay.mouseDrag (mouseAt (overlay, 37, 120));
        overlay.mouseDrag (mouseAt (overlay, 38, 120));
        strip.octaveStrip->mouseDown (mouseAt (*strip.octaveStrip, 100, 5));
        overlay.mouseUp (mouseAt (overlay, 38, 120));

        auto& pitch = *strip.pitchWheel;
        pitch.mouseDown (mouseAt (pitch, 15, 60));
        pitch.mouseDrag (mouseAt (pitch, 15, 40));
        pitch.mouseUp (mouseAt (pitch, 15, 40));
        wheelAt (*strip.modWheel, 10, 10, 0.3f);

        pressLetter (*strip.grip, 'z');                 // the new octave: 60
        releaseLetter (*strip.grip, 'z');

        const std::vector<Bytes> expected {
            { 0x90, 48, 100 }, { 0x80, 48, 0 }, { 0x90, 50, 100 }, { 0x80, 50, 0 },
            { 0xE0, 0x00, 0x54 }, { 0xE0, 0x00, 0x40 }, { 0xB0, 0x01, 0x01 },
            { 0x90, 60, 100 }, { 0x80, 60, 0 },
        };

        ASSERT_TRUE (waitUntil ([&] { return channelMessages (studio).size() >= expected.size(); }));
        ASSERT_TRUE (outputsDrained (studio.backend));
        EXPECT_EQ (channelMessages (studio), expected);
        EXPECT_EQ (studio.synth->controllerValue (1), 1);

        // The wheels also went to the host; the notes did not.
        EXPECT_EQ (hostQueue (model), (std::vector<Bytes> { { 0xE0, 0x00, 0x54 }, { 0xE0, 0x00, 0x40 }, { 0xB0, 0x01, 0x01 } }));
    }

    TEST (KeyboardStripStudio, WheelsShowWhatArrivesWithoutSendingIt)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        RecordingStateListener events (model);
        KeyBrd strip (&model);
        strip.setScale (1.0f, 400, 1150, 172);

        // Pitch bend from the synthesizer; controller 1 the way the host's MIDI announces it.
        studio.synth->sendToPlugin ({ 0xE0, 0x00, 0x30 });
        ASSERT_TRUE (studio.backend.waitUntilInputIdle());
        model.postControllerEvent (1, 1, 0x55);

        for (auto e : events.take())
            strip.showStateEvent (e);

        EXPECT_EQ ((int) strip.pitchWheel->value, 0x30);
        EXPECT_EQ ((int) strip.modWheel->value, 0x55);
        ASSERT_TRUE (outputsDrained (studio.backend));
        EXPECT_TRUE (channelMessages (studio).empty()) << "nothing goes back to the synthesizer";
        EXPECT_EQ (hostQueue (model), (std::vector<Bytes> { { 0xE0, 0x00, 0x30 } }));
    }

    //==========================================================================
    TEST (KeyboardStripStudio, StripPlaysWhileTheSynthesizerAndTheHostAreBusy)
    {
        Studio studio;
        KeyState keys;
        auto processor = std::make_unique<BrevixAudioProcessor>();
        auto& model = processor->model;
        model.setSettingsByte (220, 1);
        model.setSettingsByte (221, 48);
        model.setSettingsByte (222, 100);
        processor->prepareToPlay (44100.0, 256);

        auto listener = std::make_unique<RecordingStateListener> (model);
        auto strip = std::make_unique<KeyBrd> (&model);
        strip->setScale (1.0f, 400, 1150, 172);

        std::atomic<bool> stop { false };
        std::atomic<int> fed { 0 }, blocks { 0 };

        // The synthesizer's wheels and keys arrive on the MIDI input thread.
        std::thread synth ([&]
        {
            for (int i = 0; ! stop; ++i)
            {
                studio.synth->sendToPlugin ({ 0xE0, 0x00, (juce::uint8) (i % 128) });
                studio.synth->sendToPlugin ({ 0xB0, 0x01, (juce::uint8) ((i * 3) % 128) });
                studio.synth->sendToPlugin ({ 0x90, 0x3C, 0x50 });
                studio.synth->sendToPlugin ({ 0x80, 0x3C, 0x00 });
                ++fed;

                if (i % 8 == 0)
                    studio.backend.waitUntilInputIdle (1000);
            }
        });

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;

            while (! stop)
            {
                midi.clear();
                processor->processBlock (buffer, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        // The message thread plays the strip and, like the event pump, shows what arrived.
        auto& overlay = *strip->pad->overlay;
        auto& pitch = *strip->pitchWheel;
        auto& velocity = *strip->velocityIndicator;
        auto& octave = *strip->octaveStrip;
        const char letters[] = { 'z', 'x', 'c', 'v', 'b' };

        for (int round = 0; round < 150; ++round)
        {
            const int x = (round * 37) % 950;
            overlay.mouseDown (mouseAt (overlay, x, 40 + round % 100));
            pressLetter (*strip->grip, letters[round % 5]);

            if (round % 4 == 0)
                pressLetter (*strip->grip, round % 8 == 0 ? 'p' : 'o');

            overlay.mouseDrag (mouseAt (overlay, (x + 60) % 950, 120));
            overlay.mouseDrag (mouseAt (overlay, (x + 61) % 950, 120));

            if (round % 5 == 0)
                octave.mouseDown (mouseAt (octave, (round * 7) % 188, 5));

            pitch.mouseDown (mouseAt (pitch, 15, 60));
            pitch.mouseDrag (mouseAt (pitch, 15, 60 - round % 50));
            wheelAt (*strip->modWheel, 10, 10, round % 2 == 0 ? 0.5f : -0.5f);

            if (round % 3 == 0)
            {
                velocity.mouseDown (mouseAt (velocity, 10, 50));
                velocity.mouseDrag (mouseAt (velocity, 10, round % 127));
            }

            releaseLetter (*strip->grip, letters[(round + 3) % 5]);
            overlay.mouseUp (mouseAt (overlay, (x + 61) % 950, 120));
            pitch.mouseUp (mouseAt (pitch, 15, 60));

            for (auto e : listener->take())
                strip->showStateEvent (e);

            if (round % 10 == 0)
                runMessageLoopFor (1);
        }

        for (char letter : letters)
            releaseLetter (*strip->grip, letter);

        stop = true;
        synth.join();
        audio.join();

        EXPECT_GT (fed.load(), 0);
        EXPECT_GT (blocks.load(), 0);

        // The synthesizer's last word shows on the pitch wheel.
        studio.synth->sendToPlugin ({ 0xE0, 0x00, 0x33 });
        ASSERT_TRUE (studio.backend.waitUntilInputIdle());

        for (auto e : listener->take())
            strip->showStateEvent (e);

        EXPECT_EQ ((int) pitch.value, 0x33);

        // No note was left sounding: every note-on the plug-in sent was ended, and the synthesizer
        // heard all of it. What the audio thread left for the sender is handed over first.
        processor->model.portObject->handOverRealtimeSends();
        std::vector<Bytes> sent;

        for (const auto& m : studio.backend.handedOver())
            if (m.device == "Zorvalin Out" && ! m.bytes.empty() && m.bytes[0] < 0xF0)
                sent.push_back (m.bytes);

        std::map<int, int> sounding;

        for (const auto& m : sent)
        {
            if ((m[0] & 0xF0) == 0x90 && m[2] > 0)
                ++sounding[m[1]];
            else if ((m[0] & 0xF0) == 0x80 || (m[0] & 0xF0) == 0x90)
                --sounding[m[1]];
        }

        EXPECT_GT (sounding.size(), 10u);

        for (const auto& [note, count] : sounding)
            EXPECT_EQ (count, 0) << "note " << note;

        // A message the synthesizer has not heard yet is either late (still scheduled in the
        // output, which writes a late message rather than dropping it) or lost (dropped unwritten,
        // or never scheduled): the two are told apart, and only a late one is waited for.
        EXPECT_EQ (studio.backend.droppedMessages(), 0) << "messages were lost: dropped by the output unwritten";

        if (! waitUntil ([&] { return channelMessages (studio).size() >= sent.size(); }, 20000))
        {
            const auto heard = channelMessages (studio).size();
            const int late = studio.backend.scheduledNotYetWritten();
            ADD_FAILURE() << sent.size() - heard << " messages not heard after 20 s: " << late
                          << " still scheduled (late), the rest lost";
        }

        EXPECT_EQ (channelMessages (studio), sent);
        RecordProperty ("latestLatenessMs", juce::String (studio.backend.latestLateness(), 1).toStdString());

        strip.reset();
        listener.reset();
        processor.reset();
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
