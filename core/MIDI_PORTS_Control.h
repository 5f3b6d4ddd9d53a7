#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "MidiHandOver.h"
#include "MidiServices.h"
#include "RelaxedAtomic.h"

namespace brevix
{
    // Sends made on a thread while one of these is alive with realtime true (the audio callback,
    // a host's parameter write) never wait for the output and never allocate: they go into the
    // port object's hand-over, and its sender thread passes them on with their due times. Nests;
    // the previous state comes back when the scope ends.
    class RealtimeSendScope
    {
    public:
        explicit RealtimeSendScope (bool realtime = true) noexcept;
        ~RealtimeSendScope() noexcept;

        static bool isActive() noexcept;

    private:
        const bool previous;

        JUCE_DECLARE_NON_COPYABLE (RealtimeSendScope)
    };
}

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
// reach a closed or deleted output. Real-time threads take neither lock: their sends go through
// the hand-over to the sender thread. A long SysEx is written in pieces by the calling thread
// under pieceWriteLock (closing and list rebuilds wait for it); meanwhile the output holds what is
// scheduled and writes it after the last piece, in order. Inputs are opened and closed on the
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
    void sendMessageAt (const juce::uint8* bytes, int size, int samplePosition, int delayMs, double sampleRate);
    void sendSysEx (const juce::MemoryBlock& data);
    void sendSysEx (const void* data, size_t size);

    // One message given as raw bytes: with delayMs below 1 as sendNow would send it, otherwise as
    // sendTimed would. Builds nothing, so a real-time thread can use it.
    void sendRaw (const void* bytes, int size, int delayMs);

    // Passes what real-time threads left in the hand-over on to the output now. The sender thread
    // does this by itself as soon as something arrives; never call it on a real-time thread.
    void handOverRealtimeSends();

    // Real-time sends that found the hand-over full (none, unless the sender thread starves).
    int lostRealtimeSends() const noexcept      { return handOver.lostCount(); }

    // Runs on the sender thread after each hand-over, so what real-time threads leave for the
    // message thread can be announced from a thread that may post (set once, before the sender
    // starts). wakeSender() lets a real-time thread ask for that pass without sending anything.
    // The sender starts with the first output opened, or here (not on a real-time thread).
    std::function<void()> afterRealtimeHandOver;
    void wakeSender() noexcept;
    void startSender();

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

    // Where the selected device stands in inputNames / outputNames as last refreshed, found by its
    // name (the held list keeps its old order until a port is opened again); -1 when no device is
    // selected or the system no longer lists it (message thread).
    int listedIndexOfSelected (bool isInput) const;

private:
    class Sender;

    // The open output, or nullptr; only while outputLock is held.
    brevix::MidiOutputDevice* lockedOutput() const noexcept;
    void sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);
    void sendBytes (const juce::uint8* bytes, int size, double startMs, int samplePosition, double samplesPerSecond);
    void sendChannelMessage (const juce::MidiMessage& message);
    void handToSender (const juce::uint8* bytes, int size, double dueMs, bool inPieces) noexcept;
    void writeInPieces (const juce::uint8* bytes, size_t size);
    std::vector<std::unique_ptr<brevix::MidiOutputDevice>> takeOpenOutputs();

    juce::CriticalSection outputLock;
    juce::CriticalSection pieceWriteLock;

    MidiHandOver handOver;
    std::unique_ptr<Sender> sender;
    std::atomic<bool> senderWakePending { false };
    juce::CriticalSection drainLock;
    juce::MemoryOutputStream drained;       // under drainLock
    juce::MidiBuffer single;                // under drainLock

    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};

// A status byte's channel nibble: channel 1..16 as 0..15, a channel of 0 or below as 0, above 16
// as 15.
inline int statusChannel (int channel) noexcept
{
    return juce::jlimit (0, 15, channel - 1);
}
