// A plain Linux VST2 host, as many are: one window of its own on the screen holds the plug-in's
// window, follows the plug-in's size requests (audioMasterSizeWindow) by resizing itself only (the
// request reaches the X server when its loop next runs), never touches the plug-in's window, and
// idles the plug-in from its loop every 10 ms. JUCE's host, by contrast, resizes the plug-in's
// window as well and repaints around it, which hides faults that show in hosts like this one.
//
// Its loop runs inside pumpUntil on the test's thread; one at a time.

#pragma once

#include "HostRig.h"

namespace brevix::hosttest
{
    class PlainHost
    {
    public:
        explicit PlainHost (const Deliverable& d);
        ~PlainHost();

        PlainHost (const PlainHost&) = delete;
        PlainHost& operator= (const PlainHost&) = delete;

        bool loaded() const     { return effect != nullptr; }

        // The plug-in's editor in the host's window at (20, 20), as large as the plug-in says.
        bool open();
        void close();

        // The host's window on the screen, and the plug-in's window inside it (its own origin).
        juce::Rectangle<int> window() const;
        juce::Rectangle<int> pluginWindow() const;

        // The size the plug-in asked for last (or had when the window opened).
        juce::Rectangle<int> requested() const      { return asked; }

        AEffect* effect = nullptr;

    private:
        static t_fstPtrInt hostCallback (AEffect*, int opcode, int index, t_fstPtrInt value, void* ptr, float opt);
        void runLoop();

        void* module = nullptr;
        void* display = nullptr;
        unsigned long hostWindow = 0;
        juce::Rectangle<int> asked;
        juce::uint32 lastIdle = 0;
        bool editorOpen = false;
    };
}
