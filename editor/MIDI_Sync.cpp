/*
 * Implements the latency panel for builds without BREVIX_CONTROL_BUILD: a RateSlider with arrow
 * ends and a drag track, and a sample-rate label, over a list holding one delay per sample rate.
 * setState loads the mode, the rate index and the delays, and shows the current rate's delay
 * without notifying anyone. A user change on the slider posts a change message, which
 * changeListenerCallback turns into an update of the current rate's entry and then a change
 * message from the panel to its own listeners. While an arrow is held, a timer repeats its step.
 */
#include "MIDI_Sync.h"

#if ! BREVIX_CONTROL_BUILD

#include "../core/EmbeddedImages.h"
#include "../core/MidiCntrState.h"
#include "../widgets/Labels.h"
#include "../widgets/WidgetFonts.h"

// Compilation fails if the two lengths differ, so getDelays can replace the model's list as a
// whole.
static_assert (MIDI_Sync::delayCount == MidiCntrState::latencyListLength,
               "the panel edits the device model's whole list");

//==============================================================================
RateSlider::RateSlider()
    : pressedImage (brevix::images::rateSliderPressed()),
      normalImage (brevix::images::rateSliderNormal())
{
    setSize (200, 18);
}

RateSlider::~RateSlider()
{
    // Stops the repeat timer so that no step fires during destruction.
    stopTimer();
}

float RateSlider::clamped (int milliseconds) const noexcept
{
    // For example, −5 gives 0, and anything above maximum gives maximum.
    return juce::jlimit (0.0f, maximum, (float) milliseconds);
}

// Notifies listeners; showValue differs only in sending no change message, which is why setState
// uses that one.
void RateSlider::setValue (int milliseconds)
{
    value = clamped (milliseconds);
    repaint();
    sendChangeMessage();
}

void RateSlider::showValue (int milliseconds)
{
    value = clamped (milliseconds);
    repaint();
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    // Every press clears all three states, so pressing an arrow ends any earlier drag.
    leftHeld = rightHeld = dragging = false;

    // The regions are: left of arrowWidth is the left arrow, past the track's end is the right
    // arrow, and everything in between, edges included, is the track.
    if (e.x < arrowWidth)
    {
        leftHeld = true;
        step = -1;
        // The first step comes after repeatIntervalMs, not at the press itself.
        startTimer (repeatIntervalMs);
    }
    else if (e.x > arrowWidth + trackWidth)
    {
        rightHeld = true;
        step = 1;
        startTimer (repeatIntervalMs);
    }
    else
    {
        // A press alone changes nothing: only moving sets the value.
        pressX = e.x;
        dragging = true;
    }

    repaint();
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // The position is measured from the track's start in steps and truncated; a point left of the
    // track gives a negative value, which clamps to 0.
    const float position = (float) (e.x - arrowWidth) / pixelsPerStep;
    setValue ((int) position);
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    leftHeld = rightHeld = false;
    stopTimer();
    repaint();
}

void RateSlider::timerCallback()
{
    if (! (leftHeld || rightHeld))
    {
        stopTimer();
        return;
    }

    // Each tick moves the value by one step, and setValue clamps it and notifies.
    setValue ((int) (value + (float) step));
}

void RateSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffffffff));
    g.drawImage (normalImage, 0, 0, 200, 18, 0, 0, 200, 18);

    if (leftHeld)
        g.drawImage (pressedImage, 0, 0, arrowWidth, 18, 0, 0, arrowWidth, 18);

    if (rightHeld)
        g.drawImage (pressedImage, arrowWidth + trackWidth, 0, arrowWidth, 18, arrowWidth + trackWidth, 0, arrowWidth, 18);

    // The track is lit up to the value and black beyond it.
    const int lit = (int) (pixelsPerStep * value);
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (arrowWidth + lit, 1, trackWidth - lit, 16);

    g.setFont (brevix::arialFont (13.0f));
    g.setColour (juce::Colour (0xfffff2ff));
    g.drawText (juce::String ((int) value) + " ms", 28, 0, 140, 18, juce::Justification::centred, false);
}

//==============================================================================
MIDI_Sync::MIDI_Sync()
{
    rateLabel = std::make_unique<GlsLabel>();
    rateLabel->setBounds (76, 30, 60, 14);
    // The label stays empty until setState names a rate.
    rateLabel->setup ({}, "Arial", 12.0f);
    rateLabel->setColours (0xff282828, 0xff575757);
    rateLabel->setText ({});
    addAndMakeVisible (*rateLabel);
    rateLabel->addChangeListener (this);

    delayLabel = std::make_unique<juce::Label> (juce::String(), "Delay:");
    delayLabel->setFont (brevix::arialFont (12.0f));
    delayLabel->setJustificationType (juce::Justification::centredLeft);
    delayLabel->setEditable (false);
    delayLabel->setColour (juce::Label::textColourId, juce::Colour (0xfff3f3f3));
    delayLabel->setBounds (26, 48, 150, 24);
    addAndMakeVisible (*delayLabel);

    slider = std::make_unique<RateSlider>();
    addAndMakeVisible (*slider);
    slider->addChangeListener (this);
    slider->setBounds (76, 50, 200, 18);

    // The list starts with delayCount zeros, so it is full-length before any setState.
    delays.insertMultiple (0, 0, delayCount);

    setSize (400, 200);
}

MIDI_Sync::~MIDI_Sync()
{
    // Unregisters from both widgets before the members are destroyed.
    slider->removeChangeListener (this);
    rateLabel->removeChangeListener (this);
}

juce::String MIDI_Sync::sampleRateName (int index)
{
    // Indices 0 to 5 have names; any other index gives an empty string.
    static const char* const names[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };

    if (juce::isPositiveAndBelow (index, (int) std::size (names)))
        return names[index];

    return {};
}

void MIDI_Sync::setState (int mode, int rateIndex, const juce::Array<int>& newDelays)
{
    latencyMode = mode;
    sampleRateIndex = rateIndex;

    delays.clearQuick();

    // Copies at most delayCount entries and pads with zeros; for example, 3 given delays leave the
    // rest at 0, and extra entries are dropped.
    for (int i = 0; i < delayCount; ++i)
        delays.add (i < newDelays.size() ? newDelays.getUnchecked (i) : 0);

    rateLabel->setText (sampleRateName (rateIndex));

    // Shown clamped; written back clamped only when the user moves the slider.
    const int shown = juce::isPositiveAndBelow (rateIndex, delayCount) ? delays.getUnchecked (rateIndex) : 0;
    slider->showValue (shown);
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != slider.get())
        return;

    // A rate outside the list has no entry of its own; its delay lands nowhere else.
    if (! juce::isPositiveAndBelow (sampleRateIndex, delays.size()))
        return;

    // Stores the slider's value as the current rate's delay, and the panel's message then carries
    // the change to its listener.
    delays.set (sampleRateIndex, slider->getValue());
    sendChangeMessage();
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setFont (brevix::arialFont (12.0f));
    g.setColour (juce::Colour (0xfff3f3f3));
    // Fixed positions beside the rate label at (76, 30) and the slider's row.
    g.drawSingleLineText ("Latency settings:", 20, 14);
    g.drawSingleLineText ("S.Rate: ", 30, 41);
}

#endif
