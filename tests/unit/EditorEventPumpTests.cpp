// The editor's event pump: each state event code and what it changes on screen, the queue taken
// whole in posting order, the wheels following the MIDI display events of every channel, and the
// catch-up after the audio thread found the queue full.

#include <gtest/gtest.h>
#include <thread>

#include "support/AllocationCounter.h"
#include "support/EditorRig.h"
#include "support/WidgetTestSupport.h"
#include "widgets/GlSOtherCont.h"
#include "widgets/GlsCont.h"
#include "widgets/LCD_Comp.h"

using namespace brevix::test;

namespace
{
    // Counts the pump's wake-ups.
    class CountingMainComp : public MainComp
    {
    public:
        using MainComp::MainComp;

        void handleAsyncUpdate() override
        {
            ++wakeUps;
            MainComp::handleAsyncUpdate();
        }

        int wakeUps = 0;
    };

    struct PumpRig
    {
        PumpRig()
        {
            main = std::make_unique<CountingMainComp> (&processor);
            settle();
        }

        // Posted on the message thread: the pump wakes through the message queue.
        void post (StateEvent code)
        {
            model.postEvent (code);
            EXPECT_TRUE (runMessageLoopUntil ([this] { return ! main->isUpdatePending(); }));
        }

        // Waits for the pump's poll to take what other threads posted before: a post from
        // another thread only leaves a flag for the poll, which takes the whole queue.
        bool pollTakesWhatWasPosted()
        {
            const int before = main->wakeUps;
            std::thread ([this] { model.postEvent (StateEvents::parameterChanged + 0xFFF); }).join();
            return runMessageLoopUntil ([&] { return main->wakeUps > before; });
        }

        GlsCont& barControl (int id)    { return *main->appBar->programGroup().controlFor (id); }
        GlsCont& pageControl (int id)
        {
            return *main->editorPanel->groups[model.parameterTable.group[id]]->controlFor (id);
        }

        WheelCnt& pitchWheel()          { return *main->keyboard->pitchWheel; }
        WheelCnt& modWheel()            { return *main->keyboard->modWheel; }

        ScopedDisplay display { 1920, 1200 };
        BrevixAudioProcessor processor;
        MidiCntrState& model = processor.model;
        std::unique_ptr<CountingMainComp> main;
    };

    StateEvent controllerEvent (int channel, int controller, int value)
    {
        return ((StateEvent) (0xB0 + channel) << 20) + ((StateEvent) controller << 7) + (StateEvent) value;
    }

    //==========================================================================
    TEST (EditorEventPump, ParameterEventsRepaintOnlyTheControlBoundToThem)
    {
        PumpRig rig;

        struct Row { int id; bool inTopBar; };
        const Row rows[] = { { 14, true }, { 15, true }, { 233, true }, { 28, false }, { 183, false }, { 118, false } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.id);
            RepaintProbe bar (rig.barControl (row.inTopBar ? row.id : 14));
            RepaintProbe page (rig.pageControl (row.inTopBar ? 28 : row.id));

            rig.post (StateEvents::parameterChanged + (StateEvent) row.id);

            EXPECT_EQ (bar.count() > 0, row.inTopBar);
            EXPECT_EQ (page.count() > 0, ! row.inTopBar);
        }
    }

    // Records the areas a component is asked to repaint (it does not paint while attached).
    class InvalidationRecorder final : public juce::CachedComponentImage
    {
    public:
        explicit InvalidationRecorder (juce::RectangleList<int>& a) : areas (a) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                               { areas.add ({ 0, 0, 100000, 100000 }); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

        juce::RectangleList<int>& areas;
    };

    TEST (EditorEventPump, AParameterEventAsksToRepaintOnlyItsControlsArea)
    {
        PumpRig rig;
        auto& main = *rig.main;
        juce::RectangleList<int> areas;
        main.setVisible (true);
        main.setCachedComponentImage (new InvalidationRecorder (areas));
        areas.clear();

        for (const int id : { 47, 14, 123 })
        {
            SCOPED_TRACE (id);
            auto& control = id == 14 ? rig.barControl (id) : rig.pageControl (id);
            const auto controlArea = main.getLocalArea (&control, control.getLocalBounds());

            rig.post (StateEvents::parameterChanged + (StateEvent) id);

            ASSERT_FALSE (areas.isEmpty());
            EXPECT_EQ (areas.getBounds(), controlArea);
            areas.clear();
        }

        // A control of a group beyond the page's right edge asks for nothing on screen.
        rig.post (StateEvents::parameterChanged + 183);
        EXPECT_TRUE (areas.isEmpty());

        main.setCachedComponentImage (nullptr);
    }

    TEST (EditorEventPump, VolumeAndPanEventsRepaintTheirKnobs)
    {
        PumpRig rig;
        auto& group = rig.main->appBar->programGroup();
        RepaintProbe volume (*group.volumeControl);
        RepaintProbe pan (*group.panControl);

        rig.post (StateEvents::parameterChanged + ParameterTable::volumeId);
        EXPECT_GT (volume.count(), 0);
        EXPECT_EQ (pan.count(), 0);

        volume.reset();
        rig.post (StateEvents::parameterChanged + ParameterTable::panId);
        EXPECT_EQ (volume.count(), 0);
        EXPECT_GT (pan.count(), 0);

        // Other ids outside the program change nothing.
        volume.reset();
        pan.reset();
        RepaintProbe page (rig.pageControl (28));
        rig.post (StateEvents::parameterChanged + 500);
        EXPECT_EQ (volume.count() + pan.count() + page.count(), 0);
    }

    TEST (EditorEventPump, ProgramLoadedRefreshesEveryPanelAndTheDisplay)
    {
        PumpRig rig;
        auto& table = rig.model.parameterTable;
        const juce::String name ("Glass Pad");

        for (int i = 0; i < 12; ++i)
            table.setValue (i, i < name.length() ? (int) name[i] : 32);

        table.setValue (12, 3);
        table.setValue (183, 2);
        table.setValue (222, 1);
        table.setValue (221, 128);
        table.setValue (ParameterTable::programId, 41);

        RepaintProbe page (rig.pageControl (183));
        RepaintProbe bar (rig.barControl (15));

        for (const int purpose : { 0, 1, 2, 3, 4, 7 })
        {
            SCOPED_TRACE (purpose);
            page.reset();
            bar.reset();
            rig.post (StateEvents::programLoaded + (StateEvent) purpose);

            auto& display = rig.main->appBar->programDisplay();
            EXPECT_EQ (display.nameLine, "Glass Pad   ");
            EXPECT_EQ (display.programNumberText, "042");
            EXPECT_EQ (display.infoLine, table.categoryName (3));
            EXPECT_EQ (display.tags[0], "PLAT");
            EXPECT_EQ (display.tags[3], "ARP");
            EXPECT_EQ (display.tags[4], "128 BPM");
            EXPECT_GT (page.count(), 0);
            EXPECT_GT (bar.count(), 0);
        }
    }

    TEST (EditorEventPump, StatusAndKeyboardDisplays)
    {
        PumpRig rig;
        auto& strip = *rig.main->keyboard;

        rig.post (StateEvents::identityReplyReceived);
        EXPECT_EQ (strip.statusText, "Zorvalin ON-LINE");
        rig.post (StateEvents::identityRequestSent);
        EXPECT_EQ (strip.statusText, "OFF-LINE");

        rig.model.setSettingsByte (222, 90);
        rig.post (StateEvents::velocityShown);
        EXPECT_EQ (strip.velocityIndicator->velocity, 90);

        // Read as a signed byte, then limited by the indicator.
        rig.model.setSettingsByte (222, 0xF6);
        rig.post (StateEvents::velocityShown);
        EXPECT_EQ (strip.velocityIndicator->velocity, 0);

        rig.model.setSettingsByte (221, 36);
        rig.post (StateEvents::octaveShown);
        EXPECT_EQ (strip.octaveStrip->baseNote, 36);

        // Codes without a reaction here change none of it.
        for (const StateEvent code : { 0x42300000u, 0x43000000u, 0x44000000u + 299, 0x45000000u, 0x46000000u,
                                       0x48000000u, 0x50000000u, 0x70000000u })
            rig.post (code);

        EXPECT_EQ (strip.statusText, "OFF-LINE");
        EXPECT_EQ (strip.velocityIndicator->velocity, 0);
        EXPECT_EQ (strip.octaveStrip->baseNote, 36);
    }

    TEST (EditorEventPump, WheelsFollowDisplayEventsOfEveryChannel)
    {
        PumpRig rig;

        for (const int channel : { 1, 5, 15, 16 })
        {
            SCOPED_TRACE (channel);
            rig.post (StateEvents::pitchBend (channel, 0x2000 >> 7));
            EXPECT_EQ ((int) rig.pitchWheel().value, 64);

            rig.post (StateEvents::pitchBend (channel, 100 - channel));
            EXPECT_EQ ((int) rig.pitchWheel().value, 100 - channel);

            rig.post (StateEvents::modWheel (channel, 100 - channel));
            EXPECT_EQ ((int) rig.modWheel().value, 100 - channel);

            // Controller 7, notes on and off: the wheels stay.
            rig.post (controllerEvent (channel, 7, 5));
            rig.post (StateEvents::noteOn (channel, 60, 100));
            rig.post (StateEvents::noteOff (channel, 60));
            EXPECT_EQ ((int) rig.pitchWheel().value, 100 - channel);
            EXPECT_EQ ((int) rig.modWheel().value, 100 - channel);
        }
    }

    TEST (EditorEventPump, EventsFromAnotherThreadAreTakenWholeInPostingOrder)
    {
        PumpRig rig;
        rig.main->wakeUps = 0;

        std::thread midiThread ([&]
        {
            rig.model.postEvent (StateEvents::identityReplyReceived);
            rig.model.postEvent (StateEvents::identityRequestSent);
        });

        midiThread.join();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main->wakeUps > 0; }));

        EXPECT_EQ (rig.main->wakeUps, 1);
        EXPECT_EQ (rig.main->keyboard->statusText, "OFF-LINE");

        juce::Array<StateEvent> left;
        rig.model.takeEvents (left);
        EXPECT_TRUE (left.isEmpty());
    }

    TEST (EditorEventPump, ABurstFromSeveralThreadsIsHandledOnceEach)
    {
        PumpRig rig;
        constexpr int perThread = 2000;
        std::atomic<bool> go { false };
        std::vector<std::thread> threads;

        for (int t = 0; t < 3; ++t)
        {
            threads.emplace_back ([&, t]
            {
                while (! go)
                    std::this_thread::yield();

                for (int i = 0; i < perThread; ++i)
                    rig.model.postEvent (t == 0 ? StateEvents::parameterChanged + (StateEvent) (i % 234)
                                                : StateEvents::modWheel (t, i % 128));
            });
        }

        go = true;

        // The message thread pumps while the others post.
        for (int i = 0; i < 50; ++i)
            settle (2);

        for (auto& thread : threads)
            thread.join();

        ASSERT_TRUE (rig.pollTakesWhatWasPosted());

        juce::Array<StateEvent> left;
        rig.model.takeEvents (left);
        EXPECT_TRUE (left.isEmpty());
        EXPECT_EQ ((int) rig.modWheel().value, (perThread - 1) % 128);
    }

    // The audio thread never grows the queue. A burst beyond its room, posted while the editor
    // does not drain, allocates nothing; what did not fit is not lost on screen: the next drain
    // brings every panel up to date (here a parameter whose own event came too late for the room).
    TEST (EditorEventPump, WhatTheAudioThreadCouldNotQueueIsCaughtUpByTheNextDrain)
    {
        PumpRig rig;
        RepaintProbe page (rig.pageControl (28));
        page.reset();
        long allocations = -1;
        const int wakeUps = rig.main->wakeUps;

        std::thread audioThread ([&]
        {
            const brevix::RealtimeSendScope realtime;
            const AllocationCounter counter;

            for (int i = 0; i < MidiCntrState::eventQueueCapacity; ++i)
                rig.model.postEvent (StateEvents::modWheel (1, i % 128));

            rig.model.postEvent (StateEvents::parameterChanged + 28);
            allocations = counter.count();
        });

        audioThread.join();
        EXPECT_EQ (allocations, 0);

        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main->wakeUps > wakeUps; })) << "the poll drains";
        EXPECT_GT (page.count(), 0);

        juce::Array<StateEvent> left;
        rig.model.takeEvents (left);
        EXPECT_TRUE (left.isEmpty());
        EXPECT_FALSE (rig.model.takeDroppedEvents());
    }

    // Dense host wheels while the editor does not drain: the queue fills with the older positions
    // and the newest are dropped. The next drain still leaves both wheels where the host left them,
    // not at the last positions that found room (47 here).
    TEST (EditorEventPump, WheelsDroppedFromAFullQueueShowTheHostsLastPositionsAfterTheDrain)
    {
        PumpRig rig;
        rig.main->wakeUps = 0;
        long allocations = -1;

        std::thread audioThread ([&]
        {
            const brevix::RealtimeSendScope realtime;
            const AllocationCounter counter;

            // Twice the room, as the host's MIDI posts them.
            for (int i = 0; i < MidiCntrState::eventQueueCapacity; ++i)
            {
                rig.model.postControllerEvent (1, 1, i % 100);
                rig.model.postPitchBendEvent (3, i % 100);
            }

            rig.model.postControllerEvent (1, 1, 99);
            rig.model.postPitchBendEvent (3, 37);
            allocations = counter.count();
        });

        audioThread.join();
        EXPECT_EQ (allocations, 0);

        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.main->wakeUps > 0; })) << "the editor drained";
        EXPECT_EQ ((int) rig.modWheel().value, 99);
        EXPECT_EQ ((int) rig.pitchWheel().value, 37);
        EXPECT_FALSE (rig.model.takeDroppedEvents());
    }
}
