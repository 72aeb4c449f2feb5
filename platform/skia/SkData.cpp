/*
 * Holds bytes that come either from a malloc copy or from a read-only file mapping. A flag set at
 * construction records which, because the destructor must release each kind with its own call.
 */
#include "SkData.h"

#include "platform/files/FileBytes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

sk_sp<SkData> SkData::MakeWithCopy (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return sk_sp<SkData> (new SkData (nullptr, 0, false));
    void* copy = std::malloc (size);
    if (copy == nullptr)
        return nullptr;
    std::memcpy (copy, data, size);
    return sk_sp<SkData> (new SkData (copy, size, false));
}

sk_sp<SkData> SkData::MakeFromFileName (const char path[])
{
    if (path == nullptr)
        return nullptr;
    // Only a regular file, opened without waiting on a named pipe or device in its place.
    bool unusable = false;
    std::string problem;
    const int fd = FileBytes::openRegularFile (path, unusable, problem);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    void* mapped = MAP_FAILED;
    if (::fstat (fd, &info) == 0 && info.st_size > 0)
        mapped = ::mmap (nullptr, static_cast<std::size_t> (info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close (fd);
    // Still MAP_FAILED when fstat failed or the file is empty, as well as when mmap itself failed.
    // A mapping outlives its descriptor, so the close above does not disturb it.
    if (mapped == MAP_FAILED)
        return nullptr;
    return sk_sp<SkData> (new SkData (mapped, static_cast<std::size_t> (info.st_size), true));
}

SkData::~SkData()
{
    // munmap needs the same length that was mapped; free accepts the null pointer of an empty
    // block.
    if (isMapped)
        ::munmap (const_cast<void*> (memory), length);
    else
        std::free (const_cast<void*> (memory));
}
