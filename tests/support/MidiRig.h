/*
 * Test helpers around the MIDI model: building and reading the port file, turning messages into
 * byte vectors, reading what the backend was handed and what the model queued for the host, and
 * waiting on conditions. EventLog drains a RecordingStateListener into its own list, so events
 * survive repeated reads until cleared.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/MidiCntrState.h"
#include "core/Platform.h"
#include "RecordingStateListener.h"
#include "TestSupport.h"
#include "VirtualMidiBackend.h"

namespace brevix::test
{
    // The port file as the plug-in writes it.
    inline Bytes portFileBytes (const juce::String& input, const juce::String& output,
                                const juce::String& third = "NONE", const juce::String& sizeFlag = "0")
    {
        Bytes bytes;
        const juce::String entries[4] = { input, output, third, sizeFlag };

        for (int i = 0; i < 4; ++i)
        {
            const char* utf8 = entries[i].toRawUTF8();
            bytes.insert (bytes.end(), utf8, utf8 + std::strlen (utf8));
            // Each entry is followed by its own separator, 0x0F to 0x12: inputs "A" and "B" with
            // the defaults give 'A' 0F 'B' 10 'N' 'O' 'N' 'E' 11 '0' 12.
            bytes.push_back ((juce::uint8) (0x0F + i));
        }

        return bytes;
    }

    inline juce::File portFile()
    {
        return testSettingsFolder().getChildFile ("zqplports.dat");
    }

    inline void writePortFile (const Bytes& bytes)
    {
        testSettingsFolder().createDirectory();
        portFile().replaceWithData (bytes.data(), bytes.size());
    }

    inline Bytes readPortFile()
    {
        juce::MemoryBlock block;
        portFile().loadFileAsData (block);
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    inline Bytes bytesOf (const juce::MidiMessage& message)
    {
        return Bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
    }

    inline Bytes bytesOf (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    inline juce::MidiMessage messageOf (const Bytes& bytes)
    {
        return juce::MidiMessage (bytes.data(), (int) bytes.size());
    }

    // The bytes of every message handed to outputs.
    inline std::vector<Bytes> handedBytes (const VirtualMidiBackend& backend)
    {
        std::vector<Bytes> result;

        for (const auto& m : backend.handedOver())
            result.push_back (m.bytes);

        return result;
    }

    // What the model has queued for the host, in order.
    inline std::vector<Bytes> hostQueue (MidiCntrState& model)
    {
        // hostOut is read under deviceLock, and each message's bytes are copied out, so the result
        // stays valid after the lock is released.
        const juce::ScopedLock sl (model.deviceLock);
        std::vector<Bytes> result;

        for (const auto metadata : model.hostOut)
            result.emplace_back (metadata.data, metadata.data + metadata.numBytes);

        return result;
    }

    // Waits for a condition that another thread makes true (no message loop).
    inline bool waitUntil (std::function<bool()> condition, int timeoutMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        // The condition is checked before the deadline, so one already true passes even with a
        // zero timeout; it polls every millisecond and pumps no message loop.
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    // Every state event the model posts, kept across takes.
    class EventLog
    {
    public:
        explicit EventLog (MidiCntrState& model) : listener (model) {}

        // Moves what the listener has gathered since the last call into seen, so earlier events
        // remain visible.
        const std::vector<StateEvent>& all()
        {
            for (auto e : listener.take())
                seen.push_back (e);

            return seen;
        }

        bool contains (StateEvent code)
        {
            const auto& events = all();
            return std::find (events.begin(), events.end(), code) != events.end();
        }

        // Runs the message loop (so change messages reach the processor) until the event is seen.
        bool waitFor (StateEvent code, int timeoutMs = 10000)
        {
            return runMessageLoopUntil ([&] { return contains (code); }, timeoutMs);
        }

        void clear()
        {
            // Drains the listener first, so events it already holds are discarded too instead of
            // turning up on the next call.
            all();
            seen.clear();
        }

    private:
        RecordingStateListener listener;
        std::vector<StateEvent> seen;
    };
}
