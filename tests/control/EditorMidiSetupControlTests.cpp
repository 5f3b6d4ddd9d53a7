// The control build's editor with its MIDI setup window: opened and closed like the instrument's,
// without the clock box and the latency panel; knob edits go out at once whatever latency the
// instrument stored; and the instrument's clock and latency survive the control instance's saves
// and its closing.

#include <gtest/gtest.h>

#include "editor/EditorPanel.h"
#include "support/PanelTestSupport.h"
#include "support/PictureCompare.h"
#include "support/SetupEditorRig.h"
#include "support/SetupPlacement.h"
#include "variant/BuildVariant.h"
#include "widgets/Buttons.h"
#include "widgets/GlsCont.h"
#include "widgets/GroupClass.h"

using namespace brevix::test;

namespace
{
    static_assert (brevix::isControlBuild, "these tests run against the control build");

    const int f7Key = juce::KeyPress::F7Key;
    constexpr int escapeKey = 27;

    void putInt (juce::MemoryBlock& record, int at, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            static_cast<juce::uint8*> (record.getData())[at + i] = (juce::uint8) (value >> (24 - 8 * i));
    }

    // What an instrument instance writes when it saves: its clock switch, the latency marker, its
    // delays and its mode, into the settings file as it is now.
    void instrumentSaves (juce::uint8 clock, std::initializer_list<juce::uint32> delays, juce::uint32 mode)
    {
        juce::MemoryBlock record;
        ASSERT_TRUE (settingsFilePath().loadFileAsData (record));
        ASSERT_EQ (record.getSize(), 400u);
        static_cast<juce::uint8*> (record.getData())[7] = clock;
        putInt (record, 68, 333);
        int i = 0;

        for (const auto d : delays)
        {
            putInt (record, i < 6 ? 172 + 4 * i : 200, d);
            ++i;
        }

        putInt (record, 196, mode);
        ASSERT_TRUE (settingsFilePath().replaceWithData (record.getData(), record.getSize()));
    }

    template <typename ComponentType>
    int childrenOfType (juce::Component& parent)
    {
        int count = 0;

        for (auto* child : parent.getChildren())
            if (dynamic_cast<ComponentType*> (child) != nullptr)
                ++count;

        return count;
    }

    //==========================================================================
    TEST (ControlEditorMidiSetup, OpensWithoutClockAndLatencyAndEditsGoOutAtOnce)
    {
        // The instrument left the clock on and 50 ms for every rate in the shared file.
        {
            MidiCntrState first;
        }

        instrumentSaves (1, { 50, 50, 50, 50, 50, 50, 50 }, 0);

        ManualClock clock (70000);
        SetupEditor rig;
        auto& model = rig.processor.model;
        rig.processor.setRateAndBufferSizeDetails (48000.0, 256);
        rig.processor.prepareToPlay (48000.0, 256);

        struct Road { const char* name; std::function<void()> open, close; };
        const Road roads[] = {
            { "MIDI button, F7", [&] { rig.clickMidiButton(); }, [&] { EXPECT_TRUE (rig.pressKey (f7Key)); } },
            { "F7, Escape",      [&] { EXPECT_TRUE (rig.pressKey (f7Key)); }, [&] { EXPECT_TRUE (rig.pressKey (escapeKey)); } },
            { "F7, OK",          [&] { EXPECT_TRUE (rig.pressKey (f7Key)); }, [&] { rig.clickOk(); } },
        };

        for (const auto& road : roads)
        {
            SCOPED_TRACE (road.name);
            portFile().deleteFile();
            road.open();
            ASSERT_NE (rig.window(), nullptr);
            auto& window = *rig.window();
            EXPECT_EQ (window.getBounds(), rig.main().getLocalBounds());
            EXPECT_EQ (rig.grip().contextId, MainComp::midiSetupPanelId);

            // Automation and play-notes boxes only; nothing but the window's own six children.
            EXPECT_EQ (childrenOfType<Check_But> (window), 2);
            EXPECT_EQ (window.getNumChildComponents(), 6);
            EXPECT_FALSE (window.isLatencyPanel (nullptr));

            road.close();
            EXPECT_EQ (rig.window(), nullptr);
            EXPECT_EQ (rig.grip().contextId, 0);
            EXPECT_EQ (readPortFile(), portFileBytes ("Zorvalin In", "Zorvalin Out"));
        }

        // A knob edit is handed to the output at once, whatever the stored latency.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main().keyboard->statusText == "Zorvalin ON-LINE"; }));
        model.parameterTable.setValue (47, 50);
        rig.studio.backend.clearRecords();
        auto& knob = *rig.editor->pages().groups[model.parameterTable.group[47]]->controlFor (47);
        dragBy (knob, 20, 20, { { 0, -15 } });

        const Bytes expected { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 2, 0, 31, 0, 60, 0, 0, 0xF7 };
        const auto handed = rig.studio.backend.handedOver();
        ASSERT_EQ (handed.size(), 1u);
        EXPECT_EQ (hex (handed[0].bytes), hex (expected));
        EXPECT_DOUBLE_EQ (handed[0].due, 70000.0);
        EXPECT_TRUE (rig.studio.backend.waitForDelivered (1)) << "without the clock moving on";
        rig.processor.timerCallback();

        // Nothing of the control instance touched the instrument's fields.
        EXPECT_EQ (hex (settingsFileBytes (7, 7)), "01");
        EXPECT_EQ (hex (settingsFileBytes (68, 71)), "00 00 01 4D");
        EXPECT_EQ (hex (settingsFileBytes (172, 179)), "00 00 00 32 00 00 00 32");
    }

    // An instrument instance changes clock and latency while a control instance is open; the control
    // instance's own saves (its setup window's switches, OK) and its closing keep the instrument's.
    // The control build's window, without clock and latency, in small editors as in the
    // instrument's: every control inside and clickable, OK closes it.
    TEST (ControlEditorMidiSetup, EveryControlStaysInsideSmallEditors)
    {
        using P = SetupPlacement;
        const SetupEditorSize sizes[] = {
            { 454, 33, false, P::scaled },      // the smallest editor
            { 454, 75, true, P::scaled },
            { 1000, 50, true, P::moved },
            { 1000, 100, true, P::ownPlaces },
        };

        SetupEditor rig;

        for (const auto& size : sizes)
            checkSetupInsideEditor (rig, size);
    }

    TEST (ControlEditorMidiSetup, InstrumentClockAndLatencySurviveTheControlInstance)
    {
        auto rig = std::make_unique<SetupEditor>();
        auto& model = rig->processor.model;
        ASSERT_EQ (model.getSettingsByte (7), 0);

        rig->pressKey (f7Key);
        ASSERT_NE (rig->window(), nullptr);

        instrumentSaves (1, { 11, 22, 33, 44, 55, 66, 77 }, 0);
        toggle (*rig->window()->automationCheck);           // the control saves: automation off
        EXPECT_FALSE (model.programChangeAsAutomation.get());
        EXPECT_EQ (hex (settingsFileBytes (7, 7)), "01");
        EXPECT_EQ (hex (settingsFileBytes (11, 11)), "00");
        EXPECT_EQ (hex (settingsFileBytes (176, 179)), "00 00 00 16");

        instrumentSaves (0, { 1, 2, 3, 4, 5, 6, 7 }, 402);
        rig->clickOk();                                     // saves again
        rig->close();
        rig.reset();                                        // the control instance goes: its last save

        EXPECT_EQ (hex (settingsFileBytes (7, 7)), "00");
        EXPECT_EQ (hex (settingsFileBytes (11, 11)), "00") << "the control's own choice is kept";
        EXPECT_EQ (hex (settingsFileBytes (68, 71)), "00 00 01 4D");
        EXPECT_EQ (hex (settingsFileBytes (172, 203)),
                   "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 "
                   "00 00 01 92 00 00 00 07");
    }

    //==========================================================================
    TEST (ControlEditorMidiSetupGallery, WindowOverTheEditor)
    {
        SetupEditor rig;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main().keyboard->statusText == "Zorvalin ON-LINE"; }));
        rig.pressKey (f7Key);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.window()->statusLineText() == "Zorvalin ON-LINE"; }));

        const auto picture = paintToImage (*rig.editor->shell);
        ASSERT_TRUE (writeGalleryPicture (picture, "midi-setup-over-editor-control.png"));
        EXPECT_EQ (picture.getWidth(), rig.editor->shell->getWidth());
    }

    // The window in the smallest editor (454 x 330: 33 %, keyboard folded).
    TEST (ControlEditorMidiSetupGallery, WindowInTheSmallestEditor)
    {
        SetupEditor rig;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main().keyboard->statusText == "Zorvalin ON-LINE"; }));
        resizeEditor (rig, { 454, 33, false, SetupPlacement::scaled });
        rig.pressKey (f7Key);
        ASSERT_NE (rig.window(), nullptr);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.window()->statusLineText() == "Zorvalin ON-LINE"; }));

        const auto picture = freshPicture (*rig.editor->shell);
        ASSERT_TRUE (writeGalleryPicture (picture, "midi-setup-smallest-editor-control.png"));
        EXPECT_EQ (picture.getBounds(), rig.editor->shell->getLocalBounds());
    }
}
