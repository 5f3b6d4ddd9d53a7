// The listener lists every reporting widget keeps: add once, call last to first, a lock of their own.

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

#include "support/WidgetTestSupport.h"
#include "widgets/Buttons.h"
#include "widgets/ListenerArray.h"

using namespace brevix::test;

namespace
{
    // The count is atomic because the threaded test calls listeners while other threads register.
    // log is appended only when given, and the threaded test leaves it null, so that vector is
    // never touched from two threads.
    struct Tagged final : public glsbutListener
    {
        Tagged (std::vector<int>* l = nullptr, int t = 0) : log (l), tag (t) {}

        void glsButtonClicked (GlsBut*, int) override
        {
            calls.fetch_add (1);

            if (log != nullptr)
                log->push_back (tag);
        }

        std::vector<int>* log;
        int tag;
        std::atomic<int> calls { 0 };
    };

    TEST (ListenerArray, AddsOnceCallsLastFirstAndForgetsRemoved)
    {
        std::vector<int> log;
        Tagged a (&log, 1), b (&log, 2), c (&log, 3);
        juce::Component sender;
        ListenerArray<glsbutListener> listeners;

        listeners.add (&a);
        listeners.add (&b);
        // Adding a again and adding nullptr are both ignored, which is why size() is 3, not 5.
        listeners.add (&a);
        listeners.add (nullptr);
        listeners.add (&c);
        EXPECT_EQ (listeners.size(), 3);

        // The log order 3, 2, 1 shows the walk goes from the last added listener to the first.
        EXPECT_TRUE (listeners.call (sender, [] (glsbutListener& l) { l.glsButtonClicked (nullptr, 0); }));
        EXPECT_EQ (log, (std::vector<int> { 3, 2, 1 }));

        log.clear();
        listeners.remove (&b);
        // A second remove of a listener no longer in the list changes nothing.
        listeners.remove (&b);
        listeners.call (sender, [] (glsbutListener& l) { l.glsButtonClicked (nullptr, 0); });
        EXPECT_EQ (log, (std::vector<int> { 3, 1 }));
    }

    TEST (ListenerArray, AListenerAddedDuringTheWalkIsToldNextTime)
    {
        Tagged late;
        struct Adder final : public glsbutListener
        {
            // The adder puts another listener into the same list while it is being walked.
            void glsButtonClicked (GlsBut*, int) override   { list->add (other); }
            ListenerArray<glsbutListener>* list = nullptr;
            glsbutListener* other = nullptr;
        } adder;

        juce::Component sender;
        ListenerArray<glsbutListener> listeners;
        adder.list = &listeners;
        adder.other = &late;
        listeners.add (&adder);

        listeners.call (sender, [] (glsbutListener& l) { l.glsButtonClicked (nullptr, 0); });
        // The listener added during the first walk is not reached by that walk. It is only called
        // on the second call.
        EXPECT_EQ (late.calls.load(), 0);
        listeners.call (sender, [] (glsbutListener& l) { l.glsButtonClicked (nullptr, 0); });
        EXPECT_EQ (late.calls.load(), 1);
    }

    // A listener that an earlier listener of the same walk removed is not called (its owner may
    // have deleted it right after removing it).
    TEST (ListenerArray, AListenerRemovedDuringTheWalkIsNotCalled)
    {
        Tagged removed;
        struct Remover final : public glsbutListener
        {
            void glsButtonClicked (GlsBut*, int) override   { list->remove (other); }
            ListenerArray<glsbutListener>* list = nullptr;
            glsbutListener* other = nullptr;
        } remover;

        juce::Component sender;
        ListenerArray<glsbutListener> listeners;
        remover.list = &listeners;
        remover.other = &removed;
        listeners.add (&removed);
        // Because the walk goes last to first, remover runs before removed and takes it out first.
        // The call still returns true and leaves one listener.
        listeners.add (&remover);      // called first

        EXPECT_TRUE (listeners.call (sender, [] (glsbutListener& l) { l.glsButtonClicked (nullptr, 0); }));
        EXPECT_EQ (removed.calls.load(), 0);
        EXPECT_EQ (listeners.size(), 1);
    }

    // Owners may register from other threads (the list has its own lock) while the message thread
    // is busy telling the listeners of clicks.
    TEST (ListenerArray, RegisteringFromOtherThreadsWhileClicksAreReported)
    {
        // 4 threads times 50 give 200 listeners, each added twice, so duplicate refusal is tested
        // while adds race with clicks.
        constexpr int threads = 4;
        constexpr int perThread = 50;

        std::vector<std::unique_ptr<Tagged>> listeners;

        for (int i = 0; i < threads * perThread; ++i)
            listeners.push_back (std::make_unique<Tagged>());

        GlsBut button ("OK", 1);
        button.setButtonBounds (0, 0, 60, 18, true);

        std::atomic<bool> go { false };
        std::vector<std::thread> adders;

        for (int t = 0; t < threads; ++t)
        {
            adders.emplace_back ([&, t]
            {
                // Each adder spins until go is set, so all threads start adding together while the
                // clicks begin.
                while (! go.load())
                    std::this_thread::yield();

                for (int i = 0; i < perThread; ++i)
                {
                    auto* l = listeners[(size_t) (t * perThread + i)].get();
                    button.addListener (l);
                    button.addListener (l);
                }
            });
        }

        go = true;

        // 200 clicks at (10, 9), inside the 60 by 18 button, run on the test thread while
        // listeners are being added.
        for (int click = 0; click < 200; ++click)
            clickAt (button, 10, 9);

        for (auto& thread : adders)
            thread.join();

        int before = 0;

        for (auto& l : listeners)
        {
            // A listener gets at most one call per click, so none can exceed 200, whenever it
            // joined.
            EXPECT_LE (l->calls.load(), 200);
            before += l->calls.load();
        }

        // every listener is in the list exactly once
        clickAt (button, 10, 9);
        int after = 0;

        for (auto& l : listeners)
            after += l->calls.load();

        // After the threads join, one more click must add exactly 200 calls. A listener stored
        // twice would add 2 and break the total.
        EXPECT_EQ (after - before, threads * perThread);
    }
}
