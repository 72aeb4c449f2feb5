#include "ui/render/PaintPixelPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// The render threads of several editors borrow at once: each fills its loan
// with its own mark and finds only that mark in it while the loan lasts.
TEST (PaintPixelPoolStressTest, RenderThreadsBorrowingAtOnceNeverPaintIntoTheSameMemory)
{
    PaintPixelPool pool;
    constexpr int threads = 4;
    constexpr int loansEach = 2000;
    std::atomic<int> foreignMarks { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&, mark = static_cast<char> (t + 1)] {
            for (int i = 0; i < loansEach; ++i)
            {
                const auto bytes = 64u + static_cast<unsigned int> ((i * 37 + mark * 101) % 4000);
                const auto loan = pool.borrow (bytes);
                std::memset (loan->data(), mark, bytes);
                std::this_thread::yield();
                for (unsigned int b = 0; b < bytes; b += 61)
                    if (loan->data()[b] != mark)
                    {
                        ++foreignMarks;
                        break;
                    }
            }
        });
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ (foreignMarks.load(), 0);
    EXPECT_LE (pool.heldBytes(), static_cast<std::size_t> (threads) * 4064u) << "no more buffers than borrowers at once";
}
} // namespace
