#pragma once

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

        AllocationCounter (const AllocationCounter&) = delete;
        AllocationCounter& operator= (const AllocationCounter&) = delete;
    };
}
