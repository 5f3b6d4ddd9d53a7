// Time to paint the program grid over the factory mirror: the whole grid as the bank view and the
// write dialog show it on a full-height editor, one row of scrolling (wheel step plus repaint),
// and the whole bank view. Aim: under 2 ms each.
// Run: build/<dir>/bench/brevix_bench_BankGridBench

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/BrevixAudioProcessor.h"
#include "library/BankComp.h"
#include "library/GlsGrid.h"

namespace
{
    // Built on the first call and shared by all four benchmarks, so whatever one benchmark leaves
    // in the model is still there in the next.
    BrevixAudioProcessor& processor()
    {
        static BrevixAudioProcessor p;
        return p;
    }

    // Member order matters: target is declared before g, so the Graphics is built only after the
    // image it draws into exists.
    struct GridSetup
    {
        GridSetup (int rowHeight, int width, int rows)
            : grid (&processor()), target (juce::Image::ARGB, width, rows * rowHeight, true), g (target)
        {
            // The bank image is cleared first, so every setup starts from the same model state,
            // whatever an earlier benchmark left behind.
            processor().model.setDeviceBankImage ({});
            grid.configure (rowHeight);
            grid.setBounds (0, 0, width, rows * rowHeight);
            // With a row selected, the highlight is part of each painted frame.
            grid.selectRow (3);
        }

        GlsGrid grid;
        juce::Image target;
        juce::Graphics g;
    };

    void FullBankViewGrid (benchmark::State& state)
    {
        // The picture is exactly 14 rows of bankViewRowHeight, so every paint fills the whole
        // target.
        GridSetup s (GlsGrid::bankViewRowHeight, 336, 14);

        for (auto _ : state)
        {
            s.grid.paintEntireComponent (s.g, true);
            // Reading one pixel keeps the paint from being discarded as unused work.
            benchmark::DoNotOptimize (s.target.getPixelAt (0, 0));
        }
    }

    void FullWriteDialogGrid (benchmark::State& state)
    {
        GridSetup s (GlsGrid::writeDialogRowHeight, 350, 15);

        for (auto _ : state)
        {
            s.grid.paintEntireComponent (s.g, true);
            benchmark::DoNotOptimize (s.target.getPixelAt (0, 0));
        }
    }

    void ScrollOneRow (benchmark::State& state)
    {
        GridSetup s (GlsGrid::bankViewRowHeight, 336, 14);
        // The scroll bounces between the ends, so each step moves exactly one row and never sticks
        // at a limit. For example, with maxTopRow() 2 and a start at 0, topRow goes 1, 2, 1, 0, 1.
        int direction = 1;

        for (auto _ : state)
        {
            if (s.grid.topRow >= s.grid.maxTopRow())
                direction = -1;
            else if (s.grid.topRow <= 0)
                direction = 1;

            s.grid.setScrollPosition (s.grid.topRow + direction);
            s.grid.paintEntireComponent (s.g, true);
            benchmark::DoNotOptimize (s.target.getPixelAt (0, 0));
        }
    }

    void WholeBankView (benchmark::State& state)
    {
        auto& p = processor();
        p.model.setDeviceBankImage ({});
        // The page background is built before the view exists, at 1000 x 730.
        p.model.buildPageBackground (1000, 730);

        BankComp view (&p);
        view.layout (0, 100, 390, 630);
        view.setVisible (true);

        // The target is sized from the view after layout, so the paint covers all of it.
        juce::Image target (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (target);

        for (auto _ : state)
        {
            view.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (target.getPixelAt (0, 0));
        }
    }

    BENCHMARK (FullBankViewGrid)->Unit (benchmark::kMicrosecond);
    BENCHMARK (FullWriteDialogGrid)->Unit (benchmark::kMicrosecond);
    BENCHMARK (ScrollOneRow)->Unit (benchmark::kMicrosecond);
    BENCHMARK (WholeBankView)->Unit (benchmark::kMicrosecond);
}

int main (int argc, char** argv)
{
    // Components and images need JUCE running, and this keeps it running until main returns.
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    // Unknown flags end the run with 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
