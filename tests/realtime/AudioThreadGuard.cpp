/*
 * Counts what a thread asks of the allocator, of locks and of waiting calls while a guard object
 * is alive on it. Each replaced or wrapped function names its counter to a shared helper and then
 * goes on to the C library, so callers get the usual result. Guard and functions meet in two
 * thread-local variables: the constructor clears the counters and raises the flag, the helper adds
 * only while the flag is up, and the destructor lowers it. The counters keep their values after
 * that, until the next guard on the same thread clears them.
 */
#include "tests/realtime/AudioThreadGuard.h"
#include "tests/support/Sanitizers.h"

#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The sanitizers bring their own allocator and intercept malloc and operator
// new themselves; replacing either under them would bypass their checks or
// clash with their definitions.
#if defined(LUMENFOLD_ADDRESS_SANITIZER) || defined(LUMENFOLD_THREAD_SANITIZER)
#define LUMENFOLD_COUNT_ALLOCATIONS 0
#else
#define LUMENFOLD_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Constant-initialised and trivially destructible, in the executable's own
// static TLS block: touching them needs no initialiser call and allocates
// nothing, so the allocation functions below may read them.
thread_local bool guarded __attribute__ ((tls_model ("initial-exec"))) = false;
thread_local AudioThreadCounts threadCounts __attribute__ ((tls_model ("initial-exec")));
} // namespace

/** Called for every counted call, so that a debugger can stop on the one that
    broke the rule: break on audioThreadViolation and look at the stack. */
extern "C" __attribute__ ((noinline)) void audioThreadViolation() noexcept
{
    // The asm statement counts as a side effect, so the optimiser cannot treat this otherwise
    // empty function as doing nothing and drop the calls to it. Without it a breakpoint here might
    // not be reached.
    asm volatile ("" ::: "memory");
}

namespace
{
// Taking the counter as a pointer to member lets all wrappers share this one test of the flag. It
// runs inside malloc and the lock calls, so anything added here must neither allocate nor lock, or
// it would enter itself again.
inline void count (long AudioThreadCounts::*counter) noexcept
{
    if (guarded)
    {
        // The counter goes up before the hook is called, so a debugger stopped in the hook sees
        // the current call already included.
        ++(threadCounts.*counter);
        audioThreadViolation();
    }
}
} // namespace

AudioThreadGuard::AudioThreadGuard() noexcept
{
    // With assertions compiled out, an inner guard would zero the outer guard's counters, and its
    // destructor would end the counting for the rest of the outer guard's life.
    assert (! guarded && "audio thread guards do not nest");
    threadCounts = AudioThreadCounts {};
    guarded = true;
}

AudioThreadGuard::~AudioThreadGuard()
{
    // The flag belongs to the calling thread, so a guard has to be destroyed on the thread that
    // made it.
    guarded = false;
}

// The guard object holds no data; this copies the counters of whichever thread calls it. Asked
// from another thread, it would return that thread's numbers.
AudioThreadCounts AudioThreadGuard::counts() const noexcept
{
    return threadCounts;
}

// Settled at compile time by the same macro that decides whether the allocation functions below
// are compiled in, so the answer cannot differ from what the build does.
bool AudioThreadGuard::countsAllocations() noexcept
{
    return LUMENFOLD_COUNT_ALLOCATIONS != 0;
}

// ---- Locks ---------------------------------------------------------------------
// The linker routes calls to these functions from statically linked code to
// __wrap_<name> (--wrap); __real_<name> is the C library's own. The list of
// names here and in the test CMakeLists must agree.

#define LUMENFOLD_COUNTED_CALL(counter, name, parameters, arguments) \
    int __real_##name parameters;                                    \
    int __wrap_##name parameters                                     \
    {                                                                \
        count (&AudioThreadCounts::counter);                         \
        return __real_##name arguments;                              \
    }
// Used with pthread_spin_lock, for example, this defines __wrap_pthread_spin_lock, which adds one
// to numLocks and returns what __real_pthread_spin_lock returns. The parameter and argument lists
// arrive in parentheses, which keeps their commas inside a single macro argument.
#define LUMENFOLD_COUNTED_LOCK_CALL(name, parameters, arguments) LUMENFOLD_COUNTED_CALL (numLocks, name, parameters, arguments)
#define LUMENFOLD_COUNTED_WAIT_CALL(name, parameters, arguments) LUMENFOLD_COUNTED_CALL (numWaits, name, parameters, arguments)

// C linkage leaves the names unmangled; the linker matches the wrapped functions by plain symbol
// name.
extern "C"
{
// The count precedes the real call, so a try that fails counts like one that succeeds. Unlocking
// has no wrapper. A condition wait adds one wait and no lock, because the C library takes the
// mutex again internally, where the wrappers are not involved.
LUMENFOLD_COUNTED_LOCK_CALL (pthread_mutex_lock, (pthread_mutex_t* mutex), (mutex))
LUMENFOLD_COUNTED_LOCK_CALL (pthread_mutex_trylock, (pthread_mutex_t* mutex), (mutex))
LUMENFOLD_COUNTED_LOCK_CALL (pthread_mutex_timedlock, (pthread_mutex_t* mutex, const struct timespec* deadline), (mutex, deadline))
LUMENFOLD_COUNTED_LOCK_CALL (pthread_rwlock_rdlock, (pthread_rwlock_t* lock), (lock))
LUMENFOLD_COUNTED_LOCK_CALL (pthread_rwlock_tryrdlock, (pthread_rwlock_t* lock), (lock))
LUMENFOLD_COUNTED_LOCK_CALL (pthread_rwlock_wrlock, (pthread_rwlock_t* lock), (lock))
LUMENFOLD_COUNTED_LOCK_CALL (pthread_rwlock_trywrlock, (pthread_rwlock_t* lock), (lock))
LUMENFOLD_COUNTED_LOCK_CALL (pthread_spin_lock, (pthread_spinlock_t* lock), (lock))
LUMENFOLD_COUNTED_WAIT_CALL (pthread_cond_wait, (pthread_cond_t* condition, pthread_mutex_t* mutex), (condition, mutex))
LUMENFOLD_COUNTED_WAIT_CALL (pthread_cond_timedwait,
                             (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* deadline),
                             (condition, mutex, deadline))
LUMENFOLD_COUNTED_WAIT_CALL (pthread_cond_clockwait,
                             (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock, const struct timespec* deadline),
                             (condition, mutex, clock, deadline))
LUMENFOLD_COUNTED_WAIT_CALL (sem_wait, (sem_t* semaphore), (semaphore))
LUMENFOLD_COUNTED_WAIT_CALL (sem_timedwait, (sem_t* semaphore, const struct timespec* deadline), (semaphore, deadline))
LUMENFOLD_COUNTED_WAIT_CALL (nanosleep, (const struct timespec* duration, struct timespec* left), (duration, left))
LUMENFOLD_COUNTED_WAIT_CALL (clock_nanosleep, (clockid_t clock, int flags, const struct timespec* duration, struct timespec* left),
                             (clock, flags, duration, left))
LUMENFOLD_COUNTED_WAIT_CALL (usleep, (useconds_t microseconds), (microseconds))
}

#undef LUMENFOLD_COUNTED_WAIT_CALL
#undef LUMENFOLD_COUNTED_LOCK_CALL
#undef LUMENFOLD_COUNTED_CALL

#if LUMENFOLD_COUNT_ALLOCATIONS

// ---- malloc and friends ------------------------------------------------------
// Defined in the executable, these take the place of the C library's for the
// whole process (shared libraries included) and forward to its allocator
// through the entry points it exports for exactly this purpose.

extern "C"
{
// The replacements must forward to these names and not to the public ones, which now mean the
// definitions below: malloc calling malloc would recurse without end.
void* __libc_malloc (std::size_t size);
void* __libc_calloc (std::size_t numElements, std::size_t size);
void* __libc_realloc (void* pointer, std::size_t size);
void* __libc_memalign (std::size_t alignment, std::size_t size);
void* __libc_valloc (std::size_t size);
void* __libc_pvalloc (std::size_t size);
void __libc_free (void* pointer);

void* malloc (std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    return __libc_malloc (size);
}

void* calloc (std::size_t numElements, std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    return __libc_calloc (numElements, size);
}

// Counts as one allocation and no free, even when the block moves and its old memory is released,
// or when the pointer is null.
void* realloc (void* pointer, std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    return __libc_realloc (pointer, size);
}

void free (void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    count (&AudioThreadCounts::numFrees);
    __libc_free (pointer);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    // A power of two shares no bit with the number below it: 64 & 63 is 0 and passes, 48 & 47 is
    // 32 and is refused. The refused request has already been counted.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    return __libc_memalign (alignment, size);
}

// Reports failure through the return value, not errno, and writes to result only on success, so
// the caller's pointer keeps its old value otherwise.
int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    // With 8-byte pointers, 4 fails the first test, while 24 passes it and fails the second, as 24
    // & 23 is 16. Zero passes both and needs the third.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
        return EINVAL;
    void* pointer = __libc_memalign (alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc (std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    return __libc_valloc (size);
}

void* pvalloc (std::size_t size) noexcept
{
    count (&AudioThreadCounts::numMallocs);
    return __libc_pvalloc (size);
}
}

// ---- operator new and delete ---------------------------------------------------
// Counted apart from malloc: they go to the C library's allocator directly.

namespace
{
// Counts once, before the loop, so retries after a new handler has run do not raise the number.
// The loop ends with a block, with bad_alloc when no handler is installed, or with whatever a
// handler throws.
void* allocate (std::size_t size)
{
    count (&AudioThreadCounts::numNews);
    for (;;)
    {
        // operator new must not return null for a zero size, while malloc may, so one byte is
        // requested instead.
        if (void* pointer = __libc_malloc (size == 0 ? 1 : size))
            return pointer;
        // Read again on every turn, because a handler may install another one or remove itself.
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    count (&AudioThreadCounts::numNews);
    // Raises small alignments to that of a pointer: with 8-byte pointers 4 becomes 8, and 128
    // stays as it is.
    const std::size_t bytes = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    for (;;)
    {
        if (void* pointer = __libc_memalign (bytes, size == 0 ? 1 : size))
            return pointer;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

// Goes through the throwing form, so the count and the new handler work the same way. Everything
// is caught, including exceptions from a handler, since one leaving this noexcept function would
// terminate the program.
void* allocateOrNull (std::size_t size) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* allocateAlignedOrNull (std::size_t size, std::align_val_t alignment) noexcept
{
    try
    {
        return allocateAligned (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

// Serves plain and aligned blocks alike, because __libc_free accepts what both __libc_malloc and
// __libc_memalign return.
void deallocate (void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    count (&AudioThreadCounts::numDeletes);
    __libc_free (pointer);
}
} // namespace

// Every replaceable form is defined, so that no block comes from one allocator and goes back to
// another.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}

// The size and alignment passed to some forms are ignored; the allocator finds the block's extent
// from the pointer alone.
void operator delete (void* pointer) noexcept { deallocate (pointer); }
void operator delete[] (void* pointer) noexcept { deallocate (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { deallocate (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { deallocate (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { deallocate (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { deallocate (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { deallocate (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { deallocate (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { deallocate (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { deallocate (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { deallocate (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { deallocate (pointer); }

#endif
