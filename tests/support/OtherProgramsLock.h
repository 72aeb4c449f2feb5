#pragma once

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

/** Another program holding the lock of a shared file ("<path>.lock", locked
    with flock(2) as FileLock locks it) until release() or until `seconds`
    have passed, like a program of the maker stopped in a debugger: a child
    process, so the lock is truly another's. The child makes only calls that
    are safe after a fork of a program with threads. */
class OtherProgramsLock
{
public:
    explicit OtherProgramsLock (const std::string& path, int seconds = 60)
    {
        int ready[2] = { -1, -1 }, stop[2] = { -1, -1 };
        if (::pipe (ready) != 0 || ::pipe (stop) != 0)
            return;
        const std::string lockPath = path + ".lock";
        child = ::fork();
        if (child == 0)
        {
            ::close (ready[0]);
            ::close (stop[1]);
            const int fd = ::open (lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            const char took = fd >= 0 && ::flock (fd, LOCK_EX) == 0 ? '1' : '0';
            (void) ::write (ready[1], &took, 1);
            pollfd released { stop[0], POLLIN, 0 };
            ::poll (&released, 1, seconds * 1000);
            ::_exit (0);
        }
        ::close (ready[1]);
        ::close (stop[0]);
        releaseEnd = stop[1];
        char took = '0';
        holding = child > 0 && ::read (ready[0], &took, 1) == 1 && took == '1';
        ::close (ready[0]);
    }

    ~OtherProgramsLock() { release(); }

    OtherProgramsLock (const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator= (const OtherProgramsLock&) = delete;

    bool holds() const noexcept { return holding; }

    /** The other program lets go and ends. */
    void release()
    {
        if (releaseEnd >= 0)
            ::close (releaseEnd);
        releaseEnd = -1;
        if (child > 0)
            ::waitpid (child, nullptr, 0);
        child = -1;
        holding = false;
    }

private:
    pid_t child = -1;
    int releaseEnd = -1;
    bool holding = false;
};
