// The host tests' view of the X server: what a host's window system sets up, and screen grabs.

#include "HostRig.h"
#include "HostXlib.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <pthread.h>
#include <map>
#include <thread>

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

namespace
{
    using Xlib = brevix::hosttest::HostXlib;

    // Each question opens a short connection of its own, so any thread may ask.
    struct Connection
    {
        Connection() : display (x.ready ? x.openDisplay (nullptr) : nullptr) {}
        ~Connection()   { if (display != nullptr) x.closeDisplay (display); }

        Connection (const Connection&) = delete;
        Connection& operator= (const Connection&) = delete;

        const Xlib& x = Xlib::get();
        Display* display;
    };

    bool attributesOf (unsigned long window, XWindowAttributes& attributes)
    {
        const Connection c;
        return c.display != nullptr && c.x.getAttributes (c.display, (Window) window, &attributes) != 0;
    }
}

namespace brevix::hosttest
{
    juce::Image grabScreen (juce::Rectangle<int> area)
    {
        const Connection c;

        if (c.display == nullptr || area.isEmpty())
            return {};

        juce::Image grabbed;

        // The root window's contents are what the screen shows (no compositor on the virtual display).
        if (auto* x = c.x.getImage (c.display, DefaultRootWindow (c.display), area.getX(), area.getY(),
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

            c.x.destroyImage (x);
        }

        return grabbed;
    }

    int longestBlackRowRun (const juce::Image& grab)
    {
        const juce::Image::BitmapData pixels (grab, juce::Image::BitmapData::readOnly);
        int run = 0, longest = 0;

        for (int y = 0; y < grab.getHeight(); ++y)
        {
            bool black = true;

            for (int x = 0; x < grab.getWidth() && black; ++x)
                black = (pixels.getPixelColour (x, y).getARGB() & 0xffffffu) == 0;

            run = black ? run + 1 : 0;
            longest = juce::jmax (longest, run);
        }

        return longest;
    }

    std::vector<unsigned long> childWindows (unsigned long window)
    {
        const Connection c;

        if (c.display == nullptr)
            return {};

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::vector<unsigned long> windows;

        if (c.x.queryTree (c.display, window != 0 ? (Window) window : DefaultRootWindow (c.display),
                           &root, &parent, &children, &count) != 0 && children != nullptr)
            windows.assign (children, children + count);

        if (children != nullptr)
            c.x.xFree (children);

        return windows;
    }

    std::vector<unsigned long> topLevelWindows()
    {
        return childWindows (0);
    }

    // Whether a window is mapped and all its ancestors are: only such a window can take the focus.
    bool isViewable (unsigned long window)
    {
        XWindowAttributes attributes {};
        return attributesOf (window, attributes) && attributes.map_state == IsViewable;
    }

    unsigned long focusedWindow()
    {
        const Connection c;

        if (c.display == nullptr)
            return 0;

        Window focus = 0;
        int revert = 0;
        c.x.getInputFocus (c.display, &focus, &revert);
        return (unsigned long) focus;
    }

    // Gives a window the keyboard focus, as a window manager would for a window that asks for it.
    // When that window goes, the focus follows the pointer again, as on a display without a window
    // manager before anyone set it: a focus left on the root window would tell the plug-in that it
    // is no longer the active application, and its next menu would close itself at once.
    void focusWindow (unsigned long window)
    {
        const Connection c;

        if (c.display == nullptr)
            return;

        c.x.setInputFocus (c.display, (Window) window, RevertToPointerRoot, CurrentTime);
        c.x.sync (c.display, False);
    }
}

//==============================================================================
// The host's idle calls, counted through the plug-in's dispatcher.
namespace
{
    constexpr int maxWatchedEffects = 64;
    std::atomic<AEffect*> watchedEffects[maxWatchedEffects] {};
    std::atomic<AEffectDispatcherProc> originalDispatchers[maxWatchedEffects] {};
    std::mutex watchLock;

    std::atomic<int> idleBegun { 0 }, idleEnded { 0 };
    std::atomic<juce::uint32> idleInsideSince { 0 }, idleLastEnded { 0 };

    juce::uint32 nowOrOne()     { return juce::jmax ((juce::uint32) 1, juce::Time::getMillisecondCounter()); }

    AEffectDispatcherProc originalDispatcherOf (AEffect* effect)
    {
        for (int i = 0; i < maxWatchedEffects; ++i)
            if (watchedEffects[i].load() == effect)
                return originalDispatchers[i].load();

        return nullptr;
    }

    t_fstPtrInt watchingDispatcher (AEffect* effect, int opcode, int index, t_fstPtrInt value, void* const ptr, float opt)
    {
        const auto original = originalDispatcherOf (effect);

        if (original == nullptr)
            return 0;

        if (opcode != effEditIdle)
            return original (effect, opcode, index, value, ptr, opt);

        idleInsideSince = nowOrOne();
        ++idleBegun;
        const auto result = original (effect, opcode, index, value, ptr, opt);
        idleInsideSince = 0;
        idleLastEnded = nowOrOne();
        ++idleEnded;
        return result;
    }

    void startWatchdog();
}

namespace brevix::hosttest::hostIdle
{
    void watch (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (watchLock);

        if (effect == nullptr || effect->dispatcher == watchingDispatcher)
            return;

        // An entry left by a closed instance at the same address is taken over.
        int slot = -1;

        for (int i = 0; i < maxWatchedEffects && slot < 0; ++i)
            if (watchedEffects[i].load() == effect)
                slot = i;

        for (int i = 0; i < maxWatchedEffects && slot < 0; ++i)
            if (watchedEffects[i].load() == nullptr)
                slot = i;

        if (slot < 0)
        {
            ADD_FAILURE() << "more plug-in instances than the idle watch can hold";
            return;
        }

        originalDispatchers[slot] = effect->dispatcher;
        watchedEffects[slot] = effect;
        effect->dispatcher = watchingDispatcher;
        startWatchdog();
    }

    int begun()                     { return idleBegun.load(); }
    int ended()                     { return idleEnded.load(); }
    juce::uint32 insideSince()      { return idleInsideSince.load(); }
    juce::uint32 lastEnded()        { return idleLastEnded.load(); }
}

//==============================================================================
// Window geometry, failure screens and the watchdog.
namespace brevix::hosttest
{
    juce::Rectangle<int> windowArea (unsigned long window)
    {
        XWindowAttributes attributes {};

        if (! attributesOf (window, attributes))
            return {};

        return { attributes.x, attributes.y, attributes.width, attributes.height };
    }

    juce::File hostGalleryFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("gallery").getChildFile ("host");
    }
}

namespace
{
    std::mutex stepLock;
    juce::String currentTest, currentStep;
    std::map<juce::String, juce::File> savedThisTest;

    // The heights of menus a step of the current test gave up on (under stepLock).
    std::vector<int> lateMenuHeights;
    std::atomic<int> menuHandsAtWork { 0 };

    juce::String fileNamePart (const juce::String& text)
    {
        juce::String part;

        for (auto c : text)
            part << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : juce::String ("-"));

        while (part.contains ("--"))
            part = part.replace ("--", "-");

        return part.trimCharactersAtStart ("-").trimCharactersAtEnd ("-");
    }

    // Names the test and saves the screen once per failing step.
    struct FailureScreens final : public testing::EmptyTestEventListener
    {
        void OnTestStart (const testing::TestInfo& info) override
        {
            const std::lock_guard<std::mutex> lock (stepLock);
            currentTest = juce::String (info.test_suite_name()) + "." + info.name();
            currentStep = "start";
            savedThisTest.clear();
            lateMenuHeights.clear();
        }

        void OnTestPartResult (const testing::TestPartResult& result) override
        {
            if (result.failed())
                brevix::hosttest::saveFailureScreen();
        }

        void OnTestEnd (const testing::TestInfo&) override
        {
            const std::lock_guard<std::mutex> lock (stepLock);
            currentTest.clear();
            lateMenuHeights.clear();
        }
    };

    [[maybe_unused]] const bool failureScreensListening = []
    {
        testing::UnitTest::GetInstance()->listeners().Append (new FailureScreens());
        return true;
    }();
}

namespace brevix::hosttest
{
    void hostStep (const juce::String& what)
    {
        const std::lock_guard<std::mutex> lock (stepLock);
        currentStep = what;
    }

    juce::File saveFailureScreen (const juce::String& why)
    {
        juce::String name;

        {
            const std::lock_guard<std::mutex> lock (stepLock);
            const auto found = savedThisTest.find (currentStep);

            if (found != savedThisTest.end())
                return found->second;

            name = "failure-" + fileNamePart (currentTest.isNotEmpty() ? currentTest : juce::String ("outside-a-test")) + "-"
                 + fileNamePart (currentStep + (why.isNotEmpty() ? " " + why : juce::String()));
            savedThisTest[currentStep] = hostGalleryFolder().getChildFile (name + ".png");
        }

        const auto screen = grabScreen ({ 0, 0, 1920, 1200 });

        if (! screen.isValid() || ! hostGalleryFolder().createDirectory())
            return {};

        const auto file = hostGalleryFolder().getChildFile (name + ".png");
        file.deleteFile();

        {
            juce::FileOutputStream out (file);

            if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (screen, out))
                return {};
        }

        std::cout << "[ screen   ] " << file.getFullPathName() << std::endl;
        return file;
    }

    bool dismissModalLoops (int timeoutMs)
    {
        XUser hand;

        if (! hand.ready())
            return false;

        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        const auto held = [] { return hostIdle::insideSince() != 0; };

        const auto waitWhileHeld = [&] (int ms)
        {
            const auto until = juce::jmin (end, juce::Time::getMillisecondCounter() + (juce::uint32) ms);

            while (held() && juce::Time::getMillisecondCounter() < until)
                juce::Thread::sleep (20);
        };

        while (held() && juce::Time::getMillisecondCounter() < end)
        {
            // The topmost window that shows is the menu or box: it is given the keys and an Escape.
            const auto windows = topLevelWindows();

            for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            {
                if (isViewable (*it))
                {
                    focusWindow (*it);
                    hand.tap (0xff1b);
                    waitWhileHeld (1000);

                    if (held())
                    {
                        // A menu that takes no keys goes with a press beside it, once the pointer
                        // has been over it; held long enough for its timer to see the button.
                        const auto area = windowArea (*it);
                        hand.moveFromAnotherThread (area.getCentreX(), area.getCentreY());
                        juce::Thread::sleep (150);
                        hand.moveFromAnotherThread (1915, 1195);
                        juce::Thread::sleep (150);
                        hand.buttonFromAnotherThread (1, true);
                        juce::Thread::sleep (200);
                        hand.buttonFromAnotherThread (1, false);
                        waitWhileHeld (1000);
                    }

                    break;
                }
            }

            waitWhileHeld (100);
        }

        return ! held();
    }

    void dismissLateMenus (int menuHeight)
    {
        const std::lock_guard<std::mutex> lock (stepLock);
        lateMenuHeights.push_back (menuHeight);
    }

    MenuHandAtWork::MenuHandAtWork()    { ++menuHandsAtWork; }
    MenuHandAtWork::~MenuHandAtWork()   { --menuHandsAtWork; }
}

namespace
{
    // A menu a step gave up on that now holds the host's thread, with no hand at work to answer it.
    bool lateMenuHolds()
    {
        std::vector<int> heights;

        {
            const std::lock_guard<std::mutex> lock (stepLock);
            heights = lateMenuHeights;
        }

        const auto since = idleInsideSince.load();

        if (heights.empty() || menuHandsAtWork.load() > 0 || since == 0 || juce::Time::getMillisecondCounter() - since < 300)
            return false;

        for (auto window : brevix::hosttest::topLevelWindows())
            if (brevix::hosttest::isViewable (window)
                && std::find (heights.begin(), heights.end(), brevix::hosttest::windowArea (window).getHeight()) != heights.end())
                return true;

        return false;
    }
}

namespace
{
    // A host thread held in one idle call of the plug-in beyond any step's bound is held by a modal
    // loop nobody answers: the watchdog saves the screen, fails the test, dismisses the loop, and
    // ends the program when that does not free the host's thread, so that no test sits until the
    // test runner's timeout.
    class Watchdog
    {
    public:
        Watchdog() : thread ([this] { run(); }) {}

        ~Watchdog()
        {
            stop = true;
            thread.join();
        }

        static constexpr int heldBoundMs = 60000 * brevix::hosttest::slowness;

    private:
        void run()
        {
            pthread_setname_np (pthread_self(), "host watchdog");

            while (! stop)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (200));

                if (lateMenuHolds())
                {
                    std::cout << "[ menu     ] a menu a step gave up on came late: dismissed" << std::endl;
                    brevix::hosttest::dismissModalLoops (15000 * brevix::hosttest::slowness);
                    continue;
                }

                const auto since = idleInsideSince.load();

                if (since == 0 || juce::Time::getMillisecondCounter() - since < (juce::uint32) heldBoundMs || since == lastHeld)
                    continue;

                lastHeld = since;
                const auto screen = brevix::hosttest::saveFailureScreen ("held");
                ADD_FAILURE() << "the host's thread has been held in one idle call of the plug-in for "
                              << heldBoundMs / 1000 << " s: a menu or box of the plug-in that nobody answers. The screen: "
                              << screen.getFullPathName();

                if (! brevix::hosttest::dismissModalLoops (15000 * brevix::hosttest::slowness))
                {
                    std::cout << std::flush;
                    std::cerr << "the plug-in's modal loop could not be dismissed: the test program ends here" << std::endl;
                    std::_Exit (3);
                }
            }
        }

        std::atomic<bool> stop { false };
        juce::uint32 lastHeld = 0;
        std::thread thread;
    };

    void startWatchdog()
    {
        static Watchdog watchdog;
    }
}


