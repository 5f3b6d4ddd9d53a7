// Two instances of one plug-in in one host share the plug-in's copy of JUCE: its message thread,
// keyboard focus and modal state. A box that one editor shows (the about panel, a message box, the
// progress box of a bank transfer) holds that editor only; the other editor takes clicks and keys.

#include "HostTwin.h"

#include "editor/MsgCont.h"
#include "editor/ProgBar.h"
#include "widgets/KeyBrd.h"
#include "widgets/KeyPlayClass.h"

using namespace brevix::hosttest;

namespace
{
    struct BoxCase
    {
        const char* name;
        std::function<void (XUser&, juce::Point<int> origin, TwinEditor&)> show, close;
    };

    // Where the boxes are opened and closed, from the twin's layout of a 1000 x 902 editor whose
    // bank view is shown.
    const BoxCase boxCases[] = {
        { "about panel",
          [] (XUser& u, juce::Point<int> o, TwinEditor& t)
          {
              auto& file = t.topBarButtonComponent (AppBar::fileId);
              ASSERT_TRUE (chooseMenuItem (u, o + t.centreOf (file), menuLayoutInTwin (file), 3));     // About
          },
          [] (XUser& u, juce::Point<int> o, TwinEditor&) { u.click (o.x + 500, o.y + 450); } },

        { "message box",
          [] (XUser& u, juce::Point<int> o, TwinEditor& t)
          {
              // Transmit All Programs: the output is not open.
              auto& midi = *t.main().bankView->midiButton;
              ASSERT_TRUE (chooseMenuItem (u, o + t.centreOf (midi), menuLayoutInTwin (midi), 4));
          },
          [] (XUser& u, juce::Point<int> o, TwinEditor&)
          {
              const int boxX = (1000 - 460) / 2, boxY = (902 - 100) / 2;   // OK at (box x + 368, box y + 64)
              u.click (o.x + boxX + 368 + 30, o.y + boxY + 64 + 12);
          } },

        { "progress box",
          [] (XUser& u, juce::Point<int> o, TwinEditor& t)
          {
              // Receive All Banks: no answer ever comes.
              auto& midi = *t.main().bankView->midiButton;
              ASSERT_TRUE (chooseMenuItem (u, o + t.centreOf (midi), menuLayoutInTwin (midi), 2));
          },
          [] (XUser& u, juce::Point<int> o, TwinEditor&)
          {
              const int boxX = (1000 - 400) / 2, boxY = (902 - 40) / 2;    // CANCEL at (box x + 319, box y + 40)
              u.click (o.x + boxX + 319 + 30, o.y + boxY + 40 + 12);
          } },
    };

    class TwoInstances : public testing::TestWithParam<Deliverable> {};

    TEST_P (TwoInstances, ABoxInOneEditorLeavesTheOtherFullyUsable)
    {
        XUser user;

        if (! user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        LoadedPlugin first (GetParam()), second (GetParam());
        ASSERT_NE (first.instance, nullptr);
        ASSERT_NE (second.instance, nullptr);
        first.instance->prepareToPlay (44100.0, 256);
        second.instance->prepareToPlay (44100.0, 256);

        SizeHistory firstSizes, secondSizes;
        auto held = showEditor (*first.instance, firstSizes);
        auto free = showEditor (*second.instance, secondSizes);
        ASSERT_NE (held, nullptr);
        ASSERT_NE (free, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return held->getHeight() == 902 && free->getHeight() == 902; }, 10000 * slowness));

        // Side by side; the second overlaps the first's right edge a little and lies in front.
        const juce::Point<int> heldAt (0, 40), freeAt (900, 250);
        held->setTopLeftPosition (heldAt);
        free->setTopLeftPosition (freeAt);
        free->toFront (false);
        hostIdle::runThrough();

        TwinEditor twin;
        twin.main().showBankView();
        twin.settle();

        const auto portFile = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getChildFile (".config/BrevixPrefs/zqplports.dat");

        // Both editors show their bank views; the second keeps its view throughout.
        for (auto at : { heldAt, freeAt })
        {
            const auto banks = at + twin.topBarButton (AppBar::banksId);
            user.click (banks.x, banks.y);
        }

        // Each click was handled (XUser waits for that): what they sent is out of the way.
        hostMidiOut (*second.instance);
        const auto heldPatch = juce::Rectangle<int> (heldAt.x + 450, heldAt.y + 300, 300, 200);
        int program = 0;

        for (const auto& c : boxCases)
        {
            SCOPED_TRACE (c.name);
            hostStep (c.name);
            const float brightBefore = screenBrightness (heldPatch);

            ASSERT_NO_FATAL_FAILURE (c.show (user, heldAt, twin));
            ASSERT_TRUE (pumpUntil ([&] { return screenBrightness (heldPatch) < brightBefore * 0.8f; }, 10000 * slowness))
                << "the box darkens the first editor";

            // The other editor's keys work: F7 opens its MIDI setup window, Escape closes it and
            // writes the port file; BANKS shows its bank view again, on its current program.
            portFile.deleteFile();
            const auto grip = freeAt + twin.centreOf (*twin.main().keyboard->grip);
            user.click (grip.x, grip.y);
            user.key (0xffc4);      // F7
            user.key (0xff1b);      // Escape
            EXPECT_TRUE (pumpUntil ([&] { return portFile.existsAsFile(); }, 10000 * slowness)) << "keys reach the other editor";
            const auto banks = freeAt + twin.topBarButton (AppBar::banksId);
            user.click (banks.x, banks.y);

            // Its bank view takes a click: two rows below the current program selects that program,
            // and bank select and program change (numbered from 1) reach that instance's host output.
            const auto rowAt = freeAt + twin.gridRow (2);
            std::vector<std::vector<juce::uint8>> selected;

            for (int attempt = 0; attempt < 3 && selected.size() < 3; ++attempt)
            {
                user.click (rowAt.x, rowAt.y);

                pumpUntil ([&]
                {
                    for (auto& m : hostMidiOut (*second.instance, 1))
                        selected.push_back (m);

                    return selected.size() >= 3;
                }, 3000 * slowness);
            }

            ASSERT_GE (selected.size(), 3u) << "the click in the other editor was swallowed";
            program += 2;
            EXPECT_EQ (selected[0][0] & 0xF0, 0xB0);
            EXPECT_EQ (selected[2][0] & 0xF0, 0xC0);
            EXPECT_EQ ((int) selected[2][1], program + 1);

            // The first editor's box is still up, and goes when asked.
            EXPECT_LT (screenBrightness (heldPatch), brightBefore * 0.8f);
            c.close (user, heldAt, twin);
            EXPECT_TRUE (pumpUntil ([&] { return screenBrightness (heldPatch) > brightBefore * 0.95f; }, 10000 * slowness))
                << "the box closes";
        }

        for (auto* e : { held.get(), free.get() })
            e->removeComponentListener (e == held.get() ? &firstSizes : &secondSizes);

        first.instance->editorBeingDeleted (held.get());
        held.reset();
        second.instance->editorBeingDeleted (free.get());
        free.reset();
        pumpUntil ([] { return false; }, 20);

        first.instance->releaseResources();
        second.instance->releaseResources();
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, TwoInstances, testing::ValuesIn (deliverables), deliverableName);
}
