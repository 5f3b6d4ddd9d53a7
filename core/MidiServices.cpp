/*
 * Supplies the program's MIDI services. By default they wrap JUCE's device listing and opening:
 * each opened output is written through a MidiOutputScheduler, and each input is started and
 * stopped on its juce::MidiInput. setMidiServices installs another implementation through an
 * atomic pointer, which midiServices returns instead whenever it is not null.
 */
#include "MidiServices.h"
#include "MidiOutputScheduler.h"

#include <atomic>

namespace brevix
{
    namespace
    {
        // JUCE's device, written by a schedule of our own rather than juce::MidiOutput's: that one
        // can neither hold its messages while a long SysEx goes out in pieces nor write a message
        // that came due more than 200 ms late.
        class JuceMidiOutput final : public MidiOutputDevice
        {
        public:
            explicit JuceMidiOutput (std::unique_ptr<juce::MidiOutput> d)
                : device (std::move (d)),
                  schedule ([this] (const juce::uint8* data, int size, double)
                            {
                                // The due time is ignored: the scheduler calls this only once the
                                // message is due, so it goes out immediately.
                                device->sendMessageNow (juce::MidiMessage (data, size));
                            })
            {
            }

            // Stops the scheduler's thread before any member is destroyed, since that thread's
            // writer uses device.
            ~JuceMidiOutput() override                  { schedule.stop(); }

            void sendMessageNow (const juce::MidiMessage& message) override
            {
                // Bypasses the schedule, so this message is not held back by pauseDelivery.
                device->sendMessageNow (message);
            }

            void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
            {
                schedule.schedule (buffer, startMs, samplesPerSecond);
            }

            void clearAllPendingMessages() override     { schedule.clear(); }
            void startBackgroundThread() override       { schedule.start(); }
            void stopBackgroundThread() override        { schedule.stop(); }
            void pauseDelivery() override               { schedule.pause(); }
            void resumeDelivery() override              { schedule.resume(); }

        private:
            std::unique_ptr<juce::MidiOutput> device;
            // Declared after device, so it is destroyed before device, and its writer never runs
            // on a destroyed device.
            MidiOutputScheduler schedule;
        };

        class JuceMidiInput final : public MidiInputDevice
        {
        public:
            explicit JuceMidiInput (std::unique_ptr<juce::MidiInput> d) : device (std::move (d)) {}
            // Input is stopped before the unique_ptr destroys the device.
            ~JuceMidiInput() override                   { device->stop(); }

            void start() override                       { device->start(); }
            void stop() override                        { device->stop(); }

        private:
            std::unique_ptr<juce::MidiInput> device;
        };

        class JuceMidiServices final : public MidiServices
        {
        public:
            juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) override
            {
                return isInput ? juce::MidiInput::getAvailableDevices()
                               : juce::MidiOutput::getAvailableDevices();
            }

            std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                        juce::MidiInputCallback* callback) override
            {
                // openDevice gives null when the device cannot be opened, and that null is passed
                // on to the caller.
                if (auto device = juce::MidiInput::openDevice (identifier, callback))
                    return std::make_unique<JuceMidiInput> (std::move (device));

                return nullptr;
            }

            std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) override
            {
                if (auto device = juce::MidiOutput::openDevice (identifier))
                    return std::make_unique<JuceMidiOutput> (std::move (device));

                return nullptr;
            }
        };

        std::atomic<MidiServices*> installedServices { nullptr };
    }

    MidiServices& midiServices()
    {
        // The acquire pairs with the release in setMidiServices, so the installed object's
        // construction is visible to the thread that loads the pointer.
        if (auto* services = installedServices.load (std::memory_order_acquire))
            return *services;

        // The default is built on first use and lives until the program ends.
        static JuceMidiServices juceServices;
        return juceServices;
    }

    void setMidiServices (MidiServices* services) noexcept
    {
        // The pointer is not owned: the caller must keep the object alive while it is installed,
        // and storing null restores the default.
        installedServices.store (services, std::memory_order_release);
    }
}
