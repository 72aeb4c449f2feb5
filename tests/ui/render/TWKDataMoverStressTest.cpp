/*
 * Runs one writer thread that pushes rising version numbers through the data mover while the test
 * thread keeps reading. Each state carries its version in sixteen words, so a mix of two pushes
 * shows as unequal words and an old buffer as a smaller version. After the writer has been joined,
 * the next read must return the last version pushed.
 */
#include "ui/render/TWKDataMover.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace
{
/** A version number written into every word, so that a torn or reused buffer shows. */
struct Versioned
{
    std::array<std::uint64_t, 16> words {};
    void set (std::uint64_t version) { words.fill (version); }
    bool consistent() const
    {
        for (auto word : words)
            if (word != words[0])
                return false;
        return true;
    }
};

TEST (TWKDataMoverStressTest, TheReaderNeverGoesBackAndSeesTheNewestOnceTheWriterStops)
{
    constexpr std::uint64_t numPushes = 100000;

    for (int run = 0; run < 2; ++run)
    {
        TWKDataMover<Versioned> mover;
        // Version 0 is pushed before the thread starts, so that reads made ahead of the writer's
        // first push have a defined state.
        mover.staging.set (0);
        mover.push();

        std::atomic<bool> writerDone { false };
        std::thread writer ([&] {
            for (std::uint64_t version = 1; version <= numPushes; ++version)
            {
                mover.staging.set (version);
                mover.push();
                if (version % 64 == 0)
                    std::this_thread::yield();
            }
            writerDone.store (true);
        });

        std::uint64_t newestSeen = 0;
        std::uint64_t numBackwards = 0, numTorn = 0;
        std::uint64_t numReads = 0;
        while (! writerDone.load())
        {
            const auto& data = mover.read();
            ++numReads;
            if (! data.consistent())
                ++numTorn;
            // Reading the same version twice is allowed; only a smaller one counts.
            if (data.words[0] < newestSeen)
                ++numBackwards;
            newestSeen = std::max (newestSeen, data.words[0]);
        }
        writer.join();

        EXPECT_EQ (numTorn, 0u) << "run " << run;
        EXPECT_EQ (numBackwards, 0u) << "run " << run;
        EXPECT_EQ (mover.read().words[0], numPushes) << "run " << run << " after " << numReads << " reads";
        EXPECT_TRUE (mover.read().consistent());
    }
}
} // namespace
