#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/MidiServices.h"

namespace brevix::test
{
    using Bytes = std::vector<juce::uint8>;

    // One message on a virtual output, as it was handed over or as it reached the wire.
    struct WireMessage
    {
        juce::String device;
        Bytes bytes;
        double due = 0.0;           // the millisecond counter at which it was (to be) written
        bool immediate = false;     // written at once by the caller, not scheduled
    };

    // In-process MIDI devices for tests, installed as the MIDI services for its lifetime.
    //
    // Outputs behave like the plug-in's real ones: sendMessageNow writes on the calling thread;
    // scheduled messages wait in the same schedule the real outputs use (brevix::MidiOutputScheduler)
    // until brevix::millisecondCounterHiRes() reaches their due time, and one that comes due late is
    // written late; pausing holds them; clearing or stopping the thread drops what is still
    // scheduled (counted). Every message handed to an output is recorded with its due time, and
    // every message that reaches an output's wire is recorded and passed to the wire listener.
    //
    // Inputs deliver on a thread of the backend's own, in order, to the started input of that name.
    // The services installed before come back when the backend goes.
    class VirtualMidiBackend final : public brevix::MidiServices
    {
    public:
        VirtualMidiBackend();
        ~VirtualMidiBackend() override;

        // Devices appear in the order they are added. A device added with opens = false is listed
        // but cannot be opened. The identifier defaults to one made from the name.
        void addInput (const juce::String& name, bool opens = true, const juce::String& identifier = {});
        void addOutput (const juce::String& name, bool opens = true, const juce::String& identifier = {});
        void removeInput (const juce::String& name);
        void removeOutput (const juce::String& name);

        juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) override;

        // How often the device lists were asked for (either direction).
        int timesEnumerated() const;
        std::unique_ptr<brevix::MidiInputDevice> openInput (const juce::String& identifier,
                                                            juce::MidiInputCallback* callback) override;
        std::unique_ptr<brevix::MidiOutputDevice> openOutput (const juce::String& identifier) override;

        //======================================================================
        // Outputs
        std::vector<WireMessage> handedOver() const;
        std::vector<WireMessage> delivered() const;
        void clearRecords();

        // Waits until at least `count` messages have reached a wire (and the wire listener has
        // seen them: a message is recorded as delivered once the listener has returned).
        bool waitForDelivered (size_t count, int timeoutMs = 10000) const;

        // Times a message was scheduled on an output whose thread was not running (JUCE asserts).
        int scheduledWhileStopped() const;

        // Messages an output dropped unwritten (cleared, or still scheduled when it stopped): lost.
        int droppedMessages() const;

        // Messages scheduled on the outputs that are neither written nor dropped yet: on their way.
        int scheduledNotYetWritten() const;

        // How late the latest-written scheduled message was, at most, in milliseconds.
        double latestLateness() const;

        // While held, every write to that output (written at once or scheduled) waits before the
        // wire until it is released: a device that blocks its writer.
        void holdWrites (const juce::String& output, bool shouldHold);

        // Waits until some write to that output is waiting at the held wire.
        bool waitForHeldWrite (const juce::String& output, int timeoutMs = 10000) const;

        // A slow line: every write to that output takes this long per byte.
        void setWriteTime (const juce::String& output, double msPerByte);

        bool isOutputOpen (const juce::String& name) const;
        bool isInputOpen (const juce::String& name) const;     // opened and started
        int timesOpened (const juce::String& name) const;

        // Called for every message that reaches an output's wire, on the thread that writes it.
        // Replacing or clearing it waits for a call in progress.
        using WireListener = std::function<void (const juce::String& device, const Bytes& bytes)>;
        void setWireListener (WireListener listener);

        //======================================================================
        // Inputs: queued here, delivered on the backend's input thread, one after the other in the
        // order they were sent. With no started input of that name the message is lost, as on a
        // real cable.
        void sendFromDevice (const juce::String& input, const Bytes& bytes);

        // The same for a message whose last byte comes off a slow cable at that time: it is
        // delivered then (to within some microseconds), not before, and what was sent after it
        // waits behind it.
        using Clock = std::chrono::steady_clock;
        void sendFromDevice (const juce::String& input, const Bytes& bytes, Clock::time_point arrival);

        // The way JUCE reports a SysEx still arriving: the bytes so far, as a partial message.
        void sendPartialSysExFromDevice (const juce::String& input, const Bytes& bytesSoFar);

        bool waitUntilInputIdle (int timeoutMs = 10000) const;

        struct Core;

    private:
        std::shared_ptr<Core> core;
        brevix::MidiServices* previous = nullptr;

        JUCE_DECLARE_NON_COPYABLE (VirtualMidiBackend)
    };

    // Hex text of bytes, for failure messages: "F0 7E 7F 06 01 F7".
    juce::String hex (const Bytes& bytes);
}
