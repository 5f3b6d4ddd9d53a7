// The window system's own declarations, which the rest of the editor does without (kept out of the
// batched compilation: they bring the X11 headers and their macros).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "QueuedWindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

#include <atomic>

namespace
{
    // One hand-over in flight for the whole process, whichever editors are open.
    std::atomic<bool> handOverPosted { false };
}

QueuedWindowEvents::QueuedWindowEvents()
{
    startTimer (checkIntervalMs);
}

QueuedWindowEvents::~QueuedWindowEvents()
{
    stopTimer();
}

int QueuedWindowEvents::waiting()
{
   #if JUCE_LINUX || JUCE_BSD
    // Never opens a connection of its own: without one there is nothing waiting.
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
    {
        if (auto* display = windowSystem->getDisplay())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
        }
    }
   #endif

    return 0;
}

void QueuedWindowEvents::handleWaiting()
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
   #endif
}

void QueuedWindowEvents::timerCallback()
{
    // Not from here: a click among the events may open a menu, whose modal loop would then run
    // inside the timer thread's call and hold back every other timer (the menu's own among them).
    if (waiting() == 0 || handOverPosted.exchange (true))
        return;

    const bool posted = juce::MessageManager::callAsync ([]
    {
        handOverPosted = false;
        handleWaiting();
    });

    if (! posted)
        handOverPosted = false;
}
