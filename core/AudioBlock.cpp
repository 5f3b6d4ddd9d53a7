#include "BrevixAudioProcessor.h"

void BrevixAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    updateSampleRate ((double) (int) newSampleRate);
    model.blockSize = maximumBlockSize;

    if (getLatencySamples() != 0)
        setLatencySamples (0);

    resetClockAndHostQueue();

   #if ! BREVIX_CONTROL_BUILD
    // A program change in the host's MIDI is announced back to the host as automation: a thread
    // that may post to the message thread must be there for that while the host plays, output
    // open or not.
    if (model.portObject != nullptr)
        model.portObject->startSender();
   #endif
}

void BrevixAudioProcessor::releaseResources()
{
    resetClockAndHostQueue();
}

// The clock's tick switch follows the setting; what was queued for the host is dropped. The two
// locks are taken one after the other, never together.
void BrevixAudioProcessor::resetClockAndHostQueue()
{
   #if ! BREVIX_CONTROL_BUILD
    {
        const juce::ScopedLock sl (clockLock);
        clock.tickEnabled = model.clockOutputOn;
    }
   #endif

    const juce::ScopedLock sl (model.deviceLock);
    model.hostOut.clear();
    model.hostOutPending = false;
}

void BrevixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Whatever this block sends to the synthesizer is handed over without waiting or allocating.
    const brevix::RealtimeSendScope realtime;

    const int numSamples = buffer.getNumSamples();

    // An offline render (a bounce) runs faster than time: nothing of it goes to the synthesizer,
    // neither now nor queued to be played out afterwards. Its first block only ends the notes the
    // real-time blocks before it left held there (processHostMidi).
    const bool offline = isNonRealtime();

    // A host that never told its rate keeps the one from prepareToPlay.
    const int rate = getSampleRate() > 0.0 ? (int) getSampleRate() : (int) model.sampleRate;

   #if ! BREVIX_CONTROL_BUILD
    if ((double) rate != model.sampleRate)
        updateSampleRate ((double) rate);

    model.blockSize = numSamples;

    // The host's position at the start of this block drives this block's clock.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    auto* host = getPlayHead();

    if (host == nullptr || ! host->getCurrentPosition (lastPosition))
        lastPosition.resetToDefault();
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    if (offline)
    {
        // Rendered faster than time: no clock now, and the next real-time block starts it afresh.
        const juce::ScopedLock sl (clockLock);
        clock.restart();
    }
    else if (model.portObject->isOutputOpen())
    {
        const juce::ScopedLock sl (clockLock);

        // Follows the switch at every block, so turning the clock on needs no new prepare.
        clock.tickEnabled = model.clockOutputOn;
        clock.generate (lastPosition, &clockOut, numSamples, model.sampleRate);

        if (! clockOut.isEmpty())
        {
            if (model.clockOutputOn)
                model.portObject->sendTimed (clockOut, model.latencyForCurrentRate(), model.sampleRate);

            clockOut.clear();
        }
    }
   #endif

    model.processHostMidi (midi, numSamples, rate, ! offline);

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);
}
