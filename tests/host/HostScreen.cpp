// The host tests' view of the X server: what a host's window system sets up, and screen grabs.

#include "HostRig.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#if defined (__SANITIZE_THREAD__)
// JUCE's VST host takes its plug-in lock and then the editor lock when it opens an editor, and the
// two the other way round when the plug-in resizes its window from inside a call. Both happen on
// the message thread only, so the order can never deadlock; this tells ThreadSanitizer so (in
// every host test program).
extern "C" const char* __tsan_default_suppressions()
{
    return "deadlock:juce::VSTPluginInstance::updateSizeFromEditor\n";
}
#endif

namespace
{
    // What a host's window system does before any plug-in window exists: Xlib set up for threads,
    // an error handler that logs nothing and carries on (X errors such as a request for a window
    // that was just destroyed are routine when plug-in windows come and go; without a handler Xlib
    // ends the process), and the window manager's atoms, which a bare X server without a window
    // manager does not have and JUCE looks up without creating. The connection that interns them
    // stays open, so the server does not reset and forget them.
    void prepareXLikeAHost()
    {
        static const bool done = []
        {
            auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);

            if (x11 == nullptr)
                return false;

            using InitThreads = int (*)();
            using ErrorHandler = int (*) (void*, void*);
            using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
            using OpenDisplay = void* (*) (const char*);
            using InternAtom = unsigned long (*) (void*, const char*, int);

            auto initThreads = reinterpret_cast<InitThreads> (dlsym (x11, "XInitThreads"));
            auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler"));
            auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
            auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

            if (initThreads == nullptr || setErrorHandler == nullptr || openDisplay == nullptr || internAtom == nullptr)
                return false;

            initThreads();
            setErrorHandler ([] (void*, void*) { return 0; });

            static void* connection = openDisplay (nullptr);

            if (connection == nullptr)
                return false;

            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                      "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                internAtom (connection, name, 0);

            return true;
        }();

        juce::ignoreUnused (done);
    }

    // Before anything in the process touches Xlib.
    [[maybe_unused]] const struct HostXSetup { HostXSetup() { prepareXLikeAHost(); } } hostXSetup;
}

namespace brevix::hosttest
{
    juce::Image grabScreen (juce::Rectangle<int> area)
    {
        using OpenDisplay = Display* (*) (const char*);
        using CloseDisplay = int (*) (Display*);
        using GetImage = XImage* (*) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int);
        using DestroyImage = int (*) (XImage*);

        auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);

        if (x11 == nullptr || area.isEmpty())
            return {};

        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        auto getImage = reinterpret_cast<GetImage> (dlsym (x11, "XGetImage"));
        auto destroyImage = reinterpret_cast<DestroyImage> (dlsym (x11, "XDestroyImage"));

        if (openDisplay == nullptr || closeDisplay == nullptr || getImage == nullptr || destroyImage == nullptr)
            return {};

        auto* display = openDisplay (nullptr);

        if (display == nullptr)
            return {};

        juce::Image grabbed;

        // The root window's contents are what the screen shows (no compositor on the virtual display).
        if (auto* x = getImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
        {
            if (x->bits_per_pixel == 32)
            {
                grabbed = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
                juce::Image::BitmapData pixels (grabbed, juce::Image::BitmapData::writeOnly);

                for (int y = 0; y < area.getHeight(); ++y)
                {
                    const auto* row = reinterpret_cast<const juce::uint32*> (x->data + y * x->bytes_per_line);

                    for (int px = 0; px < area.getWidth(); ++px)
                        pixels.setPixelColour (px, y, juce::Colour ((juce::uint32) (row[px] | 0xff000000u)));
                }
            }

            destroyImage (x);
        }

        closeDisplay (display);
        return grabbed;
    }

    std::vector<unsigned long> topLevelWindows()
    {
        using OpenDisplay = Display* (*) (const char*);
        using CloseDisplay = int (*) (Display*);
        using QueryTree = int (*) (Display*, Window, Window*, Window*, Window**, unsigned int*);
        using Free = int (*) (void*);

        auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);

        if (x11 == nullptr)
            return {};

        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        auto queryTree = reinterpret_cast<QueryTree> (dlsym (x11, "XQueryTree"));
        auto xFree = reinterpret_cast<Free> (dlsym (x11, "XFree"));

        if (openDisplay == nullptr || closeDisplay == nullptr || queryTree == nullptr || xFree == nullptr)
            return {};

        auto* display = openDisplay (nullptr);

        if (display == nullptr)
            return {};

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::vector<unsigned long> windows;

        if (queryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0 && children != nullptr)
            windows.assign (children, children + count);

        if (children != nullptr)
            xFree (children);

        closeDisplay (display);
        return windows;
    }

    // Whether a window is mapped and all its ancestors are: only such a window can take the focus.
    bool isViewable (unsigned long window)
    {
        using OpenDisplay = Display* (*) (const char*);
        using CloseDisplay = int (*) (Display*);
        using GetAttributes = int (*) (Display*, Window, XWindowAttributes*);

        auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);

        if (x11 == nullptr)
            return false;

        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        auto getAttributes = reinterpret_cast<GetAttributes> (dlsym (x11, "XGetWindowAttributes"));

        if (openDisplay == nullptr || closeDisplay == nullptr || getAttributes == nullptr)
            return false;

        auto* display = openDisplay (nullptr);

        if (display == nullptr)
            return false;

        XWindowAttributes attributes {};
        const bool viewable = getAttributes (display, (Window) window, &attributes) != 0 && attributes.map_state == IsViewable;
        closeDisplay (display);
        return viewable;
    }

    // Gives a window the keyboard focus, as a window manager would for a window that asks for it.
    void focusWindow (unsigned long window)
    {
        using OpenDisplay = Display* (*) (const char*);
        using CloseDisplay = int (*) (Display*);
        using SetInputFocus = int (*) (Display*, Window, int, Time);
        using Sync = int (*) (Display*, Bool);

        auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);

        if (x11 == nullptr)
            return;

        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        auto setInputFocus = reinterpret_cast<SetInputFocus> (dlsym (x11, "XSetInputFocus"));
        auto sync = reinterpret_cast<Sync> (dlsym (x11, "XSync"));

        if (openDisplay == nullptr || closeDisplay == nullptr || setInputFocus == nullptr || sync == nullptr)
            return;

        if (auto* display = openDisplay (nullptr))
        {
            setInputFocus (display, (Window) window, RevertToParent, CurrentTime);
            sync (display, False);
            closeDisplay (display);
        }
    }
}
