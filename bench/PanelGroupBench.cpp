// The panel groups at work: refreshing all 28 groups from a newly loaded program, and painting the
// whole strip of groups at zoom 1.0 (with every group's cached picture thrown away first, as after
// a program load, and with the caches kept, as when the page is only moved).
// Run: build/<dir>/bench/brevix_bench_PanelGroupBench (it works in a throwaway home folder, so the
// user's settings and bank mirror are never touched).

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "core/BrevixAudioProcessor.h"
#include "core/FactoryBanks.h"
#include "widgets/GroupClass.h"

namespace
{
    // Builds 28 groups. Group 0 sits in the top bar and groups 1 to 27 sit in one 3940-wide page,
    // so a single paint of the page covers every group on the strip.
    struct Strip
    {
        Strip()
        {
            auto& model = processor.model;
            // The images and a background the width of the strip are ready before any group is
            // made.
            model.imageSet.loadImages();
            model.buildPageBackground (3940, 700);

            topBar.setBounds (0, 0, 1200, 100);
            page.setBounds (0, 100, 3940, 580);

            // Group 0 gets the top bar as its container and every other group gets the page.
            for (int id = 0; id < 28; ++id)
                groups.add (new GroupClass (&processor, id, id == 0 ? &topBar : &page));

            // Only group 0 is made visible, with fixed base bounds at scale 1.0. The others are
            // added hidden and placed from the groupPanel tables.
            topBar.addAndMakeVisible (groups[0]);
            groups[0]->setBaseBounds (280, 24, 560, 84);
            groups[0]->setScale (1.0f);
            groups[0]->shown = true;

            for (int id = 1; id < 28; ++id)
            {
                page.addChildComponent (groups[id]);
                groups[id]->placeOnStrip (groupPanelLeft (id), groupPanelTop (id), groupPanelWidth (id), groupPanelHeight (id));
            }

            page.setVisible (true);
            topBar.setVisible (true);
        }

        ~Strip()
        {
            // The groups are detached from both containers before the OwnedArray deletes them.
            topBar.removeAllChildren();
            page.removeAllChildren();
        }

        void loadProgram (int n)
        {
            // n % 300 wraps an ever-growing counter. For example, n = 301 decodes program 1, which
            // starts one programDataSize past programsOffset.
            const auto* bank = FactoryBanks::getImage (processor.model.secondModel) + FactoryBanks::programsOffset;
            processor.model.parameterTable.decodeProgram (bank + (n % 300) * ParameterTable::programDataSize,
                                                          (size_t) ParameterTable::programDataSize);
        }

        void refreshAll()
        {
            for (auto* group : groups)
                group->refreshFromModel();
        }

        BrevixAudioProcessor processor;
        juce::Component topBar, page;
        juce::OwnedArray<GroupClass> groups;
    };

    // Created in main after JUCE starts and reset before JUCE stops, because Strip holds
    // components.
    std::unique_ptr<Strip> theStrip;

    Strip& strip()
    {
        return *theStrip;
    }

    void RefreshAllGroupsAfterProgramLoad (benchmark::State& state)
    {
        auto& s = strip();
        int n = 0;

        for (auto _ : state)
        {
            // Only the refresh is timed. Each round loads the next program, so the groups always
            // see new values.
            state.PauseTiming();
            s.loadProgram (n++);
            state.ResumeTiming();

            s.refreshAll();
        }
    }

    void PaintWholeStrip (benchmark::State& state, bool keepCaches)
    {
        auto& s = strip();
        juce::Image target (juce::Image::ARGB, s.page.getWidth(), s.page.getHeight(), true);
        juce::Graphics g (target);
        // This untimed paint fills the caches before any timing starts.
        s.page.paintEntireComponent (g, true);      // first paint fills the caches

        for (auto _ : state)
        {
            // Without kept caches, an untimed refreshAll runs before each paint, as happens after
            // a program load.
            if (! keepCaches)
            {
                state.PauseTiming();
                s.refreshAll();
                state.ResumeTiming();
            }

            s.page.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (target.getPixelAt (10, 10));
        }
    }

    void PaintWholeStripAfterRefresh (benchmark::State& state)  { PaintWholeStrip (state, false); }
    void PaintWholeStripCached (benchmark::State& state)        { PaintWholeStrip (state, true); }

    void PaintTopBarGroup (benchmark::State& state)
    {
        auto& s = strip();
        auto& common = *s.groups[0];
        juce::Image target (juce::Image::ARGB, common.getWidth(), common.getHeight(), true);
        juce::Graphics g (target);

        for (auto _ : state)
        {
            // repaintAll runs before every paint, so each round pays the group's full drawing
            // cost.
            common.repaintAll();
            common.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (target.getPixelAt (10, 10));
        }
    }
}

BENCHMARK (RefreshAllGroupsAfterProgramLoad)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintWholeStripAfterRefresh)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintWholeStripCached)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintTopBarGroup)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // mkdtemp fills in the X's. HOME points there and XDG_CONFIG_HOME is unset, so the settings
    // and mirror files go into that folder.
    char pattern[] = "/tmp/brevix-bench-home-XXXXXX";
    const juce::File home (mkdtemp (pattern));
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    {
        juce::ScopedJuceInitialiser_GUI juce;
        theStrip = std::make_unique<Strip>();

        benchmark::Initialize (&argc, argv);

        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
            benchmark::RunSpecifiedBenchmarks();

        benchmark::Shutdown();
        // The strip is destroyed while JUCE is still running.
        theStrip.reset();
    }

    home.deleteRecursively();
    return 0;
}
