#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <memory>

// The 400-byte settings record: single bytes and big-endian 32-bit integers at fixed positions.
// Bytes are read and written from several threads (the channel byte from the MIDI input thread),
// one whole field at a time, so each byte is an atomic. The storage is only replaced while the
// record is loaded at start-up, before any other thread can see it.
class SettingsRecord
{
public:
    static constexpr int recordSize = 400;

    SettingsRecord();

    int getSize() const noexcept                    { return size; }

    juce::uint8 getByte (int position) const noexcept;
    void setByte (int position, juce::uint8 newValue) noexcept;
    juce::int32 getInt (int position) const noexcept;
    void setInt (int position, juce::int32 newValue) noexcept;

    // A fresh 400-byte record of zeros with the default bytes written.
    void setDefaults();

    // Replaces the whole record (start-up only).
    void replaceWith (const void* data, size_t numBytes);

    juce::MemoryBlock toMemoryBlock() const;

private:
    void allocate (int numBytes);

    std::unique_ptr<std::atomic<juce::uint8>[]> bytes;
    int size = 0;

    JUCE_DECLARE_NON_COPYABLE (SettingsRecord)
};
