/*
 * Checks how BrevixAudioProcessor writes and reads its host state chunks. A bank chunk is a
 * 24-byte header, 300 presets of 316 bytes, a 316-byte edit buffer and one byte for the current
 * program, 95141 bytes in all. A program chunk is a 28-byte header and one 316-byte program, 344
 * bytes in all. The restore tests fill a source instance, take its chunk and apply it to a fresh
 * target. A RecordingStateListener is attached to the target's model before the restore, so it
 * sees what the restore reports. Other tests cut chunks short, corrupt their headers, or count
 * allocations while saving.
 */
#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/RecordingStateListener.h"

using brevix::test::RecordingStateListener;

namespace
{
    // Returns a new block each time, so a test can cut or patch its copy without touching the
    // instance.
    juce::MemoryBlock bankChunkOf (BrevixAudioProcessor& processor)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }

    // Writes 316 bytes counting up from seed. The cast wraps them modulo 256, so seed 1 gives 1,
    // 2, … 255, 0, 1 and so on.
    void fillPreset (Bank_Program& bank, int n, juce::uint8 seed)
    {
        juce::Array<juce::uint8> program;

        for (int i = 0; i < 316; ++i)
            program.add ((juce::uint8) (seed + i));

        bank.setProgram (n, program);
    }

    // Checks where each part of the bank chunk sits, using the formula 24 + n * 316 for preset n.
    TEST (StateChunks, BankChunkLayout)
    {
        BrevixAudioProcessor processor;
        fillPreset (*processor.model.presetBank, 0, 1);
        fillPreset (*processor.model.presetBank, 299, 7);
        // The last byte of the chunk holds this value, at offset 24 + 94800 + 316 = 95140.
        processor.model.currentProgram = 42;

        const auto chunk = bankChunkOf (processor);
        ASSERT_EQ (chunk.getSize(), 95141u);

        auto* bytes = static_cast<const juce::uint8*> (chunk.getData());
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 24), "Vrd9BrevixBankVersion100");
        EXPECT_EQ (bytes[24], 1);
        // This is the last byte of preset 0: seed 1 plus 315.
        EXPECT_EQ (bytes[24 + 315], (juce::uint8) (1 + 315));
        // Preset 299 starts at offset 24 + 299 * 316 = 94508 and begins with its seed.
        EXPECT_EQ (bytes[24 + 299 * 316], 7);
        EXPECT_EQ (bytes[95140], 42);
    }

    TEST (StateChunks, ProgramChunkLayout)
    {
        BrevixAudioProcessor processor;
        juce::MemoryBlock chunk;
        processor.getCurrentProgramStateInformation (chunk);
        ASSERT_EQ (chunk.getSize(), 344u);
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) chunk.getData(), 28), "Vrd9BrevixSettingsVersion100");

        juce::MemoryBlock made;
        // A zero-filled 316-byte program gives the same 344-byte shape as the processor's own
        // program chunk.
        BrevixAudioProcessor::makeProgramChunk (juce::MemoryBlock (316, true), made);
        EXPECT_EQ (made.getSize(), 344u);
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) made.getData(), 28), "Vrd9BrevixSettingsVersion100");
    }

    // current is the value saved; restored is what the fresh target should report afterwards.
    struct CurrentProgramCase { int current; int restored; };

    // The current program is one byte; it is read back unsigned so 128..255 survive a reload.
    TEST (StateChunks, BankChunkRestoresIntoAFreshInstance)
    {
        // The value 299 is saved as its low byte, 43. The edit buffer here is an edited copy of
        // preset 77, so it matches neither preset 43 nor preset 299. The fresh target is not on
        // 299 either, so 43 stands.
        const CurrentProgramCase cases[] = { { 0, 0 }, { 127, 127 }, { 128, 128 }, { 255, 255 }, { 299, 43 } };

        for (const auto& c : cases)
        {
            BrevixAudioProcessor source;
            fillPreset (*source.model.presetBank, 3, 11);
            // The name is stored in the bank, not the edit buffer, so it must come back through
            // the preset image.
            source.model.presetBank->setProgramName (250, "RESTORED");

            // An edit buffer of its own: preset 77 with one value changed.
            source.changeProgramName (77, "EDITED");
            source.model.parameterTable.setValue (47, 5);
            // This is set directly, without loading a preset. So the edit buffer keeps preset 77's
            // edited content.
            source.model.currentProgram = c.current;
            const auto chunk = bankChunkOf (source);

            BrevixAudioProcessor target;
            // Attached before the restore so that the events of the restore itself are recorded.
            RecordingStateListener listener (target.model);
            target.setStateInformation (chunk.getData(), (int) chunk.getSize());

            EXPECT_EQ ((int) target.model.currentProgram, c.restored) << c.current;
            EXPECT_EQ (target.getProgramName (250), "RESTORED");
            EXPECT_EQ (target.model.presetBank->getImageData(), source.model.presetBank->getImageData()) << "all 300 presets";
            EXPECT_EQ (target.model.parameterTable.encodeProgram(), source.model.parameterTable.encodeProgram()) << "the edit buffer";
            EXPECT_EQ ((int) target.model.parameterTable.value[47], 5);
            // Exactly one event is expected for a whole bank restore, whatever the current program
            // was.
            EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x40000000 })) << c.current;
            // The restored instance saves a full-size chunk again.
            EXPECT_EQ (bankChunkOf (target).getSize(), 95141u);
        }
    }

    // Programs 256..299 are stored as their low byte; the host's selection before the restore, or
    // else the edit buffer, tells which was meant. The chunk's size and layout stay as they are.
    TEST (StateChunks, ProgramsAbove255ComeBackWhenTheHostOrTheEditBufferTellsThem)
    {
        enum Edit { none, value, valueAndName };
        // twins makes preset b a copy of b + 256. hostSelects is -1 when the host selects nothing
        // before the restore.
        struct Case { const char* name; int current; Edit edit; bool twins; int hostSelects; int restored; };

        const Case cases[] = {
            { "299 as saved", 299, none, false, -1, 299 },
            { "256 as saved", 256, none, false, -1, 256 },
            { "43 as saved", 43, none, false, -1, 43 },
            { "299 edited since, same name", 299, value, false, -1, 299 },
            { "299 edited and renamed", 299, valueAndName, false, -1, 43 },
            { "299 and 43 alike", 299, none, true, -1, 43 },
            { "299 and 43 alike, edited", 299, value, true, -1, 43 },
            { "255 stays", 255, none, false, -1, 255 },
            // A host that selects the program (effSetProgram) before it hands over the chunk.
            { "host selected 299, edited and renamed", 299, valueAndName, false, 299, 299 },
            { "host selected 299, twins", 299, none, true, 299, 299 },
            { "host selected another, edited and renamed", 299, valueAndName, false, 5, 43 },
            { "host selected 43", 43, valueAndName, false, 43, 43 },
        };

        for (const auto& c : cases)
        {
            BrevixAudioProcessor source;
            auto& bank = *source.model.presetBank;
            // This fills the low preset b with seed-21 bytes. For currents above 255, that makes
            // presets b and b + 256 differ unless twins copies one over the other.
            fillPreset (bank, c.current & 0xFF, 21);

            // Loads the preset into the edit buffer and makes it current.
            source.changeProgramName (c.current, "SAVED ON " + juce::String (c.current));

            if (c.twins)
                bank.setProgram (c.current & 0xFF, bank.getProgram (c.current));

            if (c.edit != none)
                source.model.parameterTable.setValue (47, (int) source.model.parameterTable.value[47] == 5 ? 6 : 5);

            if (c.edit == valueAndName)
                for (int i = 0; i < 12; ++i)                 // ids 0..11 are the name's characters
                    source.model.parameterTable.setValue (i, "MY OWN      "[i]);

            const auto chunk = bankChunkOf (source);
            ASSERT_EQ (chunk.getSize(), 95141u);
            // Only the low byte is saved: 299 and 43 both write 43, and 256 writes 0.
            EXPECT_EQ (static_cast<const juce::uint8*> (chunk.getData())[95140], (juce::uint8) (c.current & 0xFF)) << c.name;

            BrevixAudioProcessor target;

            // The host's selection is made on the target before the chunk arrives. That is the
            // only order these cases cover.
            if (c.hostSelects >= 0)
                target.setCurrentProgram (c.hostSelects);

            target.setStateInformation (chunk.getData(), (int) chunk.getSize());
            EXPECT_EQ (target.getCurrentProgram(), c.restored) << c.name;
            // Whatever program number is chosen, the edit buffer itself must come back unchanged.
            EXPECT_EQ (target.model.parameterTable.encodeProgram(), source.model.parameterTable.encodeProgram()) << c.name;
        }
    }

    // The restored edit buffer, when it is exactly one of the presets b and b + 256, names the
    // program, whatever the instance sat on before; the instance's b + 256 counts only when the
    // edit buffer is neither (or both), and then the name. Chunks are built byte by byte from
    // the factory bank, where 4 and 260, 43 and 299 differ.
    TEST (StateChunks, AnEditBufferThatIsExactlyOnePresetNamesTheProgram)
    {
        enum Edit { presetLow, presetHigh, editedHigh, editedLow, renamedHigh };
        struct Case { const char* name; int byte; Edit edit; bool twins; int instanceOn; int restored; };

        const Case cases[] = {
            { "on 260, a state of preset 4 as it is", 4, presetLow, false, 260, 4 },
            { "on 260, a state of preset 260 as it is", 4, presetHigh, false, 260, 260 },
            { "on 5, a state of preset 260 as it is", 4, presetHigh, false, 5, 260 },
            { "on 43, a state of preset 43 as it is", 43, presetLow, false, 43, 43 },
            { "on 299, a state of preset 43 as it is", 43, presetLow, false, 299, 43 },
            { "on 299, a state of 299 edited since", 43, editedHigh, false, 299, 299 },
            { "on 299, a state of 299 edited and renamed", 43, renamedHigh, false, 299, 299 },
            { "on 5, a state of 299 edited since", 43, editedHigh, false, 5, 299 },
            { "on 5, a state of 299 edited and renamed", 43, renamedHigh, false, 5, 43 },
            { "on 260, a state of 4 edited since: neither, the instance's choice", 4, editedLow, false, 260, 260 },
            { "on 5, a state of 4 edited since", 4, editedLow, false, 5, 4 },
            { "on 299, 43 and 299 alike", 43, presetLow, true, 299, 299 },
            { "on 5, 43 and 299 alike", 43, presetLow, true, 5, 43 },
        };

        // This is the offset of the edit buffer, after the 24-byte header and the 300 presets.
        constexpr int editBufferAt = BrevixAudioProcessor::bankHeaderSize + Bank_Program::imageSize;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            BrevixAudioProcessor source;
            auto& bank = *source.model.presetBank;
            const int high = c.byte + 256;
            // The factory presets b and b + 256 must differ. Otherwise an exact match could not
            // tell them apart.
            ASSERT_NE (bank.getProgram (c.byte), bank.getProgram (high));

            if (c.twins)
                bank.setProgram (c.byte, bank.getProgram (high));

            // The chunk is taken before any edit, so its bank part keeps the factory presets (or
            // the twins).
            auto chunk = bankChunkOf (source);
            // The edit buffer starts from a copy of preset b or of b + 256, as the case says.
            auto edit = bank.getProgram (c.edit == presetLow || c.edit == editedLow ? c.byte : high);

            if (c.edit == editedLow || c.edit == editedHigh || c.edit == renamedHigh)
                edit.set (200, (juce::uint8) (edit[200] ^ 1));

            if (c.edit == renamedHigh)
                edit.set (0, (juce::uint8) (edit[0] == 'Q' ? 'R' : 'Q'));

            // Overwrites the saved edit buffer in place. The size and the rest of the layout stay
            // as saved.
            chunk.copyFrom (edit.getRawDataPointer(), editBufferAt, (size_t) edit.size());
            // The stored current-program byte is the low byte b, as a save of b + 256 would also
            // write it.
            chunk[BrevixAudioProcessor::bankChunkSize - 1] = (char) c.byte;

            BrevixAudioProcessor target;
            target.setCurrentProgram (c.instanceOn);
            // Confirms the instance really sits on a number above 255 before the restore.
            ASSERT_EQ (target.getCurrentProgram(), c.instanceOn);

            target.setStateInformation (chunk.getData(), (int) chunk.getSize());
            EXPECT_EQ (target.getCurrentProgram(), c.restored);
        }
    }

    // A host saves often: the bank chunk is built in place, one block copy per part.
    TEST (StateChunks, SavingTheBankChunkAllocatesNothingIntoASizedBlock)
    {
        BrevixAudioProcessor processor;
        fillPreset (*processor.model.presetBank, 150, 3);
        // The block already has the full chunk size, so saving only has to copy into it.
        juce::MemoryBlock chunk (95141);
        long allocations = 0;

        {
            brevix::test::AllocationCounter counter;
            processor.getStateInformation (chunk);
            allocations = counter.count();
        }

        EXPECT_EQ (allocations, 0);
        // Offset 24 + 150 * 316 = 47424 is the first byte of preset 150, which holds its seed 3.
        EXPECT_EQ (static_cast<const juce::uint8*> (chunk.getData())[24 + 150 * 316], 3);
    }

    // A reused block holds only the new chunk: bytes a short program did not fill are 0.
    TEST (StateChunks, ProgramChunkIntoAReusedBlockKeepsNothingOfItsOldContent)
    {
        // A larger block full of 0xEE shows whether any old bytes survive the chunk being written
        // into it.
        juce::MemoryBlock reused (500);
        reused.fillWith (0xEE);

        juce::MemoryBlock shortProgram (100);
        shortProgram.fillWith (0x11);
        BrevixAudioProcessor::makeProgramChunk (shortProgram, reused);

        // The block shrinks to exactly the chunk size.
        ASSERT_EQ (reused.getSize(), 344u);
        auto* bytes = static_cast<const juce::uint8*> (reused.getData());
        // The program data starts right after the 28-byte header and runs to 28 + 100 - 1 = 127.
        EXPECT_EQ (bytes[28], 0x11);
        EXPECT_EQ (bytes[127], 0x11);

        // The rest of the 316-byte program slot, offsets 128 to 343, must be zero-filled, not
        // 0xEE.
        for (int i = 128; i < 344; ++i)
            ASSERT_EQ (bytes[i], 0) << i;
    }

    TEST (StateChunks, ProgramsOnlyChunkKeepsTheEditBufferAndCurrentProgram)
    {
        BrevixAudioProcessor source;
        source.model.presetBank->setProgramName (9, "NINE");
        auto chunk = bankChunkOf (source);
        // 94824 = 24 + 300 * 316, the header and presets without the edit buffer or
        // current-program byte.
        chunk.setSize (94824);

        BrevixAudioProcessor target;
        target.model.currentProgram = 17;
        RecordingStateListener listener (target.model);
        target.setStateInformation (chunk.getData(), (int) chunk.getSize());

        EXPECT_EQ (target.getProgramName (9), "NINE");
        // The missing tail leaves the current program as it was, and no event is reported.
        EXPECT_EQ ((int) target.model.currentProgram, 17);
        EXPECT_TRUE (listener.take().empty());
    }

    // size is how many bytes of a full bank chunk are handed over. corruptHeader replaces its
    // first byte.
    struct BadChunkCase { const char* name; int size; bool corruptHeader; };

    TEST (StateChunks, ShortOrForeignChunksChangeNothing)
    {
        // 94823 is one byte short of the 94824-byte programs-only chunk.
        const BadChunkCase cases[] = { { "empty", 0, false }, { "header only", 24, false },
                                       { "one program short", 94823, false },
                                       { "foreign header", 95141, true } };

        for (const auto& c : cases)
        {
            BrevixAudioProcessor source;
            source.model.presetBank->setProgramName (0, "FROM CHUNK");
            auto chunk = bankChunkOf (source);
            chunk.setSize ((size_t) c.size);

            if (c.corruptHeader)
                chunk[0] = 'X';

            BrevixAudioProcessor target;
            target.model.presetBank->setProgramName (0, "KEPT");
            target.model.currentProgram = 5;
            RecordingStateListener listener (target.model);
            // An empty chunk is passed as a null pointer with size 0.
            target.setStateInformation (c.size > 0 ? chunk.getData() : nullptr, c.size);

            EXPECT_EQ (target.getProgramName (0), "KEPT") << c.name;
            EXPECT_EQ ((int) target.model.currentProgram, 5) << c.name;
            // A rejected chunk leaves names and current program alone and reports nothing.
            EXPECT_TRUE (listener.take().empty()) << c.name;
        }
    }

    TEST (StateChunks, ShortOrForeignProgramChunksChangeNothing)
    {
        BrevixAudioProcessor processor;
        RecordingStateListener listener (processor.model);

        juce::MemoryBlock chunk;
        processor.getCurrentProgramStateInformation (chunk);

        // One byte short of the 344 bytes, so it is rejected.
        processor.setCurrentProgramStateInformation (chunk.getData(), 343);
        // Index 3 is the '9' of the header "Vrd9…". Any other byte there makes the header foreign.
        chunk[3] = 'X';
        processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
        processor.setCurrentProgramStateInformation (nullptr, 0);
        EXPECT_TRUE (listener.take().empty());

        // Restoring the header byte makes the same chunk valid, and it is applied with one event.
        chunk[3] = '9';
        processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x40000000 }));
    }
}
