// The MIDI setup window as the editor runs it: opened by the MIDI button and F7, closed by F7,
// Escape and OK; its codes turned into device-model calls and written settings; its status line
// following the synthesizer's answer; the latency slider reaching the MIDI that a knob sends.

#include <gtest/gtest.h>

#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/MIDI_Sync.h"
#include "editor/OscSelect.h"
#include "support/Markers.h"
#include "support/PanelTestSupport.h"
#include "support/PictureCompare.h"
#include "support/SetupEditorRig.h"
#include "support/SetupPlacement.h"
#include "widgets/Buttons.h"
#include "widgets/GlsCont.h"
#include "widgets/Labels.h"

using namespace brevix::test;

namespace
{
    constexpr int escapeKey = 27;   // juce::KeyPress::escapeKey
    const int f5Key = juce::KeyPress::F5Key;
    const int f7Key = juce::KeyPress::F7Key;

    void expectClosed (SetupEditor& rig)
    {
        EXPECT_EQ (rig.window(), nullptr);
        EXPECT_FALSE (rig.main().midiSetupOpen);
        EXPECT_EQ (rig.grip().contextId, 0);
    }

    //==========================================================================
    TEST (EditorMidiSetup, MidiButtonAndF7OpenItF7EscapeAndOkCloseIt)
    {
        SetupEditor rig;
        auto& main = rig.main();
        ASSERT_TRUE (waitUntil ([&] { return rig.identityRequestsHeard() == 1; }));

        struct Road { const char* name; std::function<void()> open, close; };
        const Road roads[] = {
            { "MIDI button, F7", [&] { rig.clickMidiButton(); }, [&] { EXPECT_TRUE (rig.pressKey (f7Key)); } },
            { "F7, Escape",      [&] { EXPECT_TRUE (rig.pressKey (f7Key)); }, [&] { EXPECT_TRUE (rig.pressKey (escapeKey)); } },
            { "F7, OK",          [&] { EXPECT_TRUE (rig.pressKey (f7Key)); }, [&] { rig.clickOk(); } },
            { "button, button",  [&] { rig.clickMidiButton(); }, [&] { rig.clickMidiButton(); } },
        };

        int identityRequests = 1;

        for (const auto& road : roads)
        {
            SCOPED_TRACE (road.name);
            portFile().deleteFile();

            road.open();
            ASSERT_NE (rig.window(), nullptr);
            auto& window = *rig.window();
            EXPECT_TRUE (main.midiSetupOpen);
            EXPECT_TRUE (window.isVisible());
            EXPECT_EQ (window.getParentComponent(), &main);
            EXPECT_EQ (window.getBounds(), main.getLocalBounds());
            EXPECT_EQ (rig.grip().contextId, MainComp::midiSetupPanelId);

            // The device lists as the system has them, the saved ports open and lit.
            EXPECT_EQ (window.inputNames, juce::StringArray ({ "NONE", "Other In", "Zorvalin In" }));
            EXPECT_EQ (window.outputNames, juce::StringArray ({ "NONE", "Zorvalin Out", "Other Out" }));
            EXPECT_EQ (window.selectedInput, 2);
            EXPECT_EQ (window.selectedOutput, 1);
            EXPECT_TRUE (window.inputOpen);
            EXPECT_TRUE (window.outputOpen);

            // Every opening asks the synthesizer who it is.
            ++identityRequests;
            ASSERT_TRUE (waitUntil ([&] { return rig.identityRequestsHeard() == identityRequests; }));

            road.close();
            expectClosed (rig);

            // Closing writes the port file (OK also asks once more and writes the settings).
            EXPECT_EQ (readPortFile(), portFileBytes ("Zorvalin In", "Zorvalin Out"));

            if (juce::String (road.name) == "F7, OK")
                ++identityRequests;

            ASSERT_TRUE (waitUntil ([&] { return rig.identityRequestsHeard() == identityRequests; }));
        }

        // Escape with nothing open is handled and changes nothing; F5 and F7 are handled.
        portFile().deleteFile();
        EXPECT_TRUE (rig.pressKey (escapeKey));
        expectClosed (rig);
        EXPECT_FALSE (portFile().exists());

        // Keys the editor does not take yet, and ctrl with F7, are not handled.
        EXPECT_FALSE (rig.main().keyPlayCommand (0, 'Q', false, false, false, false));
        EXPECT_FALSE (rig.main().keyPlayCommand (0, 206, false, false, true, true));
        expectClosed (rig);

        // Closing twice is harmless; the close operation does nothing when the window is not open.
        main.closeMidiSetup();
        EXPECT_FALSE (portFile().exists());
    }

    TEST (EditorMidiSetup, NothingOpensDuringABankTransfer)
    {
        SetupEditor rig;
        auto& model = rig.processor.model;
        model.transferRunning = true;

        rig.clickMidiButton();
        EXPECT_TRUE (rig.pressKey (f7Key));
        expectClosed (rig);

        EXPECT_TRUE (rig.pressKey (f5Key));
        EXPECT_EQ (rig.main().libraryWindow, nullptr);
        EXPECT_NE (model.requestPurpose.get(), 1) << "no request either";

        // Closing still works: opened before the transfer, closed during it.
        model.transferRunning = false;
        EXPECT_TRUE (rig.pressKey (f7Key));
        ASSERT_NE (rig.window(), nullptr);
        model.transferRunning = true;
        EXPECT_TRUE (rig.pressKey (escapeKey));
        expectClosed (rig);
        model.transferRunning = false;
    }

    TEST (EditorMidiSetup, OpeningClosesTheChooserAndFollowsTheEditorSize)
    {
        SetupEditor rig;
        auto& main = rig.main();

        rig.processor.model.postEvent (StateEvents::openOscillatorChooser + 28);
        runMessageLoopUntil ([&] { return main.oscSelect != nullptr; });
        ASSERT_NE (main.oscSelect, nullptr);

        rig.clickMidiButton();
        EXPECT_EQ (main.oscSelect, nullptr);
        EXPECT_FALSE (main.oscSelectOpen);
        ASSERT_NE (rig.window(), nullptr);

        rig.editor->shell->setSize (1200, 902);
        EXPECT_EQ (rig.window()->getBounds(), juce::Rectangle<int> (0, 0, 1200, 902));

        // In front of the pages and the top bar; the keyboard strip keeps its place on top.
        const int windowIndex = main.getIndexOfChildComponent (rig.window());
        EXPECT_GT (windowIndex, main.getIndexOfChildComponent (main.editorPanel.get()));
        EXPECT_GT (windowIndex, main.getIndexOfChildComponent (main.appBar.get()));
        EXPECT_GT (main.getIndexOfChildComponent (main.keyboard.get()), windowIndex);
    }

    //==========================================================================
    // Editors narrower than the window's own layout (the smallest is 454 x 330: 33 %, keyboard
    // folded) or too low for it above the keyboard strip get its controls moved, or scaled down,
    // inside: each can be seen and clicked, and OK closes the window.
    TEST (EditorMidiSetup, EveryControlStaysInsideSmallEditors)
    {
        using P = SetupPlacement;
        const SetupEditorSize sizes[] = {
            { 454, 33, false, P::scaled },      // the smallest editor
            { 454, 33, true, P::scaled },
            { 454, 100, true, P::scaled },
            { 600, 50, true, P::scaled },
            { 1000, 33, true, P::scaled },
            { 1000, 50, true, P::moved },       // up, clear of the keyboard strip
            { 795, 100, true, P::moved },       // left
            { 1000, 100, true, P::ownPlaces },
        };

        SetupEditor rig;

        for (const auto& size : sizes)
            checkSetupInsideEditor (rig, size);
    }

    TEST (EditorMidiSetup, CodesReachTheDeviceModelAndTheSettingsFile)
    {
        SetupEditor rig;
        auto& model = rig.processor.model;
        rig.pressKey (f7Key);
        ASSERT_NE (rig.window(), nullptr);

        struct CheckCase
        {
            const char* name;
            Check_But* (*check) (MIDI_Setup&);
            int settingsByte;
            std::function<bool()> flag;
        };

        const CheckCase cases[] = {
            { "clock", [] (MIDI_Setup& w) { return w.clockCheck.get(); }, 7, [&] { return model.clockOutputOn.get(); } },
            { "automation", [] (MIDI_Setup& w) { return w.automationCheck.get(); }, 11,
              [&] { return model.programChangeAsAutomation.get(); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);

            for (int press = 0; press < 2; ++press)
            {
                // The count starts once the requests sent so far are heard (the opening's, too).
                ASSERT_TRUE (outputFlushed (rig.studio.backend, *model.portObject));
                const int before = rig.identityRequestsHeard();
                auto& check = *c.check (*rig.window());
                toggle (check);
                const bool ticked = check.checked;

                EXPECT_EQ (c.flag(), ticked);
                EXPECT_EQ (model.getSettingsByte (c.settingsByte), ticked ? 1 : 0);
                EXPECT_EQ (settingsFileBytes (c.settingsByte, c.settingsByte), Bytes { (juce::uint8) (ticked ? 1 : 0) })
                    << "written at once";
                EXPECT_TRUE (waitUntil ([&] { return rig.identityRequestsHeard() == before + 1; }));
            }
        }

        // Only 1 switches the clock on.
        const int beforeClock = rig.identityRequestsHeard();
        rig.main().midiSetupChanged (MIDI_Setup::clockCode, 1);
        EXPECT_TRUE (model.clockOutputOn.get());
        rig.main().midiSetupChanged (MIDI_Setup::clockCode, 2);
        EXPECT_FALSE (model.clockOutputOn.get());
        EXPECT_EQ (model.getSettingsByte (7), 0);

        // Both requests are heard before the count below is taken.
        EXPECT_TRUE (waitUntil ([&] { return rig.identityRequestsHeard() == beforeClock + 2; }));

        // Unknown codes do nothing: no request, no write.
        settingsFilePath().deleteFile();
        const int before = rig.identityRequestsHeard();
        rig.main().midiSetupChanged (204, 1);
        ASSERT_TRUE (outputFlushed (rig.studio.backend, *model.portObject));
        EXPECT_EQ (rig.identityRequestsHeard(), before);
        EXPECT_FALSE (settingsFilePath().exists());
    }

    TEST (EditorMidiSetup, PortChoicesOpenThePortsAndLightTheLamps)
    {
        SetupEditor rig;
        rig.studio.backend.addOutput ("Broken Out", false);
        auto& ports = *rig.processor.model.portObject;
        rig.pressKey (f7Key);
        ASSERT_NE (rig.window(), nullptr);
        auto& window = *rig.window();
        ASSERT_EQ (window.outputNames, juce::StringArray ({ "NONE", "Zorvalin Out", "Other Out", "Broken Out" }));

        struct PortCase
        {
            const char* name;
            bool isInput;
            int item;
            int selected;           // in the window (0 = "NONE")
            bool lit;
            const char* device;     // the port object's device, empty when closed
        };

        const PortCase cases[] = {
            { "other input",   true,  2, 1, true,  "Other In" },
            { "input none",    true,  1, 0, false, "" },
            { "synth input",   true,  3, 2, true,  "Zorvalin In" },
            { "other output",  false, 3, 2, true,  "Other Out" },
            { "broken output", false, 4, 3, false, "" },
            { "synth output",  false, 2, 1, true,  "Zorvalin Out" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);

            if (ports.isOutputOpen())
                ASSERT_TRUE (outputFlushed (rig.studio.backend, ports));

            const int before = rig.identityRequestsHeard();
            rig.choosePort (c.isInput, c.item);

            EXPECT_EQ (c.isInput ? window.selectedInput : window.selectedOutput, c.selected);
            EXPECT_EQ (c.isInput ? window.inputOpen : window.outputOpen, c.lit);
            EXPECT_EQ (c.isInput ? ports.isInputOpen() : ports.isOutputOpen(), c.lit);

            if (c.lit)
                EXPECT_TRUE (c.isInput ? rig.studio.backend.isInputOpen (c.device) : rig.studio.backend.isOutputOpen (c.device));

            if (juce::String (c.name) == "broken output")
                EXPECT_TRUE (window.statusLineText().contains ("Broken Out")) << window.statusLineText();

            // Every choice asks again; the synthesizer hears it once its output is chosen.
            if (juce::String (c.device) == "Zorvalin Out")
                EXPECT_TRUE (waitUntil ([&] { return rig.identityRequestsHeard() > before; }));
        }

        // The choices reach the port file when the window closes.
        rig.pressKey (escapeKey);
        EXPECT_EQ (readPortFile(), portFileBytes ("Zorvalin In", "Zorvalin Out"));
    }

    // The ports stay open while devices come and go; the next opening of the window reads the
    // device lists afresh and must name the open ports, not whatever now stands at their old place.
    TEST (EditorMidiSetup, OpenPortsAreNamedAfterTheDeviceListChanged)
    {
        SetupEditor rig;
        auto& backend = rig.studio.backend;

        struct ListCase
        {
            const char* name;
            std::function<void()> change;
            juce::StringArray inputs, outputs;
            int selectedInput, selectedOutput;      // 0 = "NONE"
            bool inputLit, outputLit;
        };

        const ListCase cases[] = {
            { "as opened",                 [] {},
              { "NONE", "Other In", "Zorvalin In" }, { "NONE", "Zorvalin Out", "Other Out" }, 2, 1, true, true },
            { "an input before it gone",   [&] { backend.removeInput ("Other In"); },
              { "NONE", "Zorvalin In" }, { "NONE", "Zorvalin Out", "Other Out" }, 1, 1, true, true },
            { "devices added",             [&] { backend.addInput ("New In"); backend.addOutput ("New Out"); },
              { "NONE", "Zorvalin In", "New In" }, { "NONE", "Zorvalin Out", "Other Out", "New Out" }, 1, 1, true, true },
            { "the open output unplugged", [&] { backend.removeOutput ("Zorvalin Out"); },
              { "NONE", "Zorvalin In", "New In" }, { "NONE", "Other Out", "New Out" }, 1, 0, true, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            c.change();
            rig.pressKey (f7Key);
            ASSERT_NE (rig.window(), nullptr);
            const auto& window = *rig.window();

            EXPECT_EQ (window.inputNames, c.inputs);
            EXPECT_EQ (window.outputNames, c.outputs);
            EXPECT_EQ (window.selectedInput, c.selectedInput);
            EXPECT_EQ (window.selectedOutput, c.selectedOutput);
            EXPECT_EQ (window.inputOpen, c.inputLit);
            EXPECT_EQ (window.outputOpen, c.outputLit);

            rig.pressKey (escapeKey);
            ASSERT_EQ (rig.window(), nullptr);
        }
    }

    TEST (EditorMidiSetup, StatusLineFollowsTheSynthesizersAnswer)
    {
        SetupEditor rig;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main().keyboard->statusText == "Zorvalin ON-LINE"; }));

        rig.studio.synth->setHoldReplies (true);
        rig.pressKey (f7Key);
        ASSERT_NE (rig.window(), nullptr);
        ASSERT_TRUE (waitUntil ([&] { return rig.studio.synth->heldReplies() == 1; }));
        runMessageLoopUntil ([&] { return rig.window()->statusLineText() == "OFF-LINE"
                                          && rig.main().keyboard->statusText == "OFF-LINE"; });
        EXPECT_EQ (rig.window()->statusLineText(), "OFF-LINE");
        EXPECT_EQ (rig.main().keyboard->statusText, "OFF-LINE");

        rig.studio.synth->releaseHeldReplies();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.window()->statusLineText() == "Zorvalin ON-LINE"; }));
        EXPECT_EQ (rig.main().keyboard->statusText, "Zorvalin ON-LINE");
    }

    //==========================================================================
    // At 48 kHz: the slider sets 50 ms for 48 kHz, and a knob edit goes out 50 ms later.
    TEST (EditorMidiSetup, LatencySliderDelaysAKnobEditAt48kHz)
    {
        ManualClock clock (70000);
        SetupEditor rig;
        auto& model = rig.processor.model;
        rig.processor.setRateAndBufferSizeDetails (48000.0, 256);
        rig.processor.prepareToPlay (48000.0, 256);
        ASSERT_EQ (model.sampleRateIndex.get(), 1);

        rig.pressKey (f7Key);
        ASSERT_NE (rig.window(), nullptr);
        auto& panel = *rig.window()->latencyPanel;
        EXPECT_EQ (panel.rateLabel->text, "48000 Hz");
        auto& slider = *panel.slider;

        slider.mouseDown (mouseAt (slider, 60, 9));
        slider.mouseDrag (mouseAt (slider, 26, 9));            // (26 - 18) / 0.164 -> 48
        slider.mouseUp (mouseAt (slider, 26, 9));
        slider.mouseDown (mouseAt (slider, 195, 9));           // the right arrow, two ticks
        slider.timerCallback();
        slider.timerCallback();
        slider.mouseUp (mouseAt (slider, 195, 9));
        runMessageLoopUntil ([&] { return model.latencyForCurrentRate() == 50; });
        EXPECT_EQ (model.latencyForCurrentRate(), 50);

        rig.clickOk();
        ASSERT_EQ (rig.window(), nullptr);

        // The record and its file: the marker, then the list with 50 at the 48 kHz entry.
        const Bytes expectedList {
            0, 0, 0, 0,   0, 0, 0, 50,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,
            0, 0, 0, 0,   0, 0, 0, 0 };
        EXPECT_EQ (hex (settingsBytesOf (model, 68, 71)), "00 00 01 4D");
        EXPECT_EQ (hex (settingsBytesOf (model, 172, 203)), hex (expectedList));
        EXPECT_EQ (hex (settingsFileBytes (68, 71)), "00 00 01 4D");
        EXPECT_EQ (hex (settingsFileBytes (172, 203)), hex (expectedList));

        // A knob on a page: its parameter change is handed to the output due 50 ms from now.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main().keyboard->statusText == "Zorvalin ON-LINE"; }));
        model.parameterTable.setValue (47, 50);
        rig.studio.backend.clearRecords();
        auto& knob = *rig.editor->pages().groups[model.parameterTable.group[47]]->controlFor (47);
        dragBy (knob, 20, 20, { { 0, -15 } });

        const Bytes expected { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 2, 0, 31, 0, 60, 0, 0, 0xF7 };
        const auto handed = rig.studio.backend.handedOver();
        ASSERT_EQ (handed.size(), 1u);
        EXPECT_EQ (hex (handed[0].bytes), hex (expected));
        EXPECT_FALSE (handed[0].immediate);
        EXPECT_DOUBLE_EQ (handed[0].due, 70050.0);

        // It reaches the synthesizer once the clock has moved on by 50 ms.
        EXPECT_TRUE (rig.studio.backend.delivered().empty());
        clock.advance (50);
        EXPECT_TRUE (rig.studio.backend.waitForDelivered (1));
        rig.processor.timerCallback();
    }

    // A slider change still travelling as a change message when the window closes is kept.
    TEST (EditorMidiSetup, ClosingRightAfterASliderChangeKeepsIt)
    {
        SetupEditor rig;
        auto& model = rig.processor.model;
        model.sampleRateIndex = 3;
        rig.pressKey (f7Key);
        ASSERT_NE (rig.window(), nullptr);
        auto& slider = *rig.window()->latencyPanel->slider;

        slider.mouseDown (mouseAt (slider, 60, 9));
        slider.mouseDrag (mouseAt (slider, 35, 9));            // (35 - 18) / 0.164 -> 103
        slider.mouseUp (mouseAt (slider, 35, 9));
        rig.main().keyPlayCommand (MainComp::midiSetupPanelId, escapeKey, false, false, false, false);

        ASSERT_EQ (rig.window(), nullptr);
        EXPECT_EQ (model.latencyDelays()[3], 103);
    }
}

namespace
{
    // The pictures' state: 48 kHz with a latency of 50 ms there, and the synthesizer on line.
    void showFiftyMsAt48k (SetupEditor& rig)
    {
        rig.processor.setRateAndBufferSizeDetails (48000.0, 256);
        rig.processor.prepareToPlay (48000.0, 256);
        juce::Array<int> delays { 0, 50, 0, 0, 0, 0, 0 };
        rig.processor.model.setLatencySettings (0, delays);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main().keyboard->statusText == "Zorvalin ON-LINE"; }));
    }

    TEST (EditorMidiSetupGallery, WindowOverTheEditor)
    {
        SetupEditor rig;
        ASSERT_NO_FATAL_FAILURE (showFiftyMsAt48k (rig));

        rig.pressKey (f7Key);
        ASSERT_NE (rig.window(), nullptr);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.window()->statusLineText() == "Zorvalin ON-LINE"; }));

        const auto picture = paintToImage (*rig.editor->shell);
        ASSERT_TRUE (writeGalleryPicture (picture, "midi-setup-over-editor-instrument.png"));
        EXPECT_EQ (picture.getWidth(), rig.editor->shell->getWidth());
    }

    // The window in the smallest editor (454 x 330: 33 %, keyboard folded) and in one 1000 wide at
    // 50 %, with the latency panel showing 50 ms at 48 kHz.
    TEST (EditorMidiSetupGallery, WindowInSmallEditors)
    {
        SetupEditor rig;
        ASSERT_NO_FATAL_FAILURE (showFiftyMsAt48k (rig));

        const std::pair<SetupEditorSize, const char*> pictures[] = {
            { { 454, 33, false, SetupPlacement::scaled }, "midi-setup-smallest-editor-instrument.png" },
            { { 1000, 50, true, SetupPlacement::moved }, "midi-setup-editor-50-instrument.png" },
        };

        for (const auto& [size, name] : pictures)
        {
            resizeEditor (rig, size);
            rig.pressKey (f7Key);
            ASSERT_NE (rig.window(), nullptr);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.window()->statusLineText() == "Zorvalin ON-LINE"; }));

            const auto picture = freshPicture (*rig.editor->shell);
            ASSERT_TRUE (writeGalleryPicture (picture, name));
            EXPECT_EQ (picture.getBounds(), rig.editor->shell->getLocalBounds());
            rig.pressKey (escapeKey);
            ASSERT_EQ (rig.window(), nullptr);
        }
    }
}
