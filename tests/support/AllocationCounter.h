#pragma once

#include <initializer_list>

// Counts heap allocations made by the calling thread between start and stop. The test programs
// replace the global operator new for this; other threads are not counted.
namespace brevix::test
{
    class AllocationCounter
    {
    public:
        AllocationCounter();        // starts counting on this thread
        ~AllocationCounter();

        long count() const;
        long long bytes() const;    // asked for by those allocations (a realloc counts its new size)

        AllocationCounter (const AllocationCounter&) = delete;
        AllocationCounter& operator= (const AllocationCounter&) = delete;
    };

    // Records the mutexes (JUCE's CriticalSection among them) the calling thread locks between
    // start and stop, each address once. Works only without a sanitizer, whose own interceptors
    // take the place of the test program's; isAvailable() says whether it works in this build.
    class LockWatch
    {
    public:
        LockWatch();                // starts watching on this thread
        ~LockWatch();

        static bool isAvailable();

        // Locks of any mutex other than the ones given.
        int countOtherThan (std::initializer_list<const void*> allowed) const;

        LockWatch (const LockWatch&) = delete;
        LockWatch& operator= (const LockWatch&) = delete;
    };
}
