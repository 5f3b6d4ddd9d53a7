// The parameter value control: what each look does with the mouse and the wheel, what it hands to
// the processor, and what it draws.

#include <gtest/gtest.h>

#include "support/PanelTestSupport.h"
#include "support/RecordingStateListener.h"
#include "support/TestSupport.h"
#include "widgets/GlsCont.h"
#include "widgets/GroupClass.h"

using namespace brevix::test;

namespace
{
    using Handed = std::vector<std::pair<int, int>>;

    // One control bound to a parameter id over a recording processor, with the start value already
    // in place.
    struct ControlRig
    {
        // The value is stored before bind so the control starts from it. The handover log is
        // cleared afterwards, so each test sees only what its own input hands over.
        explicit ControlRig (int id, int startValue)
        {
            processor.store (id, startValue);
            control.bind (id);
            control.setVisible (true);
            processor.handed.clear();
        }

        RecordingProcessor processor;
        // Declared after processor, so the pointer passed here refers to a member that is already
        // constructed.
        GlsCont control { &processor, nullptr };
    };

    //==========================================================================
    struct DragCase
    {
        const char* what;
        // what labels failures; expected is the value that must be handed over, stored and
        // displayed once the drag ends.
        int id, start, dx, dy, expected;
    };

    TEST (ValueControl, DragMovesByTheStepOfTheRangeAndHandsOverTheClampedValue)
    {
        // On the 0..127 knob 15 px gives 10 steps, and right and up both raise. So the down-left
        // case, 3 px against on each axis, ends 4 below 50. Tempo moves one per pixel, the vocoder
        // band 10 for a single pixel, and the effect selector one step per 15 px. The two limit
        // cases clamp to 127 and −48.
        const DragCase cases[] = {
            { "0..127 knob, 15 px up",          47,  50,   0,   -15, 60 },
            { "0..99 knob, 15 px up",           18,  50,   0,   -15, 60 },
            { "tempo 20..300, 15 px up",        221, 100,  0,   -15, 115 },
            { "vocoder band, 1 px up",          201, 1000, 0,   -1,  1010 },
            { "15 px right raises",             47,  50,   15,  0,   60 },
            { "down and left lowers",           47,  50,   -3,  3,   46 },
            { "past the maximum",               47,  120,  0,   -30, 127 },
            { "past a negative minimum",        20,  0,    0,   150, -48 },
            { "effect selector, 15 px a step",  176, 0,    0,   -30, 2 },
        };

        for (const auto& c : cases)
        {
            ControlRig rig (c.id, c.start);
            dragBy (rig.control, 20, 20, { { c.dx, c.dy } });

            EXPECT_EQ (rig.processor.handed, (Handed { { c.id, c.expected } })) << c.what;
            EXPECT_EQ (rig.processor.value (c.id), c.expected) << c.what;
            EXPECT_EQ (rig.control.displayValue, c.expected) << c.what;
            EXPECT_FALSE (rig.control.dragging) << c.what;
        }
    }

    TEST (ValueControl, DragHandsEachChangedStepOnceAndNothingWhenUnchanged)
    {
        ControlRig rig (47, 50);
        // The offsets count from the press point. 1 px is under one step and stays at 50, 2 px
        // gives 51 and 3 px gives 52. The repeated offset and the extra pixel to the right do not
        // reach 53, so only two handovers happen.
        dragBy (rig.control, 20, 20, { { 0, -1 }, { 0, -2 }, { 0, -3 }, { 0, -3 }, { 1, -3 } });
        EXPECT_EQ (rig.processor.handed, (Handed { { 47, 51 }, { 47, 52 } }));

        // A drag that ends where it started changes nothing and sends nothing.
        rig.processor.handed.clear();
        // Every position here stays below one whole step, so the value never leaves 50.
        dragBy (rig.control, 20, 20, { { 0, -1 }, { 1, 0 }, { 0, 0 } });
        EXPECT_TRUE (rig.processor.handed.empty());
    }

    TEST (ValueControl, WheelStepsOneWhateverTheDeltaAndAlwaysHandsOver)
    {
        ControlRig rig (47, 126);

        // Only the sign of the delta counts: 3.0 moves one step, just as 0.2 or −0.01 do.
        wheelAt (rig.control, 5, 5, 3.0f);
        wheelAt (rig.control, 5, 5, 0.2f);          // at the maximum: still handed over
        wheelAt (rig.control, 5, 5, 0.0f);          // no direction: nothing
        wheelAt (rig.control, 5, 5, -0.01f);

        EXPECT_EQ (rig.processor.handed, (Handed { { 47, 127 }, { 47, 127 }, { 47, 126 } }));
        EXPECT_EQ (rig.processor.value (47), 126);

        // Each edit is counted and the program request waits for the burst to end.
        EXPECT_TRUE (rig.processor.model.isTimerRunning());
        EXPECT_EQ (rig.processor.model.editCount, 3);
    }

    TEST (ValueControl, SmallZoomOrRightButtonAsksForEnlargementInsteadOfEditing)
    {
        ScriptedModal modal;

        // A left press on a knob at zoom 0.5 does not edit.
        {
            ControlRig rig (47, 50);
            ChangeCounter messages (rig.control);
            // At 0.5 the press is taken as a request to enlarge: command is set and exactly one
            // change message is queued, which deliver() counts.
            rig.control.setScale (0.5f);
            dragBy (rig.control, 10, 10, { { 0, -30 } });

            EXPECT_TRUE (rig.processor.handed.empty());
            EXPECT_EQ (rig.control.command, GlsCont::enlargeCommand);
            EXPECT_EQ (messages.deliver(), 1);
        }

        // At 0.6 it drags.
        {
            ControlRig rig (47, 50);
            // The same 15 px drag gives the same +10 as at full size once the zoom is above the
            // enlargement limit.
            rig.control.setScale (0.6f);
            dragBy (rig.control, 10, 10, { { 0, -15 } });
            EXPECT_EQ (rig.processor.handed, (Handed { { 47, 60 } }));
        }

        // A right press on a switch asks for enlargement and does not toggle.
        {
            ControlRig rig (25, 0);
            ChangeCounter messages (rig.control);
            clickAt (rig.control, 20, 5, juce::ModifierKeys::rightButtonModifier);

            EXPECT_EQ (rig.processor.value (25), 0);
            EXPECT_TRUE (rig.processor.handed.empty());
            EXPECT_EQ (messages.deliver(), 1);
        }

        // A right press and release on a value field opens no menu; a menu box at zoom 0.5 still does.
        {
            ControlRig rig (14, 0);
            clickAt (rig.control, 5, 5, juce::ModifierKeys::rightButtonModifier);
            EXPECT_TRUE (modal.shownMenus.empty());

            ControlRig box (13, 0);
            // The menu box is exempt from the zoom rule: at 0.5 a plain click still shows its
            // menu.
            box.control.setScale (0.5f);
            clickAt (box.control, 5, 5);
            EXPECT_EQ (modal.shownMenus.size(), 1u);
        }
    }

    TEST (ValueControl, SwitchesToggleByTheirParts)
    {
        struct Case { int id, start, x; float scale; int expected; bool handed; };

        // Step columns are 40 px wide at zoom 1, and column c toggles bit 7 − c, so x 5 sets 128.
        // At zoom 1.5 the columns are 60 px wide, which puts x 70 in column 1 (64). x 325 falls in
        // a ninth column and x −5 in none. On the two lamps, x 10 toggles bit 0, x 30 toggles bit
        // 1, and x 23 lies in the gap between them.
        const Case cases[] = {
            { 25,  0,   20, 1.0f, 1,   true },      // switch: 0 -> 1
            { 25,  1,   20, 1.0f, 0,   true },      // and back
            { 177, 2,   10, 1.0f, 3,   true },      // two lamps: the left part toggles bit 0
            { 177, 2,   30, 1.0f, 0,   true },      // the right part toggles bit 1
            { 177, 2,   23, 1.0f, 2,   false },     // between the parts nothing happens
            { 177, 1,   30, 1.0f, 3,   true },
            { 232, 0,   5,  1.0f, 128, true },      // steps: the first column is the top bit
            { 232, 0,   70, 1.5f, 64,  true },      // at zoom 1.5 x 70 is the second column
            { 232, 255, 5,  1.0f, 127, true },
            { 232, 0,   -5, 1.0f, 0,   false },     // left of the first column
            { 232, 0,   325, 1.0f, 0,  false },     // the ninth column does not exist
        };

        for (const auto& c : cases)
        {
            ControlRig rig (c.id, c.start);
            rig.control.setScale (c.scale);
            clickAt (rig.control, c.x, 5);

            EXPECT_EQ (rig.processor.value (c.id), c.expected) << c.id << " from " << c.start << " at " << c.x;
            EXPECT_EQ (! rig.processor.handed.empty(), c.handed) << c.id << " from " << c.start << " at " << c.x;
        }
    }

    // What JUCE delivers for a double-click: two presses and releases, the double-click between.
    void doubleClickAt (juce::Component& c, int x, int y)
    {
        // Both presses and releases reach the control. A look that acts on each click therefore
        // acts twice, and one that needs a drag does nothing.
        c.mouseDown (mouseAt (c, x, y));
        c.mouseUp (mouseAt (c, x, y));
        c.mouseDown (mouseAt (c, x, y));
        c.mouseDoubleClick (mouseAt (c, x, y));
        c.mouseUp (mouseAt (c, x, y));
    }

    TEST (ValueControl, DoubleClickActsAsTwoClicksOnEveryLook)
    {
        struct Case { const char* what; int id, start, x; Handed handed; size_t menus; size_t events; };

        // The switch, lamp and step toggle on each click and so end back at their start value. The
        // field and the menu box show an unanswered menu twice, and the oscillator box raises its
        // request twice.
        const Case cases[] = {
            { "knob: no drag, no edit",         47,  50, 20, {},                          0, 0 },
            { "selector: no drag, no edit",     176, 3,  90, {},                          0, 0 },
            { "switch toggles twice",           25,  0,  20, { { 25, 1 }, { 25, 0 } },    0, 0 },
            { "lamp toggles twice",             177, 2,  10, { { 177, 3 }, { 177, 2 } },  0, 0 },
            { "step toggles twice",             232, 0,  5,  { { 232, 128 }, { 232, 0 } }, 0, 0 },
            { "field opens its menu twice",     14,  0,  10, {},                          2, 0 },
            { "menu box opens its menu twice",  46,  0,  10, {},                          2, 0 },
            { "oscillator box asks twice",      28,  5,  10, {},                          0, 2 },
        };

        for (const auto& c : cases)
        {
            ScriptedModal modal;
            ControlRig rig (c.id, c.start);
            RecordingStateListener listener (rig.processor.model);

            doubleClickAt (rig.control, c.x, 10);

            EXPECT_EQ (rig.processor.handed, c.handed) << c.what;
            EXPECT_EQ (rig.processor.value (c.id), c.start) << c.what;
            EXPECT_EQ (modal.shownMenus.size(), c.menus) << c.what;
            // Each handover also produces one state event, so the expected count is the look's own
            // requests plus its handovers.
            EXPECT_EQ (listener.take().size(), c.events + c.handed.size()) << c.what;
        }
    }

    TEST (ValueControl, StepPatternTogglesUndrawnStepsAndReadsItsBits)
    {
        ControlRig rig (232, 0);
        rig.processor.store (230, 3);       // LAST STEP: three steps drawn

        // Column 4 toggles bit 7 − 4 = 3, giving 8, even though LAST STEP = 3 draws only three
        // steps.
        clickAt (rig.control, 4 * 40 + 5, 5);       // the fifth column
        EXPECT_EQ (rig.processor.value (232), 8);

        rig.processor.store (232, 0b10100001);
        // 0b10100001 has bits 7, 5 and 0 set, which columns 0..7 read as 1, 0, 1, 0, 0, 0, 0, 1.
        const int bits[] = { 1, 0, 1, 0, 0, 0, 0, 1 };

        for (int column = 0; column < 8; ++column)
            EXPECT_EQ (rig.control.getBit (column), bits[column]) << column;

        // Columns outside 0..7 read as 0, and withBit on such a column returns 0 instead of the
        // stored value.
        EXPECT_EQ (rig.control.getBit (8), 0);
        EXPECT_EQ (rig.control.getBit (-1), 0);
        EXPECT_EQ (rig.control.withBit (1, 1), 0b11100001);
        EXPECT_EQ (rig.control.withBit (7, 0), 0b10100000);
        EXPECT_EQ (rig.control.withBit (8, 1), 0);
    }

    TEST (ValueControl, ValueMenuListsZeroToMaximumAndAppliesTheChoice)
    {
        // VOICE MODE 0..2: three items, ids 1..3; the second item is value 1.
        {
            ScriptedModal modal;
            // answerMenu(2) picks item id 2. Ids run one above the value, so value 1 is handed
            // over.
            modal.answerMenu (2);
            ControlRig rig (13, 0);
            clickAt (rig.control, 10, 10);

            ASSERT_EQ (modal.shownMenus.size(), 1u);
            const auto& items = modal.shownMenus[0];
            ASSERT_EQ (items.size(), 3u);

            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ (items[(size_t) i].itemId, i + 1);
                // The texts come from the table's formatter for kind 21. No item is ticked, not
                // even the one for the current value 0.
                EXPECT_EQ (items[(size_t) i].text, rig.processor.model.parameterTable.formatParameterValue (21, i));
                EXPECT_FALSE (items[(size_t) i].isTicked);
                EXPECT_TRUE (items[(size_t) i].isEnabled);
            }

            EXPECT_EQ (rig.processor.handed, (Handed { { 13, 1 } }));
            EXPECT_FALSE (rig.control.clickArmed);
        }

        // BEND RANGE -12..12 offers 0..12 only; a dismissed menu changes nothing.
        {
            ScriptedModal modal;
            ControlRig rig (24, -5);
            // The menu has 13 items, for values 0..12. No answer is scripted, so the menu comes
            // back dismissed and the stored −5, which is not in the list, is left alone.
            clickAt (rig.control, 10, 10);

            ASSERT_EQ (modal.shownMenus.size(), 1u);
            EXPECT_EQ (modal.shownMenus[0].size(), 13u);
            EXPECT_TRUE (rig.processor.handed.empty());
            EXPECT_EQ (rig.processor.value (24), -5);
        }

        // A release without a press on the control opens nothing.
        {
            ScriptedModal modal;
            ControlRig rig (14, 0);
            // The release alone opens nothing. Together with clickArmed being clear after a
            // handled menu, this shows that a press on the control arms the menu and the release
            // uses it up.
            rig.control.mouseUp (mouseAt (rig.control, 5, 5));
            EXPECT_TRUE (modal.shownMenus.empty());
        }
    }

    TEST (ValueControl, ControlDeletedWhileItsMenuIsUpIsNotTouchedAfterwards)
    {
        MenuInterrupter menu;
        // This answer would select a value, so an empty handover log shows the choice was dropped
        // once the control was gone.
        menu.answer = 3;

        RecordingProcessor processor;
        auto control = std::make_unique<GlsCont> (&processor, nullptr);
        control->bind (14);
        auto* raw = control.get();

        // The host closes the editor while the menu is up.
        menu.whileOpen = [&] { control.reset(); };

        raw->mouseDown (mouseAt (*raw, 5, 5));
        raw->mouseUp (mouseAt (*raw, 5, 5));

        EXPECT_EQ (menu.menusShown, 1);
        EXPECT_EQ (control, nullptr);
        EXPECT_TRUE (processor.handed.empty());
    }

    TEST (ValueControl, HiddenParameterDrawsNothingAndTakesNoInput)
    {
        ScriptedModal modal;
        ControlRig rig (32, 40);        // CTRL 2 of oscillator 1
        auto& table = rig.processor.model.parameterTable;
        // shown is indexed by parameter id. A 0 there hides id 32 from input, hit testing and
        // painting alike.
        table.shown[32] = 0;

        wheelAt (rig.control, 10, 10, 1.0f);
        dragBy (rig.control, 10, 10, { { 0, -30 } });
        clickAt (rig.control, 10, 10, juce::ModifierKeys::rightButtonModifier);

        EXPECT_TRUE (rig.processor.handed.empty());
        EXPECT_EQ (rig.processor.value (32), 40);
        EXPECT_EQ (rig.control.command, 0);
        // A false hitTest lets the parent take the point instead, which the group check below
        // relies on.
        EXPECT_FALSE (rig.control.hitTest (10, 10));

        const auto picture = paintToImage (rig.control);
        EXPECT_TRUE (pixelIs (picture, 30, 20, juce::Colours::transparentBlack, 0));

        // In its group the pointer finds the group itself there, so the wheel reaches no parameter.
        GroupClass group (&rig.processor, 7, nullptr);
        group.setBaseBounds (0, 0, groupPanelWidth (7), groupPanelHeight (7));
        group.setVisible (true);
        auto* hidden = group.controlFor (32);
        ASSERT_NE (hidden, nullptr);
        const auto centre = hidden->getBounds().getCentre();
        // The hidden control's centre resolves to the group, so events there go to the group and
        // not to the parameter. Showing the parameter again makes the control the hit.
        EXPECT_EQ (group.getComponentAt (centre), &group);

        table.shown[32] = 1;
        EXPECT_EQ (group.getComponentAt (centre), hidden);
    }

    TEST (ValueControl, OscillatorBoxAsksForTheChooserOnRelease)
    {
        ControlRig rig (113, 5);
        RecordingStateListener listener (rig.processor.model);

        rig.control.setScale (0.5f);        // no zoom test for this look
        clickAt (rig.control, 10, 10);

        // The event code is the chooser base plus the parameter id, here 113.
        EXPECT_EQ (listener.take(), (std::vector<StateEvent> { StateEvents::openOscillatorChooser + 113 }));
        EXPECT_TRUE (rig.processor.handed.empty());
        EXPECT_FALSE (rig.control.clickArmed);
    }

    TEST (ValueControl, ScaleTruncatesTheTableBounds)
    {
        ControlRig rig (58, 0);       // (10, 40, 65, 52)
        EXPECT_EQ (rig.control.getBounds(), juce::Rectangle<int> (10, 40, 65, 52));

        rig.control.setScale (0.75f);
        // Each edge is scaled and truncated: 10 × 0.75 = 7.5 → 7 and 65 × 0.75 = 48.75 → 48. At
        // 1.5 the width becomes 97.5 → 97.
        EXPECT_EQ (rig.control.getBounds(), juce::Rectangle<int> (7, 30, 48, 39));
        rig.control.setScale (1.5f);
        EXPECT_EQ (rig.control.getBounds(), juce::Rectangle<int> (15, 60, 97, 78));
    }

    //==========================================================================
    TEST (ValueControl, KnobFrameSpansTheRangeAndSurvivesAnEmptyOne)
    {
        struct Case { int value, minimum; float maximum; int frame; };

        // Frames run from 0 to 54 across the range, and values beyond either end pin to that end's
        // frame. A range whose maximum is not above its minimum gives frame 0.
        const Case cases[] = {
            { 0, -63, 63.0f, 27 }, { -63, -63, 63.0f, 0 }, { 63, -63, 63.0f, 54 },
            { 0, 0, 127.0f, 0 }, { 64, 0, 127.0f, 28 }, { 127, 0, 127.0f, 54 },
            { 200, 0, 127.0f, 54 }, { -5, 0, 127.0f, 0 },
            { 0, 0, 0.0f, 0 }, { 5, 5, 5.0f, 0 }, { 3, 10, 0.0f, 0 },       // no range: no division by zero
        };

        for (const auto& c : cases)
            EXPECT_EQ (knobFrameFor (c.value, c.minimum, c.maximum), c.frame)
                << c.value << " in " << c.minimum << ".." << c.maximum;
    }

    TEST (ValueControl, BoxTextsFollowTheValueAndTheModel)
    {
        // The box number is the value plus one, padded to two digits.
        EXPECT_EQ (menuBoxNumber (0), "01");
        EXPECT_EQ (menuBoxNumber (8), "09");
        EXPECT_EQ (menuBoxNumber (9), "10");
        EXPECT_EQ (menuBoxNumber (16), "17");

        struct Case { bool secondModel; int type; const char* family; };

        // On the first model the family runs are 1..32, 33..96, 97..126 and 127, with 0 and 128
        // unnamed. On the second model the PCM run reaches 137, 138 is the input, and 139 and −1
        // are unnamed.
        const Case cases[] = {
            { false, 0, "" }, { false, 1, "ANALOG" }, { false, 32, "ANALOG" }, { false, 33, "RQWT" },
            { false, 96, "RQWT" }, { false, 97, "PCM" }, { false, 100, "PCM" }, { false, 126, "PCM" },
            { false, 127, "MIC IN" }, { false, 128, "" },
            { true, 0, "" }, { true, 72, "RQWT" }, { true, 73, "PCM" }, { true, 127, "PCM" },
            { true, 137, "PCM" }, { true, 138, "MIC IN" }, { true, 139, "" }, { true, -1, "" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (oscillatorFamilyName (c.secondModel, c.type), juce::String (c.family))
                << c.secondModel << " " << c.type;
    }

    //==========================================================================
    // Painting with pictures whose every frame (or state) has its own colour.
    TEST (ValueControl, LooksDrawTheFrameOfTheirValue)
    {
        RecordingProcessor processor;
        auto& images = processor.model.imageSet;
        // Each knob frame is 75 px wide and filled with its own code colour, so the colour sampled
        // at the knob's centre names the frame drawn. The switch pictures use two fixed colours,
        // the lamp picture one code per 28 px row, and the selector one per 200 px frame.
        images.smallKnobImage = codedImage (4654, 111, [] (int x, int) { return codeColour (juce::jmin (x / 75, 61)); });
        images.switchOnImage = codedImage (74, 29, [] (int, int) { return juce::Colour (0xffff0000); });
        images.switchOffImage = codedImage (74, 29, [] (int, int) { return juce::Colour (0xff0000ff); });
        images.fourStateImage = codedImage (80, 110, [] (int, int y) { return codeColour (y / 28); });
        images.selectorKnobImage = codedImage (1244, 200, [] (int x, int) { return codeColour (x / 200); });

        const auto paintOf = [&] (int id, int value)
        {
            processor.store (id, value);
            GlsCont control (&processor, nullptr);
            control.bind (id);
            return paintToImage (control);
        };

        // Knob (width 65): the knob is drawn at (14, 0, 38, 38).
        EXPECT_TRUE (pixelIs (paintOf (22, 0), 33, 19, codeColour (27)));
        EXPECT_TRUE (pixelIs (paintOf (22, -63), 33, 19, codeColour (0)));
        EXPECT_TRUE (pixelIs (paintOf (22, 63), 33, 19, codeColour (54)));

        // Switch (width 60): the picture at ((60 - 37) / 2, 0, 37, 14).
        EXPECT_TRUE (pixelIs (paintOf (25, 1), 29, 7, juce::Colour (0xffff0000)));
        EXPECT_TRUE (pixelIs (paintOf (25, 0), 29, 7, juce::Colour (0xff0000ff)));

        // Two lamps: the state row of the value, state 3 for anything else.
        for (int value : { 0, 1, 2, 3, 7 })
            EXPECT_TRUE (pixelIs (paintOf (177, value), 20, 6, codeColour (juce::jmin (value, 3)))) << value;

        // Selector: frame of the value; a stored type beyond the six positions shows the last.
        EXPECT_TRUE (pixelIs (paintOf (179, 4), 97, 70, codeColour (4)));
        // Value 9 is past the six selector frames, so frame 5 is drawn.
        EXPECT_TRUE (pixelIs (paintOf (179, 9), 97, 70, codeColour (5)));
    }

    TEST (ValueControl, StepPatternDrawsAsManyStepsAsTheLastStepSays)
    {
        RecordingProcessor processor;
        auto& images = processor.model.imageSet;
        images.switchOnImage = codedImage (74, 29, [] (int, int) { return juce::Colour (0xffff0000); });
        images.switchOffImage = codedImage (74, 29, [] (int, int) { return juce::Colour (0xff0000ff); });

        // Steps read from bit 7 down, so 0b10100000 is on, off, on for the three steps LAST STEP
        // allows. Step columns are 40 px apart and are sampled 18 px into each.
        processor.store (232, 0b10100000);
        processor.store (230, 3);

        GlsCont control (&processor, nullptr);
        control.bind (232);
        auto picture = paintToImage (control);

        EXPECT_TRUE (pixelIs (picture, 18, 21, juce::Colour (0xffff0000)));         // step 1 on
        EXPECT_TRUE (pixelIs (picture, 58, 21, juce::Colour (0xff0000ff)));         // step 2 off
        EXPECT_TRUE (pixelIs (picture, 98, 21, juce::Colour (0xffff0000)));         // step 3 on
        EXPECT_EQ (picture.getPixelAt (138, 21).getAlpha(), 0);                      // no step 4

        // A stored LAST STEP beyond eight draws the eight steps there are.
        processor.store (230, 40);
        picture = paintToImage (control);
        // Column 7 is bit 0, which is clear, so the eighth step is drawn off.
        EXPECT_TRUE (pixelIs (picture, 7 * 40 + 18, 21, juce::Colour (0xff0000ff)));
    }
}
