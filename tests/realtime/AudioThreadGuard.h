#pragma once

/** What the calling thread did while an AudioThreadGuard was alive. */
struct AudioThreadCounts
{
    long numNews = 0;          // every operator new form (plain, array, aligned, nothrow)
    long numDeletes = 0;       // every operator delete form, of a non-null pointer
    long numMallocs = 0;       // malloc, calloc, realloc, memalign, posix_memalign, aligned_alloc, valloc, pvalloc
    long numFrees = 0;         // free of a non-null pointer
    long numLocks = 0;         // mutex, read-write and spin locks taken or tried
    long numWaits = 0;         // condition and semaphore waits, sleeps

    long numAllocations() const noexcept { return numNews + numMallocs; }
    long numDeallocations() const noexcept { return numDeletes + numFrees; }
    bool isClean() const noexcept { return numAllocations() == 0 && numDeallocations() == 0 && numLocks == 0 && numWaits == 0; }

    AudioThreadCounts& operator+= (const AudioThreadCounts& other) noexcept
    {
        numNews += other.numNews;
        numDeletes += other.numDeletes;
        numMallocs += other.numMallocs;
        numFrees += other.numFrees;
        numLocks += other.numLocks;
        numWaits += other.numWaits;
        return *this;
    }
};

/** Marks the calling thread as the audio thread for its lifetime: the
    replaced allocation functions of this executable and its wrapped lock
    calls count what this thread does meanwhile; other threads, and this
    thread outside a guard, are not counted. Guards do not nest, and one made
    for every block counts from the first block on as one made before it.

    Allocations are counted only where this executable can replace the
    allocator (countsAllocations): under AddressSanitizer or ThreadSanitizer
    the sanitizer owns operator new and malloc, and the counts stay 0. Locks
    are counted only for calls made from code linked statically into this
    executable (the DSP libraries), not from inside shared libraries.

    Every counted call passes through audioThreadViolation(): a debugger
    breakpoint there stops at the offending call with its stack.

    Neither construction, destruction nor counts allocate or lock. */
class AudioThreadGuard
{
public:
    AudioThreadGuard() noexcept;
    ~AudioThreadGuard();

    AudioThreadGuard (const AudioThreadGuard&) = delete;
    AudioThreadGuard& operator= (const AudioThreadGuard&) = delete;

    /** What this thread did since the guard was made. */
    AudioThreadCounts counts() const noexcept;

    /** False in sanitizer builds, where allocations go uncounted. */
    static bool countsAllocations() noexcept;
};
