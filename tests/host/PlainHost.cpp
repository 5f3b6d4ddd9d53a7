/*
 * Loads a VST2 plug-in with dlopen and VSTPluginMain, passing hostCallback, then opens it at 44100
 * Hz with 512-sample blocks. open() makes an X display connection and a window of the size the
 * plug-in reports, hands that window to effEditOpen, and installs runLoop as the loop pumpUntil
 * runs. runLoop drains the connection's events and sends effEditIdle at most every 10 ms.
 * hostCallback reaches its instance through the file-wide `current`, so one PlainHost is live at a
 * time, and close() undoes open() in reverse.
 */
#include "PlainHost.h"
#include "HostXlib.h"

#include <cstring>

namespace
{
    const brevix::hosttest::HostXlib& x()     { return brevix::hosttest::HostXlib::get(); }

    // The instance hostCallback acts on, since the callback uses none of its arguments to find
    // one.
    brevix::hosttest::PlainHost* current = nullptr;

    constexpr int idleIntervalMs = 10;
}

namespace brevix::hosttest
{
    PlainHost::PlainHost (const Deliverable& d)
    {
        // A second PlainHost while one is alive loads nothing: effect stays null and loaded() is
        // false.
        if (! x().ready || current != nullptr)
            return;

        module = dlopen (d.path, RTLD_NOW | RTLD_LOCAL);

        if (module == nullptr)
            return;

        using Main = AEffect* (*) (audioMasterCallback);
        auto main = reinterpret_cast<Main> (dlsym (module, "VSTPluginMain"));

        // Set before main runs, since the plug-in may call hostCallback from inside VSTPluginMain.
        current = this;
        effect = main != nullptr ? main (reinterpret_cast<audioMasterCallback> (&PlainHost::hostCallback)) : nullptr;

        if (effect == nullptr)
            return;

        effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
        effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
        effect->dispatcher (effect, effSetBlockSize, 0, 512, nullptr, 0.0f);
    }

    PlainHost::~PlainHost()
    {
        // The editor closes before effClose, and effClose comes before dlclose unloads the
        // plug-in's code.
        close();

        if (effect != nullptr)
            effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);

        if (module != nullptr)
            dlclose (module);

        if (current == this)
            current = nullptr;
    }

    bool PlainHost::open()
    {
        // Opening twice returns false rather than making a second window.
        if (effect == nullptr || editorOpen)
            return false;

        display = x().openDisplay (nullptr);

        if (display == nullptr)
            return false;

        auto* d = static_cast<Display*> (display);
        ERect* rect = nullptr;
        effect->dispatcher (effect, effEditGetRect, 0, 0, &rect, 0.0f);
        // A rect with left 0, right 1000, top 0 and bottom 902 gives 1000 x 902; with no rect the
        // window is 400 x 300.
        asked = rect != nullptr ? juce::Rectangle<int> (rect->right - rect->left, rect->bottom - rect->top)
                                : juce::Rectangle<int> (400, 300);

        // Black where the plug-in's window does not cover the host's.
        hostWindow = x().createWindow (d, x().defaultRoot (d), 20, 20, (unsigned int) asked.getWidth(),
                                       (unsigned int) asked.getHeight(), 0, 0, 0);
        x().mapWindow (d, (Window) hostWindow);
        // Syncing makes the window exist on the server before the plug-in places its own window
        // inside it.
        x().sync (d, False);

        hostIdle::watch (effect);
        // The wait below needs hostIdle::ended() to pass this count by more than two, so the shown
        // editor has been idled several times.
        const int idleBefore = hostIdle::ended();
        effect->dispatcher (effect, effEditOpen, 0, 0, reinterpret_cast<void*> (hostWindow), 0.0f);
        editorOpen = true;
        otherHostLoop() = [this] { runLoop(); };

        return pumpUntil ([this, idleBefore] { return ! pluginWindow().isEmpty() && hostIdle::ended() > idleBefore + 2; }, 10000 * slowness);
    }

    void PlainHost::close()
    {
        if (! editorOpen)
            return;

        // Cleared first, so runLoop sends no idle after effEditClose.
        otherHostLoop() = nullptr;
        effect->dispatcher (effect, effEditClose, 0, 0, nullptr, 0.0f);
        editorOpen = false;

        auto* d = static_cast<Display*> (display);
        x().destroyWindow (d, (Window) hostWindow);
        x().sync (d, False);
        x().closeDisplay (d);
        display = nullptr;
        hostWindow = 0;
    }

    juce::Rectangle<int> PlainHost::window() const
    {
        return hostWindow != 0 ? windowArea (hostWindow) : juce::Rectangle<int>();
    }

    juce::Rectangle<int> PlainHost::pluginWindow() const
    {
        if (hostWindow == 0)
            return {};

        const auto inside = childWindows (hostWindow);
        // Only the first child counts as the plug-in's window.
        return inside.empty() ? juce::Rectangle<int>() : windowArea (inside.front());
    }

    void PlainHost::runLoop()
    {
        auto* d = static_cast<Display*> (display);

        // Reading its own events also sends what the host asked of the server since.
        while (x().pending (d) > 0)
        {
            XEvent event;
            x().nextEvent (d, &event);
        }

        const auto now = juce::Time::getMillisecondCounter();

        // Unsigned subtraction keeps the interval right when the millisecond counter wraps.
        if (now - lastIdle >= (juce::uint32) idleIntervalMs)
        {
            lastIdle = now;
            effect->dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
        }
    }

    t_fstPtrInt PlainHost::hostCallback (AEffect*, int opcode, int index, t_fstPtrInt value, void* ptr, float)
    {
        switch (opcode)
        {
            case audioMasterVersion:        return 2400;
            case audioMasterGetSampleRate:  return 44100;
            case audioMasterGetBlockSize:   return 512;

            case audioMasterCanDo:
                // Only "sizeWindow" is answered with 1; every other query gets 0.
                return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;

            case audioMasterSizeWindow:
                if (current == nullptr || current->hostWindow == 0)
                    return 0;

                // The requested size is kept as asked, while the window gets at least 1 x 1, as X
                // refuses zero sizes.
                current->asked = { index, (int) value };
                x().resizeWindow (static_cast<Display*> (current->display), (Window) current->hostWindow,
                                  (unsigned int) juce::jmax (1, index), (unsigned int) juce::jmax (1, (int) value));
                return 1;

            default:
                return 0;
        }
    }
}
