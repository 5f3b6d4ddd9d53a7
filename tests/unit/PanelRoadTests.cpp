// The road of an edit from a control on a panel through the processor to the host and to the
// (simulated) synthesizer, over the virtual MIDI cables.

#include <gtest/gtest.h>

#include "support/MidiRig.h"
#include "support/PanelTestSupport.h"
#include "support/SimulatedZorvalin.h"
#include "support/Studio.h"
#include "support/Waits.h"
#include "widgets/GlSOtherCont.h"
#include "widgets/GlbCont.h"
#include "widgets/GlsCont.h"
#include "widgets/GroupClass.h"

using namespace brevix::test;

namespace
{
    // The parameter change the synthesizer must hear: page, index and a 21-bit signed value.
    Bytes parameterChange (int page, int index, int value)
    {
        // Masking to 21 bits keeps two's complement: −10 becomes 0x1FFFF6, sent low group first as
        // 0x76, 0x7F, 0x7F.
        const auto v = (juce::uint32) value & 0x1FFFFFu;
        // Page and index each go as two 7-bit bytes, low first, so page 8 becomes 0x08, 0x00. The
        // whole message is 15 bytes.
        return { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41,
                 (juce::uint8) (page & 0x7F), (juce::uint8) (page >> 7), (juce::uint8) (index & 0x7F), (juce::uint8) (index >> 7),
                 (juce::uint8) (v & 0x7F), (juce::uint8) ((v >> 7) & 0x7F), (juce::uint8) ((v >> 14) & 0x7F), 0xF7 };
    }

    // Matches a system-exclusive message by its byte 6, or any message by its first byte. So 0xB0
    // collects the controllers, while 0x41 and 0x10 pick out system-exclusive kinds.
    std::vector<Bytes> heardWith (Studio& studio, int kind)
    {
        std::vector<Bytes> result;

        for (const auto& m : studio.synth->received())
            if ((m[0] == 0xF0 && m.size() > 6 && m[6] == kind) || m[0] == kind)
                result.push_back (m);

        return result;
    }

    // `start` is loaded into the table before the edit. `expected` is the value after it, and
    // `page`/`index` address the message the synthesizer should receive.
    struct EditCase
    {
        const char* what;
        int group, id, start;
        std::function<void (GlsCont&)> edit;
        int expected, page, index;
    };

    TEST (PanelRoad, EditsReachTheSynthesizerAndTheHost)
    {
        ScriptedModal modal;
        modal.answerMenu (7);       // the menu of the last case

        // Worked values: the knob starting at 50 and dragged up gives 60. The signed knob at −9
        // wheeled down one notch gives −10.
        const EditCase cases[] = {
            { "knob dragged up",            4,  47,  50, [] (GlsCont& c) { dragBy (c, 20, 20, { { 0, -15 } }); },    60, 2, 31 },
            { "signed knob wheeled down",   10, 20,  -9, [] (GlsCont& c) { wheelAt (c, 5, 5, -1.0f); },            -10, 2, 4 },
            { "arpeggiator switch clicked", 26, 222, 0,  [] (GlsCont& c) { clickAt (c, 40, 5); },                  1,  8, 0 },
            { "timbre B field from its menu", 24, 158, 0, [] (GlsCont& c) { clickAt (c, 20, 5); },                 6,  5, 0 },
        };

        Studio studio;
        BrevixAudioProcessor processor;
        HostRecorder host (processor);
        auto& model = processor.model;

        for (const auto& c : cases)
        {
            // Resets the value and clears both recorders, so each case checks only the traffic of
            // its own edit.
            model.parameterTable.setValue (c.id, c.start);
            studio.synth->clearReceived();
            host.changes.clear();
            host.begins.clear();
            host.ends.clear();

            // A fresh group per case is built from the current table, so its control starts at
            // c.start.
            GroupClass group (&processor, c.group, nullptr);
            auto* control = group.controlFor (c.id);
            ASSERT_NE (control, nullptr) << c.what;
            c.edit (*control);

            // The 15-byte message on the cable...
            ASSERT_TRUE (waitUntil ([&] { return heardWith (studio, 0x41).size() == 1; })) << c.what;
            // Exactly one parameter change must arrive, byte for byte as built by parameterChange.
            EXPECT_EQ (heardWith (studio, 0x41)[0], parameterChange (c.page, c.index, c.expected)) << c.what;

            int synthValue = 0;
            // The simulated synthesizer must have applied the value, not merely received it.
            ASSERT_TRUE (studio.synth->parameterValue (c.page, c.index, synthValue)) << c.what;
            EXPECT_EQ (synthValue, c.expected) << c.what;

            // ...and the host's automation: one gesture, opened now and closed by the processor's timer.
            const int hostIndex = processor.hostIndexForParameterId (c.id);
            EXPECT_EQ (host.begins, std::vector<int> { hostIndex }) << c.what;
            ASSERT_EQ (host.changes.size(), 1u) << c.what;
            EXPECT_EQ (host.changes[0].first, hostIndex) << c.what;
            // The host receives whatever value the processor reports for that index.
            EXPECT_NEAR (host.changes[0].second, processor.getParameter (hostIndex), 1.0e-6f) << c.what;
            EXPECT_TRUE (host.ends.empty()) << c.what;

            // The gesture is closed only by the processor's timer, which is why `ends` stayed
            // empty until this call.
            processor.timerCallback();
            EXPECT_EQ (host.ends, std::vector<int> { hostIndex }) << c.what;
            EXPECT_EQ ((int) model.parameterTable.value[c.id], c.expected) << c.what;
        }

        // Once the edits stop, the model asks for the whole program again (after two quiet ticks).
        EXPECT_TRUE (model.isTimerRunning());
        model.timerCallback();
        model.timerCallback();
        EXPECT_TRUE (waitUntil ([&] { return heardWith (studio, 0x10).size() == 1; }));
    }

    TEST (PanelRoad, VolumeAndPanGoOutAsControllersWithoutAProgramRequest)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        HostRecorder host (processor);
        GroupClass common (&processor, 0, nullptr);

        // With pan at 64, a 3-pixel drag up gives 66. Volume starts at 100 and one notch down
        // gives 99.
        processor.model.parameterTable.setValue (ParameterTable::panId, 64);
        wheelAt (*common.volumeControl, 5, 5, -1.0f);         // volume starts at 100
        dragBy (*common.panControl, 20, 20, { { 0, -3 } });

        ASSERT_TRUE (waitUntil ([&] { return heardWith (studio, 0xB0).size() == 2; }));
        const auto controllers = heardWith (studio, 0xB0);
        // Controller 7 carries the volume and 10 the pan, in the order the edits were made.
        EXPECT_EQ (controllers[0], (Bytes { 0xB0, 7, 99 }));
        EXPECT_EQ (controllers[1], (Bytes { 0xB0, 10, 66 }));
        EXPECT_EQ (studio.synth->controllerValue (7), 99);

        // Gestures open in edit order, under the host indices of ids 1001 and then 1002.
        EXPECT_EQ (host.begins, (std::vector<int> { processor.hostIndexForParameterId (1001),
                                                   processor.hostIndexForParameterId (1002) }));

        // No program request is under way.
        EXPECT_FALSE (processor.model.isTimerRunning());
        // Waits for outgoing sends to finish, so the empty check below cannot pass before a late
        // request arrives.
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (heardWith (studio, 0x10).empty());
    }

    TEST (PanelRoad, GlobalSettingsStayInTheModel)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        HostRecorder host (processor);
        EventLog events (processor.model);

        GlbCont channel (&processor.model);
        // Global index 2 is expected to read 2 after two wheel notches up.
        channel.setGlobalIndex (2);
        wheelAt (channel, 5, 5, 1.0f);
        wheelAt (channel, 5, 5, 1.0f);

        EXPECT_EQ ((int) processor.model.globalValues[2], 2);
        // Global edits must produce no MIDI, no host automation and no model events.
        ASSERT_TRUE (sendsSettled (studio.backend));
        EXPECT_TRUE (studio.synth->received().empty());
        EXPECT_TRUE (host.changes.empty());
        EXPECT_TRUE (host.begins.empty());
        EXPECT_TRUE (events.all().empty());
    }
}
