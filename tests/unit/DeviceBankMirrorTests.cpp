// The device-bank mirror as the bank view and its menus reach it: locked copies and changes, bank
// loads into each of the three banks, restoring factory banks, writing a program into a slot of
// the simulated synthesizer, and every mirror change racing with a bank receive on the MIDI input
// thread and the grid painting (meant for the ThreadSanitizer build as well).

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include "core/FactoryBanks.h"
#include "core/SysExPacking.h"
#include "library/GlsGrid.h"
#include "support/BankViewSupport.h"
#include "support/Markers.h"
#include "support/RecordingStateListener.h"
#include "support/Studio.h"
#include "support/TestPrograms.h"
#include "support/TestSupport.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    juce::MemoryBlock mirrorProgram (MidiCntrState& model, int n)
    {
        return model.copyMirrorPrograms (n, 1);
    }

    juce::MemoryBlock factoryProgram (bool secondModel, int n)
    {
        return juce::MemoryBlock (FactoryBanks::getImage (secondModel) + FactoryBanks::programsOffset + n * 316, 316);
    }

    //==========================================================================
    TEST (DeviceBankMirror, CopiesPadAShortMirrorWithZeros)
    {
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        ASSERT_TRUE (model.replaceMirrorPrograms (seeded (300, 0)));

        EXPECT_EQ (model.copyMirrorPrograms (0, 300), seeded (300, 0));
        EXPECT_EQ (model.copyMirrorPrograms (200, 100), seeded (100, 200));
        // Programs 250 to 349 are asked for, but the mirror ends at 299. Only 300 − 250 = 50
        // programs come back, which is 50 × 316 bytes.
        EXPECT_EQ (model.copyMirrorPrograms (250, 100).getSize(), 50u * 316) << "no program past 299";
        // A negative start reads from program 0, so one program from −5 equals seeded (1, 0).
        EXPECT_EQ (model.copyMirrorPrograms (-5, 1), seeded (1, 0));

        // This leaves an image of only 100 bytes, so every read below must pad program 0 with
        // zeros up to 316 bytes. Every program past the image comes back as 316 zeros.
        model.deviceBank->clearImage();
        model.deviceBank->setProgramBytes (0, static_cast<const juce::uint8*> (seeded (1, 9).getData()), 100);

        auto expected = juce::MemoryBlock (316, true);
        expected.copyFrom (seeded (1, 9).getData(), 0, 100);
        EXPECT_EQ (mirrorProgram (model, 0), expected);
        EXPECT_EQ (mirrorProgram (model, 299), juce::MemoryBlock (316, true));

        // The array is pre-filled with 0xee so that any entry the copy skips would show. Byte 12
        // of each program is its category, so entry 0 takes byte 12 of the written bytes and the
        // missing programs give 0.
        juce::uint8 categories[300];
        std::fill (std::begin (categories), std::end (categories), 0xee);
        model.copyMirrorCategories (categories);
        EXPECT_EQ (categories[0], static_cast<const juce::uint8*> (seeded (1, 9).getData())[12]);
        EXPECT_EQ (categories[1], 0);
        EXPECT_EQ (categories[299], 0);
        EXPECT_EQ (model.deviceBank->getImageSize(), 100) << "reading never grows the image";
    }

    TEST (DeviceBankMirror, ProgramBankLoadsIntoEachOfTheThreeBanks)
    {
        // Only banks 0 to 2 with a block of exactly 31600 bytes (100 programs × 316) are taken.
        // Bank 3, bank −1, a block one byte short and an empty block are all refused.
        struct Case { int bank; size_t size; bool taken; };
        const Case cases[] = { { 0, 31600, true }, { 1, 31600, true }, { 2, 31600, true },
                               { 3, 31600, false }, { -1, 31600, false }, { 2, 31599, false }, { 2, 0, false } };

        for (const auto& c : cases)
        {
            BrevixAudioProcessor processor;
            auto& model = processor.model;
            ASSERT_TRUE (model.replaceMirrorPrograms (seeded (300, 0)));

            auto block = seeded (100, 5000);
            // setSize with true zero-fills when it grows and cuts bytes when it shrinks. So the
            // same seeded block becomes 31600, 31599 or 0 bytes as the case asks.
            block.setSize (c.size, true);

            EXPECT_EQ (model.importMirrorBank (c.bank, block), c.taken) << c.bank;

            // Bank b covers programs 100 × b to 100 × b + 99. Only the taken bank holds the block.
            // Every other bank, and all three after a refusal, keep the seeded content at that
            // offset.
            for (int b = 0; b < 3; ++b)
                EXPECT_EQ (model.copyMirrorPrograms (100 * b, 100),
                           c.taken && b == c.bank ? block : seeded (100, 100 * b)) << "load into " << c.bank << ", bank " << b;

            // Whether the load is taken or refused, the image stays at its full size.
            EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize);
        }
    }

    TEST (DeviceBankMirror, WholeDataReplacesAllOrNothing)
    {
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        model.deviceBank->clearImage();

        // 94799 and 94801 sit one byte either side of 300 × 316 = 94800. No other length is taken
        // either, and an all-zero block is refused only because of its size.
        for (size_t size : { 0u, 316u, 94799u, 94801u, 112800u })
        {
            juce::MemoryBlock block (size, true);
            EXPECT_FALSE (model.replaceMirrorPrograms (block)) << size;
        }

        // The refused replaces left the cleared image untouched at size 0: a replace is all or
        // nothing.
        EXPECT_EQ (model.deviceBank->getImageSize(), 0);
        EXPECT_TRUE (model.replaceMirrorPrograms (seeded (300, 7)));
        EXPECT_EQ (model.getDeviceBankData(), seeded (300, 7));
    }

    TEST (DeviceBankMirror, RestoreFactoryBankOfTheMirrorsModel)
    {
        for (bool secondModel : { false, true })
        {
            BrevixAudioProcessor processor;
            auto& model = processor.model;
            // The bank is built for the chosen model, so the mirror's own model is the one the
            // restore must use below.
            model.deviceBank = std::make_unique<Bank_Program> (juce::String(), secondModel);
            ASSERT_TRUE (model.replaceMirrorPrograms (seeded (300, 0)));

            // The model menu has switched since: the mirror still takes its own model's programs.
            model.secondModel = ! secondModel;
            // Bank 2 is programs 200 to 299. They come from the factory image of the bank's model,
            // not from the model flag that was just flipped.
            ASSERT_TRUE (model.restoreMirrorBankFromFactory (2));

            // Banks 0 and 1 keep their seeded programs.
            EXPECT_EQ (model.copyMirrorPrograms (0, 200), seeded (200, 0));

            for (int n : { 200, 250, 299 })
                EXPECT_EQ (mirrorProgram (model, n), factoryProgram (secondModel, n)) << n;

            // Only bank numbers 0 to 2 restore. Any other number returns false and leaves the
            // image at full size.
            EXPECT_FALSE (model.restoreMirrorBankFromFactory (3));
            EXPECT_FALSE (model.restoreMirrorBankFromFactory (-1));
            EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize);
        }
    }

    TEST (DeviceBankMirror, CategoryAndNameOfOneSlot)
    {
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        loadCraftedMirror (model);

        model.setMirrorCategory (7, 2);
        EXPECT_EQ (model.copyMirrorPrograms (7, 1)[12], 2);
        // In the whole image, slot 7's category sits at 7 × 316 + 12 = 2224.
        EXPECT_EQ (model.getDeviceBankData()[7 * 316 + 12], 2) << "byte 7 x 316 + 12";

        // Slots 300 and −1 lie outside the mirror. They are ignored and the image keeps its size.
        model.setMirrorCategory (300, 2);
        model.setMirrorCategory (-1, 2);
        EXPECT_EQ (model.deviceBank->getImageSize(), Bank_Program::imageSize);

        EXPECT_EQ (model.mirrorProgramName (0), "BRASS/ST 0");
        // An out-of-range slot gives an empty name.
        EXPECT_EQ (model.mirrorProgramName (300), "");
    }

    //==========================================================================
    TEST (DeviceBankMirror, WriteToSlotStoresTheProgramInTheSynthesizer)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        // The listener records every state event, so the events of the write can be checked in
        // order.
        RecordingStateListener events (model);
        ASSERT_TRUE (model.portObject->isOutputOpen());

        // Program 4 goes into the edit buffer. It is then renamed through its first 12 bytes and
        // given category 5 at byte 12. The take and clearReceived throw away the load's events and
        // traffic, so the checks below see only the write.
        model.loadMirrorProgram (4);
        auto program = model.parameterTable.getProgramData();
        program.copyFrom ("NEW NAME    ", 0, 12);
        program[12] = 5;
        events.take();
        studio.synth->clearReceived();

        // Slot 122 holds something other than the edited program at this point. The equality that
        // follows therefore shows the write itself.
        EXPECT_TRUE (model.writeProgramToSlot (122, program));

        // The mirror, the edit buffer and the current number at once.
        EXPECT_EQ (mirrorProgram (model, 122), program);
        EXPECT_EQ ((int) model.parameterTable.value[1000], 122);
        EXPECT_EQ (model.parameterTable.getProgramData(), program);
        // The store is announced before the load.
        EXPECT_EQ (events.take(), (std::vector<StateEvent> { StateEvents::programStored, StateEvents::programLoaded }));

        // The synthesizer hears the program as its edit buffer, then the store into slot 123.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return studio.heardCount (0x11) == 1; }));
        ASSERT_TRUE (outputFlushed (studio.backend, *model.portObject)) << "and nothing after it";
        const auto heard = studio.synth->received();
        ASSERT_EQ (heard.size(), 2u);
        // The first message is the whole program sent as the edit buffer.
        EXPECT_EQ (heard[0].size(), 374u);
        EXPECT_EQ (heard[0][6], 0x40);
        // The slot goes out as two seven-bit bytes, low part first. 122 is below 128, so it is
        // 122, 0.
        EXPECT_EQ (heard[1], (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x11, 122, 0, 0xF7 }));

        const auto stored = studio.synth->program (122);
        EXPECT_EQ (juce::MemoryBlock (stored.data(), stored.size()), program);
        EXPECT_EQ (juce::String (reinterpret_cast<const char*> (stored.data()), 12), "NEW NAME    ");
        EXPECT_EQ (stored[12], 5);

        // Slots above 127 carry their high bits.
        model.writeProgramToSlot (299, program);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return studio.heardCount (0x11) == 2; }));
        // 299 = 2 × 128 + 43, so the slot bytes are 43, 2.
        EXPECT_EQ (studio.synth->received().back(), (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x11, 43, 2, 0xF7 }));

        // A slot outside the bank, or a block that is no program, writes nothing.
        const auto before = model.getDeviceBankData();
        // Slot 300 is past the bank, and 315 bytes is one short of a program. Both are refused
        // before anything is sent, so the store count stays 2 and the mirror is unchanged.
        EXPECT_FALSE (model.writeProgramToSlot (300, program));
        EXPECT_FALSE (model.writeProgramToSlot (5, juce::MemoryBlock (315, true)));
        ASSERT_TRUE (outputFlushed (studio.backend, *model.portObject));
        EXPECT_EQ (studio.heardCount (0x11), 2);
        EXPECT_EQ (model.getDeviceBankData(), before);
    }

    TEST (DeviceBankMirror, WriteWithTheOutputClosedChangesNothing)
    {
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        model.loadMirrorProgram (4);
        // The output is closed after the load, so program 4 is already the edit buffer and the
        // current number.
        model.portObject->closeDevice (false, model.portObject->selectedOutput);
        ASSERT_FALSE (model.portObject->isOutputOpen());

        auto program = model.parameterTable.getProgramData();
        program.copyFrom ("NEW NAME    ", 0, 12);
        const auto mirrorBefore = model.getDeviceBankData();
        const auto editBefore = model.parameterTable.getProgramData();
        // The listener is made after the load and the close, so only events from the write could
        // reach it.
        RecordingStateListener events (model);

        // With no output, the write fails and leaves the mirror, the edit buffer, the current
        // number (still 4) and the listeners all unchanged.
        EXPECT_FALSE (model.writeProgramToSlot (122, program));
        EXPECT_EQ (model.getDeviceBankData(), mirrorBefore) << "the slot keeps what the synthesizer holds";
        EXPECT_EQ (model.parameterTable.getProgramData(), editBefore);
        EXPECT_EQ ((int) model.parameterTable.value[1000], 4);
        EXPECT_TRUE (events.take().empty());
    }

    //==========================================================================
    // The mirror changed from every road at once: a bank receive on the MIDI input thread, the
    // menus' loads, restore, paste and category on the message thread, and the grid painting and
    // filtering from it. Every program stays whole (one writer's, never a mix).
    TEST (DeviceBankMirror, ChangesFromTheMenusAndTheInputThreadNeverRace)
    {
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        ASSERT_TRUE (model.replaceMirrorPrograms (seeded (300, 0)));

        // The grid reads the mirror while painting. Its bounds give it rows to draw, so painting
        // really touches the programs.
        GlsGrid grid (&processor);
        grid.configure (GlsGrid::bankViewRowHeight);
        grid.setBounds (0, 0, 336, 340);

        // Every writer's programs carry a category byte of 0..4, so the filter stays meaningful.
        const auto receivedProgram = [] (int n) { auto p = makeProgram (10000 + n); p[12] = (char) 1; return p; };

        model.storeByNumber = true;     // a bank receive whose requests go nowhere (no output open)
        model.transferRunning = false;

        std::atomic<bool> stop { false };
        std::atomic<int> dumpsFed { 0 };

        std::thread input ([&]
        {
            // The loop feeds dumps until told to stop, and never fewer than 600. That is at least
            // two passes over every slot 0 to 299.
            for (int i = 0; ! stop || i < 600; ++i)
            {
                const int n = i % 300;
                const auto dump = makeProgramDump (receivedProgram (n), n);
                juce::Array<juce::uint8> message (static_cast<const juce::uint8*> (dump.getData()), (int) dump.getSize());
                // This writes a whole received program into the mirror from the input thread.
                model.handleProgramDump (message);
                ++dumpsFed;
            }
        });

        auto allPrograms = seeded (300, 20000);
        auto hundred = seeded (100, 30000);

        // Each round reaches the mirror once through every message-thread road, interleaved with
        // the dumps.
        for (int round = 0; round < 40; ++round)
        {
            model.replaceMirrorPrograms (allPrograms);
            model.importMirrorBank (round % 3, hundred);
            model.restoreMirrorBankFromFactory ((round + 1) % 3);

            auto pasted = makeProgram (40000 + round);
            model.applyReceivedProgram (true, (round * 7) % 300, pasted);
            model.setMirrorCategory ((round * 11) % 300, 3);

            grid.setFilter (round % 2, 1);
            grid.setScrollPosition (round * 5);
            paintToImage (grid);
            // Whole-bank copies and name reads race with the writers as readers.
            juce::ignoreUnused (model.copyMirrorPrograms (0, 300), model.mirrorProgramName (round));
        }

        stop = true;
        input.join();
        // The loop condition alone guarantees at least 600 dumps once the thread has joined.
        EXPECT_GE (dumpsFed.load(), 600);

        // Each program is whole: one of the writers' programs (a category set alone is allowed).
        const auto image = model.getDeviceBankData();
        ASSERT_EQ (image.getSize(), (size_t) Bank_Program::imageSize);

        for (int n = 0; n < 300; ++n)
        {
            juce::MemoryBlock p (static_cast<const char*> (image.getData()) + n * 316, 316);
            // The category byte is zeroed on both sides. setMirrorCategory may have changed it
            // alone, and the writers give it different values.
            p[12] = 0;

            bool whole = false;

            // The candidates are the input thread's program for slot n, program n of the
            // whole-bank replace, and program n % 100 of the 100-program import. The last is the
            // factory program of the bank's own model.
            for (const auto& candidate : { receivedProgram (n), makeProgram (20000 + n),
                                           makeProgram (30000 + n % 100), factoryProgram (model.deviceBank->secondModel, n) })
            {
                auto c = candidate;
                c[12] = 0;
                whole = whole || c == p;
            }

            // A pasted program may land in any slot, so every round's pasted program is tried as
            // well.
            for (int round = 0; round < 40 && ! whole; ++round)
            {
                auto c = makeProgram (40000 + round);
                c[12] = 0;
                whole = c == p;
            }

            EXPECT_TRUE (whole) << "program " << n << " is a mix";
        }
    }
}
