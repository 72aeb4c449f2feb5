/*
 * Pins down a ring buffer that stores every sample twice, at p and at p + length, so that a held
 * window can be read in one run even when it crosses the end. Writes advance writePosition and
 * fillLevel, and consume moves readPosition after them. The last constructor argument picks the
 * mode: false refuses a block that does not fit, true overwrites and stays full.
 */
#include "dsp/TWKRingBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Copies both halves of a channel, 2 * length samples, so a test can compare a position with its
// mirror; length 8 gives indices 0 to 15.
std::vector<float> ringContents (const TWKRingBuffers& ring, std::uint32_t channel)
{
    const float* data = ring.rings[channel].data();
    return std::vector<float> (data, data + 2 * ring.length);
}
} // namespace

TEST (TWKRingBuffers, AWriteAcrossTheEndLandsMirroredAndWrapped)
{
    TWKRingBuffers ring (1, 8, false);
    const std::vector<float> six { 1, 2, 3, 4, 5, 6 };
    const float* sixChannels[] = { six.data() };
    ASSERT_TRUE (ring.readWrite (sixChannels, 0, 6));
    ring.consume (6); // writePosition 6, nothing held
    ASSERT_EQ (ring.writePosition, 6u);

    const std::vector<float> four { 10, 11, 12, 13 };
    const float* fourChannels[] = { four.data() };
    ASSERT_TRUE (ring.readWrite (fourChannels, 0, 4));

    const auto contents = ringContents (ring, 0);
    // The write starts at 6 in a ring of 8: 10 and 11 land at 6 and 7 with mirrors at 14 and 15,
    // then 12 and 13 wrap to 0 and 1 with mirrors at 8 and 9. The next write position is (6 + 4) %
    // 8 = 2.
    EXPECT_EQ (contents[6], 10);
    EXPECT_EQ (contents[7], 11);
    EXPECT_EQ (contents[8], 12);
    EXPECT_EQ (contents[9], 13);
    EXPECT_EQ (contents[14], 10);
    EXPECT_EQ (contents[15], 11);
    EXPECT_EQ (contents[0], 12);
    EXPECT_EQ (contents[1], 13);
    EXPECT_EQ (ring.writePosition, 2u);
    EXPECT_EQ (ring.lastWriteStart, 6u);
    EXPECT_EQ (ring.fillLevel, 4u);

    // Every held window is contiguous from the read position.
    EXPECT_EQ (std::vector<float> (contents.begin() + ring.readPosition, contents.begin() + ring.readPosition + 4), four);
}

TEST (TWKRingBuffers, KeepsEveryPositionMirroredAcrossManyUnevenWrites)
{
    TWKRingBuffers ring (2, 13, true);
    std::vector<float> left (7), right (7);
    const float* channels[] = { left.data(), right.data() };
    float next = 1.0f;

    // From 0 the write position goes 5, 12, 12, 0, 6, 9, 3, so the run covers a full-length write,
    // one ending exactly on the end and two that wrap partway.
    for (const std::uint32_t n : { 5u, 7u, 13u, 1u, 6u, 3u, 7u })
    {
        for (std::uint32_t i = 0; i < 7; ++i)
        {
            left[i] = next + static_cast<float> (i);
            right[i] = -left[i];
        }
        next += static_cast<float> (n);

        // The source vectors hold 7 samples, so the 13-sample block has to come from writeValue;
        // readWrite would read past them.
        if (n > 7)
            ASSERT_TRUE (ring.writeValue (n, 0.5f));
        else
            ASSERT_TRUE (ring.readWrite (channels, 0, n));

        EXPECT_EQ (ring.fillLevel, 13u) << "overwrite mode stays full";
        EXPECT_EQ (ring.readPosition, ring.writePosition);
        for (std::uint32_t c = 0; c < 2; ++c)
        {
            const auto contents = ringContents (ring, c);
            for (std::uint32_t p = 0; p < 13; ++p)
                ASSERT_EQ (contents[p], contents[p + 13]) << "channel " << c << " position " << p;
        }
    }
}

TEST (TWKRingBuffers, FifoModeRefusesABlockThatDoesNotFit)
{
    TWKRingBuffers ring (1, 8, false);
    EXPECT_TRUE (ring.writeValue (6, 1.0f));
    EXPECT_FALSE (ring.writeValue (3, 2.0f));
    EXPECT_EQ (ring.fillLevel, 6u);
    EXPECT_EQ (ring.writePosition, 6u);

    // Asking for more than is held takes just the 6 held samples, so readPosition stops at
    // writePosition. The next write of 8 then fills the whole ring from position 6.
    ring.consume (100);
    EXPECT_EQ (ring.fillLevel, 0u);
    EXPECT_EQ (ring.readPosition, 6u);
    EXPECT_TRUE (ring.writeValue (8, 2.0f));
    EXPECT_FALSE (ring.writeValue (9, 2.0f));
}

TEST (TWKRingBuffers, ResetEmptiesAFifoAndRefillsAnOverwriteRingWithZeros)
{
    TWKRingBuffers fifo (1, 4, false);
    TWKRingBuffers overwrite (1, 4, true);
    fifo.writeValue (3, 9.0f);
    overwrite.writeValue (3, 9.0f);

    fifo.reset();
    overwrite.reset();

    EXPECT_EQ (fifo.fillLevel, 0u);
    // An overwrite ring counts as full even after reset, so its 4 zeros are readable history,
    // while the FIFO holds nothing.
    EXPECT_EQ (overwrite.fillLevel, 4u);
    EXPECT_EQ (overwrite.writePosition, 0u);
    for (const float sample : ringContents (overwrite, 0))
        EXPECT_EQ (sample, 0.0f);
}

TEST (TWKRingBuffers, AZeroLengthRingAcceptsNothingAndDoesNotDivideByZero)
{
    TWKRingBuffers ring (1, 0, true);
    EXPECT_FALSE (ring.writeValue (1, 1.0f));
    ring.consume (5);
    EXPECT_TRUE (ring.writeValue (0, 1.0f));
}
