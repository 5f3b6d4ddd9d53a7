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
            if (instance == nullptr)
                return nullptr;

            struct Visitor : juce::ExtensionsVisitor
            {
                void visitVSTClient (const VSTClient& client) override { effect = static_cast<AEffect*> (client.getAEffectPtr()); }
                AEffect* effect = nullptr;
            } visitor;

            instance->getExtensions (visitor);
            return visitor.effect;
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
        }

        return true;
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
            history.sizes.push_back (editor->getLocalBounds());
            editor->addComponentListener (&history);
            editor->setTopLeftPosition (20, 20);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
        }

        return editor;
    }

    // A user's mouse and keyboard, through the X server's test extension: the plug-in's window
    // lives in the plug-in's own copy of the toolkit, so only real X events reach it.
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
            flush = reinterpret_cast<Flush> (dlsym (x11, "XFlush"));
            keysymToKeycode = reinterpret_cast<KeysymToKeycode> (dlsym (x11, "XKeysymToKeycode"));
            fakeMotion = reinterpret_cast<FakeMotion> (dlsym (xtst, "XTestFakeMotionEvent"));
            fakeButton = reinterpret_cast<FakeButton> (dlsym (xtst, "XTestFakeButtonEvent"));
            fakeKey = reinterpret_cast<FakeKey> (dlsym (xtst, "XTestFakeKeyEvent"));

            if (openDisplay != nullptr && closeDisplay != nullptr && flush != nullptr && keysymToKeycode != nullptr
                && fakeMotion != nullptr && fakeButton != nullptr && fakeKey != nullptr)
                display = openDisplay (nullptr);
        }

        ~XUser()
        {
            if (display != nullptr)
                closeDisplay (display);
        }

        bool ready() const      { return display != nullptr; }

        void moveTo (int x, int y)
        {
            fakeMotion (display, -1, x, y, 0);
            flush (display);
            settle();
        }

        void press (bool down)
        {
            fakeButton (display, 1, down ? 1 : 0, 0);
            flush (display);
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
            fakeButton (display, 3, 1, 0);
            flush (display);
            settle();
            fakeButton (display, 3, 0, 0);
            flush (display);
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

        // A key pressed and released without running the host's loop: for a thread of the test's
        // own while the host's thread is held in a modal loop of the plug-in (a menu).
        void tap (unsigned long keysym)
        {
            const auto code = keysymToKeycode (display, keysym);
            fakeKey (display, code, 1, 0);
            fakeKey (display, code, 0, 0);
            flush (display);
        }

        // A click without running the host's loop, for the same kind of thread as tap().
        void clickFromAnotherThread (int x, int y)
        {
            fakeMotion (display, -1, x, y, 0);
            fakeButton (display, 1, 1, 0);
            fakeButton (display, 1, 0, 0);
            flush (display);
        }

        // The plug-in answers on its own thread: a moment for it and the host's loop after each event.
        static void settle()    { pumpUntil ([] { return false; }, 30); }

    private:
        using OpenDisplay = void* (*) (const char*);
        using CloseDisplay = int (*) (void*);
        using Flush = int (*) (void*);
        using KeysymToKeycode = unsigned char (*) (void*, unsigned long);
        using FakeMotion = int (*) (void*, int, int, int, unsigned long);
        using FakeButton = int (*) (void*, unsigned int, int, unsigned long);
        using FakeKey = int (*) (void*, unsigned int, int, unsigned long);

        OpenDisplay openDisplay = nullptr;
        CloseDisplay closeDisplay = nullptr;
        Flush flush = nullptr;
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

    // The windows that stand on the screen's root window now (a menu that opens adds one). Safe
    // on any thread.
    std::vector<unsigned long> topLevelWindows();
    bool isViewable (unsigned long window);
    void focusWindow (unsigned long window);
}
