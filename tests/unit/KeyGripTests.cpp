// The keyboard grip: key codes and flags offered to the listeners, the listeners' answers, the
// computer-key piano played and released through it, its info text and its mouse forwarding.

#include <gtest/gtest.h>
#include <string>

#include "support/KeyboardRig.h"

using namespace brevix::test;

namespace
{
    // One recorded call to keyPlayCommand: the context id, the eight-bit key code and the four
    // flags. operator== lets EXPECT_EQ compare whole vectors of offers.
    struct Offer
    {
        int context, key;
        bool shift, alt, ctrl, cmd;

        bool operator== (const Offer& o) const
        {
            return context == o.context && key == o.key && shift == o.shift && alt == o.alt && ctrl == o.ctrl && cmd == o.cmd;
        }
    };

    // Lets gtest print a mismatching offer readably, for example a ctrl+F1 offer on context 0
    // prints as "{0, 200 ctrl cmd}".
    std::ostream& operator<< (std::ostream& s, const Offer& o)
    {
        return s << "{" << o.context << ", " << o.key << (o.shift ? " shift" : "") << (o.alt ? " alt" : "")
                 << (o.ctrl ? " ctrl" : "") << (o.cmd ? " cmd" : "") << "}";
    }

    // Writes every call into a log shared by several listeners, so their order shows.
    struct Listener final : public KeyPlayListener
    {
        // takes becomes the answer returned from every keyPlayCommand. The log is held by
        // reference, so it must be built before the listener and outlive it. GripRig declares log
        // ahead of listener for that reason.
        Listener (std::vector<std::string>& l, std::string n, bool takes = false)
            : log (l), name (std::move (n)), answer (takes) {}

        void keyPlayIdle() override                     { log.push_back (name + ":idle"); }

        // Each offer is logged and kept before onKey runs. A hook that destroys the grip therefore
        // still leaves the offer recorded, which the window-closing test relies on.
        bool keyPlayCommand (int context, int key, bool shift, bool alt, bool ctrl, bool cmd) override
        {
            log.push_back (name + ":key");
            offers.push_back ({ context, key, shift, alt, ctrl, cmd });

            if (onKey)
                onKey();

            return answer;
        }

        void keyPlayMouseDown (int x, int y) override   { mouse ("down", x, y); }
        void keyPlayMouseUp (int x, int y) override     { mouse ("up", x, y); }
        void keyPlayMouseDrag (int x, int y) override   { mouse ("drag", x, y); }

        // Logs one line per mouse call in the form "L:down 410,9", in the same shared log as the
        // key calls, so the order across listeners stays visible.
        void mouse (const std::string& what, int x, int y)
        {
            log.push_back (name + ":" + what + " " + std::to_string (x) + "," + std::to_string (y));
        }

        std::vector<std::string>& log;
        std::string name;
        // Tests flip this between key presses to make a listener take or decline later keys.
        bool answer;
        std::vector<Offer> offers;
        // Optional hook run inside keyPlayCommand, before the answer is returned.
        std::function<void()> onKey;
    };

    // A default-constructed ModifierKeys carries no flags. The other three each carry exactly one
    // modifier.
    const juce::ModifierKeys none;
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);

    // Shift plus a letter as the platform reports it: the upper-case code.
    juce::KeyPress shifted (char letter)
    {
        // 'c' becomes 'C', used both as the key code and as the typed character, just as shift+C
        // arrives from the platform.
        const auto upper = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) letter);
        return juce::KeyPress ((int) upper, shift, upper);
    }

    // A grip of its own on the rig's model, with one listener.
    struct GripRig : KeyboardRig
    {
        // The grip is built on the rig's model with the given context id. The one listener is
        // registered straight away, so every test starts with exactly one listener logging under
        // "L".
        explicit GripRig (int context = 0, bool takes = false)
            : grip (model.get(), context), listener (log, "L", takes)
        {
            grip.addListener (&listener);
        }

        // Shift + letter pressed and then held down.
        bool pressLetter (char letter)
        {
            // The held-key set is updated before keyStateChanged, so the grip sees the letter as
            // down when the state change arrives. The keyPressed that follows then carries the
            // shifted letter.
            keysDown().insert (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) letter));
            grip.keyStateChanged (true);
            return grip.keyPressed (shifted (letter));
        }

        bool releaseLetter (char letter)
        {
            // Only the state change is sent on release; there is no key event for a key going up.
            // The returned flag is true when the grip ended a note, as the piano test checks.
            keysDown().erase (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) letter));
            return grip.keyStateChanged (false);
        }

        KeyPlayClass grip;
        std::vector<std::string> log;
        Listener listener;
    };

    //==========================================================================
    TEST (KeyPlayClass, KeysReachTheListenersAsEightBitCodes)
    {
        using K = juce::KeyPress;

        // offered false means no listener may hear the key at all; offer is then left empty.
        struct Case { juce::KeyPress key; bool offered; Offer offer; };
        // Each row pairs a key with the code expected at the listeners. F-keys count up from 200
        // (F8 is 207, F12 is 211). Ctrl sets both the ctrl and the cmd flags. Only the low eight
        // bits of the key code pass, so 0x1234 arrives as 0x34.
        const Case cases[] = {
            { K (K::returnKey), true, { 0, 13, false, false, false, false } },
            { K (K::escapeKey), true, { 0, 27, false, false, false, false } },
            { K (K::tabKey), true, { 0, 9, false, false, false, false } },
            { K (K::backspaceKey), true, { 0, 8, false, false, false, false } },
            { K (K::deleteKey), true, { 0, 127, false, false, false, false } },
            { K (K::insertKey), true, { 0, 5, false, false, false, false } },
            { K (K::homeKey), true, { 0, 1, false, false, false, false } },
            { K (K::endKey), true, { 0, 4, false, false, false, false } },
            { K (K::pageUpKey), true, { 0, 11, false, false, false, false } },
            { K (K::pageDownKey), true, { 0, 12, false, false, false, false } },
            { K (K::leftKey), true, { 0, 28, false, false, false, false } },
            { K (K::rightKey), true, { 0, 29, false, false, false, false } },
            { K (K::upKey), true, { 0, 30, false, false, false, false } },
            { K (K::downKey), true, { 0, 31, false, false, false, false } },
            { K (K::spaceKey), true, { 0, 32, false, false, false, false } },
            { K (K::F1Key), true, { 0, 200, false, false, false, false } },
            { K (K::F1Key, ctrl, 0), true, { 0, 200, false, false, true, true } },
            { K (K::F8Key), true, { 0, 207, false, false, false, false } },
            { K (K::F12Key, alt, 0), true, { 0, 211, false, true, false, false } },
            { K (K::returnKey, shift, 0), true, { 0, 13, true, false, false, false } },
            { K ('a', none, 'a'), false, {} },                  // a plain letter is not a command
            { K ('A', none, 'A'), false, {} },
            { K ('s', ctrl, 0), true, { 0, 's', false, false, true, true } },
            { K ('R', ctrl, 0), true, { 0, 'R', false, false, true, true } },
            { K ('x', alt, 'x'), true, { 0, 'x', false, true, false, false } },
            { K ('Z', shift, 'Z'), true, { 0, 'Z', true, false, false, false } },
            { K (0x1234, ctrl, 0), true, { 0, 0x34, false, false, true, true } },  // low 8 bits only
            { K (0x10000020, juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier), 0), true, { 0, 0x20, true, false, true, true } },
        };

        for (const auto& c : cases)
        {
            // Every case runs twice, once with the listener declining and once taking. keyPressed
            // must return true only when the key was offered and the listener took it.
            for (const bool takes : { false, true })
            {
                GripRig rig (0, takes);
                // With settings byte 220 at 0 the computer-key piano stays off, as the piano tests
                // show. The shift+'Z' row is then only a command, and nothing is sent.
                rig.model->setSettingsByte (220, 0);
                const bool used = rig.grip.keyPressed (c.key);

                EXPECT_EQ (used, c.offered && takes) << c.key.getTextDescription();

                if (c.offered)
                    EXPECT_EQ (rig.listener.offers, std::vector<Offer> { c.offer }) << c.key.getTextDescription();
                else
                    EXPECT_TRUE (rig.listener.offers.empty()) << c.key.getTextDescription();

                // sent() drains what reached the output. Here no row may produce any outgoing
                // message.
                EXPECT_TRUE (rig.sent().empty());
            }
        }
    }

    TEST (KeyPlayClass, EveryListenerHearsTheKeyLastAddedFirst)
    {
        GripRig rig;
        Listener b (rig.log, "B", true), c (rig.log, "C");
        rig.grip.addListener (&b);
        rig.grip.addListener (&c);
        // A repeated registration of B is ignored: the log below has three entries, not four.
        rig.grip.addListener (&b);      // a second registration changes nothing

        EXPECT_TRUE (rig.grip.keyPressed (juce::KeyPress (juce::KeyPress::F2Key)));
        // The last-added listener hears first. The walk carries on after B takes the key, and the
        // press counts as used because one listener took it.
        EXPECT_EQ (rig.log, (std::vector<std::string> { "C:key", "B:key", "L:key" }))
            << "the one that took it does not stop the others";

        rig.log.clear();
        b.answer = false;
        // sendKeyCommand offers a code directly. 0x141 reaches the listeners as 0x41, and with
        // nobody taking it the call returns false.
        EXPECT_FALSE (rig.grip.sendKeyCommand (0x141, false, false, false, false));
        EXPECT_EQ (rig.log, (std::vector<std::string> { "C:key", "B:key", "L:key" }));
        EXPECT_EQ (c.offers.back().key, 0x41);
    }

    TEST (KeyPlayClass, ContextIdTellsTheGrips)
    {
        for (const int context : { 0, 110 })
        {
            GripRig rig (context);
            rig.grip.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            ASSERT_EQ (rig.listener.offers.size(), 1u);
            EXPECT_EQ (rig.listener.offers[0].context, context);
        }

        // The editor moves the strip's grip to the id of the panel that is up.
        GripRig rig;
        // contextId is a public field read at each key, so a change after construction shows in
        // the very next offer.
        rig.grip.contextId = 107;
        rig.grip.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (rig.listener.offers.back().context, 107);
    }

    TEST (KeyPlayClass, OnTheStripTheEditorHearsFirstAndTheStripTakesNothing)
    {
        KeyboardRig rig;
        std::vector<std::string> log;
        Listener editor (log, "editor");
        rig.strip->grip->addListener (&editor);

        // With the only listener declining, the strip's grip reports the key unused. The log also
        // shows the strip's grip passes keys to nobody else that writes to this log.
        EXPECT_FALSE (rig.strip->grip->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_EQ (log, (std::vector<std::string> { "editor:key" }));

        editor.answer = true;
        EXPECT_TRUE (rig.strip->grip->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        // The strip's grip keeps the default font height and context id 0.
        EXPECT_EQ (rig.strip->grip->fontHeight, 10.0f);
        EXPECT_EQ (rig.strip->grip->contextId, 0);
    }

    //==========================================================================
    TEST (KeyPlayClass, ShiftLettersPlayTheComputerKeyPianoAndKeyUpsEndThem)
    {
        GripRig rig;

        // Under the rig's default settings the piano is on. Shift+C plays note 52 at velocity 100,
        // shows its text and starts the timer that will clear the text.
        EXPECT_TRUE (rig.pressLetter ('c'));
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (52, 100) }));
        EXPECT_EQ (rig.grip.shownText, "Play Chn: 1 Key: E4 Vel: 100");
        EXPECT_TRUE (rig.grip.isTimerRunning());
        EXPECT_EQ (rig.listener.offers, (std::vector<Offer> { { 0, 'C', true, false, false, false } }))
            << "the listeners hear it first";

        // A repeat press of a held letter is reported used but plays nothing again. A state change
        // that adds no new key returns false.
        EXPECT_TRUE (rig.grip.keyPressed (shifted ('c')));      // key repeat
        EXPECT_FALSE (rig.grip.keyStateChanged (true));
        EXPECT_TRUE (rig.sent().empty());

        EXPECT_TRUE (rig.releaseLetter ('c'));
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOff (52) }));
        // A second release with nothing held finds no note to end.
        EXPECT_FALSE (rig.grip.keyStateChanged (false));

        // Two letters up at one key event: both end.
        rig.pressLetter ('z');
        rig.pressLetter ('m');
        // Draining here leaves only the note-offs for the check below.
        rig.sent();
        rig.keysDown().clear();
        // Clearing every held key at once, then a single state change, ends both notes in the
        // order they were played: z at 48, then m at 59.
        EXPECT_TRUE (rig.grip.keyStateChanged (false));
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOff (48), noteOff (59) }));

        // A letter of no note and a plain letter: nothing.
        EXPECT_FALSE (rig.grip.keyPressed (shifted ('a')));
        EXPECT_FALSE (rig.grip.keyPressed (juce::KeyPress ('z', none, 'z')));
        EXPECT_TRUE (rig.sent().empty());
    }

    TEST (KeyPlayClass, PianoOnlyWhenSwitchedOnAndNobodyTookTheKey)
    {
        {
            GripRig rig;
            rig.model->setSettingsByte (220, 0);
            // With the piano off, neither the press nor the release is used, and nothing is sent.
            EXPECT_FALSE (rig.pressLetter ('z'));
            EXPECT_FALSE (rig.releaseLetter ('z'));
            EXPECT_TRUE (rig.sent().empty());
        }

        // A listener that takes shift+Z stops the piano note and its text, but the timer still
        // runs.
        GripRig rig (0, true);
        EXPECT_TRUE (rig.pressLetter ('z'));
        EXPECT_TRUE (rig.sent().empty());
        EXPECT_EQ (rig.grip.shownText, "") << "a listener's key leaves no piano text";
        EXPECT_TRUE (rig.grip.isTimerRunning());
    }

    TEST (KeyPlayClass, OctaveChangedWhileALetterIsHeldLeavesNoNoteSounding)
    {
        GripRig rig;
        EventLog events (*rig.model);

        rig.pressLetter ('z');                                  // 48
        // Shift+P raises the octave while z (48) is still down. The next letter, x, then plays 62
        // instead of 50.
        EXPECT_TRUE (rig.grip.keyPressed (shifted ('p')));      // octave up while z is held
        EXPECT_EQ (rig.grip.shownText, "Octave 3");
        rig.pressLetter ('x');                                  // 62
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOn (48, 100), noteOn (62, 100) }));

        // Releasing z ends 48, the note it started, not z's note in the new octave. That is why
        // nothing is left sounding.
        rig.releaseLetter ('z');
        rig.releaseLetter ('x');
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOff (48), noteOff (62) }));
        EXPECT_TRUE (events.contains (StateEvents::octaveShown));

        // Velocity keys.
        EXPECT_TRUE (rig.grip.keyPressed (shifted ('u')));
        EXPECT_EQ (rig.grip.shownText, "Note Velocity: 95");
        EXPECT_TRUE (events.contains (StateEvents::velocityShown));
    }

    TEST (KeyPlayClass, ShiftSpaceThatNobodyTakesReleasesEveryNote)
    {
        GripRig rig;
        rig.pressLetter ('v');
        rig.sent();

        // Shift+space that nobody takes is used, and sends one note-off for every note from 0 to
        // 127 in ascending order, whatever is held.
        EXPECT_TRUE (rig.grip.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, shift, ' ')));
        const auto offs = rig.sent();
        ASSERT_EQ (offs.size(), 128u);

        for (int note = 0; note < 128; ++note)
            EXPECT_EQ (offs[(size_t) note], noteOff (note));

        // Plain space, or space taken by a listener, stays a command.
        EXPECT_FALSE (rig.grip.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        rig.listener.answer = true;
        EXPECT_TRUE (rig.grip.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, shift, ' ')));
        EXPECT_TRUE (rig.sent().empty());
    }

    TEST (KeyPlayClass, LosingTheFocusEndsTheHeldLetters)
    {
        GripRig rig;
        rig.pressLetter ('z');
        rig.pressLetter ('g');
        rig.sent();

        // Losing focus ends every held letter, z at 48 and g at 54. The grip forgets them, so the
        // later key releases find nothing to end.
        rig.grip.focusLost (juce::Component::focusChangedDirectly);
        EXPECT_EQ (rig.sent(), (std::vector<Bytes> { noteOff (48), noteOff (54) }));

        // The keys' own releases later find nothing to end.
        rig.releaseLetter ('z');
        rig.releaseLetter ('g');
        EXPECT_TRUE (rig.sent().empty());
    }

    TEST (KeyPlayClass, InfoTextShowsFor750Milliseconds)
    {
        GripRig rig;
        // The probe counts repaints: one when the text is shown and one when the timer clears it.
        RepaintProbe probe (rig.grip);

        rig.grip.showText ("Octave 2");
        EXPECT_EQ (rig.grip.shownText, "Octave 2");
        EXPECT_EQ (rig.grip.getTimerInterval(), 750);
        EXPECT_EQ (probe.count(), 1);

        // The callback is called directly instead of waiting the 750 ms. It clears the text, stops
        // the timer and repaints.
        rig.grip.timerCallback();
        EXPECT_EQ (rig.grip.shownText, "");
        EXPECT_FALSE (rig.grip.isTimerRunning());
        EXPECT_EQ (probe.count(), 2);

        // A key nobody handles leaves the grip as it is, but the model's text is cleared.
        rig.grip.showText ("kept");
        rig.model->keyboardText = "stale";
        // F3 is declined by the listener and is not a piano key. The grip keeps its own text but
        // clears the model's keyboardText.
        EXPECT_FALSE (rig.grip.keyPressed (juce::KeyPress (juce::KeyPress::F3Key)));
        EXPECT_EQ (rig.grip.shownText, "kept");
        EXPECT_EQ (rig.model->keyboardText, "");

        // The text is drawn left-aligned in its colour, whatever the grip's width.
        rig.grip.setBounds (0, 0, 200, 12);
        // On a black background, counting bright pixels in the leftmost 40 columns shows the text
        // is drawn there. At least 16 lit pixels are required.
        rig.grip.backgroundColour = 0xff000000;
        rig.grip.showText ("Play Chn: 1 Key: C4 Vel: 100");
        const auto picture = paintToImage (rig.grip);
        int ink = 0;

        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x)
                ink += picture.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;

        EXPECT_GT (ink, 15);
    }

    //==========================================================================
    TEST (KeyPlayClass, MouseReachesTheListenersInTheParentsCoordinates)
    {
        GripRig rig;
        Listener second (rig.log, "M");
        rig.grip.addListener (&second);
        // Bounds at (400, 4) shift each local point into the parent. Local (10, 5) reaches the
        // listeners as (410, 9), and drags above the grip give negative y, such as -30 becoming
        // -26.
        rig.grip.setBounds (400, 4, 200, 12);

        rig.grip.mouseDown (mouseAt (rig.grip, 10, 5));
        rig.grip.mouseDrag (mouseAt (rig.grip, 12, -30));
        rig.grip.mouseUp (mouseAt (rig.grip, 13, -31));

        // Each mouse call visits the listeners last-added first, so M comes before L every time.
        EXPECT_EQ (rig.log, (std::vector<std::string> { "M:down 410,9", "L:down 410,9", "M:drag 412,-26", "L:drag 412,-26",
                                                         "M:up 413,-27", "L:up 413,-27" }));
    }

    TEST (KeyPlayClass, ListenerThatClosesTheGripsWindowEndsTheWalk)
    {
        KeyboardRig rig;
        std::vector<std::string> log;
        auto grip = std::make_unique<KeyPlayClass> (rig.model.get(), 110);
        Listener content (log, "content"), closer (log, "closer", true);
        grip->addListener (&content);
        grip->addListener (&closer);
        // The closer was added last, so it hears the key first. Its hook destroys the grip in the
        // middle of the walk.
        closer.onKey = [&grip] { grip.reset(); };

        // The raw pointer makes the call, because the unique_ptr is already null when keyPressed
        // returns.
        auto* raw = grip.get();
        EXPECT_TRUE (raw->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (grip, nullptr);
        // The closer's answer is still returned, and content is never reached once the grip is
        // gone.
        EXPECT_EQ (log, (std::vector<std::string> { "closer:key" }));

        // The same when the closing listener does not claim the key.
        grip = std::make_unique<KeyPlayClass> (rig.model.get(), 110);
        closer.answer = false;
        grip->addListener (&content);
        grip->addListener (&closer);
        raw = grip.get();
        // Shift+Z would be a piano note when nobody takes it. With the grip destroyed during the
        // walk, no note is sent.
        raw->keyPressed (juce::KeyPress ('Z', shift, 'Z'));
        EXPECT_EQ (grip, nullptr);
        EXPECT_TRUE (rig.sent().empty());
    }
}
