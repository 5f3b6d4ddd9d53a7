// The editor window at work: building it and painting it whole at 1000 x 802, one knob change from
// its state event to the painted control, draining 1,000 queued events, one zoom step (layout
// and background picture), and resizes as the window shows them (each step laid out and painted):
// one widening step, the corner dragged wider (454 to 1000) and narrower in 20 steps, with and
// without a group enlarged, and the keyboard strip unfolded by KEYS.
// Counters of the resizes, per iteration: allocs and alloc_MB (what the message thread allocated),
// peak_MiB (the resident peak above where the iteration started, the largest of all iterations).
// Run: build/<dir>/bench/brevix_bench_EditorBench (in a throwaway home folder, so the user's
// settings and bank mirror are never touched; under xvfb-run when there is no display).

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/BrevixAudioProcessor.h"
#include "core/FactoryBanks.h"
#include "core/Platform.h"
#include "editor/BrevixAudioProcessorEditor.h"
#include "editor/EditorPanel.h"
#include "editor/MainComp.h"
#include "widgets/GlsCont.h"
#include "widgets/GroupClass.h"
#include "support/AllocationCounter.h"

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

    //==========================================================================
    // Resident memory from /proc/self/status, in MiB: now (VmRSS) and the peak (VmHWM).
    double residentMiB (const char* field)
    {
        std::ifstream status ("/proc/self/status");
        const std::string wanted = std::string (field) + ":";

        for (std::string line; std::getline (status, line);)
            if (line.rfind (wanted, 0) == 0)
                return std::stod (line.substr (wanted.size())) / 1024.0;

        return 0.0;
    }

    // The peak starts again from what is resident now.
    void resetResidentPeak()
    {
        std::ofstream ("/proc/self/clear_refs") << "5";
    }

    // What one iteration of a resize benchmark costs beyond time.
    struct ResizeCost
    {
        long allocations = 0;
        long long bytes = 0;
        double peakMiB = 0.0;
        int iterations = 0;

        void report (benchmark::State& state) const
        {
            const double n = juce::jmax (1, iterations);
            state.counters["allocs"] = (double) allocations / n;
            state.counters["alloc_MB"] = (double) bytes / n / 1.0e6;
            state.counters["peak_MiB"] = peakMiB;
        }
    };

    // Runs `resize` timed and counted; `prepare` (not timed) puts the editor back where it starts.
    template <typename Prepare, typename Resize>
    void measureResizes (benchmark::State& state, Prepare&& prepare, Resize&& resize)
    {
        ResizeCost cost;

        for (auto _ : state)
        {
            state.PauseTiming();
            prepare();
            resetResidentPeak();
            const double before = residentMiB ("VmRSS");
            state.ResumeTiming();

            {
                brevix::test::AllocationCounter counter;
                resize();
                cost.allocations += counter.count();
                cost.bytes += counter.bytes();
            }

            state.PauseTiming();
            cost.peakMiB = juce::jmax (cost.peakMiB, residentMiB ("VmHWM") - before);
            ++cost.iterations;
            state.ResumeTiming();
        }

        cost.report (state);
    }

    // An editor opened at a width (pages 530 high, zoom 530/630, where a group can be enlarged),
    // and the picture a window of up to 1400 x 1200 paints into.
    struct ResizableEditor
    {
        explicit ResizableEditor (int width)
        {
            auto& model = processor().model;
            storeGeometry (model);
            model.setSettingsInt (20, width);
            shell = std::make_unique<BrevixAudioProcessorEditor> (processor());
            shell->mainComponent().dispatchPendingMessages();
            paint();
        }

        ~ResizableEditor()
        {
            auto& pages = *main().editorPanel;
            pages.animator.cancelAllAnimations (true);
            pages.closeEnlargedGroup();

            if (! processor().model.keyboardShown)
                unfoldOrFoldKeyboard();
        }

        MainComp& main()    { return shell->mainComponent(); }

        // As the window repaints after a step: everything, through the pictures its children keep.
        void paint()
        {
            juce::Graphics g (target);
            shell->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (target.getPixelAt (300, 50));
        }

        void resizeTo (int width)
        {
            shell->setSize (width, shell->getHeight());
            paint();
        }

        // The corner from one width to another in 20 even steps, each painted.
        void drag (int from, int to)
        {
            for (int step = 1; step <= 20; ++step)
                resizeTo (from + (to - from) * step / 20);
        }

        void unfoldOrFoldKeyboard()
        {
            main().toggleKeyboard();
            main().dispatchPendingMessages();       // the shell takes the new height
            paint();
        }

        // EG 1 of timbre A, gone straight to its place in the middle.
        void enlargeGroup()
        {
            auto& pages = *main().editorPanel;
            pages.enlargeGroup (pages.groups[2]);
            pages.animator.cancelAllAnimations (true);
            paint();
        }

        std::unique_ptr<BrevixAudioProcessorEditor> shell;
        juce::Image target { juce::Image::ARGB, 1400, 1200, true };
    };

    constexpr int narrowWidth = 454, wideWidth = 1000;

    void WideningStep (benchmark::State& state)
    {
        ResizableEditor editor (narrowWidth);
        const int to = narrowWidth + (wideWidth - narrowWidth) / 20;
        measureResizes (state, [&] { editor.resizeTo (narrowWidth); }, [&] { editor.resizeTo (to); });
    }

    void CornerDrag (benchmark::State& state, int from, int to, bool withGroupEnlarged)
    {
        ResizableEditor editor (from);

        if (withGroupEnlarged)
            editor.enlargeGroup();

        measureResizes (state, [&] { editor.resizeTo (from); }, [&] { editor.drag (from, to); });

        if (processor().model.enlargedView != withGroupEnlarged)
            state.SkipWithError ("the group is not enlarged as it should be");
    }

    void WideningDrag (benchmark::State& state)             { CornerDrag (state, narrowWidth, wideWidth, false); }
    void NarrowingDrag (benchmark::State& state)            { CornerDrag (state, wideWidth, narrowWidth, false); }
    void WideningDragGroupEnlarged (benchmark::State& state)   { CornerDrag (state, narrowWidth, wideWidth, true); }
    void NarrowingDragGroupEnlarged (benchmark::State& state)  { CornerDrag (state, wideWidth, narrowWidth, true); }

    void KeyboardUnfolding (benchmark::State& state)
    {
        ResizableEditor editor (wideWidth);
        measureResizes (state, [&] { editor.unfoldOrFoldKeyboard(); },     // folded first
                        [&] { editor.unfoldOrFoldKeyboard(); });

        if (! processor().model.keyboardShown)
            state.SkipWithError ("the keyboard was not unfolded");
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
BENCHMARK (WideningStep)->Unit (benchmark::kMillisecond);
BENCHMARK (WideningDrag)->Unit (benchmark::kMillisecond);
BENCHMARK (NarrowingDrag)->Unit (benchmark::kMillisecond);
BENCHMARK (KeyboardUnfolding)->Unit (benchmark::kMillisecond);
BENCHMARK (WideningDragGroupEnlarged)->Unit (benchmark::kMillisecond);
BENCHMARK (NarrowingDragGroupEnlarged)->Unit (benchmark::kMillisecond);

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
