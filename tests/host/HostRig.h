// What the host tests share: the two built plug-ins, loading one as a host does, the host's
// message loop, its chunks and MIDI, and a user's mouse and keys on the virtual display.

#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>

namespace brevix::hosttest
{
    struct Deliverable
    {
        const char* path;
        const char* name;
        juce::int32 uniqueId;
        int category;
        bool isSynth;
    };

    inline void PrintTo (const Deliverable& d, std::ostream* os)     { *os << d.name; }

    constexpr juce::int32 fourCharacters (const char* code)
    {
        return (juce::int32) (((juce::uint32) (juce::uint8) code[0] << 24) | ((juce::uint32) (juce::uint8) code[1] << 16)
                              | ((juce::uint32) (juce::uint8) code[2] << 8) | (juce::uint32) (juce::uint8) code[3]);
    }

    inline const Deliverable deliverables[] = {
        { BREVIX_INSTRUMENT_PLUGIN_PATH, "Zorvalin Brevix Instrument", fourCharacters ("ZQid"), 2, true },
        { BREVIX_CONTROL_PLUGIN_PATH,    "Zorvalin Brevix Control",    fourCharacters ("ZQcd"), 1, false },
    };

    // The plug-in's own side of a loaded instance, as a VST2 host calls it.
    inline AEffect* effectOf (juce::AudioPluginInstance& instance)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override { effect = static_cast<AEffect*> (client.getAEffectPtr()); }
            AEffect* effect = nullptr;
        } visitor;

        instance.getExtensions (visitor);
        return visitor.effect;
    }

    // Everything takes several times longer under a sanitizer: the bounds of the waits grow with it.
   #if defined (__SANITIZE_THREAD__) || defined (__SANITIZE_ADDRESS__)
    constexpr int slowness = 4;
   #else
    constexpr int slowness = 1;
   #endif

    class LoadedPlugin
    {
    public:
        explicit LoadedPlugin (const Deliverable& d)
        {
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, d.path);

            if (found.isEmpty())
                return;

            description = *found.getFirst();
            juce::String error;
            instance = format.createInstanceFromDescription (description, 44100.0, 512, error);
        }

        AEffect* effect() const
        {
            return instance != nullptr ? effectOf (*instance) : nullptr;
        }

        juce::String dispatchString (int opcode) const
        {
            char text[256] = {};
            effect()->dispatcher (effect(), opcode, 0, 0, text, 0.0f);
            return juce::String::fromUTF8 (text);
        }

        juce::VSTPluginFormat format;
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    // What the plug-in answers to effEditGetRect now: the size of its editor.
    inline juce::Rectangle<int> editorRect (AEffect* effect)
    {
        ERect* rect = nullptr;
        effect->dispatcher (effect, effEditGetRect, 0, 0, &rect, 0.0f);
        return rect != nullptr ? juce::Rectangle<int> (rect->right - rect->left, rect->bottom - rect->top) : juce::Rectangle<int>();
    }

    // The raw chunks as the host stores them in a project (effGetChunk / effSetChunk).
    inline juce::MemoryBlock getChunk (AEffect* effect, bool programOnly)
    {
        void* data = nullptr;
        const auto size = effect->dispatcher (effect, effGetChunk, programOnly ? 1 : 0, 0, &data, 0.0f);
        return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    }

    inline void setChunk (AEffect* effect, bool programOnly, juce::MemoryBlock chunk)
    {
        effect->dispatcher (effect, effSetChunk, programOnly ? 1 : 0, (t_fstPtrInt) chunk.getSize(), chunk.getData(), 0.0f);
    }

    // The loop of a host of the tests' own that is not JUCE's (PlainHost), run beside JUCE's.
    inline std::function<void()>& otherHostLoop()
    {
        static std::function<void()> loop;
        return loop;
    }

    // Runs the host's message loop (and with it the editor window's idle calls into the plug-in)
    // until the condition holds.
    inline bool pumpUntil (std::function<bool()> condition, int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

            if (auto& loop = otherHostLoop())
                loop();
        }

        return true;
    }

    // The host's calls of the plug-in's idle (effEditIdle). While its window is open, JUCE's
    // plug-in handles the window's X events only inside these calls, on the host's thread, and the
    // modal loop of a menu or box it opens runs inside the call that handled the click: a host
    // thread that is not running its loop lets no click reach the plug-in. Counted for every
    // instance whose window a test opens (showEditor watches it).
    namespace hostIdle
    {
        void watch (AEffect* effect);
        int begun();
        int ended();

        // When the call the host's thread is in now began; 0 while it is in none.
        juce::uint32 insideSince();

        // When the last call ended; 0 before the first.
        juce::uint32 lastEnded();

        // Runs the host's loop until `calls` idle calls that began after now have ended: then the
        // plug-in has handled every X event the server had sent it before. Without an open window
        // (no idle call lately) only a moment.
        inline bool runThrough (int calls = 2)
        {
            const auto last = lastEnded();

            if (last == 0 || juce::Time::getMillisecondCounter() - last > (juce::uint32) (2000 * slowness))
            {
                pumpUntil ([] { return false; }, 30);
                return false;
            }

            const int start = begun();
            return pumpUntil ([start, calls] { return ended() >= start + calls; }, 10000 * slowness);
        }
    }

    // Every size the host's editor component takes.
    struct SizeHistory final : public juce::ComponentListener
    {
        void componentMovedOrResized (juce::Component& c, bool, bool wasResized) override
        {
            if (wasResized && (sizes.empty() || sizes.back() != c.getBounds().withZeroOrigin()))
                sizes.push_back (c.getBounds().withZeroOrigin());
        }

        std::vector<juce::Rectangle<int>> sizes;
    };

    // The host shows the plug-in's window: its editor component goes on the desktop, which opens
    // the plug-in's own window inside it.
    inline std::unique_ptr<juce::AudioProcessorEditor> showEditor (juce::AudioPluginInstance& instance, SizeHistory& history)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());

        if (editor != nullptr)
        {
            if (auto* effect = effectOf (instance))
                hostIdle::watch (effect);

            history.sizes.push_back (editor->getLocalBounds());
            editor->addComponentListener (&history);
            editor->setTopLeftPosition (20, 20);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
        }

        return editor;
    }

    // The host closes the plug-in's window: the editor goes, and the host's loop runs a moment.
    inline void closeEditor (juce::AudioPluginInstance& instance, std::unique_ptr<juce::AudioProcessorEditor>& editor,
                             SizeHistory& history)
    {
        if (editor == nullptr)
            return;

        editor->removeComponentListener (&history);
        instance.editorBeingDeleted (editor.get());
        editor.reset();
        pumpUntil ([] { return false; }, 20);
    }

    // A user's mouse and keyboard, through the X server's test extension: the plug-in's window
    // lives in the plug-in's own copy of the toolkit, so only real X events reach it. The plain
    // calls are for the host's thread: after each event they run the host's loop until the
    // plug-in has handled it. The ...FromAnotherThread calls run no loop, for a thread of the
    // test's own while the host's thread is held in a modal loop of the plug-in (a menu).
    class XUser
    {
    public:
        XUser()
        {
            auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);
            auto* xtst = dlopen ("libXtst.so.6", RTLD_LAZY);

            if (x11 == nullptr || xtst == nullptr)
                return;

            openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
            closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
            sync = reinterpret_cast<Sync> (dlsym (x11, "XSync"));
            keysymToKeycode = reinterpret_cast<KeysymToKeycode> (dlsym (x11, "XKeysymToKeycode"));
            fakeMotion = reinterpret_cast<FakeMotion> (dlsym (xtst, "XTestFakeMotionEvent"));
            fakeButton = reinterpret_cast<FakeButton> (dlsym (xtst, "XTestFakeButtonEvent"));
            fakeKey = reinterpret_cast<FakeKey> (dlsym (xtst, "XTestFakeKeyEvent"));

            if (openDisplay != nullptr && closeDisplay != nullptr && sync != nullptr && keysymToKeycode != nullptr
                && fakeMotion != nullptr && fakeButton != nullptr && fakeKey != nullptr)
                display = openDisplay (nullptr);
        }

        ~XUser()
        {
            if (display != nullptr)
                closeDisplay (display);
        }

        XUser (const XUser&) = delete;
        XUser& operator= (const XUser&) = delete;

        bool ready() const      { return display != nullptr; }

        void moveTo (int x, int y)
        {
            moveFromAnotherThread (x, y);
            settle();
        }

        void press (bool down)
        {
            buttonFromAnotherThread (1, down);
            settle();
        }

        void click (int x, int y)
        {
            moveTo (x, y);
            press (true);
            press (false);
        }

        // The right button: the editor's groups ask for their enlarged view with it at any zoom.
        void rightClick (int x, int y)
        {
            moveTo (x, y);
            buttonFromAnotherThread (3, true);
            settle();
            buttonFromAnotherThread (3, false);
            settle();
        }

        void drag (int x, int y, int toX, int toY)
        {
            moveTo (x, y);
            press (true);

            for (int step = 1; step <= 4; ++step)
                moveTo (x + (toX - x) * step / 4, y + (toY - y) * step / 4);

            press (false);
        }

        void key (unsigned long keysym)
        {
            tap (keysym);
            settle();
        }

        // A key pressed and released; the X server has it when this returns.
        void tap (unsigned long keysym)
        {
            const auto code = keysymToKeycode (display, keysym);
            fakeKey (display, code, 1, 0);
            fakeKey (display, code, 0, 0);
            sync (display, 0);
        }

        void moveFromAnotherThread (int x, int y)
        {
            fakeMotion (display, -1, x, y, 0);
            sync (display, 0);
        }

        void buttonFromAnotherThread (unsigned int button, bool down)
        {
            fakeButton (display, button, down ? 1 : 0, 0);
            sync (display, 0);
        }

        void clickFromAnotherThread (int x, int y)
        {
            moveFromAnotherThread (x, y);
            buttonFromAnotherThread (1, true);
            buttonFromAnotherThread (1, false);
        }

        // The X server has every event sent so far; the host's loop runs until the plug-in has
        // handled them (see hostIdle::runThrough).
        void settle()
        {
            sync (display, 0);
            hostIdle::runThrough();
        }

    private:
        using OpenDisplay = void* (*) (const char*);
        using CloseDisplay = int (*) (void*);
        using Sync = int (*) (void*, int);
        using KeysymToKeycode = unsigned char (*) (void*, unsigned long);
        using FakeMotion = int (*) (void*, int, int, int, unsigned long);
        using FakeButton = int (*) (void*, unsigned int, int, unsigned long);
        using FakeKey = int (*) (void*, unsigned int, int, unsigned long);

        OpenDisplay openDisplay = nullptr;
        CloseDisplay closeDisplay = nullptr;
        Sync sync = nullptr;
        KeysymToKeycode keysymToKeycode = nullptr;
        FakeMotion fakeMotion = nullptr;
        FakeButton fakeButton = nullptr;
        FakeKey fakeKey = nullptr;
        void* display = nullptr;
    };

    // The host's MIDI output of a few blocks.
    inline std::vector<std::vector<juce::uint8>> hostMidiOut (juce::AudioPluginInstance& instance, int blocks = 3)
    {
        std::vector<std::vector<juce::uint8>> out;
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;

        for (int i = 0; i < blocks; ++i)
        {
            audio.clear();
            midi.clear();
            instance.processBlock (audio, midi);

            for (const auto meta : midi)
                out.emplace_back (meta.data, meta.data + meta.numBytes);
        }

        return out;
    }

    // Test names of the two deliverables.
    inline std::string deliverableName (const testing::TestParamInfo<Deliverable>& info)
    {
        return info.param.isSynth ? std::string ("Instrument") : std::string ("Control");
    }

    // What the X server shows inside `area` of the screen right now: the live window as the user
    // sees it, with only what the plug-in repainted since it was last drawn.
    juce::Image grabScreen (juce::Rectangle<int> area);

    // The most rows one after another that are wholly black in a grab of a window: rows nobody
    // painted. The editor has no more than one such row of its own (the rule above the keyboard
    // strip); a size step whose new rows were never painted leaves all of them.
    int longestBlackRowRun (const juce::Image& grab);

    // Runs the host's loop until every row of `area` on the screen is painted (the screen's part
    // of it); the last grab is left in `shown`. Returns the longest run of black rows it shows.
    inline int unpaintedRowsAfterWaiting (juce::Rectangle<int> area, juce::Image& shown, int timeoutMs)
    {
        int unpainted = -1;

        pumpUntil ([&]
        {
            shown = grabScreen (area.getIntersection ({ 0, 0, 1920, 1200 }));
            unpainted = shown.isValid() ? longestBlackRowRun (shown) : -1;
            return unpainted == 0 || unpainted == 1;
        }, timeoutMs);

        return unpainted;
    }

    // The windows that stand on the screen's root window now, bottom first (a menu that opens
    // adds one). Safe on any thread, as are the calls below.
    std::vector<unsigned long> topLevelWindows();
    bool isViewable (unsigned long window);
    void focusWindow (unsigned long window);
    unsigned long focusedWindow();

    // Where a window that stands on the root window is on the screen; empty once it is gone. For
    // a window inside another, where it is in that one.
    juce::Rectangle<int> windowArea (unsigned long window);

    // The windows inside a window, bottom first (0: the root window's).
    std::vector<unsigned long> childWindows (unsigned long window);

    // The plug-in's own X window inside the host's window for its editor, as the X server has it
    // now: its size can differ from the host's window when the plug-in resizes one and not the
    // other. The host takes the first window inside its own for the plug-in's; empty when there is
    // none.
    inline juce::Rectangle<int> pluginWindowArea (juce::Component& hostEditor)
    {
        auto* peer = hostEditor.getPeer();

        if (peer == nullptr)
            return {};

        const auto inside = childWindows ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
        return inside.empty() ? juce::Rectangle<int>() : windowArea (inside.front());
    }

    // When a host test step cannot go on, it says so and the screen as it was is saved beside the
    // host gallery's pictures: <build>/tests/gallery/host/failure-<test>-<step>.png. Every failure
    // in a host test program saves one (once per step); hostStep names the step a test is at.
    void hostStep (const juce::String& what);
    juce::File saveFailureScreen (const juce::String& why = {});
    juce::File hostGalleryFolder();

    // Dismisses whatever modal loop of a plug-in holds the host's thread (a menu, a box): Escape
    // to the topmost window, then a press held beside it. True once the host's thread is back
    // from the idle call. Any thread but the host's.
    bool dismissModalLoops (int timeoutMs);

    // After a step gave up on a menu this many pixels high, such a menu that comes later in the
    // same test (its click handled late) is dismissed as soon as it holds the host's thread, by
    // the watchdog's thread, instead of holding it until the watchdog's bound. Any thread.
    void dismissLateMenus (int menuHeight);

    // While a thread of a test answers a menu of the plug-in's, late menus are its own to answer.
    struct MenuHandAtWork
    {
        MenuHandAtWork();
        ~MenuHandAtWork();
    };
}
