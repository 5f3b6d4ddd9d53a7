#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "SetupEditorRig.h"
#include "WindowClicks.h"
#include "editor/MIDI_Setup.h"
#include "editor/MIDI_Sync.h"
#include "widgets/WidgetFonts.h"

// The MIDI setup window in editors of every size: every part a user must see and reach stands
// inside the editor above the keyboard strip, and real clicks at the parts' places work them.
namespace brevix::test
{
    // How the window places its controls in an editor.
    enum class SetupPlacement { ownPlaces, moved, scaled };

    inline const char* placementName (SetupPlacement p)
    {
        return p == SetupPlacement::ownPlaces ? "own places" : p == SetupPlacement::moved ? "moved" : "scaled";
    }

    inline SetupPlacement placementOf (const MIDI_Setup& window)
    {
        const auto& t = window.contentPlacement;

        if (t.isIdentity())
            return SetupPlacement::ownPlaces;

        return (t.mat00 == 1.0f && t.mat11 == 1.0f) ? SetupPlacement::moved : SetupPlacement::scaled;
    }

    // Editor sizes as a user makes them: the corner dragged to a width, a VIEW zoom step, KEYS.
    struct SetupEditorSize
    {
        int width;
        int percent;
        bool keyboardShown;
        SetupPlacement placement;
    };

    inline juce::String describe (const SetupEditorSize& s)
    {
        return juce::String (s.width) + " wide at " + juce::String (s.percent) + " %"
             + (s.keyboardShown ? "" : ", keyboard folded") + " (" + placementName (s.placement) + ")";
    }

    inline void resizeEditor (SetupEditor& rig, const SetupEditorSize& size)
    {
        auto& main = rig.main();
        auto& shell = *rig.editor->shell;
        shell.setSize (size.width, shell.getHeight());

        rig.modal.answerMenu (size.percent);
        clickAt (rig.editor->bar().viewButton(), 20, 8);

        if (rig.processor.model.keyboardShown != size.keyboardShown)
            main.toggleKeyboard();

        EXPECT_TRUE (runMessageLoopUntil ([&] { return shell.getHeight() == main.getHeight(); }));
        EXPECT_EQ (main.getWidth(), size.width);
        EXPECT_EQ (rig.editor->pages().zoomButton->percent, size.percent);
    }

    struct SetupPart
    {
        juce::String what;
        juce::Rectangle<int> area;          // in the window, which covers the editor
    };

    // Every part of the open window a user must see: the children, the check boxes' captions, the
    // box with the port boxes, the key chart and the latency slider.
    inline std::vector<SetupPart> setupParts (MIDI_Setup& w)
    {
        const auto placed = [&w] (juce::Rectangle<int> r)
        {
            return r.toFloat().transformedBy (w.contentPlacement).getSmallestIntegerContainer();
        };

        std::vector<SetupPart> parts {
            { "OK", w.okButton->getBoundsInParent() },
            { "status line", w.statusLabel->getBoundsInParent() },
            { "SysEx size", w.sysexSizeLabel->getBoundsInParent() },
            { "global settings text", w.instructionLabel->getBoundsInParent() },
            { "box", placed ({ w.boxX, w.boxY, w.boxWidth, w.boxHeight }) },
            { "MIDI In box", placed (w.portBox (true)) },
            { "MIDI Out box", placed (w.portBox (false)) },
            { "key chart", placed (w.keyChartArea()) },
        };

        std::vector<Check_But*> checks { w.automationCheck.get(), w.playNotesCheck.get() };
       #if ! BREVIX_CONTROL_BUILD
        checks.push_back (w.clockCheck.get());
        parts.push_back ({ "latency panel", w.latencyPanel->getBoundsInParent() });
        parts.push_back ({ "latency slider", w.getLocalArea (w.latencyPanel->slider.get(), w.latencyPanel->slider->getLocalBounds()) });
       #endif

        for (auto* check : checks)
        {
            parts.push_back ({ check->caption + " box", check->getBoundsInParent() });
            const int captionWidth = (int) std::ceil (brevix::arialFont (check->captionHeight).getStringWidthFloat (check->caption));
            parts.push_back ({ check->caption, placed ({ check->getX() + 30, check->getY(), captionWidth, 15 }) });
        }

        return parts;
    }

    // Opens the window in the editor at that size, checks that every part stands inside the editor
    // above the keyboard strip and in front there, works the check boxes, the SysEx size, a port
    // box and the latency slider with real clicks at their places, and closes it with a click on OK.
    inline void checkSetupInsideEditor (SetupEditor& rig, const SetupEditorSize& size)
    {
        SCOPED_TRACE (describe (size).toStdString());
        resizeEditor (rig, size);

        auto& main = rig.main();
        auto& model = rig.processor.model;
        EXPECT_TRUE (rig.pressKey (juce::KeyPress::F7Key));
        ASSERT_NE (rig.window(), nullptr);
        auto& window = *rig.window();

        EXPECT_EQ (window.getBounds(), main.getLocalBounds());
        EXPECT_EQ (placementOf (window), size.placement);

        // Above the keyboard strip, which stays in front of the window.
        const auto inSight = main.getLocalBounds().withBottom (main.keyboard->getY());
        EXPECT_EQ (main.keyboard->getY(), main.editorPanel->getBottom());

        for (const auto& part : setupParts (window))
            EXPECT_TRUE (inSight.contains (part.area)) << part.what << ": " << part.area.toString()
                                                       << " outside " << inSight.toString();

        WindowMouse mouse (*rig.editor->shell);
        const auto centreOf = [&] (juce::Component& c) { return main.getLocalArea (&c, c.getLocalBounds()).getCentre(); };

        for (auto* c : std::initializer_list<juce::Component*> { window.okButton.get(), window.automationCheck.get(),
                                                                window.playNotesCheck.get(), window.sysexSizeLabel.get() })
            EXPECT_EQ (mouse.under (centreOf (*c)), c) << c->getBoundsInParent().toString();

        // The check boxes: each click turns its switch over.
        const bool automation = model.programChangeAsAutomation.get();
        mouse.click (centreOf (*window.automationCheck));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return model.programChangeAsAutomation.get() != automation; }));
        mouse.click (centreOf (*window.automationCheck));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return model.programChangeAsAutomation.get() == automation; }));

        const int playNotes = model.getSettingsByte (220);
        mouse.click (centreOf (*window.playNotesCheck));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return model.getSettingsByte (220) != playNotes; }));
        mouse.click (centreOf (*window.playNotesCheck));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return model.getSettingsByte (220) == playNotes; }));

        // The SysEx size and the MIDI In box each show their menu (dismissed here).
        const auto menus = rig.modal.shownMenus.size();
        mouse.click (centreOf (*window.sysexSizeLabel));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return rig.modal.shownMenus.size() == menus + 1; }));
        const auto inBox = setupParts (window)[5];
        ASSERT_EQ (inBox.what, "MIDI In box");
        mouse.click (inBox.area.getCentre());
        EXPECT_EQ (rig.modal.shownMenus.size(), menus + 2) << "the MIDI In box opens its menu";

       #if ! BREVIX_CONTROL_BUILD
        // The latency slider: a drag along its track sets the delay of the host's rate.
        auto& slider = *window.latencyPanel->slider;
        EXPECT_EQ (mouse.under (centreOf (slider)), &slider);
        const int delay = slider.getValue();
        const auto from = main.getLocalPoint (&slider, juce::Point<int> (100, 9));
        const auto to = main.getLocalPoint (&slider, juce::Point<int> (delay > 500 ? 40 : 160, 9));
        mouse.drag (from, to);
        EXPECT_NE (slider.getValue(), delay);
        const int index = window.latencyPanel->getSampleRateIndex();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return model.latencyDelays()[index] == slider.getValue(); }));
       #endif

        // OK closes it.
        mouse.click (centreOf (*window.okButton));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return rig.window() == nullptr; }, 2000)) << "OK did not close it";
        EXPECT_FALSE (main.midiSetupOpen);

        if (rig.window() != nullptr)
            main.closeMidiSetup();
    }
}
