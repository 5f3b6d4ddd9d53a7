// The latency panel and its slider, and the device model's delay list that they edit.

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include "core/BrevixAudioProcessor.h"
#include "editor/MIDI_Sync.h"
#include "support/MidiSetupRig.h"
#include "support/Waits.h"
#include "widgets/Labels.h"

using namespace brevix::test;

namespace
{
    // Hands every change of the panel to the device model, as the editor does.
    class PanelToModel final : public juce::ChangeListener
    {
    public:
        // The constructor registers with the panel and the destructor unregisters, so the panel
        // never keeps a pointer to a destroyed listener.
        PanelToModel (MIDI_Sync& p, MidiCntrState& m) : panel (p), model (m)    { panel.addChangeListener (this); }
        ~PanelToModel() override                                                { panel.removeChangeListener (this); }

        // Each change message copies the panel's whole delay list and its latency mode into the
        // model, and counts the call.
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++changes;
            auto delays = panel.getDelays();
            model.setLatencySettings (panel.getLatencyMode(), delays);
        }

        // Delivers what the slider and the panel have pending.
        int deliver()
        {
            // The slider is dispatched first, so any change the panel posts in response to the
            // slider's message is delivered by the second call within the same deliver.
            panel.slider->dispatchPendingMessages();
            panel.dispatchPendingMessages();
            return changes;
        }

        MIDI_Sync& panel;
        MidiCntrState& model;
        int changes = 0;
    };

    // The helpers all act at y 9, the vertical middle of the 18-pixel-high slider.
    void press (RateSlider& s, int x)     { s.mouseDown (mouseAt (s, x, 9)); }
    void drag (RateSlider& s, int x)      { s.mouseDrag (mouseAt (s, x, 9)); }
    void release (RateSlider& s, int x)   { s.mouseUp (mouseAt (s, x, 9)); }

    //==========================================================================
    TEST (LatencyPanel, ChildrenAndTexts)
    {
        MIDI_Sync panel;
        EXPECT_EQ (panel.getWidth(), 400);
        EXPECT_EQ (panel.getHeight(), 200);

        // The rate label is set up with the panel's background and border colours, which puts it
        // in the opaque framed mode.
        EXPECT_EQ (panel.rateLabel->getBounds(), juce::Rectangle<int> (76, 30, 60, 14));
        EXPECT_EQ (panel.rateLabel->text, "");
        EXPECT_EQ (panel.rateLabel->textHeight, 12.0f);
        EXPECT_EQ (panel.rateLabel->backgroundColour, 0xff282828u);
        EXPECT_EQ (panel.rateLabel->borderColour, 0xff575757u);
        EXPECT_TRUE (panel.rateLabel->isOpaque());

        EXPECT_EQ (panel.delayLabel->getText(), "Delay:");
        EXPECT_EQ (panel.delayLabel->getBounds(), juce::Rectangle<int> (26, 48, 150, 24));
        EXPECT_EQ (panel.delayLabel->getFont().getHeight(), 12.0f);
        EXPECT_EQ (panel.delayLabel->findColour (juce::Label::textColourId), juce::Colour (0xfff3f3f3));

        EXPECT_EQ (panel.slider->getBounds(), juce::Rectangle<int> (76, 50, 200, 18));
        EXPECT_EQ (panel.slider->maximum, 1000.0f);

        // Indices 0 to 5 name the six rates; index 6 and -1 both give an empty string.
        const juce::StringArray names { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz", "", "" };
        const int indices[] = { 0, 1, 2, 3, 4, 5, 6, -1 };

        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (MIDI_Sync::sampleRateName (indices[i]), names[i]) << indices[i];

        // The rate label's clicks are ignored.
        ChangeCounter changes (panel);
        // The click goes to the rate label and its own messages are dispatched, yet the panel
        // receives none.
        clickAt (*panel.rateLabel, 30, 7);
        panel.rateLabel->dispatchPendingMessages();
        EXPECT_EQ (changes.deliver(), 0);
    }

    // One row per case: index is the sample rate index, delays is the list handed in, and rateName
    // and shown are the label text and slider value expected.
    struct StateCase
    {
        const char* name;
        int index;
        juce::Array<int> delays;
        const char* rateName;
        int shown;
        std::vector<int> afterDrag;     // the list after a drag to x 100 (500 ms); empty: not stored
    };

    TEST (LatencyPanel, SetStateShowsTheDelayOfTheRate)
    {
        // shown is the entry at index clamped to 0 to 1000, and a missing entry reads as 0. The
        // list is stored padded or cut to seven entries, while index 9 and -1 store nothing.
        const StateCase cases[] = {
            { "index 1 with 250 ms", 1, { 0, 250, 0, 0, 0, 0, 0 }, "48000 Hz", 250, { 0, 500, 0, 0, 0, 0, 0 } },
            { "negative shows 0",    2, { 1, 2, -40, 4, 5, 6, 7 }, "88200 Hz", 0,   { 1, 2, 500, 4, 5, 6, 7 } },
            { "5000 shows 1000",     5, { 0, 0, 0, 0, 0, 5000, 9 }, "192000 Hz", 1000, { 0, 0, 0, 0, 0, 500, 9 } },
            // A short list still holds every rate's own entry: the delay never lands at index 2.
            { "beyond a short list", 3, { 10, 20 },                "96000 Hz", 0,   { 10, 20, 0, 500, 0, 0, 0 } },
            { "longer list is cut",  0, { 7, 0, 0, 0, 0, 0, 0, 99 }, "44100 Hz", 7, { 500, 0, 0, 0, 0, 0, 0 } },
            { "index past the seven", 9, { 1, 2, 3, 4, 5, 6, 7 },  "",         0,   {} },
            { "negative index",      -1, { 1, 2, 3, 4, 5, 6, 7 },  "",         0,   {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            MIDI_Sync panel;
            ChangeCounter changes (panel);
            ChangeCounter sliderChanges (*panel.slider);

            // 402 is the latency mode. It is passed through untouched and comes back from
            // getLatencyMode at the end. setState itself posts no message from the slider or the
            // panel.
            panel.setState (402, c.index, c.delays);
            EXPECT_EQ (panel.rateLabel->text, c.rateName);
            EXPECT_EQ (panel.slider->getValue(), c.shown);
            EXPECT_EQ (sliderChanges.deliver(), 0);
            EXPECT_EQ (changes.deliver(), 0);

            // With the track starting at x 18 and 0.164 pixels per millisecond, dragging to x 100
            // gives (100 - 18) / 0.164 = 500.
            press (*panel.slider, 60);
            drag (*panel.slider, 100);
            release (*panel.slider, 100);
            panel.slider->dispatchPendingMessages();
            EXPECT_EQ (panel.slider->getValue(), 500);

            // When the index matches no entry, the drag still moves the slider but posts no panel
            // change, and getDelays returns the list unchanged.
            if (c.afterDrag.empty())
            {
                EXPECT_EQ (changes.deliver(), 0);
                EXPECT_EQ (panel.getDelays(), juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7 }));
            }
            else
            {
                EXPECT_EQ (changes.deliver(), 1);
                const auto list = panel.getDelays();
                EXPECT_EQ (std::vector<int> (list.begin(), list.end()), c.afterDrag);
            }

            EXPECT_EQ (panel.getLatencyMode(), 402);
        }
    }

    // The host's rate reaches the panel through the device model's index: 22,050 Hz is not one of
    // the listed rates and counts as 44,100 Hz.
    TEST (LatencyPanel, HostRateChoosesTheEntry)
    {
        struct RateCase { double rate; const char* name; int index; };
        // Each rate is expected to map to the index listed; 22,050 Hz falls to index 0.
        const RateCase cases[] = {
            { 22050.0, "44100 Hz", 0 }, { 44100.0, "44100 Hz", 0 }, { 48000.0, "48000 Hz", 1 },
            { 96000.0, "96000 Hz", 3 }, { 192000.0, "192000 Hz", 5 },
        };

        for (const auto& c : cases)
        {
            BrevixAudioProcessor processor;
            // Distinct delays make the slider value 11 × (index + 1) reveal which entry the panel
            // chose.
            juce::Array<int> delays { 11, 22, 33, 44, 55, 66, 77 };
            processor.model.setLatencySettings (0, delays);
            processor.setRateAndBufferSizeDetails (c.rate, 256);
            processor.prepareToPlay (c.rate, 256);

            MIDI_Sync panel;
            // The panel reads sampleRateIndex from the model after prepareToPlay has run with the
            // host's rate.
            panel.setState (processor.model.latencyMode, processor.model.sampleRateIndex, processor.model.latencyDelays());
            EXPECT_EQ (panel.rateLabel->text, c.name) << c.rate;
            EXPECT_EQ (panel.slider->getValue(), 11 * (c.index + 1)) << c.rate;
            processor.releaseResources();
        }
    }

    //==========================================================================
    TEST (RateSlider, DragsSetTheValueFromThePosition)
    {
        struct DragCase { int x, value; };
        // The value is (x - 18) / 0.164, truncated and clamped to 0 to 1000. For example, x 19
        // gives 6.09, so 6; x 59 gives 250; x 182 gives 1000, and so does x 250 beyond it; x 10
        // gives 0.
        const DragCase cases[] = {
            { 19, 6 }, { 100, 500 }, { 182, 1000 }, { 250, 1000 }, { 10, 0 }, { 18, 0 }, { 59, 250 },
        };

        for (const auto& c : cases)
        {
            RateSlider slider;
            slider.showValue (321);
            ChangeCounter changes (slider);

            // The press on the track alone changes nothing.
            press (slider, c.x < 18 || c.x > 182 ? 100 : c.x);
            EXPECT_TRUE (slider.dragging);
            EXPECT_EQ (slider.getValue(), 321);
            EXPECT_EQ (changes.deliver(), 0);

            drag (slider, c.x);
            EXPECT_EQ (slider.getValue(), c.value) << c.x;
            EXPECT_EQ (changes.deliver(), 1) << c.x;
            release (slider, c.x);
            // Releasing after a drag leaves no timer running.
            EXPECT_FALSE (slider.isTimerRunning());
        }
    }

    TEST (RateSlider, ArrowHoldsStepOnceATick)
    {
        struct HoldCase { int pressX, start, ticks, value; };
        // A press on an arrow (x 195 on the right, x 5 on the left) starts a 100 ms timer, and
        // each tick steps by 1, stopping at 0 and 1000: 995 plus 10 ticks gives 1000, and 3 minus
        // 10 ticks gives 0.
        const HoldCase cases[] = {
            { 195, 250, 10, 260 },      // right end held for about a second
            { 5, 250, 10, 240 },        // left end
            { 183, 995, 10, 1000 },     // stops at the maximum
            { 17, 3, 10, 0 },           // and at 0
            { 190, 250, 0, 250 },       // nothing at the press itself
        };

        for (const auto& c : cases)
        {
            RateSlider slider;
            slider.showValue (c.start);
            ChangeCounter changes (slider);

            press (slider, c.pressX);
            EXPECT_TRUE (slider.isTimerRunning());
            EXPECT_EQ (slider.getTimerInterval(), 100);
            EXPECT_FALSE (slider.dragging);
            EXPECT_EQ (slider.getValue(), c.start);

            for (int t = 0; t < c.ticks; ++t)
                slider.timerCallback();

            EXPECT_EQ (slider.getValue(), c.value) << c.pressX;
            // Several ticks before a dispatch arrive as a single change message, since JUCE merges
            // the pending messages of one broadcaster.
            EXPECT_EQ (changes.deliver(), c.ticks > 0 ? 1 : 0);

            // Dragging with an arrow held does nothing; releasing stops the steps.
            drag (slider, 100);
            release (slider, c.pressX);
            EXPECT_FALSE (slider.isTimerRunning());
            slider.timerCallback();
            EXPECT_EQ (slider.getValue(), c.value);
        }
    }

    TEST (RateSlider, RealTimerStepsWhileHeld)
    {
        RateSlider slider;
        slider.showValue (100);
        press (slider, 195);
        // The message loop runs until the real timer has stepped at least twice (100 to 102).
        ASSERT_TRUE (runMessageLoopUntil ([&] { return slider.getValue() >= 102; }));
        release (slider, 195);
        const int stopped = slider.getValue();

        // Two of its steps' time, on a timer started after its own.
        ASSERT_TRUE (passTimers (2 * RateSlider::repeatIntervalMs));
        EXPECT_EQ (slider.getValue(), stopped);
    }

    TEST (RateSlider, PaintsTheTrackUpToTheValue)
    {
        RateSlider slider;
        const auto black = juce::Colour (0xff000000);

        // 250 ms × 0.164 = 41 pixels lit from x 18. Two pixels past that the track is still black,
        // and three pixels before it is not.
        slider.showValue (250);             // 41 pixels of track lit
        auto image = paintToImage (slider);
        EXPECT_TRUE (pixelIs (image, 18 + 41 + 2, 2, black));
        EXPECT_TRUE (pixelIs (image, 180, 15, black));
        EXPECT_FALSE (pixelIs (image, 18 + 41 - 3, 2, black, 20));
        EXPECT_FALSE (pixelIs (image, 20, 15, black, 20));

        slider.showValue (0);
        image = paintToImage (slider);
        EXPECT_TRUE (pixelIs (image, 19, 2, black));

        slider.showValue (1000);
        image = paintToImage (slider);
        // At 1000 the lit part reaches x 180.
        EXPECT_FALSE (pixelIs (image, 180, 2, black, 20));

        // The value is written in the middle of the track.
        int ink = 0;

        // The value text shows up as bright pixels in x 70 to 129, the middle of the track.
        for (int y = 2; y < 16; ++y)
            for (int x = 70; x < 130; ++x)
                ink += image.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;

        EXPECT_GT (ink, 20);

        // A held end shows the pressed picture there.
        const auto normal = paintToImage (slider).getPixelAt (9, 9);
        press (slider, 195);
        EXPECT_EQ (paintToImage (slider).getPixelAt (9, 9), normal);
        EXPECT_NE (paintToImage (slider).getPixelAt (191, 9), normal);
        release (slider, 195);
        press (slider, 5);
        EXPECT_NE (paintToImage (slider).getPixelAt (9, 9), normal);
        release (slider, 5);
    }

    //==========================================================================
    // The road from the slider to the device model, the settings record and the scheduled MIDI.
    TEST (LatencyPanel, ChangesReachTheDeviceModelWhole)
    {
        MidiCntrState model;
        juce::Array<int> start { 5, 6, 7, 8, 9, 10, 11 };
        model.setLatencySettings (0, start);
        // The model starts with delays 5 to 11 at rate index 1, so the panel edits entry 1.
        model.sampleRateIndex = 1;

        MIDI_Sync panel;
        PanelToModel editor (panel, model);
        panel.setState (model.latencyMode, model.sampleRateIndex, model.latencyDelays());

        press (*panel.slider, 60);
        drag (*panel.slider, 26);           // (26 - 18) / 0.164 = 48.78 -> 48
        EXPECT_EQ (editor.deliver(), 1);
        panel.slider->timerCallback();      // no arrow held: nothing
        // Two ticks on the right arrow raise 48 to 50.
        press (*panel.slider, 195);
        panel.slider->timerCallback();
        panel.slider->timerCallback();
        release (*panel.slider, 195);
        // The drag gave one delivered change, and the two ticks together gave a second.
        EXPECT_EQ (editor.deliver(), 2);

        // Only entry 1 changes; the other six stay as set.
        EXPECT_EQ (model.latencyDelays(), juce::Array<int> ({ 5, 50, 7, 8, 9, 10, 11 }));
        EXPECT_EQ (model.latencyForCurrentRate(), 50);

        // The settings record serialised by toMemoryBlock is checked at three fixed byte ranges
        // after the change.
        const auto record = model.settings.toMemoryBlock();
        const auto* bytes = static_cast<const juce::uint8*> (record.getData());
        EXPECT_EQ (hex (Bytes (bytes + 68, bytes + 72)), "00 00 01 4D");
        EXPECT_EQ (hex (Bytes (bytes + 172, bytes + 180)), "00 00 00 05 00 00 00 32");
        EXPECT_EQ (hex (Bytes (bytes + 200, bytes + 204)), "00 00 00 0B");
    }

    //==========================================================================
    TEST (LatencyList, AlwaysHoldsItsSevenEntries)
    {
        MidiCntrState model;
        juce::Array<int> full { 1, 2, 3, 4, 5, 6, 7 };
        model.setLatencySettings (0, full);

        juce::Array<int> shorter { 40, 41 };
        // A short list is padded with zeros and a long one is cut, so latencyListSize stays 7.
        model.setLatencySettings (0, shorter);
        EXPECT_EQ ((int) model.latencyListSize, 7);
        EXPECT_EQ (model.latencyDelays(), juce::Array<int> ({ 40, 41, 0, 0, 0, 0, 0 }));

        model.sampleRateIndex = 5;
        // Index 5 reads a padded zero; index 1 reads the second given value.
        EXPECT_EQ (model.latencyForCurrentRate(), 0);
        model.sampleRateIndex = 1;
        EXPECT_EQ (model.latencyForCurrentRate(), 41);

        juce::Array<int> longer { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        model.setLatencySettings (0, longer);
        EXPECT_EQ (model.latencyDelays(), juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7 }));
    }

    // A reader on another thread (the audio block, a host parameter write) meets either the old or
    // the new delay while the editor replaces the list, never a shorter list or an emptied one.
    TEST (LatencyList, ReadersNeverMeetAnEmptiedList)
    {
        MidiCntrState model;
        model.sampleRateIndex = 3;
        juce::Array<int> initial { 10, 10, 10, 10, 10, 10, 10 };
        model.setLatencySettings (0, initial);

        std::atomic<bool> done { false };
        std::atomic<int> strange { 0 };

        // The reader loops until done, and counts any delay other than the two values the writer
        // stores.
        std::thread reader ([&]
        {
            while (! done)
            {
                const int d = model.latencyForCurrentRate();

                if (d != 10 && d != 20)
                    ++strange;
            }
        });

        for (int i = 0; i < 20000; ++i)
        {
            juce::Array<int> next;
            // Each new list holds seven equal entries: 20 when i is even and 10 when it is odd.
            next.insertMultiple (0, (i & 1) != 0 ? 10 : 20, 7);
            model.setLatencySettings (0, next);
        }

        // done is set before join, so the reader's loop ends and join returns.
        done = true;
        reader.join();
        EXPECT_EQ (strange.load(), 0);
    }
}
