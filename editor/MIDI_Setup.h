#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../variant/BuildVariant.h"
#include "../widgets/ListenerArray.h"
#include "../widgets/ListenerInterfaces.h"

class Check_But;
class GlsBut;
class GlsLabel;
class MidiCntrState;
class MIDI_Sync;

// The MIDI setup overlay: the MIDI In and MIDI Out ports with their lamps, the SysEx buffer size,
// the switches (MIDI clock in the instrument build, program change as automation, computer-key
// notes), the latency panel (instrument build), the synthesizer's global settings to set by hand
// and the computer-key chart.
//
// It keeps no state of its own between openings. Port choices, OK and the clock and automation
// switches go to its MIDI_SetupListener (the editor), which turns them into device-model calls
// and reports the outcome back (setPortState, setStatusText); the SysEx size and the computer-key
// switch are written into the device model directly. Positions are fixed pixels of the window's
// own layout; an editor too small for that layout gets it moved, or scaled down, into its area
// (contentPlacement).
class MIDI_Setup : public juce::Component,
                   public glsbutListener,
                   public juce::ChangeListener
{
public:
    explicit MIDI_Setup (MidiCntrState* deviceModel);
    ~MIDI_Setup() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void glsButtonClicked (GlsBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==========================================================================
    // For the editor

    // Covers the editor (width x height). The controls keep their own places where those fit
    // above clearHeight (what the keyboard strip leaves in sight); otherwise they are moved
    // inside, or scaled down to fit.
    void layoutInEditor (int width, int height, int clearHeight);

    // "NONE" followed by the given device names, in their order.
    void setPortNames (const juce::StringArray& inputDeviceNames, const juce::StringArray& outputDeviceNames);

    // The port as the port object has it now: the index into the list (0 = "NONE") and its open
    // flag, which lights the lamp. A device chosen but not open keeps its lamp dark and is named
    // in the status line until that port is chosen again.
    void setPortState (bool isInput, int selectedIndex, bool isOpen);

    void setClockChecked (bool shouldBeChecked);            // nothing in the control build
    void setAutomationChecked (bool shouldBeChecked);

    // The connection state ("Zorvalin ON-LINE", "OFF-LINE"); a port failure is shown instead
    // while there is one.
    void setStatusText (const juce::String& text);

    // The latency panel's state and its listener; nothing in the control build.
    void setLatencyState (int mode, int sampleRateIndex, const juce::Array<int>& delays);
    void addLatencyListener (juce::ChangeListener* listener);
    bool isLatencyPanel (const juce::ChangeBroadcaster* source) const noexcept;

    // The panel's mode and its whole delay list, for the device model; false (and nothing
    // written) in the control build.
    bool getLatencySettings (int& mode, juce::Array<int>& delays) const;

    // Delivers at once a slider change whose change messages are still queued, so closing the
    // window right after a change keeps it; nothing in the control build.
    void deliverPendingLatencyChange();

    void addListener (MIDI_SetupListener* listener)     { listeners.add (listener); }
    void notifyListeners (int code, int value);

    //==========================================================================
    // Codes sent to the listeners
    static constexpr int okCode = 203;
    static constexpr int clockCode = 206;
    static constexpr int automationCode = 212;
    static constexpr int inputPortCode = 300;
    static constexpr int outputPortCode = 302;
    static constexpr int okButtonId = 1111;

    // The text under the box: how the synthesizer's global settings must be set by hand.
    static juce::String globalSettingsText();

    // 300 or 302 when (x, y) lies strictly inside the MIDI In or MIDI Out box, else 0.
    int portCodeAt (int x, int y) const noexcept;
    juce::Rectangle<int> portBox (bool isInput) const noexcept;

    // In the window's own layout: the computer-key chart, and everything the window shows (box,
    // instructions, chart).
    juce::Rectangle<int> keyChartArea() const noexcept;
    juce::Rectangle<int> contentArea() const noexcept;

    void showPortMenu (int code);
    void chooseSysexBufferSize();
    juce::String statusLineText() const;

    //==========================================================================
    MidiCntrState* model;
    ListenerArray<MIDI_SetupListener> listeners;
    std::unique_ptr<GlsLabel> statusLabel;
   #if ! BREVIX_CONTROL_BUILD
    std::unique_ptr<MIDI_Sync> latencyPanel;
   #endif
    bool inputOpen = false, outputOpen = false;
    juce::StringArray inputNames, outputNames;
    int selectedInput = 0, selectedOutput = 0;
   #if ! BREVIX_CONTROL_BUILD
    std::unique_ptr<Check_But> clockCheck;
   #endif
    std::unique_ptr<Check_But> automationCheck;
    int boxX = 20, boxY = 30, boxWidth = 740, boxHeight = 240;
    std::unique_ptr<GlsLabel> sysexSizeLabel;
    int chartX = 420, chartY = 290;
    std::unique_ptr<Check_But> playNotesCheck;
    std::unique_ptr<GlsBut> okButton;
    std::unique_ptr<juce::Label> instructionLabel;

    juce::AffineTransform contentPlacement;     // identity where the own layout fits
    int clearHeight = -1;                       // none given: the whole height

    // What the status line shows when no port failed, and the ports that failed to open.
    juce::String connectionText { "------" };
    bool inputFailed = false, outputFailed = false;

private:
    void createGlobalSettingsLabel();
    void layoutControls();
    void placeContent();
    void repaintPortBox (bool isInput);
    void paintKeyChart (juce::Graphics& g);
    void paintInPortBox (juce::Graphics& g);
    void paintOutPortBox (juce::Graphics& g);
    void paintPortBox (juce::Graphics& g, bool isInput);
    void refreshStatusLine();
    void showSysexSizeText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
