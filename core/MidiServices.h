#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <memory>

// The platform's MIDI devices as the port object sees them. Production uses JUCE's MidiInput and
// MidiOutput; tests install an in-process backend with named virtual devices.
namespace brevix
{
    // An opened output:
    // - sendMessageNow writes the message on the calling thread at once;
    // - sendBlockOfMessages schedules each event for the output's own thread, due at
    //   millisecondCounterToStartAt + samplePosition * 1000 / samplesPerSecondForBuffer (the
    //   millisecond counter's time); the thread must be running. A message that comes due late is
    //   still written, as soon as the thread gets to it;
    // - clearAllPendingMessages drops what is still scheduled;
    // - stopBackgroundThread waits for the thread to end, which drops everything still scheduled;
    // - pauseDelivery waits for a scheduled write in progress and then holds everything scheduled
    //   (also what is scheduled meanwhile) until resumeDelivery, which writes what came due at
    //   once, in order; sendMessageNow still writes meanwhile.
    // Deleting the device ends its thread.
    class MidiOutputDevice
    {
    public:
        virtual ~MidiOutputDevice() = default;

        virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
        virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer,
                                          double millisecondCounterToStartAt,
                                          double samplesPerSecondForBuffer) = 0;
        virtual void clearAllPendingMessages() = 0;
        virtual void startBackgroundThread() = 0;
        virtual void stopBackgroundThread() = 0;
        virtual void pauseDelivery() = 0;
        virtual void resumeDelivery() = 0;
    };

    // An opened input: delivers to the callback given at opening, on a thread of its own, between
    // start and stop. Once stop (or the destructor) has returned no callback is running or will run.
    class MidiInputDevice
    {
    public:
        virtual ~MidiInputDevice() = default;

        virtual void start() = 0;
        virtual void stop() = 0;
    };

    class MidiServices
    {
    public:
        virtual ~MidiServices() = default;

        // The devices present now, in the platform's order.
        virtual juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) = 0;

        // nullptr when the device cannot be opened.
        virtual std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                            juce::MidiInputCallback* callback) = 0;
        virtual std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) = 0;
    };

    MidiServices& midiServices();

    // Tests install their own services; nullptr restores JUCE's. Install before any port is opened
    // and restore only after every device opened through it is gone.
    void setMidiServices (MidiServices* services) noexcept;
}
