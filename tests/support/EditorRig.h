#pragma once

#include <memory>

#include "core/BrevixAudioProcessor.h"
#include "core/Platform.h"
#include "editor/AppBar.h"
#include "editor/BrevixAudioProcessorEditor.h"
#include "editor/EditorPanel.h"
#include "editor/MainComp.h"
#include "TestSupport.h"
#include "Waits.h"
#include "widgets/GroupClass.h"
#include "widgets/GroupImg.h"
#include "widgets/KeyBrd.h"
#include "widgets/ZoomAndScroll.h"

// The editor window without a host: a display of a chosen size (or none), the shell or the main
// component built on a processor, and the message loop run until the editor's change messages and
// async updates have arrived.
namespace brevix::test
{
    // The display the editor measures when it builds, for the life of the object.
    class ScopedDisplay
    {
    public:
        explicit ScopedDisplay (juce::Rectangle<int> userArea)
        {
            area() = userArea;
            present() = true;
            brevix::setDisplayAreaSource (&source);
        }

        ScopedDisplay (int width, int height) : ScopedDisplay (juce::Rectangle<int> (0, 0, width, height)) {}

        // A system that reports no display at all.
        static std::unique_ptr<ScopedDisplay> none()
        {
            auto display = std::make_unique<ScopedDisplay> (juce::Rectangle<int>());
            present() = false;
            return display;
        }

        ~ScopedDisplay()    { brevix::setDisplayAreaSource (nullptr); }

    private:
        static juce::Rectangle<int>& area()     { static juce::Rectangle<int> a; return a; }
        static bool& present()                  { static bool p = true; return p; }

        static bool source (juce::Rectangle<int>& result)
        {
            if (! present())
                return false;

            result = area();
            return true;
        }
    };

    // Delivers what is pending on the message loop (change messages, async updates, timers due).
    // On a busy machine the time can pass before the loop has dispatched anything, so it then
    // goes on until what was posted before, and what that posted in turn (three rounds deep),
    // has been delivered.
    inline void settle (int milliseconds = 20)
    {
        runMessageLoopFor (milliseconds);

        runPostedMessages (3);
    }

    inline void storeWindowSize (MidiCntrState& model, int width, int height)
    {
        model.setSettingsInt (20, width);
        model.setSettingsInt (24, height);
    }

    // The settings record's bytes from..to (inclusive).
    inline std::vector<int> settingsBytes (const MidiCntrState& model, int from, int to)
    {
        std::vector<int> bytes;

        for (int i = from; i <= to; ++i)
            bytes.push_back (model.getSettingsByte (i));

        return bytes;
    }

    // The editor the host would open, with its change messages delivered.
    struct OpenEditor
    {
        explicit OpenEditor (BrevixAudioProcessor& p)
            : shell (std::make_unique<BrevixAudioProcessorEditor> (p))
        {
            settle();
        }

        MainComp& main() const      { return shell->mainComponent(); }
        AppBar& bar() const         { return *main().appBar; }
        EditorPanel& pages() const  { return *main().editorPanel; }

        std::unique_ptr<BrevixAudioProcessorEditor> shell;
    };
}
