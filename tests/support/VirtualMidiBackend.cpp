#include "VirtualMidiBackend.h"
#include "core/MidiOutputScheduler.h"
#include "core/Platform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#if JUCE_LINUX
 #include <sched.h>
 #include <sys/prctl.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

namespace brevix::test
{
    namespace
    {
        struct DeviceSpec
        {
            juce::String name, identifier;
            bool opens = true;
        };

        struct InputCore
        {
            juce::String name;
            juce::MidiInputCallback* callback = nullptr;
            std::mutex mutex;           // held while a message is delivered; start and stop take it
            bool started = false;
        };

        Bytes bytesOf (const juce::uint8* data, int size)
        {
            return Bytes (data, data + size);
        }
    }

    juce::String hex (const Bytes& bytes)
    {
        juce::StringArray parts;

        for (auto b : bytes)
            parts.add (juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase());

        return parts.joinIntoString (" ");
    }

    //==========================================================================
    struct VirtualMidiBackend::Core
    {
        mutable std::mutex lock;
        mutable std::condition_variable changed;

        std::vector<DeviceSpec> inputs, outputs;
        int nextIdentifier = 0;

        std::vector<WireMessage> handed, wire;
        int scheduledWhileStopped = 0;
        int droppedMessages = 0;
        int enumerations = 0;
        int scheduledHanded = 0, scheduledWritten = 0;
        double latestLateness = 0.0;

        // Outputs whose writes wait at the wire until released, and how many writes wait there.
        std::map<juce::String, bool> heldOutputs;
        std::map<juce::String, int> writersHeld;
        std::map<juce::String, double> writeMsPerByte;
        std::map<juce::String, int> openCounts;
        std::vector<juce::String> openOutputs;
        std::vector<std::shared_ptr<InputCore>> openInputs;

        std::mutex listenerLock;
        WireListener listener;

        struct Incoming
        {
            juce::String input;
            Bytes bytes;
            bool partial = false;
            Clock::time_point arrival {};
        };

        std::deque<Incoming> incoming;
        bool inputBusy = false;
        bool quit = false;
        std::thread inputThread;

        void recordHanded (const juce::String& device, const Bytes& bytes, double due, bool immediate)
        {
            const std::lock_guard<std::mutex> l (lock);
            handed.push_back ({ device, bytes, due, immediate });
            scheduledHanded += immediate ? 0 : 1;
        }

        void writeToWire (const juce::String& device, const Bytes& bytes, double due, bool immediate)
        {
            {
                std::unique_lock<std::mutex> l (lock);

                if (heldOutputs[device])
                {
                    ++writersHeld[device];
                    changed.notify_all();
                    changed.wait (l, [&] { return ! heldOutputs[device]; });
                    --writersHeld[device];
                }

                if (! immediate)
                    latestLateness = std::max (latestLateness, brevix::millisecondCounterHiRes() - due);
            }

            // A slow line takes its time for every byte.
            double msPerByte = 0.0;

            {
                const std::lock_guard<std::mutex> l (lock);
                msPerByte = writeMsPerByte[device];
            }

            if (msPerByte > 0.0)
                std::this_thread::sleep_for (std::chrono::microseconds ((juce::int64) (msPerByte * 1000.0 * (double) bytes.size())));

            {
                const std::lock_guard<std::mutex> l (listenerLock);

                if (listener)
                    listener (device, bytes);
            }

            const std::lock_guard<std::mutex> l (lock);
            wire.push_back ({ device, bytes, due, immediate });
            scheduledWritten += immediate ? 0 : 1;
            changed.notify_all();
        }

        // Waits until the front message has come off its cable; false when quitting.
        bool waitForArrival (std::unique_lock<std::mutex>& l)
        {
            for (;;)
            {
                if (quit)
                    return false;

                const auto arrival = incoming.front().arrival;

                if (Clock::now() >= arrival)
                    return true;

                changed.wait_until (l, arrival);
            }
        }

        // A cable's time is spent here, asleep: a thread that spins through it is what a loaded
        // machine takes the processor from, and a plain sleep ends late by the timer slack and by
        // however long the thread then waits for a processor. So the sleeps of this thread end when
        // asked, and it asks for a short time slice, which the scheduler repays by running it as
        // soon as it wakes (Linux 6.12 on; earlier kernels take no notice). Neither needs privileges.
        static void askForPromptWakeUps()
        {
           #if JUCE_LINUX
            prctl (PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

            struct
            {
                std::uint32_t size, policy;
                std::uint64_t flags;
                std::int32_t nice;
                std::uint32_t priority;
                std::uint64_t runtime, deadline, period;
                std::uint32_t utilMin, utilMax;
            } attributes {};

            attributes.size = (std::uint32_t) sizeof (attributes);
            attributes.policy = SCHED_OTHER;
            attributes.runtime = 100000;        // ns: the shortest slice the scheduler grants
            syscall (SYS_sched_setattr, 0, &attributes, 0);
           #endif
        }

        void runInputThread()
        {
            askForPromptWakeUps();

            std::unique_lock<std::mutex> l (lock);

            for (;;)
            {
                changed.wait (l, [this] { return quit || ! incoming.empty(); });

                if (! waitForArrival (l))
                    return;

                auto item = std::move (incoming.front());
                incoming.pop_front();
                inputBusy = true;

                std::shared_ptr<InputCore> target;

                for (auto& candidate : openInputs)
                    if (candidate->name == item.input)
                        target = candidate;

                l.unlock();

                if (target != nullptr)
                {
                    const std::lock_guard<std::mutex> g (target->mutex);

                    if (target->started && target->callback != nullptr && ! item.bytes.empty())
                    {
                        if (item.partial)
                            target->callback->handlePartialSysexMessage (nullptr, item.bytes.data(), (int) item.bytes.size(),
                                                                         juce::Time::getMillisecondCounterHiRes() * 0.001);
                        else
                            target->callback->handleIncomingMidiMessage (nullptr, juce::MidiMessage (item.bytes.data(), (int) item.bytes.size()));
                    }
                }

                l.lock();
                inputBusy = false;
                changed.notify_all();
            }
        }
    };

    namespace
    {
        class VirtualInput final : public brevix::MidiInputDevice
        {
        public:
            VirtualInput (std::shared_ptr<VirtualMidiBackend::Core> c, std::shared_ptr<InputCore> i)
                : core (std::move (c)), input (std::move (i)) {}

            ~VirtualInput() override
            {
                stop();

                const std::lock_guard<std::mutex> l (core->lock);
                auto& open = core->openInputs;
                open.erase (std::remove (open.begin(), open.end(), input), open.end());
            }

            void start() override
            {
                const std::lock_guard<std::mutex> g (input->mutex);
                input->started = true;
            }

            void stop() override
            {
                const std::lock_guard<std::mutex> g (input->mutex);
                input->started = false;
            }

        private:
            std::shared_ptr<VirtualMidiBackend::Core> core;
            std::shared_ptr<InputCore> input;
        };

        class VirtualOutput final : public brevix::MidiOutputDevice
        {
        public:
            VirtualOutput (std::shared_ptr<VirtualMidiBackend::Core> c, const juce::String& deviceName)
                : core (std::move (c)), name (deviceName),
                  schedule ([this] (const juce::uint8* data, int size, double due)
                            {
                                core->writeToWire (name, bytesOf (data, size), due, false);
                            })
            {
            }

            ~VirtualOutput() override
            {
                stopBackgroundThread();

                const std::lock_guard<std::mutex> l (core->lock);
                auto& open = core->openOutputs;
                auto found = std::find (open.begin(), open.end(), name);

                if (found != open.end())
                    open.erase (found);
            }

            void sendMessageNow (const juce::MidiMessage& message) override
            {
                const auto bytes = bytesOf (message.getRawData(), message.getRawDataSize());
                const double now = brevix::millisecondCounterHiRes();
                core->recordHanded (name, bytes, now, true);
                core->writeToWire (name, bytes, now, true);
            }

            void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
            {
                if (! schedule.isRunning())
                {
                    const std::lock_guard<std::mutex> l (core->lock);
                    ++core->scheduledWhileStopped;
                }

                const double scale = 1000.0 / samplesPerSecond;

                for (const auto metadata : buffer)
                    core->recordHanded (name, bytesOf (metadata.data, metadata.numBytes),
                                        startMs + scale * metadata.samplePosition, false);

                schedule.schedule (buffer, startMs, samplesPerSecond);
            }

            void clearAllPendingMessages() override     { countDropped (schedule.clear()); }
            void startBackgroundThread() override       { schedule.start(); }
            void stopBackgroundThread() override        { countDropped (schedule.stop()); }
            void pauseDelivery() override               { schedule.pause(); }
            void resumeDelivery() override              { schedule.resume(); }

        private:
            void countDropped (int count)
            {
                const std::lock_guard<std::mutex> l (core->lock);
                core->droppedMessages += count;
            }

            std::shared_ptr<VirtualMidiBackend::Core> core;
            const juce::String name;
            brevix::MidiOutputScheduler schedule;
        };
    }

    //==========================================================================
    VirtualMidiBackend::VirtualMidiBackend() : core (std::make_shared<Core>())
    {
        core->inputThread = std::thread ([c = core.get()] { c->runInputThread(); });
        previous = &brevix::midiServices();
        brevix::setMidiServices (this);
    }

    VirtualMidiBackend::~VirtualMidiBackend()
    {
        brevix::setMidiServices (previous);

        {
            const std::lock_guard<std::mutex> l (core->lock);
            core->quit = true;
            core->changed.notify_all();
        }

        core->inputThread.join();
        setWireListener (nullptr);
    }

    void VirtualMidiBackend::addInput (const juce::String& name, bool opens, const juce::String& identifier)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->inputs.push_back ({ name, identifier.isNotEmpty() ? identifier : "virtual-in-" + juce::String (core->nextIdentifier++) + "-" + name, opens });
    }

    void VirtualMidiBackend::addOutput (const juce::String& name, bool opens, const juce::String& identifier)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->outputs.push_back ({ name, identifier.isNotEmpty() ? identifier : "virtual-out-" + juce::String (core->nextIdentifier++) + "-" + name, opens });
    }

    void VirtualMidiBackend::removeInput (const juce::String& name)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        auto& list = core->inputs;
        list.erase (std::remove_if (list.begin(), list.end(), [&] (const DeviceSpec& d) { return d.name == name; }), list.end());
    }

    void VirtualMidiBackend::removeOutput (const juce::String& name)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        auto& list = core->outputs;
        list.erase (std::remove_if (list.begin(), list.end(), [&] (const DeviceSpec& d) { return d.name == name; }), list.end());
    }

    juce::Array<juce::MidiDeviceInfo> VirtualMidiBackend::getAvailableDevices (bool isInput)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        ++core->enumerations;
        juce::Array<juce::MidiDeviceInfo> result;

        for (const auto& d : isInput ? core->inputs : core->outputs)
            result.add ({ d.name, d.identifier });

        return result;
    }

    std::unique_ptr<brevix::MidiInputDevice> VirtualMidiBackend::openInput (const juce::String& identifier,
                                                                           juce::MidiInputCallback* callback)
    {
        const std::lock_guard<std::mutex> l (core->lock);

        for (const auto& d : core->inputs)
        {
            if (d.identifier != identifier)
                continue;

            if (! d.opens)
                return nullptr;

            auto input = std::make_shared<InputCore>();
            input->name = d.name;
            input->callback = callback;
            core->openInputs.push_back (input);
            ++core->openCounts[d.name];
            return std::make_unique<VirtualInput> (core, input);
        }

        return nullptr;
    }

    std::unique_ptr<brevix::MidiOutputDevice> VirtualMidiBackend::openOutput (const juce::String& identifier)
    {
        const std::lock_guard<std::mutex> l (core->lock);

        for (const auto& d : core->outputs)
        {
            if (d.identifier != identifier)
                continue;

            if (! d.opens)
                return nullptr;

            core->openOutputs.push_back (d.name);
            ++core->openCounts[d.name];
            return std::make_unique<VirtualOutput> (core, d.name);
        }

        return nullptr;
    }

    //==========================================================================
    std::vector<WireMessage> VirtualMidiBackend::handedOver() const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return core->handed;
    }

    std::vector<WireMessage> VirtualMidiBackend::delivered() const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return core->wire;
    }

    void VirtualMidiBackend::clearRecords()
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->handed.clear();
        core->wire.clear();
    }

    bool VirtualMidiBackend::waitForDelivered (size_t count, int timeoutMs) const
    {
        std::unique_lock<std::mutex> l (core->lock);
        return core->changed.wait_for (l, std::chrono::milliseconds (timeoutMs),
                                       [this, count] { return core->wire.size() >= count; });
    }

    int VirtualMidiBackend::timesEnumerated() const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return core->enumerations;
    }

    int VirtualMidiBackend::scheduledNotYetWritten() const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return core->scheduledHanded - core->scheduledWritten - core->droppedMessages;
    }

    int VirtualMidiBackend::droppedMessages() const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return core->droppedMessages;
    }

    double VirtualMidiBackend::latestLateness() const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return core->latestLateness;
    }

    void VirtualMidiBackend::holdWrites (const juce::String& output, bool shouldHold)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->heldOutputs[output] = shouldHold;
        core->changed.notify_all();
    }

    bool VirtualMidiBackend::waitForHeldWrite (const juce::String& output, int timeoutMs) const
    {
        std::unique_lock<std::mutex> l (core->lock);
        return core->changed.wait_for (l, std::chrono::milliseconds (timeoutMs),
                                       [this, &output] { return core->writersHeld[output] > 0; });
    }

    void VirtualMidiBackend::setWriteTime (const juce::String& output, double msPerByte)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->writeMsPerByte[output] = msPerByte;
    }

    int VirtualMidiBackend::scheduledWhileStopped() const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return core->scheduledWhileStopped;
    }

    bool VirtualMidiBackend::isOutputOpen (const juce::String& name) const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        return std::find (core->openOutputs.begin(), core->openOutputs.end(), name) != core->openOutputs.end();
    }

    bool VirtualMidiBackend::isInputOpen (const juce::String& name) const
    {
        std::vector<std::shared_ptr<InputCore>> open;

        {
            const std::lock_guard<std::mutex> l (core->lock);
            open = core->openInputs;
        }

        for (auto& input : open)
        {
            const std::lock_guard<std::mutex> g (input->mutex);

            if (input->name == name && input->started)
                return true;
        }

        return false;
    }

    int VirtualMidiBackend::timesOpened (const juce::String& name) const
    {
        const std::lock_guard<std::mutex> l (core->lock);
        auto found = core->openCounts.find (name);
        return found != core->openCounts.end() ? found->second : 0;
    }

    void VirtualMidiBackend::setWireListener (WireListener listener)
    {
        const std::lock_guard<std::mutex> l (core->listenerLock);
        core->listener = std::move (listener);
    }

    //==========================================================================
    void VirtualMidiBackend::sendFromDevice (const juce::String& input, const Bytes& bytes)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->incoming.push_back ({ input, bytes, false });
        core->changed.notify_all();
    }

    void VirtualMidiBackend::sendFromDevice (const juce::String& input, const Bytes& bytes, Clock::time_point arrival)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->incoming.push_back ({ input, bytes, false, arrival });
        core->changed.notify_all();
    }

    void VirtualMidiBackend::sendPartialSysExFromDevice (const juce::String& input, const Bytes& bytesSoFar)
    {
        const std::lock_guard<std::mutex> l (core->lock);
        core->incoming.push_back ({ input, bytesSoFar, true });
        core->changed.notify_all();
    }

    bool VirtualMidiBackend::waitUntilInputIdle (int timeoutMs) const
    {
        std::unique_lock<std::mutex> l (core->lock);
        return core->changed.wait_for (l, std::chrono::milliseconds (timeoutMs),
                                       [this] { return core->incoming.empty() && ! core->inputBusy; });
    }
}
