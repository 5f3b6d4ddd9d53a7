#pragma once

#include <atomic>

// A value shared between the host, audio, MIDI-input and message threads where each access is one
// whole read or write and no ordering with other data is needed (parameter values, flags).
// Reads and writes look like plain ones so the table code stays readable.
template <typename T>
class RelaxedAtomic
{
public:
    RelaxedAtomic() noexcept = default;
    RelaxedAtomic (T initial) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value (other.get()) {}

    RelaxedAtomic& operator= (T newValue) noexcept      { value.store (newValue, std::memory_order_relaxed); return *this; }
    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept { return *this = other.get(); }

    operator T() const noexcept                         { return get(); }
    T get() const noexcept                              { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<T> value { T() };
};
