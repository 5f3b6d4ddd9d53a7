// The editor opened and closed again and again while other threads work on the same plug-in: a
// host thread automating parameters, a thread posting device-model events (as the MIDI input and
// audio threads do) and the simulated synthesizer answering. Meant for the ThreadSanitizer and
// AddressSanitizer builds as well.

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include "support/EditorRig.h"
#include "support/MidiRig.h"
#include "support/Studio.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace brevix::test;

namespace
{
    TEST (EditorThreads, OpenAndCloseTwentyTimesWhileAutomatingAndPosting)
    {
        ScopedDisplay display (1920, 1200);
        Studio studio;
        BrevixAudioProcessor processor;
        auto& model = processor.model;
        std::atomic<bool> stop { false };
        std::atomic<int> automated { 0 }, posted { 0 };

        std::thread automation ([&]
        {
            for (int i = 0; ! stop; ++i)
            {
                processor.setParameter (1 + i % 230, (float) (i % 101) / 100.0f);
                ++automated;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        std::thread events ([&]
        {
            const StateEvent codes[] = { StateEvents::pitchBend (16, 70), StateEvents::modWheel (1, 33),
                                         StateEvents::noteOn (3, 60, 90), StateEvents::identityRequestSent,
                                         StateEvents::identityReplyReceived, StateEvents::velocityShown,
                                         StateEvents::octaveShown, StateEvents::programLoaded,
                                         StateEvents::parameterChanged + 28, StateEvents::parameterChanged + 1001 };

            for (int i = 0; ! stop; ++i)
            {
                model.postEvent (codes[i % (int) std::size (codes)]);
                ++posted;
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

        for (int cycle = 0; cycle < 20; ++cycle)
        {
            // Pauses only, for the other threads to run into: settle() would also wait through
            // the drains of a pump that the posting thread keeps busy.
            auto editor = std::make_unique<OpenEditor> (processor);
            editor->main().setEditorScale (MainComp::gripReleasedReason, cycle % 2 == 0 ? 400.0f : 700.0f);
            runMessageLoopFor (10);
            editor->pages().scrollToGroup (2 + cycle);
            runMessageLoopFor (5);
        }

        // Both threads have had their turn before they are stopped, however busy the machine.
        EXPECT_TRUE (waitUntil ([&] { return automated.load() > 0 && posted.load() > 0; }));
        stop = true;
        automation.join();
        events.join();

        EXPECT_GT (automated.load(), 0);
        EXPECT_GT (posted.load(), 0);
        EXPECT_EQ (model.stateListeners.size(), 0);

        // The next editor still works: it asks once and comes on line.
        studio.synth->clearReceived();
        OpenEditor last (processor);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return last.main().keyboard->statusText == "Zorvalin ON-LINE"; }));
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
