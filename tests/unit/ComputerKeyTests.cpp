// The keyboard side: notes, wheels and the computer-key piano.

#include <gtest/gtest.h>
#include <set>

#include "core/ValueNames.h"
#include "support/MidiRig.h"

using namespace brevix::test;

namespace
{
    // The keys the test holds down.
    std::set<int> keysDown;

    // Installs a key-state source that reads keysDown, opens one output, sets byte 220 to 1, byte
    // 221 to base note 48 and byte 222 to velocity 100, then discards what setup sent; with base
    // 48, z plays note 48 and c plays 52.
    struct Keyboard
    {
        Keyboard()
        {
            keysDown.clear();
            // The model asks this lambda whether a key is down, so release() only has to erase
            // from keysDown for scanComputerKeys to notice.
            brevix::setKeyStateSource ([] (int code) { return keysDown.count (code) > 0; });

            backend.addOutput ("Zorvalin Out");
            model = std::make_unique<MidiCntrState>();
            model->selectOutputPort (1);
            model->setSettingsByte (220, 1);
            model->setSettingsByte (221, 48);
            model->setSettingsByte (222, 100);
            // Drops output sent during setup, so sent() returns only what a test causes.
            backend.clearRecords();
        }

        ~Keyboard()
        {
            // The model is destroyed before the key-state source is removed.
            model.reset();
            brevix::setKeyStateSource (nullptr);
        }

        // Shift + letter, with the key then held.
        bool press (char letter)
        {
            // Stored upper case, as the code the source is asked about, while the model receives
            // the letter as typed.
            keysDown.insert (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) letter));
            return model->computerKeyPressed (letter);
        }

        bool release (char letter)
        {
            keysDown.erase (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) letter));
            return model->scanComputerKeys();
        }

        std::vector<Bytes> sent()
        {
            // Drains the backend record, so each call returns only messages sent since the last
            // call.
            auto result = handedBytes (backend);
            backend.clearRecords();
            return result;
        }

        ManualClock clock;
        VirtualMidiBackend backend;
        std::unique_ptr<MidiCntrState> model;
    };

    TEST (ComputerKeys, LetterPlaysAndReleasesItsNote)
    {
        Keyboard k;

        EXPECT_TRUE (k.press ('c'));
        // Note-on 0x90 on channel 1, note 0x34 = 52 = base 48 + 4, velocity 0x64 = 100.
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x90, 0x34, 0x64 } }));
        EXPECT_EQ (k.model->keyboardText, "Play Chn: 1 Key: E4 Vel: 100");

        EXPECT_TRUE (k.press ('c')) << "key repeat is still a key of the piano";
        EXPECT_TRUE (k.sent().empty());

        // Scanning while C is still down sends nothing and returns false.
        EXPECT_FALSE (k.model->scanComputerKeys()) << "still held";
        EXPECT_TRUE (k.release ('c'));
        // The note-off carries velocity 0 and the status text is cleared.
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x80, 0x34, 0x00 } }));
        EXPECT_EQ (k.model->keyboardText, "");

        k.press ('v');
        k.press ('z');
        k.sent();
        // With z still down, releasing v ends only note 0x35 = 53.
        EXPECT_TRUE (k.release ('v'));
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x80, 0x35, 0x00 } }));
        EXPECT_FALSE (k.model->scanComputerKeys());
        // Stays 1 because z is still held.
        EXPECT_EQ (k.model->computerKeyNotes[48], 1);
    }

    TEST (ComputerKeys, HeldNotesEndWithTheirKeyWhateverTheOctave)
    {
        Keyboard k;
        k.press ('z');                   // note 48
        // While z holds note 48, p raises byte 221 from 48 to 60.
        EXPECT_TRUE (k.press ('p'));     // octave up while z is held
        EXPECT_EQ ((int) k.model->getSettingsByte (221), 60);
        k.sent();

        EXPECT_TRUE (k.release ('z'));
        // The off names 48, the note z started, not 60.
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x80, 0x30, 0x00 } }));
        EXPECT_EQ (k.model->computerKeyNotes[48], 0);

        k.press ('z');
        // The next z uses the new base: 0x3C = 60.
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x90, 0x3C, 0x64 } }));
    }

    TEST (ComputerKeys, SwitchingOffReleasesHeldNotes)
    {
        Keyboard k;
        k.press ('z');
        k.press ('m');
        k.sent();

        k.model->setComputerKeysEnabled (false);
        // Switching off ends both held notes, 0x30 = 48 and 0x3B = 59, in ascending order, and
        // clears byte 220.
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x80, 0x30, 0x00 }, { 0x80, 0x3B, 0x00 } }));
        EXPECT_EQ (k.model->getSettingsByte (220), 0);

        // Switched off by the settings byte alone: the next key-state change ends them.
        k.model->setSettingsByte (220, 1);
        k.press ('x');
        k.model->setSettingsByte (220, 0);
        k.sent();
        // Sends the off for x (0x32 = 50) even though X is still in keysDown, yet returns false.
        EXPECT_FALSE (k.model->scanComputerKeys());
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x80, 0x32, 0x00 } }));
        // The second scan finds nothing left.
        EXPECT_FALSE (k.model->scanComputerKeys());
        EXPECT_TRUE (k.sent().empty());
    }

    TEST (ComputerKeys, SpaceReleasesEveryNote)
    {
        Keyboard k;
        k.model->midiChannel = 3;
        k.press ('z');
        k.sent();

        // Code 64 sends 128 note-offs, one per note 0 to 127 in order, on channel 3 (status 0x82),
        // whether or not each note is held.
        EXPECT_TRUE (k.model->computerKeyPressed (64));
        const auto offs = k.sent();
        ASSERT_EQ (offs.size(), 128u);

        for (int note = 0; note < 128; ++note)
            EXPECT_EQ (offs[(size_t) note], (Bytes { 0x82, (juce::uint8) note, 0x00 }));

        EXPECT_EQ (k.model->computerKeyNotes[48], 0);
        // z's note was already ended, so releasing z returns false.
        EXPECT_FALSE (k.release ('z')) << "nothing left to release";
    }

    struct EdgeNoteCase { int base; char letter; bool plays; int note; };

    TEST (ComputerKeys, NotesOutsideTheMidiRangeAreNeverPlayed)
    {
        // Note is base plus letter offset: 120 + 0 and 127 + 0 play, while 120 + 11 = 131, -12 +
        // 11 = -1 and -128 fall outside 0 to 127 and are skipped; the press returns true either
        // way.
        const EdgeNoteCase cases[] = {
            { 120, 'z', true, 120 },
            { 120, 'm', false, 0 },      // 131
            { -12, 'm', false, 0 },      // -1: byte 221 is signed
            { -128, 'z', false, 0 },
            { 127, 'z', true, 127 },
        };

        for (const auto& c : cases)
        {
            Keyboard k;
            k.model->setSettingsByte (221, c.base);
            EXPECT_TRUE (k.press (c.letter)) << c.base;

            const auto sent = k.sent();

            if (c.plays)
                EXPECT_EQ (sent, (std::vector<Bytes> { { 0x90, (juce::uint8) c.note, 0x64 } })) << c.base;
            else
                EXPECT_TRUE (sent.empty()) << c.base;

            // release returns true only when a note was played.
            EXPECT_EQ (k.release (c.letter), c.plays) << c.base;
        }

        Keyboard k;
        // Out-of-range note numbers, and a note-on for 200, send nothing.
        k.model->computerKeyNoteOff (-1);
        k.model->computerKeyNoteOff (128);
        k.model->sendKeyboardNoteOn (1, 200, 100);
        EXPECT_TRUE (k.sent().empty());
    }

    struct StepCase { char key; int before; int after; const char* text; StateEvent event; };

    TEST (ComputerKeys, OctaveAndVelocitySteps)
    {
        // p steps byte 221 up by 12 to at most 120, o down to at least 0; the text is base / 12 -
        // 2, so 36 reads Octave 1 and 0 reads Octave -2.
        const StepCase octaves[] = {
            { 'p', 108, 120, "Octave 8", 0x42200000 }, { 'p', 120, 120, "Octave 8", 0x42200000 },
            { 'o', 0, 0, "Octave -2", 0x42200000 },    { 'o', 48, 36, "Octave 1", 0x42200000 },
        };

        for (const auto& c : octaves)
        {
            Keyboard k;
            EventLog events (*k.model);
            k.model->setSettingsByte (221, c.before);
            EXPECT_TRUE (k.model->computerKeyPressed (c.key));
            // Read back as a signed byte.
            EXPECT_EQ ((int) (juce::int8) k.model->getSettingsByte (221), c.after) << c.before;
            EXPECT_EQ (k.model->keyboardText, c.text);
            EXPECT_EQ (events.all(), (std::vector<StateEvent> { c.event }));
        }

        // i adds 5 and u subtracts 5: 120 becomes 125, 100 becomes 95 and 5 becomes 1, while 122
        // and 4 stay as they are.
        const StepCase velocities[] = {
            { 'i', 120, 125, "Note Velocity: 125", 0x42100000 }, { 'i', 122, 122, "Note Velocity: 122", 0x42100000 },
            { 'u', 5, 1, "Note Velocity: 1", 0x42100000 },       { 'u', 4, 4, "Note Velocity: 4", 0x42100000 },
            { 'u', 100, 95, "Note Velocity: 95", 0x42100000 },
        };

        for (const auto& c : velocities)
        {
            Keyboard k;
            EventLog events (*k.model);
            k.model->setSettingsByte (222, c.before);
            EXPECT_TRUE (k.model->computerKeyPressed (c.key));
            EXPECT_EQ (k.model->getSettingsByte (222), c.after) << c.before;
            EXPECT_EQ (k.model->keyboardText, c.text);
            EXPECT_EQ (events.all(), (std::vector<StateEvent> { c.event }));
        }

        Keyboard k;
        // q is not a piano key, and upper-case Z is not accepted.
        EXPECT_FALSE (k.model->computerKeyPressed ('q'));
        EXPECT_FALSE (k.model->computerKeyPressed ('Z'));
    }

    TEST (ComputerKeys, VelocityNeverBelowOne)
    {
        // Stored values 0 and 200 both go out as velocity 1.
        for (int stored : { 0, 200 })
        {
            Keyboard k;
            k.model->setSettingsByte (222, stored);
            k.press ('z');
            EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0x90, 0x30, 0x01 } })) << stored;
        }
    }

    TEST (ComputerKeys, NoteNames)
    {
        // The octave is note / 12, so 60 is C5, 52 is E4 and 127 is G10.
        EXPECT_EQ (noteName (60), "C5");
        EXPECT_EQ (noteName (61), "C#5");
        EXPECT_EQ (noteName (52), "E4");
        EXPECT_EQ (noteName (0), "C0");
        EXPECT_EQ (noteName (127), "G10");
    }

    TEST (ComputerKeys, WheelsGoToTheHostAndTheSynthesizer)
    {
        Keyboard k;
        // 8192 splits into LSB 0x00 and MSB 0x40; channel 2 gives status 0xE1.
        k.model->sendPitchBend (2, 8192);
        k.model->sendModWheel (1, 0x85);

        // The mod value 0x85 goes out as 0x05, keeping the low 7 bits, on controller 1 of channel
        // 1.
        EXPECT_EQ (k.sent(), (std::vector<Bytes> { { 0xE1, 0x00, 0x40 }, { 0xB0, 0x01, 0x05 } }));
        EXPECT_EQ (hostQueue (*k.model), (std::vector<Bytes> { { 0xE1, 0x00, 0x40 }, { 0xB0, 0x01, 0x05 } }));

        // With the output closed the host still gets them.
        k.model->selectOutputPort (0);
        k.model->sendPitchBend (1, 0);
        EXPECT_TRUE (k.sent().empty());
        // The host queue grows from 2 to 3 while the closed output receives nothing.
        EXPECT_EQ (hostQueue (*k.model).size(), 3u);
    }
}
