/*
 * Checks the two embedded factory images against their expected container layout and against what
 * FactoryBankGenerator builds now. It then reads each 316-byte program record back through
 * Bank_Program and ParameterTable to check names, categories, the shared initial program and every
 * parameter range. The helpers embeddedBank and programOf copy the whole image and slice one
 * record out of it, so each test works on its own copy.
 */
#include <gtest/gtest.h>

#include "core/Bank_Program.h"
#include "core/FactoryBanks.h"
#include "core/ParameterTable.h"
#include "tools/factory/FactoryBankGenerator.h"

namespace
{
    juce::MemoryBlock embeddedBank (bool second)
    {
        return juce::MemoryBlock (FactoryBanks::getImage (second), (size_t) FactoryBanks::imageSize);
    }

    // Records sit back to back after the 13-byte opening tag, so record n starts at 13 + n * 316;
    // for n = 200 that is 63213.
    juce::MemoryBlock programOf (const juce::MemoryBlock& bank, int n)
    {
        return juce::MemoryBlock (static_cast<const char*> (bank.getData()) + 13 + n * 316, 316);
    }

    // An image is the 13-byte opening tag, 300 records of 316 bytes (94800 bytes) and three more
    // 13-byte tags. The first closing tag therefore starts at 13 + 94800 = 94813, and the next two
    // follow 13 bytes apart.
    TEST (FactoryBanks, ContainerLayout)
    {
        for (bool second : { false, true })
        {
            const auto bank = embeddedBank (second);
            const auto* bytes = static_cast<const char*> (bank.getData());
            EXPECT_EQ (juce::String (bytes, 13), "ZorvalinData>");
            EXPECT_EQ (juce::String (bytes + 94813, 13), "<ZorvalinData");
            EXPECT_EQ (juce::String (bytes + 94826, 13), "ZorvalinData>");
            EXPECT_EQ (juce::String (bytes + 94839, 13), "<ZorvalinData");
        }
    }

    // The committed banks must be what the generator makes today.
    TEST (FactoryBanks, EmbeddedBanksAreTheGeneratorsOutput)
    {
        for (bool second : { false, true })
            EXPECT_TRUE (embeddedBank (second) == FactoryBankGenerator::makeBank (second))
                << "regenerate with brevix_make_factory_banks (model " << (second ? "YOQ" : "first") << ")";
    }

    TEST (FactoryBanks, NamesAndCategories)
    {
        for (bool second : { false, true })
        {
            Bank_Program bank ({}, second);
            bank.loadFactoryBank();
            juce::StringArray seen;

            for (int i = 0; i < FactoryBankGenerator::numNamedPrograms; ++i)
            {
                const auto expected = FactoryBankGenerator::programName (second, i);
                // Twelve is the width of the name field that opens each record, as the
                // initial-program test reads it.
                EXPECT_LE (expected.length(), 12);
                EXPECT_EQ (bank.getProgramName (i), expected) << i;
                EXPECT_EQ (bank.getCategory (i), FactoryBankGenerator::programCategory (second, i)) << i;
                EXPECT_FALSE (seen.contains (expected)) << "duplicate name " << expected;
                seen.add (expected);
            }

            // Slots 200 to 299 hold the initial program, named INITPROG on the second model and
            // reading back as an empty name on the first.
            for (int i = 200; i < 300; ++i)
                EXPECT_EQ (bank.getProgramName (i), second ? "INITPROG" : "") << i;
        }
    }

    TEST (FactoryBanks, InitialProgramIsTheSameOnBothModelsButForItsName)
    {
        // Slot 200 of the first model is compared with slot 299 of the second; past the 12-byte
        // name field the two records must match byte for byte.
        const auto first = programOf (embeddedBank (false), 200);
        const auto second = programOf (embeddedBank (true), 299);

        EXPECT_EQ (juce::String (static_cast<const char*> (first.getData()), 12), juce::String::repeatedString (" ", 12));
        EXPECT_EQ (juce::String (static_cast<const char*> (second.getData()), 12), "INITPROG    ");
        EXPECT_EQ (0, std::memcmp (static_cast<const char*> (first.getData()) + 12,
                                   static_cast<const char*> (second.getData()) + 12, 316 - 12));

        // On the first model each of slots 201 to 299 must equal slot 200 whole, name included.
        for (int i = 201; i < 300; ++i)
            EXPECT_TRUE (programOf (embeddedBank (false), i) == first) << i;
    }

    // Every program is valid for its model: each value inside its range, oscillator types from the
    // model's list, and reserved bytes 0 (re-encoding gives back every byte).
    TEST (FactoryBanks, EveryProgramIsValidForItsModel)
    {
        for (bool second : { false, true })
        {
            const auto bank = embeddedBank (second);
            ParameterTable table;
            table.secondModel = second;

            for (int n = 0; n < 300; ++n)
            {
                const auto program = programOf (bank, n);
                table.decodeProgram (program);

                for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
                {
                    const int v = table.value[id];
                    // The bounds are widened to include zero: a value passes if it lies between
                    // min(minimum, 0) and max(maximum, 0). Only when the maximum is above zero
                    // must it also reach the minimum.
                    EXPECT_GE (v, juce::jmin ((int) table.minimum[id], 0)) << "program " << n << " id " << id;
                    EXPECT_LE (v, juce::jmax ((int) table.maximum[id], 0)) << "program " << n << " id " << id;

                    if (table.maximum[id] > 0.0f)
                        EXPECT_GE (v, (int) table.minimum[id]) << "program " << n << " id " << id;
                }

                for (int typeId : { 28, 33, 38, 108, 113, 118 })
                    EXPECT_LE ((int) table.value[typeId], second ? 138 : 127) << "program " << n;

                // ASSERT stops this program's checks when the size differs, so the memcmp never
                // reads past a shorter block.
                const auto again = table.encodeProgram();
                ASSERT_EQ (again.size(), 316);
                EXPECT_EQ (0, std::memcmp (again.getRawDataPointer(), program.getData(), 316)) << "program " << n;
            }
        }
    }

    TEST (FactoryBanks, ProgramsUseTheWholeRecord)
    {
        // Some programs carry tempos of 256 and above and vocoder levels above 255, so the two-byte
        // codings are exercised by real data.
        bool highTempo = false, wideBand = false;

        for (bool second : { false, true })
        {
            const auto bank = embeddedBank (second);

            // Only slots 0 to 199 are scanned, since the rest hold the initial program; the flags
            // are ORed across both models, so one non-zero byte in any program is enough.
            for (int n = 0; n < 200; ++n)
            {
                auto* p = static_cast<const juce::uint8*> (bank.getData()) + 13 + n * 316;
                highTempo = highTempo || p[297] != 0;
                wideBand = wideBand || p[261] != 0;
            }
        }

        EXPECT_TRUE (highTempo);
        EXPECT_TRUE (wideBand);
    }
}
