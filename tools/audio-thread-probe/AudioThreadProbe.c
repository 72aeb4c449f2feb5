// An LD_PRELOAD library that records what a marked thread (a host's audio
// thread) does that a real-time thread must not: allocations and frees, locks
// taken or tried, and waits (condition variables, semaphores, sleeps), with
// the time each lock or wait took and the call stack that made it.
//
// The host marks its audio thread and asks for the report through the two
// functions at the end (found with dlsym, so the host runs without the
// library too). Everything a marked thread records goes into fixed tables:
// recording allocates nothing and takes no lock of its own. Other threads
// pass straight through.
//
// With LUMENFOLD_PROBE_HOLDERS=1 a watchdog thread also looks at a mutex the
// audio thread has waited on for over a millisecond, interrupts the thread
// that holds it and records where that thread was: the report shows it under
// the lock's stack. (The interrupted thread unwinds its own stack in a signal
// handler; a diagnostic, not for everyday runs.) The probe then also watches
// the other threads while they hold a mutex the audio thread has taken (such
// as a JUCE parameter's listener lock): what they allocate, free, lock, wait
// for and ask of the kernel (write, send, semaphore posts, condition
// signals) meanwhile is what the audio thread may end up waiting for, and
// the report lists it with the stacks that run through the plug-in.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <errno.h>
#include <execinfo.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <semaphore.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define EXPORT __attribute__ ((visibility ("default")))

enum Kind
{
    kindAllocation,
    kindFree,
    kindLock,
    kindWait,
    numKinds
};

static const char* const kindNames[numKinds] = { "allocation", "free", "lock", "wait" };

enum
{
    stackDepth = 14,       // of the audio thread's calls
    nestedStackDepth = 24, // of the other threads' calls inside a lock (deeper: the lock's taker lies further up)
    numSites = 256
};

/** One distinct call stack of one kind of call. */
struct Site
{
    atomic_int used;
    int kind;
    const char* function;
    void* frames[nestedStackDepth];
    int numFrames;
    int fromPlugin; // a frame lies in the plug-in's module
    atomic_long count;
    long longestNanoseconds;
    long totalNanoseconds;
    void* holderFrames[stackDepth * 2]; // where the lock's holder was during the longest sampled wait
    int numHolderFrames;
    long holderSampledNanoseconds;
};

static struct Site sites[numSites];
static atomic_long counts[numKinds];
static atomic_long longestWaitNanoseconds;
static atomic_long pluginCounts[numKinds];
static atomic_long pluginLongestWaitNanoseconds;

// The plug-in's module, whose calls are told apart from the host's.
enum { maxSegments = 16 };
static char pluginModule[256];
static uintptr_t segmentStart[maxSegments], segmentEnd[maxSegments];
static int numSegments;

static int findPluginSegments (struct dl_phdr_info* info, size_t size, void* unused)
{
    (void) size;
    (void) unused;
    const char* name = info->dlpi_name;
    const char* file = name != NULL ? strrchr (name, '/') : NULL;
    if (file == NULL || strcmp (file + 1, pluginModule) != 0)
        return 0;
    for (int i = 0; i < info->dlpi_phnum && numSegments < maxSegments; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
        {
            segmentStart[numSegments] = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
            segmentEnd[numSegments] = segmentStart[numSegments] + info->dlpi_phdr[i].p_memsz;
            ++numSegments;
        }
    return 1;
}

static int inPlugin (void* const* frames, int numFrames)
{
    for (int f = 0; f < numFrames; ++f)
        for (int i = 0; i < numSegments; ++i)
            if ((uintptr_t) frames[f] >= segmentStart[i] && (uintptr_t) frames[f] < segmentEnd[i])
                return 1;
    return 0;
}

static void raiseTo (atomic_long* longest, long value)
{
    long current = atomic_load (longest);
    while (value > current && ! atomic_compare_exchange_weak (longest, &current, value))
    {
    }
}

// ---- the lock holder's stack ----------------------------------------------------

static int sampleHolders;
static _Atomic (pthread_mutex_t*) waitingOn;    // the mutex the audio thread waits for, or null
static atomic_long waitStarted;                 // when that wait began
static atomic_int holderState;                  // 0 idle, 1 asked, 2 written
static void* holderFrames[stackDepth * 2];
static int numHolderFrames;
static atomic_int sampledThisWait;

static void holderSignalHandler (int signal)
{
    (void) signal;
    if (atomic_load (&holderState) != 1)
        return;
    numHolderFrames = backtrace (holderFrames, stackDepth * 2);
    atomic_store (&holderState, 2);
}

static long nowNanoseconds (void);

static void* watchdog (void* unused)
{
    (void) unused;
    const struct timespec pause = { 0, 200000 };
    for (;;)
    {
        nanosleep (&pause, NULL);
        pthread_mutex_t* mutex = atomic_load (&waitingOn);
        if (mutex == NULL || atomic_load (&sampledThisWait) || nowNanoseconds() - atomic_load (&waitStarted) < 1000000)
            continue;
        const int owner = mutex->__data.__owner;
        if (owner <= 0)
            continue;
        atomic_store (&sampledThisWait, 1);
        atomic_store (&holderState, 1);
        syscall (SYS_tgkill, getpid(), owner, SIGRTMIN + 5);
        for (int i = 0; i < 50 && atomic_load (&holderState) != 2; ++i)
            nanosleep (&pause, NULL);
        if (atomic_load (&holderState) != 2)
            atomic_store (&holderState, 0);
    }
    return NULL;
}

static void startWatchdog (void)
{
    struct sigaction action;
    memset (&action, 0, sizeof action);
    action.sa_handler = holderSignalHandler;
    action.sa_flags = SA_RESTART;
    sigaction (SIGRTMIN + 5, &action, NULL);
    pthread_t thread;
    pthread_create (&thread, NULL, watchdog, NULL);
    pthread_detach (thread);
}

static __thread int marked;
static __thread int inside; // inside the probe: its own calls are not recorded

// ---- the C library's own functions --------------------------------------------

extern void* __libc_malloc (size_t);
extern void* __libc_calloc (size_t, size_t);
extern void* __libc_realloc (void*, size_t);
extern void* __libc_memalign (size_t, size_t);
extern void* __libc_valloc (size_t);
extern void* __libc_pvalloc (size_t);
extern void __libc_free (void*);

#define REAL(name) real_##name
#define DECLARE_REAL(result, name, ...) static result (*REAL (name)) (__VA_ARGS__)

DECLARE_REAL (int, pthread_mutex_lock, pthread_mutex_t*);
DECLARE_REAL (int, pthread_mutex_trylock, pthread_mutex_t*);
DECLARE_REAL (int, pthread_mutex_timedlock, pthread_mutex_t*, const struct timespec*);
DECLARE_REAL (int, pthread_rwlock_rdlock, pthread_rwlock_t*);
DECLARE_REAL (int, pthread_rwlock_wrlock, pthread_rwlock_t*);
DECLARE_REAL (int, pthread_rwlock_tryrdlock, pthread_rwlock_t*);
DECLARE_REAL (int, pthread_rwlock_trywrlock, pthread_rwlock_t*);
DECLARE_REAL (int, pthread_spin_lock, pthread_spinlock_t*);
DECLARE_REAL (int, pthread_cond_wait, pthread_cond_t*, pthread_mutex_t*);
DECLARE_REAL (int, pthread_cond_timedwait, pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
DECLARE_REAL (int, pthread_cond_clockwait, pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);
DECLARE_REAL (int, sem_wait, sem_t*);
DECLARE_REAL (int, sem_timedwait, sem_t*, const struct timespec*);
DECLARE_REAL (int, nanosleep, const struct timespec*, struct timespec*);
DECLARE_REAL (int, clock_nanosleep, clockid_t, int, const struct timespec*, struct timespec*);
DECLARE_REAL (int, usleep, useconds_t);
DECLARE_REAL (int, sched_yield, void);
DECLARE_REAL (int, pthread_mutex_unlock, pthread_mutex_t*);
DECLARE_REAL (ssize_t, write, int, const void*, size_t);
DECLARE_REAL (ssize_t, send, int, const void*, size_t, int);
DECLARE_REAL (int, sem_post, sem_t*);
DECLARE_REAL (int, pthread_cond_signal, pthread_cond_t*);
DECLARE_REAL (int, pthread_cond_broadcast, pthread_cond_t*);

static void* lookUp (const char* name)
{
    void* function = dlsym (RTLD_NEXT, name);
    if (function == NULL)
    {
        fprintf (stderr, "audio thread probe: %s not found\n", name);
        abort();
    }
    return function;
}

__attribute__ ((constructor)) static void resolve (void)
{
    inside = 1;
#define RESOLVE(name) REAL (name) = lookUp (#name)
    RESOLVE (pthread_mutex_lock);
    RESOLVE (pthread_mutex_trylock);
    RESOLVE (pthread_mutex_timedlock);
    RESOLVE (pthread_rwlock_rdlock);
    RESOLVE (pthread_rwlock_wrlock);
    RESOLVE (pthread_rwlock_tryrdlock);
    RESOLVE (pthread_rwlock_trywrlock);
    RESOLVE (pthread_spin_lock);
    RESOLVE (pthread_cond_wait);
    RESOLVE (pthread_cond_timedwait);
    RESOLVE (pthread_cond_clockwait);
    RESOLVE (sem_wait);
    RESOLVE (sem_timedwait);
    RESOLVE (nanosleep);
    RESOLVE (clock_nanosleep);
    RESOLVE (usleep);
    RESOLVE (sched_yield);
    RESOLVE (pthread_mutex_unlock);
    RESOLVE (write);
    RESOLVE (send);
    RESOLVE (sem_post);
    RESOLVE (pthread_cond_signal);
    RESOLVE (pthread_cond_broadcast);
#undef RESOLVE
    // The first backtrace loads the unwinder, which allocates: done here, on
    // the loading thread, so that the audio thread's backtraces do not.
    void* frames[2];
    backtrace (frames, 2);
    const char* holders = getenv ("LUMENFOLD_PROBE_HOLDERS");
    sampleHolders = holders != NULL && holders[0] == '1';
    if (sampleHolders)
        startWatchdog();
    inside = 0;
}

// ---- recording ----------------------------------------------------------------

static long nowNanoseconds (void)
{
    struct timespec now;
    clock_gettime (CLOCK_MONOTONIC, &now);
    return (long) now.tv_sec * 1000000000L + now.tv_nsec;
}

static uint64_t hashOf (void* const* frames, int numFrames, int kind)
{
    uint64_t hash = 1469598103934665603ULL ^ (uint64_t) kind;
    for (int i = 0; i < numFrames; ++i)
        hash = (hash ^ (uint64_t) (uintptr_t) frames[i]) * 1099511628211ULL;
    return hash;
}

static atomic_long lostSites;

/** The site of a table of numSites for this stack and kind of call, claimed
    when new; null when the table is full (counted as lost). Threads may
    share a table: a site is filled once, before it is marked used. */
static struct Site* siteFor (struct Site* table, int kind, const char* function, void* const* stack, int numFrames, int fromPlugin)
{
    const uint64_t hash = hashOf (stack, numFrames, kind);
    for (int probe = 0; probe < numSites; ++probe)
    {
        struct Site* site = &table[(hash + (uint64_t) probe) % numSites];
        int expected = 0;
        if (atomic_load (&site->used) == 0 && atomic_compare_exchange_strong (&site->used, &expected, 1))
        {
            site->kind = kind;
            site->function = function;
            site->fromPlugin = fromPlugin;
            site->numFrames = numFrames;
            memcpy (site->frames, stack, sizeof (void*) * (size_t) numFrames);
            atomic_store (&site->used, 2);
        }
        while (atomic_load (&site->used) == 1)
        {
        }
        if (site->kind == kind && site->numFrames == numFrames && memcmp (site->frames, stack, sizeof (void*) * (size_t) numFrames) == 0)
            return site;
    }
    atomic_fetch_add (&lostSites, 1);
    return NULL;
}

static void record (int kind, const char* function, long nanoseconds)
{
    void* frames[stackDepth + 2];
    int numFrames = backtrace (frames, stackDepth + 2);
    // The first two frames are this function and the probe's wrapper.
    void* const* stack = frames + 2;
    numFrames = numFrames > 2 ? numFrames - 2 : 0;
    const int fromPlugin = inPlugin (stack, numFrames);

    atomic_fetch_add (&counts[kind], 1);
    if (fromPlugin)
        atomic_fetch_add (&pluginCounts[kind], 1);
    if (kind == kindLock || kind == kindWait)
    {
        raiseTo (&longestWaitNanoseconds, nanoseconds);
        if (fromPlugin)
            raiseTo (&pluginLongestWaitNanoseconds, nanoseconds);
    }

    struct Site* site = siteFor (sites, kind, function, stack, numFrames, fromPlugin);
    if (site != NULL)
    {
        ++site->count;
        site->totalNanoseconds += nanoseconds;
        if (nanoseconds > site->longestNanoseconds)
            site->longestNanoseconds = nanoseconds;
        if (atomic_load (&holderState) == 2)
        {
            if (nanoseconds > site->holderSampledNanoseconds)
            {
                site->holderSampledNanoseconds = nanoseconds;
                site->numHolderFrames = numHolderFrames;
                memcpy (site->holderFrames, holderFrames, sizeof (void*) * (size_t) numHolderFrames);
            }
            atomic_store (&holderState, 0);
        }
    }
}

static int recording (void)
{
    return marked && ! inside;
}

// ---- other threads inside a lock the audio thread takes -------------------------

enum NestedKind
{
    nestedAllocation,
    nestedFree,
    nestedLock,
    nestedWait,
    nestedSystemCall,
    numNestedKinds
};

static const char* const nestedKindNames[numNestedKinds] = { "allocation", "free", "lock", "wait", "system call" };

enum
{
    numSharedLocks = 1024, // mutexes the audio thread took
    maxHeldShared = 16,    // of those, held at once by one other thread
};

static _Atomic (void*) sharedLocks[numSharedLocks];
static atomic_long lostSharedLocks;

static __thread void* heldShared[maxHeldShared];
static __thread int numHeldShared;

static struct Site nestedSites[numSites];
static atomic_long nestedCounts[numNestedKinds];
static atomic_long pluginNestedCounts[numNestedKinds];

static size_t sharedSlotOf (void* lock)
{
    return (size_t) (((uintptr_t) lock >> 4) * 11400714819323198485ULL >> 54) % numSharedLocks;
}

static int isSharedLock (void* lock)
{
    const size_t first = sharedSlotOf (lock);
    for (size_t probe = 0; probe < numSharedLocks; ++probe)
    {
        void* const entry = atomic_load (&sharedLocks[(first + probe) % numSharedLocks]);
        if (entry == lock)
            return 1;
        if (entry == NULL)
            return 0;
    }
    return 0;
}

/** The audio thread took lock. */
static void addSharedLock (void* lock)
{
    if (! sampleHolders)
        return;
    const size_t first = sharedSlotOf (lock);
    for (size_t probe = 0; probe < numSharedLocks; ++probe)
    {
        _Atomic (void*)* slot = &sharedLocks[(first + probe) % numSharedLocks];
        void* expected = NULL;
        if (atomic_load (slot) == lock || atomic_compare_exchange_strong (slot, &expected, lock) || expected == lock)
            return;
    }
    atomic_fetch_add (&lostSharedLocks, 1);
}

/** Another thread than the audio thread, holding a lock the audio thread
    takes, and not inside the probe. */
static int holdingSharedLock (void)
{
    return sampleHolders && ! marked && ! inside && numHeldShared > 0;
}

static int heldByThisThread (void* lock)
{
    for (int i = 0; i < numHeldShared; ++i)
        if (heldShared[i] == lock)
            return 1;
    return 0;
}

/** Another thread took lock: remembered while held when the audio thread
    takes it too. */
static void noteLockTaken (void* lock)
{
    if (sampleHolders && ! marked && numHeldShared < maxHeldShared && isSharedLock (lock))
        heldShared[numHeldShared++] = lock;
}

static void noteLockReleased (void* lock)
{
    for (int i = numHeldShared - 1; i >= 0; --i)
        if (heldShared[i] == lock)
        {
            heldShared[i] = heldShared[--numHeldShared];
            return;
        }
}

static void recordNested (int kind, const char* function)
{
    inside = 1;
    void* frames[nestedStackDepth + 2];
    int numFrames = backtrace (frames, nestedStackDepth + 2);
    void* const* stack = frames + 2;
    numFrames = numFrames > 2 ? numFrames - 2 : 0;
    const int fromPlugin = inPlugin (stack, numFrames);
    atomic_fetch_add (&nestedCounts[kind], 1);
    if (fromPlugin)
        atomic_fetch_add (&pluginNestedCounts[kind], 1);

    struct Site* site = siteFor (nestedSites, kind, function, stack, numFrames, fromPlugin);
    if (site != NULL)
        ++site->count;
    inside = 0;
}

#define TIMED_CALL(which, name, call)                     \
    if (! recording())                                    \
    {                                                     \
        if (holdingSharedLock())                          \
            recordNested (nested##which, name);           \
        return call;                                      \
    }                                                     \
    inside = 1;                                           \
    const long start = nowNanoseconds();                  \
    const int result = call;                              \
    record (kind##which, name, nowNanoseconds() - start); \
    inside = 0;                                           \
    return result;

// ---- locks and waits ----------------------------------------------------------

/** Another thread than the audio thread locked mutex (result 0): remembered
    while held when the audio thread takes it too. */
static int lockOnOtherThread (pthread_mutex_t* mutex, int result)
{
    if (result == 0)
        noteLockTaken (mutex);
    return result;
}

// A recursive mutex locked again by its holder waits for nobody.
#define BEFORE_OTHER_THREAD_LOCK(mutex, name)              \
    if (holdingSharedLock() && ! heldByThisThread (mutex)) \
        recordNested (nestedLock, name);

EXPORT int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (! recording())
    {
        if (marked || inside || ! sampleHolders)
            return REAL (pthread_mutex_lock) (mutex);
        BEFORE_OTHER_THREAD_LOCK (mutex, "pthread_mutex_lock")
        return lockOnOtherThread (mutex, REAL (pthread_mutex_lock) (mutex));
    }
    inside = 1;
    const long start = nowNanoseconds();
    if (sampleHolders)
    {
        atomic_store (&sampledThisWait, 0);
        atomic_store (&waitStarted, start);
        atomic_store (&waitingOn, mutex);
    }
    const int result = REAL (pthread_mutex_lock) (mutex);
    const long waited = nowNanoseconds() - start;
    if (sampleHolders)
    {
        atomic_store (&waitingOn, (pthread_mutex_t*) NULL);
        // A sample the watchdog asked for is written within its wait: give it
        // that long before the record is made without it.
        for (int i = 0; i < 1000 && atomic_load (&holderState) == 1; ++i)
            REAL (sched_yield) ();
        if (result == 0)
            addSharedLock (mutex);
    }
    record (kindLock, "pthread_mutex_lock", waited);
    inside = 0;
    return result;
}

EXPORT int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    if (! recording())
    {
        if (marked || inside || ! sampleHolders)
            return REAL (pthread_mutex_trylock) (mutex);
        BEFORE_OTHER_THREAD_LOCK (mutex, "pthread_mutex_trylock")
        return lockOnOtherThread (mutex, REAL (pthread_mutex_trylock) (mutex));
    }
    inside = 1;
    const long start = nowNanoseconds();
    const int result = REAL (pthread_mutex_trylock) (mutex);
    if (result == 0)
        addSharedLock (mutex);
    record (kindLock, "pthread_mutex_trylock", nowNanoseconds() - start);
    inside = 0;
    return result;
}

EXPORT int pthread_mutex_timedlock (pthread_mutex_t* mutex, const struct timespec* until)
{
    if (! recording())
    {
        if (marked || inside || ! sampleHolders)
            return REAL (pthread_mutex_timedlock) (mutex, until);
        BEFORE_OTHER_THREAD_LOCK (mutex, "pthread_mutex_timedlock")
        return lockOnOtherThread (mutex, REAL (pthread_mutex_timedlock) (mutex, until));
    }
    inside = 1;
    const long start = nowNanoseconds();
    const int result = REAL (pthread_mutex_timedlock) (mutex, until);
    if (result == 0)
        addSharedLock (mutex);
    record (kindLock, "pthread_mutex_timedlock", nowNanoseconds() - start);
    inside = 0;
    return result;
}

EXPORT int pthread_mutex_unlock (pthread_mutex_t* mutex)
{
    if (numHeldShared > 0 && ! marked)
        noteLockReleased (mutex);
    return REAL (pthread_mutex_unlock) (mutex);
}

EXPORT int pthread_rwlock_rdlock (pthread_rwlock_t* lock) { TIMED_CALL (Lock, "pthread_rwlock_rdlock", REAL (pthread_rwlock_rdlock) (lock)) }
EXPORT int pthread_rwlock_wrlock (pthread_rwlock_t* lock) { TIMED_CALL (Lock, "pthread_rwlock_wrlock", REAL (pthread_rwlock_wrlock) (lock)) }
EXPORT int pthread_rwlock_tryrdlock (pthread_rwlock_t* lock) { TIMED_CALL (Lock, "pthread_rwlock_tryrdlock", REAL (pthread_rwlock_tryrdlock) (lock)) }
EXPORT int pthread_rwlock_trywrlock (pthread_rwlock_t* lock) { TIMED_CALL (Lock, "pthread_rwlock_trywrlock", REAL (pthread_rwlock_trywrlock) (lock)) }
EXPORT int pthread_spin_lock (pthread_spinlock_t* lock) { TIMED_CALL (Lock, "pthread_spin_lock", REAL (pthread_spin_lock) (lock)) }
EXPORT int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    TIMED_CALL (Wait, "pthread_cond_wait", REAL (pthread_cond_wait) (condition, mutex))
}
EXPORT int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until)
{
    TIMED_CALL (Wait, "pthread_cond_timedwait", REAL (pthread_cond_timedwait) (condition, mutex, until))
}
EXPORT int pthread_cond_clockwait (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock, const struct timespec* until)
{
    TIMED_CALL (Wait, "pthread_cond_clockwait", REAL (pthread_cond_clockwait) (condition, mutex, clock, until))
}
EXPORT int sem_wait (sem_t* semaphore) { TIMED_CALL (Wait, "sem_wait", REAL (sem_wait) (semaphore)) }
EXPORT int sem_timedwait (sem_t* semaphore, const struct timespec* until) { TIMED_CALL (Wait, "sem_timedwait", REAL (sem_timedwait) (semaphore, until)) }
EXPORT int nanosleep (const struct timespec* duration, struct timespec* left) { TIMED_CALL (Wait, "nanosleep", REAL (nanosleep) (duration, left)) }
EXPORT int clock_nanosleep (clockid_t clock, int flags, const struct timespec* duration, struct timespec* left)
{
    TIMED_CALL (Wait, "clock_nanosleep", REAL (clock_nanosleep) (clock, flags, duration, left))
}
EXPORT int usleep (useconds_t microseconds) { TIMED_CALL (Wait, "usleep", REAL (usleep) (microseconds)) }
EXPORT int sched_yield (void) { TIMED_CALL (Wait, "sched_yield", REAL (sched_yield) ()) }

// ---- the kernel calls of posting a message or waking a thread -------------------

#define SYSTEM_CALL(name, call)                     \
    if (holdingSharedLock())                        \
        recordNested (nestedSystemCall, name);      \
    return call;

EXPORT ssize_t write (int file, const void* data, size_t size) { SYSTEM_CALL ("write", REAL (write) (file, data, size)) }
EXPORT ssize_t send (int socket, const void* data, size_t size, int flags) { SYSTEM_CALL ("send", REAL (send) (socket, data, size, flags)) }
EXPORT int sem_post (sem_t* semaphore) { SYSTEM_CALL ("sem_post", REAL (sem_post) (semaphore)) }
EXPORT int pthread_cond_signal (pthread_cond_t* condition) { SYSTEM_CALL ("pthread_cond_signal", REAL (pthread_cond_signal) (condition)) }
EXPORT int pthread_cond_broadcast (pthread_cond_t* condition)
{
    SYSTEM_CALL ("pthread_cond_broadcast", REAL (pthread_cond_broadcast) (condition))
}

// ---- allocations --------------------------------------------------------------

#define COUNTED_ALLOCATION(kind, name, call) \
    if (recording())                         \
    {                                        \
        inside = 1;                          \
        record (kind, name, 0);              \
        inside = 0;                          \
    }                                        \
    else if (holdingSharedLock())            \
        recordNested (nestedAllocation, name); \
    return call;

EXPORT void* malloc (size_t size) { COUNTED_ALLOCATION (kindAllocation, "malloc", __libc_malloc (size)) }
EXPORT void* calloc (size_t count, size_t size) { COUNTED_ALLOCATION (kindAllocation, "calloc", __libc_calloc (count, size)) }
EXPORT void* realloc (void* pointer, size_t size) { COUNTED_ALLOCATION (kindAllocation, "realloc", __libc_realloc (pointer, size)) }
EXPORT void* memalign (size_t alignment, size_t size) { COUNTED_ALLOCATION (kindAllocation, "memalign", __libc_memalign (alignment, size)) }
EXPORT void* valloc (size_t size) { COUNTED_ALLOCATION (kindAllocation, "valloc", __libc_valloc (size)) }
EXPORT void* pvalloc (size_t size) { COUNTED_ALLOCATION (kindAllocation, "pvalloc", __libc_pvalloc (size)) }

EXPORT void* aligned_alloc (size_t alignment, size_t size)
{
    COUNTED_ALLOCATION (kindAllocation, "aligned_alloc", __libc_memalign (alignment, size))
}

EXPORT int posix_memalign (void** result, size_t alignment, size_t size)
{
    if (recording())
    {
        inside = 1;
        record (kindAllocation, "posix_memalign", 0);
        inside = 0;
    }
    else if (holdingSharedLock())
        recordNested (nestedAllocation, "posix_memalign");
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof (void*) != 0)
        return EINVAL;
    void* pointer = __libc_memalign (alignment, size);
    if (pointer == NULL)
        return ENOMEM;
    *result = pointer;
    return 0;
}

EXPORT void free (void* pointer)
{
    if (pointer != NULL && recording())
    {
        inside = 1;
        record (kindFree, "free", 0);
        inside = 0;
    }
    else if (pointer != NULL && holdingSharedLock())
        recordNested (nestedFree, "free");
    __libc_free (pointer);
}

// ---- the host's side ----------------------------------------------------------

/** Names the plug-in's module file (as "Lumenfold.so"): calls with a frame
    inside it count as the plug-in's. Call it once the plug-in is loaded. */
EXPORT void lumenfold_probe_set_plugin_module (const char* fileName)
{
    const int wasInside = inside;
    inside = 1;
    snprintf (pluginModule, sizeof pluginModule, "%s", fileName);
    numSegments = 0;
    dl_iterate_phdr (findPluginSegments, NULL);
    inside = wasInside;
}

/** Marks (or unmarks) the calling thread as the audio thread. */
EXPORT void lumenfold_probe_mark_audio_thread (int isAudioThread)
{
    marked = isAudioThread;
}

/** Totals so far, of every call or (pluginOnly) of the plug-in's: allocations
    + frees, locks, waits, and the longest lock or wait in nanoseconds. */
EXPORT void lumenfold_probe_totals (int pluginOnly, long* allocations, long* locks, long* waits, long* longestWait)
{
    atomic_long* c = pluginOnly ? pluginCounts : counts;
    *allocations = atomic_load (&c[kindAllocation]) + atomic_load (&c[kindFree]);
    *locks = atomic_load (&c[kindLock]);
    *waits = atomic_load (&c[kindWait]);
    *longestWait = atomic_load (pluginOnly ? &pluginLongestWaitNanoseconds : &longestWaitNanoseconds);
}

static void describeFrame (FILE* out, void* address)
{
    Dl_info info;
    if (dladdr (address, &info) != 0 && info.dli_fname != NULL)
    {
        const char* file = strrchr (info.dli_fname, '/');
        fprintf (out, "      %s+0x%lx", file != NULL ? file + 1 : info.dli_fname,
                 (unsigned long) ((uintptr_t) address - (uintptr_t) info.dli_fbase));
        if (info.dli_sname != NULL)
            fprintf (out, " (%s)", info.dli_sname);
        fputc ('\n', out);
        return;
    }
    fprintf (out, "      %p\n", address);
}

/** The frames of a stack that lie in the plug-in's module, named by
    addr2line from the module's symbol table (the plug-in exports few names
    of its own); other frames as describeFrame writes them. */
static void describeStackWithNames (FILE* out, void* const* frames, int numFrames)
{
    char command[4096];
    const char* modulePath = NULL;
    uintptr_t moduleBase = 0;
    int length = 0;
    for (int f = 0; f < numFrames; ++f)
    {
        Dl_info info;
        if (! inPlugin (&frames[f], 1) || dladdr (frames[f], &info) == 0 || info.dli_fname == NULL)
            continue;
        if (modulePath == NULL)
        {
            modulePath = info.dli_fname;
            moduleBase = (uintptr_t) info.dli_fbase;
            length = snprintf (command, sizeof command, "addr2line -f -C -e '%s'", modulePath);
        }
        // The return address lies after the call: one byte back names the caller's line.
        length += snprintf (command + length, sizeof command - (size_t) length, " 0x%lx",
                            (unsigned long) ((uintptr_t) frames[f] - moduleBase - 1));
        if (length >= (int) sizeof command - 32)
            break;
    }
    FILE* names = modulePath != NULL ? popen (command, "r") : NULL;
    for (int f = 0; f < numFrames; ++f)
    {
        char function[1024], place[1024];
        if (names != NULL && inPlugin (&frames[f], 1) && fgets (function, sizeof function, names) != NULL
            && fgets (place, sizeof place, names) != NULL)
        {
            function[strcspn (function, "\n")] = 0;
            fprintf (out, "      %s (%s)\n", function, strrchr (modulePath, '/') != NULL ? strrchr (modulePath, '/') + 1 : modulePath);
            continue;
        }
        describeFrame (out, frames[f]);
    }
    if (names != NULL)
        pclose (names);
}

/** What other threads did while they held a lock the audio thread takes. */
static void reportNested (FILE* out)
{
    for (int plugin = 1; plugin >= 0; --plugin)
    {
        atomic_long* c = plugin ? pluginNestedCounts : nestedCounts;
        fprintf (out, "other threads holding a lock the audio thread takes, %s: %ld allocations, %ld frees, %ld locks, %ld waits, %ld system calls\n",
                 plugin ? "calls through the plug-in" : "all calls", atomic_load (&c[nestedAllocation]), atomic_load (&c[nestedFree]),
                 atomic_load (&c[nestedLock]), atomic_load (&c[nestedWait]), atomic_load (&c[nestedSystemCall]));
    }
    if (atomic_load (&lostSharedLocks) != 0)
        fprintf (out, "(%ld locks of the audio thread beyond the table's %d)\n", atomic_load (&lostSharedLocks), (int) numSharedLocks);
    fprintf (out, "their call stacks through the plug-in:\n");
    for (int kind = 0; kind < numNestedKinds; ++kind)
        for (int i = 0; i < numSites; ++i)
        {
            const struct Site* site = &nestedSites[i];
            if (atomic_load (&site->used) != 2 || site->kind != kind || ! site->fromPlugin)
                continue;
            fprintf (out, "  %s %s: %ld calls\n", nestedKindNames[kind], site->function, atomic_load (&site->count));
            describeStackWithNames (out, site->frames, site->numFrames);
        }
}

/** Writes the totals and every recorded call stack, longest wait first within
    each kind. Call it once the audio thread has stopped. */
EXPORT void lumenfold_probe_report (FILE* out)
{
    const int wasInside = inside;
    inside = 1;
    for (int plugin = 1; plugin >= 0; --plugin)
    {
        atomic_long* c = plugin ? pluginCounts : counts;
        fprintf (out, "%s: %ld allocations, %ld frees, %ld locks, %ld waits; longest lock or wait %.3f ms\n",
                 plugin ? (numSegments > 0 ? "audio thread, calls from the plug-in" : "audio thread, calls from the plug-in (module not named)")
                        : "audio thread, all calls (the host's included)",
                 atomic_load (&c[kindAllocation]), atomic_load (&c[kindFree]), atomic_load (&c[kindLock]), atomic_load (&c[kindWait]),
                 (double) atomic_load (plugin ? &pluginLongestWaitNanoseconds : &longestWaitNanoseconds) * 1.0e-6);
    }
    if (atomic_load (&lostSites) != 0)
        fprintf (out, "(%ld calls from stacks beyond the table's %d)\n", atomic_load (&lostSites), (int) numSites);

    for (int plugin = 1; plugin >= 0; --plugin)
    {
        fprintf (out, "%s:\n", plugin ? "call stacks through the plug-in" : "call stacks of the host alone");
        for (int kind = 0; kind < numKinds; ++kind)
        {
            int order[numSites];
            int n = 0;
            for (int i = 0; i < numSites; ++i)
                if (atomic_load (&sites[i].used) == 2 && sites[i].kind == kind && sites[i].fromPlugin == plugin)
                    order[n++] = i;
            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && sites[order[j]].longestNanoseconds > sites[order[j - 1]].longestNanoseconds; --j)
                {
                    const int swap = order[j];
                    order[j] = order[j - 1];
                    order[j - 1] = swap;
                }
            for (int i = 0; i < n; ++i)
            {
                const struct Site* site = &sites[order[i]];
                fprintf (out, "  %s %s: %ld calls", kindNames[kind], site->function, site->count);
                if (kind == kindLock || kind == kindWait)
                    fprintf (out, ", longest %.3f ms, mean %.4f ms", (double) site->longestNanoseconds * 1.0e-6,
                             (double) site->totalNanoseconds * 1.0e-6 / (double) site->count);
                fputc ('\n', out);
                for (int f = 0; f < site->numFrames; ++f)
                    describeFrame (out, site->frames[f]);
                if (site->numHolderFrames > 0)
                {
                    fprintf (out, "    the holder, during a wait of %.3f ms:\n", (double) site->holderSampledNanoseconds * 1.0e-6);
                    for (int f = 0; f < site->numHolderFrames; ++f)
                        describeFrame (out, site->holderFrames[f]);
                }
            }
        }
    }
    if (sampleHolders)
        reportNested (out);
    fflush (out);
    inside = wasInside;
}
