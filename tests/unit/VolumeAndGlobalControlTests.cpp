// The volume and pan knobs of group 0 and the controls of the global settings.

#include <gtest/gtest.h>

#include "core/GlobalSettings.h"
#include "support/PanelTestSupport.h"
#include "support/RecordingStateListener.h"
#include "support/TestSupport.h"
#include "widgets/GlSOtherCont.h"
#include "widgets/GlbCont.h"
#include "widgets/GlsCont.h"

using namespace brevix::test;

namespace
{
    using Handed = std::vector<std::pair<int, int>>;

    // Test rig that pairs a GlSOtherCont knob with a RecordingProcessor; the knob reads its value
    // from the processor and hands every change back to it, and the test inspects `handed`.
    struct KnobRig
    {
        // The start value is stored before binding. The knob sits at x 410 for the volume id and
        // at x 480 for any other id; the volume test expects bounds (410, 8, 64, 52).
        explicit KnobRig (int id, int startValue)
        {
            processor.store (id, startValue);
            knob.bind (id, id == ParameterTable::volumeId ? 410 : 480);
            knob.setVisible (true);
        }

        // Declared before the knob because members are built in declaration order, so the
        // processor exists when the knob takes its address.
        RecordingProcessor processor;
        GlSOtherCont knob { &processor, nullptr };
    };

    // At the top value 127 a wheel-up still hands 127 once. A wheel-down of -2.0 moves only one
    // step, to 126, not 125. Neither wheel event starts the model's timer or counts an edit.
    TEST (VolumeAndPan, WheelHandsOverEvenAtTheEndAndStartsNoProgramRequest)
    {
        KnobRig rig (ParameterTable::volumeId, 127);
        EXPECT_EQ (rig.knob.getBounds(), juce::Rectangle<int> (410, 8, 64, 52));

        wheelAt (rig.knob, 5, 5, 1.0f);
        wheelAt (rig.knob, 5, 5, -2.0f);

        EXPECT_EQ (rig.processor.handed, (Handed { { 1001, 127 }, { 1001, 126 } }));
        EXPECT_EQ (rig.processor.value (1001), 126);
        EXPECT_FALSE (rig.processor.model.isTimerRunning());
        EXPECT_EQ (rig.processor.model.editCount, 0);
    }

    // Fifteen one-pixel moves upward turn 100 into 110: ten steps over fifteen pixels, or 1.5
    // pixels a step. Each new value is handed exactly once, in order, with no repeats.
    TEST (VolumeAndPan, DragHandsEachChangedStepOnce)
    {
        KnobRig rig (ParameterTable::volumeId, 100);
        std::initializer_list<std::pair<int, int>> steps = { { 0, -1 }, { 0, -2 }, { 0, -3 }, { 0, -4 }, { 0, -5 }, { 0, -6 },
                                                             { 0, -7 }, { 0, -8 }, { 0, -9 }, { 0, -10 }, { 0, -11 },
                                                             { 0, -12 }, { 0, -13 }, { 0, -14 }, { 0, -15 } };
        dragBy (rig.knob, 30, 30, steps);

        Handed expected;

        for (int v = 101; v <= 110; ++v)
            expected.emplace_back (1001, v);

        EXPECT_EQ (rig.processor.handed, expected);
        EXPECT_EQ (rig.processor.value (1001), 110);

        // Past the end: clamped to 127, handed once.
        rig.processor.handed.clear();
        // From 110, 120 pixels would give 80 steps and run far past 127, so the value stops at
        // 127.
        dragBy (rig.knob, 30, 30, { { 0, -100 }, { 0, -120 } });
        EXPECT_EQ (rig.processor.handed, (Handed { { 1001, 127 } }));
        EXPECT_FALSE (rig.processor.model.isTimerRunning());
    }

    // A right-button drag on the pan knob only sets enlargeCommand and sends one change message.
    // At scale 0.5 the bounds halve: 480→240, 8→4, 64→32, 52→26. A plain drag at that scale also
    // only sends a message, so no value is handed and pan stays 64.
    TEST (VolumeAndPan, RightPressOrSmallZoomOnlyAsks)
    {
        KnobRig rig (ParameterTable::panId, 64);
        ChangeCounter messages (rig.knob);

        dragBy (rig.knob, 30, 30, { { 0, -30 } }, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (rig.knob.command, GlSOtherCont::enlargeCommand);
        EXPECT_EQ (messages.deliver(), 1);

        rig.knob.setScale (0.5f);
        EXPECT_EQ (rig.knob.getBounds(), juce::Rectangle<int> (240, 4, 32, 26));
        dragBy (rig.knob, 10, 10, { { 0, -30 } });
        EXPECT_EQ (messages.deliver(), 2);

        EXPECT_TRUE (rig.processor.handed.empty());
        EXPECT_EQ (rig.processor.value (1002), 64);
    }

    // Each 75-pixel column band of the fake 4654×111 strip carries its own code colour, capped at
    // code 61. The colour at the probed pixel therefore names which frame the knob copied.
    TEST (VolumeAndPan, KnobShowsItsOwnRange)
    {
        KnobRig rig (ParameterTable::volumeId, 64);
        rig.processor.model.imageSet.smallKnobImage
            = codedImage (4654, 111, [] (int x, int) { return codeColour (juce::jmin (x / 75, 61)); });

        // Knob at (14, 0, 38, 38) of the 64-pixel box; value 64 of 0..127 is frame 28.
        EXPECT_TRUE (pixelIs (paintToImage (rig.knob), 33, 19, codeColour (28)));
    }

    //==========================================================================
    struct GlobalRig
    {
        // Going through int8 first turns a negative stored number into its two's-complement byte,
        // e.g. -16 becomes 0xF0.
        explicit GlobalRig (int index, int stored)
        {
            model.globalValues[index] = (juce::uint8) (juce::int8) stored;
            control.setGlobalIndex (index);
            control.setVisible (true);
        }

        // The control is hidden first. Members are then destroyed in reverse order: control,
        // events, model.
        ~GlobalRig()
        {
            control.setVisible (false);
        }

        // Declared first so the listener and the control, which both take it at construction, get
        // a model that already exists.
        MidiCntrState model;
        RecordingStateListener events { model };
        GlbCont control { &model };
    };

    // Before an index is set, the control has empty bounds. Index 17 takes its box, range 0..16,
    // display kind 17 and look 0 from the layout. Index 7 is a switch look (515) with maximum 1.
    // Index 18 lies past the settings, so the wheel and setPendingValue must leave all of the
    // first 100 stored bytes at zero.
    TEST (GlobalControls, TakeTheirBoxRangeAndLookFromTheLayout)
    {
        MidiCntrState model;
        GlbCont control (&model);
        EXPECT_EQ (control.getBounds(), juce::Rectangle<int>());

        control.setGlobalIndex (17);
        EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (572, 106, 140, 30));
        EXPECT_EQ (control.maximum, 16);
        EXPECT_EQ (control.displayKind, 17);
        EXPECT_EQ (control.look, 0);

        control.setGlobalIndex (7);
        EXPECT_EQ (control.look, 515);
        EXPECT_EQ (control.maximum, 1);

        // Beyond the 18 settings: unbound, no size, nothing stored whatever happens.
        control.setGlobalIndex (18);
        EXPECT_EQ (control.getBounds(), juce::Rectangle<int>());
        EXPECT_EQ (control.maximum, 0);
        wheelAt (control, 0, 0, 1.0f);
        control.setPendingValue (5);

        for (int i = 0; i < 100; ++i)
            EXPECT_EQ (model.globalValues[i], 0) << i;
    }

    // Index 0 from 5: 12 pixels / 6 = 2 steps, giving 7. Index 1 from 10: 12 / 1.5 = 8 steps,
    // giving 18. Then 300 pixels would be 200 steps, so the value stops at 100.
    TEST (GlobalControls, KnobDragsStepByTheirRange)
    {
        // COARSE (0..24): 6 pixels a step; FINE (0..100): 1.5.
        {
            GlobalRig rig (0, 5);
            dragBy (rig.control, 20, 20, { { 0, -12 } });
            EXPECT_EQ ((int) rig.model.globalValues[0], 7);
        }
        {
            GlobalRig rig (1, 10);
            dragBy (rig.control, 20, 20, { { 0, -12 } });
            EXPECT_EQ ((int) rig.model.globalValues[1], 18);

            dragBy (rig.control, 20, 20, { { 0, -300 } });
            EXPECT_EQ ((int) rig.model.globalValues[1], 100);
        }
    }

    // A click at x 10 turns the setting on and a click at x 24 turns it off, so both lie on the
    // lamp. A click at x 30 changes nothing.
    TEST (GlobalControls, SwitchTogglesOnlyOnItsLamp)
    {
        GlobalRig rig (10, 0);      // LOCAL CONTROL

        clickAt (rig.control, 10, 5);
        EXPECT_EQ ((int) rig.model.globalValues[10], 1);
        clickAt (rig.control, 30, 5);
        EXPECT_EQ ((int) rig.model.globalValues[10], 1);
        clickAt (rig.control, 24, 5);
        EXPECT_EQ ((int) rig.model.globalValues[10], 0);
    }

    TEST (GlobalControls, ValueMenuSkipsValuesWithoutText)
    {
        ScriptedModal modal;
        GlobalRig rig (2, 1);       // MIDI CHANNEL:

        std::vector<int> offered;

        for (int i = 0; i <= 16; ++i)
            if (formatGlobalValue (3, i) != "*/*")
                offered.push_back (i);

        const int choice = offered.back();
        modal.answerMenu (choice + 1);

        clickAt (rig.control, 20, 30);              // below the 18-pixel field: nothing
        EXPECT_TRUE (modal.shownMenus.empty());

        clickAt (rig.control, 20, 10);
        ASSERT_EQ (modal.shownMenus.size(), 1u);
        const auto& items = modal.shownMenus[0];
        ASSERT_EQ (items.size(), offered.size());

        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].itemId, offered[i] + 1);
            EXPECT_EQ (items[i].text, formatGlobalValue (3, offered[i]));
        }

        EXPECT_EQ ((int) rig.model.globalValues[2], choice);
        EXPECT_EQ (rig.control.command, GlbCont::menuCommand);
    }

    // At 0, a wheel-down neither stores nor repaints. A wheel-up stores 1 and repaints once. A
    // stored byte 0xF0 reads as -16, and one step up jumps to the minimum 0 rather than to -15.
    TEST (GlobalControls, WheelAtTheEndStoresAndRepaintsNothing)
    {
        GlobalRig rig (2, 0);
        RepaintProbe repaints (rig.control);

        wheelAt (rig.control, 5, 5, -1.0f);
        EXPECT_EQ ((int) rig.model.globalValues[2], 0);
        EXPECT_EQ (repaints.count(), 0);

        wheelAt (rig.control, 5, 5, 1.0f);
        EXPECT_EQ ((int) rig.model.globalValues[2], 1);
        EXPECT_EQ (repaints.count(), 1);

        // The byte is signed: a stored -16 steps up to the minimum 0.
        rig.model.globalValues[2] = 0xF0;
        EXPECT_EQ (rig.control.storedValue(), -16);
        wheelAt (rig.control, 5, 5, 1.0f);
        EXPECT_EQ ((int) rig.model.globalValues[2], 0);
    }

    // A wheel change followed by storeCommandAlt with pending value 2 stores 2. Yet no state
    // event, no change message and no model timer follows.
    TEST (GlobalControls, ReportToNobody)
    {
        GlobalRig rig (5, 0);
        ChangeCounter messages (rig.control);

        wheelAt (rig.control, 5, 5, 1.0f);
        rig.control.setPendingValue (2);
        rig.control.applyCommand (GlbCont::storeCommandAlt);

        EXPECT_EQ ((int) rig.model.globalValues[5], 2);
        EXPECT_TRUE (rig.events.take().empty());
        EXPECT_EQ (messages.deliver(), 0);
        EXPECT_FALSE (rig.model.isTimerRunning());
    }

    // The menu's open callback destroys the control's owner while the menu is up. The raw pointer
    // taken beforehand is how the mouse events reach the control. The answer 4 must not reach the
    // model, so index 3 stays 0.
    TEST (GlobalControls, ControlDeletedWhileItsMenuIsUpIsNotTouchedAfterwards)
    {
        MenuInterrupter menu;
        menu.answer = 4;

        MidiCntrState model;
        auto control = std::make_unique<GlbCont> (&model);
        control->setGlobalIndex (3);
        auto* raw = control.get();
        menu.whileOpen = [&] { control.reset(); };

        raw->mouseDown (mouseAt (*raw, 5, 5));
        raw->mouseUp (mouseAt (*raw, 5, 5));

        EXPECT_EQ (menu.menusShown, 1);
        EXPECT_EQ (control, nullptr);
        EXPECT_EQ ((int) model.globalValues[3], 0);
    }

    // The label, painted at offset (120, 0), must put all its bright pixels inside (220, 107, 200,
    // 18) of the 200..319 × 100..129 window, and more than 20 of them.
    TEST (GlobalControls, FieldShowsTheValueTextAndTheLabelItsName)
    {
        GlobalRig rig (16, 1);      // MONO/STEREO, a value field 100 wide

        juce::Image picture (juce::Image::ARGB, 600, 400, true);
        {
            juce::Graphics g (picture);
            rig.control.paintLabel (g, 120, 0);       // name at (220, 107, 200, 18)
        }

        int inside = 0, outside = 0;

        for (int y = 100; y < 130; ++y)
            for (int x = 200; x < 320; ++x)
                if (picture.getPixelAt (x, y).getBrightness() > 0.8f)
                    ++(juce::Rectangle<int> (220, 107, 200, 18).contains (x, y) ? inside : outside);

        EXPECT_GT (inside, 20);
        EXPECT_EQ (outside, 0);

        // Only the value-field look paints; the knob and switch looks draw nothing of their own.
        rig.model.imageSet.barImage = codedImage (239, 33, [] (int, int) { return juce::Colour (0xff202020); });
        // The value-field look copies the bar image into its box. The knob at index 0 leaves pixel
        // (30, 10) transparent even with the same bar image set.
        EXPECT_TRUE (pixelIs (paintToImage (rig.control), 2, 2, juce::Colour (0xff202020)));

        GlobalRig knob (0, 3);
        knob.model.imageSet.barImage = rig.model.imageSet.barImage;
        EXPECT_EQ (paintToImage (knob.control).getPixelAt (30, 10).getAlpha(), 0);
    }
}
