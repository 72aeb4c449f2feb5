/*
 * Checks a source tree in two passes. readDeclarations collects the rooms from the CMakeLists.txt
 * files, then findViolations reads the source files and judges each quoted include against the
 * room that owns the including file. Both go through forEachFileRead, so they leave out the same
 * folders, and both sort the paths they get, because a directory iterator promises no order.
 * Breaches are returned as lines of text, and check puts the lines of both passes together.
 */
#include "tests/architecture/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace IncludeRules
{
namespace
{
/** Calls visit (path from the root) for every file of the tree that the
    rules read, leaving out what the class comment says is not read. */
template <typename Visit>
void forEachFileRead (const fs::path& root, Visit visit)
{
    for (auto it = fs::recursive_directory_iterator (root); it != fs::recursive_directory_iterator(); ++it)
    {
        // Paths are handled as '/'-separated text from the root, the form in which the
        // declarations name folders.
        const fs::path relative = it->path().lexically_relative (root);
        if (it->is_directory())
        {
            const std::string name = it->path().filename().string();
            // Only the tests folder directly under the root is skipped; a folder such as a/tests
            // is read. The call has to come before the loop's increment, which is where the
            // iterator would descend.
            if (name.front() == '.' || relative == "tests" || fs::exists (it->path() / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            visit (relative.generic_string());
    }
}

// Decides by the extension alone, compared with its case and its dot.
bool isSourceFile (const std::string& path)
{
    static const std::set<std::string> extensions { ".h", ".hpp", ".c", ".cc", ".cpp", ".inc", ".ipp", ".mm" };
    return extensions.count (fs::path (path).extension().string()) > 0;
}

// The '/' check keeps folder "a" from claiming "ab/X.h". A path is not inside itself, and the size
// test comes first so that the index is in range.
bool isInside (const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare (0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

/** The room of the longest declared folder holding path; null for none. */
const Room* ownerOf (const std::string& path, const std::vector<Room>& rooms)
{
    // With rooms v and v/k, the file v/k/K.h matches both and goes to v/k. Two different folders
    // that hold the same path differ in length, so the order of the rooms does not matter.
    const Room* owner = nullptr;
    for (const Room& room : rooms)
        if (isInside (path, room.folder) && (owner == nullptr || room.folder.size() > owner->folder.size()))
            owner = &room;
    return owner;
}

// Commas and white space both separate, so "a, b" gives two items and a path cannot contain a
// blank. The word none counts as an empty list only when it stands alone.
std::vector<std::string> splitList (const std::string& text)
{
    std::vector<std::string> items;
    static const std::regex item ("[^,\\s]+");
    for (auto it = std::sregex_iterator (text.begin(), text.end(), item); it != std::sregex_iterator(); ++it)
        items.push_back (it->str());
    if (items.size() == 1 && items.front() == "none")
        items.clear();
    return items;
}

// The reverse of splitList for messages: an empty list reads "none" again.
std::string joined (const std::vector<std::string>& items)
{
    if (items.empty())
        return "none";
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

/** Where `#include "included"` in file leads, from the root. */
std::string resolve (const fs::path& root, const std::string& file, const std::string& included)
{
    // For a/A.cpp and "../b/B.h" this gives b/B.h. Without normalising, the path would seem to lie
    // in room a.
    const fs::path besideFile = (fs::path (file).parent_path() / included).lexically_normal();
    if (fs::exists (root / besideFile))
        return besideFile.generic_string();
    // Not checked for existence, so that a generated header such as b/Generated.h still leads to
    // room b.
    return fs::path (included).lexically_normal().generic_string();
}

// room must be an element of rooms, not a copy, because ownership is compared by address.
bool allows (const Room& room, const std::string& target, const std::vector<Room>& rooms)
{
    const Room* owner = ownerOf (target, rooms);
    if (owner == &room)
        return true;
    // Dependency t/common allows t/common/X.h, since the owner t is the shorter name. Dependency v
    // does not allow v/k/K.h, whose owner v/k is longer. A file named exactly is allowed whichever
    // room owns it.
    for (const std::string& dependency : room.dependencies)
    {
        if (target == dependency)
            return true;
        // A folder allows what lies in it, but not what a room inside it owns.
        if (isInside (target, dependency) && (owner == nullptr || owner->folder.size() <= dependency.size()))
            return true;
    }
    return false;
}
} // namespace

Declarations readDeclarations (const fs::path& root)
{
    Declarations found;
    // The whole line has to match. The lazy groups leave trailing blanks out of the purpose, so
    // one made of blanks alone counts as empty.
    static const std::regex roomLine ("#\\s*Room\\s+(\\S+?):\\s*(.*?)\\s*");
    static const std::regex dependenciesLine ("#\\s*dependencies:(.*)");

    std::vector<std::string> cmakeFiles;
    forEachFileRead (root, [&] (const std::string& path) {
        if (fs::path (path).filename() == "CMakeLists.txt")
            cmakeFiles.push_back (path);
    });
    // Settles which of two declarations of the same room counts as the first, besides the order of
    // the problems.
    std::sort (cmakeFiles.begin(), cmakeFiles.end());

    for (const std::string& cmakeFile : cmakeFiles)
    {
        std::ifstream in (root / cmakeFile);
        std::string line;
        std::smatch match;
        while (std::getline (in, line))
        {
            if (! std::regex_match (line, match, roomLine))
                continue;
            // The texts are copied out here because the next regex_match overwrites match.
            Room room { match[1].str(), match[2].str(), {} };
            const std::string where = cmakeFile + ": room " + room.folder;
            std::string next;
            if (std::getline (in, next) && std::regex_match (next, match, dependenciesLine))
                room.dependencies = splitList (match[1].str());
            else
                found.problems.push_back (where + " has no \"# dependencies:\" line right below it");
            if (room.purpose.empty())
                found.problems.push_back (where + " says nothing about what it is for");
            if (! fs::is_directory (root / room.folder))
                found.problems.push_back (where + " is no folder of the tree");
            for (const std::string& dependency : room.dependencies)
                if (! fs::exists (root / dependency))
                    found.problems.push_back (where + " depends on " + dependency + ", which is not in the tree");
            // The first declaration stays and a repeated one is dropped, so folders in rooms are
            // unique. A room with other problems is still added; otherwise its files would also be
            // reported as belonging to no room.
            const bool again = std::any_of (found.rooms.begin(), found.rooms.end(),
                                            [&] (const Room& other) { return other.folder == room.folder; });
            if (again)
                found.problems.push_back (where + " is declared a second time");
            else
                found.rooms.push_back (std::move (room));
        }
    }
    return found;
}

std::vector<std::string> findViolations (const fs::path& root, const std::vector<Room>& rooms)
{
    std::vector<std::string> files;
    forEachFileRead (root, [&] (const std::string& path) {
        if (isSourceFile (path))
            files.push_back (path);
    });
    std::sort (files.begin(), files.end());

    std::vector<std::string> violations;
    // Blanks are allowed around the '#', and text may follow the closing quote. A line that begins
    // with // does not match.
    static const std::regex includeLine ("\\s*#\\s*include\\s*\"([^\"]+)\".*");
    for (const std::string& file : files)
    {
        const Room* room = ownerOf (file, rooms);
        if (room == nullptr)
        {
            // One finding for the file is enough: without a room there are no dependencies to
            // judge its includes by.
            violations.push_back (file + ": belongs to no room (declare its folder in a CMakeLists.txt)");
            continue;
        }
        std::ifstream in (root / file);
        std::string line;
        std::smatch match;
        while (std::getline (in, line))
        {
            if (! std::regex_match (line, match, includeLine))
                continue;
            const std::string target = resolve (root, file, match[1].str());
            if (allows (*room, target, rooms))
                continue;
            // Looked up again for the message. A target outside every room has no owner and is
            // named by its own path.
            const Room* owner = ownerOf (target, rooms);
            violations.push_back (file + ": #include \"" + match[1].str() + "\": " + room->folder + " may not use "
                                  + (owner != nullptr ? owner->folder : target) + " (its dependencies: "
                                  + joined (room->dependencies) + ")");
        }
    }
    return violations;
}

std::vector<std::string> check (const fs::path& root)
{
    Declarations declarations = readDeclarations (root);
    std::vector<std::string> findings = declarations.problems;
    for (auto& violation : findViolations (root, declarations.rooms))
        findings.push_back (std::move (violation));
    return findings;
}
} // namespace IncludeRules
