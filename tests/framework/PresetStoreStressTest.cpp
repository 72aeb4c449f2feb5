// Two instances of the preset store on two threads, over one presets folder,
// each saving, renaming, moving and deleting presets of its own in the shared
// file at the same time: every change must be made to the file as it is, so
// every preset that survives is there exactly once.

#include "PresetTestHost.h"

#include "framework/PresetFileText.h"
#include "product/ParameterTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Outcome = juce::PresetEditResult::Outcome;

/** What one instance did, and the names it expects to survive. */
struct Worker
{
    std::shared_ptr<juce::NXFPresetController> store;
    std::vector<std::string> failures;
    std::map<std::string, juce::String> survivors; // name -> uuid

    void run (const std::string& prefix, int rounds)
    {
        const juce::NXFPresetController::PlainValues values = defaultPlainValues();
        const auto expectDone = [this] (const juce::PresetEditResult& result, const std::string& what) {
            if (result.outcome != Outcome::done)
                failures.push_back (what + ": " + result.describe().toStdString());
        };

        for (int round = 0; round < rounds; ++round)
        {
            const std::string name = prefix + std::to_string (round);
            const auto saved = store->saveNewUserPreset (name, "", "", values);
            expectDone (saved, "save " + name);
            survivors[name] = saved.uuid;

            if (round % 3 == 1)
            {
                // Rename the one saved before.
                const std::string old = prefix + std::to_string (round - 1);
                const auto found = survivors.find (old);
                if (found != survivors.end())
                {
                    expectDone (store->editUserPreset (found->second, old + " renamed", "note"), "rename " + old);
                    survivors[old + " renamed"] = found->second;
                    survivors.erase (found);
                }
            }
            if (round % 4 == 2)
            {
                // Move the newest to the top of the section.
                const auto index = store->findPresetIndex (saved.uuid);
                if (index.isValid())
                    expectDone (store->moveUserPreset ((unsigned) index.get(), 0), "move " + name);
            }
            if (round % 5 == 4)
            {
                // Delete the oldest still there.
                const auto oldest = survivors.begin();
                const auto index = store->findPresetIndex (oldest->second);
                if (index.isValid())
                {
                    expectDone (store->deleteUserPreset ((unsigned) index.get()), "delete " + oldest->first);
                    survivors.erase (oldest);
                }
                else
                    failures.push_back ("lost " + oldest->first);
            }
        }
    }
};
} // namespace

TEST (PresetStoreStress, TwoInstancesChangingTheSharedFileAtOnceKeepEveryPresetExactlyOnce)
{
    TemporaryFolder home, resources;
    PresetLocations locations;
    locations.homeFolder = home.path;
    locations.resourcesFolder = resources.path;

    PresetTestHost hostA, hostB;
    Worker a, b;
    a.store = hostA.makeStore (locations);
    b.store = hostB.makeStore (locations);

    constexpr int rounds = 40;
    std::thread first ([&] { a.run ("A", rounds); });
    std::thread second ([&] { b.run ("B", rounds); });
    first.join();
    second.join();

    EXPECT_EQ (a.failures, std::vector<std::string>());
    EXPECT_EQ (b.failures, std::vector<std::string>());

    const auto counts = userPresetNameCounts (home.path);
    std::map<std::string, int> expected;
    for (const Worker* worker : { &a, &b })
        for (const auto& [name, uuid] : worker->survivors)
            expected[name] = 1;
    EXPECT_EQ (counts, expected);
}
