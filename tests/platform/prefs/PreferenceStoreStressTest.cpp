/*
 * Forks so that two processes write to one preferences file at the same time, each under its own
 * key, through the same loop of write and synchronise. The parent reads the file only after the
 * child has ended, and expects both final counts and a key that neither side wrote.
 */
#include "platform/prefs/PreferenceDocument.h"
#include "platform/prefs/Preferences.h"
#include "tests/platform/prefs/PreferenceTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int rounds = 200;

/** Writes key = 1 .. rounds, synchronising after each; true when all succeeded. */
bool writeRounds (const std::string& key)
{
    bool ok = true;
    for (int i = 1; i <= rounds; ++i)
    {
        PrefType place ("com.tarnwick", key);
        // The old result stands last so that a failed round does not stop later writes.
        ok = place.preferencesWriteInt (i).found && preferencesSynchronize ("com.tarnwick") && ok;
    }
    return ok;
}
} // namespace

TEST (PreferenceStoreStress, TwoProcessesWritingDifferentKeysKeepBoth)
{
    PreferenceTestFolder folder;
    folder.write ("com.tarnwick", R"({"OtherProduct": "kept"})");

    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    // The child leaves through _exit, which runs no destructors; otherwise its copy of the folder
    // object would delete the files the parent is still using.
    if (child == 0)
        ::_exit (writeRounds ("FromChild") ? 0 : 1);

    const bool parentOk = writeRounds ("FromParent");
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    EXPECT_TRUE (parentOk);

    const auto values = PreferenceDocument::parse (folder.read ("com.tarnwick")).values;
    ASSERT_TRUE (values);
    EXPECT_EQ ((*values)["FromParent"], rounds);
    EXPECT_EQ ((*values)["FromChild"], rounds);
    EXPECT_EQ ((*values)["OtherProduct"], "kept");
    EXPECT_EQ (folder.countStartingWith ("com.tarnwick.json.unreadable-"), 0);
}
