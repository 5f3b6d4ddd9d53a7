#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "MidiServices.h"
#include "RelaxedAtomic.h"

// One available MIDI device and, while it is open, its opened input or output.
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info) : deviceInfo (info) {}

    ~MidiDeviceListEntry() override
    {
        outDevice.reset();
        inDevice.reset();
    }

    juce::MidiDeviceInfo deviceInfo;
    std::unique_ptr<brevix::MidiInputDevice> inDevice;
    std::unique_ptr<brevix::MidiOutputDevice> outDevice;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiDeviceListEntry)
};

// Raw bytes as one MIDI message, not interpreted.
juce::MidiMessage makeMidiMessage (const void* bytes, int length);

// The holder of the plug-in's own MIDI input and output towards the synthesizer. Every message to
// the synthesizer leaves through it; every send is skipped while the output is closed.
//
// Sends come from the message thread, host threads, the audio thread and the MIDI input thread,
// while the message thread opens, closes and rebuilds the lists. outputLock guards the output list
// and the opened outputs: a send looks the device up and hands its messages over under the lock,
// and a device is only taken out of reach under the lock (and deleted after it), so no send can
// reach a closed or deleted output. A long SysEx holds the lock for its whole chunked write, so
// nothing is queued while the output's thread is stopped. Inputs are opened and closed on the
// message thread only.
class MIDI_PORTS_Control : public juce::Component,
                           public juce::Timer
{
public:
    MIDI_PORTS_Control();
    ~MIDI_PORTS_Control() override;

    void timerCallback() override;

    //==========================================================================
    // Device lists and opening (message thread)
    bool hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& availableDevices, bool isInput) const;
    void updateDeviceList (bool isInput);

    // Opens the device at that position of the held list; the input delivers to callback. An
    // output opened here replaces whichever output was open before.
    void openDevice (bool isInput, int index, juce::MidiInputCallback* callback);
    void closeDevice (bool isInput, int index);

    int getNumDevices (bool isInput) const;
    juce::MidiDeviceInfo getDeviceInfo (bool isInput, int index) const;

    bool isOutputOpen() const noexcept      { return outputOpen; }
    bool isInputOpen() const noexcept       { return inputOpen; }

    //==========================================================================
    // Sends (any thread)
    void sendNow (const juce::MidiBuffer& buffer);
    void sendTimed (const juce::MidiBuffer& buffer, int delayMs, double sampleRate);
    void sendMessageAt (const juce::MidiMessage& message, int samplePosition, int delayMs, double sampleRate);
    void sendSysEx (const juce::MemoryBlock& data);
    void sendSysEx (const void* data, size_t size);

    void sendProgramChange (int channel, int program);
    void sendPitchBend (int channel, int value);
    void sendNoteOff (int channel, int note);
    void sendNoteOn (int channel, int note, int velocity);
    void sendController (int channel, int controller, int value);

    static constexpr int shortSysExChunk = 256;
    static constexpr int longSysExChunk = 6000;

    //==========================================================================
    RelaxedAtomic<int> selectedOutput { -1 };
    RelaxedAtomic<int> selectedInput { -1 };
    const int thirdPortIndex = -1;
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputs;
    juce::ReferenceCountedArray<MidiDeviceListEntry> outputs;
    juce::StringArray inputNames;
    juce::StringArray outputNames;
    RelaxedAtomic<bool> inputOpen { false };
    RelaxedAtomic<bool> outputOpen { false };
    RelaxedAtomic<int> sysexSizeFlag { 0 };

    //==========================================================================
    // The system's device names now, in its order, into inputNames / outputNames (message thread;
    // for the MIDI setup window's menus). Nothing is opened or closed.
    void refreshInputNames();
    void refreshOutputNames();

private:
    // The open output, or nullptr; only while outputLock is held.
    brevix::MidiOutputDevice* lockedOutput() const noexcept;
    void sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);
    void sendChannelMessage (const juce::MidiMessage& message);
    std::vector<std::unique_ptr<brevix::MidiOutputDevice>> takeOpenOutputs();

    juce::CriticalSection outputLock;

    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};

// A status byte's channel nibble: channel 1..16 as 0..15, a channel of 0 or below as 0, above 16
// as 15.
inline int statusChannel (int channel) noexcept
{
    return juce::jlimit (0, 15, channel - 1);
}
