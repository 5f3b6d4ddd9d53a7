#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The few platform services that the system uses and that tests must be able to drive:
// the millisecond clock, the computer keyboard's key state, the display's user area, the settings
// folder and every modal menu or chooser. Production code calls these instead of JUCE directly.
namespace brevix
{
    //==========================================================================
    // Clock. Readable from any thread, the audio thread included.
    juce::uint32 millisecondCounter() noexcept;
    double millisecondCounterHiRes() noexcept;

    // Tests replace the clock; nullptr restores JUCE's.
    void setClockSource (juce::uint32 (*counter)(), double (*counterHiRes)()) noexcept;

    //==========================================================================
    // Computer keyboard.
    bool isKeyCurrentlyDown (int keyCode);

    // Tests replace the key state; nullptr restores JUCE's.
    void setKeyStateSource (bool (*isDown) (int keyCode)) noexcept;

    //==========================================================================
    // Display. The user area (the screen without panels and docks) of the display that shows the
    // component, or of the main display while the component is not on screen (or is null). False
    // when the system reports no display at all.
    bool displayUserArea (const juce::Component* component, juce::Rectangle<int>& area);

    // Tests replace the display; nullptr restores JUCE's. A source that returns false stands for a
    // system without a screen.
    void setDisplayAreaSource (bool (*source) (juce::Rectangle<int>& area)) noexcept;

    //==========================================================================
    // The folder that holds every file of the system: "BrevixPrefs" in the user's
    // application-data folder (~/.config/BrevixPrefs here). Rebuilt at every call.
    juce::File settingsFolder();

    //==========================================================================
    // Modal interaction. Menus and choosers run modally; tests install a scripted driver.
    class ModalDriver
    {
    public:
        virtual ~ModalDriver() = default;

        // Shows a menu and waits; returns the chosen item id, 0 when the menu was dismissed.
        virtual int showMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;

        // Shows a file chooser and waits; true with the chosen file, false when cancelled.
        // filters is a ";"-separated wildcard list; save choosers warn before overwriting.
        virtual bool chooseFile (bool forSaving, const juce::String& title, const juce::File& initialFile,
                                 const juce::String& filters, juce::File& result) = 0;

        // Asks a question with two answers and waits; true for the confirming answer. A driver
        // that cannot ask declines, so nothing is ever overwritten unasked.
        virtual bool askQuestion (const juce::String& title, const juce::String& message,
                                  const juce::String& confirmText, const juce::String& declineText);
    };

    ModalDriver& modalDriver();

    // Tests install their own driver; nullptr restores the real one.
    void setModalDriver (ModalDriver* driver) noexcept;
}
