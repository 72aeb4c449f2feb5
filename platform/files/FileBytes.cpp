#include "platform/files/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileBytes
{
namespace
{
std::string parentFolder (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

bool writeAll (int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t wrote = ::write (fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t> (wrote);
    }
    return true;
}
} // namespace

ReadResult readWholeFile (const std::string& path, std::size_t maximumBytes)
{
    ReadResult result;
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        result.status = errno == ENOENT ? ReadResult::Status::missing : ReadResult::Status::unreadable;
        result.problem = std::strerror (errno);
        return result;
    }

    result.status = ReadResult::Status::read;
    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || static_cast<std::size_t> (info.st_size) > maximumBytes)
    {
        result.status = ReadResult::Status::unreadable;
        result.problem = "not a regular file of a plausible size";
    }
    char buffer[16384];
    while (result.status == ReadResult::Status::read)
    {
        const ssize_t got = ::read (fd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            result.status = ReadResult::Status::unreadable;
            result.problem = std::strerror (errno);
        }
        else if (got == 0)
            break;
        else if (result.bytes.size() + static_cast<std::size_t> (got) > maximumBytes)
        {
            result.status = ReadResult::Status::unreadable;
            result.problem = "too large";
        }
        else
            result.bytes.append (buffer, static_cast<std::size_t> (got));
    }
    ::close (fd);
    if (result.status != ReadResult::Status::read)
        result.bytes.clear();
    return result;
}

bool makeFolders (const std::string& folder)
{
    struct stat info {};
    if (::stat (folder.c_str(), &info) == 0)
        return S_ISDIR (info.st_mode);
    const std::string parent = parentFolder (folder);
    if (parent != folder && ! makeFolders (parent))
        return false;
    if (::mkdir (folder.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    return ::stat (folder.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
}

bool renameFile (const std::string& from, const std::string& to)
{
    return ::rename (from.c_str(), to.c_str()) == 0;
}

bool replaceFileAtomically (const std::string& path, const std::string& bytes, const RenameFunction& rename)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp (temporary.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod (fd, 0644) == 0 && writeAll (fd, bytes) && ::fsync (fd) == 0;
    ok = ::close (fd) == 0 && ok;
    if (ok)
        ok = rename (temporary, path);
    if (! ok)
    {
        ::unlink (temporary.c_str());
        return false;
    }
    if (const int folderFd = ::open (parentFolder (path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0)
    {
        ::fsync (folderFd);
        ::close (folderFd);
    }
    return true;
}
} // namespace FileBytes
