#include "platform/files/FileLock.h"

#include "platform/files/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

/** Waiting for another process is trying again and again, and a process
    that takes the lock again right after letting go of it (saving in a
    loop) would win every time. So a thread keeps off a lock it has just let
    go of for a moment longer than the longest pause between tries, which
    gives every waiting process its turn. */
constexpr std::chrono::milliseconds longestPause { 2 };
constexpr std::chrono::milliseconds turnForOthers { 4 };

thread_local std::map<std::string, Clock::time_point> lettingGo; // by lock file: when this thread last let go of it

/** The threads of this process that want one lock, served first come,
    first served: each then takes the lock file's flock for itself. */
struct Turns
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::uint64_t> queue; // tickets of the threads waiting, in order
    std::uint64_t nextTicket = 0;
    bool taken = false;

    bool take (Clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lock (mutex);
        const std::uint64_t ticket = nextTicket++;
        queue.push_back (ticket);
        const bool mine = changed.wait_until (lock, deadline, [&] { return ! taken && queue.front() == ticket; });
        if (! mine)
        {
            // Out of the queue, so the ones behind move up.
            queue.erase (std::find (queue.begin(), queue.end(), ticket));
            changed.notify_all();
            return false;
        }
        queue.pop_front();
        taken = true;
        return true;
    }

    void give()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            taken = false;
        }
        changed.notify_all();
    }
};

Turns& turnsOf (const std::string& lockPath)
{
    static std::mutex guard;
    static std::map<std::string, Turns> all; // never shrinks: one entry per shared file the process locks
    const std::lock_guard<std::mutex> lock (guard);
    return all[lockPath];
}
} // namespace

FileLock::FileLock (const std::string& path, std::chrono::milliseconds wait) : lockPath (path + ".lock")
{
    if (const auto lastLetGo = lettingGo.find (lockPath); lastLetGo != lettingGo.end() && wait > std::chrono::milliseconds (0))
        std::this_thread::sleep_until (std::min (lastLetGo->second + turnForOthers, Clock::now() + turnForOthers));

    const auto deadline = Clock::now() + wait;
    Turns& turns = turnsOf (lockPath);
    if (! turns.take (deadline))
    {
        result = Outcome::heldElsewhere;
        return;
    }

    // O_NONBLOCK: a named pipe in the lock file's place must not hold up the
    // open; the descriptor is only ever locked, never read or written. It is
    // opened for writing where it may be (a lock over NFS needs that), else
    // for reading: a lock file another user made, or one in a read-only
    // folder, locks as well.
    constexpr int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    fd = ::open (lockPath.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    {
        fd = ::open (lockPath.c_str(), O_RDONLY | flags);
        if (fd < 0 && errno == ENOENT && FileBytes::isInReadOnlyFolder (lockPath))
        {
            result = Outcome::readOnlyFolder;
            turns.give();
            return;
        }
    }
    result = Outcome::failed;
    auto pause = std::chrono::milliseconds (1);
    while (fd >= 0)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            result = Outcome::held;
            return;
        }
        if (errno == EINTR)
            continue;
        const bool busy = errno == EWOULDBLOCK;
        const auto now = Clock::now();
        if (! busy || now >= deadline)
        {
            ::close (fd);
            fd = -1;
            result = busy ? Outcome::heldElsewhere : Outcome::failed;
            break;
        }
        std::this_thread::sleep_for (std::min<Clock::duration> (pause, deadline - now));
        pause = std::min (pause * 2, longestPause);
    }
    turns.give();
}

FileLock::~FileLock()
{
    if (fd < 0)
        return;
    ::close (fd); // releases the lock
    turnsOf (lockPath).give();
    lettingGo[lockPath] = Clock::now();
}
