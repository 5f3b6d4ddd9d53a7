/*
 * Looks up a fixed set of Xlib functions at run time in libX11.so.6 with dlopen and dlsym, and
 * shares them through one instance built on first use. The private constructor fills the function
 * pointers in turn, and `ready` turns true only when every lookup succeeded. Callers must check
 * `ready` before calling any pointer. The library handle is kept open for the whole process, so
 * the pointers stay valid.
 */
#pragma once

// The Xlib calls of the host tests' own connections, looked up once in the library JUCE loads as
// well (the tests link no X library of their own).

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <type_traits>

namespace brevix::hosttest
{
    struct HostXlib
    {
        // A function-local static: it is built once, on the first call, with initialisation the
        // language makes thread-safe, and every later call returns the same lookups.
        static const HostXlib& get()
        {
            static const HostXlib calls;
            return calls;
        }

        // Stays false when the library cannot be opened or any name is missing.
        bool ready = false;
        Display* (*openDisplay) (const char*) = nullptr;
        int (*closeDisplay) (Display*) = nullptr;
        int (*sync) (Display*, Bool) = nullptr;

        // Screen grabs and what the windows are.
        XImage* (*getImage) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
        int (*destroyImage) (XImage*) = nullptr;
        int (*queryTree) (Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
        int (*xFree) (void*) = nullptr;
        int (*getAttributes) (Display*, Window, XWindowAttributes*) = nullptr;
        int (*getInputFocus) (Display*, Window*, int*) = nullptr;
        int (*setInputFocus) (Display*, Window, int, Time) = nullptr;

        // A host's own window.
        Window (*defaultRoot) (Display*) = nullptr;
        Window (*createWindow) (Display*, Window, int, int, unsigned int, unsigned int, unsigned int, unsigned long, unsigned long) = nullptr;
        int (*mapWindow) (Display*, Window) = nullptr;
        int (*resizeWindow) (Display*, Window, unsigned int, unsigned int) = nullptr;
        int (*destroyWindow) (Display*, Window) = nullptr;
        int (*pending) (Display*) = nullptr;
        int (*nextEvent) (Display*, XEvent*) = nullptr;

    private:
        HostXlib()
        {
            auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);

            // Without the library, `ready` stays false and every pointer stays null.
            if (x11 == nullptr)
                return;

            // Casts dlsym's void pointer to the member's own pointer type, which decltype takes
            // from the reference, and reports whether the name was found.
            const auto find = [x11] (auto& function, const char* name)
            {
                function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (dlsym (x11, name));
                return function != nullptr;
            };

            // The && chain stops at the first missing name, so the pointers after it stay null.
            ready = find (openDisplay, "XOpenDisplay") && find (closeDisplay, "XCloseDisplay") && find (sync, "XSync")
                 && find (getImage, "XGetImage") && find (destroyImage, "XDestroyImage")
                 && find (queryTree, "XQueryTree") && find (xFree, "XFree")
                 && find (getAttributes, "XGetWindowAttributes") && find (getInputFocus, "XGetInputFocus")
                 && find (setInputFocus, "XSetInputFocus")
                 && find (defaultRoot, "XDefaultRootWindow") && find (createWindow, "XCreateSimpleWindow")
                 && find (mapWindow, "XMapWindow") && find (resizeWindow, "XResizeWindow")
                 && find (destroyWindow, "XDestroyWindow") && find (pending, "XPending")
                 && find (nextEvent, "XNextEvent");
        }
    };
}
