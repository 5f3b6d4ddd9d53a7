// The editor window at work: building it and painting it whole at 1000 x 802, one knob change from
// its state event to the painted control, draining 1,000 queued events, and one zoom step (layout
// and background picture).
// Run: build/<dir>/bench/brevix_bench_EditorBench (in a throwaway home folder, so the user's
// settings and bank mirror are never touched; under xvfb-run when there is no display).

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "core/BrevixAudioProcessor.h"
#include "core/FactoryBanks.h"
#include "core/Platform.h"
#include "editor/BrevixAudioProcessorEditor.h"
#include "editor/EditorPanel.h"
#include "editor/MainComp.h"
#include "widgets/GlsCont.h"
#include "widgets/GroupClass.h"

namespace
{
    bool fixedDisplay (juce::Rectangle<int>& area)
    {
        area = { 0, 0, 1920, 1200 };
        return true;
    }

    std::unique_ptr<BrevixAudioProcessor> theProcessor;

    BrevixAudioProcessor& processor()   { return *theProcessor; }

    // 1000 x 802: top bar 100, pages 530 (zoom 530/630), keyboard 172.
    void storeGeometry (MidiCntrState& model)
    {
        model.setSettingsInt (20, 1000);
        model.setSettingsInt (24, 802);
        model.setSettingsInt (40, 530);
    }

    void loadProgram (int n)
    {
        auto& model = processor().model;
        const auto* bank = FactoryBanks::getImage (model.secondModel) + FactoryBanks::programsOffset;
        model.parameterTable.decodeProgram (bank + (n % 300) * ParameterTable::programDataSize,
                                            (size_t) ParameterTable::programDataSize);
    }

    void paintWhole (juce::Component& c, juce::Image& target)
    {
        juce::Graphics g (target);
        c.paintEntireComponent (g, true);
    }

    //==========================================================================
    void BuildAndPaintWholeEditor (benchmark::State& state)
    {
        auto& model = processor().model;
        juce::Image target (juce::Image::ARGB, 1000, 802, true);

        for (auto _ : state)
        {
            storeGeometry (model);
            auto editor = std::make_unique<BrevixAudioProcessorEditor> (processor());
            editor->mainComponent().dispatchPendingMessages();
            paintWhole (*editor, target);
            benchmark::DoNotOptimize (target.getPixelAt (500, 400));

            state.PauseTiming();

            if (editor->getHeight() != 802 && editor->mainComponent().getHeight() != 802)
                state.SkipWithError ("the editor is not 1000 x 802");

            editor.reset();
            state.ResumeTiming();
        }
    }

    struct OpenEditor
    {
        OpenEditor()
        {
            storeGeometry (processor().model);
            shell = std::make_unique<BrevixAudioProcessorEditor> (processor());
            shell->mainComponent().dispatchPendingMessages();
            shell->setSize (1000, 802);
            target = juce::Image (juce::Image::ARGB, 1000, 802, true);
            paintWhole (*shell, target);
        }

        MainComp& main()    { return shell->mainComponent(); }

        std::unique_ptr<BrevixAudioProcessorEditor> shell;
        juce::Image target;
    };

    void KnobChangeFromEventToPaintedControl (benchmark::State& state)
    {
        OpenEditor editor;
        auto& main = editor.main();
        auto& model = processor().model;
        auto& knob = *main.editorPanel->groups[4]->controlFor (47);
        const auto area = knob.getScreenBounds() - main.getScreenPosition();
        juce::Graphics g (editor.target);
        int value = 0;

        for (auto _ : state)
        {
            model.parameterTable.setValue (47, (value++) % 128);
            model.postEvent (StateEvents::parameterChanged + 47);
            main.handleAsyncUpdate();

            // What the window repaints: the control's area only.
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (area);
            main.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (editor.target.getPixelAt (area.getCentreX(), area.getCentreY()));
        }
    }

    void DrainThousandQueuedEvents (benchmark::State& state)
    {
        OpenEditor editor;
        auto& main = editor.main();
        auto& model = processor().model;

        for (auto _ : state)
        {
            state.PauseTiming();

            for (int i = 0; i < 1000; ++i)
            {
                switch (i % 4)
                {
                    case 0:  model.postEvent (StateEvents::parameterChanged + (StateEvent) (i % 234)); break;
                    case 1:  model.postEvent (StateEvents::pitchBend (1 + i % 16, i % 128)); break;
                    case 2:  model.postEvent (StateEvents::modWheel (1 + i % 16, i % 128)); break;
                    default: model.postEvent (StateEvents::noteOn (1, i % 128, 100)); break;
                }
            }

            state.ResumeTiming();
            main.handleAsyncUpdate();
        }

        main.cancelPendingUpdate();
    }

    void ZoomStep (benchmark::State& state)
    {
        OpenEditor editor;
        auto& main = editor.main();
        bool larger = false;

        for (auto _ : state)
        {
            larger = ! larger;
            main.setEditorScale (MainComp::gripReleasedReason, larger ? 630.0f : 530.0f);
            benchmark::DoNotOptimize (processor().model.imageSet.pageBackground.getHeight());
        }
    }
}

BENCHMARK (BuildAndPaintWholeEditor)->Unit (benchmark::kMillisecond);
BENCHMARK (KnobChangeFromEventToPaintedControl)->Unit (benchmark::kMicrosecond);
BENCHMARK (DrainThousandQueuedEvents)->Unit (benchmark::kMicrosecond);
BENCHMARK (ZoomStep)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/brevix-bench-home-XXXXXX";
    const juce::File home (mkdtemp (pattern));
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    {
        juce::ScopedJuceInitialiser_GUI juce;
        brevix::setDisplayAreaSource (&fixedDisplay);
        theProcessor = std::make_unique<BrevixAudioProcessor>();
        loadProgram (0);

        benchmark::Initialize (&argc, argv);

        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
            benchmark::RunSpecifiedBenchmarks();

        benchmark::Shutdown();
        theProcessor.reset();
        brevix::setDisplayAreaSource (nullptr);
    }

    home.deleteRecursively();
    return 0;
}
