/*
 * Checks the guard's counters against small, known sequences of calls. Each test does its work in
 * an inner scope under a guard, copies the counts out before the scope ends, and compares them
 * afterwards, so that the reporting of a failed comparison stays out of the numbers. Tests that
 * expect allocations to be counted skip themselves where the build cannot count them; those about
 * locks and waits run everywhere.
 */
#include "tests/realtime/AudioThreadGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace
{
// Stores through a volatile pointer, so the compiler cannot prove an
// allocation unused and drop it together with its release.
void* volatile sink = nullptr;

// An alignment of 64 is above what plain operator new promises on common platforms, so new
// expressions for this type choose the std::align_val_t overloads.
struct alignas (64) CacheLine
{
    char bytes[64];
};

constexpr const char* allocationsNotCounted = "this build's sanitizer owns the allocator, so allocations are not counted";
} // namespace

TEST (AudioThreadGuard, CountsEveryFormOfNewAndDeleteInsideTheGuard)
{
    if (! AudioThreadGuard::countsAllocations())
        GTEST_SKIP() << allocationsNotCounted;

    AudioThreadCounts counts;
    {
        // Seven pairs follow: single, array, aligned, aligned array, nothrow, sized and aligned
        // nothrow. Each makes one new and one delete, hence the 7 and 7 expected below.
        const AudioThreadGuard guard;

        int* single = new int (1);
        sink = single;
        delete single;

        int* array = new int[8];
        sink = array;
        delete[] array;

        auto* aligned = new CacheLine();
        sink = aligned;
        delete aligned;

        auto* alignedArray = new CacheLine[2];
        sink = alignedArray;
        delete[] alignedArray;

        int* nothrow = new (std::nothrow) int (2);
        sink = nothrow;
        delete nothrow;

        // Calling the operator functions directly picks the exact overload, where a delete
        // expression would leave the choice between sized and unsized to the compiler.
        void* sized = ::operator new (24);
        sink = sized;
        ::operator delete (sized, 24);

        void* alignedNothrow = ::operator new (32, std::align_val_t { 128 }, std::nothrow);
        sink = alignedNothrow;
        ::operator delete (alignedNothrow, std::align_val_t { 128 }, std::nothrow);

        counts = guard.counts();
    }

    EXPECT_EQ (counts.numNews, 7);
    EXPECT_EQ (counts.numDeletes, 7);
    EXPECT_EQ (counts.numMallocs, 0) << "operator new is counted on its own";
    EXPECT_EQ (counts.numFrees, 0);
}

TEST (AudioThreadGuard, CountsTheCLibraryAllocatorInsideTheGuard)
{
    if (! AudioThreadGuard::countsAllocations())
        GTEST_SKIP() << allocationsNotCounted;

    AudioThreadCounts counts;
    {
        const AudioThreadGuard guard;

        void* block = std::malloc (16);
        sink = block;
        // Adds to numMallocs only, so this block accounts for two allocations and, with the call
        // below, one free.
        block = std::realloc (block, 4096);
        sink = block;
        std::free (block);

        void* zeroed = std::calloc (4, 8);
        sink = zeroed;
        std::free (zeroed);

        void* aligned = nullptr;
        // Runs under the guard, so a passing assertion must itself add nothing to the counts.
        ASSERT_EQ (posix_memalign (&aligned, 64, 100), 0);
        sink = aligned;
        std::free (aligned);

        void* alignedAlloc = std::aligned_alloc (32, 64);
        sink = alignedAlloc;
        std::free (alignedAlloc);

        std::free (nullptr);

        counts = guard.counts();
    }

    // malloc, realloc, calloc, posix_memalign and aligned_alloc make 5; four blocks are released
    // at the end of their use, which makes 4.
    EXPECT_EQ (counts.numMallocs, 5);
    EXPECT_EQ (counts.numFrees, 4) << "freeing null releases nothing";
    EXPECT_EQ (counts.numNews, 0);
}

TEST (AudioThreadGuard, CountsAContainerThatGrowsInsideTheGuard)
{
    if (! AudioThreadGuard::countsAllocations())
        GTEST_SKIP() << allocationsNotCounted;

    // Declared outside the guarded scope, so its storage is released after the guard is gone.
    std::vector<int> values;
    AudioThreadCounts counts;
    {
        const AudioThreadGuard guard;
        values.push_back (1);
        counts = guard.counts();
    }
    // A lower bound is enough, since how a vector grows is the standard library's choice.
    EXPECT_GE (counts.numAllocations(), 1);
    EXPECT_FALSE (counts.isClean());
}

TEST (AudioThreadGuard, CountsNothingOutsideTheGuardOrOnOtherThreads)
{
    auto outside = std::make_unique<int> (3);
    std::mutex mutex;

    AudioThreadCounts counts;
    {
        const AudioThreadGuard guard;
        counts = guard.counts();
    }
    EXPECT_TRUE (counts.isClean());

    // The other thread allocates and locks while this one is guarded; the
    // hand-over spins on atomics so that this thread takes no lock itself.
    std::atomic<bool> go { false }, done { false };
    // Started before the guard and joined after it, because creating a thread allocates on the
    // creating thread.
    std::thread other ([&] {
        while (! go.load())
            std::this_thread::yield();
        auto allocated = std::make_unique<std::vector<int>> (100, 1);
        const std::lock_guard<std::mutex> lock (mutex);
        sink = allocated.get();
        done.store (true);
    });
    {
        const AudioThreadGuard guard;
        // Set only once the guard exists, and the loop below waits for done, so the other thread's
        // allocation and lock fall within the guard's lifetime.
        go.store (true);
        while (! done.load())
            std::this_thread::yield();
        counts = guard.counts();
    }
    other.join();
    EXPECT_TRUE (counts.isClean()) << counts.numAllocations() << " allocations, " << counts.numLocks << " locks";

    outside.reset();
    {
        // Starts from cleared counters, so the release just above does not show up.
        const AudioThreadGuard guard;
        counts = guard.counts();
    }
    EXPECT_TRUE (counts.isClean()) << "a release before the guard was made";
}

TEST (AudioThreadGuard, CountsLocksTakenInsideTheGuard)
{
    std::mutex mutex;
    std::shared_mutex sharedMutex;
    AudioThreadCounts counts;
    {
        const AudioThreadGuard guard;
        {
            const std::lock_guard<std::mutex> lock (mutex);
        }
        if (mutex.try_lock())
            mutex.unlock();
        {
            const std::shared_lock<std::shared_mutex> lock (sharedMutex);
        }
        {
            const std::unique_lock<std::shared_mutex> lock (sharedMutex);
        }
        counts = guard.counts();
    }
    // One each for lock_guard, try_lock, the shared lock and the exclusive lock; the unlocks add
    // nothing.
    EXPECT_EQ (counts.numLocks, 4);
    EXPECT_EQ (counts.numAllocations(), 0);
}

TEST (AudioThreadGuard, CountsWaitsAndSleepsApartFromLocks)
{
    std::mutex mutex;
    std::condition_variable condition;
    AudioThreadCounts counts;
    {
        const AudioThreadGuard guard;
        std::this_thread::sleep_for (std::chrono::microseconds (10));
        std::unique_lock<std::mutex> lock (mutex);
        // Called without a predicate, so an early wake-up does not lead to a second wait. The
        // result is 2 waits with the sleep, and 1 lock from the unique_lock, as taking the mutex
        // back after the wait is not counted.
        condition.wait_for (lock, std::chrono::microseconds (10));
        counts = guard.counts();
    }
    EXPECT_EQ (counts.numWaits, 2);
    EXPECT_EQ (counts.numLocks, 1);
    EXPECT_FALSE (counts.isClean());
}
