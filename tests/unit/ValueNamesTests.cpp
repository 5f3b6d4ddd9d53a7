/*
 * Checks the text shown for parameter values, oscillator types, categories and program marks, and
 * the popup menus built from them. formatValueText picks its wording by display kind and model
 * flag, and a ParameterTable must give the same text through its own secondModel flag. The table
 * also reads the program name and marks from its edit buffer, while Bank_Program reads the same
 * marks from fixed offsets in a stored 316-byte program. The menu tests run through ScriptedModal,
 * which records each shown menu and returns the scripted answer.
 */
#include <gtest/gtest.h>
#include <climits>

#include "core/Bank_Program.h"
#include "core/ParameterCatalogue.h"
#include "core/ParameterTable.h"
#include "core/ValueNames.h"
#include "support/TestSupport.h"

using brevix::test::ScriptedModal;

namespace
{
    // kind selects the display rule, secondModel the model whose lists apply, and text is the
    // exact string expected.
    struct TextCase { int kind; int value; bool secondModel; const char* text; };

    // The extreme cases are printed as if computed without wrapping. INT_MAX in kind 7 gives value
    // + 1 = 2147483648. Pan at INT_MIN gives 64 − INT_MIN = 2147483712, and kind 41 gives INT_MIN
    // − 2 = −2147483650. Key track falls back to the plain number outside ±63.
    TEST (ValueNames, TextOfEveryDisplayKind)
    {
        const TextCase cases[] = {
            { 0, 0, false, "0" }, { 0, -5, false, "-5" }, { 0, 32767, false, "32767" },
            { 1, 1, false, "ON" }, { 1, 0, false, "OFF" }, { 1, 2, false, "OFF" }, { 1, -1, false, "OFF" },
            { 2, 0, false, "C0" }, { 2, 11, false, "B0" }, { 2, 12, false, "C1" }, { 2, 59, false, "B4" },
            { 2, 60, false, "C5" }, { 2, 61, false, "C#5" }, { 2, 127, false, "G10" }, { 2, 128, false, "" },
            { 2, -1, false, "" },
            { 3, 0, false, "0" }, { 3, -50, false, "-50" }, { 3, 50, false, "50" },
            { 6, 120, false, "120 bpm" }, { 6, 300, false, "300 bpm" },
            { 7, 0, false, "Mono 1" }, { 7, 1, false, "Mono 2" }, { 7, 2, false, "Poly" }, { 7, 3, false, "4 Voice" },
            { 8, -48, false, "-48" }, { 9, -63, false, "-63" }, { 11, 12, false, "12" }, { 24, -24, false, "-24" },
            { 25, -64, false, "-64" }, { 26, 127, false, "127" }, { 50, 1, false, "1" },

            // Cents: four digits, sign, none at 0.
            { 10, 0, false, "0000 ct" }, { 10, 1, false, "+0001 ct" }, { 10, 6, false, "+0010 ct" },
            { 10, 11, false, "+0040 ct" }, { 10, 24, false, "+0600 ct" }, { 10, 25, false, "+0625 ct" },
            { 10, 48, false, "+1200 ct" }, { 10, -48, false, "-1200 ct" }, { 10, 49, false, "+1280 ct" },
            { 10, 63, false, "+2400 ct" }, { 10, -63, false, "-2400 ct" }, { 10, 64, false, "" }, { 10, -64, false, "" },

            // Key track, cut to hundredths.
            { 12, 0, false, "+0.00" }, { 12, 1, false, "+0.02" }, { 12, -1, false, "-0.02" }, { 12, 24, false, "+0.50" },
            { 12, 35, false, "+0.72" }, { 12, 47, false, "+0.97" }, { 12, 48, false, "+1.00" }, { 12, 49, false, "+1.06" },
            { 12, 51, false, "+1.20" }, { 12, 52, false, "+1.26" }, { 12, 54, false, "+1.40" }, { 12, 57, false, "+1.60" },
            { 12, 60, false, "+1.80" }, { 12, 63, false, "+2.00" }, { 12, -63, false, "-2.00" }, { 12, 64, false, "64" },
            { 12, -64, false, "-64" },

            // Pan: no R1, both ends 64.
            { 13, 0, false, "L64" }, { 13, 63, false, "L1" }, { 13, 64, false, "CNT" }, { 13, 65, false, "R2" },
            { 13, 127, false, "R64" },

            { 14, 99, false, "99 cent" },
            { 15, 0, false, "Saw" }, { 15, 3, false, "S/H" }, { 15, 4, false, "Random" }, { 15, 5, false, "" },

            // LFO frequency: two decimals rounded half up below 10, one decimal to 95, none at 100.
            { 16, 0, false, "0.01 kHz" }, { 16, 24, false, "0.25 kHz" }, { 16, 25, false, "0.29 kHz" },
            { 16, 26, false, "0.33 kHz" }, { 16, 27, false, "0.42 kHz" }, { 16, 34, false, "1.00 kHz" },
            { 16, 35, false, "1.13 kHz" }, { 16, 39, false, "1.63 kHz" }, { 16, 43, false, "2.13 kHz" },
            { 16, 45, false, "2.38 kHz" }, { 16, 63, false, "4.63 kHz" }, { 16, 66, false, "5.00 kHz" },
            { 16, 85, false, "9.75 kHz" }, { 16, 86, false, "10.0 kHz" }, { 16, 87, false, "10.5 kHz" },
            { 16, 101, false, "20.0 kHz" }, { 16, 102, false, "21.5 kHz" }, { 16, 113, false, "41.0 kHz" },
            { 16, 120, false, "65.0 kHz" }, { 16, 126, false, "95.0 kHz" }, { 16, 127, false, "100 kHz" },
            { 16, 128, false, "" }, { 16, -1, false, "" },

            { 17, 0, false, "Off" }, { 17, 2, false, "Voice" }, { 17, 3, false, "" },
            { 18, 0, false, "8/1" }, { 18, 9, false, "3/16" }, { 18, 16, false, "1/64" }, { 18, 17, false, "" },
            { 19, 0, false, "EG1" }, { 19, 11, false, "MIDI3" }, { 19, 12, false, "" }, { 42, 5, false, "Pitch Bend" },
            { 20, 0, false, "0ff" }, { 20, 40, false, "Rev/Delay Depth" }, { 20, 41, false, "Rev/Delay Time" },
            { 20, 42, false, "" },
            { 21, 0, false, "Single" }, { 21, 2, false, "Split" }, { 21, 3, false, "" },
            { 22, 0, false, "1" }, { 22, 15, false, "16" }, { 22, 16, false, "Glb" }, { 22, 200, false, "Glb" },
            { 22, -1, false, "" },
            { 23, 0, false, "Normal" }, { 23, 2, false, "Deep" }, { 23, 3, false, "" },
            { 29, 0, false, "LPF Zarn 1" }, { 29, 12, false, "BPF Zarn" }, { 29, 17, false, "BPF Zarn" }, { 29, 18, false, "" },
            { 30, 0, false, "DISTORTION" }, { 30, 5, false, "TONE" }, { 30, 6, false, "" },
            { 31, 3, false, "Timbre A+B " }, { 33, 0, false, "Off" }, { 35, 2, false, "Timbre B" }, { 35, 4, false, "" },
            { 32, 2, false, "U-VIBE" }, { 34, 5, false, "BPM DELAY" }, { 34, -1, false, "" },
            { 40, 0, false, "Input" }, { 40, 1, false, "TimbreB" }, { 40, 5, false, "TimbreB" },
            { 41, 0, false, "-2" }, { 41, 2, false, "0" }, { 41, 4, false, "2" },
            { 43, 126, false, "126" }, { 43, 127, false, "Hold" }, { 43, 200, false, "Hold" },
            { 51, 5, false, "Trigger" }, { 51, 6, false, "" },
            { 52, 0, false, "1/32" }, { 52, 8, false, "1/1" }, { 52, 9, false, "" },
            { 53, 50, false, "50%" }, { 53, -100, false, "-100%" },
            { 54, 1, false, "1 Step" }, { 54, 2, false, "2 Steps" }, { 54, 8, false, "8 Steps" },
            { 55, 1, false, "1 Octave" }, { 55, 4, false, "4 Octave" },

            // Oscillator types follow the model.
            { 60, 127, false, "Mic In" }, { 60, 127, true, "Lofi Puls2" }, { 60, 138, false, "" },
            { 60, 138, true, "Mic In" }, { 60, 53, false, "5th Saw " }, { 60, 49, true, "5th Saw " },
            { 60, 101, true, "Epic  Choir" }, { 60, 40, false, "Syn Sine 8" }, { 60, 40, true, "Syn Wave 1" },
            { 60, 0, true, "OFF" }, { 60, -1, false, "" },

            { 71, 0, false, "OFF" }, { 71, 1, false, "2 Voice" }, { 71, 3, false, "4 Voice" },

            // Kinds without a rule.
            { 4, 0, false, "*/*" }, { 5, 1, false, "*/*" }, { 27, 0, false, "*/*" }, { 28, 5, false, "*/*" },
            { 36, 0, false, "*/*" }, { 39, 0, false, "*/*" }, { 44, 0, false, "*/*" }, { 49, 0, false, "*/*" },
            { 56, 0, false, "*/*" }, { 59, 0, false, "*/*" }, { 61, 0, false, "*/*" }, { 70, 0, false, "*/*" },
            { 72, 0, false, "*/*" }, { 1000, 0, true, "*/*" }, { -1, 0, false, "*/*" },

            // Extremes stay arithmetic without overflow.
            { 7, INT_MAX, false, "2147483648 Voice" }, { 13, INT_MIN, false, "L2147483712" },
            { 41, INT_MIN, false, "-2147483650" }, { 12, INT_MIN, false, "-2147483648" },
        };

        ParameterTable first, second;
        // second differs only in the flag, so each case also checks that the table's formatter
        // follows it.
        second.secondModel = true;

        for (const auto& c : cases)
        {
            EXPECT_EQ (formatValueText (c.secondModel, c.kind, c.value), juce::String (c.text))
                << "kind " << c.kind << " value " << c.value << (c.secondModel ? " second" : " first");
            // The table's formatter must match the free function for the same model.
            EXPECT_EQ ((c.secondModel ? second : first).formatParameterValue (c.kind, c.value), juce::String (c.text));
        }
    }

    // A value menu lists every value of a parameter's range; none of them may come out empty or
    // without a rule, except the second model's extra oscillator types on the first model.
    TEST (ValueNames, EveryValueInsideAParameterRangeHasAText)
    {
        for (bool second : { false, true })
        {
            for (int id = 0; id < ProgramCatalogue::numRows; ++id)
            {
                const auto& row = ProgramCatalogue::rows[(size_t) id];

                // Values above 300 in a row's range are not visited.
                for (int v = row.minimum; v <= juce::jmin (row.maximum, 300); ++v)
                {
                    const auto text = formatValueText (second, row.kind, v);

                    if (row.kind == 60 && ! second && v > 127)
                        EXPECT_EQ (text, "") << id << " " << v;
                    else
                        EXPECT_TRUE (text.isNotEmpty() && text != "*/*") << id << " " << v;
                }
            }
        }
    }

    TEST (ValueNames, OscillatorTypeLists)
    {
        // The first list has 128 names and the second 139. The first 40 entries agree, but further
        // on the same index can name different types, as 127 shows.
        for (int t = 0; t < 128; ++t)
            EXPECT_TRUE (oscTypeNameFirstModel (t).isNotEmpty()) << t;

        for (int t = 0; t < 139; ++t)
            EXPECT_TRUE (oscTypeNameSecondModel (t).isNotEmpty()) << t;

        for (int t = 0; t < 40; ++t)
            EXPECT_EQ (oscTypeNameFirstModel (t), oscTypeNameSecondModel (t)) << t;

        EXPECT_EQ (oscTypeNameFirstModel (39), "Syn Sine 7");
        EXPECT_EQ (oscTypeNameFirstModel (127), "Mic In");
        EXPECT_EQ (oscTypeNameFirstModel (128), "");
        EXPECT_EQ (oscTypeNameSecondModel (138), "Mic In");
        EXPECT_EQ (oscTypeNameSecondModel (139), "");
        EXPECT_EQ (oscTypeNameSecondModel (-1), "");
        EXPECT_EQ (oscTypeNameSecondModel (72), "SynVox lh");

        // The table's oscTypeName switches lists with secondModel.
        ParameterTable table;
        EXPECT_EQ (table.oscTypeName (127), "Mic In");
        table.secondModel = true;
        EXPECT_EQ (table.oscTypeName (127), "Lofi Puls2");
    }

    struct CategoryCase { int index; const char* first; const char* second; };

    TEST (ValueNames, CategoryNames)
    {
        const CategoryCase cases[] = { { 0, "SYNTH", "SYNTH" }, { 3, "BRASS", "PAD/AIRY" }, { 4, "STRINGS", "BELL/DY" },
                                       { 5, "PIANO", "MOTION" }, { 6, "KEY", "SE/VOC" }, { 7, "SE/VOC", "MISC" },
                                       { 8, "*/*", "*/*" }, { -1, "*/*", "*/*" } };

        // A default table gives the first model's names.
        ParameterTable table;

        for (const auto& c : cases)
        {
            EXPECT_EQ (categoryName (false, c.index), juce::String (c.first)) << c.index;
            EXPECT_EQ (categoryName (true, c.index), juce::String (c.second)) << c.index;
            EXPECT_EQ (table.categoryName (c.index), juce::String (c.first)) << c.index;
        }
    }

    // Writes the codes into parameter ids 0, 1, 2 and onward, which the name reader takes as the
    // program name.
    void setName (ParameterTable& table, std::initializer_list<int> codes)
    {
        int id = 0;

        for (int code : codes)
            table.setValue (id++, code);
    }

    TEST (ValueNames, EditBufferNameAndMarks)
    {
        ParameterTable table;
        // Twelve codes give an eleven-character name. The 0 at id 2 is skipped rather than taken
        // as the end, so C still follows B.
        setName (table, { 65, 66, 0, 67, 32, 32, 32, 32, 32, 32, 32, 32 });
        EXPECT_EQ (table.currentProgramName(), "ABC        ");

        // Ids 176, 179, 183, 221 and 222 feed the five marks read below.
        table.setValue (176, 3);
        table.setValue (179, 5);
        table.setValue (183, 4);
        table.setValue (221, 300);
        table.setValue (222, 1);
        EXPECT_EQ (table.preFxShortName(), "EP.A");
        EXPECT_EQ (table.modFxShortName(), "ROTR");
        EXPECT_EQ (table.revDelayShortName(), "MODD");
        EXPECT_EQ (table.tempoText(), "300 BPM");
        EXPECT_EQ (table.arpText(), "ARP");

        // 6 and −1 lie outside their lists and read as empty. 0 is a listed entry for the third
        // mark, and an arp value of 0 shows nothing.
        table.setValue (176, 6);
        table.setValue (179, -1);
        table.setValue (183, 0);
        table.setValue (222, 0);
        EXPECT_EQ (table.preFxShortName(), "");
        EXPECT_EQ (table.modFxShortName(), "");
        EXPECT_EQ (table.revDelayShortName(), "HALL");
        EXPECT_EQ (table.arpText(), "");
    }

    TEST (ValueNames, StoredProgramMarks)
    {
        Bank_Program bank ("marks", false);
        juce::Array<juce::uint8> program;
        // A zeroed 316-byte program with the marks at their stored offsets: 232, 235 and 239 for
        // the effects, 296 and 297 for the tempo's low and high bytes, and 298 for the
        // arpeggiator.
        program.insertMultiple (0, 0, 316);
        program.set (232, 1);
        program.set (235, 2);
        program.set (239, 5);
        program.set (296, 44);
        program.set (297, 1);
        program.set (298, 3);
        bank.setProgram (2, program);

        EXPECT_EQ (bank.preFxShortName (2), "DEC");
        EXPECT_EQ (bank.modFxShortName (2), "UVIB");
        EXPECT_EQ (bank.revDelayShortName (2), "BPMD");
        // Tempo is 44 + 1 × 256 = 300.
        EXPECT_EQ (bank.tempoText (2), "300 BPM");
        EXPECT_EQ (bank.arpText (2), "ARP");

        program.set (232, 6);
        program.set (298, 0);
        bank.setProgram (1, program);
        EXPECT_EQ (bank.preFxShortName (1), "");
        EXPECT_EQ (bank.arpText (1), "");

        // Programs beyond the image read as zeros.
        for (int n : { 3, 299, -1, 1000000000 })
        {
            EXPECT_EQ (bank.preFxShortName (n), "DIST") << n;
            EXPECT_EQ (bank.modFxShortName (n), "FLAN") << n;
            EXPECT_EQ (bank.revDelayShortName (n), "HALL") << n;
            EXPECT_EQ (bank.tempoText (n), "0 BPM") << n;
            EXPECT_EQ (bank.arpText (n), "") << n;
        }

        // A program cut short inside the tempo: the missing high byte adds nothing.
        Bank_Program cut ("cut", false);
        // Only 297 bytes are stored, so offset 297 is missing and the tempo is the low byte 44
        // alone.
        cut.setProgramBytes (0, program.getRawDataPointer(), 297);
        EXPECT_EQ (cut.tempoText (0), "44 BPM");
    }

    TEST (ValueNames, MenuLookHasTheSystemColours)
    {
        // createMenuLook returns a new object that the caller owns, held here by unique_ptr.
        const std::unique_ptr<juce::LookAndFeel_V2> look (createMenuLook());
        ASSERT_NE (look, nullptr);
        EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff000000u);
        EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId).getARGB(), 0xffffffffu);
        EXPECT_EQ (look->findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0xffffffffu);
        EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff808080u);
        EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xffffffffu);

        // Everything else keeps the look's defaults.
        const juce::LookAndFeel_V2 plain;
        EXPECT_EQ (look->findColour (juce::TextButton::buttonColourId), plain.findColour (juce::TextButton::buttonColourId));

        // Each call gives a new object.
        const std::unique_ptr<juce::LookAndFeel_V2> other (createMenuLook());
        EXPECT_NE (other.get(), look.get());
    }

    TEST (ValueNames, MenuItemsBecomeItemsAndSeparators)
    {
        ParameterTable table;
        // The entries with ids 0 and −1 and empty text come out as separators, keeping their place
        // in the order.
        table.addMenuItem (5, "Five");
        table.addMenuItem (0, "");
        table.addMenuItem (7, "Seven");
        table.addMenuItem (-1, "");
        table.addMenuItem (9, "Nine");

        ScriptedModal modal;
        modal.answerMenu (7);
        juce::Component owner;
        // The return value is the chosen item id. The second call has no scripted answer and
        // returns 0, yet a menu is still shown without an owner.
        EXPECT_EQ (table.showMenuItems (&owner), 7);
        EXPECT_EQ (table.showMenuItems (nullptr), 0);   // dismissed

        ASSERT_EQ (modal.shownMenus.size(), 2u);
        const auto& items = modal.shownMenus[0];
        ASSERT_EQ (items.size(), 5u);

        struct Item { int id; const char* text; bool separator; };
        const Item expected[] = { { 5, "Five", false }, { 0, "", true }, { 7, "Seven", false }, { 0, "", true },
                                  { 9, "Nine", false } };

        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].isSeparator, expected[i].separator) << i;

            if (! expected[i].separator)
            {
                EXPECT_EQ (items[i].itemId, expected[i].id) << i;
                EXPECT_EQ (items[i].text, juce::String (expected[i].text)) << i;
                EXPECT_TRUE (items[i].isEnabled) << i;
                EXPECT_FALSE (items[i].isTicked) << i;
            }
        }
    }

    TEST (ValueNames, CategoryMenuOfEachModel)
    {
        ScriptedModal modal;
        modal.answerMenu (4);
        juce::Component owner;

        // The first menu uses the second model's list and is answered with 4. The table's menu
        // uses the first model and, with no answer, returns 0.
        EXPECT_EQ (showCategoryMenu (true, &owner), 4);

        ParameterTable table;
        EXPECT_EQ (table.showCategoryMenu (&owner), 0);

        ASSERT_EQ (modal.shownMenus.size(), 2u);

        for (size_t m = 0; m < 2; ++m)
        {
            const auto& items = modal.shownMenus[m];
            ASSERT_EQ (items.size(), 8u);

            for (int i = 0; i < 8; ++i)
            {
                // Item ids are one above the category index, so the answer 4 is index 3.
                EXPECT_EQ (items[(size_t) i].itemId, i + 1);
                EXPECT_EQ (items[(size_t) i].text, categoryName (m == 0, i));
                EXPECT_TRUE (items[(size_t) i].isEnabled);
                EXPECT_FALSE (items[(size_t) i].isTicked);
            }
        }

        // Index 3 is where the two lists differ, so it tells them apart.
        EXPECT_EQ (modal.shownMenus[0][3].text, "PAD/AIRY");
        EXPECT_EQ (modal.shownMenus[1][3].text, "BRASS");
    }
}
