// Two processes (two hosts) saving presets into one user presets file at the
// same time: the file's lock makes each save a change of the file as it is,
// so every preset of both is kept.

#include "PresetTestHost.h"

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
