#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

/** A folder that cannot be written for its scope, for the thread that makes
    it, as a user meets one: a write into it fails with EACCES or EROFS.

    Any user but the superuser gets it by the folder's permissions. The
    superuser, whom permissions do not stop (and who runs the tests in CI),
    gets a read-only bind mount of the folder in a mount namespace of the
    calling thread's own, which no other process or thread ever sees and
    which the thread leaves again at the end of the scope. made() says
    whether the folder is read-only (a file created in it failed); problem
    says why not, when it is not.

    The writes under test must run on the thread that made it. */
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (std::string folderPath) : path (std::move (folderPath))
    {
        struct stat info {};
        if (::stat (path.c_str(), &info) != 0)
        {
            problem = path + ": " + std::strerror (errno);
            return;
        }
        previousMode = info.st_mode & 07777;
        if (::geteuid() != 0)
            changedMode = ::chmod (path.c_str(), 0555) == 0;
        else
            mountReadOnly();
        if (problem.empty())
            probe();
    }

    ~ReadOnlyFolder()
    {
        if (changedMode)
            ::chmod (path.c_str(), previousMode);
        if (namespaceOfOrigin >= 0)
        {
            // Back to the namespace the thread came from; the private one ends with it.
            ::setns (namespaceOfOrigin, CLONE_NEWNS);
            ::close (namespaceOfOrigin);
        }
    }

    ReadOnlyFolder (const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator= (const ReadOnlyFolder&) = delete;

    bool made() const { return problem.empty(); }

    std::string problem;

private:
    void mountReadOnly()
    {
        const auto failed = [this] (const char* what) { problem = std::string (what) + ": " + std::strerror (errno); };
        namespaceOfOrigin = ::open ("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (namespaceOfOrigin < 0)
            return failed ("the thread's mount namespace");
        if (::unshare (CLONE_NEWNS) != 0)
        {
            ::close (namespaceOfOrigin);
            namespaceOfOrigin = -1;
            return failed ("a mount namespace of the thread's own");
        }
        // Private first: a mount made in a copy of a shared tree would be made
        // in the shared tree as well.
        if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failed ("the private mount tree");
        if (::mount (path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return failed ("the bind mount");
        if (::mount (nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return failed ("the read-only remount");
    }

    void probe()
    {
        const std::string probePath = path + "/.read-only-probe";
        const int file = ::open (probePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0)
        {
            ::close (file);
            ::unlink (probePath.c_str());
            problem = path + " still takes new files";
        }
    }

    std::string path;
    mode_t previousMode = 0755;
    bool changedMode = false;
    int namespaceOfOrigin = -1;
};
