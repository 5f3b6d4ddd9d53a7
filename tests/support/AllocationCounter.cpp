/*
 * Replaces the global new and delete family, and in glibc builds without a sanitizer also malloc,
 * calloc, realloc and, on x86_64, pthread_mutex_lock and trylock. Each hook records into
 * thread-local state only while an AllocationCounter or LockWatch on that thread has switched
 * recording on, then hands the call on to the real allocator or lock. Each object's lifetime is
 * the span it covers.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>
#include <pthread.h>

// Without a sanitizer (which brings an allocator of its own) malloc, calloc and realloc are counted
// too: JUCE's buffers and blocks (MidiBuffer, MemoryBlock, Array) allocate through them, not
// through operator new. They pass on to glibc's own allocator, so every block is freed where it
// came from.
#if ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__) && defined (__GLIBC__)
 #define BREVIX_COUNT_MALLOC 1
// The replacements below call these glibc entry points so that they never reach themselves again.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
}
#endif

namespace
{
    thread_local bool counting = false;
    thread_local long allocations = 0;
    thread_local long long allocatedBytes = 0;

    // Touches only thread-local scalars and allocates nothing, so calling it from inside malloc
    // cannot recurse.
    void note (std::size_t size) noexcept
    {
        if (counting)
        {
            ++allocations;
            allocatedBytes += (long long) size;
        }
    }

    // Under malloc counting this goes straight to glibc, so a block from new is noted once, by
    // allocate, and not again by the replaced malloc.
    void* rawAllocate (std::size_t size)
    {
       #if BREVIX_COUNT_MALLOC
        return __libc_malloc (size);
       #else
        return std::malloc (size);
       #endif
    }

    void* allocate (std::size_t size)
    {
        note (size);

        // A zero-byte request becomes one byte, so a successful new of size 0 still gets its own
        // non-null block.
        if (auto* p = rawAllocate (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        note (size);

        const auto a = (std::size_t) alignment;
        // aligned_alloc wants a size that is a multiple of the alignment: 10 bytes at alignment 64
        // give (10 + 63) / 64 * 64 = 64, and 0 is taken as 1, also giving 64. The count still
        // records the requested 10.
        const auto rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;

        if (auto* p = std::aligned_alloc (a, rounded))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                                          { return allocate (size); }
void* operator new[] (std::size_t size)                                        { return allocate (size); }
// The nothrow forms turn a bad_alloc from allocate into a null result.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept          { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept        { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)                      { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                    { return allocateAligned (size, a); }
// Every form frees with std::free whatever the size or alignment, since blocks from both
// rawAllocate and aligned_alloc are released that way.
void operator delete (void* p) noexcept                                        { std::free (p); }
void operator delete[] (void* p) noexcept                                      { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                           { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                         { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                      { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                    { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept         { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept       { std::free (p); }

#if BREVIX_COUNT_MALLOC
extern "C"
{
    // The result, null included, is exactly glibc's; only the request is noted on the way.
    void* malloc (std::size_t size)
    {
        note (size);

        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note (count * size);

        return __libc_calloc (count, size);
    }

    // Counts one allocation of the new size, even when the block shrinks or stays in place.
    void* realloc (void* p, std::size_t size)
    {
        note (size);

        return __libc_realloc (p, size);
    }
}
#endif

// The same way, pthread_mutex_lock (which JUCE's CriticalSection and std::mutex reach) is seen on
// its way to glibc's own.
#if BREVIX_COUNT_MALLOC && defined (__x86_64__)
 #define BREVIX_WATCH_LOCKS 1
namespace
{
    // At most 64 distinct mutexes are kept per watch; further new addresses are dropped.
    constexpr int maxWatchedLocks = 64;
    thread_local bool watchingLocks = false;
    thread_local const void* lockedMutexes[maxWatchedLocks] {};
    thread_local int lockedMutexCount = 0;

    // Uses only a fixed thread-local array, so recording a lock neither allocates nor locks
    // anything itself.
    void noteLock (const void* mutex) noexcept
    {
        if (! watchingLocks)
            return;

        for (int i = 0; i < lockedMutexCount; ++i)
            if (lockedMutexes[i] == mutex)
                return;

        if (lockedMutexCount < maxWatchedLocks)
            lockedMutexes[lockedMutexCount++] = mutex;
    }
}

// glibc's own entry points under their second names, which it keeps for old programs only.
extern "C"
{
    int brevixGlibcMutexLock (pthread_mutex_t*);
    int brevixGlibcMutexTryLock (pthread_mutex_t*);
}

// Binds the names declared above to glibc's own lock functions, so the replacements below forward
// to them rather than calling themselves.
__asm__ (".symver brevixGlibcMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
__asm__ (".symver brevixGlibcMutexTryLock, __pthread_mutex_trylock@GLIBC_2.2.5");

extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        noteLock (mutex);
        return brevixGlibcMutexLock (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        noteLock (mutex);
        return brevixGlibcMutexTryLock (mutex);
    }
}
#endif

namespace brevix::test
{
    // Clears addresses left by an earlier watch before recording starts.
    LockWatch::LockWatch()
    {
       #if BREVIX_WATCH_LOCKS
        lockedMutexCount = 0;
        watchingLocks = true;
       #endif
    }

    LockWatch::~LockWatch()
    {
       #if BREVIX_WATCH_LOCKS
        watchingLocks = false;
       #endif
    }

    bool LockWatch::isAvailable()
    {
       #if BREVIX_WATCH_LOCKS
        return true;
       #else
        return false;
       #endif
    }

    // Counts recorded mutexes missing from the allowed list: with A and B recorded and only A
    // allowed, the result is 1. Always 0 where lock watching is not built.
    int LockWatch::countOtherThan (std::initializer_list<const void*> allowed) const
    {
        int count = 0;

       #if BREVIX_WATCH_LOCKS
        for (int i = 0; i < lockedMutexCount; ++i)
        {
            bool known = false;

            for (auto* a : allowed)
                known = known || a == lockedMutexes[i];

            count += known ? 0 : 1;
        }
       #else
        (void) allowed;
       #endif

        return count;
    }

    // One counter per thread at a time: the destructor switches counting off for the whole thread.
    AllocationCounter::AllocationCounter()
    {
        allocations = 0;
        allocatedBytes = 0;
        counting = true;
    }

    AllocationCounter::~AllocationCounter()
    {
        counting = false;
    }

    long AllocationCounter::count() const
    {
        return allocations;
    }

    long long AllocationCounter::bytes() const
    {
        return allocatedBytes;
    }
}
