// The whole editor on a plug-in with the simulated synthesizer on its cables: the identity request
// at every opening and the on-line status, an edit on a page reaching the synthesizer and the host,
// a value from the synthesizer reaching its control, and a received program filling the panels.

#include <gtest/gtest.h>

#include "support/EditorRig.h"
#include "support/Markers.h"
#include "support/MidiRig.h"
#include "support/PanelTestSupport.h"
#include "support/Studio.h"
#include "widgets/Buttons.h"
#include "widgets/GlsCont.h"
#include "widgets/LCD_Comp.h"

using namespace brevix::test;

namespace
{
    const Bytes identityRequest { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

    // Counts received messages that equal the identity request byte for byte. The synthesizer's
    // received list is not cleared between the two openings in the first test, so the count is a
    // running total.
    int identityRequestsHeard (Studio& studio)
    {
        int count = 0;

        for (const auto& m : studio.synth->received())
            if (m == identityRequest)
                ++count;

        return count;
    }

    // Collects received messages whose first two bytes are 0xF0 and 0x42 and whose seventh byte
    // equals function. The size test keeps m[6] in range, so shorter messages are skipped instead
    // of read past their end.
    std::vector<Bytes> heardWith (Studio& studio, int function)
    {
        std::vector<Bytes> result;

        for (const auto& m : studio.synth->received())
            if (m.size() > 6 && m[0] == 0xF0 && m[1] == 0x42 && m[6] == function)
                result.push_back (m);

        return result;
    }

    // Members are built in declaration order, so the display, studio and processor exist before
    // the constructor body opens the editor. Destruction runs the other way round and closes the
    // editor first.
    struct StudioEditor
    {
        StudioEditor()
        {
            editor = std::make_unique<OpenEditor> (processor);
        }

        juce::String status() const         { return editor->main().keyboard->statusText; }

        // Finds the parameter's group in the model's table, then asks that page group for the
        // control. The result of controlFor is dereferenced, so id must name a parameter that has
        // a control on a page.
        GlsCont& pageControl (int id)
        {
            return *editor->pages().groups[processor.model.parameterTable.group[id]]->controlFor (id);
        }

        ScopedDisplay display { 1920, 1200 };
        Studio studio;
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
    };

    //==========================================================================
    TEST (EditorStudio, EachOpeningAsksOnceAndShowsTheAnswer)
    {
        ScopedDisplay display (1920, 1200);
        Studio studio;
        BrevixAudioProcessor processor;
        // With replies held, each opening can be checked after the synthesizer has answered but
        // before the answer is delivered, which is when OFF-LINE must still show.
        studio.synth->setHoldReplies (true);

        // Both openings use the same processor. The request count must equal the opening number
        // before and after the reply is released, so each opening asks exactly once and going on
        // line asks nothing more.
        for (int opening = 1; opening <= 2; ++opening)
        {
            SCOPED_TRACE (opening);
            OpenEditor editor (processor);
            const auto status = [&] { return editor.main().keyboard->statusText; };

            ASSERT_TRUE (waitUntil ([&] { return studio.synth->heldReplies() == 1; }));
            ASSERT_TRUE (outputFlushed (studio.backend, *processor.model.portObject));
            ASSERT_TRUE (editorEventsHandled (editor.main(), processor.model));
            EXPECT_EQ (status(), "OFF-LINE");
            EXPECT_EQ (identityRequestsHeard (studio), opening);

            studio.synth->releaseHeldReplies();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return status() == "Zorvalin ON-LINE"; }));
            ASSERT_TRUE (outputFlushed (studio.backend, *processor.model.portObject));
            EXPECT_EQ (identityRequestsHeard (studio), opening);
        }
    }

    TEST (EditorStudio, ASilentSynthesizerLeavesItOffLine)
    {
        ScopedDisplay display (1920, 1200);
        Studio studio;
        // Silence is set before the processor and editor exist, so even the first request goes
        // unanswered.
        studio.synth->setSilent (true);
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);

        ASSERT_TRUE (waitUntil ([&] { return identityRequestsHeard (studio) == 1; }));

        // Whatever the request set off has come and gone; then some more time, for anything
        // that would come on a timer.
        ASSERT_TRUE (exchangeSettled (studio.backend, editor.main(), processor.model));
        runMessageLoopFor (300);
        EXPECT_EQ (editor.main().keyboard->statusText, "OFF-LINE");
    }

    TEST (EditorStudio, AKnobEditOnAPageReachesTheSynthesizerAndTheHost)
    {
        StudioEditor rig;
        HostRecorder host (rig.processor);
        auto& model = rig.processor.model;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.status() == "Zorvalin ON-LINE"; }));

        // CUTOFF of timbre A at 50, dragged up by 15 pixels.
        model.parameterTable.setValue (47, 50);
        // Clearing here drops the identity exchange, so heardWith sees only what the drag sends.
        rig.studio.synth->clearReceived();
        auto& knob = rig.pageControl (47);
        // The probe is attached before the drag so that repaints caused by the edit are counted.
        RepaintProbe probe (knob);
        dragBy (knob, 20, 20, { { 0, -15 } });

        ASSERT_TRUE (waitUntil ([&] { return heardWith (rig.studio, 0x41).size() == 1; }));
        const Bytes expected { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 2, 0, 31, 0, 60, 0, 0, 0xF7 };
        EXPECT_EQ (heardWith (rig.studio, 0x41)[0], expected);
        EXPECT_EQ (heardWith (rig.studio, 0x41)[0].size(), 15u);

        // The host must see one begin gesture and one change, both at the index the processor
        // gives parameter 47.
        const int hostIndex = rig.processor.hostIndexForParameterId (47);
        EXPECT_EQ (host.begins, std::vector<int> { hostIndex });
        ASSERT_EQ (host.changes.size(), 1u);
        EXPECT_EQ (host.changes[0].first, hostIndex);

        // The pump repaints the control from the stored value.
        runMessageLoopUntil ([&] { return probe.count() > 0; });
        EXPECT_GT (probe.count(), 0);
        EXPECT_EQ ((int) model.parameterTable.value[47], 60);
    }

    TEST (EditorStudio, AValueFromTheSynthesizerRepaintsItsControl)
    {
        StudioEditor rig;
        auto& model = rig.processor.model;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.status() == "Zorvalin ON-LINE"; }));

        auto& knob = rig.pageControl (47);
        auto& other = rig.pageControl (48);
        RepaintProbe probe (knob);
        RepaintProbe otherProbe (other);

        // The synthesizer reports a value itself. The test waits for parameter 47 to reach 77 and
        // its knob to repaint, while the neighbouring control for 48 must not repaint.
        rig.studio.synth->turnKnob (2, 31, 77);

        ASSERT_TRUE (runMessageLoopUntil ([&] { return model.parameterTable.value[47] == 77 && probe.count() > 0; }));
        EXPECT_EQ (otherProbe.count(), 0);
    }

    TEST (EditorStudio, ReceiveButtonFillsThePanelsWithTheSynthesizersProgram)
    {
        StudioEditor rig;
        auto& model = rig.processor.model;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.status() == "Zorvalin ON-LINE"; }));

        // Program 7 gets its first 12 bytes replaced by the 12-character name; the array's
        // terminating zero is not copied. It is then loaded as the edit buffer, so a successful
        // receive shows a recognisable name.
        auto program = rig.studio.synth->program (7);
        const char name[] = "From Synth  ";
        std::copy (name, name + 12, program.begin());
        rig.studio.synth->setEditBuffer (program);
        rig.studio.synth->clearReceived();
        // A nonzero purpose is set first so the check after the click shows that pressing the
        // receive button resets it to 0.
        model.requestPurpose = 3;

        GlsBut* recv = nullptr;

        // Looks through the bar's menu buttons for the receive button's id; the ASSERT_NE below
        // stops the test if none is found.
        for (auto* button : rig.editor->bar().menuButtons())
            if (button->buttonId == AppBar::recvId)
                recv = button;

        ASSERT_NE (recv, nullptr);
        clickAt (*recv, 20, 8);

        EXPECT_EQ ((int) model.requestPurpose, 0);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.editor->bar().programDisplay().nameLine == "From Synth  "; }));
        ASSERT_TRUE (outputFlushed (rig.studio.backend, *model.portObject));
        // Exactly one message with function 0x10 reaches the synthesizer for the single click.
        EXPECT_EQ (heardWith (rig.studio, 0x10).size(), 1u);
        EXPECT_EQ (model.parameterTable.currentProgramName(), "From Synth  ");
    }
}
