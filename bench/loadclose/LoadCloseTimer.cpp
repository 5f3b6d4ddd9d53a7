// Times what a host pays to load, query and close each plug-in, next to the empty plug-in built by
// the same tree, and counts the heap allocations of VSTPluginMain + effOpen. Rounds are paired:
// each round runs every plug-in once, in a rotating order, and the table shows medians.
//
//   brevix_load_close [--rounds N] [--empty PATH] [--instrument PATH] [--control PATH]
//
// Run it under a display (xvfb-run -a ...), on a machine as quiet as you can get. The plug-ins keep
// their files in a throwaway home folder.

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <random>
#include <thread>
#include <string>
#include <vector>

//==============================================================================
// Allocations made by the calling thread while counting is on. The plug-ins' operator new ends in
// malloc, which resolves to these before the C library's.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
    thread_local bool counting = false;
    thread_local long allocations = 0;

    // The same on every thread of the process (the plug-in's message thread connects to the display
    // meanwhile, so this one varies from run to run).
    std::atomic<bool> countingEverywhere { false };
    std::atomic<long> allocationsEverywhere { 0 };

    inline void note() noexcept
    {
        if (counting)
            ++allocations;

        if (countingEverywhere.load (std::memory_order_relaxed))
            allocationsEverywhere.fetch_add (1, std::memory_order_relaxed);
    }
}

extern "C"
{
    void* malloc (size_t size)                      { note(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)        { note(); return __libc_calloc (count, size); }
    void* realloc (void* p, size_t size)            { note(); return __libc_realloc (p, size); }
    void* aligned_alloc (size_t a, size_t size)     { note(); return __libc_memalign (a, size); }
    void* memalign (size_t a, size_t size)          { note(); return __libc_memalign (a, size); }

    int posix_memalign (void** p, size_t a, size_t size)
    {
        note();
        *p = __libc_memalign (a, size);
        return *p != nullptr ? 0 : 12;
    }
}

//==============================================================================
namespace
{
    using Clock = std::chrono::steady_clock;
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // effClose waits for JUCE's plug-in message thread, which looks for work every millisecond or
    // so: a close that follows another call at once finds it awake or asleep depending on how long
    // that call took. A random pause before each timed close gives every plug-in the same odds.
    void pauseBeforeClose()
    {
        static std::mt19937 random (12345);
        std::this_thread::sleep_for (std::chrono::microseconds (2000 + (int) (random() % 2000)));
    }

    t_fstPtrInt hostCallback (AEffect*, int opcode, int, t_fstPtrInt, void* ptr, float)
    {
        switch (opcode)
        {
            case audioMasterVersion:            return 2400;
            case audioMasterGetVendorString:    std::strcpy ((char*) ptr, "Brevix bench"); return 1;
            case audioMasterGetProductString:   std::strcpy ((char*) ptr, "Load and close"); return 1;
            case audioMasterGetVendorVersion:   return 1;
            default:                            return 0;
        }
    }

    t_fstPtrInt dispatch (AEffect* e, int opcode, int index = 0, t_fstPtrInt value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return e->dispatcher (e, opcode, index, value, ptr, opt);
    }

    struct Plugin
    {
        std::string label, path;
        void* handle = nullptr;
        EntryPoint entry = nullptr;

        bool load()
        {
            handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

            if (handle == nullptr)
            {
                std::fprintf (stderr, "%s: %s\n", path.c_str(), dlerror());
                return false;
            }

            entry = (EntryPoint) dlsym (handle, "VSTPluginMain");
            return entry != nullptr;
        }

        void unload()
        {
            if (handle != nullptr)
                dlclose (handle);

            handle = nullptr;
            entry = nullptr;
        }

        AEffect* open()
        {
            auto* e = entry (hostCallback);

            if (e != nullptr)
                dispatch (e, effOpen);

            return e;
        }
    };

    // What a host asks while it scans or inserts a plug-in.
    void query (AEffect* e)
    {
        char text[256];
        dispatch (e, effGetVstVersion);
        dispatch (e, effGetPlugCategory);
        dispatch (e, effGetEffectName, 0, 0, text);
        dispatch (e, effGetVendorString, 0, 0, text);
        dispatch (e, effGetProductString, 0, 0, text);
        dispatch (e, effGetVendorVersion);

        for (const char* can : { "receiveVstMidiEvent", "sendVstMidiEvent", "receiveVstTimeInfo" })
            dispatch (e, effCanDo, 0, 0, (void*) can);

        dispatch (e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch (e, effSetBlockSize, 0, 512);
        dispatch (e, effGetProgramNameIndexed, 0, 0, text);

        if (e->numParams > 0)
            dispatch (e, effGetParamName, 0, 0, text);
    }

    std::string settingsFolder()
    {
        return std::string (std::getenv ("HOME")) + "/.config/BrevixPrefs";
    }

    void removeSettings()
    {
        const auto command = "rm -rf '" + settingsFolder() + "'";

        if (std::system (command.c_str()) != 0)
            std::fprintf (stderr, "could not remove %s\n", settingsFolder().c_str());
    }

    struct Figures
    {
        std::vector<double> freshCycle, keptCycle, closeAlone, closeLast, closeNotLast;
        std::vector<double> allocations, allocationsEverywhere;
        std::vector<double> phases[5];      // kept settings: dlopen, entry + effOpen, queries, effClose, dlclose
    };

    // load + query + close: dlopen, VSTPluginMain, effOpen, the queries, effClose, dlclose (without
    // the pause before effClose).
    double cycle (Plugin& p, double& closeTime, long& openAllocations, long& openAllocationsEverywhere, double* phases)
    {
        const auto start = Clock::now();
        auto mark = start;

        auto phase = [&] (int index)
        {
            const auto now = Clock::now();
            phases[index] = std::chrono::duration<double, std::milli> (now - mark).count();
            mark = now;
        };

        if (! p.load())
            std::exit (1);

        phase (0);

        allocations = 0;
        allocationsEverywhere = 0;
        counting = true;
        countingEverywhere = true;
        auto* e = p.open();
        countingEverywhere = false;
        counting = false;
        openAllocations = allocations;
        openAllocationsEverywhere = allocationsEverywhere;

        if (e == nullptr)
            std::exit (1);

        phase (1);
        query (e);
        phase (2);

        pauseBeforeClose();
        mark = Clock::now();
        const auto closeStart = mark;
        dispatch (e, effClose);
        closeTime = millisecondsSince (closeStart);
        phase (3);

        p.unload();
        phase (4);

        // Everything but the pause.
        return phases[0] + phases[1] + phases[2] + phases[3] + phases[4];
    }

    // Two instances; the second effClose is the last instance's.
    void twoInstances (Plugin& p, double& notLast, double& last)
    {
        if (! p.load())
            std::exit (1);

        auto* first = p.open();
        auto* second = p.open();
        query (first);
        query (second);

        pauseBeforeClose();
        auto start = Clock::now();
        dispatch (first, effClose);
        notLast = millisecondsSince (start);

        pauseBeforeClose();
        start = Clock::now();
        dispatch (second, effClose);
        last = millisecondsSince (start);

        p.unload();
    }

    void runRound (Plugin& p, Figures& f)
    {
        double close = 0.0;
        long allocated = 0, allocatedEverywhere = 0;

        double phases[5] {};

        removeSettings();
        f.freshCycle.push_back (cycle (p, close, allocated, allocatedEverywhere, phases));

        f.keptCycle.push_back (cycle (p, close, allocated, allocatedEverywhere, phases));

        for (int i = 0; i < 5; ++i)
            f.phases[i].push_back (phases[i]);

        f.closeAlone.push_back (close);
        f.allocations.push_back ((double) allocated);
        f.allocationsEverywhere.push_back ((double) allocatedEverywhere);

        double notLast = 0.0, last = 0.0;
        twoInstances (p, notLast, last);
        f.closeNotLast.push_back (notLast);
        f.closeLast.push_back (last);
    }

    double median (std::vector<double> v)
    {
        if (v.empty())
            return 0.0;

        std::sort (v.begin(), v.end());
        const auto n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    void useThrowawayHome()
    {
        static char folder[] = "/tmp/brevix-load-close-XXXXXX";

        if (mkdtemp (folder) == nullptr)
        {
            std::perror ("mkdtemp");
            std::exit (1);
        }

        setenv ("HOME", folder, 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    void printRow (const char* name, double empty, double ours, const char* unit)
    {
        std::printf ("  %-44s %10.2f %10.2f %8.2f  %s\n", name, empty, ours, empty > 0.0 ? ours / empty : 0.0, unit);
    }
}

int main (int argc, char** argv)
{
    int rounds = 25;
    Plugin empty { "empty JUCE plug-in", BREVIX_EMPTY_PLUGIN_PATH };
    std::vector<Plugin> ours { { "Zorvalin Brevix Instrument", BREVIX_INSTRUMENT_PLUGIN_PATH },
                               { "Zorvalin Brevix Control", BREVIX_CONTROL_PLUGIN_PATH } };

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];

        if (option == "--rounds")           rounds = std::max (1, std::atoi (argv[i + 1]));
        else if (option == "--empty")       empty.path = argv[i + 1];
        else if (option == "--instrument")  ours[0].path = argv[i + 1];
        else if (option == "--control")     ours[1].path = argv[i + 1];
        else { std::fprintf (stderr, "unknown option %s\n", argv[i]); return 2; }
    }

    if (std::getenv ("DISPLAY") == nullptr)
        std::fprintf (stderr, "warning: no DISPLAY; hosts load plug-ins with one\n");

    useThrowawayHome();

    std::vector<Plugin*> all { &empty, &ours[0], &ours[1] };
    std::vector<Figures> figures (all.size());

    // One unmeasured round: the first load of each library in the process pays for its pages.
    {
        Figures warmUp;

        for (auto* p : all)
            runRound (*p, warmUp);
    }

    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < all.size(); ++k)
        {
            const auto index = (k + (size_t) round) % all.size();
            runRound (*all[index], figures[index]);
        }

    std::printf ("%d paired rounds, medians (ms unless noted), ratio = plug-in / empty\n", rounds);

    // A library that stays mapped after dlclose is not initialised again at the next load.
    for (auto* p : all)
    {
        auto* still = dlopen (p->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        std::printf ("  %s stays loaded after dlclose: %s\n", p->label.c_str(), still != nullptr ? "yes" : "no");

        if (still != nullptr)
            dlclose (still);
    }

    for (size_t i = 1; i < all.size(); ++i)
    {
        const auto& e = figures[0];
        const auto& o = figures[i];
        std::printf ("\n%s\n  %-44s %10s %10s %8s\n", all[i]->label.c_str(), "figure", "empty", "plug-in", "ratio");
        printRow ("load + query + close, fresh settings", median (e.freshCycle), median (o.freshCycle), "ms");
        printRow ("load + query + close, kept settings", median (e.keptCycle), median (o.keptCycle), "ms");
        printRow ("effClose alone, settings kept", median (e.closeAlone), median (o.closeAlone), "ms");
        printRow ("effClose of the last instance (of two)", median (e.closeLast), median (o.closeLast), "ms");
        printRow ("effClose of the first instance (of two)", median (e.closeNotLast), median (o.closeNotLast), "ms");
        printRow ("heap allocations, VSTPluginMain + effOpen", median (e.allocations), median (o.allocations), "count");
        printRow ("  the same on all threads", median (e.allocationsEverywhere), median (o.allocationsEverywhere), "count");

        const char* phaseNames[] = { "  kept: dlopen", "  kept: VSTPluginMain + effOpen", "  kept: queries",
                                     "  kept: effClose", "  kept: dlclose" };

        for (int k = 0; k < 5; ++k)
            printRow (phaseNames[k], median (e.phases[k]), median (o.phases[k]), "ms");
    }

    return 0;
}
