/*
 * Races the first merge of a translations file against readers of the same NXDrawingJSON. In each
 * round two threads call mergeTranslations while all four take snapshots and check that the parts
 * of a snapshot belong together. The support folder variable has to be set before
 * productTranslationsPath is asked for the path, and the file has to be complete before the
 * threads start.
 */
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"

#include "product/ProductIdentity.h"
#include "tests/ui/render/DrawingTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace
{
using json = nlohmann::json;

// Two editors switching to Japanese at once, while painters of both read the
// description: the file is merged once, and every reader sees either the
// whole old document or the whole merged one.
TEST (NXDrawingTranslationsStressTest, ConcurrentFirstUsesMergeOnceWhileReadersKeepWholeSnapshots)
{
    const juce::File support = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumenfold-merge-stress");
    support.deleteRecursively();
    ASSERT_EQ (setenv ("TARNWICK_SUPPORT_DIR", support.getFullPathName().toRawUTF8(), 1), 0);
    const juce::File file (productTranslationsPath());
    file.getParentDirectory().createDirectory();
    // The overlay adds "ja" and also changes the bg fill from 1 to 8, so a snapshot with one
    // change but not the other can be told apart. The temporary stream closes the file at the end
    // of this statement.
    std::ofstream (file.getFullPathName().toStdString(), std::ios::binary)
        << gzipText (R"({"clump-labels":{"ja":[{"default":{"fill":["f",7]}}]},"bg":[{"default":{"fill":["f",8]}}]})");

    for (int round = 0; round < 20; ++round)
    {
        // A new description for the round, so that its first merge is raced again.
        auto description = std::make_shared<NXDrawingJSON> (
            std::make_shared<const json> (json::parse (R"({"bg":[{"default":{"fill":["f",1]}}],"clump-labels":{"en":[]}})")));
        std::atomic<bool> go { false };
        std::atomic<int> torn { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&, merges = t < 2]
                                  {
                                      // Holds the workers until all are created, so that their
                                      // first merges overlap.
                                      while (! go.load())
                                          std::this_thread::yield();
                                      for (int i = 0; i < 50; ++i)
                                      {
                                          if (merges)
                                              mergeTranslations (*description);
                                          const auto snapshot = description->snapshot();
                                          const auto bg = NXDrawingData::parseLayer (NXDrawingJSON::find (*snapshot, { "bg" }), "dark", {});
                                          const bool merged = ! NXDrawingJSON::find (*snapshot, { "clump-labels", "ja" }).is_null();
                                          // Fill 8 belongs with "ja" and fill 1 with its absence;
                                          // any other pair is a mixed document. Workers only
                                          // count, and the main thread asserts after the join.
                                          if (bg.elements.size() != 1 || bg.elements[0].fillColour != (merged ? 8u : 1u))
                                              ++torn;
                                      }
                                  });
        go = true;
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ (torn.load(), 0);
        EXPECT_FALSE (NXDrawingJSON::find (*description->snapshot(), { "clump-labels", "ja" }).is_null());
    }
    unsetenv ("TARNWICK_SUPPORT_DIR");
}
} // namespace
