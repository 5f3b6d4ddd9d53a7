#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/Bank_Program.h"
#include "PlayingHead.h"
#include "core/SettingsRecord.h"
#include "variant/BuildVariant.h"
#include "editor/AppBar.h"
#include "library/BankComp.h"
#include "library/Lib_Manager_Win.h"
#include "library/RenameCnt.h"
#include "library/WriteSnd.h"
#include "BankViewSupport.h"
#include "EditorRig.h"
#include "LibraryRig.h"
#include "MidiRig.h"
#include "MidiSetupRig.h"
#include "editor/MIDI_Setup.h"
#include "PanelTestSupport.h"
#include "SetupEditorRig.h"
#include "Studio.h"
#include "Waits.h"
#include "widgets/Buttons.h"
#include "widgets/GlsCont.h"
#include "widgets/GroupClass.h"
#include "widgets/KeyBrd.h"
#include "widgets/KeyPlayClass.h"
#include "widgets/LCD_Comp.h"

// A user's whole road through the plug-in, in-process: the processor and its editor with the
// simulated Zorvalin on the virtual cables, driven through the editor's buttons, keys, grids and
// the scripted menus and choosers. The instrument and the control tests walk the same steps.
namespace brevix::test::walk
{
    inline Bytes blockBytes (const juce::MemoryBlock& block)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return Bytes (b, b + block.getSize());
    }

    // A factory program of the synthesizer under another name.
    inline Bytes renamed (Bytes program, const juce::String& name)
    {
        const auto padded = name.paddedRight (' ', 12);

        for (int i = 0; i < 12; ++i)
            program[(size_t) i] = (juce::uint8) padded[i];

        return program;
    }

    // What the host keeps of a processor, and what the settings folder keeps for the next one.
    struct Snapshot
    {
        Bytes presets, editBuffer, mirror, settings;
        juce::StringArray names;
        int currentProgram = -1;

        static Snapshot of (BrevixAudioProcessor& p)
        {
            Snapshot s;
            const auto image = p.model.presetBank->getImageData();
            s.presets = Bytes (image.begin(), image.end());
            s.editBuffer = blockBytes (p.model.parameterTable.getProgramData());
            s.mirror = blockBytes (p.model.copyMirrorPrograms (0, Bank_Program::numPrograms));

            for (int i = 0; i < SettingsRecord::recordSize; ++i)
                s.settings.push_back ((juce::uint8) p.model.getSettingsByte (i));

            for (int n = 0; n < p.getNumPrograms(); ++n)
                s.names.add (p.getProgramName (n));

            s.currentProgram = p.getCurrentProgram();
            return s;
        }
    };

    struct Walk
    {
        Walk()
        {
            // The synthesizer's memory told apart from the plug-in's own mirror: bank 1 renamed,
            // and an edit buffer of its own.
            for (int n = 0; n < 100; ++n)
                studio.synth->setProgram (n, renamed (studio.synth->program (n), "SYNTH " + juce::String (n)));

            studio.synth->setEditBuffer (renamed (studio.synth->program (42), "AT THE SYNTH"));
            processor = std::make_unique<BrevixAudioProcessor>();
            settingsFileAtStart = settingsFileBytes (0, SettingsRecord::recordSize - 1);
        }

        static bool haveDisplay()       { return std::getenv ("DISPLAY") != nullptr; }

        MainComp& main() const          { return editor->main(); }
        MidiCntrState& model() const    { return processor->model; }
        GlsGrid& bankGrid() const       { return main().bankView->getGrid(); }
        Bytes editBuffer() const        { return blockBytes (model().parameterTable.getProgramData()); }
        Bytes mirror (int first, int count) const { return blockBytes (model().copyMirrorPrograms (first, count)); }

        GlsBut& barButton (int id) const
        {
            for (auto* b : editor->bar().menuButtons())
                if (b->buttonId == id)
                    return *b;

            ADD_FAILURE() << "no top-bar button " << id;
            return *editor->bar().menuButtons().getFirst();
        }

        // What the last step set going has finished, however busy the machine: posted messages
        // delivered, every request heard and its answer in and handled by the editor, and what
        // that sent in turn on the wire. A user waits that long before the next step.
        void settled()
        {
            EXPECT_TRUE (answersHandled (studio.backend, main(), model()));
        }

        void press (int barId)
        {
            clickAt (barButton (barId), 10, 8);
            settled();
        }

        bool pressKey (int keyCode)
        {
            const bool used = main().keyboard->grip->keyPressed (juce::KeyPress (keyCode));
            settled();
            return used;
        }

        bool online()
        {
            return runMessageLoopUntil ([&] { return main().keyboard->statusText == "Zorvalin ON-LINE"; });
        }

        // When the synthesizer's edit buffer equals the plug-in's, its answer could not be told
        // from no answer: a touch on its front panel (a new name) makes it differ.
        void answerTellsApart()
        {
            if (editBuffer() == studio.synth->editBuffer())
                studio.synth->setEditBuffer (renamed (studio.synth->editBuffer(), "PANEL " + juce::String (++panelTouches)));
        }

        // Runs the action, then waits until the synthesizer has answered the current-program request
        // the action sent and the answer is in the edit buffer (taken on the message thread).
        bool answered (std::function<void()> action)
        {
            answerTellsApart();
            const int before = studio.synth->repliesSent();
            action();

            if (! runMessageLoopUntil ([&] { return studio.synth->repliesSent() > before && editBuffer() == studio.synth->editBuffer(); }))
                return false;

            settled();
            return true;
        }

        // An EDIT menu item, chosen once the synthesizer's answer to the menu's own request has
        // arrived (a user takes longer to choose than the cable to answer).
        void editMenu (int item)
        {
            answerTellsApart();
            const int before = studio.synth->repliesSent();
            modal.answerMenu (item);
            modal.whileNextModalRuns ([this, before]
            {
                EXPECT_TRUE (runMessageLoopUntil ([&] { return studio.synth->repliesSent() > before
                                                             && editBuffer() == studio.synth->editBuffer(); }));
            });
            press (AppBar::editId);
        }

        // A row of the bank view's grid clicked.
        void clickBankRow (int program)
        {
            auto& grid = bankGrid();
            const int row = grid.rowOfProgram (program) - grid.topRow;
            ASSERT_GE (row, 0);
            const int y = row * GlsGrid::bankViewRowHeight + 5;
            grid.mouseDown (mouseAt (grid, 60, y));
            grid.mouseUp (mouseAt (grid, 60, y));
            settled();
        }

        Lib_Manager_Win* libraryWindow() const  { return main().libraryWindow.get(); }
        Plugin_Bank& presetPage() const         { return *libraryWindow()->content->presetBankPage; }

        //======================================================================
        void openEditorOnline()
        {
            editor = std::make_unique<OpenEditor> (*processor);
            ASSERT_TRUE (online()) << "the identity request is answered";
            settled();
        }

        void receiveCurrentProgram()
        {
            studio.synth->clearReceived();
            ASSERT_TRUE (answered ([this] { press (AppBar::recvId); }));
            EXPECT_EQ (studio.heardCount (0x10), 1);
            EXPECT_EQ ((int) model().requestPurpose, 0);
            EXPECT_EQ (editBuffer(), studio.synth->editBuffer());
            EXPECT_EQ (model().parameterTable.currentProgramName(), "AT THE SYNTH");
        }

        void turnKnob()
        {
            auto& table = model().parameterTable;
            auto& knob = *editor->pages().groups[table.group[47]]->controlFor (47);
            const int before = table.value[47];
            studio.synth->clearReceived();
            dragBy (knob, 20, 20, { { 0, before >= 64 ? 15 : -15 } });

            const int after = table.value[47];
            EXPECT_NE (after, before);
            int heard = -1000;
            EXPECT_TRUE (waitUntil ([&] { return studio.synth->parameterValue (2, 31, heard) && heard == after; }))
                << "the synthesizer hears " << heard << ", the knob says " << after;

            // A moment after an edit the plug-in asks the synthesizer for its program again; a user
            // pauses that long, and its answer is in before the next step.
            answerTellsApart();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! model().isTimerRunning(); }));
            ASSERT_TRUE (runMessageLoopUntil ([&] { return editBuffer() == studio.synth->editBuffer(); }));
            settled();
        }

        void writeToSlotFive()
        {
            ASSERT_TRUE (answered ([this] { press (AppBar::writeId); })) << "the dialog asks for the edit buffer";
            ASSERT_TRUE (main().writeDialogOpen);
            EXPECT_EQ ((int) model().requestPurpose, 2);
            auto& d = *main().writeDialog;

            auto& grid = d.getGrid();
            grid.setScrollPosition (0);
            const int y = (grid.rowOfProgram (5) - grid.topRow) * GlsGrid::writeDialogRowHeight + 5;
            grid.mouseDown (mouseAt (grid, 100, y));
            ASSERT_EQ (d.writeSlot(), 5);

            d.display->mouseDown (mouseAt (*d.display, 40, 20));
            settled();
            ASSERT_NE (d.renameBox, nullptr);
            d.renameBox->nameEditor->setText ("WALK FIVE", false);
            clickAt (*d.renameBox->okButton, 10, 5);
            settled();

            written = blockBytes (d.programToWrite());
            EXPECT_EQ (juce::String (reinterpret_cast<const char*> (written.data()), 12), "WALK FIVE   ");
            clickAt (*d.writeButton, 10, 5);
            settled();
            EXPECT_FALSE (main().writeDialogOpen);

            ASSERT_TRUE (waitUntil ([&] { return studio.synth->program (5) == written; })) << "the synthesizer stores it";
            EXPECT_EQ (mirror (5, 1), written);
        }

        void receiveBankOne()
        {
            press (AppBar::banksId);
            ASSERT_TRUE (model().bankViewShown);
            const auto others = mirror (100, 200);
            const auto edit = editBuffer();

            const auto menusBefore = modal.shownMenus.size();
            modal.answerMenu (1000);
            clickAt (*main().bankView->midiButton, 10, 8);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return modal.shownMenus.size() > menusBefore; }));
            ASSERT_TRUE (runMessageLoopUntil ([&] { return main().progressBox == nullptr && ! model().transferRunning; }, 60000));

            for (int n = 0; n < 100; ++n)
                ASSERT_EQ (mirror (n, 1), studio.synth->program (n)) << n;

            EXPECT_EQ (mirror (5, 1), written) << "slot 5 comes back as written";
            EXPECT_EQ (mirror (100, 200), others);
            EXPECT_EQ (editBuffer(), edit);
            EXPECT_EQ (bankGrid().rowTexts (17).name.trim(), "SYNTH 17");
        }

        void copyAndPaste()
        {
            // Copy what the synthesizer holds now, select another program in the grid, paste.
            editMenu (1);
            ASSERT_TRUE (main().clipboardFull);
            const auto copied = editBuffer();
            const auto copiedName = model().parameterTable.currentProgramName();

            clickBankRow (17);
            ASSERT_TRUE (waitUntil ([&] { return studio.synth->currentProgram() == 17; }));
            EXPECT_EQ (editBuffer(), mirror (17, 1));
            ASSERT_NE (editBuffer(), copied);

            editMenu (2);
            EXPECT_EQ (modal.shownMenus.back()[1].text, "Paste " + copiedName);
            EXPECT_EQ (editBuffer(), copied);
            EXPECT_EQ (mirror (17, 1), studio.synth->program (17)) << "pasting leaves the mirror alone";

            EXPECT_TRUE (pressKey (juce::KeyPress::returnKey));
            EXPECT_FALSE (model().bankViewShown);
        }

        // F7 shows the MIDI setup window as the build has it (the instrument's clock switched on
        // there), OK closes it; then the host plays with a note on its track. The instrument sends
        // the clock and forwards the note; the control build sends neither.
        void playWithTheHost (bool instrument)
        {
            EXPECT_TRUE (pressKey (juce::KeyPress::F7Key));
            auto* setup = main().midiSetup.get();
            ASSERT_NE (setup, nullptr);
            EXPECT_EQ (main().keyboard->grip->contextId, MainComp::midiSetupPanelId);

           #if ! BREVIX_CONTROL_BUILD
            if (instrument)
            {
                ASSERT_NE (setup->clockCheck, nullptr);
                EXPECT_NE (setup->latencyPanel, nullptr);

                if (! model().clockOutputOn.get())
                    toggle (*setup->clockCheck);

                EXPECT_TRUE (model().clockOutputOn.get());
                EXPECT_EQ (model().getSettingsByte (7), 1);
            }
           #else
            EXPECT_FALSE (instrument);
            EXPECT_FALSE (model().clockOutputOn.get()) << "nothing in this build switches the clock on";
           #endif

            clickAt (*setup->okButton, 10, 8);
            settled();
            EXPECT_EQ (main().midiSetup, nullptr);
            EXPECT_EQ (main().keyboard->grip->contextId, 0);
            ASSERT_TRUE (online());

            PlayingHead head;
            processor->setPlayHead (&head);
            processor->setRateAndBufferSizeDetails (44100.0, 512);
            processor->prepareToPlay (44100.0, 512);
            studio.synth->clearReceived();
            studio.backend.clearRecords();

            juce::AudioBuffer<float> audio (2, 512);
            juce::MidiBuffer midi;

            for (int block = 0; block < 20; ++block)
            {
                audio.clear();
                midi.clear();

                if (block == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

                processor->processBlock (audio, midi);
                head.ppq += 512 * 2.0 / 44100.0;
            }

            processor->setPlayHead (nullptr);

            // The synthesizer ignores real-time bytes: the clock is counted on the cable.
            auto clocksOnTheCable = [this]
            {
                int count = 0;

                for (const auto& m : studio.backend.delivered())
                    count += (! m.bytes.empty() && m.bytes[0] == 0xF8) ? 1 : 0;

                return count;
            };

            if (instrument)
            {
                EXPECT_TRUE (runMessageLoopUntil ([&] { return clocksOnTheCable() > 0 && studio.heardCount (0x90) == 1; }))
                    << "clocks " << clocksOnTheCable() << ", notes " << studio.heardCount (0x90);
            }
            else
            {
                // The knob still goes out; what the host played does not. Whatever the blocks left
                // for the sender has been handed over and written by then.
                turnKnob();
                model().portObject->handOverRealtimeSends();
                ASSERT_TRUE (outputsDrained (studio.backend));
                EXPECT_EQ (clocksOnTheCable(), 0);
                EXPECT_EQ (studio.heardCount (0x90), 0);
            }
        }

        // The library window's preset-bank page: pick preset 3, save the whole bank, pick another,
        // load the file back.
        void saveAndLoadBankFile()
        {
            ASSERT_TRUE (answered ([this] { pressKey (juce::KeyPress::F5Key); }));
            ASSERT_NE (libraryWindow(), nullptr);
            auto& page = presetPage();

            // The answer offers to store the edit buffer; not now.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return page.setCurrentPanel != nullptr && page.setCurrentPanel->isVisible(); }));
            brevix::test::press (*page.setCurrentPanel->cancelButton);
            settled();

            pressRow (*page.presetList, 3 - page.presetList->topRow);
            settled();
            ASSERT_EQ (processor->getCurrentProgram(), 3);

            const auto file = testHome().getChildFile ("walk").getChildFile ("walk.fxb");
            file.getParentDirectory().createDirectory();
            modal.answerMenu (Plugin_Bank::saveBankItem);
            modal.answerChooser (file);
            brevix::test::press (pageButton (page, Plugin_Bank::saveId));
            settled();

            juce::MemoryBlock chunk, saved;
            processor->getStateInformation (chunk);
            ASSERT_TRUE (file.loadFileAsData (saved));
            EXPECT_EQ (saved.getSize(), 95141u);
            EXPECT_TRUE (saved == chunk) << "the file is the processor's bank chunk";

            pressRow (*page.presetList, 6 - page.presetList->topRow);
            settled();
            ASSERT_EQ (processor->getCurrentProgram(), 6);

            modal.answerMenu (Plugin_Bank::loadBankItem);
            modal.answerChooser (file);
            brevix::test::press (pageButton (page, Plugin_Bank::loadId));
            settled();

            juce::MemoryBlock after;
            processor->getStateInformation (after);
            EXPECT_TRUE (after == saved) << "loading gives back the chunk byte for byte";
            EXPECT_EQ (processor->getCurrentProgram(), 3);
        }

        // Zoom to 75 % through VIEW, close the editor, open it again: everything is where it was.
        void closeAndReopen()
        {
            modal.answerMenu (75);
            clickAt (editor->bar().viewButton(), 20, 8);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return main().editorPanel->getHeight() == 472; }));
            EXPECT_EQ (main().editorPanel->getHeight(), 472);
            const int width = main().getWidth(), height = main().getHeight();
            const auto before = Snapshot::of (*processor);

            studio.synth->clearReceived();
            editor.reset();
            EXPECT_TRUE (runPostedMessages (2));
            openEditorOnline();

            const auto after = Snapshot::of (*processor);
            EXPECT_EQ (after.editBuffer, before.editBuffer);

            EXPECT_EQ (after.mirror, before.mirror);
            EXPECT_EQ (after.presets, before.presets);
            EXPECT_EQ (after.currentProgram, before.currentProgram);
            EXPECT_EQ (main().getWidth(), width);
            EXPECT_EQ (main().getHeight(), height);
        }

        // The host saves its project, closes the plug-in and loads the project into a new one.
        void restoreIntoAFreshProcessor()
        {
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            editor.reset();
            EXPECT_TRUE (runPostedMessages (2));
            const auto before = Snapshot::of (*processor);
            processor.reset();

            // What a host does while it scans and restores: not a byte to the synthesizer, nothing
            // in the host's MIDI output.
            studio.synth->clearReceived();
            studio.backend.clearRecords();
            processor = std::make_unique<BrevixAudioProcessor>();
            processor->setStateInformation (state.getData(), (int) state.getSize());
            const auto after = Snapshot::of (*processor);

            ASSERT_TRUE (sendsSettled (studio.backend));
            EXPECT_TRUE (studio.backend.handedOver().empty()) << studio.backend.handedOver().size() << " messages";

            // Its first blocks: nothing for the host; at most the clock's transport report.
            processor->prepareToPlay (44100.0, 512);
            juce::AudioBuffer<float> audio (2, 512);
            juce::MidiBuffer midi;

            for (int block = 0; block < 4; ++block)
            {
                audio.clear();
                processor->processBlock (audio, midi);
                EXPECT_TRUE (midi.isEmpty()) << "block " << block;
            }

            processor->model.portObject->handOverRealtimeSends();
            ASSERT_TRUE (sendsSettled (studio.backend));

            for (const auto& m : studio.backend.handedOver())
                EXPECT_TRUE (brevix::hasMidiClock && (m.bytes[0] == 0xFC || m.bytes[0] == 0xF2))
                    << "sent while restoring: " << juce::String::toHexString (m.bytes.data(), (int) m.bytes.size());

            EXPECT_TRUE (studio.synth->received().empty());

            EXPECT_EQ (after.presets, before.presets);
            EXPECT_EQ (after.names, before.names);
            EXPECT_EQ (after.editBuffer, before.editBuffer);
            EXPECT_EQ (after.currentProgram, before.currentProgram);
            EXPECT_EQ (after.mirror, before.mirror) << "the mirror comes back from its file";
            // The control build keeps the clock and latency fields as the file holds them for the
            // instrument: there they must be what they were before the walk.
            auto instrumentOnly = [] (size_t i) { return i == 7 || (i >= 68 && i <= 71) || (i >= 172 && i <= 203); };

            for (size_t i = 0; i < before.settings.size(); ++i)
                if (! (brevix::isControlBuild && instrumentOnly (i)))
                    EXPECT_EQ ((int) after.settings[i], (int) before.settings[i]) << "settings byte " << i << " comes back from the file";

            if constexpr (brevix::isControlBuild)
            {
                const auto fileNow = settingsFileBytes (0, SettingsRecord::recordSize - 1);
                ASSERT_EQ (fileNow.size(), (size_t) SettingsRecord::recordSize);
                ASSERT_EQ (settingsFileAtStart.size(), (size_t) SettingsRecord::recordSize);

                for (size_t i = 0; i < fileNow.size(); ++i)
                    if (instrumentOnly (i))
                        EXPECT_EQ ((int) fileNow[i], (int) settingsFileAtStart[i]) << "byte " << i << " of the file";
            }
            EXPECT_EQ (after.mirror.size(), (size_t) Bank_Program::numPrograms * 316);
            EXPECT_EQ (Bytes (after.mirror.begin() + 5 * 316, after.mirror.begin() + 6 * 316), written);

            // The editor opens on it at the stored zoom, on-line.
            openEditorOnline();
            EXPECT_EQ (main().editorPanel->getHeight(), 472);
        }

        ScopedDisplay display { 1920, 1200 };
        Studio studio;
        ScriptedModal modal;
        std::unique_ptr<BrevixAudioProcessor> processor;
        std::unique_ptr<OpenEditor> editor;
        Bytes written, settingsFileAtStart;
        int panelTouches = 0;
    };
}
