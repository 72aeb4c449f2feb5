#pragma once

#include <filesystem>
#include <string>
#include <vector>

/** The rooms of the tree (its folders of sources with one purpose each) as
    their CMakeLists.txt declare them, and the quoted includes that break
    those declarations.

    A declaration is two comment lines in a CMakeLists.txt:

        # Room <folder>: <what the room is for, on one line>
        # dependencies: <room, folder or file>, ... (or: none)

    A source file belongs to the room of the longest declared folder holding
    it. It may include the files of its own room and what its room's
    dependencies name: a room (its files, not those of a room inside it), a
    folder inside a room or outside every room (all the files under it that
    no deeper room owns), or a single file. An include is looked for beside
    the including file first, then from the root, as the compiler does; one
    found nowhere (a generated header) is judged by its path from the root.

    Not read: tests/ (the tests may use every room), build trees (folders
    with a CMakeCache.txt), hidden folders, and includes in angle brackets
    (the standard library and outside libraries). */
namespace IncludeRules
{
struct Room
{
    std::string folder;                    // from the root, '/'-separated
    std::string purpose;
    std::vector<std::string> dependencies; // from the root, '/'-separated
};

/** The declared rooms, and what is wrong with the declarations: a room
    without a purpose or a dependencies line, declared twice, or a folder or
    dependency that names nothing in the tree. */
struct Declarations
{
    std::vector<Room> rooms;
    std::vector<std::string> problems;
};

Declarations readDeclarations (const std::filesystem::path& root);

/** One line per source file outside every room and per include that its
    room's declaration does not allow, naming the file and the include. */
std::vector<std::string> findViolations (const std::filesystem::path& root, const std::vector<Room>& rooms);

/** The declarations' problems followed by the violations. */
std::vector<std::string> check (const std::filesystem::path& root);
} // namespace IncludeRules
