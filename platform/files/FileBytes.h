#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

/** Whole-file reading and replacing for the files that several processes of
    the maker share (preferences, user presets), on POSIX calls: a missing
    file, a damaged one and one whose reading failed are told apart, and a
    file is only ever replaced whole.

    Threading: any thread; each call stands alone. They allocate. */
namespace FileBytes
{
struct ReadResult
{
    enum class Status
    {
        read,     // bytes holds the whole file (possibly empty)
        missing,  // nothing at the path
        unusable, // what is there is no regular file of at most maximumBytes (a folder,
                  // a named pipe, a device, a socket, a link that leads round in a circle):
                  // the file is damaged
        failed    // the reading itself failed (no permission, an input or output error,
                  // no descriptor left, a stale network handle): nothing is known of the file
    };

    Status status = Status::missing;
    std::string bytes;
    std::string problem; // what is wrong, in a few words ("it is a named pipe", "Input/output error")
    int error = 0;       // the errno of a failed reading
};

/** The whole file at path. It is opened without blocking, so a named pipe or
    a device in its place is found out rather than waited on for ever (an
    open(2) of a pipe for reading waits for a writer). Anything that is not a
    regular file is told apart from a reading that failed: the one is damage
    of the file, the other a passing fault of the system that says nothing
    about what the file holds. */
ReadResult readWholeFile (const std::string& path, std::size_t maximumBytes);

/** A descriptor open for reading on the regular file at path, or -1 with
    `unusable` set when something else is there (see ReadResult) and clear
    when the open failed (errno tells why). Never blocks on what it finds. */
int openRegularFile (const std::string& path, bool& unusable, std::string& problem);

/** True when the folder that holds path exists but this process may not
    make files in it (a read-only folder or file system). */
bool isInReadOnlyFolder (const std::string& path);

/** True when nothing is at path (a link that leads nowhere counts as nothing). */
bool isMissing (const std::string& path);

/** Makes the folder and any missing parents; true when it exists as a folder. */
bool makeFolders (const std::string& folder);

/** Moves a finished temporary file over its target; true when it did. The
    standard one is rename(2); tests replace it to stand for a write that was
    cut off before it finished. */
using RenameFunction = std::function<bool (const std::string& from, const std::string& to)>;
bool renameFile (const std::string& from, const std::string& to);

/** The file that a replacement of path replaces: path itself, or, when path
    is a symbolic link, the file it leads to (a link to a link followed in
    turn, a relative link read from its own folder), existing or not. A link
    that leads nowhere after 40 steps gives path. */
std::string replacedPath (const std::string& path);

/** Replaces the file at path by bytes: they go into a new temporary file in
    the same folder, which is flushed to the disk and renamed over the file,
    then the folder is flushed; a write cut off at any point leaves the old
    file or the new one, never a mixture. A symbolic link at path is written
    through: its target is replaced and the link stays. The new file keeps
    the permission bits of the one it replaces; a new file gets those the
    process's umask allows of 0666. The folder must exist. The temporary
    file, "<file>.tmp-" and six letters or digits, is removed again when
    anything fails. True when the file now holds bytes. */
bool replaceFileAtomically (const std::string& path, const std::string& bytes, const RenameFunction& rename = renameFile);

/** Whether temporary files of replacements of path that never finished (the
    process was killed before its rename) lie beside the replaced file. */
bool hasTemporaryLeftovers (const std::string& path);

/** Removes those temporary files; how many went. Call it only while the
    file's FileLock is held by every writer: a replacement running in
    another process then cannot be among them. */
int removeTemporaryLeftovers (const std::string& path);

/** Keeps a copy of the file at path (the target of a link to one) beside it
    as "<file>.<label>-<UTC date and time>-<process id>", leaving the file
    itself in place: a second name for it where the file system allows one
    (the replacement that follows gives the path a new file), else a copy
    of its bytes and permission bits. The copy's path, or nothing, with the
    reason in problem. */
std::optional<std::string> keepCopyAside (const std::string& path, const std::string& label, std::string& problem);

/** Moves whatever lies at path (a file, the target of a link to one, a
    folder) aside to "<file>.<label>-<UTC date and time>-<process id>" in the
    same folder, so that a file the program cannot use keeps its bytes and
    its place is free. The new path, or nothing, with the reason in problem. */
std::optional<std::string> moveAside (const std::string& path, const std::string& label, std::string& problem);
} // namespace FileBytes
