#pragma once

#include <chrono>
#include <string>

/** An exclusive lock on "<path>.lock", held from construction to destruction:
    the files that several processes of the maker change (preferences, user
    presets) are read, changed and replaced under it, so that no writer
    replaces the file with a change made to an older copy. The lock is
    flock(2) on a file of its own that is never removed; a process that dies
    releases it. Two locks of one process on the same path exclude each other
    as well: the threads of a process take their turns first come, first
    served, and each opens the lock file anew.

    The lock file is opened without waiting on whatever it finds (a named
    pipe in its place). One that this process may not write (another user's)
    is opened for reading: flock(2) locks any descriptor. A folder in which
    no lock file is and none may be made is told apart (readOnlyFolder):
    nothing could be changed in it anyway.

    Construction waits a bounded time for a lock that another program holds,
    trying again and again without blocking, then gives up: a stopped or hung
    program (one paused in a debugger, a stalled network lock) never freezes
    the one that waits. A thread that has just let go of the lock keeps off
    it for a few milliseconds, so that a program saving in a loop cannot
    take it from under the others' tries every time. held() is false when it gave up or when there is no
    lock file and none can be made; outcome() tells which, and then nothing
    is locked.

    Threading: any thread; one object per critical section. Allocates. */
class FileLock
{
public:
    enum class Outcome
    {
        held,          // the lock is this object's until it ends
        heldElsewhere,  // another program held it for the whole wait
        readOnlyFolder, // no lock file is there, and the folder may not be written (nor the file replaced)
        failed          // no lock file could be opened (no folder), or flock failed
    };

    /** How long construction waits for a lock that another program holds:
        far longer than any change of these small files takes, short enough
        that a load or a save of the plug-in never seems to hang. */
    static constexpr std::chrono::milliseconds longestWait { 2000 };

    explicit FileLock (const std::string& path, std::chrono::milliseconds wait = longestWait);
    ~FileLock();
    FileLock (const FileLock&) = delete;
    FileLock& operator= (const FileLock&) = delete;

    bool held() const noexcept { return fd >= 0; }
    Outcome outcome() const noexcept { return result; }

private:
    std::string lockPath;
    int fd = -1;
    Outcome result = Outcome::failed;
};
