// What a host process holds while a plug-in's editor is open, and after it has closed: each built
// plug-in next to the empty plug-in's plain editor of the same size (1000 x 902). Every plug-in is
// measured in a child process of its own, so each peak is that plug-in's alone.
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" <build folder>/bench/loadclose/brevix_editor_memory
//       [--rounds N] [--hold-ms N] [--empty PATH] [--instrument PATH] [--control PATH]
//
// The host is JUCE's VST2 host; the plug-ins keep their files in a throwaway home folder. Figures:
// VmHWM (peak resident) and VmRSS from /proc/self/status, the heap in use from mallinfo2 (small
// blocks plus mapped ones: decoded and cached pictures are mapped blocks).

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace
{
    struct Sample
    {
        double rss = 0, peak = 0, heap = 0;     // MiB
    };

    double statusField (const char* name)
    {
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/self/status").loadFileAsString());

        for (auto& line : lines)
            if (line.startsWith (name))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;

        return 0.0;
    }

    Sample sample()
    {
        const auto m = mallinfo2();
        return { statusField ("VmRSS"), statusField ("VmHWM"), (double) (m.uordblks + m.hblkhd) / (1024.0 * 1024.0) };
    }

    void pump (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    // The pointer of the X server's test extension: a drag of the plug-in's own corner resizer.
    struct Pointer
    {
        Pointer()
        {
            auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);
            auto* xtst = dlopen ("libXtst.so.6", RTLD_LAZY);

            if (x11 == nullptr || xtst == nullptr)
                return;

            auto* open = reinterpret_cast<void* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
            flush = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XFlush"));
            motion = reinterpret_cast<int (*) (void*, int, int, int, unsigned long)> (dlsym (xtst, "XTestFakeMotionEvent"));
            button = reinterpret_cast<int (*) (void*, unsigned int, int, unsigned long)> (dlsym (xtst, "XTestFakeButtonEvent"));

            if (open != nullptr && flush != nullptr && motion != nullptr && button != nullptr)
                display = open (nullptr);
        }

        void moveTo (int x, int y)  { motion (display, -1, x, y, 0); flush (display); pump (60); }
        void press (bool down)      { button (display, 1, down ? 1 : 0, 0); flush (display); pump (60); }

        void* display = nullptr;
        int (*flush) (void*) = nullptr;
        int (*motion) (void*, int, int, int, unsigned long) = nullptr;
        int (*button) (void*, unsigned int, int, unsigned long) = nullptr;
    };

    // Xlib's default error handler ends the process on the harmless errors a bare X server without
    // a window manager answers to JUCE's window hints; a host installs a handler of its own.
    void quietXErrors()
    {
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
            if (auto set = reinterpret_cast<void* (*) (int (*) (void*, void*))> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
    }

    // One plug-in in this process: load, open the editor, drag its corner, close it. Prints one
    // line per stage: "stage rss peak heap".
    int measureOne (const juce::String& path, int holdMs)
    {
        const juce::ScopedJuceInitialiser_GUI gui;
        quietXErrors();

        auto print = [] (const char* stage)
        {
            const auto s = sample();
            std::printf ("%s %.2f %.2f %.2f\n", stage, s.rss, s.peak, s.heap);
            std::fflush (stdout);
        };

        pump (200);
        print ("host");

        juce::VSTPluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, path);

        if (found.isEmpty())
        {
            std::fprintf (stderr, "%s: not a plug-in\n", path.toRawUTF8());
            return 1;
        }

        juce::String error;
        auto instance = format.createInstanceFromDescription (*found.getFirst(), 44100.0, 512, error);

        if (instance == nullptr)
        {
            std::fprintf (stderr, "%s: %s\n", path.toRawUTF8(), error.toRawUTF8());
            return 1;
        }

        pump (200);
        print ("loaded");

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());

        if (editor == nullptr)
            return 1;

        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        pump (holdMs);
        std::printf ("size %d %d\n", editor->getWidth(), editor->getHeight());
        print ("open");

        // A zoom gesture: the zoom grip in the pages' lower right corner (the right end of the
        // percentage strip, 630 + 100 pixels down at the first zoom step) dragged up in steps, then
        // let go. The empty plug-in's editor has nothing there.
        Pointer pointer;

        if (pointer.display != nullptr)
        {
            const int x = 20 + editor->getWidth() - 6, y = 20 + 100 + 630 - 7;
            pointer.moveTo (x, y);
            pointer.press (true);

            for (int step = 1; step <= 12; ++step)
                pointer.moveTo (x, y - 15 * step);

            pointer.press (false);
            pump (holdMs);
            std::printf ("draggedsize %d %d\n", editor->getWidth(), editor->getHeight());
            print ("dragged");
        }

        editor.reset();
        pump (200);
        print ("closed");

        // The image cache lets go of unused pictures after some seconds.
        pump (8000);
        print ("closed8s");

        instance.reset();
        pump (200);
        print ("unloaded");
        return 0;
    }

    std::map<std::string, std::vector<double>> runChild (const juce::String& self, const juce::String& path, int holdMs)
    {
        // Fresh settings each time: the drag stores a larger window for the next opening.
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/BrevixPrefs").deleteRecursively();

        juce::ChildProcess child;
        std::map<std::string, std::vector<double>> stages;

        if (! child.start (juce::StringArray { self, "--one", path, "--hold-ms", juce::String (holdMs) }, juce::ChildProcess::wantStdOut))
            return stages;

        juce::StringArray lines;
        lines.addLines (child.readAllProcessOutput());

        for (auto& line : lines)
        {
            auto fields = juce::StringArray::fromTokens (line, " ", "");

            if (fields.size() < 3)
                continue;

            std::vector<double> values;

            for (int i = 1; i < fields.size(); ++i)
                values.push_back (fields[i].getDoubleValue());

            stages[fields[0].toStdString()] = values;
        }

        return stages;
    }

    double medianOf (std::vector<double> v)
    {
        if (v.empty())
            return 0.0;

        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }
}

int main (int argc, char** argv)
{
    int rounds = 3, holdMs = 2500;
    juce::String one;
    std::vector<std::pair<std::string, juce::String>> plugins { { "empty JUCE plug-in", BREVIX_EMPTY_PLUGIN_PATH },
                                                                { "Zorvalin Brevix Instrument", BREVIX_INSTRUMENT_PLUGIN_PATH },
                                                                { "Zorvalin Brevix Control", BREVIX_CONTROL_PLUGIN_PATH } };

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];

        if (option == "--rounds")           rounds = std::max (1, std::atoi (argv[i + 1]));
        else if (option == "--hold-ms")     holdMs = std::max (500, std::atoi (argv[i + 1]));
        else if (option == "--one")         one = argv[i + 1];
        else if (option == "--empty")       plugins[0].second = argv[i + 1];
        else if (option == "--instrument")  plugins[1].second = argv[i + 1];
        else if (option == "--control")     plugins[2].second = argv[i + 1];
        else { std::fprintf (stderr, "unknown option %s\n", argv[i]); return 2; }
    }

    if (one.isNotEmpty())
        return measureOne (one, holdMs);

    if (std::getenv ("DISPLAY") == nullptr)
        std::fprintf (stderr, "warning: no DISPLAY; the editors cannot open\n");

    static char home[] = "/tmp/brevix-editor-memory-XXXXXX";

    if (mkdtemp (home) == nullptr)
        return 1;

    setenv ("HOME", home, 1);
    unsetenv ("XDG_CONFIG_HOME");

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const char* stages[] = { "host", "loaded", "open", "dragged", "closed", "closed8s", "unloaded" };
    const char* stageNames[] = { "host alone", "plug-in loaded", "editor open", "after a zoom drag",
                                 "editor closed", "8 s after closing", "plug-in unloaded" };

    // [plug-in][stage][figure] over the rounds; the first run of each (the libraries' first load) is not counted.
    std::vector<std::map<std::string, std::vector<std::vector<double>>>> figures (plugins.size());

    for (int round = 0; round <= rounds; ++round)
        for (size_t p = 0; p < plugins.size(); ++p)
        {
            auto result = runChild (self, plugins[p].second, holdMs);

            if (round == 0)
            {
                if (result.count ("size") != 0 && result.count ("draggedsize") != 0)
                    std::printf ("%-28s editor %.0f x %.0f, after the drag %.0f x %.0f\n", plugins[p].first.c_str(),
                                 result["size"][0], result["size"][1], result["draggedsize"][0], result["draggedsize"][1]);

                continue;
            }

            for (auto& [stage, values] : result)
            {
                auto& columns = figures[p][stage];
                columns.resize (values.size());

                for (size_t k = 0; k < values.size(); ++k)
                    columns[k].push_back (values[k]);
            }
        }

    std::printf ("\n%d rounds, medians in MiB (RSS = VmRSS, peak = VmHWM, heap = mallinfo2 in use)\n", rounds);
    std::printf ("%-20s", "stage");

    for (auto& p : plugins)
        std::printf (" | %-26.26s", p.first.c_str());

    std::printf ("\n%-20s", "");

    for (size_t p = 0; p < plugins.size(); ++p)
        std::printf (" | %8s %8s %8s", "RSS", "peak", "heap");

    std::printf ("\n");

    for (size_t s = 0; s < std::size (stages); ++s)
    {
        std::printf ("%-20s", stageNames[s]);

        for (size_t p = 0; p < plugins.size(); ++p)
        {
            auto it = figures[p].find (stages[s]);

            if (it == figures[p].end() || it->second.size() < 3)
                std::printf (" | %8s %8s %8s", "-", "-", "-");
            else
                std::printf (" | %8.1f %8.1f %8.1f", medianOf (it->second[0]), medianOf (it->second[1]), medianOf (it->second[2]));
        }

        std::printf ("\n");
    }

    return 0;
}
