/*
 * Feeds a counting signal through a multichannel delay line and checks which past samples come
 * back. Each block is written first and read afterwards, so a delay of 0 returns the block just
 * written and a delay of 16 starts 16 samples before it. Because sample values are their own
 * one-based positions, an expected value can be worked out from its index. Separate tests cover
 * modulated reads from a plain array and a delay constructed without a size.
 */
#include "dsp/TWKDelay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
/** A ring of 64 fed with blocks of 48 and read 16 samples late. */
class TWKDelayOfSixteen : public ::testing::Test
{
protected:
    static constexpr std::uint32_t blockSize = 48;
    static constexpr std::uint32_t delaySamples = 16;

    TWKDelayOfSixteen()
    {
        // The buffers get their channel count at construction but their sample storage only here,
        // before any test writes to them.
        input.allocate (blockSize);
        output.allocate (blockSize);
    }

    /** Runs numBlocks blocks of a counting signal (channel 1 negated) and
        returns everything read from channel c. */
    std::vector<float> run (std::uint32_t numBlocks, std::uint32_t channel)
    {
        std::vector<float> read;
        for (std::uint32_t block = 0; block < numBlocks; ++block)
        {
            for (std::uint32_t i = 0; i < blockSize; ++i)
            {
                // The counter is a member, so the signal continues across calls of run; a test
                // that needs it to start at 1 again must reset it.
                input[0][i] = ++counter;
                input[1][i] = -counter;
            }
            // The write has to come before the read; in the other order the output would be a
            // whole block older.
            delay.write (input, blockSize);
            delay.read (delaySamples, output, blockSize);
            read.insert (read.end(), output[channel], output[channel] + blockSize);
        }
        return read;
    }

    TWKDelay<float> delay { 2, blockSize, delaySamples };
    TWKMultiBuffer<float> input { 2 };
    TWKMultiBuffer<float> output { 2 };
    float counter = 0.0f;
};
} // namespace

TEST_F (TWKDelayOfSixteen, ReturnsTheInputSixteenSamplesLateStartingWithZeros)
{
    // 48 + 16 = 64: a read of one block at the full delay reaches back over the entire ring.
    ASSERT_EQ (delay.ring->length, 64u);

    // clear and the counter reset make the second pass independent of the first, so its leading 16
    // samples are zeros again.
    for (const std::uint32_t channel : { 0u, 1u })
    {
        counter = 0.0f;
        delay.clear();
        // Five blocks are 240 samples, enough to go round the ring of 64 more than three times and
        // exercise the wrap.
        const auto read = run (5, channel);
        const float sign = channel == 0 ? 1.0f : -1.0f;

        for (std::uint32_t i = 0; i < read.size(); ++i)
        {
            // The first written value is 1, so read[16] is 1 and read[239] is 224.
            const float expected = i < delaySamples ? 0.0f : sign * static_cast<float> (i - delaySamples + 1);
            ASSERT_EQ (read[i], expected) << "channel " << channel << " sample " << i;
        }
    }
}

TEST_F (TWKDelayOfSixteen, FillWithMakesTheWholeHistoryThatValue)
{
    delay.fillWith (0.25f);
    const auto read = run (1, 0);
    for (std::uint32_t i = 0; i < delaySamples; ++i)
        EXPECT_EQ (read[i], 0.25f);
    // The first sample written after the fill appears exactly 16 samples later.
    EXPECT_EQ (read[delaySamples], 1.0f);
}

TEST_F (TWKDelayOfSixteen, PerChannelDelaysAndTheSingleChannelFormsReadTheSameHistory)
{
    // After two blocks the latest one holds 49 to 96. A delay of 16 therefore starts at 33,
    // negated in channel 1.
    run (2, 0);

    delay.read (std::vector<std::uint32_t> { 0, 16 }, output, blockSize);
    EXPECT_EQ (output[0][0], 49.0f) << "delay 0 reads the most recent write itself";
    EXPECT_EQ (output[1][0], -33.0f);

    std::vector<float> single (blockSize);
    delay.read (delaySamples, single.data(), blockSize);
    EXPECT_EQ (single[0], 33.0f);
}

TEST (TWKDelay, ModulatedReadIndexesTheSourceByTruncatedPositions)
{
    TWKDelay<float> delay (1, 4, 4);
    // The largest position used below is 6.5, inside the eight elements; changed modulation values
    // must stay within that range too.
    const float source[] = { 10, 11, 12, 13, 14, 15, 16, 17 };
    const float modulation[] = { 0.0f, 0.5f, 1.9f, -1.5f };
    float destination[4] = {};

    delay.readModulated (2.0f, source, modulation, destination, 4);

    // i - modulation[i] + 2: 2, 2.5, 2.1, 6.5
    EXPECT_EQ (destination[0], 12.0f);
    EXPECT_EQ (destination[1], 12.0f);
    // Rounding to nearest would turn 6.5 into index 7 and give 17, so the next value tells
    // truncation from rounding.
    EXPECT_EQ (destination[2], 12.0f);
    EXPECT_EQ (destination[3], 16.0f);
}

TEST (TWKDelay, AnEmptyDelayIgnoresEverything)
{
    // Constructed without channels or a block size, so every call below has to return without
    // touching a ring or the buffer.
    TWKDelay<float> delay;
    TWKMultiBuffer<float> buffer (1);
    buffer.allocate (4);
    delay.clear();
    delay.write (buffer, 4);
    delay.read (0, buffer, 4);
    delay.fillWith (1.0f);
    EXPECT_EQ (buffer[0][0], 0.0f);
}
