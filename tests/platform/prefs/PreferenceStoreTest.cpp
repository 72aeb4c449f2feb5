/*
 * Drives the preference store through its public calls and checks both what a caller gets back and
 * what reaches the disk. A PreferenceTestFolder first points the store at a fresh folder, and must
 * exist before the reads and writes of its test. Writes go into a cache, preferencesSynchronize
 * merges them into the file, and parsing or reading the file shows the outcome. Several tests
 * rewrite the file directly, behind the cache, to play the part of another process.
 */
#include "platform/prefs/PreferenceDocument.h"
#include "platform/prefs/Preferences.h"
#include "tests/platform/prefs/PreferenceTestFolder.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/OtherProgramsLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
// Two domains with separate files, com.tarnwick.json and com.tarnwick.0047.json, so a change to
// one needs its own synchronisation.
const std::string maker = "com.tarnwick";
const std::string product = "com.tarnwick.0047";
} // namespace

// An empty product number gives the bare maker domain, with no trailing dot.
TEST (PreferenceStore, AppIDsNameTheMakerAndProductDomains)
{
    EXPECT_EQ (preferencesAppID (""), "com.tarnwick");
    EXPECT_EQ (preferencesAppID ("0047"), "com.tarnwick.0047");
}

TEST (PreferenceStore, TypedReadsFollowTheFoundRules)
{
    PreferenceTestFolder folder;
    folder.write (maker, R"({"text": "Hello", "int": 42, "negative": -2147483648, "two": 2.0, "fraction": 1.5,
        "big": 1099511627776, "beyond": 2147483648, "huge": 1e300, "unsigned": 18446744073709551615,
        "bool": true, "null": null, "array": [1], "object": {"a": 1}, "zero": "a\u0000b",
        "long": ")" + std::string (10000, 'x') + R"(", "edge": ")" + std::string (8191, 'y') + R"("})");

    const struct
    {
        const char* key;
        bool intFound;
        // The smallest int is written as -2147483647 - 1 in the table because 2147483648 does not
        // fit an int before the minus is applied.
        int intValue;
        bool textFound;
        std::string text;
    } cases[] = {
        { "text", false, 0, true, "Hello" },       { "int", true, 42, false, "" },
        { "negative", true, -2147483647 - 1, false, "" }, { "two", true, 2, false, "" },
        { "fraction", false, 0, false, "" },       { "big", false, 0, false, "" },
        { "beyond", false, 0, false, "" },         { "huge", false, 0, false, "" },
        { "unsigned", false, 0, false, "" },       { "bool", false, 0, false, "" },
        { "null", false, 0, false, "" },           { "array", false, 0, false, "" },
        { "object", false, 0, false, "" },         { "missing", false, 0, false, "" },
        { "zero", false, 0, true, "a" },           { "long", false, 0, true, "" },
        { "edge", false, 0, true, std::string (8191, 'y') },
    };
    for (const auto& c : cases)
    {
        PrefType place (maker, c.key);
        // Both reads use the same object and each sets found anew, so it has to be checked before
        // the next read. For "int" it is true after the integer read and false after the string
        // read.
        EXPECT_EQ (place.preferencesReadInt(), c.intValue) << c.key;
        EXPECT_EQ (place.found, c.intFound) << c.key;
        EXPECT_EQ (place.preferencesReadString(), c.text) << c.key;
        EXPECT_EQ (place.found, c.textFound) << c.key;
    }
}

TEST (PreferenceStore, WritesAreFoundAndPersistAfterSynchronising)
{
    PreferenceTestFolder folder;
    PrefType number (product, "UIScale");
    EXPECT_TRUE (number.preferencesWriteInt (140).found);
    PrefType text (maker, "Language");
    EXPECT_TRUE (text.preferencesWriteString ("Korean").found);
    // A new object sees the value, so unsaved writes belong to the store and not to the PrefType
    // that made them.
    EXPECT_EQ (PrefType (product, "UIScale").preferencesReadInt(), 140);
    EXPECT_EQ (folder.read (product), "") << "nothing is written before synchronising";

    EXPECT_TRUE (preferencesSynchronize (product));
    EXPECT_TRUE (preferencesSynchronize (maker));
    const auto written = PreferenceDocument::parse (folder.read (product));
    ASSERT_TRUE (written.values);
    EXPECT_EQ ((*written.values)["UIScale"], 140);
    EXPECT_NE (folder.read (maker).find ("\"Korean\""), std::string::npos);
    // The prefix ends in a dot, so it counts neither com.tarnwick.json itself nor the product's
    // files. A temporary file left behind by the save would raise the count to 2.
    EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json."), 1) << "only the lock file stays beside it";
}

TEST (PreferenceStore, RefusedWritesReportAndChangeNothing)
{
    PreferenceTestFolder folder;
    PrefType place (maker, "Name");
    place.preferencesWriteString ("kept");
    // The byte 0xff occurs nowhere in valid UTF-8, nor does the 0xc0 in the key below. A refused
    // write leaves the earlier cached value in place.
    EXPECT_FALSE (place.preferencesWriteString ("bad \xff text").found);
    EXPECT_EQ (place.preferencesReadString(), "kept");
    EXPECT_FALSE (PrefType (maker, "bad\xc0key").preferencesWriteInt (1).found);
    // The domain becomes part of a file name, so an empty one, a leading dot and a slash are
    // refused by both the write and the synchronisation.
    for (const char* domain : { "", "../escape", ".hidden", "a/b" })
    {
        EXPECT_FALSE (PrefType (domain, "Key").preferencesWriteInt (1).found) << domain;
        EXPECT_FALSE (preferencesSynchronize (domain)) << domain;
    }
}

TEST (PreferenceStore, AReadAfterSynchronisingSeesTheFile)
{
    PreferenceTestFolder folder;
    PrefType mine (maker, "Mine");
    mine.preferencesWriteInt (1);
    ASSERT_TRUE (preferencesSynchronize (maker));

    // Another process replaces the file with its own key added and ours changed.
    folder.write (maker, R"({"Mine": 5, "Theirs": 7})");
    EXPECT_EQ (PrefType (maker, "Theirs").preferencesReadInt(), 0) << "the cache holds until synchronised";
    // With no write pending, synchronising works as a reload. The earlier 1 for "Mine" was already
    // saved, so it is not sent again and the file's 5 wins.
    ASSERT_TRUE (preferencesSynchronize (maker));
    EXPECT_EQ (PrefType (maker, "Theirs").preferencesReadInt(), 7);
    EXPECT_EQ (PrefType (maker, "Mine").preferencesReadInt(), 5);

    // A write merges into what the file holds now, keeping the others' keys.
    folder.write (maker, R"({"Theirs": 8, "Other": "x"})");
    // Only the pending key is laid over the file. "Theirs" ends as the file's 8 and not the cached
    // 7, and "Other", which the cache has not seen, survives.
    mine.preferencesWriteInt (2);
    ASSERT_TRUE (preferencesSynchronize (maker));
    const auto values = PreferenceDocument::parse (folder.read (maker)).values;
    ASSERT_TRUE (values);
    EXPECT_EQ (*values, nlohmann::json::parse (R"({"Mine": 2, "Theirs": 8, "Other": "x"})"));
}

TEST (PreferenceStore, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    // Damage covers more than broken syntax: "[1, 2]" is valid JSON, but its top level is no
    // object. The others are cut short, start with bytes that are not UTF-8, hold an incomplete
    // sequence inside a string, or put an oversized number in an array.
    for (const char* corrupt : { "{\"DarkMode\": 1,", "[1, 2]", "\xff\xfe{}", "{\"s\": \"\xc3\"}", "[1e999]" })
    {
        // Made inside the loop so that each case gets a new path, and with it an empty cache.
        PreferenceTestFolder folder;
        folder.write (maker, corrupt);
        PrefType place (maker, "DarkMode");
        // The first read is enough to move the file aside; no save has happened yet.
        EXPECT_EQ (place.preferencesReadInt(), 0) << corrupt;
        EXPECT_FALSE (place.found) << corrupt;
        EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 1) << corrupt;

        place.preferencesWriteInt (2);
        ASSERT_TRUE (preferencesSynchronize (maker)) << corrupt;
        EXPECT_EQ (PrefType (maker, "DarkMode").preferencesReadInt(), 2);
        // Still one: the save created a new, readable file, and reading that moves nothing.
        EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 1) << corrupt;
    }
}

// The maker's file is shared by every product of the maker: a value that
// another one wrote and this one's JSON library cannot hold (a number beyond
// a double, half of a surrogate pair, deep nesting) is no damage. The rest of
// the file reads, nothing is moved aside, and a save writes those members
// back byte for byte.
TEST (PreferenceStore, MembersNoValueCanHoldAreKeptAsTheFileHasThem)
{
    const std::string deep = std::string (300, '[') + std::string (300, ']');
    // Each text must come back unchanged. In "List" only 2e999 is out of range, yet the whole
    // member is kept as text, since a part of it could not be stored.
    const std::vector<std::string> theirs { R"("Huge": 1e400)", R"("Half": "\ud800 alone")", R"("\udc00": 3)",
                                            "\"Deep\": " + deep, R"("List": [1, 2e999, {"x": 1}])" };
    std::string file = "{\"DarkMode\": 1,\n";
    for (const auto& member : theirs)
        file += "  " + member + ",\n";
    // "Half" is written a second time here, so the file holds six unreadable members under five
    // names.
    file += "  \"Language\": \"Arabic\", \"Half\": \"\\ud800 alone\"}";

    PreferenceTestFolder folder;
    folder.write (maker, file);
    PrefType darkMode (maker, "DarkMode");
    EXPECT_EQ (darkMode.preferencesReadInt(), 1);
    EXPECT_EQ (PrefType (maker, "Language").preferencesReadString(), "Arabic");
    PrefType huge (maker, "Huge");
    EXPECT_EQ (huge.preferencesReadInt(), 0);
    EXPECT_FALSE (huge.found) << "a kept member reads as absent";
    EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 0);

    // Changing 1 to 0 gives the synchronisation something to save, which makes it write the kept
    // members out again.
    darkMode.preferencesWriteInt (0);
    ASSERT_TRUE (preferencesSynchronize (maker));
    const std::string written = folder.read (maker);
    for (const auto& member : theirs)
        EXPECT_NE (written.find (member), std::string::npos) << member << " in\n" << written;
    const auto reread = PreferenceDocument::parse (written);
    ASSERT_TRUE (reread.values) << written;
    // The parsed values list only the two readable members; the others appear in kept.
    EXPECT_EQ (*reread.values, nlohmann::json::parse (R"({"DarkMode": 0, "Language": "Arabic"})"));
    EXPECT_EQ (reread.kept.size(), theirs.size()) << "the name written twice stays once";
    EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 0);

    // A value this product writes under a kept name takes its place.
    huge.preferencesWriteInt (5);
    ASSERT_TRUE (preferencesSynchronize (maker));
    EXPECT_EQ (folder.read (maker).find ("1e400"), std::string::npos);
    EXPECT_EQ (PreferenceDocument::parse (folder.read (maker)).values->at ("Huge"), 5);
}

// A folder or a named pipe in the file's place is damage like any other: it
// is moved aside, and nothing waits on the pipe for a writer.
TEST (PreferenceStore, WhatIsNoRegularFileIsMovedAsideWithoutWaitingOnIt)
{
    for (const bool pipe : { false, true })
    {
        SCOPED_TRACE (pipe ? "a named pipe" : "a folder");
        PreferenceTestFolder folder;
        // Optional because only one of the two passes needs a pipe. Declared after the folder, it
        // is destroyed before the folder is removed.
        std::optional<WatchedPipe> namedPipe;
        if (pipe)
            namedPipe.emplace (folder.path (maker));
        else
            ::mkdir (folder.path (maker).c_str(), 0755);
        PrefType place (maker, "DarkMode");
        EXPECT_EQ (place.preferencesReadInt(), 0);
        place.preferencesWriteInt (2);
        ASSERT_TRUE (preferencesSynchronize (maker));
        EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 1);
        EXPECT_EQ (PreferenceDocument::parse (folder.read (maker)).values, nlohmann::json::parse (R"({"DarkMode": 2})"));
        if (pipe)
        {
            EXPECT_FALSE (namedPipe->watchdogOpened()) << "the store waited on the pipe";
        }
    }
}

// Another program holds the file's lock and does not let go: the
// synchronisation gives up after a bounded wait and writes nothing, and
// meanwhile the store serves every other call, on any thread.
TEST (PreferenceStore, ALockAnotherProgramDoesNotLetGoOfHoldsUpNothingElse)
{
    PreferenceTestFolder folder;
    folder.write (maker, R"({"Mine": 1})");
    // This read brings the file into the cache before the lock is taken, so the later reads can be
    // answered from memory.
    EXPECT_EQ (PrefType (maker, "Mine").preferencesReadInt(), 1);
    OtherProgramsLock other (folder.path (maker));
    ASSERT_TRUE (other.holds());
    PrefType (maker, "Mine").preferencesWriteInt (2);

    // Atomic because it is read while the thread runs. The plain bool below is read only after
    // join, and starts as true so that the later check proves the call returned false.
    std::atomic<bool> finished { false };
    bool synchronised = true;
    std::thread saver ([&] {
        synchronised = preferencesSynchronize (maker);
        finished = true;
    });
    // Gives the saver time to reach the lock. The test relies on the store's wait lasting longer
    // than this pause and the two calls after it, or finished would already be true.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_EQ (PrefType (maker, "Mine").preferencesReadInt(), 2);
    EXPECT_TRUE (PrefType (product, "UIScale").preferencesWriteInt (140).found);
    EXPECT_FALSE (finished.load()) << "the calls above waited for the synchronisation";
    saver.join();
    EXPECT_FALSE (synchronised);
    EXPECT_EQ (folder.read (maker), R"({"Mine": 1})");

    other.release();
    // The failed attempt did not drop the pending write: the same 2 is saved once the lock is
    // free.
    ASSERT_TRUE (preferencesSynchronize (maker));
    EXPECT_EQ (PreferenceDocument::parse (folder.read (maker)).values, nlohmann::json::parse (R"({"Mine": 2})"));
}

TEST (PreferenceStore, APrivateFileStaysPrivate)
{
    PreferenceTestFolder folder;
    folder.write (maker, R"({"Mine": 1})");
    ::chmod (folder.path (maker).c_str(), 0600);
    PrefType (maker, "Mine").preferencesWriteInt (2);
    ASSERT_TRUE (preferencesSynchronize (maker));
    // The save must carry the file's mode over. The mask 0777 strips the file type bits from
    // st_mode, leaving the permissions to compare.
    struct stat info {};
    ASSERT_EQ (::stat (folder.path (maker).c_str(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_EQ (PrefType (maker, "Mine").preferencesReadInt(), 2);
}

TEST (PreferenceStore, AnUnwritableFolderIsReported)
{
    PreferenceTestFolder folder;
    // This makes a regular file named plainfile.json. The preferences folder is then set to a path
    // beneath it, which cannot be created because its parent is no folder.
    folder.write ("plainfile", "not a folder");
    ::setenv ("TARNWICK_PREFS_DIR", (folder.path ("plainfile") + "/prefs").c_str(), 1);
    PrefType place (maker, "DarkMode");
    // The write succeeds because it touches only the cache; the failure shows at the
    // synchronisation.
    EXPECT_TRUE (place.preferencesWriteInt (1).found);
    EXPECT_FALSE (preferencesSynchronize (maker));
    EXPECT_EQ (place.preferencesReadInt(), 1) << "the value stays in the cache";
}

TEST (PreferenceStore, APersistedReadSeesOnlyWhatTheFileHolds)
{
    PreferenceTestFolder folder;
    PrefType place (maker, "Diagnostic");
    // The digits are stored as text. The same name holding the number 12 further down is not
    // found, since this read accepts strings only.
    place.preferencesWriteString ("1765929600");
    EXPECT_EQ (preferencesReadPersistedString (maker, "Diagnostic"), std::nullopt) << "no file yet, only the cache";
    ASSERT_TRUE (preferencesSynchronize (maker));
    EXPECT_EQ (preferencesReadPersistedString (maker, "Diagnostic"), "1765929600");

    folder.write (maker, R"({"Diagnostic": 12, "Text": "on disk"})");
    EXPECT_EQ (preferencesReadPersistedString (maker, "Diagnostic"), std::nullopt) << "a number is no text";
    EXPECT_EQ (preferencesReadPersistedString (maker, "Text"), "on disk") << "read past the cache";
    EXPECT_EQ (preferencesReadPersistedString (maker, "Missing"), std::nullopt);
    EXPECT_EQ (preferencesReadPersistedString ("../escape", "Text"), std::nullopt);

    // An ordinary read of such a file would move it aside; this one only reports that there is no
    // value.
    folder.write (maker, "{broken");
    EXPECT_EQ (preferencesReadPersistedString (maker, "Text"), std::nullopt);
    EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 0) << "a persisted read never moves the file aside";
}

// The store's own variable comes first and loses its trailing slashes. Without it an absolute
// XDG_CONFIG_HOME is used, and a relative one is ignored in favour of .config under HOME, which
// must be set here. The variables belong to the whole process, so both are cleared for later
// tests.
TEST (PreferenceStore, TheFolderFollowsTheEnvironment)
{
    ::setenv ("TARNWICK_PREFS_DIR", "/some/where//", 1);
    EXPECT_EQ (preferencesFolder(), "/some/where");
    ::unsetenv ("TARNWICK_PREFS_DIR");
    ::setenv ("XDG_CONFIG_HOME", "/config", 1);
    EXPECT_EQ (preferencesFolder(), "/config/Tarnwick");
    ::setenv ("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ (preferencesFolder(), std::string (std::getenv ("HOME")) + "/.config/Tarnwick");
    ::unsetenv ("XDG_CONFIG_HOME");
}
