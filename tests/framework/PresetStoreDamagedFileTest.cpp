// User presets files as users meet them after hand edits, merges, full
// disks and killed saves: every good preset is listed, what is wrong is told
// (which file, what, that nothing was changed), and nothing in the file is
// lost by a later save.

#include "PresetTestHost.h"

#include "framework/PresetFileText.h"
#include "platform/files/FileBytes.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using json = nlohmann::json;
using Outcome = juce::PresetEditResult::Outcome;

/** Another product's entry, written by a writer of its own. */
const std::string otherEntry = R"({"presets":[{"name":"Theirs","values":{"0":0.50}}]})";

/** A user file in the text form with two good presets beside another product's entry. */
std::string goodUserText()
{
    // The root layout is the writer's own, CR LF and four spaces, around two entries on one line
    // each. The 0.50 in the other entry would come out as 0.5 if it were parsed and written again,
    // so finding it unchanged proves that its bytes were copied.
    return "{\r\n    \"AB12\": " + otherEntry + ",\r\n    \"LF3X\": "
           + json ({ { "sections", json::array ({ { { "section", "User" },
                                                    { "presets", json::array ({ { { "name", "Mine" }, { "uuid", "m1" } },
                                                                                { { "name", "Also mine" }, { "uuid", "m2" } } }) } } }) } })
                 .dump()
           + "\r\n}";
}

// Each test gets fresh home and resources folders, a small factory file with F1 as favourite, and
// an empty presets folder. A test then puts its own bytes at userPath(), makes a store through the
// host, and compares the listed names, the notices and the bytes left on disk.
class DamagedFileTest : public ::testing::Test
{
protected:
    DamagedFileTest()
    {
        locations.homeFolder = home.path;
        locations.resourcesFolder = resources.path;
        writeBytes (resources.path + "/NXPresets.json",
                    R"({"LF3X": {"favorite": "f1", "sections": [{"section": "Factory", "presets": [{"name": "F1", "uuid": "f1"}, {"name": "F2", "uuid": "f2"}]}]}})");
        // Some tests put a folder, a pipe or a link at userPath(), for which the folder around it
        // has to exist first.
        juce::File (folder()).createDirectory();
    }

    std::string folder() const { return home.path + "/Music/Tarnwick"; }
    std::string userPath() const { return folder() + "/TwkUserPresets.json"; }

    std::vector<std::string> filesStartingWith (const std::string& prefix) const
    {
        std::vector<std::string> found;
        // A folder that cannot be opened gives an empty list. The order is the one readdir gives,
        // so callers index the result only after asserting that it holds a single file.
        if (DIR* dir = ::opendir (folder().c_str()))
        {
            while (const dirent* entry = ::readdir (dir))
                if (std::string (entry->d_name).rfind (prefix, 0) == 0)
                    found.push_back (folder() + "/" + entry->d_name);
            ::closedir (dir);
        }
        return found;
    }

    static std::string shown (const juce::NXFPresetController& store) { return noticesInEnglish (store); }

    // Stores are locals of the tests, so they are gone before the host, and the folders, declared
    // first, are destroyed last.
    TemporaryFolder home, resources;
    PresetLocations locations;
    PresetTestHost host;
};
} // namespace

TEST_F (DamagedFileTest, AFileDamagedAsAWholeIsToldAndKeptAsideByTheNextSaveWithNothingLost)
{
    std::mt19937 random (47);
    std::string noise (3000, '\0');
    for (char& c : noise)
        c = (char) (random() & 0xFF);
    // 0xFF occurs nowhere in UTF-8, so the noise cannot be valid by chance.
    noise[0] = '\xFF';

    struct Case
    {
        const char* what;
        std::string bytes;       // the file's text; empty for the cases made by hand below
        const char* toldReason;  // a part of the notice that says what is wrong
        bool keepsOtherProducts; // the live file still holds the other product's entry after the save
    };
    const std::string good = goodUserText();
    // keepsOtherProducts is true for the two cases where the root is read and an AB12 entry stands
    // beside the bad part: the new file takes that entry over. The cut text starts with one too,
    // but a text that is not JSON gives nothing to take over.
    const Case cases[] = {
        { "cut off", good.substr (0, good.size() / 2), "not valid JSON", false },
        { "random bytes", noise, "not valid JSON", false },
        { "NUL bytes", std::string (200, '\0'), "not valid JSON", false },
        { "invalid UTF-8", R"({"LF3X": {"sections": [{"section": ")" + std::string ("\xC3\x28") + R"(", "presets": []}]}})",
          "not valid JSON", false },
        { "very deep nesting", "{\"LF3X\": " + std::string (300, '[') + std::string (300, ']') + "}", "nested deeper", false },
        { "a list at the root", "[{\"LF3X\": {}}]", "no object of presets", false },
        { "the entry is a number", "{\"AB12\": " + otherEntry + ", \"LF3X\": 5}", "are not an object", true },
        { "the sections are a text", "{\"AB12\": " + otherEntry + ", \"LF3X\": {\"sections\": \"User\"}}", "are not a list", true },
        { "larger than the limit", "", "it is larger than", false },
        { "a folder in its place", "", "it is a folder", false },
        { "a named pipe in its place", "", "it is a named pipe", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // What the last turn left must go first, since the count of asides below is that of one
        // case alone. An aside can be a folder, hence the recursive delete.
        for (const auto& aside : filesStartingWith ("TwkUserPresets.json.damaged-"))
            juce::File (aside).deleteRecursively();
        juce::File (userPath()).deleteRecursively();
        // The special cases are known by their text in what, so these strings have to match the
        // table letter for letter.
        const bool isFolder = std::string (c.what) == "a folder in its place";
        const bool isPipe = std::string (c.what) == "a named pipe in its place";
        // Optional, so that a pipe and its watchdog exist only in the turn that needs them and end
        // with it.
        std::optional<WatchedPipe> pipe;
        if (isFolder)
            ::mkdir (userPath().c_str(), 0755);
        else if (isPipe)
            pipe.emplace (userPath());
        else if (c.bytes.empty())
        {
            writeBytes (userPath(), good);
            // Lengthening a file with truncate fills the rest with zero bytes. One byte over the
            // limit is the smallest size that is too large.
            ASSERT_EQ (::truncate (userPath().c_str(), (off_t) UserPresetsFile::maximumFileBytes + 1), 0);
        }
        else
            writeBytes (userPath(), c.bytes);
        const bool isLarge = std::string (c.what) == "larger than the limit";
        const bool isNoText = isFolder || isLarge || isPipe;
        // A folder has no bytes to read, and reading a pipe without a writer would block, so
        // before stays empty for the cases that are checked in another way.
        const std::string before = isNoText ? std::string() : fileBytes (userPath());

        // The load lists the factory presets, tells what is wrong and changes nothing.
        host.pluginState.setLastPresetRecorded ({});
        auto store = host.makeStore (locations);
        EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "F1", "F2" }));
        const std::string told = shown (*store);
        EXPECT_NE (told.find (userPath()), std::string::npos) << told;
        EXPECT_NE (told.find (c.toldReason), std::string::npos) << told;
        EXPECT_NE (told.find ("nothing in it has been changed"), std::string::npos) << told;
        if (! isNoText)
        {
            EXPECT_EQ (fileBytes (userPath()), before);
        }
        // Loading alone must not put anything aside; only a save does.
        EXPECT_TRUE (filesStartingWith ("TwkUserPresets.json.damaged-").empty());

        // A save keeps the damaged file aside as it was and starts afresh.
        const auto saved = store->saveNewUserPreset ("Fresh", "", "", defaultPlainValues());
        ASSERT_EQ (saved.outcome, Outcome::done) << saved.describe();
        EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Fresh", "F1", "F2" }));
        const auto asides = filesStartingWith ("TwkUserPresets.json.damaged-");
        ASSERT_EQ (asides.size(), 1u);
        struct stat aside {};
        if (isFolder)
        {
            EXPECT_TRUE (juce::File (asides[0]).isDirectory());
        }
        else if (isPipe)
        {
            // lstat looks at the entry without opening it, so the check itself cannot hang on the
            // pipe.
            EXPECT_TRUE (::lstat (asides[0].c_str(), &aside) == 0 && S_ISFIFO (aside.st_mode));
            EXPECT_FALSE (pipe->watchdogOpened()) << "the load or the save waited on the pipe";
        }
        else if (isLarge)
        {
            EXPECT_EQ (juce::File (asides[0]).getSize(), (juce::int64) UserPresetsFile::maximumFileBytes + 1);
        }
        else
        {
            EXPECT_EQ (fileBytes (asides[0]), before) << "kept byte for byte";
        }
        const std::string live = fileBytes (userPath());
        // Compared as two booleans, so an entry that turns up where none is expected fails too.
        EXPECT_EQ (live.find ("\"AB12\": " + otherEntry) != std::string::npos, c.keepsOtherProducts) << live;
        EXPECT_NE (shown (*store).find ("was kept as " + asides[0]), std::string::npos) << shown (*store);

        // The next save finds a good file and keeps nothing aside again.
        ASSERT_EQ (store->saveNewUserPreset ("Fresher", "", "", defaultPlainValues()).outcome, Outcome::done);
        // Still the one from the first save, since the file which that save wrote is good.
        EXPECT_EQ (filesStartingWith ("TwkUserPresets.json.damaged-").size(), 1u);
        // Lets go of the store before the next turn deletes the files it was made from.
        store.reset();
    }
}

TEST_F (DamagedFileTest, ANamedPipeInPlaceOfTheFactoryFileHoldsNothingUp)
{
    writeBytes (userPath(), goodUserText());
    // The fixture's regular file has to go, as a pipe cannot be made under a name in use.
    juce::File (resources.path + "/NXPresets.json").deleteFile();
    const WatchedPipe pipe (resources.path + "/NXPresets.json");
    auto store = host.makeStore (locations);
    // No factory preset is listed, and the user's presets are not held back by that.
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Mine", "Also mine" }));
    EXPECT_FALSE (pipe.watchdogOpened()) << "the load waited on the pipe";
}

TEST_F (DamagedFileTest, BadEntriesArePassedOverToldAndKeptByteForByteThroughEveryChange)
{
    // Hand-edited entries between good ones, each written as its writer wrote it.
    const std::vector<std::string> bad {
        R"({"name" : "Uuid is a number", "uuid":5})",
        R"({"uuid": "no-name",   "values": {"1": 1e2}})",
        R"("just a text")",
        R"({"name": "Bad pair", "uuid": "bp", "channels": [[2, "2"]]})",
    };
    // Written anew, this section would lose the zero of 1.50 and have its members sorted, about
    // before presets.
    const std::string badSection = R"({"presets": [{"name": "In a nameless section", "uuid": "ns"}], "about": 1.50})";
    // The bad entries stand before, between and after the good ones, so adding, moving and
    // deleting presets has to work around them at both ends and in the middle.
    const std::string text = "{\"AB12\": " + otherEntry + ", \"LF3X\": {\"sections\": [{\"section\": \"User\", \"presets\": [" + bad[0]
                             + ", {\"name\": \"Good one\", \"uuid\": \"g1\"}, " + bad[1] + ", " + bad[2]
                             + ", {\"name\": \"Good two\", \"uuid\": \"g2\"}, " + bad[3] + "]}, " + badSection
                             + ", {\"section\": \"More\", \"presets\": [{\"name\": \"Good three\", \"uuid\": \"g3\"}]}]}}";
    writeBytes (userPath(), text);

    auto store = host.makeStore (locations);
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Good one", "Good two", "Good three", "F1", "F2" }));
    const std::string told = shown (*store);
    // Four presets and the nameless section make 5. The notices count from 1 and by position in
    // the file, so the nameless section is section 2.
    EXPECT_NE (told.find ("5 entries of the user presets file " + userPath()), std::string::npos) << told;
    EXPECT_NE (told.find ("preset 1 of section \u201CUser\u201D: its \"uuid\" is not a text"), std::string::npos) << told;
    EXPECT_NE (told.find ("section 2: its \"section\" is missing"), std::string::npos) << told;
    EXPECT_EQ (fileBytes (userPath()), text) << "loading changes nothing";

    // Every kind of change: the bad entries keep their bytes, the good ones their presets.
    ASSERT_EQ (store->saveNewUserPreset ("Saved", "", "", defaultPlainValues()).outcome, Outcome::done);
    ASSERT_EQ (store->editUserPreset ("g1", "Good one renamed", "").outcome, Outcome::done);
    // Indexes can shift with a change, so they are looked up by uuid right before use.
    ASSERT_EQ (store->moveUserPreset ((unsigned) store->findPresetIndex ("g2").get(), 0).outcome, Outcome::done);
    ASSERT_EQ (store->deleteUserPreset ((unsigned) store->findPresetIndex ("g3").get()).outcome, Outcome::done);
    ASSERT_EQ (store->setDefaultPreset ((unsigned) store->findPresetIndex ("g1").get()).outcome, Outcome::done);
    // The uuid of an existing preset is passed, so this replaces Good two instead of adding
    // another.
    ASSERT_EQ (store->saveUserPreset ("Good two", "", "", "g2", defaultPlainValues()).outcome, Outcome::done);

    const std::string after = fileBytes (userPath());
    for (const std::string& kept : bad)
        EXPECT_NE (after.find (kept), std::string::npos) << kept << "\n" << after;
    EXPECT_NE (after.find (badSection), std::string::npos) << after;
    EXPECT_NE (after.find ("\"AB12\": " + otherEntry), std::string::npos);
    // g2 was moved to the front, g1 renamed and g3 deleted, and Saved stands at the end of the
    // user presets.
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Good two", "Good one renamed", "Saved", "F1", "F2" }));
    EXPECT_EQ (store->notices().size(), 1u) << "still told: they are still there";
    EXPECT_TRUE (filesStartingWith ("TwkUserPresets.json.damaged-").empty());
}

TEST_F (DamagedFileTest, ASaveThatCannotBeWrittenLeavesTheDamagedFileWhereItWas)
{
    // The new file is never put in place (a full disk): the damaged one,
    // kept aside by a second name or moved aside, is back where it was.
    locations.rename = [] (const std::string&, const std::string&) { return false; };
    const std::string cut = goodUserText().substr (0, 40);
    // Both are tried because a folder cannot be given a second name by a hard link and has to be
    // moved.
    for (const bool isFolder : { false, true })
    {
        SCOPED_TRACE (isFolder ? "a folder in its place" : "cut off");
        juce::File (userPath()).deleteRecursively();
        if (isFolder)
            ::mkdir (userPath().c_str(), 0755);
        else
            writeBytes (userPath(), cut);

        auto store = host.makeStore (locations);
        const auto result = store->saveNewUserPreset ("Lost?", "", "", defaultPlainValues());
        EXPECT_EQ (result.outcome, Outcome::writeFailed);
        // The aside made before the failed write is taken back, and the notices must not speak of
        // a kept file that is not there.
        EXPECT_TRUE (filesStartingWith ("TwkUserPresets.json.damaged-").empty());
        if (isFolder)
        {
            EXPECT_TRUE (juce::File (userPath()).isDirectory());
        }
        else
        {
            EXPECT_EQ (fileBytes (userPath()), cut);
        }
        EXPECT_EQ (shown (*store).find ("was kept as"), std::string::npos) << shown (*store);
        EXPECT_NE (shown (*store).find ("nothing in it has been changed"), std::string::npos) << shown (*store);
    }
}

TEST_F (DamagedFileTest, ANameHeldTwiceKeepsEveryCopyAndThisProductsEntryTwiceIsListedButNeverChanged)
{
    // Another product's entry twice (a hand merge): both copies survive a save.
    const std::string first = R"({"presets":[{"name":"First copy"}]})";
    // The two copies differ in their text, so a save that wrote one of them twice would be
    // noticed.
    const std::string second = R"({"presets":[{"name":"Second copy"}]})";
    writeBytes (userPath(), "{\"AB12\": " + first + ", \"AB12\": " + second + "}");
    auto store = host.makeStore (locations);
    ASSERT_EQ (store->saveNewUserPreset ("Mine", "", "", defaultPlainValues()).outcome, Outcome::done);
    const std::string saved = fileBytes (userPath());
    // Both stay in their old order, each on a line of its own, although the parsed document holds
    // just one value for AB12.
    EXPECT_NE (saved.find ("\"AB12\": " + first + ",\r\n    \"AB12\": " + second), std::string::npos) << saved;

    // This product's entry twice: every preset of both is listed, nothing is written.
    const std::string twice = "{\"LF3X\": {\"sections\": [{\"section\": \"A\", \"presets\": [{\"name\": \"From A\", \"uuid\": \"a\"}]}]},"
                              " \"LF3X\": {\"favorite\": \"b\", \"sections\": [{\"section\": \"B\", \"presets\": [{\"name\": \"From B\", \"uuid\": \"b\"}]}]}}";
    // The file is swapped under a living store, so the store has to be told to read it again.
    writeBytes (userPath(), twice);
    store->loadAllPresets();
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "From A", "From B", "F1", "F2" }));
    EXPECT_EQ (store->presets[(std::size_t) store->defaultPresetIndex].name, "From B");
    EXPECT_NE (shown (*store).find ("holds the Lumenfold presets twice"), std::string::npos) << shown (*store);
    // Writing back one of the two entries would lose the other, so both kinds of change tried here
    // are refused and the file stays as it is.
    EXPECT_EQ (store->saveNewUserPreset ("New", "", "", defaultPlainValues()).outcome, Outcome::entryTwice);
    EXPECT_EQ (store->deleteUserPreset ((unsigned) store->findPresetIndex ("a").get()).outcome, Outcome::entryTwice);
    EXPECT_EQ (fileBytes (userPath()), twice);
    EXPECT_FALSE (juce::PresetEditResult (Outcome::entryTwice).describe().isEmpty());
}

TEST_F (DamagedFileTest, ASymlinkedFileIsWrittenThroughAndLeftoversOfKilledSavesGo)
{
    // The presets file is a link into a synchronised folder.
    const std::string elsewhere = home.path + "/Synced/TwkUserPresets.json";
    // The mode set on the next line is stricter than the usual one, so the check after the save
    // can tell whether it survived.
    writeBytes (elsewhere, goodUserText());
    ::chmod (elsewhere.c_str(), 0600);
    ASSERT_EQ (::symlink (elsewhere.c_str(), userPath().c_str()), 0);

    // Two saves killed half way left their temporary files beside the target.
    for (const char* leftover : { "TwkUserPresets.json.tmp-Ab12Cd", "TwkUserPresets.json.tmp-zz99ZZ" })
        writeBytes (home.path + "/Synced/" + leftover, "half");
    // Shares the start of its name with the leftovers but not the .tmp- part, so the clean-up must
    // leave it.
    writeBytes (home.path + "/Synced/TwkUserPresets.json.backup", "the user's own");

    auto store = host.makeStore (locations);
    // Asked through the link's path, while the leftovers lie beside the target, so the link has to
    // be followed to find them.
    EXPECT_FALSE (FileBytes::hasTemporaryLeftovers (userPath())) << "the load removed them";
    EXPECT_EQ (fileBytes (home.path + "/Synced/TwkUserPresets.json.backup"), "the user's own");

    ASSERT_EQ (store->saveNewUserPreset ("Through the link", "", "", defaultPlainValues()).outcome, Outcome::done);
    struct stat info {};
    // lstat looks at the link itself and stat at its target. Renaming a new file onto userPath()
    // would have replaced the link with a regular file.
    ASSERT_EQ (::lstat (userPath().c_str(), &info), 0);
    EXPECT_TRUE (S_ISLNK (info.st_mode)) << "the link stays";
    ASSERT_EQ (::stat (elsewhere.c_str(), &info), 0);
    // A file put in place by a rename brings its own mode, so the old 0600 has to be carried over
    // to it.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_NE (fileBytes (elsewhere).find ("Through the link"), std::string::npos);
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Mine", "Also mine", "Through the link", "F1", "F2" }));

    // Leftovers found at a save go too.
    writeBytes (home.path + "/Synced/TwkUserPresets.json.tmp-Qq11Rr", "half");
    // The store was made before this leftover appeared, so this time the save has to remove it.
    ASSERT_EQ (store->saveNewUserPreset ("Again", "", "", defaultPlainValues()).outcome, Outcome::done);
    EXPECT_FALSE (FileBytes::hasTemporaryLeftovers (userPath()));
}

TEST_F (DamagedFileTest, AFolderThatCannotBeWrittenLosesNothingAndSaysSo)
{
    writeBytes (userPath(), goodUserText());
    // The lock file lies in the same folder as the presets. Where it is missing, a read-only
    // folder also stops it from being made, so both states have to end in the same outcome.
    const std::string lockPath = userPath() + ".lock";
    for (const bool lockFileThere : { false, true })
    {
        SCOPED_TRACE (lockFileThere ? "its lock file is there" : "no lock file is there");
        if (lockFileThere)
            writeBytes (lockPath, "");
        auto store = host.makeStore (locations);
        // Declared outside the block, because the end of the block makes the folder writable
        // again, which the next turn needs for its lock file.
        juce::PresetEditResult result (Outcome::done);
        {
            const ReadOnlyFolder readOnly (folder());
            // Where the folder stays writable the save would simply succeed, so the test is
            // skipped instead of failing.
            if (! readOnly.made())
                GTEST_SKIP() << "no way to make a folder read-only here: " << readOnly.problem;
            result = store->saveNewUserPreset ("Nowhere", "", "", defaultPlainValues());
        }
        EXPECT_EQ (result.outcome, Outcome::folderReadOnly);
        EXPECT_NE (result.describe().indexOf ("read-only"), -1) << result.describe();
        EXPECT_EQ (fileBytes (userPath()), goodUserText());
        EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Mine", "Also mine", "F1", "F2" }));
    }

    // A lock file this user may not write (another user's) locks all the same.
    ::chmod (lockPath.c_str(), 0444);
    // The folder is writable again, so the mode of the lock file is the only obstacle left.
    auto store = host.makeStore (locations);
    const auto result = store->saveNewUserPreset ("Saved", "", "", defaultPlainValues());
    EXPECT_EQ (result.outcome, Outcome::done) << result.describe();
}

TEST_F (DamagedFileTest, AValueTheJsonReaderRefusesSpoilsOnlyWhatHoldsItAndLosesNothing)
{
    struct Refused
    {
        const char* what;
        std::string value;
        // A part of the notice. For a preset or a section it follows the position, for the whole
        // entry it follows "cannot be read: ".
        const char* told;
    };
    const Refused values[] = {
        { "a number beyond a double", "1e400", "it holds a number beyond the range this product reads (1e400)" },
        { "a whole number of 400 digits", std::string (400, '7'), "it holds a number beyond the range" },
        { "half of a surrogate pair", R"("\udc00")", "it holds a text with half of a surrogate pair" },
        { "nesting too deep", std::string (300, '[') + std::string (300, ']'), "it is nested deeper than 256 levels" },
    };
    enum class Place
    {
        anotherProduct, // the other product's entry is opaque: kept byte for byte, nothing told
        aPreset,        // passed over, told, kept byte for byte
        aSection,       // the same for the section, with its presets
        theEntry        // this product's entry is damaged: told, and kept aside by the next save
    };
    for (const Refused& refused : values)
        for (const Place place : { Place::anotherProduct, Place::aPreset, Place::aSection, Place::theEntry })
        {
            SCOPED_TRACE (std::string (refused.what) + " in place " + std::to_string ((int) place));
            for (const auto& aside : filesStartingWith ("TwkUserPresets.json.damaged-"))
                juce::File (aside).deleteFile();
            // The refused value goes into just one place in a turn; the rest of the text stays
            // good.
            const std::string theirs = place == Place::anotherProduct
                                           ? R"({"presets":[{"name":"Theirs","values":{"0":)" + refused.value + "}}]}"
                                           : otherEntry;
            const std::string preset = R"({"name": "Refused", "uuid": "r1", "values": {"0": )" + refused.value + "}}";
            const std::string section = R"({"section": "Odd", "presets": [{"name": "In odd", "uuid": "o1"}], "about": )" + refused.value + "}";
            // The bad preset goes between Mine and Also mine, which makes it preset 2, and the bad
            // section after User, which makes it section 2. For theEntry the value is a member of
            // LF3X itself, outside the sections.
            const std::string text = "{\"AB12\": " + theirs + ", \"LF3X\": {" + (place == Place::theEntry ? "\"about\": " + refused.value + ", " : "")
                                     + "\"sections\": [{\"section\": \"User\", \"presets\": [{\"name\": \"Mine\", \"uuid\": \"m1\"}, "
                                     + (place == Place::aPreset ? preset + ", " : "") + "{\"name\": \"Also mine\", \"uuid\": \"m2\"}]}"
                                     + (place == Place::aSection ? ", " + section : "") + "]}}";
            writeBytes (userPath(), text);

            // The host lives through all the turns, and the save in one turn could leave a preset
            // recorded that the next file does not hold.
            host.pluginState.setLastPresetRecorded ({});
            auto store = host.makeStore (locations);
            const std::string told = shown (*store);
            const std::vector<std::string> ours { "Mine", "Also mine", "F1", "F2" };
            switch (place)
            {
                case Place::anotherProduct:
                    EXPECT_EQ (presetNames (*store), ours);
                    // The refused value lies in an entry this product does not read, so the user
                    // is told nothing.
                    EXPECT_EQ (told, "");
                    break;
                case Place::aPreset:
                    EXPECT_EQ (presetNames (*store), ours);
                    EXPECT_NE (told.find (std::string ("preset 2 of section \u201CUser\u201D: ") + refused.told), std::string::npos) << told;
                    break;
                case Place::aSection:
                    EXPECT_EQ (presetNames (*store), ours);
                    EXPECT_NE (told.find (std::string ("section 2: ") + refused.told), std::string::npos) << told;
                    break;
                case Place::theEntry:
                    // The two good presets are not listed either: a refused value in the entry
                    // itself, outside the sections, counts against the whole entry.
                    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "F1", "F2" }));
                    EXPECT_NE (told.find (std::string ("cannot be read: ") + refused.told), std::string::npos) << told;
                    EXPECT_NE (told.find ("None of its Lumenfold presets are listed"), std::string::npos) << told;
                    break;
            }
            EXPECT_EQ (fileBytes (userPath()), text) << "loading changes nothing";

            const auto saved = store->saveNewUserPreset ("New", "", "", defaultPlainValues());
            ASSERT_EQ (saved.outcome, Outcome::done) << saved.describe();
            const std::string live = fileBytes (userPath());
            // Holds for all four places: even when this product's entry is damaged, only that
            // entry is started afresh.
            EXPECT_NE (live.find ("\"AB12\": " + theirs), std::string::npos) << "another product's entry, byte for byte:\n" << live;
            const auto asides = filesStartingWith ("TwkUserPresets.json.damaged-");
            if (place == Place::theEntry)
            {
                // The old file keeps Mine and Also mine, which the live one no longer has.
                ASSERT_EQ (asides.size(), 1u);
                EXPECT_EQ (fileBytes (asides[0]), text);
                EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "New", "F1", "F2" }));
            }
            else
            {
                // Here the bad part can stay where it is in the live file, so no copy is put
                // aside.
                EXPECT_TRUE (asides.empty());
                EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Mine", "Also mine", "New", "F1", "F2" }));
                if (place == Place::aPreset)
                    EXPECT_NE (live.find (preset), std::string::npos) << live;
                if (place == Place::aSection)
                    EXPECT_NE (live.find (section), std::string::npos) << live;
            }
            store.reset();
        }
}

TEST_F (DamagedFileTest, PresetsWithoutAUuidKeepTheirUuidsWhileTheFileCannotBeWritten)
{
    // Two presets without a uuid share one name, and the last preset repeats m1, so neither the
    // name nor the given uuid is enough to tell the four apart.
    const std::string text = "{\"LF3X\": {\"sections\": [{\"section\": \"User\", \"presets\": [{\"name\": \"Mine\", \"uuid\": \"m1\"}, "
                             "{\"name\": \"No id\"}, {\"name\": \"No id\"}, {\"name\": \"Same id\", \"uuid\": \"m1\"}]}]}}";
    writeBytes (userPath(), text);
    PresetLocations unwritable = locations;
    unwritable.rename = [] (const std::string&, const std::string&) { return false; }; // every write is cut off

    const auto userUuids = [] (const juce::NXFPresetController& store) {
        std::vector<std::string> uuids;
        for (const PresetEntry& p : store.presets)
            if (p.fileKind == PresetFileKind::User)
                uuids.push_back (p.uuid.toStdString());
        return uuids;
    };
    auto first = host.makeStore (unwritable);
    EXPECT_EQ (fileBytes (userPath()), text);
    const auto uuids = userUuids (*first);
    ASSERT_EQ (uuids.size(), 4u);
    // The first holder of m1 keeps it; the later one is given another.
    EXPECT_EQ (uuids[0], "m1");
    EXPECT_EQ (std::set<std::string> (uuids.begin(), uuids.end()).size(), 4u) << "each its own";
    for (const std::string& uuid : uuids)
        EXPECT_FALSE (uuid.empty());

    // Another load, and a session restored in another instance, find the recorded preset again.
    first->loadAllPresets();
    // Nothing could be stored in the file, so equal uuids mean that they follow from what it holds
    // and are not drawn anew at each load. The second store below, in a host of its own, rules out
    // that they were merely remembered.
    EXPECT_EQ (userUuids (*first), uuids);
    PresetTestHost session;
    // uuids[2] belongs to the second of the two presets named No id, so a search by name would
    // find the wrong one first.
    session.pluginState.setLastPresetRecorded (uuids[2]);
    auto second = session.makeStore (unwritable);
    EXPECT_EQ (userUuids (*second), uuids);
    ASSERT_TRUE (second->hasCurrentPreset);
    EXPECT_EQ (second->presets[(std::size_t) second->currentPresetIndex].uuid.toStdString(), uuids[2]);

    // Once the file can be written, these very uuids go into it.
    auto writer = host.makeStore (locations);
    std::vector<std::string> written;
    // No save is made here: making the store with a working rename is what writes the uuids.
    const json document = json::parse (fileBytes (userPath()));
    for (const auto& preset : document["LF3X"]["sections"][0]["presets"])
        written.push_back (preset["uuid"].get<std::string>());
    EXPECT_EQ (written, uuids);
}
