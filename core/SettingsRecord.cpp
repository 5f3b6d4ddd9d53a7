/*
 * Keeps the settings record as a heap array of per-byte atomics with its size, read and written
 * one byte or one big-endian 32-bit integer at a time. A position outside the record reads as 0,
 * and a write to it is dropped. allocate both sizes and zeroes the storage; setDefaults and
 * replaceWith go through it, and toMemoryBlock copies the bytes out one by one.
 */
#include "SettingsRecord.h"

SettingsRecord::SettingsRecord()
{
    allocate (recordSize);
}

void SettingsRecord::allocate (int numBytes)
{
    bytes.reset (new std::atomic<juce::uint8>[(size_t) numBytes]);
    size = numBytes;

    for (int i = 0; i < size; ++i)
        bytes[(size_t) i].store (0, std::memory_order_relaxed);
}

juce::uint8 SettingsRecord::getByte (int position) const noexcept
{
    if (position < 0 || position >= size)
        return 0;

    return bytes[(size_t) position].load (std::memory_order_relaxed);
}

void SettingsRecord::setByte (int position, juce::uint8 newValue) noexcept
{
    if (position >= 0 && position < size)
        bytes[(size_t) position].store (newValue, std::memory_order_relaxed);
}

juce::int32 SettingsRecord::getInt (int position) const noexcept
{
    // Most significant byte first: bytes 00 00 03 E8 at position 28 read as 1000, the default
    // zoom. Bytes past the end count as 0.
    const auto value = ((((juce::uint32) getByte (position) << 8
                           | getByte (position + 1)) << 8
                           | getByte (position + 2)) << 8
                           | getByte (position + 3));
    return (juce::int32) value;
}

void SettingsRecord::setInt (int position, juce::int32 newValue) noexcept
{
    const auto v = (juce::uint32) newValue;
    setByte (position,     (juce::uint8) (v >> 24));
    setByte (position + 1, (juce::uint8) (v >> 16));
    setByte (position + 2, (juce::uint8) (v >> 8));
    setByte (position + 3, (juce::uint8) v);
}

void SettingsRecord::setDefaults()
{
    // A record that replaceWith left at another length is reallocated to 400 bytes; otherwise it
    // is zeroed in place and keeps its storage.
    if (size != recordSize)
        allocate (recordSize);
    else
        for (int i = 0; i < size; ++i)
            bytes[(size_t) i].store (0, std::memory_order_relaxed);

    setByte (0, 0xFF);
    setByte (1, 0xFF);
    setByte (2, 0xFF);
    setByte (3, 100);
    setByte (11, 1);
    setInt (28, 1000);
    setInt (60, 1);
    setByte (211, 1);
    setByte (222, 100);
}

void SettingsRecord::replaceWith (const void* data, size_t numBytes)
{
    // The record takes the data's whole length, which may be more than 400 bytes.
    allocate ((int) numBytes);
    auto* src = static_cast<const juce::uint8*> (data);

    for (int i = 0; i < size; ++i)
        bytes[(size_t) i].store (src[i], std::memory_order_relaxed);
}

juce::MemoryBlock SettingsRecord::toMemoryBlock() const
{
    juce::MemoryBlock block ((size_t) size);

    for (int i = 0; i < size; ++i)
        block[(size_t) i] = (char) bytes[(size_t) i].load (std::memory_order_relaxed);

    return block;
}
