// The control build's editor answers the same shortcut keys as the instrument's: one overlay at a
// time, the open-panel id, the write dialog's request, the port file on closing the MIDI setup
// window, the keys handed on through the about panel.

#include <gtest/gtest.h>

#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "support/PanelTestSupport.h"
#include "support/SetupEditorRig.h"
#include "support/Waits.h"
#include "variant/BuildVariant.h"
#include "widgets/KeyBrd.h"
#include "widgets/ZoomAndScroll.h"

using namespace brevix::test;

namespace
{
    static_assert (brevix::isControlBuild, "these tests run against the control build");

    using K = juce::KeyPress;

    // A key sent where the window system sends it: the box that holds the editor when one is up,
    // else the grip.
    bool press (SetupEditor& rig, const K& key)
    {
        if (auto* modal = rig.main().boxHoldingEditor())
        {
            const bool used = modal->keyPressed (key);
            SetupEditor::delivered();
            return used;
        }

        return rig.pressKey (key.getKeyCode());
    }

    bool pressCtrl (SetupEditor& rig, int letter)
    {
        const bool used = rig.grip().keyPressed (K (letter, juce::ModifierKeys::ctrlModifier, 0));
        SetupEditor::delivered();
        return used;
    }

    int requestsHanded (SetupEditor& rig)
    {
        int n = 0;

        for (const auto& m : rig.studio.backend.handedOver())
            if (m.bytes.size() == 8 && m.bytes[0] == 0xF0 && m.bytes[6] == 0x10)
                ++n;

        return n;
    }

    TEST (ControlOverlayKeys, TheSameKeysOpenAndCloseTheOverlays)
    {
        SetupEditor rig;
        auto& main = rig.main();
        auto& model = rig.processor.model;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return main.keyboard->statusText == "Zorvalin ON-LINE"; }));
        ASSERT_TRUE (answersHandled (rig.studio.backend, main, model));
        rig.studio.backend.clearRecords();

        EXPECT_TRUE (press (rig, K (K::F6Key)));
        EXPECT_TRUE (model.bankViewShown);
        EXPECT_EQ (rig.grip().contextId, 103);

        EXPECT_FALSE (pressCtrl (rig, 'W')) << "ctrl keys wait for the bank view to go";
        EXPECT_TRUE (press (rig, K (K::returnKey)));
        EXPECT_FALSE (model.bankViewShown);

        EXPECT_TRUE (pressCtrl (rig, 'W'));
        EXPECT_TRUE (main.writeDialogOpen);
        EXPECT_EQ (rig.grip().contextId, 105);
        EXPECT_EQ (requestsHanded (rig), 1);
        EXPECT_EQ (model.requestPurpose, 2);

        // F7 closes the write dialog and opens the MIDI setup window; Escape writes the port file.
        portFile().deleteFile();
        EXPECT_TRUE (press (rig, K (K::F7Key)));
        EXPECT_FALSE (main.writeDialogOpen);
        EXPECT_TRUE (main.midiSetupOpen);
        EXPECT_EQ (rig.grip().contextId, 107);
        EXPECT_TRUE (press (rig, K (K::escapeKey)));
        EXPECT_FALSE (main.midiSetupOpen);
        EXPECT_EQ (rig.grip().contextId, 0);
        EXPECT_TRUE (portFile().existsAsFile());

        // The about panel takes the keys while it is up and hands them on: F7 replaces it.
        main.openAboutPanel();
        SetupEditor::delivered();
        EXPECT_EQ (rig.grip().contextId, 108);
        EXPECT_TRUE (press (rig, K (K::F7Key)));
        EXPECT_FALSE (main.aboutPanelOpen);
        EXPECT_TRUE (main.midiSetupOpen);
        EXPECT_TRUE (press (rig, K (K::F7Key)));
        EXPECT_FALSE (main.midiSetupOpen);

        // F2 and F4 move the pages' scroll bar.
        auto& bar = *main.editorPanel->scrollBar;
        bar.maximum = 100;
        EXPECT_TRUE (press (rig, K (K::F2Key)));
        EXPECT_EQ (bar.position, 33);
        EXPECT_TRUE (press (rig, K (K::F4Key)));
        EXPECT_EQ (bar.position, 100);

        EXPECT_FALSE (press (rig, K (K::F9Key)));

        // The write dialog's answer is in and handled, and asked for nothing more.
        ASSERT_TRUE (answersHandled (rig.studio.backend, main, model));
        ASSERT_TRUE (sendsSettled (rig.studio.backend));
        EXPECT_EQ (requestsHanded (rig), 1);
    }
}
