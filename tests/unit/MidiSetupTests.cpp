// The MIDI setup window: its children and texts, the port boxes and menus against virtual devices,
// the SysEx size, the check boxes, OK, and a picture of the whole window.

#include <gtest/gtest.h>

#include "editor/MIDI_Sync.h"
#include "support/MidiSetupRig.h"

using namespace brevix::test;

namespace
{
    // Two inputs and three outputs; the last of each is listed but will not open.
    struct SetupRig
    {
        // Members are built in declaration order and destroyed in reverse, so the listener goes
        // first, then the window, then the model it points at, and the backend outlives them all.
        // The devices are added before the window is filled so its port lists can hold them.
        SetupRig()
        {
            // Port menu item ids follow this order: id 1 is "NONE", then the inputs from id 2 in
            // the order added, so "In A" is 2 and "Broken In" is 3; outputs likewise run "Out A"
            // 2, "Out B" 3, "Broken Out" 4.
            backend.addInput ("In A");
            backend.addInput ("Broken In", false);
            backend.addOutput ("Out A");
            backend.addOutput ("Out B");
            backend.addOutput ("Broken Out", false);
            model = std::make_unique<MidiCntrState>();
            window = std::make_unique<MIDI_Setup> (model.get());
            listener = std::make_unique<SetupListener> (*window, model.get());
            window->addListener (listener.get());
            // The port lists are loaded only after the listener is attached and the devices exist,
            // so every press the tests make can open a menu of these names.
            fillFromModel (*window, *model);
        }

        // A full click at one point in the window's own coordinates: a down and then an up, both
        // built by mouseAt.
        void pressAt (int x, int y)
        {
            window->mouseDown (mouseAt (*window, x, y));
            window->mouseUp (mouseAt (*window, x, y));
        }

        // Paints the window afresh, so the colour shows the state after the last press; rows 82
        // and 132 are the same rows the tests press to reach the input and output boxes.
        juce::Colour lampColour (bool isInput)
        {
            return paintToImage (*window).getPixelAt (315, isInput ? 82 : 132);
        }

        VirtualMidiBackend backend;
        // Answers the menus the window shows, in the order queued, and records each menu shown in
        // shownMenus.
        ScriptedModal modal;
        std::unique_ptr<MidiCntrState> model;
        std::unique_ptr<MIDI_Setup> window;
        std::unique_ptr<SetupListener> listener;
    };

    // Compared exactly against painted pixels: lit when the model reports the port open, dark
    // otherwise.
    const juce::Colour litLamp (0xffff0000), darkLamp (0xff432d24);

    // Expected character for character, the blank lines and leading spaces included.
    constexpr const char* instructionText =
        "Zorvalin Global Settings should be set manually as follows:\n"
        "\n"
        " SYSEX FILTER - ENABLED\n"
        " PROGRAM CHANGE FILTER - ENABLED\n"
        " BANK CHANGE FILTER - ENABLED\n"
        " CONTROL CHANGE FILTER - ENABLED\n"
        "\n"
        "USB SysEx data connection:\n"
        "\n"
        " MIDI IN Port:  MIDIIN2 (Zorvalin)\n"
        " MIDI OUT Port: MIDIOUT2 (Zorvalin)";

    //==========================================================================
    TEST (MidiSetup, ChildrenTextsAndPlaces)
    {
        MidiCntrState model;
        // Byte 220 is set before the window is built so the play-notes check starts ticked, as its
        // row in the table below expects.
        model.setSettingsByte (220, 1);
        MIDI_Setup window (&model);

        EXPECT_EQ (window.getWidth(), 740);
        EXPECT_EQ (window.getHeight(), 240);

        EXPECT_EQ (window.statusLabel->getBounds(), juce::Rectangle<int> (20, 36, 400, 14));
        // "------" is the status line's text when no port has failed.
        EXPECT_EQ (window.statusLabel->text, "------");
        EXPECT_EQ (window.statusLabel->textHeight, 13.0f);
        EXPECT_EQ (window.statusLabel->frameMode, 0);

        // One row per check box, holding its expected bounds, caption, caption height and starting
        // tick.
        struct CheckCase { Check_But* check; juce::Rectangle<int> bounds; const char* caption; float height; bool ticked; };
        const CheckCase checks[] = {
            { window.automationCheck.get(), { 374, 52, 300, 18 }, "Control Program Change with Automation", 13.0f, false },
            { window.playNotesCheck.get(),  { 374, 92, 300, 18 }, "Play Notes Using Computer Keys", 14.0f, true },
            { window.clockCheck.get(),      { 40, 220, 300, 18 }, "Clock ON/OFF", 14.0f, false },
        };

        // Each expectation streams the caption so a failure names its row; the caption comparison
        // leaves it out because the message already shows both captions.
        for (const auto& c : checks)
        {
            EXPECT_EQ (c.check->getBounds(), c.bounds) << c.caption;
            EXPECT_EQ (c.check->caption, c.caption);
            EXPECT_EQ (c.check->captionHeight, c.height) << c.caption;
            EXPECT_EQ (c.check->captionColour, 0xffffffffu) << c.caption;
            EXPECT_FALSE (c.check->captionInside) << c.caption;
            EXPECT_EQ (c.check->checked, c.ticked) << c.caption;
            EXPECT_TRUE (c.check->isVisible()) << c.caption;
        }

        const auto& size = *window.sysexSizeLabel;
        // With the flag at its default the label reads "256"; frame mode 2 goes with a black
        // opaque fill and a grey border.
        EXPECT_EQ (size.getBounds(), juce::Rectangle<int> (160, 162, 100, 16));
        EXPECT_EQ (size.text, "256");
        EXPECT_EQ (size.textHeight, 12.0f);
        EXPECT_EQ (size.frameMode, 2);
        EXPECT_EQ (size.backgroundColour, 0xff000000u);
        EXPECT_EQ (size.borderColour, 0xff9f9f9fu);
        EXPECT_TRUE (size.isOpaque());

        // This is an ASSERT rather than an EXPECT because the next line dereferences the panel.
        ASSERT_NE (window.latencyPanel, nullptr);
        EXPECT_EQ (window.latencyPanel->getBounds(), juce::Rectangle<int> (340, 180, 310, 80));

        EXPECT_EQ (window.okButton->getBounds(), juce::Rectangle<int> (666, 240, 70, 18));
        EXPECT_EQ (window.okButton->caption, "OK");
        // Id 1111 is the button's own id; what listeners receive on OK is code 203, as a later
        // test shows.
        EXPECT_EQ (window.okButton->buttonId, 1111);

        // Unlike the other children this is a plain juce::Label, so it is checked through the JUCE
        // getters.
        const auto& label = *window.instructionLabel;
        EXPECT_EQ (label.getName(), "glbLabel");
        EXPECT_EQ (label.getText(), instructionText);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (20, 270, 360, 160));
        EXPECT_EQ (label.getFont().getHeight(), 13.0f);
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
        // The label must not be editable in either mode.
        EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));

        // The SysEx size label reads the flag it finds.
        model.portObject->sysexSizeFlag = 1;
        // A fresh window is built after the flag is set, which shows the label text is chosen when
        // the window is constructed: flag 1 gives "SySex Size", flag 0 gives "256".
        EXPECT_EQ (MIDI_Setup (&model).sysexSizeLabel->text, "SySex Size");
    }

    //==========================================================================
    TEST (MidiSetup, PortMenusOfferNoneThenTheDevices)
    {
        SetupRig rig;
        // No answer is queued, so ScriptedModal dismisses each menu. A press at (100, 80) opens
        // the input menu and one at (100, 130) opens the output menu.
        rig.pressAt (100, 80);
        rig.pressAt (100, 130);

        using Item = std::pair<int, juce::String>;
        // Every menu starts with "NONE" at id 1, then the devices in the order added; devices that
        // will not open are still listed and enabled.
        const std::vector<std::vector<Item>> expected {
            { { 1, "NONE" }, { 2, "In A" }, { 3, "Broken In" } },
            { { 1, "NONE" }, { 2, "Out A" }, { 3, "Out B" }, { 4, "Broken Out" } },
        };

        // This is an ASSERT so the indexing below cannot run past the menus actually shown.
        ASSERT_EQ (rig.modal.shownMenus.size(), 2u);

        for (size_t m = 0; m < 2; ++m)
        {
            const auto& menu = rig.modal.shownMenus[m];
            ASSERT_EQ (menu.size(), expected[m].size()) << m;

            for (size_t i = 0; i < menu.size(); ++i)
            {
                EXPECT_EQ (menu[i].itemId, expected[m][i].first);
                EXPECT_EQ (menu[i].text, expected[m][i].second);
                EXPECT_TRUE (menu[i].isEnabled);
                EXPECT_FALSE (menu[i].isTicked || menu[i].isSeparator);
            }
        }

        // Both dismissed: nothing chosen, nothing sent.
        EXPECT_TRUE (rig.listener->calls.empty());
        // Selections are stored as the menu id minus one, so 0 means "NONE"; a dismissed menu
        // leaves both at that starting value.
        EXPECT_EQ (rig.window->selectedInput, 0);
        EXPECT_EQ (rig.window->selectedOutput, 0);
    }

    // One scenario: a port and the menu answers for it, followed by what must be true of the
    // calls, the devices, the model, the lamp and the status line.
    struct PortCase
    {
        const char* name;
        bool isInput;
        std::vector<int> answers;       // menu choices in turn, each after a press on the box
        int lastValue;                  // value of the last code sent, -1 for none
        const char* openDevice;         // the device open afterwards, nullptr for none
        // Whether the model reports the port open, which also decides the lamp colour.
        bool lit;
        // The expected status line text; failures name the device in quotes.
        const char* status;
    };

    TEST (MidiSetup, ChoosingPorts)
    {
        // Trace of "input fails to open": answer 3 picks "Broken In", so the sent value is 3 - 1 =
        // 2, nothing opens, the lamp is dark and the status names the device. In "a failed output
        // closes the one before", answer 2 opens "Out A", then answer 4 fails, and afterwards no
        // output is open at all.
        const PortCase cases[] = {
            { "input opens",                  true,  { 2 },    1, "In A", true, "------" },
            { "input fails to open",          true,  { 3 },    2, nullptr, false, "MIDI In \"Broken In\" could not be opened" },
            { "NONE closes the input",        true,  { 2, 1 }, 0, nullptr, false, "------" },
            { "a good choice clears a failure", true, { 3, 2 }, 1, "In A", true, "------" },
            { "third output entry",           false, { 3 },    2, "Out B", true, "------" },
            { "output fails to open",         false, { 4 },    3, nullptr, false, "MIDI Out \"Broken Out\" could not be opened" },
            { "a failed output closes the one before", false, { 2, 4 }, 3, nullptr, false, "MIDI Out \"Broken Out\" could not be opened" },
            { "NONE closes the output",       false, { 2, 1 }, 0, nullptr, false, "------" },
            { "dismissed",                    false, { 0 },   -1, nullptr, false, "------" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            SetupRig rig;

            // Each answer is queued before the press that opens the menu it answers. Rows 82 and
            // 132 fall inside the input and output boxes.
            for (const int answer : c.answers)
            {
                rig.modal.answerMenu (answer);
                rig.pressAt (200, c.isInput ? 82 : 132);
            }

            // Counts the calls that carry this port's code; the check that follows requires that
            // to be every call, so choosing a port sends no other code.
            const int code = c.isInput ? MIDI_Setup::inputPortCode : MIDI_Setup::outputPortCode;
            int sent = 0;

            for (const auto& call : rig.listener->calls)
                sent += call.code == code ? 1 : 0;

            EXPECT_EQ (sent, (int) rig.listener->calls.size());

            // A dismissed menu sends nothing, which is why lastValue is -1.
            if (c.lastValue < 0)
            {
                EXPECT_TRUE (rig.listener->calls.empty());
            }
            else
            {
                // One call per answer, including "NONE" and failed opens; after a failed open the
                // window still keeps the chosen value.
                ASSERT_EQ (rig.listener->calls.size(), c.answers.size());
                EXPECT_EQ (rig.listener->calls.back().value, c.lastValue);
                EXPECT_EQ (c.isInput ? rig.window->selectedInput : rig.window->selectedOutput, c.lastValue);
            }

            auto& ports = *rig.model->portObject;
            const auto names = c.isInput ? juce::StringArray { "In A", "Broken In" }
                                         : juce::StringArray { "Out A", "Out B", "Broken Out" };

            // Checks every device of that kind, so at most the expected one is open and any
            // earlier choice has been closed.
            for (const auto& device : names)
                EXPECT_EQ (c.isInput ? rig.backend.isInputOpen (device) : rig.backend.isOutputOpen (device),
                           c.openDevice != nullptr && device == c.openDevice) << device;

            EXPECT_EQ (c.isInput ? ports.isInputOpen() : ports.isOutputOpen(), c.lit);

            // A closed port is unselected, so the next opening shows "NONE".
            if (! c.lit)
                EXPECT_EQ (c.isInput ? (int) ports.selectedInput : (int) ports.selectedOutput, -1);

            // The painted lamp must agree with the model's open state.
            EXPECT_EQ (rig.lampColour (c.isInput), c.lit ? litLamp : darkLamp);
            EXPECT_EQ (rig.window->statusLabel->text, c.status);
        }
    }

    TEST (MidiSetup, PortFailureStaysInTheStatusLineUntilThatPortIsChosenAgain)
    {
        // The status text is set by hand first, so the test can show what the failure message
        // displaces and what later comes back.
        SetupRig rig;
        rig.window->setStatusText ("Zorvalin ON-LINE");
        EXPECT_EQ (rig.window->statusLabel->text, "Zorvalin ON-LINE");
        EXPECT_EQ (rig.window->statusLabel->textColour, 0xffffffffu);

        // Output answer 4 picks "Broken Out", which fails to open.
        rig.modal.answerMenu (4);
        rig.pressAt (200, 132);
        rig.window->setStatusText ("OFF-LINE");     // the identity request that follows every choice
        // The failure message stays in front of the newer status text, and its colour is no longer
        // white; the newer text is kept and returns once the failure clears.
        EXPECT_EQ (rig.window->statusLabel->text, "MIDI Out \"Broken Out\" could not be opened");
        EXPECT_NE (rig.window->statusLabel->textColour, 0xffffffffu);

        rig.modal.answerMenu (3);
        rig.pressAt (200, 82);
        // Input answer 3, "Broken In", fails too, and both failures are merged into one message.
        EXPECT_EQ (rig.window->statusLabel->text, "MIDI In and MIDI Out could not be opened");

        rig.modal.answerMenu (2);
        rig.pressAt (200, 82);
        // A good input choice clears only the input failure, so the output failure message
        // returns.
        EXPECT_EQ (rig.window->statusLabel->text, "MIDI Out \"Broken Out\" could not be opened");

        rig.modal.answerMenu (1);
        rig.pressAt (200, 132);
        // Choosing "NONE" for the output clears the last failure, and the status set while it was
        // showing, "OFF-LINE", reappears in white.
        EXPECT_EQ (rig.window->statusLabel->text, "OFF-LINE");
        EXPECT_EQ (rig.window->statusLabel->textColour, 0xffffffffu);
    }

    // With no devices registered, both lists hold only "NONE" and a press on either box shows no
    // menu.
    TEST (MidiSetup, WithoutDevicesNoMenuOpens)
    {
        ScriptedModal modal;
        MidiCntrState model;
        MIDI_Setup window (&model);
        SetupListener listener (window);
        window.addListener (&listener);
        fillFromModel (window, model);

        EXPECT_EQ (window.inputNames, juce::StringArray ("NONE"));
        EXPECT_EQ (window.outputNames, juce::StringArray ("NONE"));

        window.mouseDown (mouseAt (window, 100, 80));
        window.mouseDown (mouseAt (window, 100, 130));
        EXPECT_TRUE (modal.shownMenus.empty());
        EXPECT_TRUE (listener.calls.empty());
        EXPECT_EQ (window.selectedInput, 0);
    }

    // The expected hits work out to open interiors: the input box covers x 41..329 and y 71..93,
    // and the output box covers y 121..143. Points on the edges (x 40 or 330, y 70 or 94), the gap
    // at y 105, and points outside all show no menu.
    TEST (MidiSetup, PortHitBoxesAreStrictlyInsideTheBoxes)
    {
        struct Hit { int x, y; const char* menu; };
        const Hit hits[] = {
            { 41, 71, "In A" },   { 329, 93, "In A" },   { 200, 82, "In A" },
            { 40, 80, nullptr },  { 330, 80, nullptr },  { 100, 70, nullptr },  { 100, 94, nullptr },
            { 41, 121, "Out A" }, { 329, 143, "Out A" },
            { 40, 130, nullptr }, { 330, 130, nullptr }, { 100, 120, nullptr }, { 100, 144, nullptr },
            { 100, 105, nullptr }, { 500, 80, nullptr },  { 20, 30, nullptr },
        };

        SetupRig rig;

        for (const auto& hit : hits)
        {
            // Clears the record for each point so that each one is judged on its own.
            rig.modal.shownMenus.clear();
            rig.pressAt (hit.x, hit.y);

            if (hit.menu == nullptr)
            {
                EXPECT_TRUE (rig.modal.shownMenus.empty()) << hit.x << ", " << hit.y;
            }
            else
            {
                ASSERT_EQ (rig.modal.shownMenus.size(), 1u) << hit.x << ", " << hit.y;
                // Item [1] is the first device, so "In A" marks the input menu and "Out A" the
                // output menu.
                EXPECT_EQ (rig.modal.shownMenus[0][1].text, hit.menu) << hit.x << ", " << hit.y;
            }
        }

        // No answers were queued, so every menu was dismissed and no code was sent.
        EXPECT_TRUE (rig.listener->calls.empty());
    }

    //==========================================================================
    TEST (MidiSetup, SysExSizeMenuSetsTheFlag)
    {
        // Answer 0 dismisses the menu and keeps the flag; answer 1 sets flag 0 ("256"); answer 2
        // sets flag 1 ("SySex Size"). Choosing the value already set leaves it unchanged.
        struct SizeCase { int flagBefore, answer, flagAfter; const char* text; };
        const SizeCase cases[] = {
            { 0, 2, 1, "SySex Size" },
            { 1, 1, 0, "256" },
            { 1, 0, 1, "SySex Size" },      // dismissed
            { 0, 0, 0, "256" },
            { 0, 1, 0, "256" },
        };

        for (const auto& c : cases)
        {
            SetupRig rig;
            // The flag is set on a fresh rig after the window exists, so the menu's answer alone
            // decides the outcome.
            rig.model->portObject->sysexSizeFlag = c.flagBefore;
            rig.modal.answerMenu (c.answer);
            clickSysexSize (*rig.window);

            ASSERT_EQ (rig.modal.shownMenus.size(), 1u);
            const auto& menu = rig.modal.shownMenus[0];
            ASSERT_EQ (menu.size(), 2u);
            EXPECT_EQ (menu[0].itemId, 1);
            EXPECT_EQ (menu[0].text, "256");
            EXPECT_EQ (menu[1].itemId, 2);
            EXPECT_EQ (menu[1].text, "SySex Size");

            EXPECT_EQ ((int) rig.model->portObject->sysexSizeFlag, c.flagAfter) << c.flagBefore << " " << c.answer;
            EXPECT_EQ (rig.window->sysexSizeLabel->text, c.text) << c.flagBefore << " " << c.answer;
            // The size choice writes the flag straight into the port object and sends no code to
            // listeners.
            EXPECT_TRUE (rig.listener->calls.empty());
        }
    }

    // What the window leaves in the device model reaches the port file when the editor closes it.
    TEST (MidiSetup, PortFileAfterClosingHoldsTheChoices)
    {
        SetupRig rig;
        // Input answer 2 picks "In A", output answer 3 picks "Out B", and size answer 2 sets the
        // flag to 1.
        rig.modal.answerMenu (2);
        rig.pressAt (200, 82);
        rig.modal.answerMenu (3);
        rig.pressAt (200, 132);
        rig.modal.answerMenu (2);
        clickSysexSize (*rig.window);

        // Choosing writes nothing yet.
        EXPECT_EQ (readPortFile(), portFileBytes ("NONE", "NONE", "NONE", "0"));

        // Both the model's save and the window's destruction happen before the file is read, in
        // the order the editor uses when it closes the window.
        rig.model->loadPortSettings (1);
        rig.window.reset();
        // The third field stays "NONE", since nothing in this test chooses it.
        EXPECT_EQ (readPortFile(), portFileBytes ("In A", "Out B", "NONE", "1"));

        // "NONE" is a choice that is remembered too.
        rig.model->selectOutputPort (0);
        // Index 0 is "NONE", and saving again writes it in place of "Out B".
        rig.model->loadPortSettings (1);
        EXPECT_EQ (readPortFile(), portFileBytes ("In A", "NONE", "NONE", "1"));
    }

    //==========================================================================
    TEST (MidiSetup, CheckBoxesSendTheirCodesOrWriteTheirByte)
    {
        // The expected listener calls (code, value) across two presses, and the value of settings
        // byte 220 read after each press.
        struct CheckCase
        {
            const char* name;
            Check_But* (*check) (MIDI_Setup&);
            std::vector<std::pair<int, int>> calls;     // for two presses
            std::vector<int> byte220;                   // after each press
        };

        // The clock check sends code 206 with 1 and then 0, and automation sends 212 the same way;
        // play notes sends no code and instead writes byte 220, 1 then 0.
        const CheckCase cases[] = {
            { "clock", [] (MIDI_Setup& w) { return w.clockCheck.get(); },
              { { 206, 1 }, { 206, 0 } }, { 0, 0 } },
            { "automation", [] (MIDI_Setup& w) { return w.automationCheck.get(); },
              { { 212, 1 }, { 212, 0 } }, { 0, 0 } },
            { "play notes", [] (MIDI_Setup& w) { return w.playNotesCheck.get(); },
              {}, { 1, 0 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            MidiCntrState model;
            // Bytes 7 and 11 start at zero so the end of the loop can show the window never wrote
            // them; byte 220 at zero starts play notes unticked.
            model.setSettingsByte (7, 0);
            model.setSettingsByte (11, 0);
            model.setSettingsByte (220, 0);

            MIDI_Setup window (&model);
            SetupListener listener (window);
            window.addListener (&listener);
            // The editor's setters untick clock and automation without sending codes, as the next
            // test shows, so the two presses tick and then untick.
            window.setClockChecked (false);
            window.setAutomationChecked (false);

            auto& check = *c.check (window);
            std::vector<int> bytes;

            for (int press = 0; press < 2; ++press)
            {
                // Byte 220 is read after each single press, so both of its states are recorded.
                toggle (check);
                bytes.push_back (model.getSettingsByte (220));
            }

            std::vector<std::pair<int, int>> calls;

            for (const auto& call : listener.calls)
                calls.emplace_back (call.code, call.value);

            EXPECT_EQ (calls, c.calls);
            EXPECT_EQ (bytes, c.byte220);

            // The clock and automation bytes are the editor's to write, on the codes.
            EXPECT_EQ (model.getSettingsByte (7), 0);
            EXPECT_EQ (model.getSettingsByte (11), 0);
        }
    }

    TEST (MidiSetup, EditorSetsTheChecksWithoutCodes)
    {
        MidiCntrState model;
        MIDI_Setup window (&model);
        SetupListener listener (window);
        window.addListener (&listener);

        window.setClockChecked (true);
        window.setAutomationChecked (true);
        // Any change messages posted by the setters are delivered before checking, so a delayed
        // notification would also show up in listener.calls.
        window.clockCheck->dispatchPendingMessages();
        window.automationCheck->dispatchPendingMessages();

        EXPECT_TRUE (window.clockCheck->checked);
        EXPECT_TRUE (window.automationCheck->checked);
        EXPECT_TRUE (listener.calls.empty());
    }

    //==========================================================================
    TEST (MidiSetup, OkNotifiesEveryListenerOnceLastAddedFirst)
    {
        MidiCntrState model;
        MIDI_Setup window (&model);
        std::vector<juce::String> order;

        // Appends "name code value" to the shared log, so both the order of listeners and their
        // contents can be compared.
        struct Named final : public MIDI_SetupListener
        {
            Named (const char* n, std::vector<juce::String>& o) : name (n), order (o) {}
            void midiSetupChanged (int code, int value) override
            {
                order.push_back (juce::String (name) + " " + juce::String (code) + " " + juce::String (value));
            }
            const char* name;
            std::vector<juce::String>& order;
        };

        Named first ("first", order), second ("second", order);
        window.addListener (&first);
        window.addListener (&second);
        // Adding "first" a second time must not make it notified twice.
        window.addListener (&first);

        // (30, 9) lies inside the 70 by 18 button. The last-added listener is notified first, and
        // each gets code 203 with value 0.
        clickAt (*window.okButton, 30, 9);
        EXPECT_EQ (order, (std::vector<juce::String> { "second 203 0", "first 203 0" }));

        // A press that leaves the button sends nothing.
        order.clear();
        window.okButton->mouseDown (mouseAt (*window.okButton, 30, 9));
        // The up arrives at x 90, outside the 70-pixel-wide button, so no click results.
        window.okButton->mouseUp (mouseAt (*window.okButton, 90, 9));
        EXPECT_TRUE (order.empty());
    }

    // The editor closes (deletes) the window from inside its OK notification.
    TEST (MidiSetup, ListenerMayDeleteTheWindowOnOk)
    {
        MidiCntrState model;
        auto window = std::make_unique<MIDI_Setup> (&model);

        struct Closer final : public MIDI_SetupListener
        {
            // Holds a reference to the owning pointer, so reset() destroys the window that is
            // notifying it.
            explicit Closer (std::unique_ptr<MIDI_Setup>& w) : window (w) {}
            void midiSetupChanged (int code, int) override
            {
                ++calls;

                if (code == MIDI_Setup::okCode)
                    window.reset();
            }
            std::unique_ptr<MIDI_Setup>& window;
            int calls = 0;
        };

        // "closer" is added last and so is notified first; it deletes the window, and
        // earlier.calls staying 0 shows that notification stops once the window is gone.
        Closer earlier (window), closer (window);
        window->addListener (&earlier);
        window->addListener (&closer);
        clickAt (*window->okButton, 30, 9);

        EXPECT_EQ (window, nullptr);
        EXPECT_EQ (closer.calls, 1);
        EXPECT_EQ (earlier.calls, 0);
    }

    //==========================================================================
    TEST (MidiSetup, PaintsBoxNamesLampsAndKeyChart)
    {
        SetupRig rig;
        // Picks "In A", so the input lamp is lit and the output lamp stays dark.
        rig.modal.answerMenu (2);
        rig.pressAt (200, 82);

        const auto image = paintToImage (*rig.window);

        // Backdrop, port box fill and outline, lamps.
        EXPECT_TRUE (pixelIs (image, 5, 5, juce::Colour (0xaa000000)));
        EXPECT_TRUE (pixelIs (image, 300, 90, juce::Colour (0xff282626)));
        // (40, 80) lies on the box outline, the same column the hit test leaves outside the box.
        EXPECT_TRUE (pixelIs (image, 40, 80, juce::Colour (0xfffbffff)));
        EXPECT_TRUE (pixelIs (image, 315, 82, litLamp));
        EXPECT_TRUE (pixelIs (image, 315, 132, darkLamp));

        // The chosen name is written in the In box, "NONE" in the Out box.
        auto inkIn = [&image] (juce::Rectangle<int> area)
        {
            // Counts pixels brighter than 0.6 within the area; text ink is what crosses that
            // level.
            int n = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;

            return n;
        };

        // Both boxes show ink at the start of the name, more than 20 bright pixels for "In A" and
        // "NONE".
        EXPECT_GT (inkIn ({ 44, 74, 60, 16 }), 20);
        EXPECT_GT (inkIn ({ 44, 124, 60, 16 }), 20);
        // The short name leaves the rest of the input box dark up to x 300.
        EXPECT_EQ (inkIn ({ 150, 74, 150, 16 }), 0);

        // The key chart: the "V" cell (lower row) and the "P" cell (upper row).
        EXPECT_TRUE (pixelIs (image, 517, 395, juce::Colour (0xff7d7d7d)));
        EXPECT_TRUE (pixelIs (image, 515, 380, juce::Colours::white));
        EXPECT_TRUE (pixelIs (image, 767, 362, juce::Colour (0xff7d7d7d)));
        // The upper row of the key chart carries labelled cells, so it must hold more than 50
        // bright pixels.
        EXPECT_GT (inkIn ({ 422, 290, 200, 22 }), 50);
    }

    TEST (MidiSetupGallery, InstrumentWindowAtEditorSize)
    {
        VirtualMidiBackend backend;
        backend.addInput ("Other In");
        backend.addInput ("Zorvalin In");
        backend.addOutput ("Zorvalin Out");
        backend.addOutput ("Other Out");
        // The port file names "Zorvalin In", the second input added, so both lamps lighting shows
        // the saved choice is matched by name and not by position.
        writePortFile (portFileBytes ("Zorvalin In", "Zorvalin Out"));

        MidiCntrState model;
        model.setSettingsByte (220, 1);
        // Byte 220 and the clock flag are on so the picture shows switches in their ticked state.
        model.clockOutputOn = true;
        juce::Array<int> delays { 0, 50, 0, 0, 0, 0, 0 };
        model.setLatencySettings (0, delays);
        model.sampleRateIndex = 1;

        MIDI_Setup window (&model);
        fillFromModel (window, model);
        // The latency panel gets its state straight from the model, since fillFromModel is not
        // relied on for it here.
        window.setLatencyState (model.latencyMode, model.sampleRateIndex, model.latencyDelays());
        window.setStatusText ("Zorvalin ON-LINE");

        const auto picture = pictureOf (window);
        ASSERT_TRUE (writeGalleryPicture (picture, "midi-setup-instrument.png"));

        EXPECT_TRUE (pixelIs (picture, 315, 82, litLamp));
        EXPECT_TRUE (pixelIs (picture, 315, 132, litLamp));

        // A second look: a long device name that will not open, every switch off.
        backend.addOutput ("USB MIDI Interface with a Rather Long Device Name Port 2", false);
        ScriptedModal modal;
        SetupListener listener (window, &model);
        window.addListener (&listener);
        // Refilled so the window's lists include the device that was just added.
        fillFromModel (window, model);
        modal.answerMenu (4);
        window.mouseDown (mouseAt (window, 200, 132));
        window.setStatusText ("OFF-LINE");

        // Every switch is unticked through setChecked for the second picture.
        for (auto* check : { window.clockCheck.get(), window.automationCheck.get(), window.playNotesCheck.get() })
            check->setChecked (false);

        const auto failed = pictureOf (window);
        ASSERT_TRUE (writeGalleryPicture (failed, "midi-setup-instrument-port-failed.png"));
        EXPECT_TRUE (pixelIs (failed, 315, 132, darkLamp));
    }
}
