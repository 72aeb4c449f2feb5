#pragma once

#include <string>

/** An exclusive lock on "<path>.lock", held from construction to destruction:
    the files that several processes of the maker change (preferences, user
    presets) are read, changed and replaced under it, so that no writer
    replaces the file with a change made to an older copy. The lock is
    flock(2) on a file of its own that is never removed; a process that dies
    releases it. Two locks of one process on the same path exclude each other
    as well (each opens the lock file anew).

    Construction waits for the lock; held() is false when the lock file could
    not be opened (no folder, a read-only one), and then nothing is locked.

    Threading: any thread; one object per critical section. Allocates. */
class FileLock
{
public:
    explicit FileLock (const std::string& path);
    ~FileLock();
    FileLock (const FileLock&) = delete;
    FileLock& operator= (const FileLock&) = delete;

    bool held() const noexcept { return fd >= 0; }

private:
    int fd = -1;
};
