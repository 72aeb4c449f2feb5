/*
 * Follows the bytes the pool holds and the addresses it lends to show how buffers are chosen,
 * grown and kept. A loan lasts as long as its variable, so the inner scopes decide which buffers
 * are free for the next borrow. Moving a loan out of its scope changes the expected sizes.
 */
#include "ui/render/PaintPixelPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace
{
TEST (PaintPixelPoolTest, LoansOutstandingAtOnceNeverShareMemoryAndGoBackToThePoolWhenTheyEnd)
{
    PaintPixelPool pool;
    {
        const auto first = pool.borrow (1000);
        const auto second = pool.borrow (1000);
        ASSERT_NE (first->data(), second->data());
        std::memset (first->data(), 1, 1000);
        std::memset (second->data(), 2, 1000);
        // Read after the second loan was filled with 2: shared or overlapping memory would have
        // lost the 1 in the last byte.
        EXPECT_EQ (first->data()[999], 1);
        EXPECT_EQ (pool.heldBytes(), 2000u);
    }
    EXPECT_EQ (pool.heldBytes(), 2000u) << "kept for the next paints";
}

TEST (PaintPixelPoolTest, ALoanTakesTheSmallestBufferThatHoldsItElseGrowsTheLargest)
{
    PaintPixelPool pool;
    const char* small = nullptr;
    const char* large = nullptr;
    {
        const auto a = pool.borrow (100);
        const auto b = pool.borrow (5000);
        small = a->data();
        large = b->data();
    }

    struct Case
    {
        unsigned int bytes;
        const char* expected;
        std::size_t heldAfter;
        const char* why;
    };
    for (const auto& c : { Case { 64, small, 5100, "the small one holds it" }, Case { 100, small, 5100, "exactly the small one" },
                           Case { 101, large, 5100, "only the large one holds it" }, Case { 5000, large, 5100, "exactly the large one" } })
    {
        // Each loan ends with its pass of the loop, so every case starts with both buffers free
        // and 100 + 5000 = 5100 bytes held.
        const auto loan = pool.borrow (c.bytes);
        EXPECT_EQ (loan->data(), c.expected) << c.why;
        EXPECT_EQ (pool.heldBytes(), c.heldAfter) << c.why;
    }

    // Larger than any: the largest grows, the pool holds no second copy of it.
    {
        // The 5000 byte buffer becomes 8000, giving 8000 + 100 = 8100; a third buffer beside it
        // would have made 13100.
        const auto loan = pool.borrow (8000);
        std::memset (loan->data(), 3, 8000);
        EXPECT_EQ (pool.heldBytes(), 8100u);
    }
    // With the large one lent, a loan the small one cannot hold grows the small one.
    const auto held = pool.borrow (8000);
    const auto extra = pool.borrow (200);
    EXPECT_NE (extra->data(), held->data());
    EXPECT_EQ (pool.heldBytes(), 8200u) << "the small one grew to 200";
}

TEST (PaintPixelPoolTest, ALoanOfNothingThrowsAndLeavesThePoolAsItWas)
{
    PaintPixelPool pool;
    {
        // Leaves one free buffer of 64 bytes, so the failed loan has something in the pool it
        // could wrongly change.
        const auto kept = pool.borrow (64);
    }
    EXPECT_THROW (pool.borrow (0), std::bad_alloc);
    EXPECT_EQ (pool.heldBytes(), 64u);
}

TEST (PaintPixelPoolTest, TheProcessHasOnePoolWhileAnybodyHoldsIt)
{
    const auto first = PaintPixelPool::getShared();
    const auto second = PaintPixelPool::getShared();
    EXPECT_EQ (first, second);
}
} // namespace
