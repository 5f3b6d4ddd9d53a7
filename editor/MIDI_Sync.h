#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../variant/BuildVariant.h"

// The latency panel of the MIDI setup window: the delay, in milliseconds, that the instrument adds
// to the MIDI it schedules for the synthesizer, one per host sample rate. The control deliverable
// has no latency and is built without these classes.
#if ! BREVIX_CONTROL_BUILD

class GlsLabel;

//==============================================================================
// The delay slider, 200 x 18: arrow ends at x 0..18 and 182..200 step the value by 1 ms every
// 100 ms while held; a drag on the track between them sets it. Every change of the value through
// setValue sends a change message.
class RateSlider : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    RateSlider();
    ~RateSlider() override;

    // Clamps to 0..maximum, stores, repaints and sends a change message.
    void setValue (int milliseconds);

    // The same without a change message (the panel showing the device model's value).
    void showValue (int milliseconds);

    int getValue() const noexcept                       { return (int) value; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void timerCallback() override;

    static constexpr int arrowWidth = 18;
    static constexpr int trackWidth = 164;
    static constexpr int repeatIntervalMs = 100;

    bool leftHeld = false, rightHeld = false;
    bool dragging = false;
    float value = 0.0f;
    float maximum = 1000.0f;
    float pixelsPerStep = (float) trackWidth / 1000.0f;
    int step = 0;
    int pressX = 0;
    juce::Image pressedImage;
    juce::Image normalImage;

private:
    float clamped (int milliseconds) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};

//==============================================================================
// Shows the host's sample rate and the delay of that rate. It works on a copy of the device
// model's list: after every change it sends a change message, and the editor hands the whole list
// back to the device model.
class MIDI_Sync : public juce::Component,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    MIDI_Sync();
    ~MIDI_Sync() override;

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The device model's latency mode, its sample-rate index and its delay list. The panel keeps
    // the list at the device model's seven entries (missing ones as 0, extra ones dropped), so a
    // delay is only ever stored at its own rate's index; an index beyond the list shows 0 and a
    // slider change there is stored nowhere.
    void setState (int mode, int rateIndex, const juce::Array<int>& newDelays);

    // "44100 Hz" .. "192000 Hz" for indices 0..5, the empty text for any other.
    static juce::String sampleRateName (int index);

    int getLatencyMode() const noexcept                 { return latencyMode; }
    int getSampleRateIndex() const noexcept             { return sampleRateIndex; }
    juce::Array<int> getDelays() const                  { return delays; }

    static constexpr int delayCount = 7;

    std::unique_ptr<GlsLabel> rateLabel;
    std::unique_ptr<RateSlider> slider;
    std::unique_ptr<juce::Label> delayLabel;
    int latencyMode = 0;
    int sampleRateIndex = 0;
    juce::Array<int> delays;
    int width = 310, height = 80;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};

#endif
