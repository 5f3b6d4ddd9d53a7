// The preset-bank page edits the host's program list on the message thread while the host saves
// the state and reads and names programs on a thread of its own, and the MIDI input thread stores
// received programs in the device-bank mirror that the page copies from. Every preset stays whole,
// and (in the ThreadSanitizer build) no read or write of either bank goes without the device lock.

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include "core/FactoryBanks.h"
#include "support/LibraryRig.h"
#include "support/MidiRig.h"
#include "support/TestPrograms.h"
#include "support/TestSupport.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    constexpr int mirrorSeed = 0, importSeed = 5000, receivedSeed = 9000;

    // The programs a preset slot may hold in these tests: the factory's, the mirror's first, one the
    // input thread received into the mirror, or the imported bank's.
    struct WholePrograms
    {
        explicit WholePrograms (bool secondModel)
        {
            const auto* factory = FactoryBanks::getImage (secondModel) + FactoryBanks::programsOffset;
            candidates.push_back (juce::MemoryBlock (factory, Bank_Program::imageSize));

            for (int seed : { mirrorSeed, importSeed, receivedSeed })
                candidates.push_back (seeded (300, seed));
        }

        bool contains (int n, const juce::uint8* program) const
        {
            for (const auto& bank : candidates)
                if (std::memcmp (program, static_cast<const juce::uint8*> (bank.getData()) + n * 316, 316) == 0)
                    return true;

            return false;
        }

        std::vector<juce::MemoryBlock> candidates;
    };

    // The MIDI input thread storing a bank receive's dumps in the mirror, until told to stop.
    struct ReceivingInput
    {
        explicit ReceivingInput (MidiCntrState& m) : model (m)
        {
            model.storeByNumber = true;     // a receive whose requests go nowhere (no output open)
            model.transferRunning = false;

            for (int n = 0; n < 300; ++n)
            {
                const auto dump = makeProgramDump (makeProgram (receivedSeed + n), n);
                dumps.emplace_back (static_cast<const juce::uint8*> (dump.getData()), (int) dump.getSize());
            }

            thread = std::thread ([this]
            {
                for (int i = 0; ! stop; ++i)
                {
                    model.handleProgramDump (dumps[(size_t) (i % 300)]);
                    model.storeByNumber = true;
                    std::this_thread::yield();
                }
            });
        }

        ~ReceivingInput()
        {
            stop = true;
            thread.join();
        }

        MidiCntrState& model;
        std::vector<juce::Array<juce::uint8>> dumps;
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    //==========================================================================
    TEST (LibraryThreads, WholeBankLoadsNeverTearAPresetTheHostSaves)
    {
        PageRig rig;
        auto& processor = rig.processor;
        const bool secondModel = processor.model.secondModel;
        ASSERT_TRUE (processor.model.replaceMirrorPrograms (seeded (300, mirrorSeed)));

        Bank_Program imported ({}, secondModel);
        imported.importAllPrograms (seeded (300, importSeed));

        const WholePrograms whole (secondModel);
        ReceivingInput input (processor.model);
        std::atomic<bool> stop { false };
        std::atomic<int> saves { 0 }, tornSlot { -1 };

        std::thread host ([&]
        {
            juce::MemoryBlock chunk;

            while (! stop)
            {
                processor.getStateInformation (chunk);
                const auto* presets = static_cast<const juce::uint8*> (chunk.getData()) + BrevixAudioProcessor::bankHeaderSize;

                for (int n = 0; n < 300; ++n)
                    if (! whole.contains (n, presets + n * 316))
                        tornSlot = n;

                juce::ignoreUnused (processor.getProgramName (saves % 300));
                ++saves;
            }
        });

        for (int round = 0; round < 20; ++round)
        {
            ScriptedModal modal;
            modal.answerMenu (Plugin_Bank::loadDeviceBankItem);
            press (rig.button (Plugin_Bank::loadId));
            paintToImage (*rig.page.presetList);

            rig.page.presetList->copyBankFrom (imported);
            paintToImage (*rig.page.presetList);
        }

        EXPECT_TRUE (waitUntil ([&] { return saves >= 20; }, 60000));

        stop = true;
        host.join();
        EXPECT_EQ (tornSlot.load(), -1) << "a saved preset is a mix of two programs";
    }

    // Renames, set-current and selections on the page while the host names programs and saves
    // the state: nothing more to check than that none of it races.
    TEST (LibraryThreads, RenameAndSetCurrentNeverRaceTheHost)
    {
        PageRig rig;
        auto& processor = rig.processor;
        auto& page = rig.page;
        std::atomic<bool> stop { false };
        std::atomic<int> calls { 0 };

        std::thread host ([&]
        {
            juce::MemoryBlock chunk;

            for (int i = 0; ! stop || i < 20; ++i)
            {
                processor.getStateInformation (chunk);
                juce::ignoreUnused (processor.getProgramName (i % 300));
                processor.changeProgramName (200 + i % 50, "HOST " + juce::String (i));
                ++calls;
            }
        });

        for (int round = 0; round < 30; ++round)
        {
            const int n = (round * 7) % 100;
            page.presetList->selectRow (n);

            page.renameSelected();
            page.textInput->textField->setText ("LIB " + juce::String (round));
            page.textAccepted (Plugin_Bank::renameId, n);

            page.openSetCurrentPanel();
            page.setCurrentPanel->nameEditor->setText ("SET " + juce::String (round));
            page.setCurrentAccepted (100 + n);

            paintToImage (*page.presetList);
        }

        stop = true;
        host.join();
        EXPECT_GE (calls.load(), 20);
        EXPECT_EQ (processor.getProgramName (100 + (29 * 7) % 100), "SET 29");
    }
}
