/*
 * Reads, replaces and sets aside whole files through POSIX calls, and reports failures through
 * return values. Replacing and setting aside first resolve the path with replacedPath, so they act
 * on the file behind a symbolic link and leave the link alone. New content goes to a temporary
 * neighbour that is renamed over the target, so a reader opening the path finds either the old
 * content or the new. Leftover temporaries are recognised by name alone, so makeTemporaryFile and
 * temporaryLeftovers must agree on the pattern.
 */
#include "platform/files/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileBytes
{
namespace
{
// Works on the text alone: "a" gives ".", "/a/b" gives "/a". A slash at position 0 needs its own
// case, because the part before it is empty and "/a" must give "/".
std::string parentFolder (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

// Shared by the code that makes temporary names and the code that finds them again.
constexpr char temporaryMark[] = ".tmp-";
constexpr std::size_t temporarySuffixLength = 6;

// Spelled out because std::isalnum follows the locale; it has to accept just the characters
// makeTemporaryFile draws from.
bool isLetterOrDigit (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string fileName (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

/** A new, empty temporary file beside target, open for writing, with the
    permission bits the umask allows of 0666; -1 when none could be made. */
int makeTemporaryFile (const std::string& target, std::string& temporary)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device entropy;
    // Both bounds are inclusive and sizeof counts the terminating zero: 62 characters make sizeof
    // 63 and the last index 61.
    std::uniform_int_distribution<int> pick (0, static_cast<int> (sizeof (letters)) - 2);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = target + temporaryMark;
        for (std::size_t i = 0; i < temporarySuffixLength; ++i)
            temporary += letters[pick (entropy)];
        // O_EXCL makes the open fail when the name is taken, even by a link, so no existing file
        // is opened or emptied.
        const int fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another draw; any other error would come back, so it is
        // returned at once with errno still set.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

/** The names of the temporary files of replacements of target in its folder. */
std::vector<std::string> temporaryLeftovers (const std::string& target)
{
    std::vector<std::string> found;
    const std::string prefix = fileName (target) + temporaryMark;
    const std::string folder = parentFolder (target);
    // A folder that cannot be opened gives an empty list, just as one without leftovers does.
    DIR* dir = ::opendir (folder.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* entry = ::readdir (dir))
    {
        const std::string name = entry->d_name;
        // For a target "a.txt" the prefix "a.txt.tmp-" has 10 characters, so only names of 16 go
        // on.
        if (name.size() != prefix.size() + temporarySuffixLength || name.compare (0, prefix.size(), prefix) != 0)
            continue;
        bool suffixMatches = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            suffixMatches = suffixMatches && isLetterOrDigit (name[i]);
        struct stat info {};
        const std::string path = folder + "/" + name;
        // lstat does not follow links, so a link or folder with a matching name is not listed.
        if (suffixMatches && ::lstat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode))
            found.push_back (path);
    }
    ::closedir (dir);
    return found;
}

// write may take only part of the bytes, so the loop goes on from what is done. An empty string
// succeeds without a call.
bool writeAll (int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t wrote = ::write (fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure; retrying it could loop without progress.
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t> (wrote);
    }
    return true;
}
} // namespace

namespace
{
std::string kindOf (mode_t mode)
{
    if (S_ISDIR (mode))
        return "it is a folder";
    if (S_ISFIFO (mode))
        return "it is a named pipe";
    if (S_ISSOCK (mode))
        return "it is a socket";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "it is a device";
    return "it is not a regular file";
}
} // namespace

// Returns a descriptor that the caller must close, or -1 with the reason in problem. unusable
// separates a path that holds the wrong kind of thing from a failed call; errno is meant for the
// caller only when unusable is false.
int openRegularFile (const std::string& path, bool& unusable, std::string& problem)
{
    unusable = false;
    // Without O_NONBLOCK an open of a named pipe for reading waits for a
    // writer, for ever; a regular file reads as it always does.
    int fd = -1;
    do
        fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        // Saved first, since the calls below may change errno before it is put back for the
        // caller.
        const int error = errno;
        // A socket cannot be opened at all (ENXIO), nor a link that leads
        // round in a circle (ELOOP): both are what the path holds.
        unusable = error == ENXIO || error == ELOOP;
        problem = error == ENXIO ? "it is a socket" : error == ELOOP ? "it is a link that leads round in a circle" : std::strerror (error);
        errno = error;
        return -1;
    }
    struct stat info {};
    // Asks the descriptor and not the path, so the answer holds for the very file returned, even
    // if the path is changed meanwhile.
    if (::fstat (fd, &info) != 0)
    {
        const int error = errno;
        ::close (fd);
        problem = std::strerror (error);
        errno = error;
        return -1;
    }
    if (! S_ISREG (info.st_mode))
    {
        ::close (fd);
        unusable = true;
        problem = kindOf (info.st_mode);
        return -1;
    }
    return fd;
}

// Gives the complete content or none. A file of exactly maximumBytes is accepted; one byte more
// makes it unusable.
ReadResult readWholeFile (const std::string& path, std::size_t maximumBytes)
{
    ReadResult result;
    bool unusable = false;
    const int fd = openRegularFile (path, unusable, result.problem);
    if (fd < 0)
    {
        // For an unusable path the problem text is the whole answer, so no error number goes with
        // it. ENOENT is kept apart as missing, and a link to nothing also ends there.
        result.error = unusable ? 0 : errno;
        result.status = unusable ? ReadResult::Status::unusable
                                 : result.error == ENOENT ? ReadResult::Status::missing : ReadResult::Status::failed;
        return result;
    }

    const auto fail = [&result] (int error) {
        result.status = ReadResult::Status::failed;
        result.error = error;
        result.problem = std::strerror (error);
    };
    const auto tooLarge = [&result, maximumBytes] {
        result.status = ReadResult::Status::unusable;
        result.problem = "it is larger than " + std::to_string (maximumBytes) + " bytes";
    };
    result.status = ReadResult::Status::read;
    struct stat info {};
    // The reported size allows an early refusal. The loop below still counts the bytes, because a
    // file can grow while it is read.
    if (::fstat (fd, &info) != 0)
        fail (errno);
    else if (static_cast<std::size_t> (info.st_size) > maximumBytes)
        tooLarge();
    char buffer[16384];
    // The status doubles as the loop condition: fail and tooLarge end the loop by changing it.
    while (result.status == ReadResult::Status::read)
    {
        const ssize_t got = ::read (fd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail (errno);
        else if (got == 0)
            break;
        else if (result.bytes.size() + static_cast<std::size_t> (got) > maximumBytes)
            tooLarge();
        else
            result.bytes.append (buffer, static_cast<std::size_t> (got));
    }
    ::close (fd);
    // Drops what was read before the failure, so a partial file cannot pass for a whole one.
    if (result.status != ReadResult::Status::read)
        result.bytes.clear();
    return result;
}

// Replacing a file needs write permission on its folder, not on the file, so the folder of the
// resolved target is tested. Any other error, or a folder that does not exist, gives false.
bool isInReadOnlyFolder (const std::string& path)
{
    const std::string folder = parentFolder (replacedPath (path));
    struct stat info {};
    if (::stat (folder.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;
    // AT_EACCESS tests the effective user and group, the ones used when files are created.
    return ::faccessat (AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS);
}

// stat follows links, so a link to nothing counts as missing; a path that cannot be examined for
// another reason does not.
bool isMissing (const std::string& path)
{
    struct stat info {};
    return ::stat (path.c_str(), &info) != 0 && errno == ENOENT;
}

// Makes the parents first by calling itself: for "/a/b/c" with only "/a" present, it makes "/a/b"
// and then "/a/b/c".
bool makeFolders (const std::string& folder)
{
    struct stat info {};
    if (::stat (folder.c_str(), &info) == 0)
        return S_ISDIR (info.st_mode);
    const std::string parent = parentFolder (folder);
    // "/" and "." are their own parents, which ends the recursion.
    if (parent != folder && ! makeFolders (parent))
        return false;
    // Another process may have made the folder since the check above, so EEXIST passes; the stat
    // below then confirms that it is a folder.
    if (::mkdir (folder.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    return ::stat (folder.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
}

bool renameFile (const std::string& from, const std::string& to)
{
    return ::rename (from.c_str(), to.c_str()) == 0;
}

// Follows links in the last part of the path one by one, because a rename onto a link would
// replace the link instead of its file. The result may name a file that does not exist yet.
std::string replacedPath (const std::string& path)
{
    std::string current = path;
    // The limit ends a circle of links, for which the path comes back as given.
    for (int step = 0; step < 40; ++step)
    {
        struct stat info {};
        if (::lstat (current.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return current;
        // One byte more than the reported length, so a completely filled buffer means the link's
        // text may have been cut off. Some file systems report 0, hence the fallback.
        std::string target (static_cast<std::size_t> (info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink (current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t> (length) >= target.size())
            return path;
        target.resize (static_cast<std::size_t> (length));
        // A relative link counts from the folder that holds it: "/a/link" pointing to "b" leads to
        // "/a/b".
        current = target.front() == '/' ? target : parentFolder (current) + "/" + target;
    }
    return path;
}

// The order matters: permissions, content, fsync, close, and only then the rename. Renaming before
// the content is on disk could leave an incomplete file under the real name after a crash.
bool replaceFileAtomically (const std::string& path, const std::string& bytes, const RenameFunction& rename)
{
    const std::string target = replacedPath (path);
    std::string temporary;
    const int fd = makeTemporaryFile (target, temporary);
    if (fd < 0)
        return false;
    // The replacement is as private as the file it replaces.
    struct stat replaced {};
    // A failing stat is taken as no file to match, and the new one keeps its default bits. The
    // mode is set before any byte is written, so the content is never readable under wider
    // permissions.
    bool ok = ::stat (target.c_str(), &replaced) != 0 || ::fchmod (fd, replaced.st_mode & 0777) == 0;
    ok = ok && writeAll (fd, bytes) && ::fsync (fd) == 0;
    // close stands on the left so that it runs even after an earlier failure, and its own error
    // counts too.
    ok = ::close (fd) == 0 && ok;
    if (ok)
        ok = rename (temporary, target);
    if (! ok)
    {
        ::unlink (temporary.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. Its result is not reported,
    // since the new file is already in place.
    if (const int folderFd = ::open (parentFolder (target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0)
    {
        ::fsync (folderFd);
        ::close (folderFd);
    }
    return true;
}

bool hasTemporaryLeftovers (const std::string& path)
{
    return ! temporaryLeftovers (replacedPath (path)).empty();
}

// Returns how many were deleted. The temporary file of a replacement still under way matches as
// well, so this must not run beside replaceFileAtomically for the same path.
int removeTemporaryLeftovers (const std::string& path)
{
    int removed = 0;
    for (const std::string& leftover : temporaryLeftovers (replacedPath (path)))
        removed += ::unlink (leftover.c_str()) == 0 ? 1 : 0;
    return removed;
}

namespace
{
/** "<target>.<label>-<UTC date and time>-<process id>", with "-2", "-3"...
    after it for the copy-th try. */
std::string asideName (const std::string& target, const std::string& label, int copy)
{
    char stamp[32] = {};
    const std::time_t now = std::time (nullptr);
    struct tm utc {};
    ::gmtime_r (&now, &utc);
    std::strftime (stamp, sizeof (stamp), "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = target + "." + label + "-" + stamp + "-" + std::to_string (::getpid());
    return copy == 1 ? base : base + "-" + std::to_string (copy);
}

/** A copy of the regular file `from` as the new file `to`, with its permission bits. */
bool copyFile (const std::string& from, const std::string& to)
{
    const int in = ::open (from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info {};
    // O_EXCL keeps an existing file from being overwritten. The mode passed here is still reduced
    // by the umask.
    const int out = ::fstat (in, &info) == 0 ? ::open (to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777) : -1;
    bool ok = out >= 0;
    char buffer[16384];
    while (ok)
    {
        const ssize_t got = ::read (in, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file and means success; a negative result is a read error.
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        ok = writeAll (out, std::string (buffer, static_cast<std::size_t> (got)));
    }
    ok = ok && ::fsync (out) == 0;
    ::close (in);
    if (out >= 0)
        ok = ::close (out) == 0 && ok;
    // Deletes only what this call created: when the open failed because the name was taken, out is
    // -1 and that file stays.
    if (! ok && out >= 0)
        ::unlink (to.c_str());
    return ok;
}
} // namespace

// A hard link gives the current content a second name without copying it, and a later replacement
// by rename leaves that content under the new name. Writing into the file in place would change
// both. Returns the new name, or nothing with the reason in problem.
std::optional<std::string> keepCopyAside (const std::string& path, const std::string& label, std::string& problem)
{
    const std::string target = replacedPath (path);
    for (int copy = 1; copy < 100; ++copy)
    {
        const std::string aside = asideName (target, label, copy);
        if (::link (target.c_str(), aside.c_str()) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        struct stat info {};
        // The link failed for another reason, but the name is taken all the same, so the next
        // number is tried.
        if (::lstat (aside.c_str(), &info) == 0)
            continue;
        // A file system without second names.
        if (copyFile (target, aside))
            return aside;
        problem = std::strerror (errno);
        return std::nullopt;
    }
    problem = "too many files set aside";
    return std::nullopt;
}

std::optional<std::string> moveAside (const std::string& path, const std::string& label, std::string& problem)
{
    const std::string target = replacedPath (path);
    // Never over an earlier one of the same second.
    for (int copy = 1; copy < 100; ++copy)
    {
        const std::string aside = asideName (target, label, copy);
        // RENAME_NOREPLACE makes the check and the rename one step: a taken name fails with EEXIST
        // instead of being overwritten.
        if (::renameat2 (AT_FDCWD, target.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        struct stat info {};
        // EINVAL and ENOSYS are the errors for an unsupported flag or call. A plain rename would
        // overwrite, so it is used only once lstat has reported that the name is free.
        if ((errno == EINVAL || errno == ENOSYS) && ::lstat (aside.c_str(), &info) != 0 && errno == ENOENT)
        {
            // A file system without the no-replace rename.
            if (::rename (target.c_str(), aside.c_str()) == 0)
                return aside;
        }
        problem = std::strerror (errno);
        return std::nullopt;
    }
    problem = "too many files set aside";
    return std::nullopt;
}
} // namespace FileBytes
