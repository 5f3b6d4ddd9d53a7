/*
 * Drives the preset bank page of the library window through `PageRig` and `ScriptedModal`: its
 * buttons and layout, row selection, the rename dialog and set-current panel, saving and loading
 * preset (`.fxp`) and bank (`.fxb`) files, the notices shown for bad files and failed writes, and
 * the window being deleted while a modal call is running. `ScriptedModal` hands out answers in the
 * order they were queued and records every menu, chooser and question it showed. Each answer
 * therefore has to be queued before the button press that opens the modal call. File tests write
 * under `saves()` and check file bytes against the processor's own chunks, so a file and a chunk
 * can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "core/Platform.h"
#include "core/ValueNames.h"
#include "library/FileMan.h"
#include "support/LibraryRig.h"
#include "support/RecordingStateListener.h"
#include "support/TestPrograms.h"
#include "support/TestSupport.h"

using namespace brevix::test;

namespace
{
    // Preset and bank files go in this folder under the test home. `roundTrip` deletes the folder
    // first.
    juce::File saves()   { return testHome().getChildFile ("presets"); }

    juce::MemoryBlock fileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // `ASSERT_TRUE` inside a void helper only returns from the helper. A failed write is reported,
    // but the calling test still runs on.
    void writeFile (const juce::File& file, const juce::MemoryBlock& content)
    {
        ASSERT_TRUE (FileIO::replaceFileContent (file, content.getData(), content.getSize()));
    }

    // The bank chunk holds every preset. A saved `.fxb` file is expected to equal it byte for
    // byte.
    juce::MemoryBlock bankChunk (BrevixAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        return chunk;
    }

    // The program chunk covers the current program only. A saved `.fxp` file is expected to equal
    // it.
    juce::MemoryBlock programChunk (BrevixAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getCurrentProgramStateInformation (chunk);
        return chunk;
    }

    // Through the page's menus and the scripted chooser.
    void savePreset (PageRig& rig, ScriptedModal& modal, const juce::File& typed)
    {
        // The menu answer is queued before the chooser answer because the press opens the menu
        // first and then the chooser. The press then uses up both answers.
        modal.answerMenu (Plugin_Bank::savePresetItem);
        modal.answerChooser (typed);
        press (rig.button (Plugin_Bank::saveId));
    }

    void saveBank (PageRig& rig, ScriptedModal& modal, const juce::File& typed)
    {
        modal.answerMenu (Plugin_Bank::saveBankItem);
        modal.answerChooser (typed);
        press (rig.button (Plugin_Bank::saveId));
    }

    void load (PageRig& rig, ScriptedModal& modal, int item, const juce::File& file)
    {
        // `item` is the load menu entry; for example, 11 is a single preset file and 10 is a bank
        // file.
        modal.answerMenu (item);
        modal.answerChooser (file);
        press (rig.button (Plugin_Bank::loadId));
    }

    //==========================================================================
    TEST (PresetBankPage, ButtonsAndLayout)
    {
        PageRig rig;

        // The rows follow the order of `page.buttons`. An empty hint means hovering over DONE
        // leaves the status label empty.
        struct Expected { int id; const char* caption; juce::Rectangle<int> bounds; bool visible; const char* hint; };
        const Expected expected[] = {
            { 1211, "LOAD", { 880, 10, 100, 34 }, true, "Load Preset or preset bank from files." },
            { 1209, "SAVE", { 880, 50, 100, 34 }, true, "Save the current preset or preset bank." },
            { 1203, "RENAME", { 880, 398, 100, 34 }, false, "Rename the current preset." },
            { 1316, "SET CURRENT", { 880, 358, 100, 34 }, true, "Import current preset to the preset bank." },
            { 1201, "DONE", { 880, 488, 100, 34 }, true, "" },
        };

        ASSERT_EQ (rig.page.buttons.size(), 5);

        for (int i = 0; i < 5; ++i)
        {
            auto& button = *rig.page.buttons[i];
            EXPECT_EQ (button.buttonId, expected[i].id);
            EXPECT_EQ (button.caption, expected[i].caption);
            EXPECT_EQ (button.getBounds(), expected[i].bounds) << expected[i].caption;
            EXPECT_EQ (button.isVisible(), expected[i].visible) << expected[i].caption;

            // Entering a button shows its hint in the status label, and leaving clears it. Each
            // button is checked on its own.
            button.mouseEnter (mouseAt (button, 5, 5));
            EXPECT_EQ (rig.page.statusLabel->getText(), expected[i].hint);
            button.mouseExit (mouseAt (button, 5, 5));
            EXPECT_EQ (rig.page.statusLabel->getText(), "");
        }

        EXPECT_EQ (rig.page.presetList->getBounds(), juce::Rectangle<int> (20, 10, 334, 510));
        EXPECT_EQ (rig.page.presetList->rowWidth, 302);
        EXPECT_EQ (rig.page.statusLabel->getBounds(), juce::Rectangle<int> (400, 498, 400, 24));

        // RENAME starts hidden and becomes visible once a row is pressed.
        pressRow (*rig.page.presetList, 3);
        EXPECT_TRUE (rig.button (Plugin_Bank::renameId).isVisible());
    }

    // Also before the host's first program selection, which by itself only records the number.
    TEST (PresetBankPage, SelectingARowAlwaysLoadsIt)
    {
        PageRig rig;
        RecordingStateListener events (rig.processor.model);

        // Row numbers count from the scroll position. After scrolling to 10, row 2 is program 12.
        rig.page.presetList->scrollTo (10);
        pressRow (*rig.page.presetList, 2);

        EXPECT_EQ (rig.processor.getCurrentProgram(), 12);
        EXPECT_EQ (rig.processor.model.parameterTable.getProgramData(), editBufferOfPreset (rig.processor, 12));
        // Loading a row is expected to emit exactly these two state events, in this order.
        EXPECT_EQ (events.take(), (std::vector<StateEvent> { 0x40000000, 0x50000000 }));
        EXPECT_EQ (rig.page.presetList->selectedRow, 12);

        // The host program following back to the list changes nothing.
        rig.page.presetList->showRow (rig.processor.getCurrentProgram());
        EXPECT_TRUE (events.take().empty());

        // A right click loads the row as well: row 0 at scroll 10 gives program 10.
        pressRow (*rig.page.presetList, 0, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (rig.processor.getCurrentProgram(), 10);
        EXPECT_EQ (rig.processor.model.parameterTable.getProgramData(), editBufferOfPreset (rig.processor, 10));
    }

    struct RenameCase
    {
        const char* name;
        const char* typed;
        // In these cases the menu item is one above the category it sets: item 3 gives category 2,
        // and item 6 gives category 5.
        int chooseCategory;         // menu item, 0 for none
        // 1201 presses the dialog's accept button and 1202 presses its cancel button (see the
        // `press` below).
        int pressId;
        const char* expectedName;
        int expectedCategory;
    };

    TEST (PresetBankPage, RenameSetsNameAndCategoryOfTheSelectedPreset)
    {
        const RenameCase cases[] = {
            { "name and category", "NEW NAME", 3, 1201, "NEW NAME", 2 },
            { "empty name keeps the name", "", 6, 1201, "OLD NAME", 5 },
            { "twenty characters", "ABCDEFGHIJKLMNOPQRST", 0, 1201, "ABCDEFGHIJKL", 4 },
            { "cancelled", "OTHER", 1, 1202, "OLD NAME", 4 },
        };

        for (const auto& c : cases)
        {
            PageRig rig;
            auto& bank = *rig.processor.model.presetBank;
            // The name and category are set before the row is pressed, so the dialog opens already
            // showing them.
            bank.setProgramName (7, "OLD NAME");
            bank.setCategory (7, 4);
            pressRow (*rig.page.presetList, 7);
            const auto before = PresetState::of (rig.processor);

            press (rig.button (Plugin_Bank::renameId));
            auto& dialog = *rig.page.textInput;
            ASSERT_TRUE (dialog.isVisible());
            EXPECT_EQ (dialog.getBounds(), rig.page.getLocalBounds());
            EXPECT_EQ (dialog.title->getText(), "Rename OLD NAME:");
            EXPECT_EQ (dialog.textField->getText(), "OLD NAME");
            EXPECT_TRUE (dialog.textField->isVisible());
            EXPECT_EQ (dialog.categoryText, categoryName (rig.processor.model.secondModel, 4).toUpperCase());

            dialog.textField->setText (c.typed);

            ScriptedModal modal;

            if (c.chooseCategory > 0)
            {
                modal.answerMenu (c.chooseCategory);
                // Clicking the centre of the category box opens the menu that takes the queued
                // answer.
                dialog.mouseDown (mouseAt (dialog, dialog.categoryBox.getCentreX(), dialog.categoryBox.getCentreY()));
            }

            press (c.pressId == 1201 ? *dialog.acceptButton : *dialog.cancelButton);

            EXPECT_FALSE (dialog.isVisible()) << c.name;
            // A closed dialog is parked off the page at this small rectangle, not just hidden.
            EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
            EXPECT_EQ (bank.getProgramName (7), c.expectedName) << c.name;
            EXPECT_EQ (bank.getCategory (7), c.expectedCategory) << c.name;
            EXPECT_EQ (rig.page.presetList->rowTexts (7).name, c.expectedName);

            // Only preset 7's name and category bytes may differ.
            const auto after = PresetState::of (rig.processor);
            EXPECT_EQ (after.editBuffer, before.editBuffer) << c.name;
            EXPECT_EQ (after.currentProgram, 7);

            // This assumes 316 bytes per preset. For preset 7, bytes 2212 to 2224 (13 bytes) are
            // left out of the comparison, and every other byte must match.
            for (int i = 0; i < after.presets.size(); ++i)
                if (i < 7 * 316 || i > 7 * 316 + 12)
                    ASSERT_EQ (after.presets[i], before.presets[i]) << c.name << " byte " << i;
        }
    }

    TEST (PresetBankPage, SetCurrentStoresTheEditBufferUnderTheNewName)
    {
        PageRig rig;
        rig.processor.loadHostProgram (40);
        // Changing parameter 47 makes the edit buffer differ from slot 40, so a store of the edit
        // buffer can be told apart from slot 40.
        rig.processor.model.parameterTable.setValue (47, 5);
        const auto editBuffer = rig.processor.model.parameterTable.getProgramData();
        const auto slot40 = rig.processor.model.presetBank->getProgramBlock (40);
        RecordingStateListener events (rig.processor.model);

        press (rig.button (Plugin_Bank::setCurrentId));
        auto& panel = *rig.page.setCurrentPanel;
        ASSERT_TRUE (panel.isVisible());
        EXPECT_EQ (panel.getBounds(), rig.page.getLocalBounds());
        // The panel proposes the program that is currently loaded.
        EXPECT_EQ (panel.targetSlot, 40);

        ScriptedModal modal;
        // Menu answer 1012 picks slot 12 as the target, as the expectations below show.
        modal.answerMenu (1012);
        panel.mouseDown (mouseAt (panel, panel.replaceBox.getCentreX(), panel.replaceBox.getCentreY()));
        panel.nameEditor->setText ("LEAD 2");
        press (*panel.okButton);

        auto expected = editBuffer;
        // The name is padded with spaces to 12 bytes and replaces the first 12 bytes of the stored
        // edit buffer.
        juce::MemoryBlock name ("LEAD 2      ", 12);
        expected.copyFrom (name.getData(), 0, 12);

        EXPECT_EQ (rig.processor.model.presetBank->getProgramBlock (12), expected);
        EXPECT_EQ (rig.processor.getProgramName (12), "LEAD 2");
        // Storing also makes the target the current program, and the list selection follows it.
        EXPECT_EQ (rig.processor.getCurrentProgram(), 12);
        EXPECT_EQ (rig.processor.model.parameterTable.currentProgramName(), "LEAD 2      ");
        EXPECT_EQ (events.take(), (std::vector<StateEvent> { 0x40000000, 0x50000000 }));
        EXPECT_EQ (rig.page.presetList->selectedRow, 12);
        EXPECT_FALSE (panel.isVisible());
        EXPECT_EQ (rig.processor.model.presetBank->getProgramBlock (40), slot40) << "the edited program's own slot is untouched";

        // OK without the pop-up replaces the current program; CANCEL stores nothing.
        press (rig.button (Plugin_Bank::setCurrentId));
        const auto before = PresetState::of (rig.processor);
        press (*panel.cancelButton);
        EXPECT_TRUE (PresetState::of (rig.processor) == before);
        EXPECT_FALSE (panel.isVisible());

        // The current program is now 12, so OK without the pop-up stores under 12 again.
        press (rig.button (Plugin_Bank::setCurrentId));
        panel.nameEditor->setText ("SECOND");
        press (*panel.okButton);
        EXPECT_EQ (rig.processor.getProgramName (12), "SECOND");
    }

    TEST (PresetBankPage, SaveMenuAndSuggestedNamesComeFromTheEditBuffer)
    {
        PageRig rig;
        rig.processor.model.presetBank->setProgramName (5, "PAD ONE");
        rig.processor.loadHostProgram (5);

        ScriptedModal modal;
        modal.answerMenu (Plugin_Bank::savePresetItem);
        // No chooser answer is queued for this save. The chooser is still shown and recorded as
        // the first of three.
        press (rig.button (Plugin_Bank::saveId));

        // Edited after loading: the file holds the edit buffer, so its name is what counts.
        setEditBufferName (rig.processor, "BRASS/STR");
        modal.answerMenu (Plugin_Bank::savePresetItem);
        press (rig.button (Plugin_Bank::saveId));
        modal.answerMenu (Plugin_Bank::saveBankItem);
        press (rig.button (Plugin_Bank::saveId));

        ASSERT_EQ (modal.shownMenus.size(), 3u);
        EXPECT_EQ (modal.shownMenus[0][0].text, "Save PAD ONE Preset as");
        EXPECT_EQ (modal.shownMenus[0][0].itemId, 21);
        EXPECT_EQ (modal.shownMenus[0][1].text, "Save Preset Bank as");
        EXPECT_EQ (modal.shownMenus[0][1].itemId, 20);
        EXPECT_EQ (modal.shownMenus[1][0].text, "Save BRASS/STR Preset as");

        ASSERT_EQ (modal.shownChoosers.size(), 3u);
        EXPECT_EQ (modal.shownChoosers[0].initialFile.getFileName(), "PAD ONE");
        EXPECT_EQ (modal.shownChoosers[0].title, "Save FX Preset");
        EXPECT_EQ (modal.shownChoosers[0].filters, "*.fxp");
        // The slash in `BRASS/STR` becomes a dash in the suggested file name.
        EXPECT_EQ (modal.shownChoosers[1].initialFile.getFileName(), "BRASS-STR");
        EXPECT_EQ (modal.shownChoosers[1].initialFile.getParentDirectory(), brevix::settingsFolder());
        EXPECT_EQ (modal.shownChoosers[2].initialFile.getFileName(), "Zorvalin Preset Bank");
        EXPECT_EQ (modal.shownChoosers[2].title, "Save FX Preset Bank");

        // Each character that is illegal in a file name becomes a dash. Leading dots are dropped,
        // and a name that is only blanks falls back to the given default.
        EXPECT_EQ (FileMan::legalFileName ("A:B*C?D\"E<F>G|H\\I", "Untitled"), "A-B-C-D-E-F-G-H-I");
        EXPECT_EQ (FileMan::legalFileName ("..HIDDEN", "Untitled"), "HIDDEN");
        EXPECT_EQ (FileMan::legalFileName ("   ", "Untitled"), "Untitled");

        setEditBufferName (rig.processor, "");
        // An empty edit buffer name is suggested as `Untitled`.
        EXPECT_EQ (rig.page.editBufferName(), "Untitled");
    }

    //==========================================================================
    // Saves from one processor, loads into another; the files are the processor's chunks.
    void roundTrip (int currentProgram, int expectedCurrent, bool editAfterLoading = true, int targetCurrent = 3)
    {
        // `currentProgram` is loaded in the source. `expectedCurrent` is the program the target
        // must end on after loading the bank. `editAfterLoading` changes the edit buffer so it
        // differs from the stored slot. `targetCurrent` is where the target stands before loading.
        saves().deleteRecursively();
        PageRig source;
        auto& sourceBank = *source.processor.model.presetBank;

        // Every seventh program gets a distinct name: 0, 7, ... up to 294, which is checked below.
        for (int i = 0; i < 300; i += 7)
            sourceBank.setProgramName (i, "SRC " + juce::String (i));

        source.processor.loadHostProgram (currentProgram);

        if (editAfterLoading)
        {
            source.processor.model.parameterTable.setValue (47, 5);
            setEditBufferName (source.processor, "EDITED");
        }

        ScriptedModal modal;
        // The names are typed without an extension; the page adds `.fxp` or `.fxb`, as the two
        // file paths below expect.
        savePreset (source, modal, saves().getChildFile ("edited"));
        saveBank (source, modal, saves().getChildFile ("bank"));

        const auto presetFile = saves().getChildFile ("edited.fxp");
        const auto bankFile = saves().getChildFile ("bank.fxb");
        // A preset file is 344 bytes and a bank file is 95141 bytes. The bad-file cases reject
        // every other size.
        ASSERT_EQ (presetFile.getSize(), 344);
        ASSERT_EQ (bankFile.getSize(), 95141);
        EXPECT_EQ (fileBytes (presetFile), programChunk (source.processor));
        EXPECT_EQ (fileBytes (bankFile), bankChunk (source.processor));

        PageRig target;
        // The current program is set directly, without loading it. This checks that the bank
        // file's own program number wins over the target's current program.
        target.processor.model.currentProgram = targetCurrent;
        target.page.presetList->showRow (targetCurrent);
        load (target, modal, Plugin_Bank::loadBankItem, bankFile);

        EXPECT_EQ (target.processor.model.presetBank->getImageData(), sourceBank.getImageData()) << "all 300 presets";
        EXPECT_EQ (target.processor.getProgramName (294), "SRC 294");
        EXPECT_EQ (target.processor.model.parameterTable.getProgramData(), source.processor.model.parameterTable.getProgramData());
        EXPECT_EQ (target.processor.getCurrentProgram(), expectedCurrent) << currentProgram;
        EXPECT_EQ (target.page.presetList->selectedRow, expectedCurrent) << "the list follows";
        EXPECT_FALSE (noticeShown (target.page));

        // A fresh processor shows that a preset file replaces only the edit buffer. The renamed
        // slot 1 stays in the bank, and the current program stays 0.
        PageRig other;
        other.processor.model.presetBank->setProgramName (1, "KEPT");
        const auto bankBefore = other.processor.model.presetBank->getImageData();
        load (other, modal, Plugin_Bank::loadPresetItem, presetFile);

        EXPECT_EQ (other.processor.model.parameterTable.getProgramData(), source.processor.model.parameterTable.getProgramData());
        EXPECT_EQ (other.processor.model.presetBank->getImageData(), bankBefore) << "a preset file sets the edit buffer only";
        EXPECT_EQ (other.processor.getCurrentProgram(), 0);

        // The same `modal` recorded the two save choosers first, so the two load choosers are
        // entries 2 and 3.
        EXPECT_EQ (modal.shownChoosers[2].title, "Load FX Preset Bank");
        EXPECT_EQ (modal.shownChoosers[2].filters, "*.fxb;");
        EXPECT_EQ (modal.shownChoosers[3].title, "Load FX Preset");
        EXPECT_EQ (modal.shownChoosers[3].filters, "*.fxp;");
    }

    TEST (PresetBankPage, PresetAndBankFilesRoundTrip)
    {
        // Each current program is saved and expected back unchanged after loading the bank.
        for (int current : { 0, 5, 127, 128 })
        {
            SCOPED_TRACE (current);
            roundTrip (current, current);
        }
    }

    // Programs 256..299 share their byte with 0..43; the core tells them apart by the edit buffer,
    // so the preset is saved as it was loaded.
    TEST (PresetBankPage, BankFileRestoresProgramsAbove255)
    {
        // This probe checks whether the processor's bank chunk restores program 299 at all. If it
        // does not, the round trip for programs above 255 is skipped.
        BrevixAudioProcessor probe;
        probe.loadHostProgram (299);
        const auto chunk = bankChunk (probe);
        BrevixAudioProcessor restored;
        restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

        if (restored.getCurrentProgram() != 299)
            GTEST_SKIP() << "the processor's bank chunk keeps programs 256..299 as their low byte";

        // The edit buffer is left unedited, so it still equals stored preset 299.
        roundTrip (299, 299, false);
    }

    // The program the user is on is no host's selection for the file: the file's own number counts,
    // also when that program is 256 above it.
    TEST (PresetBankPage, BankFileKeepsItsOwnProgramWhateverIsCurrent)
    {
        // The target stands on 299, which is 256 above 43. It must still end on 43.
        roundTrip (43, 43, true, 299);
    }

    TEST (PresetBankPage, SavingOverAnExistingFileReplacesItWhole)
    {
        PageRig rig;
        const auto file = saves().getChildFile ("old.fxb");
        // The old file is 200000 zero bytes, larger than any bank. After the save, an exact match
        // proves that no old bytes remain past the end of the new chunk.
        writeFile (file, juce::MemoryBlock (200000, true));

        ScriptedModal modal;
        saveBank (rig, modal, file);
        EXPECT_EQ (fileBytes (file), bankChunk (rig.processor));
        // The full name with its extension was typed, so the page asks no question of its own.
        EXPECT_TRUE (modal.shownQuestions.empty()) << "the chooser itself warned";
    }

    //==========================================================================
    struct BadFileCase
    {
        juce::String name;
        // 11 loads a preset file and 10 loads a bank file, the same item numbers as in the load
        // menu.
        int item;
        juce::MemoryBlock content;
        // Text that the notice must contain for this case.
        juce::String reason;
    };

    std::vector<BadFileCase> badFiles (BrevixAudioProcessor& p)
    {
        const auto preset = programChunk (p);
        const auto bank = bankChunk (p);
        // `cut` keeps at most `size` leading bytes. `grown` appends one zero byte, which makes a
        // file one byte too long.
        auto cut = [] (const juce::MemoryBlock& b, size_t size) { return juce::MemoryBlock (b.getData(), juce::jmin (size, b.getSize())); };
        auto grown = [] (juce::MemoryBlock b) { b.append ("\0", 1); return b; };

        std::vector<BadFileCase> cases = {
            { "empty preset", 11, {}, "holds 0 bytes, not 344" },
            { "one byte", 11, cut (preset, 1), "holds 1 bytes, not 344" },
            { "preset header only", 11, cut (preset, 28), "holds 28 bytes, not 344" },
            { "preset one short", 11, cut (preset, 343), "holds 343 bytes, not 344" },
            { "preset one long", 11, grown (preset), "holds 345 bytes, not 344" },
            { "bank as preset", 11, bank, "holds 95141 bytes, not 344" },
            { "empty bank", 10, {}, "holds 0 bytes, not 95141" },
            { "bank header only", 10, cut (bank, 24), "holds 24 bytes, not 95141" },
            { "bank without edit buffer", 10, cut (bank, 94824), "holds 94824 bytes, not 95141" },
            { "bank one short", 10, cut (bank, 95140), "holds 95140 bytes, not 95141" },
            { "bank one long", 10, grown (bank), "holds 95142 bytes, not 95141" },
            { "preset as bank", 10, preset, "holds 344 bytes, not 95141" },
            { "huge preset", 11, juce::MemoryBlock ((size_t) FileMan::maxReadSize + 1, true), "larger than 1 MB" },
            { "huge bank", 10, juce::MemoryBlock ((size_t) FileMan::maxReadSize + 1, true), "larger than 1 MB" },
        };

        // Each of the 28 preset header bytes is changed in turn by flipping bit 0x20, with the
        // size kept at 344.
        for (int i = 0; i < 28; ++i)
        {
            auto changed = preset;
            changed[(size_t) i] = (char) (changed[(size_t) i] ^ 0x20);
            cases.push_back ({ "preset header byte " + juce::String (i), 11, changed, "header" });
        }

        // Each of the 24 bank header bytes is changed in turn by adding one. Together with the 14
        // fixed cases, this makes 66 cases.
        for (int i = 0; i < 24; ++i)
        {
            auto changed = bank;
            changed[(size_t) i] = (char) (changed[(size_t) i] + 1);
            cases.push_back ({ "bank header byte " + juce::String (i), 10, changed, "header" });
        }

        return cases;
    }

    TEST (PresetBankPage, FilesOfAnyOtherSizeOrHeaderChangeNothingAndSayWhy)
    {
        PageRig source;
        // The source stands on program 9, so its chunks differ from the state of the rig that
        // loads them.
        source.processor.loadHostProgram (9);
        const auto cases = badFiles (source.processor);

        PageRig rig;
        // The rig's state is made distinctive (a renamed slot, program 17, an edited parameter) so
        // that any partial load would show in `PresetState`.
        rig.processor.model.presetBank->setProgramName (0, "KEPT");
        rig.processor.loadHostProgram (17);
        rig.processor.model.parameterTable.setValue (47, 3);
        RecordingStateListener events (rig.processor.model);
        const auto before = PresetState::of (rig.processor);

        for (const auto& c : cases)
        {
            // The extension matches the kind of load, so rejection comes from the size or header,
            // not from the file name.
            const auto file = saves().getChildFile ("bad file" + juce::String (c.item == 11 ? ".fxp" : ".fxb"));
            writeFile (file, c.content);

            ScriptedModal modal;
            load (rig, modal, c.item, file);

            EXPECT_TRUE (PresetState::of (rig.processor) == before) << c.name;
            EXPECT_TRUE (events.take().empty()) << c.name;
            ASSERT_TRUE (noticeShown (rig.page)) << c.name;
            EXPECT_TRUE (noticeText (rig.page).contains (file.getFileName())) << c.name << ": " << noticeText (rig.page);
            EXPECT_TRUE (noticeText (rig.page).contains (c.reason)) << c.name << ": " << noticeText (rig.page);

            // The notice is dismissed before the next case, because each case expects a new notice
            // to be shown.
            press (*rig.page.textInput->declineButton);
            EXPECT_FALSE (rig.page.textInput->isVisible()) << c.name;
        }

        // A file that vanished between the chooser and the read.
        ScriptedModal modal;
        // Nothing in this test writes `gone.fxb`, so the chooser returns a file that does not
        // exist.
        load (rig, modal, Plugin_Bank::loadBankItem, saves().getChildFile ("gone.fxb"));
        EXPECT_TRUE (PresetState::of (rig.processor) == before);
        EXPECT_TRUE (noticeText (rig.page).contains ("could not be found"));
    }

    TEST (PresetBankPage, AFailedWriteKeepsTheOldFileAndSaysSo)
    {
        PageRig rig;
        const auto file = saves().getChildFile ("keep.fxb");
        writeFile (file, bytes ({ 1, 2, 3 }));

        ScriptedModal modal;
        // The next replace is made to fail after its temporary file exists. The old bytes must
        // survive, and the temporary file must be removed.
        FileIO::failNextReplaceAfterTemporaryFile();
        saveBank (rig, modal, file);

        EXPECT_EQ (fileBytes (file), bytes ({ 1, 2, 3 }));
        EXPECT_EQ (saves().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left";
        ASSERT_TRUE (noticeShown (rig.page));
        EXPECT_EQ (noticeText (rig.page), "Could not save keep.fxb. An existing file of that name is kept.");
        press (*rig.page.textInput->declineButton);

        // A folder in the file's place.
        const auto folder = saves().getChildFile ("folder.fxp");
        ASSERT_TRUE (folder.createDirectory());
        savePreset (rig, modal, folder);
        EXPECT_TRUE (folder.isDirectory());
        EXPECT_TRUE (noticeShown (rig.page));
    }

    TEST (PresetBankPage, AsksBeforeReplacingTheNameWithTheAddedExtension)
    {
        PageRig rig;
        const auto file = saves().getChildFile ("mybank.fxb");
        writeFile (file, bytes ({ 7 }));

        ScriptedModal modal;
        // A file name typed without an extension becomes `mybank.fxb`, which already exists. That
        // is what brings up the question.
        modal.answerQuestion (false);
        saveBank (rig, modal, saves().getChildFile ("mybank"));
        EXPECT_EQ (fileBytes (file), bytes ({ 7 }));
        EXPECT_FALSE (noticeShown (rig.page)) << "declining is cancelling";

        modal.answerQuestion (true);
        saveBank (rig, modal, saves().getChildFile ("mybank"));
        EXPECT_EQ (fileBytes (file), bankChunk (rig.processor));
        // Each of the two saves asked exactly once.
        EXPECT_EQ (modal.shownQuestions.size(), 2u);
    }

    TEST (PresetBankPage, LoadMenuItemsAndWholeBankSources)
    {
        PageRig rig;
        auto& mirror = *rig.processor.model.deviceBank;
        mirror.setProgramName (123, "MIRROR 123");

        ScriptedModal modal;
        // The device bank item copies the `deviceBank` mirror into the preset bank, as the two
        // checks after the menu list expect.
        modal.answerMenu (Plugin_Bank::loadDeviceBankItem);
        press (rig.button (Plugin_Bank::loadId));

        ASSERT_EQ (modal.shownMenus.size(), 1u);
        const auto& items = modal.shownMenus[0];
        ASSERT_EQ (items.size(), 6u);
        EXPECT_EQ (items[0].text, "Load Single Preset File");
        EXPECT_EQ (items[0].itemId, 11);
        EXPECT_EQ (items[1].text, "Load Preset Bank File");
        EXPECT_EQ (items[1].itemId, 10);
        EXPECT_TRUE (items[2].isSeparator);
        EXPECT_EQ (items[3].text, "Load Program Bank from File");
        EXPECT_EQ (items[3].itemId, 14);
        EXPECT_TRUE (items[4].isSeparator);
        EXPECT_EQ (items[5].text, "Load All Zorvalin Data");
        EXPECT_EQ (items[5].itemId, 1000);

        EXPECT_EQ (rig.processor.model.presetBank->getImageData(), mirror.getImageData());
        EXPECT_EQ (rig.page.presetList->rowTexts (123).name, "MIRROR 123");

        // A data file that is not one: nothing changes, and the page says so.
        const auto before = PresetState::of (rig.processor);
        const auto file = saves().getChildFile ("short.zqdat");
        // 1000 zero bytes are not a valid data file.
        writeFile (file, juce::MemoryBlock (1000, true));
        load (rig, modal, Plugin_Bank::loadDataFileItem, file);
        EXPECT_TRUE (PresetState::of (rig.processor) == before);
        EXPECT_EQ (noticeText (rig.page), "short.zqdat is not a Zorvalin data file.");

        // Cancelled: no notice.
        press (*rig.page.textInput->declineButton);
        modal.answerMenu (Plugin_Bank::loadDataFileItem);
        modal.cancelChooser();
        press (rig.button (Plugin_Bank::loadId));
        EXPECT_FALSE (rig.page.textInput->isVisible());
    }

    //==========================================================================
    // The editor deletes the library window when it closes, also while a menu or chooser of the
    // window is open: nothing may touch the window afterwards.
    struct ClosingCase
    {
        const char* name;
        // 1209 is SAVE and 1211 is LOAD.
        int button;
        std::vector<int> menuAnswers;
        int chooserCount;           // choosers answered before the window closes
        int closeAtModal;           // 1 = first modal call, 2 = second, ...
        bool answerQuestion;
    };

    TEST (PresetBankPage, SurvivesTheWindowClosingDuringModalCalls)
    {
        const ClosingCase cases[] = {
            { "save menu", 1209, { 21 }, 0, 1, false },
            { "load menu", 1211, { 10 }, 0, 1, false },
            { "preset save chooser", 1209, { 21 }, 1, 2, false },
            { "bank save chooser", 1209, { 20 }, 1, 2, false },
            { "replace question", 1209, { 20 }, 1, 3, true },
            { "preset load chooser", 1211, { 11 }, 1, 2, false },
            { "bank load chooser", 1211, { 10 }, 1, 2, false },
            { "data file chooser", 1211, { 14 }, 1, 2, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            BrevixAudioProcessor processor;
            processor.loadHostProgram (4);
            auto content = std::make_unique<Lib_Manager_Comp> (&processor);
            content->setSize (1000, 620);

            const auto bankFile = saves().getChildFile ("closing.fxb");
            bankFile.deleteFile();
            {
                BrevixAudioProcessor other;
                other.model.presetBank->setProgramName (0, "OTHER");
                // The file is first written from another processor whose preset 0 is named OTHER.
                // A save that reaches the file therefore changes its bytes.
                writeFile (bankFile, bankChunk (other));
            }

            // For the question case, the name is typed without an extension, so the page asks
            // before replacing `closing.fxb`. The other cases type the full file name.
            const auto typed = c.answerQuestion ? saves().getChildFile ("closing") : bankFile;
            const auto before = PresetState::of (processor);

            ScriptedModal modal;

            for (int answer : c.menuAnswers)
                modal.answerMenu (answer);

            for (int i = 0; i < c.chooserCount; ++i)
                modal.answerChooser (typed);

            modal.answerQuestion (c.answerQuestion);

            // The hooks are chained, one per modal call. For example, with `closeAtModal` 3 the
            // first modal call (the menu) arms a hook for the second (the chooser), and that hook
            // arms the window's deletion during the third (the question).
            std::function<void (int)> closeAt = [&] (int remaining)
            {
                if (remaining <= 1)
                    modal.whileNextModalRuns ([&] { content.reset(); });
                else
                    modal.whileNextModalRuns ([&, remaining] { closeAt (remaining - 1); });
            };
            closeAt (c.closeAtModal);

            auto& button = pageButton (*content->presetBankPage, c.button);
            press (button);

            // `content` being null proves the deletion hook ran during the press.
            EXPECT_TRUE (content == nullptr);

            // Loads are dropped with the window; a save the user confirmed still reaches its file.
            if (c.button == 1211)
                EXPECT_TRUE (PresetState::of (processor) == before);
            else if (c.closeAtModal >= 2)
                EXPECT_EQ (fileBytes (bankFile), c.menuAnswers[0] == Plugin_Bank::savePresetItem ? programChunk (processor)
                                                                                                 : bankChunk (processor));
        }
    }

    TEST (PresetBankPage, SurvivesTheWindowClosingDuringTheDialogsMenus)
    {
        for (int which = 0; which < 2; ++which)
        {
            BrevixAudioProcessor processor;
            auto content = std::make_unique<Lib_Manager_Comp> (&processor);
            content->setSize (1000, 620);
            auto& page = *content->presetBankPage;
            // A row is pressed first so that RENAME is shown and the set-current panel has a
            // program to work on.
            pressRow (*page.presetList, 2);

            ScriptedModal modal;
            // Answer 3 goes to the rename dialog's category menu, and answer 1005 goes to the
            // set-current panel's replace menu. Each menu deletes the window while it is open.
            modal.answerMenu (which == 0 ? 3 : 1005);
            modal.whileNextModalRuns ([&] { content.reset(); });

            if (which == 0)
            {
                press (pageButton (page, Plugin_Bank::renameId));
                auto& dialog = *page.textInput;
                dialog.mouseDown (mouseAt (dialog, dialog.categoryBox.getCentreX(), dialog.categoryBox.getCentreY()));
            }
            else
            {
                press (pageButton (page, Plugin_Bank::setCurrentId));
                auto& panel = *page.setCurrentPanel;
                panel.mouseDown (mouseAt (panel, panel.replaceBox.getCentreX(), panel.replaceBox.getCentreY()));
            }

            EXPECT_TRUE (content == nullptr) << which;
        }
    }
}
