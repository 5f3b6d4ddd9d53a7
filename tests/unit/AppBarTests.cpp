// The top bar: its buttons (captions, ids, places, tooltips), the other children, the program
// display's texts over the effect types, arpeggiator and tempo for both models, the channel label
// and what MainComp does with the bar's clicks.

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "core/ValueNames.h"
#include "support/ModelChoice.h"
#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"
#include "widgets/Buttons.h"
#include "widgets/GlsCont.h"
#include "widgets/LCD_Comp.h"
#include "widgets/Labels.h"
#include "widgets/WindowTools.h"

using namespace brevix::test;

namespace
{
    // One expected button: caption, id, x, width and tooltip. expectButton fixes y at 3 and height
    // at 16 for every row, so those are not stored here.
    struct ButtonRow
    {
        const char* caption;
        int id;
        int x, width;
        const char* tooltip;
    };

    // The nine menu buttons in bar order, each 60 wide with x stepping by 60 from 40. The ninth
    // therefore ends at 580, where VIEW begins. An empty tooltip means the button must have none.
    const ButtonRow menuRows[] = {
        { "BANKS", 99,  40,  60, "Show Program Banks  ( F6 )" },
        { "FILE",  75,  100, 60, "" },
        { "EDIT",  73,  160, 60, "" },
        { "MIDI",  77,  220, 60, "MIDI Settings  ( F7 )" },
        { "SEND",  701, 280, 60, "Transmit Current Program" },
        { "RECV",  71,  340, 60, "Receive Current Program" },
        { "WRITE", 969, 400, 60, "Write to Zorvalin  (Ctrl+ W)" },
        { "KEYS",  967, 460, 60, "Show Mouse Piano" },
        { "MODEL", 977, 520, 60, "Change Zorvalin Model" },
    };

    // The seven page buttons, 80 wide, run from 726 to 1286. With a 1024-wide bar the later ones
    // lie past its right edge; the layout holds positions, not fit.
    const ButtonRow pageRows[] = {
        { "OSCILLATORS", 2007, 726,  80, "" },
        { "FILTER/AMP",  2004, 806,  80, "" },
        { "EG-1/EG-2",   2002, 886,  80, "" },
        { "LFO",         2005, 966,  80, "" },
        { "VIRTUAL PAR", 2024, 1046, 80, "" },
        { "VOCODER",     2027, 1126, 80, "" },
        { "ARP/FX",      2025, 1206, 80, "" },
    };

    // Checks every visible property of one button against a row. SCOPED_TRACE adds the caption to
    // any failure, so a failing index in the loops below names its button.
    void expectButton (GlsBut& button, const ButtonRow& row)
    {
        SCOPED_TRACE (row.caption);
        EXPECT_EQ (button.caption, row.caption);
        EXPECT_EQ (button.buttonId, row.id);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (row.x, 3, row.width, 16));
        EXPECT_FLOAT_EQ (button.fontHeight, 11.0f);
        EXPECT_EQ (button.getTooltip(), row.tooltip);
        EXPECT_TRUE (button.isVisible());
    }

    //==========================================================================
    TEST (AppBar, ButtonsAndChildrenWhereTheBarPutsThem)
    {
        BrevixAudioProcessor processor;
        AppBar bar (100, &processor);

        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1024, 100));

        // ASSERT rather than EXPECT, so a wrong count stops the test before the loop indexes past
        // menuRows.
        ASSERT_EQ (bar.menuButtons().size(), 9);

        for (int i = 0; i < 9; ++i)
            expectButton (*bar.menuButtons()[i], menuRows[i]);

        ASSERT_EQ (bar.pageButtons().size(), 7);

        for (int i = 0; i < 7; ++i)
            expectButton (*bar.pageButtons()[i], pageRows[i]);

        // VIEW continues the 60-pixel run at 580 but is held apart from menuButtons. nextX is 580
        // + 60 = 640, the x just past it.
        expectButton (bar.viewButton(), { "VIEW", 808, 580, 60, "" });
        EXPECT_FALSE (bar.menuButtons().contains (&bar.viewButton()));
        EXPECT_EQ (bar.nextX, 640);

        // The menus find their anchors by these positions.
        EXPECT_EQ (bar.menuButtons()[bar.fileButtonIndex]->caption, "FILE");
        EXPECT_EQ (bar.menuButtons()[bar.editButtonIndex]->caption, "EDIT");
        EXPECT_EQ (bar.menuButtons()[bar.sendButtonIndex]->caption, "SEND");
        EXPECT_EQ (bar.menuButtons()[bar.modelButtonIndex]->caption, "MODEL");

        auto& preset = bar.presetManagerButton();
        EXPECT_EQ (preset.getBounds(), juce::Rectangle<int> (0, 0, 36, 36));
        EXPECT_EQ (preset.getTooltip(), "Preset Manager  ( F5 )");

        auto& display = bar.programDisplay();
        EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (20, 26, 258, 71));
        EXPECT_TRUE (display.clickPostsEvent);
        EXPECT_TRUE (display.isAlwaysOnTop());

        // The label sits in the gap between VIEW's end at 640 and the first page button at 726:
        // 648 + 70 = 718.
        auto& channel = bar.channelLabel();
        EXPECT_EQ (channel.getBounds(), juce::Rectangle<int> (648, 3, 70, 16));
        EXPECT_EQ (channel.frameMode, 2);
        EXPECT_EQ (channel.backgroundColour, 0xff000000u);
        EXPECT_EQ (channel.borderColour, 0xff9f9f9fu);
        EXPECT_FLOAT_EQ (channel.textHeight, 12.0f);
        EXPECT_TRUE (channel.isOpaque());

        auto& group = bar.programGroup();
        EXPECT_EQ (group.groupId, 0);
        // The group spans x 280 to 840, just right of the display, which ends at 20 + 258 = 278.
        EXPECT_EQ (group.getBounds(), juce::Rectangle<int> (280, 24, 560, 84));
        EXPECT_TRUE (group.shown);
        EXPECT_TRUE (group.isVisible());

        EXPECT_EQ (bar.plaque.getBounds(), juce::Rectangle<int> (0, 0, 200, 67));
    }

    TEST (AppBar, PaintsThePlaqueRightOfTheProgramWideControls)
    {
        BrevixAudioProcessor processor;
        AppBar bar (100, &processor);
        // Widened so the plaque, drawn from x 860 to 1060, lies wholly inside the painted bar.
        bar.setSize (1300, 100);

        const auto picture = paintToImage (bar);

        // The plaque's own pixels at (860, 28) and beyond it the black of a bar with no background yet.
        for (const auto point : { juce::Point<int> (960, 40), juce::Point<int> (900, 80) })
        {
            // Maps a bar point into plaque coordinates by subtracting the plaque's origin (860,
            // 28); for example (960, 40) reads plaque pixel (100, 12). Alpha is forced to 1
            // because the plaque is composited over opaque black, and 3 is the allowed per-channel
            // tolerance.
            const auto expected = bar.plaque.getPixelAt (point.x - 860, point.y - 28);
            EXPECT_TRUE (pixelIs (picture, point.x, point.y, expected.withAlpha (1.0f), 3));
        }

        // x 1200 is right of the plaque's end at 1060, where nothing has painted yet.
        EXPECT_TRUE (pixelIs (picture, 1200, 60, juce::Colour (0xff000000)));
    }

    TEST (AppBar, DisplayShowsEffectsArpeggiatorAndTempoForBothModels)
    {
        // Indexed by the parameter value 0 to 6. Value 6 expects an empty tag, so a value past the
        // last named type shows nothing.
        const char* reverbNames[] = { "HALL", "ROOM", "PLAT", "TAPE", "MODD", "BPMD", "" };
        const char* modulationNames[] = { "FLAN", "CHOR", "UVIB", "TREM", "PHAS", "ROTR", "" };
        const char* preNames[] = { "DIST", "DEC", "RMOD", "EP.A", "GT.A", "TONE", "" };

        for (const bool secondModel : { false, true })
        {
            SCOPED_TRACE (secondModel ? "second model" : "first model");
            // Called before the processor is built, so the processor constructed just below uses
            // the chosen model.
            chooseModelForNextStart (secondModel);
            BrevixAudioProcessor processor;
            auto& table = processor.model.parameterTable;
            AppBar bar (100, &processor);
            auto& display = bar.programDisplay();

            for (int value = 0; value <= 6; ++value)
            {
                SCOPED_TRACE (value);
                // Parameters 183, 179 and 176 drive tags 0, 1 and 2. Parameter 222 drives the ARP
                // tag, which is empty only at 0; 221 is the tempo and 12 the category. Each value
                // runs through all of them at once.
                table.setValue (183, value);
                table.setValue (179, value);
                table.setValue (176, value);
                table.setValue (222, value % 3);
                table.setValue (221, 40 + value);
                table.setValue (12, value);
                // The table holds the program zero-based, while the display text is one-based:
                // value 0 stores 297 and expects the text for 298.
                table.setValue (ParameterTable::programId, 297 + value);

                // Setting table values alone is not checked; the display's fields are read only
                // after refreshDisplay copies them in.
                bar.refreshDisplay();

                EXPECT_EQ (display.tags[0], reverbNames[value]);
                EXPECT_EQ (display.tags[1], modulationNames[value]);
                EXPECT_EQ (display.tags[2], preNames[value]);
                EXPECT_EQ (display.tags[3], value % 3 > 0 ? "ARP" : "");
                EXPECT_EQ (display.tags[4], juce::String (40 + value) + " BPM");
                EXPECT_EQ (display.infoLine, categoryName (secondModel, value));
                EXPECT_EQ (display.value, value);
                EXPECT_EQ (display.programNumber, 297 + value);
                EXPECT_EQ (display.programNumberText, formatThreeDigits (298 + value));
            }

            // The category names the two models differ in.
            table.setValue (12, 3);
            // Category 3 is the one value whose name depends on the model, so each pass of the
            // outer loop checks its own model's name.
            bar.refreshDisplay();
            EXPECT_EQ (display.infoLine, secondModel ? "PAD/AIRY" : "BRASS");
        }
    }

    TEST (AppBar, ParameterChangedRepaintsOnlyProgramWideControls)
    {
        BrevixAudioProcessor processor;
        AppBar bar (100, &processor);
        auto& group = bar.programGroup();
        // RepaintProbe counts repaints of one control. 15 and 233 both have controls in the
        // program group, so one can show that a change repaints only its own control.
        RepaintProbe split (*group.controlFor (15));
        RepaintProbe response (*group.controlFor (233));

        bar.parameterChanged (15);
        EXPECT_GT (split.count(), 0);
        EXPECT_EQ (response.count(), 0);

        // Cleared so the ids below are judged only on their own repaints. 28 is a real parameter
        // outside the group; 1001, -1 and 5000 test unknown and out-of-range ids, which must be
        // ignored without repainting.
        split.reset();
        bar.parameterChanged (28);
        bar.parameterChanged (1001);
        bar.parameterChanged (-1);
        bar.parameterChanged (5000);
        EXPECT_EQ (split.count() + response.count(), 0);
    }

    //==========================================================================
    TEST (AppBar, InTheEditorTheBarSpansTheWidthAndTheChannelLabelPicksTheChannel)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        ScriptedModal modal;
        OpenEditor editor (processor);
        auto& bar = editor.bar();
        auto& label = bar.channelLabel();

        // The bar starts at the editor's width of 1000 and follows the shell's width. The page
        // buttons keep their fixed x, so the last stays at 1206.
        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1000, 100));
        editor.shell->setSize (1400, 902);
        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1400, 100));
        EXPECT_EQ (bar.pageButtons().getLast()->getX(), 1206);

        EXPECT_EQ (label.text, "Channel: 1");

        // A press elsewhere on the bar leaves the channel alone.
        clickAt (bar, 640, 50);
        settle();
        // No menu means the press at (640, 50), below the buttons, reached nothing that opens the
        // channel menu.
        EXPECT_TRUE (modal.shownMenus.empty());

        // The answer is queued before the press, so the scripted modal picks it when the menu
        // opens. Item id 5 is the fifth of 16 entries, index 4, so channels count from 1 both in
        // the model and in settings byte 6.
        modal.answerMenu (5);
        label.mouseDown (mouseAt (label, 10, 8));
        settle();
        ASSERT_EQ (modal.shownMenus.size(), 1u);
        EXPECT_EQ (modal.shownMenus[0].size(), 16u);
        EXPECT_EQ (modal.shownMenus[0][4].text, "Channel 5");
        EXPECT_EQ ((int) model.midiChannel, 5);
        EXPECT_EQ (model.getSettingsByte (6), 5);
        EXPECT_EQ (label.text, "Channel: 5");

        // Dismissed: nothing changes.
        label.mouseDown (mouseAt (label, 10, 8));
        settle();
        // With no answer queued the second menu is dismissed; it still counts as shown, while
        // channel and label keep 5.
        EXPECT_EQ (modal.shownMenus.size(), 2u);
        EXPECT_EQ ((int) model.midiChannel, 5);
        EXPECT_EQ (label.text, "Channel: 5");
    }

    TEST (AppBar, PageButtonsScrollThePagesToTheirGroup)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        OpenEditor editor (processor);
        auto& pages = editor.pages();

        // Page button id paired with the scroll offset it must reach. The group index is id -
        // 2000, so 2007 brings group 7 to offset 10 and to x 0.
        const std::pair<int, int> targets[] = { { 2007, 10 }, { 2004, 491 }, { 2002, 1112 }, { 2005, 1853 },
                                                { 2024, 2204 }, { 2027, 2765 }, { 2025, 3326 } };

        for (const auto& [id, offset] : targets)
        {
            SCOPED_TRACE (id);
            GlsBut* button = nullptr;

            for (auto* b : editor.bar().pageButtons())
                if (b->buttonId == id)
                    button = b;

            // ASSERT stops this pass before a missing button would be dereferenced.
            ASSERT_NE (button, nullptr);
            clickAt (*button, 20, 8);
            settle();

            EXPECT_EQ (pages.scrollOffset, offset);
            EXPECT_EQ (pages.groups[id - 2000]->getX(), 0);
            // Scrolling by a page button moves the content but never the scroll bar's thumb.
            EXPECT_EQ (pages.scrollBar->position, 0);     // the thumb stays where it was
        }

        // ARP/FX hides every group that ends left of it.
        for (int group = 1; group < EditorPanel::numGroups; ++group)
            EXPECT_EQ (pages.groups[group]->isVisible(), groupPanelLeft (group) + groupPanelWidth (group) >= 3326) << group;
    }

    TEST (AppBar, ButtonsOfLaterCommandsDoNothingYet)
    {
        ScopedDisplay display (1920, 1200);
        BrevixAudioProcessor processor;
        ScriptedModal modal;
        OpenEditor editor (processor);
        // Captured first so the test can show that no click resized or moved the editor's window.
        const auto before = editor.shell->getBounds();

        // RECV, BANKS, WRITE, the menus, KEYS, MIDI and the preset-manager button have their own tests.
        const juce::Array<int> wired { AppBar::recvId, AppBar::editId, AppBar::fileId, AppBar::sendId,
                                       AppBar::modelId, AppBar::keysId, AppBar::midiId,
                                       AppBar::banksId, AppBar::writeId };

        // Clicks only menu buttons whose id is outside the wired list. The checks below then
        // require no menu, unchanged bounds and no new child of main.
        for (auto* button : editor.bar().menuButtons())
            if (! wired.contains (button->buttonId))
                clickAt (*button, 20, 8);

        // Runs anything the clicks posted before the checks read the result.
        settle();

        EXPECT_TRUE (modal.shownMenus.empty());
        EXPECT_EQ (editor.shell->getBounds(), before);
        EXPECT_EQ (editor.main().getNumChildComponents(), 4) << "bar, pages, keyboard and the hidden bank view";
    }
}
