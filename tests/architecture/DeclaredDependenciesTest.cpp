/*
 * Runs IncludeRules::check on the real source tree, where a single finding fails the test, and on
 * small made-up trees whose findings are known. The second test guards the first: rules that had
 * stopped finding anything would pass on the real tree but fail on the samples. Each sample is a
 * Case, written to disk by a SampleTree, checked, and deleted again before the next one.
 */
#include "tests/architecture/IncludeRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Starts each line with a line break and an indent, so that the list can follow a message
// directly; no lines give an empty text.
std::string listed (const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text;
}

TEST (DeclaredDependencies, EverySourceIncludesOnlyWhatItsRoomDeclares)
{
    // The check returns its findings instead of throwing at the first, so one run shows the whole
    // list of breaches.
    const std::vector<std::string> findings = IncludeRules::check (LUMENFOLD_SOURCE_DIR);
    EXPECT_TRUE (findings.empty()) << findings.size() << " breaches of the rooms' declarations:" << listed (findings);
}

/** A small tree of its own in a temporary folder, removed afterwards. */
class SampleTree
{
public:
    // Takes file texts by their path from the root and writes them all before the object can be
    // used.
    explicit SampleTree (const std::map<std::string, std::string>& files)
    {
        // mkdtemp overwrites the six X's in place with a unique ending, hence a writable string
        // and not a literal. If it fails there is no folder to remove, and the throw keeps the
        // destructor from running.
        std::string pattern = (fs::temp_directory_path() / "include-rules-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("no temporary folder");
        root = pattern;
        for (const auto& [path, text] : files)
        {
            // An ofstream creates no folders, so the parents come first. The temporary stream
            // closes at the end of the statement, so the text is on disk before the check reads
            // it. A file with an empty text is still created, which matters because includes are
            // resolved by what exists.
            fs::create_directories ((root / path).parent_path());
            std::ofstream (root / path) << text;
        }
    }
    ~SampleTree() { fs::remove_all (root); }

    fs::path root;
};

// The two lines of a declaration stand directly below each other, as the reader requires. These
// two constants must stay above the table of cases, which copies them during static
// initialisation, in the order of definition.
const std::string roomA = "# Room a: the bottom\n# dependencies: none\n";
const std::string roomB = "# Room b: above a\n# dependencies: a\n";

struct Case
{
    // Printed with a failure through SCOPED_TRACE, so it should name the rule that the case shows.
    const char* behaviour;
    std::map<std::string, std::string> files;
    std::vector<std::string> expected; // one part of each finding, in order
};

// Each case isolates one rule, mostly with a permitted include next to the refused one, so that
// rules which are too strict fail as well as rules which are too lax. An empty expected list means
// that the tree must pass.
const Case cases[] = {
    { "a room uses its own files and its dependencies'",
      { { "a/CMakeLists.txt", roomA }, { "a/A.h", "" }, { "a/A.cpp", "#include \"a/A.h\"\n#include \"A.h\"\n" },
        { "b/CMakeLists.txt", roomB }, { "b/B.cpp", "#include \"a/A.h\"\n  #  include \"b/B.h\" // spaced\n" }, { "b/B.h", "" } },
      {} },
    { "an upward include names the file, the include and what was declared",
      { { "a/CMakeLists.txt", roomA }, { "a/A.cpp", "#include <vector>\n#include \"b/B.h\"\n" },
        { "b/CMakeLists.txt", roomB }, { "b/B.h", "" } },
      { "a/A.cpp: #include \"b/B.h\": a may not use b (its dependencies: none)" } },
    { "a relative include is judged by where it lands",
      { { "a/CMakeLists.txt", roomA }, { "a/A.h", "" }, { "a/A.cpp", "#include \"../b/B.h\"\n" },
        { "b/CMakeLists.txt", roomB }, { "b/B.h", "" }, { "b/x/B.cpp", "#include \"../../a/A.h\"\n#include \"../B.h\"\n" } },
      { "a/A.cpp: #include \"../b/B.h\": a may not use b" } },
    { "a header found nowhere, such as a generated one, is judged by its path",
      { { "a/CMakeLists.txt", roomA }, { "a/A.cpp", "#include \"b/Generated.h\"\n" },
        { "b/CMakeLists.txt", roomB }, { "b/B.cpp", "#include \"a/Generated.h\"\n" } },
      { "a/A.cpp: #include \"b/Generated.h\": a may not use b" } },
    { "a room inside another is not allowed by the outer one's name",
      { { "v/CMakeLists.txt", "# Room v: outer\n# dependencies: none\n# Room v/k: inner\n# dependencies: none\n" },
        { "v/V.h", "" }, { "v/k/K.h", "" },
        { "c/CMakeLists.txt", "# Room c: user\n# dependencies: v\n" }, { "c/C.cpp", "#include \"v/V.h\"\n#include \"v/k/K.h\"\n" } },
      { "c/C.cpp: #include \"v/k/K.h\": c may not use v/k" } },
    { "a file as a dependency allows that file alone",
      { { "v/CMakeLists.txt", "# Room v: values\n# dependencies: none\n" }, { "v/One.h", "" }, { "v/Two.h", "" },
        { "c/CMakeLists.txt", "# Room c: user\n# dependencies: v/One.h\n" },
        { "c/C.cpp", "#include \"v/One.h\"\n#include \"v/Two.h\"\n" } },
      { "c/C.cpp: #include \"v/Two.h\": c may not use v" } },
    { "a folder inside a room, or outside every room, allows what lies in it",
      { { "t/CMakeLists.txt", "# Room t: tools\n# dependencies: none\n" }, { "t/common/X.h", "" }, { "t/other/Y.h", "" },
        { "tests/support/Helper.h", "" },
        { "c/CMakeLists.txt", "# Room c: user\n# dependencies: t/common, tests/support\n" },
        { "c/C.cpp", "#include \"t/common/X.h\"\n#include \"tests/support/Helper.h\"\n#include \"t/other/Y.h\"\n" } },
      { "c/C.cpp: #include \"t/other/Y.h\": c may not use t" } },
    { "a source outside every room is named",
      { { "a/CMakeLists.txt", roomA }, { "z/Z.cpp", "" }, { "z/notes.txt", "" } },
      { "z/Z.cpp: belongs to no room" } },
    { "tests, build trees, hidden folders and angle brackets are not read",
      { { "a/CMakeLists.txt", roomA }, { "a/A.cpp", "#include <b/B.h>\n" },
        { "b/CMakeLists.txt", roomB }, { "b/B.h", "" },
        { "tests/T.cpp", "#include \"b/B.h\"\n" }, { "build/CMakeCache.txt", "" }, { "build/X.cpp", "#include \"b/B.h\"\n" },
        { ".cache/Y.cpp", "#include \"b/B.h\"\n" } },
      {} },
    { "a declaration without its dependencies line is refused",
      { { "a/CMakeLists.txt", "# Room a: the bottom\n\n# dependencies: none\n" }, { "a/A.cpp", "" } },
      { "a/CMakeLists.txt: room a has no \"# dependencies:\" line" } },
    { "a declaration must say what the room is for and name what is there",
      { { "a/CMakeLists.txt", "# Room a:\n# dependencies: nowhere\n# Room gone: a folder that went\n# dependencies: none\n" } },
      { "room a says nothing about what it is for", "room a depends on nowhere, which is not in the tree",
        "room gone is no folder of the tree" } },
    { "a room declared twice is refused",
      { { "a/CMakeLists.txt", roomA }, { "b/CMakeLists.txt", "# Room a: again\n# dependencies: none\n" } },
      { "b/CMakeLists.txt: room a is declared a second time" } },
};

TEST (DeclaredDependencies, TheRulesFindEachKindOfBreachInASampleTree)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.behaviour);
        // Lives for one round of the loop, so no files of one case are seen by the next.
        SampleTree tree (c.files);
        const std::vector<std::string> findings = IncludeRules::check (tree.root);
        // Must be an ASSERT: the loop below indexes expected by the findings' positions. It ends
        // the whole test, so the cases after a wrong count are not run.
        ASSERT_EQ (findings.size(), c.expected.size()) << listed (findings);
        // Compares by position, with declaration problems before violations. A part of the text is
        // enough: "a may not use b" matches a finding that goes on with the list of dependencies.
        for (std::size_t i = 0; i < findings.size(); ++i)
            EXPECT_NE (findings[i].find (c.expected[i]), std::string::npos) << findings[i];
    }
}
} // namespace
