#include <gtest/gtest.h>

#include "core/Bank_Program.h"

namespace
{
    juce::Array<juce::uint8> programOf (juce::uint8 fill)
    {
        juce::Array<juce::uint8> program;
        program.insertMultiple (0, fill, 316);
        return program;
    }

    TEST (BankProgram, SlotsAtTheEdgesOfTheImage)
    {
        Bank_Program bank ({}, false);
        bank.loadFactoryBank();
        bank.setProgram (0, programOf (1));
        bank.setProgram (299, programOf (9));

        EXPECT_EQ (bank.getProgram (299), programOf (9));
        EXPECT_TRUE (bank.getProgram (300).isEmpty());
        EXPECT_EQ (bank.getProgram (-1), programOf (1));
        EXPECT_EQ (bank.getProgramBlock (300), juce::MemoryBlock (316, true));
        EXPECT_EQ (bank.getImageSize(), Bank_Program::imageSize);
    }

    TEST (BankProgram, NamesAreReadWithoutZerosAndTrailingBlanks)
    {
        Bank_Program bank ({}, false);
        bank.loadFactoryBank();

        const juce::uint8 name[12] = { 'A', 'B', 0, 'C', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ' };
        bank.setProgramBytes (4, name, 12);
        EXPECT_EQ (bank.getProgramName (4), "ABCD");
        EXPECT_EQ (bank.getProgramName (300), "");

        const juce::uint8 high[2] = { 0xE9, 'x' };
        bank.setProgramBytes (5, high, 2);
        EXPECT_EQ (bank.getProgramName (5), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9x")));
    }

    struct NameCase { const char* stored; const char* expectedBytes; };

    TEST (BankProgram, NamesAreStoredAsTwelveCodes)
    {
        const NameCase cases[] = {
            { "ABC", "ABC         " },
            { "TWENTY CHARACTERS!!!", "TWENTY CHARA" },
            { "caf\xc3\xa9", "caf         " },   // outside 20..159: a blank
        };

        for (const auto& c : cases)
        {
            Bank_Program bank ({}, false);
            bank.loadFactoryBank();
            bank.setProgramName (2, juce::String (juce::CharPointer_UTF8 (c.stored)));
            const auto program = bank.getProgram (2);

            for (int i = 0; i < 12; ++i)
                EXPECT_EQ ((char) program[i], c.expectedBytes[i]) << c.stored << " at " << i;
        }
    }

    // A program stored past the end of a short image lands in its own slot, not at the end.
    TEST (BankProgram, StoreBeyondAShortImagePadsWithZeros)
    {
        Bank_Program bank ({}, false);
        bank.setProgram (5, programOf (0x55));

        EXPECT_EQ (bank.getImageSize(), 6 * 316);
        EXPECT_EQ (bank.getProgram (5), programOf (0x55));
        EXPECT_EQ (bank.getProgram (0), programOf (0));
    }
}
