#pragma once

#include <memory>

#include "EditorRig.h"
#include "MidiSetupRig.h"
#include "Studio.h"
#include "Waits.h"
#include "editor/MIDI_Setup.h"
#include "widgets/KeyPlayClass.h"

// The whole editor on a plug-in cabled to the simulated synthesizer, driven the way a user opens
// and uses its MIDI setup window: the top bar's MIDI button, keys on the keyboard strip's grip,
// the window's own controls.
namespace brevix::test
{
    inline const Bytes& identityRequestBytes()
    {
        static const Bytes request { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
        return request;
    }

    // The bytes from..to (inclusive) of the settings file as it is on disk.
    inline Bytes settingsFileBytes (int from, int to)
    {
        juce::MemoryBlock block;
        settingsFilePath().loadFileAsData (block);
        auto* data = static_cast<const juce::uint8*> (block.getData());

        if ((int) block.getSize() <= to)
            return {};

        return Bytes (data + from, data + to + 1);
    }

    // The bytes from..to (inclusive) of the device model's settings record.
    inline Bytes settingsBytesOf (const MidiCntrState& model, int from, int to)
    {
        Bytes bytes;

        for (int i = from; i <= to; ++i)
            bytes.push_back ((juce::uint8) model.getSettingsByte (i));

        return bytes;
    }

    struct SetupEditor
    {
        SetupEditor()           { open(); }

        void open()             { editor = std::make_unique<OpenEditor> (processor); }
        void close()            { editor.reset(); delivered(); }

        // The message loop runs a moment, and on until what the last action posted to it (change
        // messages, async updates, and what those posted in turn) has been delivered, however
        // busy the machine. Answers from the synthesizer are not waited for: a test that needs
        // one waits for what it brings.
        static void delivered()
        {
            runMessageLoopFor (5);
            EXPECT_TRUE (runPostedMessages (3));
        }

        MainComp& main() const  { return editor->main(); }
        MIDI_Setup* window() const  { return main().midiSetup.get(); }
        KeyPlayClass& grip() const  { return *main().keyboard->grip; }

        // A key pressed while the keyboard strip's grip holds the focus; true when it was used.
        bool pressKey (int keyCode)
        {
            const bool used = grip().keyPressed (juce::KeyPress (keyCode));
            delivered();
            return used;
        }

        void clickMidiButton()
        {
            for (auto* button : editor->bar().menuButtons())
                if (button->buttonId == AppBar::midiId)
                    clickAt (*button, 5, 5);

            delivered();
        }

        void clickOk()
        {
            clickAt (*window()->okButton, 10, 8);
            delivered();
        }

        // A port menu of the window answered with item k (1 = "NONE").
        void choosePort (bool isInput, int item)
        {
            modal.answerMenu (item);
            const auto box = window()->portBox (isInput);
            window()->mouseDown (mouseAt (*window(), box.getCentreX(), box.getCentreY()));
            window()->mouseUp (mouseAt (*window(), box.getCentreX(), box.getCentreY()));
            delivered();
        }

        int identityRequestsHeard()
        {
            int count = 0;

            for (const auto& m : studio.synth->received())
                if (m == identityRequestBytes())
                    ++count;

            return count;
        }

        ScopedDisplay display { 1920, 1200 };
        Studio studio;
        ScriptedModal modal;
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
    };
}
