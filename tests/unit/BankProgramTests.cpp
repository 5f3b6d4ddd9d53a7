/*
 * Tests the program bank that holds the synthesizer's 300 programs of 316 bytes each, plus the
 * single-program holder. The bank can be filled in three ways: from the factory image, as a raw
 * 94800-byte image, or as 300 program dumps (300 × 376 = 112800 bytes). It can also take one bank
 * of 100 programs (31600 bytes) at a time. An import of any other size leaves it unchanged. Each
 * program's first 12 bytes are its name and byte 12 is its category. Names are read without zeros
 * and trailing blanks, and written as twelve codes.
 */
#include <gtest/gtest.h>

#include "core/Bank_Program.h"
#include "core/FactoryBanks.h"
#include "support/TestPrograms.h"
#include "tools/factory/FactoryBankGenerator.h"

namespace
{
    // A whole 316-byte program with every byte set to fill.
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
        // Slot 300 is past the end and gives an empty program, while slot -1 gives program 0.
        EXPECT_TRUE (bank.getProgram (300).isEmpty());
        EXPECT_EQ (bank.getProgram (-1), programOf (1));
        // getProgramBlock of a slot past the end gives 316 zero bytes, not an empty block.
        EXPECT_EQ (bank.getProgramBlock (300), juce::MemoryBlock (316, true));
        EXPECT_EQ (bank.getImageSize(), Bank_Program::imageSize);
    }

    TEST (BankProgram, NamesAreReadWithoutZerosAndTrailingBlanks)
    {
        Bank_Program bank ({}, false);
        juce::HeapBlock<juce::uint8> empty ((size_t) Bank_Program::imageSize, true);
        bank.setImage (empty);

        // Twelve name bytes: a zero in the middle is skipped and the trailing blanks are dropped,
        // so the name reads "ABCD".
        const juce::uint8 name[12] = { 'A', 'B', 0, 'C', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ' };
        bank.setProgramBytes (4, name, 12);
        EXPECT_EQ (bank.getProgramName (4), "ABCD");
        EXPECT_EQ (bank.getProgramName (300), "");

        // 0xE9 is read as one character and comes back as the two-byte UTF-8 form of é.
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

        // Storing slot 5 in an empty bank grows the image to 6 × 316 = 1896 bytes, with slots 0 to
        // 4 zero-filled.
        EXPECT_EQ (bank.getImageSize(), 6 * 316);
        EXPECT_EQ (bank.getProgram (5), programOf (0x55));
        EXPECT_EQ (bank.getProgram (0), programOf (0));
    }

    // count programs built from consecutive seeds, joined as one raw image of count × 316 bytes.
    juce::MemoryBlock seededPrograms (int count, int firstSeed)
    {
        juce::MemoryBlock all;

        for (int i = 0; i < count; ++i)
            all.append (brevix::test::makeProgram (firstSeed + i).getData(), 316);

        return all;
    }

    juce::MemoryBlock slot (const Bank_Program& bank, int n)
    {
        return bank.getProgramBlock (n);
    }

    TEST (BankProgram, ImportAllProgramsFromImageOrDumps)
    {
        Bank_Program bank ({}, false);
        bank.loadFactoryBank();
        bank.importAllPrograms (seededPrograms (300, 1000));
        EXPECT_EQ (slot (bank, 0), brevix::test::makeProgram (1000));
        EXPECT_EQ (slot (bank, 299), brevix::test::makeProgram (1299));

        juce::MemoryBlock dumps;

        for (int i = 0; i < 300; ++i)
        {
            // Each dump carries its own program number, so a dump is stored at that number.
            auto dump = brevix::test::makeProgramDump (brevix::test::makeProgram (i), i);

            if (i == 7)
                dump[6] = 0x10;   // damaged

            dumps.append (dump.getData(), dump.getSize());
        }

        bank.importAllPrograms (dumps);
        EXPECT_EQ (slot (bank, 0), brevix::test::makeProgram (0));
        EXPECT_EQ (slot (bank, 7), brevix::test::makeProgram (1007)) << "a damaged dump leaves its slot alone";
        EXPECT_EQ (slot (bank, 8), brevix::test::makeProgram (8));
        EXPECT_EQ (slot (bank, 299), brevix::test::makeProgram (299));
        EXPECT_EQ (bank.getImageSize(), Bank_Program::imageSize);
    }

    TEST (BankProgram, ImportsOfOtherSizesChangeNothing)
    {
        Bank_Program bank ({}, false);
        bank.loadFactoryBank();
        const auto before = bank.getImageData();

        // 94799/94801 sit around the raw image size, and 112799/112801 around 300 dumps of 376
        // bytes; none of them is taken.
        for (size_t size : { 0u, 316u, 94799u, 94801u, 112799u, 112801u })
            bank.importAllPrograms (juce::MemoryBlock (size, true));

        // A hundred-program import needs exactly 31600 bytes and a bank index of 0 to 2, so 3 and
        // -1 are refused.
        bank.importHundredPrograms (1, juce::MemoryBlock (31599, true));
        bank.importHundredPrograms (1, juce::MemoryBlock (31601, true));
        bank.importHundredPrograms (3, juce::MemoryBlock (31600, true));
        bank.importHundredPrograms (-1, juce::MemoryBlock (31600, true));
        EXPECT_EQ (bank.getImageData(), before);
        EXPECT_EQ (bank.getImageSize(), Bank_Program::imageSize) << "no bank past the third grows the image";
    }

    TEST (BankProgram, ImportHundredReplacesOneBankOnly)
    {
        Bank_Program bank ({}, false);
        bank.importAllPrograms (seededPrograms (300, 0));
        // Bank index 2 covers slots 200 to 299, so slot 199 keeps seed 199.
        bank.importHundredPrograms (2, seededPrograms (100, 5000));

        EXPECT_EQ (slot (bank, 199), brevix::test::makeProgram (199));
        EXPECT_EQ (slot (bank, 200), brevix::test::makeProgram (5000));
        EXPECT_EQ (slot (bank, 299), brevix::test::makeProgram (5099));
    }

    TEST (BankProgram, Categories)
    {
        Bank_Program bank ({}, false);
        bank.loadFactoryBank();
        bank.setCategory (10, 6);
        EXPECT_EQ (bank.getCategory (10), 6);
        // The category is byte 12 of the program.
        EXPECT_EQ (bank.getProgram (10)[12], 6);
        EXPECT_EQ (bank.getCategory (300), 0);
    }

    TEST (WUJProgram, NewHolderCarriesTheFactoryPrograms)
    {
        WUJ_Program holder;
        // 63200 bytes, that is 200 programs of 316.
        EXPECT_EQ (holder.getRawData().size(), 63200);

        const auto* factory = FactoryBanks::getImage (false) + FactoryBanks::programsOffset;
        // A new holder carries factory program 1, which starts 316 bytes past programsOffset, and
        // its category is that program's byte 12.
        EXPECT_EQ (holder.getCategory(), factory[316 + 12]);
        EXPECT_EQ (holder.getRawData()[0], factory[316]);

        EXPECT_EQ (holder.getName(), FactoryBankGenerator::programName (false, 1).paddedRight (' ', 12));

        const auto programs = factoryProgramsForHolder();
        // 63516 = 201 × 316 bytes, compared byte for byte with the factory image from
        // programsOffset on.
        EXPECT_EQ (programs.size(), 63516);
        EXPECT_EQ (0, std::memcmp (programs.getRawDataPointer(), factory, 63516));
    }

    TEST (WUJProgram, SetDataTakesOnlyWholePrograms)
    {
        WUJ_Program holder;
        // 315 bytes is not a whole program, so the holder keeps its 63200 bytes.
        holder.setData (juce::MemoryBlock (315, true));
        EXPECT_EQ (holder.getRawData().size(), 63200);

        const auto program = brevix::test::makeProgram (3);
        holder.setData (program);
        EXPECT_EQ (holder.getData(), program);

        juce::Array<juce::uint8> longer;
        longer.insertMultiple (0, 9, 400);
        // setDataUpTo316 keeps only the first 316 of 400 bytes.
        holder.setDataUpTo316 (longer);
        EXPECT_EQ (holder.getRawData().size(), 316);

        juce::Array<juce::uint8> shorter;
        shorter.insertMultiple (0, 9, 10);
        holder.setDataUpTo316 (shorter);
        // A 10-byte input is padded with zeros, which makes byte 10 and the category byte 12 both
        // 0.
        EXPECT_EQ (holder.getData()[10], 0);
        EXPECT_EQ (holder.getCategory(), 0);
    }

    TEST (WUJProgram, NamesReadAndWritten)
    {
        WUJ_Program holder;
        juce::MemoryBlock program (316, true);
        std::memcpy (program.getData(), "PAD", 3);
        // Byte 3 holds a code that both getName and name show as 'A'.
        program[3] = 0x0D;
        std::memcpy (static_cast<char*> (program.getData()) + 4, "STRINGS ", 8);
        holder.setData (program);

        EXPECT_EQ (holder.getName(), "PADASTRINGS ");
        EXPECT_EQ (holder.name, "PADASTRINGS ");

        holder.setName (juce::String (juce::CharPointer_UTF8 ("Br\xc3\xa4ss")));
        // The name field keeps the ä padded to 12, but the stored byte is a blank, so getName
        // reads "Br ss".
        EXPECT_EQ (holder.name, juce::String (juce::CharPointer_UTF8 ("Br\xc3\xa4ss       ")));
        EXPECT_EQ (holder.getData()[2], ' ');
        EXPECT_EQ (holder.getName(), "Br ss       ");
    }
}
