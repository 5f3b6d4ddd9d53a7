// Panel groups: what each builds, the shared control index, scaling and scrolling, refreshing from
// the device model, relaying requests of their children, the background piece and the lettering.

#include <gtest/gtest.h>

#include <map>

#include "support/MidiRig.h"
#include "support/PanelTestSupport.h"
#include "core/ValueNames.h"
#include "support/Studio.h"
#include "widgets/Envel.h"
#include "widgets/GlSOtherCont.h"
#include "widgets/GlsCont.h"
#include "widgets/GroupClass.h"
#include "widgets/GroupImg.h"
#include "widgets/ZoneKeyClass.h"

using namespace brevix::test;

namespace
{
    using Handed = std::vector<std::pair<int, int>>;
    // Groups are numbered 0 to 27; the vocoder group, 27, is the highest id built anywhere below.
    constexpr int numGroups = 28;

    // Every group on one page, each at its place on the unscrolled strip.
    struct Panels
    {
        // The page starts 100 pixels down, so page and editor coordinates differ by that much.
        // Each group is only added, not made visible, because placeOnStrip decides visibility from
        // where the group lands on the strip.
        explicit Panels (BrevixAudioProcessor& p) : processor (p)
        {
            page.setBounds (0, 100, 4000, 600);

            for (int id = 0; id < numGroups; ++id)
            {
                auto* group = groups.add (new GroupClass (&processor, id, &page));
                page.addChildComponent (group);
                group->placeOnStrip (groupPanelLeft (id), groupPanelTop (id), groupPanelWidth (id), groupPanelHeight (id));
            }
        }

        ~Panels()
        {
            // Runs before any member is destroyed. The groups are thus detached from the page
            // before the OwnedArray, declared after the page and so destroyed first, deletes them.
            page.removeAllChildren();
        }

        // What the editor's event pump does with the model's events.
        void dispatch (const std::vector<StateEvent>& events)
        {
            // Every kind other than parameterChanged is skipped. Program parameters go to the
            // group that the model's table assigns them. Volume and pan go to group 0, which holds
            // their knobs outside its controls array. Any other id is dropped.
            for (auto e : events)
            {
                // Event kinds carry the parameter number added to a base, as in parameterChanged +
                // 127 further down, so both sides are reduced to their kind before comparing.
                if (StateEvents::kindOf (e) != StateEvents::kindOf (StateEvents::parameterChanged))
                    continue;

                const int id = StateEvents::numberOf (e);

                if (id < ParameterTable::numProgramParameters)
                    groups[processor.model.parameterTable.group[id]]->parameterChanged (id);
                else if (id == ParameterTable::volumeId || id == ParameterTable::panId)
                    groups[0]->parameterChanged (id);
            }
        }

        // Held by reference, so a Panels must not outlive the processor it was built from.
        BrevixAudioProcessor& processor;
        juce::Component page;
        juce::OwnedArray<GroupClass> groups;
    };

    // A repaint probe on every value control of every group.
    struct Probes
    {
        // Probes are keyed by parameter id, one per entry of each group's controls array. Group
        // 0's volume and pan knobs are not in that array and get no probe here.
        explicit Probes (Panels& panels)
        {
            for (auto* group : panels.groups)
                for (auto* control : group->controls)
                    probes[control->parameterId] = std::make_unique<RepaintProbe> (*control);
        }

        // Clears every count, so the next step's repaints are measured on their own.
        void reset()
        {
            for (auto& [id, probe] : probes)
                probe->reset();
        }

        // Ids whose control repainted, with the count.
        std::map<int, int> repainted() const
        {
            // Only nonzero counts are kept. An empty map therefore means nothing repainted, and
            // comparing whole maps checks both which controls repainted and how often.
            std::map<int, int> result;

            for (const auto& [id, probe] : probes)
                if (probe->count() > 0)
                    result[id] = probe->count();

            return result;
        }

        std::map<int, std::unique_ptr<RepaintProbe>> probes;
    };

    //==========================================================================
    TEST (PanelGroups, GroupZeroHoldsTheCommonControlsTheZoneAndTheVolumeAndPanKnobs)
    {
        BrevixAudioProcessor processor;
        GroupClass group (&processor, 0, nullptr);

        ASSERT_EQ (group.controlCount, 17);
        ASSERT_EQ (group.controls.size(), 17);

        for (int i = 0; i < 17; ++i)
        {
            // Indices 0 to 15 hold parameters 0 to 15, and index 16 holds 233.
            const int id = i < 16 ? i : 233;
            EXPECT_EQ (group.controls[i]->parameterId, id);
            EXPECT_EQ (processor.controlIndexOf[id], i);
            // Ids 0 to 12 are built with empty bounds. 13, 14, 15 and 233 are laid out.
            EXPECT_EQ (group.controls[i]->getBounds().isEmpty(), id <= 12) << id;
        }

        ASSERT_NE (group.zone, nullptr);
        EXPECT_EQ (group.zone->getBounds(), juce::Rectangle<int> (126, 52, 269, 28));
        ASSERT_NE (group.volumeControl, nullptr);
        ASSERT_NE (group.panControl, nullptr);
        EXPECT_EQ (group.volumeControl->parameterId, 1001);
        // The pan knob sits 6 pixels right of the volume knob's right edge (410 + 64 = 474, pan at
        // 480). Both are 64 x 52.
        EXPECT_EQ (group.volumeControl->getBounds(), juce::Rectangle<int> (410, 8, 64, 52));
        EXPECT_EQ (group.panControl->parameterId, 1002);
        EXPECT_EQ (group.panControl->getBounds(), juce::Rectangle<int> (480, 8, 64, 52));
        EXPECT_EQ (group.envelope, nullptr);

        // The knobs of ids beyond the index leave it as it was.
        EXPECT_EQ (processor.controlIndexOf.size(), 256);
        EXPECT_TRUE (group.controlFor (15)->drivesOthers);
        EXPECT_FALSE (group.controlFor (14)->drivesOthers);
    }

    TEST (PanelGroups, EveryParameterGetsOneControlFoundThroughTheSharedIndex)
    {
        BrevixAudioProcessor processor;
        ASSERT_EQ (processor.controlIndexOf.size(), 256);       // sized before any group exists
        // Builds all 28 groups on one page, each writing its controls' local indices into the same
        // shared vector.
        Panels panels (processor);
        const auto& table = processor.model.parameterTable;

        int total = 0;

        for (auto* group : panels.groups)
        {
            // The stored count must agree with the array, since other code ranges over
            // controlCount.
            EXPECT_EQ (group->controlCount, group->controls.size());
            total += group->controlCount;

            for (auto* control : group->controls)
                EXPECT_EQ ((int) table.group[control->parameterId], group->groupId);
        }

        // Each id below is found in its group, and the counts add up to exactly
        // numProgramParameters. Together these mean each program parameter has exactly one
        // control.
        EXPECT_EQ (total, ParameterTable::numProgramParameters);

        for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
        {
            auto* group = panels.groups[table.group[id]];
            // The index holds a position local to the owning group, so it must lie in 0 ..
            // controlCount - 1 of that group, not of the whole set.
            ASSERT_TRUE (juce::isPositiveAndBelow (processor.controlIndexOf[id], group->controlCount)) << id;
            EXPECT_EQ (group->controls[processor.controlIndexOf[id]]->parameterId, id);
            EXPECT_EQ (group->controlFor (id), group->controls[processor.controlIndexOf[id]]);
        }

        EXPECT_EQ (processor.controlIndexOf.size(), 256);

        // A group never claims a parameter of another group, whatever the shared index says.
        EXPECT_EQ (panels.groups[4]->controlFor (54), nullptr);
        EXPECT_EQ (panels.groups[4]->controlFor (-1), nullptr);
        EXPECT_EQ (panels.groups[4]->controlFor (1001), nullptr);

        // The envelope graphs and the controls that drive other children.
        const std::map<int, std::vector<int>> drivers {
            { 0, { 15 } }, { 2, { 58, 59, 60, 61 } }, { 3, { 63, 64, 65, 66 } }, { 14, { 138, 139, 140, 141 } },
            { 15, { 143, 144, 145, 146 } }, { 26, { 230 } }, { 7, { 28 } }, { 8, { 33 } }, { 9, { 38 } },
            { 19, { 108 } }, { 20, { 113 } }, { 21, { 118 } },
        };

        for (auto* group : panels.groups)
        {
            // Exactly these four groups own a graph. Every graph has the same bounds in group
            // coordinates and carries its group's id.
            const bool hasGraph = group->groupId == 2 || group->groupId == 3 || group->groupId == 14 || group->groupId == 15;
            ASSERT_EQ (group->envelope != nullptr, hasGraph) << group->groupId;

            if (hasGraph)
            {
                EXPECT_EQ (group->envelope->getBounds(), juce::Rectangle<int> (310, 34, 314, 76));
                EXPECT_EQ (group->envelope->groupId, group->groupId);
                EXPECT_TRUE (group->egFrameImage.isValid());
            }

            const auto it = drivers.find (group->groupId);

            for (auto* control : group->controls)
            {
                // A control is expected to drive others only if the map lists it. Every other
                // control must report false, so the map is the complete list.
                const bool expected = it != drivers.end()
                                   && std::find (it->second.begin(), it->second.end(), control->parameterId) != it->second.end();
                EXPECT_EQ (control->drivesOthers, expected) << control->parameterId;
            }
        }
    }

    TEST (PanelGroups, ShortIndexIsFilledUpBeforeAnyGroupWritesIt)
    {
        BrevixAudioProcessor processor;
        // Shrinks the index to 5 entries, so the next group must grow it back before writing its
        // own entries.
        processor.controlIndexOf.resize (5);

        GroupClass vocoder (&processor, 27, nullptr);
        ASSERT_EQ (processor.controlIndexOf.size(), 256);
        // The vocoder's ids run from 187 at local index 0 to 220 at index 33, 34 controls in a
        // row.
        EXPECT_EQ (processor.controlIndexOf[187], 0);
        EXPECT_EQ (processor.controlIndexOf[220], 33);
        EXPECT_EQ (vocoder.controlFor (220)->parameterId, 220);

        // Clearing to size 0 is the extreme case; group 0 must still restore 256 entries and write
        // 233 at 16.
        processor.controlIndexOf.clear();
        GroupClass common (&processor, 0, nullptr);
        EXPECT_EQ (processor.controlIndexOf.size(), 256);
        EXPECT_EQ (processor.controlIndexOf[233], 16);
    }

    TEST (PanelGroups, ScalingTruncatesEveryChildAndTheGroup)
    {
        BrevixAudioProcessor processor;
        GroupClass eg (&processor, 2, nullptr);
        // Base bounds are unscaled, and setScale multiplies and truncates them. Traced: 1112 x
        // 0.75 = 834, 18 x 0.75 = 13.5 → 13, 740 x 0.75 = 555, 135 x 0.75 = 101.25 → 101.
        eg.setBaseBounds (1112, 18, 740, 135);
        eg.setScale (0.75f);

        EXPECT_EQ (eg.getBounds(), juce::Rectangle<int> (834, 13, 555, 101));
        EXPECT_EQ (eg.controlFor (58)->getBounds(), juce::Rectangle<int> (7, 30, 48, 39));
        EXPECT_FLOAT_EQ (eg.controlFor (58)->scale, 0.75f);
        // The graph's base bounds (310, 34, 314, 76) give 232.5 → 232, 25.5 → 25, 235.5 → 235 and
        // 57, so children truncate too.
        EXPECT_EQ (eg.envelope->getBounds(), juce::Rectangle<int> (232, 25, 235, 57));
        EXPECT_FLOAT_EQ (eg.envelope->scale, 0.75f);

        GroupClass common (&processor, 0, nullptr);
        common.setBaseBounds (280, 24, 560, 84);
        common.setScale (0.5f);
        // At 0.5 the volume knob's (410, 8, 64, 52) halves exactly to (205, 4, 32, 26), and the
        // pan knob's x of 480 becomes 240.
        EXPECT_EQ (common.volumeControl->getBounds(), juce::Rectangle<int> (205, 4, 32, 26));
        EXPECT_EQ (common.panControl->getBounds(), juce::Rectangle<int> (240, 4, 32, 26));
        EXPECT_EQ (common.zone->getBounds(), juce::Rectangle<int> (126, 52, 269, 28));     // never rescaled
    }

    TEST (PanelGroups, ScrollingHidesAGroupOnlyOnceItIsWhollyLeftOfTheStrip)
    {
        BrevixAudioProcessor processor;

        struct Case { float scale; int left; bool shown; };
        // A 480-wide group at scale 1 stays shown with its left at -480, where its right edge
        // reaches 0, and hides at -481. At 0.5 the left -480 becomes -240 with width 240, again
        // ending at 0. -482 becomes -241, ending at -1. Far to the right (3000) a group is never
        // hidden.
        const Case cases[] = {
            { 1.0f, 0, true }, { 1.0f, -479, true }, { 1.0f, -480, true }, { 1.0f, -481, false },
            { 0.5f, -480, true }, { 0.5f, -482, false }, { 1.0f, 3000, true },
        };

        for (const auto& c : cases)
        {
            // A fresh group per case, so no shown state or scale carries over between cases. The
            // scale is set before placing, as placeOnStrip scales what it is given.
            GroupClass osc (&processor, 7, nullptr);
            osc.setScale (c.scale);
            osc.placeOnStrip (c.left, 18, 480, 90);

            EXPECT_EQ (osc.shown, c.shown) << c.scale << " " << c.left;
            EXPECT_EQ (osc.isVisible(), c.shown) << c.scale << " " << c.left;
            // The expected left uses a C++ cast, which truncates toward zero, so negative
            // positions round up; -240.5 would give -240.
            EXPECT_EQ (osc.getBounds(), juce::Rectangle<int> ((int) ((float) c.left * c.scale), (int) (18 * c.scale),
                                                              (int) (480 * c.scale), (int) (90 * c.scale)));
        }
    }

    //==========================================================================
    TEST (PanelGroups, ValueFromTheSynthesizerRepaintsExactlyItsControl)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        EventLog events (processor.model);
        Panels panels (processor);
        Probes probes (panels);

        // CUTOFF of timbre B (id 127: page 4, index 31) turned on the synthesizer.
        studio.synth->turnKnob (4, 31, 77);
        // Waits for the model to report the change, since the device's message arrives
        // asynchronously.
        ASSERT_TRUE (events.waitFor (StateEvents::parameterChanged + 127));
        EXPECT_EQ (processor.model.parameterTable.value[127], 77);

        panels.dispatch (events.all());
        // One repaint of control 127 and none of any other group's controls: dispatch reached only
        // its owner.
        EXPECT_EQ (probes.repainted(), (std::map<int, int> { { 127, 1 } }));

        // Volume arrives as controller 7 and repaints only the volume knob.
        RepaintProbe volume (*panels.groups[0]->volumeControl), pan (*panels.groups[0]->panControl);
        probes.reset();
        events.clear();

        // The host sees a normalized 0–1 value at its own index. hostIndexForParameterId maps the
        // internal id 1001 to that index.
        processor.setParameter (processor.hostIndexForParameterId (1001), 0.25f);
        panels.dispatch (events.all());
        EXPECT_EQ (volume.count(), 1);
        EXPECT_EQ (pan.count(), 0);
        // Volume and pan have no entry in probes, so an empty result means no program control
        // repainted as a side effect.
        EXPECT_TRUE (probes.repainted().empty());
    }

    TEST (PanelGroups, DependentChildrenFollowTheirParameter)
    {
        RecordingProcessor processor;
        EventLog events (processor.model);
        Panels panels (processor);
        Probes probes (panels);
        const auto& table = processor.model.parameterTable;

        // Start from values the edits below certainly change.
        for (int id : { 60, 143, 230, 15 })
            processor.store (id, id == 230 ? 1 : 0);

        const float sustainsBefore[4] = { panels.groups[2]->envelope->sustain, panels.groups[3]->envelope->sustain,
                                          panels.groups[14]->envelope->sustain, panels.groups[15]->envelope->sustain };

        // EG 1 sustain of timbre A: its graph follows, nothing of any other group moves.
        processor.parameterValueChanged (60, 101);
        panels.dispatch (events.all());
        // Sustain is a level and reaches the graph unchanged, 101 for 101.
        EXPECT_EQ (panels.groups[2]->envelope->sustain, 101.0f);
        EXPECT_EQ (panels.groups[3]->envelope->sustain, sustainsBefore[1]);
        EXPECT_EQ (panels.groups[14]->envelope->sustain, sustainsBefore[2]);
        EXPECT_EQ (panels.groups[15]->envelope->sustain, sustainsBefore[3]);
        EXPECT_EQ (probes.repainted(), (std::map<int, int> { { 60, 1 } }));

        // Times arrive halved in the graph.
        probes.reset();
        events.clear();
        processor.parameterValueChanged (143, 91);
        panels.dispatch (events.all());
        // Attack, a time, is halved with integer division: 91 / 2 = 45.
        EXPECT_EQ (panels.groups[15]->envelope->attack, 45.0f);

        // An oscillator type repaints every control of its group (captions and ranges change).
        probes.reset();
        events.clear();
        // Adding one modulo 100 always yields a value different from the current one and keeps it
        // within 0–99.
        processor.parameterValueChanged (33, (table.value[33] + 1) % 100);
        panels.dispatch (events.all());

        std::map<int, int> expected;

        for (auto* control : panels.groups[8]->controls)
            expected[control->parameterId] = control->parameterId == 33 ? 2 : 1;

        EXPECT_EQ (probes.repainted(), expected);

        // LAST STEP repaints the steps; SPLIT KEY moves the zone indicator.
        probes.reset();
        events.clear();
        processor.parameterValueChanged (230, 5);
        processor.parameterValueChanged (15, 48);
        panels.dispatch (events.all());

        // Besides the two changed controls, only 232 repaints; the zone takes the split key
        // straight from parameter 15.
        EXPECT_EQ (probes.repainted(), (std::map<int, int> { { 15, 1 }, { 230, 1 }, { 232, 1 } }));
        EXPECT_EQ (panels.groups[0]->zone->splitKey, 48);
    }

    TEST (PanelGroups, RefreshFromModelSetsGraphsAndZoneFromTheProgram)
    {
        RecordingProcessor processor;
        Panels panels (processor);
        Probes probes (panels);

        // Times are stored doubled: 41, 100 and 3 read back as 20, 50 and 1 by integer halving.
        // The level 99 stays 99.
        processor.store (138, 41);
        processor.store (139, 100);
        processor.store (140, 99);
        processor.store (141, 3);
        processor.store (15, 61);

        // refreshFromModel needs no events; each group pulls its values straight from the program.
        for (auto* group : panels.groups)
            group->refreshFromModel();

        const auto* graph = panels.groups[14]->envelope;
        EXPECT_EQ (graph->attack, 20.0f);
        EXPECT_EQ (graph->decay, 50.0f);
        EXPECT_EQ (graph->sustain, 99.0f);
        EXPECT_EQ (graph->release, 1.0f);
        EXPECT_EQ (panels.groups[0]->zone->splitKey, 61);

        // Every control of every group was repainted.
        EXPECT_EQ ((int) probes.repainted().size(), ParameterTable::numProgramParameters);
    }

    //==========================================================================
    TEST (PanelGroups, EnvelopeDragsWriteTheDoubledTimesThroughTheControls)
    {
        RecordingProcessor processor;
        GroupClass eg (&processor, 14, nullptr);
        processor.store (138, 20);
        processor.store (139, 40);
        processor.store (140, 64);
        processor.store (141, 30);
        // 138 = 20 gives a graph attack of 10. handed is cleared afterwards so only the drag's
        // writes are recorded.
        eg.refreshFromModel();
        processor.handed.clear();

        auto& graph = *eg.envelope;
        ASSERT_EQ (graph.attack, 10.0f);

        // Attack corner at (x1, y1) = (5 + 10u, 4); 45 pixels right is 30 units: attack 40.
        const int x1 = (int) graph.x1, y1 = (int) graph.y1;
        // Pressing one pixel below the corner still grabs it. The drag's writes are posted, hence
        // the dispatch that follows.
        dragBy (graph, x1, y1 + 1, { { 45, 0 } });
        graph.dispatchPendingMessages();

        EXPECT_EQ (processor.value (138), 80);
        // The drag hands all four values in order 138 to 141, the unchanged ones included, each
        // doubled from graph units (40 → 80).
        EXPECT_EQ (processor.handed, (Handed { { 138, 80 }, { 139, 40 }, { 140, 64 }, { 141, 30 } }));
        EXPECT_TRUE (processor.model.isTimerRunning());

        // Past 63 units the doubled value is clamped by the control.
        processor.handed.clear();
        // Another 60 pixels is 40 units at 1.5 pixels per unit: 40 + 40 = 80 units, doubled to
        // 160, held at 127 in the parameter.
        dragBy (graph, (int) graph.x1, y1 + 1, { { 60, 0 } });
        graph.dispatchPendingMessages();
        EXPECT_EQ (graph.attack, 80.0f);
        EXPECT_EQ (processor.value (138), 127);

        // The graph follows the clamped parameter when its change comes back.
        eg.parameterChanged (138);
        // Coming back, 127 is halved to 63 by integer division, so the graph drops from its
        // dragged 80 to the parameter's real value.
        EXPECT_EQ (graph.attack, 63.0f);
    }

    TEST (PanelGroups, RequestsOfChildrenAreRelayedAndOwnPressesAskAtSmallZoom)
    {
        BrevixAudioProcessor processor;
        GroupClass eg (&processor, 3, nullptr);
        // Counts change messages the group sends to whoever listens to it.
        ChangeCounter toOwner (eg);

        // A knob's enlargement request.
        eg.controlFor (63)->mouseDown (rightMouseAt (*eg.controlFor (63), 5, 5));
        // A knob's request is posted, and only after delivery does the group pass it on as one
        // message to its owner.
        eg.controlFor (63)->dispatchPendingMessages();
        EXPECT_EQ (toOwner.deliver(), 1);

        // The graph's.
        eg.envelope->mouseDown (rightMouseAt (*eg.envelope, 50, 50));
        eg.envelope->dispatchPendingMessages();
        EXPECT_EQ (toOwner.deliver(), 2);

        // A press on the group itself: only a right press at zoom 1.0, any press at 0.5.
        eg.mouseDown (mouseAt (eg, 5, 5));
        EXPECT_EQ (toOwner.deliver(), 2);
        eg.mouseDown (rightMouseAt (eg, 5, 5));
        EXPECT_EQ (toOwner.deliver(), 3);
        eg.setScale (0.5f);
        eg.mouseDown (mouseAt (eg, 5, 5));
        EXPECT_EQ (toOwner.deliver(), 4);

        // Group 0 asks for nothing, and the volume and pan knobs' requests go nowhere.
        GroupClass common (&processor, 0, nullptr);
        ChangeCounter fromCommon (common);
        common.setScale (0.5f);
        // Even a right press at 0.5 sends nothing from group 0.
        common.mouseDown (rightMouseAt (common, 5, 5));
        common.panControl->mouseDown (rightMouseAt (*common.panControl, 5, 5));
        common.panControl->dispatchPendingMessages();
        // The pan knob still sets its enlarge command; it is the group that does not pass it on.
        EXPECT_EQ (common.panControl->command, GlSOtherCont::enlargeCommand);
        EXPECT_EQ (fromCommon.deliver(), 0);
    }

    //==========================================================================
    TEST (PanelGroups, BackgroundPiecesLineUpWithThePagePicture)
    {
        BrevixAudioProcessor processor;
        auto& model = processor.model;

        // A page picture whose every pixel tells where it is.
        const auto where = [] (int x, int y) { return juce::Colour ((juce::uint8) (x & 0xff), (juce::uint8) (y & 0xff), (juce::uint8) ((x >> 8) * 16 + (y >> 8))); };
        model.imageSet.pageBackground = codedImage (1200, 730, where, juce::Image::RGB);
        model.imageSet.pagePicture = codedImage (1200, 730, [] (int, int) { return juce::Colour (0xff336699); }, juce::Image::RGB);

        juce::Component page;
        page.setBounds (0, 100, 1200, 630);
        GroupClass amp (&processor, 1, &page);
        page.addChildComponent (amp);
        // 491 - 400 = 91 on the page; the group's own base position is taken as 491 on the
        // unscrolled strip.
        amp.placeOnStrip (491 - 400, 198, 289, 90);      // scrolled 400 pixels

        // The group at (91, 198) of the page, which starts 100 pixels down the editor.
        const auto group = paintToImage (amp);
        // Group pixel (200, 3) must show the background at editor (291, 301): the group's page
        // position plus the page's 100-pixel offset. The tolerance 0 demands the exact pixel.
        EXPECT_TRUE (pixelIs (group, 200, 3, where (91 + 200, 100 + 198 + 3), 0));

        // A control shows the page right under it (PANPOT at (74, 22)).
        auto* panpot = amp.controlFor (55);
        const auto piece = paintToImage (*panpot);
        // A child reads the same picture at its own position inside the group, (74, 22), so its
        // piece matches the group's behind it.
        EXPECT_TRUE (pixelIs (piece, 1, 1, where (91 + 74 + 1, 100 + 198 + 22 + 1), 0));

        // Scrolled partly off the left edge: the visible part comes from the page's left edge...
        amp.placeOnStrip (-50, 198, 289, 90);
        // At x -50, group pixel 60 lies at page x 10 and reads background x 10.
        EXPECT_TRUE (pixelIs (paintToImage (amp), 60, 3, where (10, 100 + 198 + 3), 0));

        // ...or from x 390 while the bank view stands beside the page.
        model.bankViewShown = true;
        // With the bank view shown, page x 0 reads background x 390, so group pixel 50 reads 390.
        EXPECT_TRUE (pixelIs (paintToImage (amp), 50, 3, where (390, 100 + 198 + 3), 0));
        model.bankViewShown = false;

        // While a group is shown enlarged the plain picture is used.
        model.enlargedView = true;
        // Re-placed so the whole group is on the page again before checking the enlarged-view
        // picture.
        amp.placeOnStrip (491 - 400, 198, 289, 90);
        EXPECT_TRUE (pixelIs (paintToImage (amp), 200, 3, juce::Colour (0xff336699), 0));
        EXPECT_TRUE (pixelIs (paintToImage (*panpot), 1, 1, juce::Colour (0xff336699), 0));

        // The top bar's group is not part of the enlarged view: it and its knobs keep the page
        // background (else a lighter box stands behind the top bar's controls).
        juce::Component bar;
        bar.setBounds (0, 0, 1200, 100);
        GroupClass common (&processor, 0, &bar);
        bar.addChildComponent (common);
        common.setBaseBounds (280, 24, 560, 84);
        common.setScale (1.0f);
        common.shown = true;
        // The bar starts at editor y 0, so no 100-pixel offset is added. The group and its volume
        // knob read the background at (282, 26) and (280 + 410 + 1, 24 + 8 + 1).
        EXPECT_TRUE (pixelIs (paintToImage (common), 2, 2, where (280 + 2, 24 + 2), 0));
        EXPECT_TRUE (pixelIs (paintToImage (*common.volumeControl), 1, 1, where (280 + 410 + 1, 24 + 8 + 1), 0));
        model.enlargedView = false;

        // A group that is not shown draws nothing of its own.
        amp.shown = false;
        // Alpha 0 at a spot the group drew before: nothing of its own was painted.
        EXPECT_EQ (paintToImage (amp).getPixelAt (200, 3).getAlpha(), 0);
    }

    //==========================================================================
    juce::StringArray captionTexts (GroupClass& group)
    {
        juce::StringArray texts;

        // Items with empty text are the bracket strokes, as the titles test shows, and are left
        // out.
        for (const auto& item : group.letteringItems())
            if (item.text.isNotEmpty())
                texts.add (item.text);

        return texts;
    }

    // All 16 band levels of the vocoder can be seen and edited: each control inside the panel
    // with its caption, no caption over another control.
    TEST (PanelGroups, EveryVocoderBandStandsInsideThePanelWithItsCaption)
    {
        BrevixAudioProcessor processor;
        GroupClass vocoder (&processor, 27, nullptr);
        vocoder.setBaseBounds (0, 0, groupPanelWidth (27), groupPanelHeight (27));
        vocoder.setScale (1.0f);
        vocoder.shown = true;

        const juce::Rectangle<int> panel (groupPanelWidth (27), groupPanelHeight (27));
        const auto items = vocoder.letteringItems();

        for (int band = 1; band <= 16; ++band)
        {
            // Band levels are ids 201 to 216.
            const int id = 200 + band;
            auto* control = vocoder.controlFor (id);
            ASSERT_NE (control, nullptr) << band;
            EXPECT_TRUE (panel.contains (control->getBounds())) << "band " << band << " at " << control->getBounds().toString();

            const auto caption = "BAND " + juce::String (band) + " PAR";
            const auto found = std::find_if (items.begin(), items.end(), [&] (const auto& i) { return i.text == caption; });
            ASSERT_NE (found, items.end()) << caption;
            const auto ink = inkBoxOf (*found);
            EXPECT_TRUE (panel.contains (ink)) << caption;

            // Every vocoder control, from 187 to 220, is checked against the caption's ink, its
            // own control included.
            for (int other = 187; other <= 220; ++other)
                if (auto* c = vocoder.controlFor (other))
                    EXPECT_FALSE (ink.intersects (c->getBounds())) << caption << " over " << other;
        }
    }

    TEST (PanelGroups, LetteringNamesTheShownControls)
    {
        BrevixAudioProcessor processor;
        Panels panels (processor);
        auto& table = processor.model.parameterTable;

        // Oscillator 2 of timbre B with a type that has a CTRL 2, then with CTRL 2 hidden.
        auto& osc = *panels.groups[20];
        int type = 1;

        // Starts at type 1 and stops at the first type with a CTRL 2 label, or at 127.
        while (ctrl2Label (type).isEmpty() && type < 127)
            ++type;

        // 113 is the type parameter of group 20, the control that drives the others there; the
        // caption of 117 depends on it.
        table.setValue (113, type);
        const auto ctrl2 = table.getShortName (117);
        ASSERT_TRUE (ctrl2.isNotEmpty());
        // The table's shown flag decides whether a control's caption is written.
        table.shown[117] = 1;
        EXPECT_TRUE (captionTexts (osc).contains (ctrl2));
        table.shown[117] = 0;
        const auto hiddenTexts = captionTexts (osc);
        EXPECT_FALSE (hiddenTexts.contains (ctrl2)) << hiddenTexts.joinIntoString (", ");
        // The group title stays first whatever is hidden.
        EXPECT_EQ (hiddenTexts[0], "OSC 2");

        // Timbre B's virtual patch reads like timbre A's: source, destination, intensity, three routes, two rows.
        const auto itemsA = panels.groups[12]->letteringItems();
        const auto itemsB = panels.groups[24]->letteringItems();
        // One title plus 18 field captions. Both groups must match item for item, in text and in
        // box.
        ASSERT_EQ (itemsA.size(), 1 + 18);
        ASSERT_EQ (itemsB.size(), itemsA.size());

        for (int i = 0; i < itemsA.size(); ++i)
        {
            EXPECT_EQ (itemsB[i].text, itemsA[i].text) << i;
            EXPECT_EQ (itemsB[i].box, itemsA[i].box) << i;
        }

        EXPECT_EQ (itemsA[1].text, "SOURCE");
        EXPECT_EQ (itemsA[2].text, "DESTINATION");
        EXPECT_EQ (itemsA[3].text, "INTENSITY");

        // The common group: captions of its fields and the long names of the volume and pan knobs.
        EXPECT_EQ (captionTexts (*panels.groups[0]),
                   juce::StringArray ({ "VOICE MODE", "SPLIT KEY", "KEY RESPONSE", "TIMBRE B CHANNEL", "VOLUME", "PAN" }));
    }

    TEST (PanelGroups, TitlesKeepTheirWidthAndSubTitlesCarryBrackets)
    {
        BrevixAudioProcessor processor;
        GroupClass pitch (&processor, 22, nullptr);
        pitch.setVisible (true);
        // Scaling is applied to fonts and sub-titles but, as checked next, not to the title box's
        // width.
        pitch.setScale (0.5f);

        const auto items = pitch.letteringItems();
        ASSERT_FALSE (items.isEmpty());

        // The title box is 400 pixels wide at every zoom, in bold 14 x scale, shortened with an ellipsis.
        EXPECT_EQ (items[0].text, "PITCH");
        EXPECT_EQ (items[0].box, juce::Rectangle<int> (3, 0, 400, 10));
        EXPECT_TRUE (items[0].bold);
        // 14 x 0.5 = 7.
        EXPECT_FLOAT_EQ (items[0].fontHeight, 7.0f);
        EXPECT_TRUE (items[0].ellipsis);

        // "PORTAMENTO" over the switch at x 305, with four one-pixel strokes.
        std::vector<juce::Rectangle<int>> strokes;
        bool subTitle = false;

        for (const auto& item : items)
        {
            if (item.text.isEmpty())
                strokes.push_back (item.box);
            else if (item.text == "PORTAMENTO")
                subTitle = item.box == juce::Rectangle<int> (152, 1, 70, 10);
        }

        EXPECT_TRUE (subTitle);
        // A left bracket at 152 (a 7-wide top stroke and a 5-high side) and a right bracket whose
        // top runs 215–222 and whose side stands at 222, the box's right edge.
        const std::vector<juce::Rectangle<int>> expectedStrokes { { 152, 5, 7, 1 }, { 152, 5, 1, 5 },
                                                                  { 215, 5, 7, 1 }, { 222, 5, 1, 5 } };
        EXPECT_EQ (strokes, expectedStrokes);

        // An invisible group writes no title.
        pitch.setVisible (false);
        // The first item is no longer the title once the group is invisible.
        EXPECT_NE (pitch.letteringItems()[0].text, "PITCH");
    }

    //==========================================================================
    TEST (GroupPicturePanel, ShadesShowForAWhileAndPicturesKeepTheLastImage)
    {
        juce::Component page;
        page.setSize (600, 400);

        // The colour is ARGB with alpha 0x77, so over white the shade leaves roughly half the
        // brightness. A hidden panel parks at (-100, -100, 2, 2).
        GroupImg shade (0x77000000);
        page.addChildComponent (shade);
        EXPECT_FALSE (shade.isVisible());
        EXPECT_EQ (shade.getBounds(), juce::Rectangle<int> (-100, -100, 2, 2));

        shade.setBounds (0, 0, 100, 100);
        shade.showFor (200);
        EXPECT_TRUE (shade.showing);
        EXPECT_TRUE (shade.isVisible());
        EXPECT_TRUE (shade.isAlwaysOnTop());
        EXPECT_TRUE (shade.isTimerRunning());

        // It darkens what lies beneath it.
        juce::Image under (juce::Image::ARGB, 100, 100, true);
        under.clear (under.getBounds(), juce::Colours::white);
        {
            juce::Graphics g (under);
            // Paints onto a white image to see how the shade mixes with what is beneath; the
            // brightness window checks the mix.
            shade.paintEntireComponent (g, true);
        }
        EXPECT_LT (under.getPixelAt (50, 50).getBrightness(), 0.6f);
        EXPECT_GT (under.getPixelAt (50, 50).getBrightness(), 0.4f);

        // Called directly in place of waiting; it ends the showing, hides the panel and parks it
        // again.
        shade.timerCallback();      // 200 ms later
        EXPECT_FALSE (shade.showing);
        EXPECT_FALSE (shade.isVisible());
        EXPECT_FALSE (shade.isTimerRunning());
        EXPECT_EQ (shade.getBounds(), juce::Rectangle<int> (-100, -100, 2, 2));

        // The picture panel keeps only the second of two pictures, unscaled.
        GroupImg picture (0);
        page.addChildComponent (picture);
        picture.showImage ({ 10, 20, 50, 40 }, codedImage (80, 80, [] (int, int) { return juce::Colour (0xffff0000); }));
        // The second call replaces the first picture and its bounds. The 20 x 20 image is drawn at
        // its own size, so (40, 40) in the 60 x 50 panel stays transparent.
        picture.showImage ({ 30, 30, 60, 50 }, codedImage (20, 20, [] (int, int) { return juce::Colour (0xff00ff00); }));

        EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (30, 30, 60, 50));
        const auto shown = paintToImage (picture);
        EXPECT_TRUE (pixelIs (shown, 5, 5, juce::Colour (0xff00ff00), 0));
        EXPECT_EQ (shown.getPixelAt (40, 40).getAlpha(), 0);

        ChangeCounter clicks (picture);
        // A press on the picture panel is passed on as one change message.
        picture.mouseDown (mouseAt (picture, 3, 3));
        EXPECT_EQ (clicks.deliver(), 1);

        picture.hide();
        EXPECT_FALSE (picture.isVisible());
        EXPECT_EQ (paintToImage (picture).getPixelAt (0, 0).getAlpha(), 0);
    }
}
