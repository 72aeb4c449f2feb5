/*
 * Races six threads for the typeface of every font id and for the shared paragraph font
 * collection, to check that each is created once. The threads wait for one another, then fetch the
 * faces in different orders, each writing only to its own slot of the two result vectors. The main
 * thread compares the slots after joining them all.
 */
#include "ui/render/NXFFonts.h"
#include "ui/render/NXFParagraph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// The message thread and the render thread ask for faces at once: every
// caller of an id must get the one object, made once.
TEST (NXFFontsStressTest, ThreadsAskingAtOnceShareOneFacePerId)
{
    constexpr int numThreads = 6;
    std::vector<std::vector<sk_sp<SkTypeface>>> seen (numThreads);
    std::vector<sk_sp<skia::textlayout::FontCollection>> collections (numThreads);
    std::atomic<int> waiting { numThreads };
    std::vector<std::thread> threads;
    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back ([&, t] {
            --waiting;
            // Early threads spin here until the last one has counted down, so that their first
            // requests overlap.
            while (waiting.load() > 0)
                std::this_thread::yield();
            seen[static_cast<std::size_t> (t)].resize (juce::numFontIds);
            for (std::int32_t i = 0; i < juce::numFontIds; ++i)
            {
                // With 14 ids, threads 0 to 5 start at ids 0, 5, 10, 1, 6 and 11.
                const std::int32_t id = (i + t * 5) % juce::numFontIds; // each thread starts elsewhere
                seen[static_cast<std::size_t> (t)][static_cast<std::size_t> (id)] = juce::makeTypeface (id);
            }
            collections[static_cast<std::size_t> (t)] = juce::paragraphFontCollection();
        });
    for (auto& thread : threads)
        thread.join();

    for (int t = 1; t < numThreads; ++t)
    {
        EXPECT_EQ (collections[static_cast<std::size_t> (t)], collections[0]);
        for (std::size_t id = 0; id < juce::numFontIds; ++id)
            EXPECT_EQ (seen[static_cast<std::size_t> (t)][id], seen[0][id]) << "thread " << t << ", font id " << id;
    }
    for (std::size_t id = 0; id < juce::numFontIds; ++id)
        EXPECT_NE (seen[0][id], nullptr) << id;
}
} // namespace
