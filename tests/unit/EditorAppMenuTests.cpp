// The top bar's commands and menus as a user meets them: RECV and EDIT asking the simulated Zorvalin
// for its program with their purposes, the channel menu, FILE, EDIT, SEND, MODEL and the zoom menu
// through the scripted modal seam (texts, results, the mirror, the edit buffer and what the
// synthesizer receives), KEYS, and every menu surviving an editor closed while it is open.

#include <gtest/gtest.h>

#include "core/Bank_Program.h"
#include "core/FactoryBanks.h"
#include "core/FileIO.h"
#include "editor/AboutPanel.h"
#include "editor/MsgCont.h"
#include "library/FileMan.h"
#include "support/EditorRig.h"
#include "support/Markers.h"
#include "support/MidiRig.h"
#include "support/PictureCompare.h"
#include "support/Studio.h"
#include "support/WidgetTestSupport.h"
#include "widgets/Buttons.h"
#include "widgets/GlsCont.h"
#include "widgets/KeyPlayClass.h"
#include "widgets/Labels.h"

using namespace brevix::test;

namespace
{
    using Items = std::vector<std::pair<int, juce::String>>;

    // Id and text of every shown item; separators as id -1.
    Items itemsOf (const std::vector<ScriptedModal::MenuItemRecord>& menu)
    {
        Items items;

        for (const auto& item : menu)
            items.push_back ({ item.isSeparator ? -1 : item.itemId, item.isSeparator ? juce::String() : item.text });

        return items;
    }

    GlsBut& menuButton (OpenEditor& editor, int id)
    {
        for (auto* button : editor.bar().menuButtons())
            if (button->buttonId == id)
                return *button;

        throw std::runtime_error ("no such button");
    }

    void press (OpenEditor& editor, int id)
    {
        clickAt (menuButton (editor, id), 20, 8);
        settle (5);
    }

    std::vector<Bytes> sysExWith (const std::vector<Bytes>& messages, int function)
    {
        std::vector<Bytes> result;

        for (const auto& m : messages)
            if (m.size() > 6 && m[0] == 0xF0 && m[1] == 0x42 && m[6] == function)
                result.push_back (m);

        return result;
    }

    Bytes bytesOfBlock (const juce::MemoryBlock& block)     { return bytesOf (block); }

    Bytes editBuffer (MidiCntrState& model)     { return bytesOf (model.parameterTable.getProgramData()); }

    // Program n of the mirror into the edit buffer, as a file load would.
    void loadIntoEditBuffer (MidiCntrState& model, int n)
    {
        model.parameterTable.decodeProgram (model.copyMirrorPrograms (n, 1));
    }

    struct MenuRig
    {
        MenuRig()
        {
            editor = std::make_unique<OpenEditor> (processor);
            settle();
        }

        MidiCntrState& model()  { return processor.model; }
        MainComp& main()        { return editor->main(); }

        ScopedDisplay display { 1920, 1200 };
        ScriptedModal modal;
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
    };

    // The same with the simulated Zorvalin on the plug-in's ports, on-line.
    struct StudioMenuRig
    {
        StudioMenuRig()
        {
            editor = std::make_unique<OpenEditor> (processor);
            EXPECT_TRUE (runMessageLoopUntil ([&] { return editor->main().keyboard->statusText == "Zorvalin ON-LINE"; }));
            EXPECT_TRUE (settled()) << "what the opening sent is heard before it is forgotten";
            studio.synth->clearReceived();
        }

        MidiCntrState& model()  { return processor.model; }
        MainComp& main()        { return editor->main(); }

        int heard (int function)    { return (int) sysExWith (studio.synth->received(), function).size(); }

        // Everything sent so far heard, the answers back and handled by the editor.
        bool settled()              { return exchangeSettled (studio.backend, main(), model()); }

        ScopedDisplay display { 1920, 1200 };
        ScriptedModal modal;
        Studio studio;
        BrevixAudioProcessor processor;
        std::unique_ptr<OpenEditor> editor;
    };

    //==========================================================================
    TEST (AppMenus, RecvAndEditAskForTheCurrentProgramWithTheirPurposes)
    {
        struct Case { int button; int purpose; size_t menus; };

        for (const auto& c : { Case { AppBar::recvId, 0, 0 }, Case { AppBar::editId, 4, 1 } })
        {
            SCOPED_TRACE (c.button);
            StudioMenuRig rig;
            rig.model().requestPurpose = 3;

            press (*rig.editor, c.button);

            EXPECT_EQ ((int) rig.model().requestPurpose, c.purpose);
            EXPECT_EQ (rig.modal.shownMenus.size(), c.menus);
            ASSERT_TRUE (waitUntil ([&] { return rig.heard (0x10) == 1; }));
            EXPECT_EQ (sysExWith (rig.studio.synth->received(), 0x10)[0],
                       (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0xF7 }));

            // The answer fills the edit buffer with the synthesizer's program.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return editBuffer (rig.model()) == rig.studio.synth->editBuffer(); }));
            ASSERT_TRUE (rig.settled());
            EXPECT_EQ (rig.heard (0x10), 1);
            EXPECT_EQ (rig.studio.synth->received().size(), 1u);
        }
    }

    TEST (AppMenus, ChannelMenuSetsTheChannelByteTheLabelAndTheNextRequestsHeader)
    {
        StudioMenuRig rig;
        auto& label = rig.editor->bar().channelLabel();

        struct Case { int answer; int channel; };

        for (const auto& c : { Case { 5, 5 }, Case { 0, 5 }, Case { 16, 16 }, Case { 1, 1 } })
        {
            SCOPED_TRACE (c.answer);
            rig.modal.answerMenu (c.answer);
            const auto shown = rig.modal.shownMenus.size();
            label.sendSynchronousChangeMessage();

            ASSERT_EQ (rig.modal.shownMenus.size(), shown + 1);
            EXPECT_EQ (rig.modal.shownMenus.back().size(), 16u);
            EXPECT_EQ (rig.model().getSettingsByte (6), c.channel);
            EXPECT_EQ ((int) rig.model().midiChannel, c.channel);
            EXPECT_EQ (label.text, "Channel: " + juce::String (c.channel));

            rig.studio.backend.clearRecords();
            press (*rig.editor, AppBar::recvId);
            const auto requests = sysExWith (handedBytes (rig.studio.backend), 0x10);
            ASSERT_EQ (requests.size(), 1u);
            EXPECT_EQ (requests[0], (Bytes { 0xF0, 0x42, (juce::uint8) (0x30 + c.channel - 1), 0x00, 0x01, 0x18, 0x10, 0xF7 }));
        }
    }

    //==========================================================================
    TEST (AppMenus, FileMenuShowsSaveWithTheNameAndLoadsAndSavesProgramFiles)
    {
        StudioMenuRig rig;
        auto& model = rig.model();
        loadIntoEditBuffer (model, 5);
        const auto name = model.parameterTable.currentProgramName();
        ASSERT_TRUE (name.isNotEmpty());
        const auto mirrorBefore = bytesOf (model.getDeviceBankData());

        // Dismissed: the texts, and nothing happens.
        press (*rig.editor, AppBar::fileId);
        ASSERT_EQ (rig.modal.shownMenus.size(), 1u);
        EXPECT_EQ (itemsOf (rig.modal.shownMenus[0]),
                   (Items { { 1, "Load Single Program" }, { 2, "Save " + name }, { -1, "" }, { 3, "About" } }));
        EXPECT_TRUE (rig.modal.shownChoosers.empty());

        // Save: a 376-byte program dump of the edit buffer that the loader takes back.
        model.currentProgram = 150;
        const auto saved = testHome().getChildFile ("saved.syx");
        rig.modal.answerMenu (2);
        rig.modal.answerChooser (saved);
        press (*rig.editor, AppBar::fileId);
        ASSERT_EQ (rig.modal.shownChoosers.size(), 1u);
        EXPECT_TRUE (rig.modal.shownChoosers[0].forSaving);
        EXPECT_EQ (rig.modal.shownChoosers[0].initialFile.getFileNameWithoutExtension(), FileMan::legalFileName (name));

        juce::MemoryBlock written;
        ASSERT_TRUE (saved.loadFileAsData (written));
        ASSERT_EQ (written.getSize(), 376u);
        const auto file = bytesOf (written);
        EXPECT_EQ (Bytes (file.begin(), file.begin() + 9), (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x4C, 22, 1 }));
        EXPECT_EQ (file.back(), 0xF7);
        EXPECT_EQ (SimulatedZorvalin::unpack (file.data() + 9), editBuffer (model));

        // Load: another program's dump from the synthesizer's own builder goes into the edit buffer only.
        const auto other = rig.studio.synth->programDump (42);
        const auto otherFile = testHome().getChildFile ("other.syx");
        ASSERT_TRUE (otherFile.replaceWithData (other.data(), other.size()));
        rig.modal.answerMenu (1);
        rig.modal.answerChooser (otherFile);
        press (*rig.editor, AppBar::fileId);
        settle();
        EXPECT_EQ (editBuffer (model), rig.studio.synth->program (42));

        // And the saved file back again.
        rig.modal.answerMenu (1);
        rig.modal.answerChooser (saved);
        press (*rig.editor, AppBar::fileId);
        EXPECT_EQ (model.parameterTable.currentProgramName(), name);
        EXPECT_EQ (editBuffer (model), bytesOf (model.copyMirrorPrograms (5, 1)));

        // A cancelled chooser and a file that holds no program change nothing.
        const auto before = editBuffer (model);
        rig.modal.answerMenu (1);
        rig.modal.cancelChooser();
        press (*rig.editor, AppBar::fileId);
        const auto junk = testHome().getChildFile ("junk.syx");
        ASSERT_TRUE (junk.replaceWithData (file.data() + 9, 200));     // too short for a program
        rig.modal.answerMenu (1);
        rig.modal.answerChooser (junk);
        press (*rig.editor, AppBar::fileId);
        EXPECT_EQ (editBuffer (model), before);

        // Never the mirror, never the synthesizer.
        ASSERT_TRUE (rig.settled());
        EXPECT_EQ (bytesOf (model.getDeviceBankData()), mirrorBefore);
        EXPECT_TRUE (rig.studio.synth->received().empty());
    }

    TEST (AppMenus, FileMenuAboutOpensTheAboutPanelWhichClosesOnItsMessage)
    {
        MenuRig rig;
        rig.modal.answerMenu (3);
        press (*rig.editor, AppBar::fileId);

        auto& main = rig.main();
        ASSERT_NE (main.aboutPanel, nullptr);
        EXPECT_TRUE (main.aboutPanelOpen);
        EXPECT_TRUE (main.aboutPanel->isVisible());
        EXPECT_EQ (main.keyboard->grip->contextId, 108);

        main.aboutPanel->sendSynchronousChangeMessage();
        EXPECT_EQ (main.aboutPanel, nullptr);
        EXPECT_FALSE (main.aboutPanelOpen);
        EXPECT_EQ (main.keyboard->grip->contextId, 0);
    }

    //==========================================================================
    TEST (AppMenus, EditMenuCopiesAndPastesTheEditBuffer)
    {
        StudioMenuRig rig;
        auto& model = rig.model();
        rig.studio.synth->setSilent (true);       // the menu's own request stays unanswered here
        loadIntoEditBuffer (model, 5);
        const auto first = editBuffer (model);
        const auto firstName = model.parameterTable.currentProgramName();
        const auto mirrorBefore = bytesOf (model.getDeviceBankData());

        // Right after start-up: "Paste " alone, and choosing it does nothing.
        rig.modal.answerMenu (2);
        press (*rig.editor, AppBar::editId);
        EXPECT_EQ (itemsOf (rig.modal.shownMenus.back()),
                   (Items { { 1, "Copy Program: " + firstName }, { 2, "Paste " }, { -1, "" } }));
        EXPECT_EQ (editBuffer (model), first);
        EXPECT_FALSE (rig.main().clipboardFull);

        // Copy, then paste twice over other programs: the same program both times.
        rig.modal.answerMenu (1);
        press (*rig.editor, AppBar::editId);
        EXPECT_TRUE (rig.main().clipboardFull);

        for (const int other : { 9, 77 })
        {
            SCOPED_TRACE (other);
            loadIntoEditBuffer (model, other);
            ASSERT_NE (editBuffer (model), first);
            rig.modal.answerMenu (2);
            press (*rig.editor, AppBar::editId);
            EXPECT_EQ (itemsOf (rig.modal.shownMenus.back())[1], (std::pair<int, juce::String> { 2, "Paste " + firstName }));
            EXPECT_EQ (editBuffer (model), first);
        }

        // A later copy replaces the clipboard.
        loadIntoEditBuffer (model, 9);
        const auto second = editBuffer (model);
        const auto secondName = model.parameterTable.currentProgramName();
        rig.modal.answerMenu (1);
        press (*rig.editor, AppBar::editId);
        loadIntoEditBuffer (model, 5);
        rig.modal.answerMenu (2);
        press (*rig.editor, AppBar::editId);
        EXPECT_EQ (itemsOf (rig.modal.shownMenus.back())[1].second, "Paste " + secondName);
        EXPECT_EQ (editBuffer (model), second);

        // Every opening asked once with purpose 4; nothing else reached the synthesizer, and the
        // mirror is untouched.
        ASSERT_TRUE (rig.settled());
        EXPECT_EQ ((int) model.requestPurpose, 4);
        EXPECT_EQ (rig.heard (0x10), (int) rig.modal.shownMenus.size());
        EXPECT_EQ (rig.studio.synth->received().size(), rig.modal.shownMenus.size());
        EXPECT_EQ (bytesOf (model.getDeviceBankData()), mirrorBefore);
    }

    TEST (AppMenus, CopyNormalisesTheEditValuesAndPostsAProgramLoad)
    {
        MenuRig rig;
        auto& model = rig.model();
        loadIntoEditBuffer (model, 3);
        const auto program = editBuffer (model);

        rig.main().copyProgram();
        EXPECT_EQ (rig.main().clipboardProgram->getRawData().size(), 316);
        EXPECT_EQ (bytesOfBlock (rig.main().clipboardProgram->getData()), program);
        EXPECT_EQ (editBuffer (model), program);

        // Pasting into the mirror stores it in that slot.
        rig.main().pasteProgram (true, 250);
        EXPECT_EQ (bytesOf (model.copyMirrorPrograms (250, 1)), program);
    }

    //==========================================================================
    TEST (AppMenus, SendTransmitsTheEditBufferAsTheCurrentProgram)
    {
        for (const int item : { 0, 1, 2 })
        {
            SCOPED_TRACE (item);
            StudioMenuRig rig;
            auto& model = rig.model();
            loadIntoEditBuffer (model, 12);
            const auto program = editBuffer (model);
            const auto editName = model.parameterTable.currentProgramName();
            const int index = rig.processor.getCurrentProgram();
            const auto presetName = model.presetBank->getProgramName (index);
            const auto synthBefore = rig.studio.synth->editBuffer();
            ASSERT_NE (synthBefore, program);

            rig.modal.answerMenu (item);
            press (*rig.editor, AppBar::sendId);
            ASSERT_EQ (rig.modal.shownMenus.size(), 1u);
            EXPECT_EQ (itemsOf (rig.modal.shownMenus[0]),
                       (Items { { 1, "Current Preset: " + editName }, { 2, "FX Bank Preset: " + presetName } }));

            if (item == 0)
            {
                ASSERT_TRUE (rig.settled());
                EXPECT_TRUE (rig.studio.synth->received().empty());
                EXPECT_EQ (rig.studio.synth->editBuffer(), synthBefore);
                continue;
            }

            ASSERT_TRUE (waitUntil ([&] { return rig.heard (0x40) == 1; }));
            ASSERT_TRUE (rig.settled());
            const auto dump = sysExWith (rig.studio.synth->received(), 0x40)[0];
            EXPECT_EQ (dump.size(), 374u);
            EXPECT_EQ (Bytes (dump.begin(), dump.begin() + 7), (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x40 }));
            EXPECT_EQ (rig.studio.synth->editBuffer(), program);
            EXPECT_EQ (editBuffer (model), program);
            EXPECT_EQ (rig.studio.synth->received().size(), 1u);
        }
    }

    //==========================================================================
    TEST (AppMenus, ModelMenuAsksForARestartOnlyOnAChange)
    {
        MenuRig rig;
        auto& model = rig.model();
        auto& main = rig.main();

        // From whichever model the settings start with: the ids of it and of the other one.
        const bool start = model.secondModel;
        const int same = start ? 200 : 100, other = start ? 100 : 200;

        struct Step { int answer; bool second; int byte211; bool message; };
        const Step steps[] = {
            { 0,     start,   start ? 1 : 0, false },     // dismissed
            { same,  start,   start ? 1 : 0, false },     // the model already selected
            { other, ! start, start ? 0 : 1, true },
            { other, ! start, start ? 0 : 1, false },
            { same,  start,   start ? 1 : 0, true },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.answer);
            main.retired.deleteRetired();
            const auto* boxBefore = main.messageBox.get();
            const bool tickedSecond = model.secondModel;

            rig.modal.answerMenu (step.answer);
            press (*rig.editor, AppBar::modelId);

            const auto& shown = rig.modal.shownMenus.back();
            ASSERT_EQ (shown.size(), 2u);
            EXPECT_EQ (itemsOf (shown), (Items { { 100, "Zorvalin" }, { 200, "Zorvalin YOQ" } }));
            EXPECT_EQ (shown[0].isTicked, ! tickedSecond);
            EXPECT_EQ (shown[1].isTicked, tickedSecond);

            EXPECT_EQ (model.secondModel, step.second);
            EXPECT_EQ ((bool) model.parameterTable.secondModel, step.second);
            EXPECT_EQ (model.getSettingsByte (211), step.byte211);

            if (step.message)
            {
                ASSERT_NE (main.messageBox, nullptr);
                EXPECT_NE (main.messageBox.get(), boxBefore);
                EXPECT_EQ (main.messageBox->getText(), "Please restart the Brevix");
                main.messageClosed (0, 1201);
            }
            else
            {
                EXPECT_EQ (main.messageBox.get(), boxBefore);
            }
        }
    }

    TEST (AppMenus, AfterAModelChangeTheMirrorGoesBackToItsOwnFile)
    {
        bool start = false;

        {
            MenuRig rig;
            auto& model = rig.model();
            start = model.secondModel;
            model.setMirrorCategory (7, 5);
            rig.modal.answerMenu (start ? 100 : 200);
            press (*rig.editor, AppBar::modelId);
            ASSERT_NE (model.secondModel, start);
            rig.editor.reset();
        }

        juce::MemoryBlock written;
        ASSERT_TRUE (bankFilePath (start).loadFileAsData (written));
        ASSERT_EQ (written.getSize(), (size_t) (300 * 316));
        EXPECT_EQ (static_cast<const juce::uint8*> (written.getData())[7 * 316 + 12], 5);
        EXPECT_FALSE (bankFilePath (! start).exists());

        // The next start takes the other model and its own mirror.
        BrevixAudioProcessor next;
        EXPECT_EQ (next.model.secondModel, ! start);
        EXPECT_EQ (next.model.deviceBank->secondModel, ! start);
    }

    //==========================================================================
    // An oscillator on a type that one model names and the other does not (or names otherwise):
    // after MODEL -> the other model -> OK, its type display shows at once what an editor opened
    // then shows, and its other controls are those the program has when it is loaded on the new
    // model.
    TEST (AppMenus, AModelChangeShowsTheOscillatorNamesOfTheNewModelAtOnce)
    {
        struct Case { bool startSecond; int type; int answer; };
        const Case cases[] = {
            { true, 138, 100 },     // "Mic In" of the second model, no type of the first
            { false, 127, 200 },    // "Mic In" of the first model, "Lofi Puls2" of the second
        };

        constexpr int oscTypeId = 28;                               // Timbre A OSC 1
        const int dependents[] = { 29, 30, 31, 32, 43 };            // SEMITONE, TUNE, CTRL 1, CTRL 2, LEVEL

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.type);
            ScopedDisplay display { 1920, 1200 };
            ScriptedModal modal;
            BrevixAudioProcessor processor;
            auto& model = processor.model;
            model.secondModel = c.startSecond;
            model.parameterTable.secondModel = c.startSecond;
            model.parameterTable.setValue (oscTypeId, c.type);

            // The oscillator's type display as its page paints it (its group is buffered and shows
            // the picture it keeps): inside its frame, clear of the page picture, which is the one
            // of the model the editor opened with.
            const int groupNumber = model.parameterTable.group[oscTypeId];
            const auto displayOnPage = [&] (OpenEditor& e)
            {
                auto& pages = e.pages();
                auto* box = pages.groups[groupNumber]->controlFor (oscTypeId);
                return pages.createComponentSnapshot (pages.getLocalArea (box, box->getLocalBounds().reduced (6)), true, 1.0f);
            };

            auto editor = std::make_unique<OpenEditor> (processor);
            const auto before = displayOnPage (*editor);

            modal.answerMenu (c.answer);
            press (*editor, AppBar::modelId);
            ASSERT_EQ ((bool) model.secondModel, ! c.startSecond);
            ASSERT_NE (editor->main().messageBox, nullptr);
            const auto atOnce = displayOnPage (*editor);

            clickAt (*editor->main().messageBox->okButton, 10, 5);
            EXPECT_EQ (editor->main().messageBox, nullptr);
            const auto afterOk = displayOnPage (*editor);

            // The program as the new model loads it: what the next start shows.
            MidiCntrState restarted;
            restarted.secondModel = ! c.startSecond;
            restarted.parameterTable.secondModel = ! c.startSecond;
            restarted.parameterTable.decodeProgram (model.parameterTable.getProgramData());
            const auto& now = model.parameterTable;
            const auto& fresh = restarted.parameterTable;

            for (int id : dependents)
            {
                EXPECT_EQ ((int) now.shown[id], (int) fresh.shown[id]) << id;
                EXPECT_EQ ((float) now.maximum[id], (float) fresh.maximum[id]) << id;
                EXPECT_EQ ((int) now.minimum[id], (int) fresh.minimum[id]) << id;
                EXPECT_EQ (now.getLongName (id), fresh.getLongName (id)) << id;
                EXPECT_EQ (now.getShortName (id), fresh.getShortName (id)) << id;
            }

            EXPECT_EQ ((int) now.value[oscTypeId], c.type) << "the type itself stays";

            editor.reset();
            OpenEditor reopened (processor);
            const auto wanted = displayOnPage (reopened);

            EXPECT_GT (differingPixels (before, wanted), 0) << "the new model names the type otherwise";
            EXPECT_EQ (differingPixels (atOnce, wanted), 0) << "right after the choice";
            EXPECT_EQ (differingPixels (afterOk, wanted), 0) << "after OK";
        }
    }

    //==========================================================================
    TEST (AppMenus, ZoomMenuGivesThePagesHeightOfEachItem)
    {
        MenuRig rig;
        auto& main = rig.main();

        struct Case { int answer; float height; };
        const Case cases[] = { { 0, -1.0f }, { 33, 207.9f }, { 50, 315.0f }, { 75, 472.5f },
                               { 100, 630.0f }, { 125, 787.5f }, { 150, 945.0f }, { 20, -1.0f } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.answer);
            rig.modal.answerMenu (c.answer);
            EXPECT_FLOAT_EQ (main.showZoomMenu (nullptr), c.height);
        }

        EXPECT_EQ (itemsOf (rig.modal.shownMenus[0]),
                   (Items { { 33, "33%" }, { 50, "50%" }, { 75, "75%" }, { 100, "100%" }, { 125, "125%" }, { 150, "150%" } }));
    }

    TEST (AppMenus, ViewButtonAndGripPercentageZoomThroughTheMenu)
    {
        MenuRig rig;
        auto& main = rig.main();
        auto& pages = rig.editor->pages();
        const auto sizeBefore = rig.editor->shell->getBounds();

        // Dismissed: the scale stays.
        clickAt (rig.editor->bar().viewButton(), 20, 8);
        settle();
        ASSERT_EQ (rig.modal.shownMenus.size(), 1u);
        EXPECT_EQ (rig.editor->shell->getBounds(), sizeBefore);
        EXPECT_EQ (pages.getHeight(), 630);

        rig.modal.answerMenu (125);
        clickAt (rig.editor->bar().viewButton(), 20, 8);
        settle();
        EXPECT_EQ (pages.getHeight(), 787);
        EXPECT_EQ (main.getHeight(), 787 + 100 + main.keyboard->getHeight());
        EXPECT_EQ (pages.zoomButton->percent, 125);
        EXPECT_EQ (rig.editor->shell->getHeight(), main.getHeight());

        // The grip's percentage opens the same menu.
        rig.modal.answerMenu (75);
        main.setEditorScale (MainComp::zoomMenuReason, 0.0f);
        settle();
        EXPECT_EQ (rig.modal.shownMenus.size(), 3u);
        EXPECT_EQ (pages.getHeight(), 472);
        EXPECT_EQ (pages.zoomButton->percent, 75);

        main.setEditorScale (MainComp::zoomMenuReason, 900.0f);     // dismissed
        EXPECT_EQ (pages.getHeight(), 472);
    }

    //==========================================================================
    TEST (AppMenus, KeysTogglesTheKeyboardStripUnlessAViewIsUp)
    {
        MenuRig rig;
        auto& main = rig.main();
        auto& model = rig.model();
        const int full = main.getHeight();
        const int strip = main.keyboard->getHeight();
        ASSERT_TRUE (model.keyboardShown);

        press (*rig.editor, AppBar::keysId);
        EXPECT_FALSE (model.keyboardShown);
        EXPECT_EQ (main.getHeight(), full - strip + MainComp::collapsedKeyboardHeight);
        EXPECT_EQ (rig.editor->shell->getHeight(), main.getHeight());

        // Refused while the bank view, the write dialog or the MIDI setup window is up (their
        // flags; the real overlays are opened in the overlay machine's tests).
        for (bool* flag : { &model.bankViewShown, &main.writeDialogOpen, &main.midiSetupOpen })
        {
            *flag = true;
            press (*rig.editor, AppBar::keysId);
            EXPECT_FALSE (model.keyboardShown);
            *flag = false;
        }

        press (*rig.editor, AppBar::keysId);
        EXPECT_TRUE (model.keyboardShown);
        EXPECT_EQ (main.getHeight(), full);
        EXPECT_TRUE (rig.modal.shownMenus.empty());
    }

    //==========================================================================
    // The host closes the editor while a menu or chooser is open: nothing of it is touched after.
    TEST (AppMenus, EveryModalMenuSurvivesTheEditorClosingWhileItIsOpen)
    {
        struct Case { const char* what; int answer; std::function<void (OpenEditor&)> open; };
        const Case cases[] = {
            { "FILE dismissed", 0, [] (OpenEditor& e) { press (e, AppBar::fileId); } },
            { "FILE load", 1, [] (OpenEditor& e) { press (e, AppBar::fileId); } },
            { "FILE save", 2, [] (OpenEditor& e) { press (e, AppBar::fileId); } },
            { "FILE about", 3, [] (OpenEditor& e) { press (e, AppBar::fileId); } },
            { "EDIT copy", 1, [] (OpenEditor& e) { press (e, AppBar::editId); } },
            { "EDIT paste", 2, [] (OpenEditor& e) { press (e, AppBar::editId); } },
            { "SEND", 1, [] (OpenEditor& e) { press (e, AppBar::sendId); } },
            { "MODEL", 200, [] (OpenEditor& e) { press (e, AppBar::modelId); } },
            { "VIEW", 50, [] (OpenEditor& e) { clickAt (e.bar().viewButton(), 20, 8); } },
            { "grip", 50, [] (OpenEditor& e) { e.main().setEditorScale (MainComp::zoomMenuReason, 0.0f); } },
            { "channel", 7, [] (OpenEditor& e) { e.bar().channelLabel().sendSynchronousChangeMessage(); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            MenuRig rig;
            auto* editor = rig.editor.get();
            rig.modal.answerMenu (c.answer);
            rig.modal.whileNextModalRuns ([&] { rig.editor.reset(); });

            c.open (*editor);
            settle();
            EXPECT_EQ (rig.editor, nullptr);
        }

        // The same while the file chooser behind a FILE item is open.
        for (const int item : { 1, 2 })
        {
            SCOPED_TRACE (item);
            MenuRig rig;
            auto* editor = rig.editor.get();
            const auto before = editBuffer (rig.model());
            rig.modal.answerMenu (item);
            rig.modal.answerChooser (testHome().getChildFile ("during.syx"));
            rig.modal.whileNextModalRuns ([&] { rig.modal.whileNextModalRuns ([&] { rig.editor.reset(); }); });

            press (*editor, AppBar::fileId);
            EXPECT_EQ (rig.editor, nullptr);
            EXPECT_EQ (rig.modal.shownChoosers.size(), 1u);
            EXPECT_EQ (editBuffer (rig.model()), before);
        }
    }
}

namespace
{
    // Edits ask the synthesizer for its program a moment later. A program loaded here within that
    // moment is what the user wants: the late answer must not replace it.
    TEST (AppMenus, AProgramLoadedRightAfterAnEditIsNotReplacedByTheReadBack)
    {
        struct Case
        {
            const char* name;
            std::function<Bytes (StudioMenuRig&)> load;     // loads, and returns what the edit buffer must hold
        };

        const Case cases[] = {
            { "preset from the library", [] (StudioMenuRig& rig) -> Bytes
              {
                  rig.processor.loadHostProgram (7);
                  const auto program = rig.model().presetBank->getProgram (7);
                  return Bytes (program.begin(), program.end());
              } },
            { "paste", [] (StudioMenuRig& rig) -> Bytes
              {
                  rig.main().pasteProgram (false, 0);
                  return bytesOf (rig.main().clipboardProgram->getData());
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            StudioMenuRig rig;
            rig.main().copyProgram();
            settle();

            // The synthesizer holds something else, so a read-back would show.
            auto other = rig.studio.synth->program (42);
            rig.studio.synth->setEditBuffer (other);
            rig.studio.synth->clearReceived();

            rig.model().noteEdit();                         // as a knob turn does
            const auto expected = c.load (rig);

            // The read-back timer stops once it has sent its request, or when a load cancels it;
            // then its request and answer, if any, have come and gone.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! rig.model().isTimerRunning(); }));
            ASSERT_TRUE (rig.settled());

            EXPECT_EQ (rig.heard (0x10), 0) << "no read-back after a local load";
            EXPECT_EQ (editBuffer (rig.model()), expected);
        }
    }
}
