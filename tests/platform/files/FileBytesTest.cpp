// The atomic replacement that the preference and preset stores share: what
// it keeps of the file it replaces (permission bits, a symbolic link), what
// it leaves behind when it is cut off, and the moving aside of files that
// cannot be used.

#include "platform/files/FileBytes.h"
#include "platform/files/FileLock.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/OtherProgramsLock.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class FileBytesTest : public ::testing::Test
{
protected:
    FileBytesTest()
    {
        char pattern[] = "/tmp/lumenfold-files-XXXXXX";
        folder = ::mkdtemp (pattern);
    }
    ~FileBytesTest() override { std::system (("rm -rf '" + folder + "'").c_str()); }

    std::string path (const std::string& name) const { return folder + "/" + name; }

    static void write (const std::string& file, const std::string& bytes) { std::ofstream (file, std::ios::binary) << bytes; }
    static std::string read (const std::string& file)
    {
        std::ifstream in (file, std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (in), {});
    }
    static unsigned mode (const std::string& file)
    {
        struct stat info {};
        return ::lstat (file.c_str(), &info) == 0 ? (unsigned) (info.st_mode & 07777) : 0u;
    }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        if (DIR* dir = ::opendir (folder.c_str()))
        {
            while (const dirent* entry = ::readdir (dir))
                if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
                    found.insert (entry->d_name);
            ::closedir (dir);
        }
        return found;
    }

    std::string folder;
};

/** Sets the process's umask for one scope. */
struct ScopedUmask
{
    explicit ScopedUmask (mode_t mask) : previous (::umask (mask)) {}
    ~ScopedUmask() { ::umask (previous); }
    mode_t previous;
};
} // namespace

TEST_F (FileBytesTest, AReplacementKeepsThePermissionBitsOfTheFileItReplaces)
{
    for (const unsigned bits : { 0600u, 0640u, 0644u, 0444u })
    {
        const std::string file = path ("kept-" + std::to_string (bits));
        write (file, "old");
        ::chmod (file.c_str(), bits);
        ASSERT_TRUE (FileBytes::replaceFileAtomically (file, "new")) << std::oct << bits;
        EXPECT_EQ (read (file), "new");
        EXPECT_EQ (mode (file), bits) << std::oct << bits;
    }
}

TEST_F (FileBytesTest, ANewFileGetsWhatTheUmaskAllows)
{
    for (const auto& [mask, expected] : { std::pair { 022u, 0644u }, std::pair { 077u, 0600u }, std::pair { 002u, 0664u } })
    {
        ScopedUmask umask ((mode_t) mask);
        const std::string file = path ("new-" + std::to_string (mask));
        ASSERT_TRUE (FileBytes::replaceFileAtomically (file, "fresh"));
        EXPECT_EQ (mode (file), expected) << std::oct << mask;
    }
}

TEST_F (FileBytesTest, AReplacementWritesThroughASymbolicLinkToItsTarget)
{
    ::mkdir (path ("elsewhere").c_str(), 0755);
    write (path ("elsewhere/target.json"), "old");
    ::chmod (path ("elsewhere/target.json").c_str(), 0600);
    ASSERT_EQ (::symlink ("elsewhere/target.json", path ("link.json").c_str()), 0);
    ASSERT_EQ (::symlink ("link.json", path ("link-to-link.json").c_str()), 0);
    EXPECT_EQ (FileBytes::replacedPath (path ("link-to-link.json")), path ("elsewhere/target.json"));

    ASSERT_TRUE (FileBytes::replaceFileAtomically (path ("link-to-link.json"), "new"));
    struct stat info {};
    ASSERT_EQ (::lstat (path ("link.json").c_str(), &info), 0);
    EXPECT_TRUE (S_ISLNK (info.st_mode)) << "the link stays a link";
    EXPECT_EQ (read (path ("elsewhere/target.json")), "new");
    EXPECT_EQ (mode (path ("elsewhere/target.json")), 0600u);
    EXPECT_EQ (names(), (std::set<std::string> { "elsewhere", "link.json", "link-to-link.json" }));

    // A link whose target does not exist yet makes it.
    ASSERT_EQ (::symlink ("elsewhere/later.json", path ("dangling.json").c_str()), 0);
    ASSERT_TRUE (FileBytes::replaceFileAtomically (path ("dangling.json"), "made"));
    EXPECT_EQ (read (path ("elsewhere/later.json")), "made");
}

TEST_F (FileBytesTest, TemporaryFilesOfCutOffReplacementsAreFoundAndRemovedAndNothingElse)
{
    const std::string file = path ("TwkUserPresets.json");
    write (file, "kept");
    const auto cutOff = [] (const std::string&, const std::string&) { return false; };
    EXPECT_FALSE (FileBytes::replaceFileAtomically (file, "lost", cutOff));
    EXPECT_FALSE (FileBytes::hasTemporaryLeftovers (file)) << "a failed replacement removes its own";

    // What a killed process leaves, beside files that only look alike.
    for (const char* leftover : { "TwkUserPresets.json.tmp-Ab3dE9", "TwkUserPresets.json.tmp-zzzzzz" })
        write (path (leftover), "half a file");
    for (const char* other : { "TwkUserPresets.json.backup", "TwkUserPresets.json.tmp-short", "TwkUserPresets.json.tmp-Ab3dE9x",
                               "TwkUserPresets.json.tmp-Ab_dE9", "Other.json.tmp-Ab3dE9", "TwkUserPresets.json.lock" })
        write (path (other), "keep me");
    ::mkdir (path ("TwkUserPresets.json.tmp-folder").c_str(), 0755);

    EXPECT_TRUE (FileBytes::hasTemporaryLeftovers (file));
    EXPECT_EQ (FileBytes::removeTemporaryLeftovers (file), 2);
    EXPECT_FALSE (FileBytes::hasTemporaryLeftovers (file));
    EXPECT_EQ (names(), (std::set<std::string> { "TwkUserPresets.json", "TwkUserPresets.json.backup", "TwkUserPresets.json.tmp-short",
                                                 "TwkUserPresets.json.tmp-Ab3dE9x", "TwkUserPresets.json.tmp-Ab_dE9", "Other.json.tmp-Ab3dE9",
                                                 "TwkUserPresets.json.lock", "TwkUserPresets.json.tmp-folder" }));
    EXPECT_EQ (read (file), "kept");
}

TEST_F (FileBytesTest, MovingAsideKeepsEveryCopyUnderANameThatSaysSo)
{
    const std::string file = path ("prefs.json");
    std::set<std::string> asides;
    for (const char* bytes : { "first", "second", "third" })
    {
        write (file, bytes);
        std::string problem;
        const auto aside = FileBytes::moveAside (file, "damaged", problem);
        ASSERT_TRUE (aside.has_value()) << problem;
        EXPECT_EQ (aside->rfind (file + ".damaged-", 0), 0u) << *aside;
        EXPECT_EQ (read (*aside), bytes) << "never over an earlier one";
        EXPECT_TRUE (FileBytes::isMissing (file));
        asides.insert (*aside);
    }
    EXPECT_EQ (asides.size(), 3u);

    // A folder in the file's place moves too; nothing to move is reported.
    ::mkdir (file.c_str(), 0755);
    std::string problem;
    EXPECT_TRUE (FileBytes::moveAside (file, "damaged", problem).has_value());
    EXPECT_FALSE (FileBytes::moveAside (file, "damaged", problem).has_value());
    EXPECT_FALSE (problem.empty());
}

TEST_F (FileBytesTest, ALockIsHeldUntilItEndsAndNotWhereItsFileCannotBeMade)
{
    const std::string file = path ("shared.json");
    {
        FileLock lock (file);
        EXPECT_TRUE (lock.held());
        // A second lock of the same process waits: try it from a child.
        const pid_t child = ::fork();
        if (child == 0)
        {
            const int fd = ::open ((file + ".lock").c_str(), O_RDWR);
            ::_exit (fd >= 0 && ::flock (fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid (child, &status, 0);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "another process cannot take it";
    }
    FileLock again (file);
    EXPECT_TRUE (again.held());
    EXPECT_FALSE (FileLock (path ("no/such/folder/file.json")).held());
}

// A damaged file (whatever is in its place that is no regular file of a
// plausible size) is told apart from a reading that failed and from a
// missing file, and nothing in a file's place is waited on: a named pipe
// would hold an open for reading until some writer came.
TEST_F (FileBytesTest, ReadingTellsWhatIsInTheFilesPlaceWithoutWaitingOnIt)
{
    using Status = FileBytes::ReadResult::Status;
    write (path ("file"), "bytes");
    write (path ("large"), std::string (101, 'x'));
    ::mkdir (path ("folder").c_str(), 0755);
    ::symlink ("nowhere", path ("dangling").c_str());
    ::symlink ("loop-b", path ("loop-a").c_str());
    ::symlink ("loop-a", path ("loop-b").c_str());
    write (path ("plain"), "");
    const WatchedPipe pipe (path ("pipe"));
    ASSERT_TRUE (pipe.wasMade());
    const int socketFd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf (address.sun_path, sizeof (address.sun_path), "%s", path ("socket").c_str());
    ASSERT_EQ (::bind (socketFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);

    struct Case
    {
        const char* name;
        Status status;
        std::string problem; // a part of it
    };
    const Case cases[] {
        { "file", Status::read, "" },
        { "missing", Status::missing, "No such file" },
        { "dangling", Status::missing, "No such file" },
        { "plain/below", Status::failed, "Not a directory" },
        { "folder", Status::unusable, "it is a folder" },
        { "pipe", Status::unusable, "it is a named pipe" },
        { "socket", Status::unusable, "it is a socket" },
        { "/dev/null", Status::unusable, "it is a device" },
        { "loop-a", Status::unusable, "leads round in a circle" },
        { "large", Status::unusable, "larger than 100 bytes" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = FileBytes::readWholeFile (c.name[0] == '/' ? std::string (c.name) : path (c.name), 100);
        EXPECT_EQ (read.status, c.status) << read.problem;
        EXPECT_NE (read.problem.find (c.problem), std::string::npos) << read.problem;
        EXPECT_EQ (read.bytes, c.status == Status::read ? "bytes" : "");
        EXPECT_EQ (read.error != 0, c.status == Status::failed || c.status == Status::missing);
    }
    EXPECT_FALSE (pipe.watchdogOpened()) << "the reading waited on the pipe";
    ::close (socketFd);
}

// A program that holds the lock and does not let go (stopped in a debugger, a
// stalled network lock) is waited for a bounded time, then given up on; a
// named pipe in the lock file's place holds nothing up.
TEST_F (FileBytesTest, ALockAnotherProgramHoldsIsWaitedForABoundedTimeThenGivenUp)
{
    const std::string file = path ("shared.json");
    {
        OtherProgramsLock other (file);
        ASSERT_TRUE (other.holds());
        {
            const FileLock lock (file);
            EXPECT_FALSE (lock.held());
            EXPECT_EQ (lock.outcome(), FileLock::Outcome::heldElsewhere);
        }
        other.release();
        const FileLock again (file);
        EXPECT_TRUE (again.held());
        EXPECT_EQ (again.outcome(), FileLock::Outcome::held);
    }

    const std::string piped = path ("piped.json");
    const WatchedPipe pipe (piped + ".lock");
    {
        const FileLock lock (piped);
        EXPECT_TRUE (lock.held());
    }
    EXPECT_FALSE (pipe.watchdogOpened()) << "the lock waited on the pipe";
}

// A lock file this process may not write (another user's, or one in a
// read-only folder) still locks: flock(2) takes any descriptor. A folder in
// which no lock file is and none may be made is told apart from a lock that
// failed.
TEST_F (FileBytesTest, ALockFileThatMayNotBeWrittenLocksAndAReadOnlyFolderIsToldApart)
{
    const std::string file = path ("shared.json");
    write (file + ".lock", "");
    ::chmod ((file + ".lock").c_str(), 0444);
    EXPECT_EQ (FileLock (file).outcome(), FileLock::Outcome::held) << "a lock file without write permission";

    const ReadOnlyFolder readOnly (folder);
    if (! readOnly.made())
        GTEST_SKIP() << "no way to make a folder read-only here: " << readOnly.problem;
    EXPECT_EQ (FileLock (file).outcome(), FileLock::Outcome::held) << "its lock file in a read-only folder";
    EXPECT_EQ (FileLock (path ("other.json")).outcome(), FileLock::Outcome::readOnlyFolder) << "no lock file, none may be made";
    EXPECT_EQ (FileLock (path ("no/such/folder/file.json")).outcome(), FileLock::Outcome::failed);
}
