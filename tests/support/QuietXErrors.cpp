// Tests that put real windows on a display (Xvfb) run outside a JUCE application, where JUCE leaves
// X's error handling to the host. Xlib's default handler ends the process on any protocol error,
// even the harmless ones a bare X server without a window manager answers to JUCE's window hints
// (an atom no window manager has created yet). A host installs a handler of its own; so do the
// tests, once, when the test program loads. Only with a display.

#include <cstdlib>
#include <dlfcn.h>

namespace
{
    struct XErrorEventStub;
    using ErrorHandler = int (*) (void*, XErrorEventStub*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    int ignoreError (void*, XErrorEventStub*)   { return 0; }

    struct QuietXErrors
    {
        QuietXErrors()
        {
            if (std::getenv ("DISPLAY") == nullptr)
                return;

            if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
                if (auto set = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
                    set (ignoreError);
        }
    };

    const QuietXErrors quietXErrors;
}
