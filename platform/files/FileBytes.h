#pragma once

#include <cstddef>
#include <functional>
#include <string>

/** Whole-file reading and replacing for the files that several processes of
    the maker share (preferences, user presets), on POSIX calls: a file that
    cannot be read is told apart from a missing one, and a file is only ever
    replaced whole.

    Threading: any thread; each call stands alone. They allocate. */
namespace FileBytes
{
struct ReadResult
{
    enum class Status
    {
        read,      // bytes holds the whole file (possibly empty)
        missing,   // nothing at the path
        unreadable // something is there but it is no regular file of a plausible size, or reading failed
    };

    Status status = Status::missing;
    std::string bytes;
    std::string problem; // why it is unreadable, for a log line
};

ReadResult readWholeFile (const std::string& path, std::size_t maximumBytes);

/** Makes the folder and any missing parents; true when it exists as a folder. */
bool makeFolders (const std::string& folder);

/** Moves a finished temporary file over its target; true when it did. The
    standard one is rename(2); tests replace it to stand for a write that was
    cut off before it finished. */
using RenameFunction = std::function<bool (const std::string& from, const std::string& to)>;
bool renameFile (const std::string& from, const std::string& to);

/** Replaces the file at path by bytes: they go into a new temporary file in
    the same folder, which is flushed to the disk and renamed over the file,
    then the folder is flushed; a write cut off at any point leaves the old
    file or the new one, never a mixture. The folder must exist. The
    temporary file is removed again when anything fails. True when the file
    now holds bytes. */
bool replaceFileAtomically (const std::string& path, const std::string& bytes, const RenameFunction& rename = renameFile);
} // namespace FileBytes
