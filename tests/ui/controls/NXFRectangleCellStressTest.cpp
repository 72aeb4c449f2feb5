/*
 * Runs one writer thread against a reader that polls the same cell until the writer reports done,
 * then tries the cell's conditional exchange with no other thread left.
 */
#include "ui/controls/NXFRectangleCell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using juce::NXFRectangleCell;

// One thread writes rectangles whose four fields are equal; the other never
// reads a mix of two writes.
TEST (NXFRectangleCellStressTest, AReaderNeverSeesATornRectangle)
{
    NXFRectangleCell cell;
    std::atomic<bool> done { false };
    constexpr int writes = 200000;

    std::thread writer ([&] {
        for (int i = 1; i <= writes; ++i)
        {
            // A float holds whole numbers exactly up to 16777216, so all 200000 values stay
            // distinct.
            const float f = static_cast<float> (i);
            cell.store ({ f, f, f, f });
        }
        done.store (true);
    });

    int torn = 0;
    float last = 0.0f;
    bool backwards = false;
    while (! done.load())
    {
        const auto v = cell.load();
        torn += (v.x != v.y || v.y != v.width || v.width != v.height) ? 1 : 0;
        // Reading the same value twice is fine, as the reader may poll between two stores.
        backwards = backwards || v.x < last;
        last = v.x;
    }
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_FALSE (backwards);
    EXPECT_EQ (cell.load().x, static_cast<float> (writes));

    NXFRectangleCell::Value expected = cell.load();
    EXPECT_TRUE (cell.exchangeIfEqual (expected, { 1, 2, 3, 4 }));
    // The cell now holds 1, 2, 3, 4, so the old expectation fails and is overwritten with the
    // current contents.
    EXPECT_FALSE (cell.exchangeIfEqual (expected, { 5, 6, 7, 8 }));
    EXPECT_EQ (expected, (NXFRectangleCell::Value { 1, 2, 3, 4 }));
}
} // namespace
