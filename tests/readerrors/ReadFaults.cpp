/*
 * Stands between the program and open, read and close: the linker's --wrap sends those calls to
 * the __wrap_ functions, and the __real_ names reach the system. An open of the armed path either
 * fails or has its descriptor noted, and reads of noted descriptors fail until close forgets them.
 * One mutex guards this state, and the atomic flag lets calls pass without the lock while nothing
 * is armed.
 */
#include "ReadFaults.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/types.h>

extern "C" int __real_open (const char* path, int flags, ...);
extern "C" ssize_t __real_read (int fd, void* buffer, size_t count);
extern "C" int __real_close (int fd);

namespace
{
std::mutex guard;
std::string armedPath;
ReadFaults::Place armedPlace = ReadFaults::Place::open;
int armedError = 0;
std::set<int> faultyDescriptors;
std::atomic<int> failures { 0 };
std::atomic<bool> armed { false };
} // namespace

namespace ReadFaults
{
void arm (const std::string& path, Place place, int error)
{
    const std::lock_guard<std::mutex> lock (guard);
    armedPath = path;
    armedPlace = place;
    armedError = error;
    faultyDescriptors.clear();
    failures = 0;
    armed = true;
}

void clear()
{
    const std::lock_guard<std::mutex> lock (guard);
    armed = false;
    armedPath.clear();
    faultyDescriptors.clear();
}

int failedCalls()
{
    return failures.load();
}
} // namespace ReadFaults

extern "C" int __wrap_open (const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The mode argument exists only with these flags, and reading it otherwise is undefined.
    // O_TMPFILE consists of several bits, shared in part with O_DIRECTORY, so all of them must
    // match.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list arguments;
        va_start (arguments, flags);
        mode = static_cast<mode_t> (va_arg (arguments, int));
        va_end (arguments);
    }
    if (! armed.load() || path == nullptr)
        return __real_open (path, flags, mode);

    const std::lock_guard<std::mutex> lock (guard);
    // Asked again under the lock, since clear may have run after the first look.
    if (! armed || armedPath != path)
        return __real_open (path, flags, mode);
    if (armedPlace == ReadFaults::Place::open)
    {
        ++failures;
        errno = armedError;
        return -1;
    }
    const int fd = __real_open (path, flags, mode);
    if (fd >= 0)
        faultyDescriptors.insert (fd);
    return fd;
}

extern "C" ssize_t __wrap_read (int fd, void* buffer, size_t count)
{
    if (armed.load())
    {
        const std::lock_guard<std::mutex> lock (guard);
        if (armed && faultyDescriptors.count (fd) != 0)
        {
            ++failures;
            errno = armedError;
            return -1;
        }
    }
    return __real_read (fd, buffer, count);
}

extern "C" int __wrap_close (int fd)
{
    if (armed.load())
    {
        const std::lock_guard<std::mutex> lock (guard);
        // Forgotten before the real close, because the system may give the number to another file
        // at once.
        faultyDescriptors.erase (fd);
    }
    return __real_close (fd);
}
