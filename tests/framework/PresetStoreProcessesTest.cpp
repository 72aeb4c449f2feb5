// Two processes (two hosts) saving presets into one user presets file at the
// same time: the file's lock makes each save a change of the file as it is,
// so every preset of both is kept. A process that holds the lock and does not
// let go holds up nothing for long.

#include "PresetTestHost.h"

#include "tests/support/OtherProgramsLock.h"

#include <gtest/gtest.h>

#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
pid_t startWorker (const std::string& home, const std::string& resources, const std::string& prefix, int count)
{
    std::vector<std::string> arguments { LUMENFOLD_PRESET_SAVE_WORKER, home, resources, prefix, std::to_string (count) };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);
    pid_t child = -1;
    return ::posix_spawn (&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : -1;
}

int exitCode (pid_t child)
{
    int status = 0;
    if (child < 0 || ::waitpid (child, &status, 0) != child || ! WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}
} // namespace

TEST (PresetStoreProcesses, TwoProcessesSavingAtOnceKeepEveryPreset)
{
    constexpr int perProcess = 40;
    for (int round = 0; round < 3; ++round)
    {
        TemporaryFolder home, resources;
        const pid_t first = startWorker (home.path, resources.path, "first ", perProcess);
        const pid_t second = startWorker (home.path, resources.path, "second ", perProcess);
        ASSERT_EQ (exitCode (first), 0) << "round " << round;
        ASSERT_EQ (exitCode (second), 0) << "round " << round;

        const auto counts = userPresetNameCounts (home.path);
        std::map<std::string, int> expected;
        for (int n = 0; n < perProcess; ++n)
        {
            expected["first " + std::to_string (n)] = 1;
            expected["second " + std::to_string (n)] = 1;
        }
        EXPECT_EQ (counts, expected) << "round " << round;
    }
}

// Another program holds the file's lock and does not let go (stopped in a
// debugger): a change waits a bounded time, then changes nothing and says
// so; a load lists the presets as they are and says why it wrote nothing
// back; once the lock is free, everything goes through.
TEST (PresetStoreProcesses, ALockAnotherProgramDoesNotLetGoOfChangesNothingAndIsTold)
{
    TemporaryFolder home, resources;
    PresetLocations locations;
    locations.homeFolder = home.path;
    locations.resourcesFolder = resources.path;
    const std::string userPath = home.path + "/Music/Tarnwick/TwkUserPresets.json";
    // A preset without a uuid: the load would write one back.
    const std::string text = "{\"AB12\": {\"presets\": [{\"name\": \"Theirs\", \"values\": {\"0\": 0.50}}]}, \"LF3X\": {\"sections\": "
                             "[{\"section\": \"User\", \"presets\": [{\"name\": \"Mine\", \"uuid\": \"m1\"}, {\"name\": \"No id\"}]}]}}";
    writeBytes (userPath, text);
    PresetTestHost host;

    OtherProgramsLock other (userPath);
    ASSERT_TRUE (other.holds());
    auto store = host.makeStore (locations);
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Mine", "No id" }));
    const std::string told = noticesInEnglish (*store);
    EXPECT_NE (told.find ("Another program holds the user presets file " + userPath + " and did not let go of it"), std::string::npos)
        << told;
    const auto saved = store->saveNewUserPreset ("New", "", "", defaultPlainValues());
    EXPECT_EQ (saved.outcome, juce::PresetEditResult::Outcome::heldElsewhere);
    EXPECT_NE (saved.describe().indexOf ("Another program"), -1) << saved.describe();
    EXPECT_EQ (fileBytes (userPath), text);

    other.release();
    store->loadAllPresets();
    EXPECT_EQ (noticesInEnglish (*store), "");
    ASSERT_EQ (store->saveNewUserPreset ("New", "", "", defaultPlainValues()).outcome, juce::PresetEditResult::Outcome::done);
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Mine", "No id", "New" }));
    EXPECT_NE (fileBytes (userPath).find ("\"AB12\": {\"presets\": [{\"name\": \"Theirs\", \"values\": {\"0\": 0.50}}]}"), std::string::npos);
}
