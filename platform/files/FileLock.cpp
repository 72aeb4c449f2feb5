#include "platform/files/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock (const std::string& path)
{
    fd = ::open ((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    int locked = -1;
    while ((locked = ::flock (fd, LOCK_EX)) != 0 && errno == EINTR) {}
    if (locked != 0)
    {
        ::close (fd);
        fd = -1;
    }
}

FileLock::~FileLock()
{
    if (fd >= 0)
        ::close (fd); // releases the lock
}
