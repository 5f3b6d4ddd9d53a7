#pragma once

// What the benchmarks that build a whole plug-in share: JUCE running, and a home folder of their
// own, so that the settings, port and mirror files they write never touch the user's.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace brevix::bench
{
    struct Juce
    {
        juce::ScopedJuceInitialiser_GUI init;
    };

    inline void useThrowawayHome()
    {
        static char folder[] = "/tmp/brevix-bench-XXXXXX";

        if (mkdtemp (folder) != nullptr)
        {
            setenv ("HOME", folder, 1);
            unsetenv ("XDG_CONFIG_HOME");
        }
    }
}

// BENCHMARK_MAIN with the throwaway home.
#define BREVIX_BENCHMARK_MAIN()                                               \
    int main (int argc, char** argv)                                          \
    {                                                                         \
        brevix::bench::useThrowawayHome();                                    \
        ::benchmark::Initialize (&argc, argv);                                \
                                                                              \
        if (::benchmark::ReportUnrecognizedArguments (argc, argv))            \
            return 1;                                                         \
                                                                              \
        ::benchmark::RunSpecifiedBenchmarks();                                \
        ::benchmark::Shutdown();                                              \
        return 0;                                                             \
    }
