// The keyboard strip with the mouse: the piano pad's geometry, clicks and drags as MIDI bytes on the
// output, the wheels, the velocity indicator and the octave strip, the strip's layout and slide,
// and how it follows the computer-key piano's events.

#include <gtest/gtest.h>
#include <limits>

#include "support/KeyboardRig.h"

using namespace brevix::test;

namespace
{
    // x of the middle of the k-th white key at scale 1.0
    int whiteKeyX (int k)      { return k * 25 + 12; }

    //==========================================================================
    TEST (PianoPad, LayoutAtFullAndHalfScale)
    {
        // A fresh rig per test starts with base note 48 and velocity 100, as the octave and
        // velocity tests read back; at scale 1.0 the pad sits at (232, 20).
        KeyboardRig rig;
        auto& pad = *rig.strip->pad;

        EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (232, 20, 950, 151));
        // 38 whites of 25 pixels fill the 950-pixel width (38 x 25 = 950), and the 27 blacks sit
        // between them.
        EXPECT_EQ (pad.keys.size(), 65);

        int white = 0, black = 0;

        // Kind 0 counts as a white key, any other kind as black.
        for (auto* key : pad.keys)
            (key->kind == 0 ? white : black)++;

        EXPECT_EQ (white, 38);
        EXPECT_EQ (black, 27);
        // Whites are 152 high, one pixel taller than the pad's 151; blacks are 16 wide and 100
        // high, the first starting 15 pixels into the C.
        EXPECT_EQ (rig.key (0).getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
        EXPECT_EQ (rig.key (1).getBounds(), juce::Rectangle<int> (15, 0, 16, 100));
        // In the upper zone the D only begins at x 33, so the two pixels after the C#'s drawn edge
        // at 31 still count as the C#, as the pointer cases show.
        EXPECT_FLOAT_EQ (rig.key (2).hitStart, 33.0f);
        // The last key is a white at 37 x 25 = 925.
        EXPECT_EQ (rig.key (64).getBounds(), juce::Rectangle<int> (925, 0, 25, 152));
        // Each octave spans 7 x 25 = 175 pixels and a D# starts 44 pixels into it, so the D# of
        // the sixth octave starts at 5 x 175 + 44 = 919.
        EXPECT_EQ (rig.key (63).getBounds(), juce::Rectangle<int> (5 * 175 + 44, 0, 16, 100));     // the last D#
        EXPECT_EQ (rig.overlay().getBounds(), juce::Rectangle<int> (0, 0, 950, 152));
        // In JUCE the last child is frontmost, so the overlay lies over every key and its
        // keyIndexAt decides which key a press belongs to.
        EXPECT_EQ (pad.getIndexOfChildComponent (&rig.overlay()), pad.getNumChildComponents() - 1)
            << "the overlay takes every click";
        // A higher child index is painted later, so the C# (key 1) draws over the D (key 2).
        EXPECT_GT (pad.getIndexOfChildComponent (&rig.key (1)), pad.getIndexOfChildComponent (&rig.key (2)))
            << "black keys lie over the white ones";

        // Halving truncates to whole pixels: 15 x 0.5 = 7.5 gives 7, 33 x 0.5 gives 16, white keys
        // become 12 wide, so the pad is 38 x 12 = 456 wide rather than 475.
        pad.rescale (0.5f);
        EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (116, 10, 456, 75));
        EXPECT_EQ (rig.key (1).getBounds(), juce::Rectangle<int> (7, 0, 8, 50));
        EXPECT_FLOAT_EQ (rig.key (2).hitStart, 16.0f);
        // The D starts at 1 x 12 = 12 and keeps half of 152 as its height.
        EXPECT_EQ (rig.key (2).getBounds(), juce::Rectangle<int> (12, 0, 12, 76));
        EXPECT_EQ (rig.overlay().getBounds(), juce::Rectangle<int> (0, 0, 456, 76));
        // At half scale black keys end at y 50, so x 15 is the C# at y 20 but falls through to the
        // D at y 50.
        EXPECT_EQ (rig.overlay().keyIndexAt (15, 20), 1);
        EXPECT_EQ (rig.overlay().keyIndexAt (15, 50), 2);
    }

    TEST (PianoPad, KeyUnderThePointer)
    {
        KeyboardRig rig;

        // Each case is a point in overlay coordinates and the key index expected back, -1 meaning
        // no key.
        struct Case { int x, y, key; };
        const Case cases[] = {
            { 14, 50, 0 },      // C, left of the C#
            { 15, 50, 1 },      // C#
            { 31, 50, 1 },
            { 32, 50, 1 },      // right of the C#'s edge, before the D's upper zone
            { 32, 100, 2 },     // the same x in the lower zone is the D
            { 33, 50, 2 },
            { 61, 50, 3 },      // the D#'s catch zone
            { 62, 50, 4 },      // the E's upper zone
            { 62, 99, 4 },
            { 12, 151, 0 },
            { -5, 50, 0 },      // left of everything in the upper zone
            { -5, 120, -1 },    // ... and in the lower zone
            { 949, 120, 64 },
            { 2000, 50, 64 },
        };

        // Above y 100 the blacks catch x 15 to 32 and 44 to 61, two pixels wider than their
        // pictures, and points past either end snap to the first or last key; below, only whites
        // count, and x -5 finds nothing while x 949 is still the last key.
        for (const auto& c : cases)
            EXPECT_EQ (rig.overlay().keyIndexAt (c.x, c.y), c.key) << c.x << ", " << c.y;
    }

    TEST (PianoPad, ClickPlaysTheNoteAtTheVelocityOfTheSettingsOrTheHeight)
    {
        // base is written to settings byte 221 and velocityByte to byte 222; note -1 means no
        // bytes should be sent at all.
        struct Case { int base, velocityByte, x, y, note, velocity; };
        // The note is base plus key index, played only within 0..127. Byte 222 from 0 to 5 takes
        // the velocity from the height: t is y on a black key and y - 52 on a white, velocity int
        // (t x 1.27) but at least 5, so white y 152 gives t 100 and 127, black y 99 gives 125;
        // from 6 up the byte itself is the velocity.
        const Case cases[] = {
            { 48, 3, 12, 100, 48, 60 },         // t = 48, int (48 x 1.27)
            { 48, 3, 20, 10, 49, 12 },          // black key, 10 pixels down
            { 48, 3, 12, 56, 48, 5 },
            { 48, 3, 12, 30, 48, 5 },
            { 48, 3, 12, 152, 48, 127 },
            { 48, 3, 20, 99, 49, 125 },
            { 48, 3, 32, 50, 49, 63 },          // between the C#'s edge and the D's upper zone
            { 48, 3, 32, 120, 50, 86 },
            { 48, 3, 12, 153, -1, 0 },          // below the keys: nothing
            { 48, 0, 12, 100, 48, 60 },
            { 48, 5, 12, 100, 48, 60 },         // 5 still means "by height"
            { 48, 6, 12, 100, 48, 6 },
            { 48, 100, 20, 10, 49, 100 },
            { 48, 127, 12, 140, 48, 127 },
            { 48, 100, 12, 153, 48, 100 },      // a fixed velocity does not look at the height
            { 0, 100, 12, 100, 0, 100 },
            { 72, 100, whiteKeyX (32), 120, 127, 100 },     // key 55
            { 72, 100, whiteKeyX (37), 120, -1, 0 },        // key 64 would be note 136
            { -12, 100, 12, 120, -1, 0 },                   // byte 221 is signed
            { -12, 100, whiteKeyX (7), 120, 0, 100 },
        };

        for (const auto& c : cases)
        {
            // A new rig per case keeps one case's settings and key states from reaching the next.
            KeyboardRig rig;
            rig.model->setSettingsByte (221, c.base);
            rig.model->setSettingsByte (222, c.velocityByte);

            rig.padDown (c.x, c.y);
            const int i = rig.overlay().keyIndexAt (c.x, c.y);
            // A key is drawn pressed only when its press produced a note; a refused note leaves it
            // up.
            EXPECT_EQ (rig.key (i).pressed, c.note >= 0) << c.base << " " << c.x << ", " << c.y;
            rig.padUp (c.x, c.y);

            // A played note yields exactly one note-on and one note-off of the same note; a
            // refused one sends nothing, not even a note-off.
            if (c.note >= 0)
                EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (c.note, c.velocity), noteOff (c.note) }))
                    << c.base << " " << c.velocityByte << " " << c.x << ", " << c.y;
            else
                EXPECT_TRUE (rig.sent().empty()) << c.base << " " << c.x << ", " << c.y;

            // After the release no key stays pressed, whether or not it sounded.
            EXPECT_FALSE (rig.key (i).pressed);
        }
    }

    TEST (PianoPad, DragAcrossKeysEndsTheOldNoteThenStartsTheNew)
    {
        KeyboardRig rig;

        // The default velocity byte 100 is a fixed velocity, used until byte 222 is set to 0
        // further down.
        rig.padDown (12, 120);          // C
        rig.padDrag (14, 120);          // still C
        // Moving within the same key sends nothing new.
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (48, 100) }));

        // x 37 lies in the D (25 to 49): the old note ends on this event and the new one begins
        // only on the following drag, so two notes never overlap on the output.
        rig.padDrag (37, 120);          // onto D: C ends ...
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOff (48) }));
        rig.padDrag (38, 120);          // ... and D starts on the next event
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (50, 100) }));

        // At y 50 the upper zone is hit, so x 20 is the C#; the D ends here and the C# starts on
        // the drag to x 21.
        rig.padDrag (20, 50);           // up onto C#
        rig.padDrag (21, 50);
        rig.padUp (21, 50);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOff (50), noteOn (49, 100), noteOff (49) }));

        // A gesture that jumps straight to another key, and one that starts where the last one
        // ended: never two notes at once, every note ended.
        rig.padDown (20, 50);           // C# again
        // A jump over several keys follows the same order as a move to a neighbour: end first,
        // start on the next event.
        rig.padDrag (62, 120);          // straight to E
        rig.padDrag (63, 120);
        rig.padUp (63, 120);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (49, 100), noteOff (49), noteOn (52, 100), noteOff (52) }));

        // The E is started fresh although the previous gesture released it last.
        rig.padDown (37, 120);          // D, then onto the E the previous gesture ended on
        rig.padDrag (63, 120);
        rig.padDrag (63, 120);
        rig.padUp (63, 120);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (50, 100), noteOff (50), noteOn (52, 100), noteOff (52) }));

        // Velocity by height: a drag far below the keys plays nothing.
        rig.model->setSettingsByte (222, 0);
        rig.padDown (12, 140);
        // At y 200 the pointer is below the keys: the C ends, and the D never starts because
        // height velocity refuses points past the key bottom.
        rig.padDrag (37, 200);
        rig.padDrag (38, 200);
        rig.padUp (38, 200);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (48, 111), noteOff (48) }));
    }

    TEST (PianoPad, HeldKeyEndsItsOwnNoteWhateverChangedMeanwhile)
    {
        // Each case presses a key, applies change while it is held, then releases or drags away;
        // next is the note-on a fresh press of that key should send afterwards.
        struct Case
        {
            const char* what;
            std::function<void (KeyboardRig&)> change;
            int x, heldNote, dragX;
            Bytes next;     // the note-on of the same key afterwards (empty: none)
        };

        // The octave strip at x 100 and the computer key 'p' both move the base from 48 to 60;
        // base 72 puts the top key at 64 + 72 = 136, beyond the notes; channel 3 only affects
        // notes begun later.
        const Case cases[] = {
            { "octave strip", [] (KeyboardRig& r) { r.strip->octaveStrip->mouseDown (mouseAt (*r.strip->octaveStrip, 100, 5)); },
              12, 48, 37, noteOn (60, 100) },
            { "octave key", [] (KeyboardRig& r) { r.model->stepComputerKeyOctave ('p'); },
              12, 48, 37, noteOn (60, 100) },
            { "octave beyond the notes", [] (KeyboardRig& r) { r.model->setSettingsByte (221, 72); },
              whiteKeyX (37), 112, whiteKeyX (36), Bytes() },
            { "channel", [] (KeyboardRig& r) { r.model->midiChannel = 3; },
              12, 48, 37, noteOn (48, 100, 3) },
        };

        for (const auto& c : cases)
        {
            {
                KeyboardRig rig;
                // The index is taken before the change, since it is this same key that must show
                // released afterwards.
                const int i = rig.overlay().keyIndexAt (c.x, 120);
                rig.padDown (c.x, 120);
                // The release still ends heldNote on the channel it began on, not a note
                // recomputed from the new base or channel.
                c.change (rig);
                rig.padUp (c.x, 120);
                EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (c.heldNote, 100), noteOff (c.heldNote) })) << c.what;
                EXPECT_FALSE (rig.key (i).pressed) << c.what;

                // A second press shows that the change does apply to new notes.
                rig.padDown (c.x, 120);
                rig.padUp (c.x, 120);
                const auto next = rig.sent();

                if (c.next.empty())
                {
                    EXPECT_TRUE (next.empty()) << c.what;
                }
                else
                {
                    // Only the note-on is compared; a size of 2 shows the second press also ended
                    // its note.
                    ASSERT_EQ (next.size(), 2u) << c.what;
                    EXPECT_EQ (next[0], c.next) << c.what;
                }
            }

            // The same while the mouse moves on to the next key.
            KeyboardRig rig;
            rig.padDown (c.x, 120);
            c.change (rig);
            rig.padDrag (c.dragX, 120);
            EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (c.heldNote, 100), noteOff (c.heldNote) })) << c.what;
        }
    }

    TEST (PianoPad, ClosingTheStripWhileAKeyIsHeldEndsTheNote)
    {
        // Destroying the strip while the C# is held sends the note-off for 49, the note begun
        // under base 48, although byte 221 then says 60.
        KeyboardRig rig;
        rig.padDown (20, 50);
        rig.model->setSettingsByte (221, 60);
        rig.strip.reset();
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (49, 100), noteOff (49) }));
    }

    TEST (PianoPad, KeysShowTheirStateWithThePicturesOfTheImageSet)
    {
        KeyboardRig rig;
        auto& images = rig.model->imageSet;
        // Four flat colours make each of the four key pictures recognisable in the painted pad.
        const juce::Colour whiteUp (0xffe0e0e0), whiteDown (0xff30c030), blackUp (0xff101010), blackDown (0xffc03030);

        images.whiteKeyUpImage = codedImage (25, 152, [=] (int, int) { return whiteUp; }, juce::Image::RGB);
        images.whiteKeyDownImage = codedImage (25, 152, [=] (int, int) { return whiteDown; }, juce::Image::RGB);

        // The black pictures leave their bottom corners transparent: the white keys show there.
        const auto black = [] (juce::Colour c)
        {
            // On the 16 x 100 black pictures, rows 96 to 99 are transparent in columns 0-1 and
            // 14-15.
            return [c] (int x, int y) { return (y >= 96 && (x < 2 || x > 13)) ? juce::Colours::transparentBlack : c; };
        };

        images.blackKeyUpImage = codedImage (16, 100, black (blackUp));
        images.blackKeyDownImage = codedImage (16, 100, black (blackDown));

        // Pressing the C starts its timer at 20 ms.
        rig.padDown (12, 120);
        EXPECT_EQ (rig.key (0).getTimerInterval(), 20);
        // press (50) is called directly on the D#, so a black key is down while the C is held.
        rig.key (3).press (50);         // D#, as a drag would

        // The C spans x 0 to 24, the D 25 to 49, the C# 15 to 30 and the D# 44 to 59.
        const auto pad = paintToImage (*rig.strip->pad);
        EXPECT_TRUE (pixelIs (pad, 5, 130, whiteDown));
        EXPECT_TRUE (pixelIs (pad, 40, 130, whiteUp));
        EXPECT_TRUE (pixelIs (pad, 20, 50, blackUp));
        EXPECT_TRUE (pixelIs (pad, 50, 50, blackDown));
        // x 15 is column 0 of the C#, inside its transparent corner, so the pressed C beneath
        // shows; x 22 is column 7, which is opaque.
        EXPECT_TRUE (pixelIs (pad, 15, 99, whiteDown)) << "under the C#'s corner lies the pressed C";
        EXPECT_TRUE (pixelIs (pad, 22, 99, blackUp));

        // Releasing sets the timer to 30; only after its callback does the timer stop and the C
        // paint its up picture again.
        rig.padUp (12, 120);
        EXPECT_EQ (rig.key (0).getTimerInterval(), 30);
        rig.key (0).timerCallback();
        EXPECT_FALSE (rig.key (0).isTimerRunning());
        EXPECT_TRUE (pixelIs (paintToImage (*rig.strip->pad), 5, 130, whiteUp));
    }

    //==========================================================================
    TEST (WheelCnt, PitchWheelSendsWhileDraggedAndSpringsBackToTheCentre)
    {
        KeyboardRig rig;
        auto& wheel = *rig.strip->pitchWheel;
        // The pitch wheel rests at 64, shown as frame 17.
        EXPECT_EQ ((int) wheel.value, 64);
        EXPECT_EQ (wheel.frameIndex, 17);

        // The value moves by the distance above the press point: y 59 gives 65, y 62 gives 62.
        wheel.mouseDown (mouseAt (wheel, 15, 60));
        wheel.mouseDrag (mouseAt (wheel, 15, 59));
        wheel.mouseDrag (mouseAt (wheel, 15, 59));          // no move: nothing
        wheel.mouseDrag (mouseAt (wheel, 15, 62));
        // 60 - (-10) = 70 above 64 would give 134, clamped to 127.
        wheel.mouseDrag (mouseAt (wheel, 15, -10));         // 70 up from 64: clamps at 127
        EXPECT_EQ ((int) wheel.value, 127);
        // Releasing springs the value back to 64 and sends that too.
        wheel.mouseUp (mouseAt (wheel, 15, -10));

        // Each bend carries 0 as its first data byte and the wheel value as the second, so 65
        // becomes 0x41; the same four messages go to the output and to the host queue.
        const std::vector<Bytes> bends { { 0xE0, 0x00, 0x41 }, { 0xE0, 0x00, 0x3E }, { 0xE0, 0x00, 0x7F }, { 0xE0, 0x00, 0x40 } };
        EXPECT_EQ (rig.sent(), bends);
        EXPECT_EQ (rig.takeHostQueue(), bends);
        EXPECT_EQ ((int) wheel.value, 64);
        EXPECT_EQ (wheel.frameIndex, 17);

        // Released at the centre: nothing more to say.
        wheel.mouseDown (mouseAt (wheel, 15, 60));
        wheel.mouseUp (mouseAt (wheel, 15, 60));
        EXPECT_TRUE (rig.sent().empty());

        // The global channel at the moment of the move.
        rig.model->midiChannel = 2;
        wheel.mouseDown (mouseAt (wheel, 15, 60));
        wheel.mouseDrag (mouseAt (wheel, 15, 124));         // 64 down: 0
        wheel.mouseUp (mouseAt (wheel, 15, 124));
        const std::vector<Bytes> channel2 { { 0xE1, 0x00, 0x00 }, { 0xE1, 0x00, 0x40 } };
        EXPECT_EQ (rig.sent(), channel2);
        EXPECT_EQ (rig.takeHostQueue(), channel2);
    }

    TEST (WheelCnt, ModulationWheelStepsAndStays)
    {
        KeyboardRig rig;
        auto& wheel = *rig.strip->modWheel;
        // The modulation wheel starts at 0.
        EXPECT_EQ ((int) wheel.value, 0);

        // A downward step at 0 would leave the range, so the value stays and nothing is sent.
        wheelAt (wheel, 10, 10, -0.2f);                     // down at 0: nothing
        EXPECT_TRUE (rig.sent().empty());
        EXPECT_TRUE (rig.takeHostQueue().empty());

        // One upward step raises the value to 1, sent as controller 1 with status 0xB0 for channel
        // 1.
        wheelAt (wheel, 10, 10, 0.2f);
        EXPECT_EQ (rig.takeHostQueue(), (std::vector<Bytes> { { 0xB0, 0x01, 0x01 } }));
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { { 0xB0, 0x01, 0x01 } }));

        // A zero delta changes nothing, so nothing is sent.
        wheelAt (wheel, 10, 10, 0.0f);
        EXPECT_TRUE (rig.sent().empty());

        // Dragging from 50 to 10 adds 40 to 1, giving 41; unlike the pitch wheel the value is kept
        // on release, so only the drag's message goes out.
        wheel.mouseDown (mouseAt (wheel, 10, 50));
        wheel.mouseDrag (mouseAt (wheel, 10, 10));
        wheel.mouseUp (mouseAt (wheel, 10, 10));            // stays where it was left
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { { 0xB0, 0x01, 41 } }));
        EXPECT_EQ (rig.takeHostQueue(), (std::vector<Bytes> { { 0xB0, 0x01, 41 } }));
        EXPECT_EQ ((int) wheel.value, 41);
    }

    TEST (WheelCnt, ShowsValuesFromElsewhereWithoutSendingAndPaintsTheirFrame)
    {
        KeyboardRig rig;
        auto& wheel = *rig.strip->modWheel;

        // Frame n of the film strip in colour n; the one-pixel overlap of each frame is ignored.
        wheel.wheelImage = codedImage (1888, 200, [] (int x, int) { return codeColour (x / WheelCnt::framePitch); });

        // With false the value is only shown, sent neither to the output nor the host; 100 maps to
        // frame 26, as 64 mapped to 17.
        wheel.setWheelValue (100, false);
        EXPECT_EQ (wheel.frameIndex, 26);
        EXPECT_TRUE (rig.sent().empty());
        EXPECT_TRUE (rig.takeHostQueue().empty());
        EXPECT_TRUE (pixelIs (paintToImage (wheel), 15, 56, codeColour (26)));

        // Values outside 0..127 are clamped, and 0 paints frame 0.
        wheel.setWheelValue (300, false);
        EXPECT_EQ ((int) wheel.value, 127);
        wheel.setWheelValue (-4, false);
        EXPECT_EQ ((int) wheel.value, 0);
        EXPECT_TRUE (pixelIs (paintToImage (wheel), 15, 56, codeColour (0)));
        EXPECT_TRUE (rig.sent().empty());
    }

    //==========================================================================
    TEST (VelIndClass, VelocityIsClampedAndKeptInTheSettings)
    {
        KeyboardRig rig;
        auto& indicator = *rig.strip->velocityIndicator;
        EXPECT_EQ (indicator.velocity, 100) << "taken from the settings at construction";

        struct Case { int given, stored; };

        // Each value is clamped to 0..127 and written to settings byte 222, the byte the pad reads
        // for its velocity.
        for (const auto c : { Case { 200, 127 }, Case { -3, 0 }, Case { 64, 64 }, Case { 127, 127 } })
        {
            indicator.setVelocity (c.given);
            EXPECT_EQ (indicator.velocity, c.stored) << c.given;
            EXPECT_EQ (rig.model->getSettingsByte (222), c.stored) << c.given;
        }
    }

    TEST (VelIndClass, DragOnTheBarSetsTheVelocityThePadPlays)
    {
        KeyboardRig rig;
        auto& indicator = *rig.strip->velocityIndicator;

        // On the bar the velocity is 127 minus the pointer's y, whatever the press point: y 27
        // gives 100, y 120 gives 7.
        indicator.mouseDown (mouseAt (indicator, 10, 50));
        indicator.mouseDrag (mouseAt (indicator, 10, 27));
        EXPECT_EQ (rig.model->getSettingsByte (222), 100);
        indicator.mouseDrag (mouseAt (indicator, 10, 120));
        EXPECT_EQ (rig.model->getSettingsByte (222), 7);

        // 7 is above 5, so it is a fixed velocity: a press at y 30 plays 7 instead of the height's
        // minimum 5.
        rig.padDown (12, 30);
        rig.padUp (12, 30);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (48, 7), noteOff (48) }));

        // 127 - 124 = 3 is back in the by-height range 0..5, so white y 100 gives int (48 x 1.27)
        // = 60.
        indicator.mouseDrag (mouseAt (indicator, 10, 124));     // 3: the height decides again
        rig.padDown (12, 100);
        rig.padUp (12, 100);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (48, 60), noteOff (48) }));

        // 127 - 400 clamps to 0 and 127 + 30 to 127.
        indicator.mouseDrag (mouseAt (indicator, 10, 400));
        EXPECT_EQ (indicator.velocity, 0);
        indicator.mouseDrag (mouseAt (indicator, 10, -30));
        EXPECT_EQ (indicator.velocity, 127);

        // A press right of the bar starts no drag; at half scale the bar is half as wide.
        indicator.mouseDown (mouseAt (indicator, 40, 50));
        indicator.mouseDrag (mouseAt (indicator, 40, 77));
        EXPECT_EQ (indicator.velocity, 127);

        // At half scale x 21 misses the bar and x 19 hits it, while the value still comes from 127
        // - 77 = 50 in unscaled pixels.
        indicator.setScale (0.5f);
        EXPECT_EQ (indicator.getBounds(), juce::Rectangle<int> (17, 19, 35, 60));
        indicator.mouseDown (mouseAt (indicator, 21, 50));
        indicator.mouseDrag (mouseAt (indicator, 21, 77));
        EXPECT_EQ (indicator.velocity, 127);
        indicator.mouseDown (mouseAt (indicator, 19, 50));
        indicator.mouseDrag (mouseAt (indicator, 19, 77));
        EXPECT_EQ (indicator.velocity, 50) << "the drag is not scaled";
    }

    //==========================================================================
    TEST (OctaveKeyClass, BaseNoteSnapsToOctavesWithinThePadRange)
    {
        // Built with nullptr and no rig, so only the strip's own arithmetic is exercised.
        OctaveKeyClass strip (nullptr);

        struct Case { int given, base; };
        // The base drops to the multiple of 12 at or below it (59 to 48, 71 to 60) and is held
        // within 0..72.
        const Case cases[] = { { 59, 48 }, { 100, 72 }, { -5, 0 }, { 11, 0 }, { 12, 12 }, { 71, 60 }, { 72, 72 } };

        for (const auto& c : cases)
        {
            strip.setBaseNote (c.given);
            EXPECT_EQ (strip.baseNote, c.base) << c.given;
        }
    }

    TEST (OctaveKeyClass, PositionsAndNotesOfTheMiniatureKeyboard)
    {
        // The middle of every white key of the picture gives that key's note.
        const int whiteSemitones[7] = { 0, 2, 4, 5, 7, 9, 11 };

        // k / 7 counts octaves and k % 7 picks the white key within one, so the last picture key,
        // k 74, is note 10 x 12 + 7 = 127.
        for (int k = 0; k < 75; ++k)
        {
            const float x = ((float) k + 0.5f) * OctaveKeyClass::whiteKeyWidth;
            EXPECT_EQ (OctaveKeyClass::noteAtX (x), k / 7 * 12 + whiteSemitones[k % 7]) << k;
        }

        // A strip x of 100, divided by 0.7 and less 17.5, lands on note 60, which the click test
        // below relies on.
        EXPECT_EQ (OctaveKeyClass::noteAtX (100.0f / 0.7f - 17.5f), 60);

        struct Case { int note, x; };

        // Positions advance 25 pixels per octave: 60 is 5 x 25 = 125, 72 is 150, and 113 is 236;
        // notes past 127 still get positions, as 137 gives 286.
        for (const auto c : { Case { 0, 0 }, Case { 1, 4 }, Case { 60, 125 }, Case { 72, 150 }, Case { 113, 236 },
                              Case { 124, 260 }, Case { 137, 286 } })
            EXPECT_EQ (OctaveKeyClass::xOfNote (c.note), c.x) << c.note;
    }

    TEST (OctaveKeyClass, ClickMovesThePadRangeAndTheSettings)
    {
        KeyboardRig rig;
        auto& octave = *rig.strip->octaveStrip;
        EXPECT_EQ (octave.baseNote, 48);
        // At scale 1.0 the strip sits at (38, 25), 188 by 11.
        EXPECT_EQ (octave.getBounds(), juce::Rectangle<int> (38, 25, 188, 11));

        // A press sets baseNote and writes byte 221 at once.
        octave.mouseDown (mouseAt (octave, 100, 5));        // noteAtX (100 / 0.7 - 17.5) = 60
        EXPECT_EQ (octave.baseNote, 60);
        EXPECT_EQ (rig.model->getSettingsByte (221), 60);

        rig.padDown (12, 120);
        rig.padUp (12, 120);
        // With base 60 the last key, index 64, plays 124.
        rig.padDown (whiteKeyX (37), 120);                  // the top key, note 124
        rig.padUp (whiteKeyX (37), 120);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (60, 100), noteOff (60), noteOn (124, 100), noteOff (124) }));

        // Drags keep moving the base: x 5 snaps to 0 and x 188 is held at 72.
        octave.mouseDrag (mouseAt (octave, 5, 5));
        EXPECT_EQ (rig.model->getSettingsByte (221), 0);
        octave.mouseDrag (mouseAt (octave, 188, 5));
        EXPECT_EQ (rig.model->getSettingsByte (221), 72);

        // Outside the strip: nothing.
        octave.mouseDown (mouseAt (octave, 189, 5));
        octave.mouseDrag (mouseAt (octave, -1, 5));
        EXPECT_EQ (octave.baseNote, 72);
        EXPECT_EQ (rig.model->getSettingsByte (221), 72);
    }

    TEST (OctaveKeyClass, DarkensWhatLiesOutsideThePad)
    {
        OctaveKeyClass octave (nullptr);
        octave.keyboardImage = codedImage (269, 18, [] (int, int) { return juce::Colours::white; });
        octave.setScale (1.0f);
        // Outside the pad's range the picture is covered with black at alpha 0x66.
        const auto dark = juce::Colours::white.overlaidWith (juce::Colour (0x66000000));

        // The lit part runs from xOfNote (base) = 100 up to, not including, xOfNote (base + 65) =
        // 236.
        octave.setBaseNote (48);                            // lit from 100 to xOfNote (113) = 236
        auto picture = paintToImage (octave);
        EXPECT_TRUE (pixelIs (picture, 99, 8, dark));
        EXPECT_TRUE (pixelIs (picture, 100, 8, juce::Colours::white));
        EXPECT_TRUE (pixelIs (picture, 235, 8, juce::Colours::white));
        EXPECT_TRUE (pixelIs (picture, 236, 8, dark));

        // Base 72 starts the lit part at 150 and would end it at xOfNote (137) = 286, past the
        // 269-pixel picture, so the right edge stays lit.
        octave.setBaseNote (72);                            // the lit part runs past the picture
        picture = paintToImage (octave);
        EXPECT_TRUE (pixelIs (picture, 149, 8, dark));
        EXPECT_TRUE (pixelIs (picture, 268, 8, juce::Colours::white));
    }

    //==========================================================================
    TEST (KeyBrd, FollowsTheComputerKeyPianoAndTheIncomingWheels)
    {
        KeyboardRig rig;
        // The listener records the model's state events; the strip reacts only when they are
        // handed to showStateEvent.
        RecordingStateListener events (*rig.model);

        // 'i' sets velocity 105 and each 'p' raises the computer-key octave by 12 from 48, the
        // last to 84, past the pad's highest base of 72.
        rig.model->computerKeyPressed ('i');                // 105
        rig.model->computerKeyPressed ('p');                // 60
        rig.model->computerKeyPressed ('p');                // 72
        rig.model->computerKeyPressed ('p');                // 84: more than the pad shows
        EXPECT_EQ (rig.strip->velocityIndicator->velocity, 100) << "nothing changes before the pump";
        EXPECT_EQ (rig.strip->octaveStrip->baseNote, 48);

        // Every recorded event is one the strip accepts.
        for (auto e : events.take())
            EXPECT_TRUE (rig.strip->showStateEvent (e)) << std::hex << e;

        // The octave strip clamps 84 to 72 for display, while byte 221 keeps 84.
        EXPECT_EQ (rig.strip->velocityIndicator->velocity, 105);
        EXPECT_EQ (rig.strip->octaveStrip->baseNote, 72);
        EXPECT_EQ (rig.model->getSettingsByte (221), 84) << "showing the octave does not write it";

        // used is what showStateEvent should return; pitch and mod are the wheel values expected
        // after the event.
        struct Case { StateEvent code; bool used; int pitch, mod; };
        // Bends and modulation on any channel move their wheel; notes, other controllers and
        // programLoaded are refused and leave both wheels where they were.
        const Case cases[] = {
            { StateEvents::pitchBend (1, 100), true, 100, 0 },
            { StateEvents::modWheel (3, 33), true, 100, 33 },
            { StateEvents::pitchBend (2, 64), true, 64, 33 },
            { StateEvents::noteOn (1, 60, 100), false, 64, 33 },
            { StateEvents::noteOff (1, 60), false, 64, 33 },
            { ((StateEvent) (0xB0 + 1) << 20) | (7u << 7) | 5u, false, 64, 33 },   // another controller
            { StateEvents::programLoaded, false, 64, 33 },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (rig.strip->showStateEvent (c.code), c.used) << std::hex << c.code;
            EXPECT_EQ ((int) rig.strip->pitchWheel->value, c.pitch) << std::hex << c.code;
            EXPECT_EQ ((int) rig.strip->modWheel->value, c.mod) << std::hex << c.code;
        }

        // Showing incoming values never sends them to the output or the host.
        EXPECT_TRUE (rig.sent().empty());
        EXPECT_TRUE (rig.takeHostQueue().empty());
    }

    //==========================================================================
    TEST (KeyBrd, LaysOutItsChildrenForTheScale)
    {
        struct Case
        {
            // setScale takes the scale, then the strip's y, width and unscaled height.
            float scale;
            juce::Rectangle<int> strip, pad, pitch, mod, velocity, octave;
        };

        // At 0.5 each child's bounds are the scale-1.0 ones halved and truncated (31 to 15, 45 to
        // 22, 11 to 5); of the strip itself only the height scales.
        const Case cases[] = {
            { 1.0f, { 0, 400, 1150, 172 }, { 232, 20, 950, 151 }, { 110, 45, 31, 112 }, { 170, 45, 31, 112 },
              { 35, 38, 70, 120 }, { 38, 25, 188, 11 } },
            { 0.5f, { 0, 400, 1150, 86 }, { 116, 10, 456, 75 }, { 55, 22, 15, 56 }, { 85, 22, 15, 56 },
              { 17, 19, 35, 60 }, { 19, 12, 94, 5 } },
        };

        for (const auto& c : cases)
        {
            KeyboardRig rig;
            auto& strip = *rig.strip;
            strip.setScale (c.scale, 400, 1150, 172);

            EXPECT_EQ (strip.getBounds(), c.strip) << c.scale;
            EXPECT_EQ (strip.pad->getBounds(), c.pad) << c.scale;
            EXPECT_EQ (strip.pitchWheel->getBounds(), c.pitch) << c.scale;
            EXPECT_EQ (strip.modWheel->getBounds(), c.mod) << c.scale;
            EXPECT_EQ (strip.velocityIndicator->getBounds(), c.velocity) << c.scale;
            EXPECT_EQ (strip.octaveStrip->getBounds(), c.octave) << c.scale;
            // The grip keeps the same bounds at every scale.
            EXPECT_EQ (strip.grip->getBounds(), juce::Rectangle<int> (400, 4, 200, 12)) << "never rescaled";
        }

        KeyboardRig rig;
        auto& strip = *rig.strip;

        // With width and scale unchanged nothing is laid out again, so y 500 is not taken.
        strip.setScale (1.0f, 500, 1150, 172);              // the same width and scale: stays
        EXPECT_EQ (strip.getY(), 400);

        // Scale 1.25 is refused at width 1000, yet the new y and width are still applied at the
        // old scale.
        strip.setScale (1.25f, 500, 1000, 172);             // too large: the recorded scale is used
        EXPECT_FLOAT_EQ (strip.scale, 1.0f);
        EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 500, 1000, 172));

        // The width matches the last call but the scale differs, so the new y and layout apply.
        strip.setScale (0.5f, 300, 1000, 172);              // a new scale at the same width
        EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 300, 1000, 86));
        EXPECT_EQ (strip.pad->getBounds(), juce::Rectangle<int> (116, 10, 456, 75));

        // Positions are divided by the scale later on: 0, below 0 or not a number is refused.
        for (float refused : { 0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN() })
        {
            // A refused scale leaves both the scale and the height untouched.
            strip.setScale (refused, 300, 1100, 172);
            EXPECT_FLOAT_EQ (strip.scale, 0.5f) << refused;
            EXPECT_EQ (strip.getHeight(), 86) << refused;
        }
    }

    TEST (KeyBrd, SlidesByItsBandOrItsGripWithinTheWindow)
    {
        KeyboardRig rig;
        auto& strip = *rig.strip;
        // deliver returns the running count of change messages the strip has sent.
        ChangeCounter changes (strip);
        // The lowest y the strip may slide to.
        const int bottom = rig.model->getWindowHeight() + 18;

        // The band: up stops at 100, down at the window height + 18.
        strip.mouseDown (mouseAt (strip, 300, 10));
        // Drag points are in the strip's own coordinates, which move with it, so each drag shifts
        // it by its distance from the press: up 350 stops at 100, then 50 down from there gives
        // 150.
        strip.mouseDrag (mouseAt (strip, 300, 10 - 350));
        EXPECT_EQ (strip.getY(), 100);
        strip.mouseDrag (mouseAt (strip, 300, 10 + 50));
        EXPECT_EQ (strip.getY(), 150);
        strip.mouseDrag (mouseAt (strip, 300, 10 + 5000));
        EXPECT_EQ (strip.getY(), bottom);
        EXPECT_EQ (strip.getWidth(), 1150);
        EXPECT_EQ (strip.getHeight(), 172);
        // Only the position changes during the drag; the single change message comes on release.
        EXPECT_EQ (changes.deliver(), 0);
        strip.mouseUp (mouseAt (strip, 300, 10));
        EXPECT_EQ (changes.deliver(), 1);

        // Into the right-hand 60 pixels: the slide ends without a message.
        strip.mouseDown (mouseAt (strip, 300, 10));
        // x 1091 lies in the right-hand 60 pixels (1090 to 1149), so the slide ends there and the
        // later drag and release neither move the strip nor send.
        strip.mouseDrag (mouseAt (strip, 1091, -40));
        strip.mouseDrag (mouseAt (strip, 300, -40));
        strip.mouseUp (mouseAt (strip, 300, -40));
        EXPECT_EQ (strip.getY(), bottom);
        EXPECT_EQ (changes.deliver(), 1);

        // Below the band: no slide.
        strip.mouseDown (mouseAt (strip, 300, 20));
        strip.mouseDrag (mouseAt (strip, 300, -200));
        strip.mouseUp (mouseAt (strip, 300, -200));
        EXPECT_EQ (strip.getY(), bottom);
        EXPECT_EQ (changes.deliver(), 1);

        // The grip: its points arrive in the strip's coordinates.
        auto& grip = *strip.grip;
        // The grip's points are converted to the strip's coordinates, so its drag moves the strip
        // by the same 300 a band drag would.
        grip.mouseDown (mouseAt (grip, 10, 5));
        grip.mouseDrag (mouseAt (grip, 1000, 5 - 300));     // the grip has no right-hand margin
        EXPECT_EQ (strip.getY(), bottom - 300);
        grip.mouseUp (mouseAt (grip, 1000, 5));
        EXPECT_EQ (changes.deliver(), 2);

        // At half scale the band is 10 pixels high and the limit scales.
        strip.setScale (0.5f, 400, 1000, 172);
        strip.mouseDown (mouseAt (strip, 300, 10));
        strip.mouseDrag (mouseAt (strip, 300, 200));
        EXPECT_EQ (strip.getY(), 400);
        strip.mouseDown (mouseAt (strip, 300, 9));
        strip.mouseDrag (mouseAt (strip, 300, 9000));
        EXPECT_EQ (strip.getY(), (int) ((float) bottom * 0.5f));
    }

    TEST (KeyBrd, BandCursorAndStatusText)
    {
        KeyboardRig rig;
        auto& strip = *rig.strip;

        struct Case { int x, y; bool resize; };

        // The up-down cursor shows only for y below 20 and x below 1090.
        for (const auto c : { Case { 100, 10, true }, Case { 1089, 19, true }, Case { 1090, 10, false },
                              Case { 100, 20, false }, Case { 100, 120, false } })
        {
            strip.mouseMove (mouseAt (strip, c.x, c.y));
            EXPECT_EQ (strip.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor), c.resize)
                << c.x << ", " << c.y;
        }

        EXPECT_EQ (strip.statusText, "OFF-LINE");
        // keyPlayCommand returns false for these arguments.
        EXPECT_FALSE (strip.keyPlayCommand (0, 13, false, false, false, false));

        // Counts bright pixels in rows 2 to 17 between x0 and x1, showing how far the status text
        // reaches.
        const auto inkIn = [&strip] (int x0, int x1)
        {
            const auto picture = paintToImage (strip);
            int ink = 0;

            for (int y = 2; y < 18; ++y)
                for (int x = x0; x < x1; ++x)
                    ink += picture.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;

            return ink;
        };

        // The short text lies from about x 20 and ends before x 80.
        EXPECT_GT (inkIn (20, 90), 20);
        EXPECT_EQ (inkIn (80, 200), 0);

        // The probe counts repaints of the strip.
        RepaintProbe probe (strip);
        // Setting the text repaints exactly once.
        strip.setStatusText ("Zorvalin ON-LINE");
        EXPECT_EQ (probe.count(), 1);
        EXPECT_GT (inkIn (80, 110), 20) << "the longer text reaches further";
    }
}
