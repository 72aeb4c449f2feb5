/*
 * Checks a time-domain convolver that filters a buffer in place. A new one passes its input
 * through; with random taps written into its kernel, its output is compared with a plain
 * double-precision convolution sum. The input is fed in calls of uneven length, so the result is
 * right only if the convolver carries its input history from one call to the next.
 */
#include "dsp/TWKDirectConvolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

TEST (TWKDirectConvolver, PassesTheSignalUnchangedUntilTapsAreWritten)
{
    // The second channel carries the negated signal, which would reveal channels being swapped or
    // mixed.
    TWKDirectConvolver convolver (2, 64, 32);
    EXPECT_TRUE (convolver.kernel->isIdentity);

    TWKMultiBuffer<float> io (2);
    io.allocate (64);
    for (std::uint32_t k = 0; k < 64; ++k)
    {
        io[0][k] = static_cast<float> (k);
        io[1][k] = -static_cast<float> (k);
    }
    convolver.process (io, 64);
    for (std::uint32_t k = 0; k < 64; ++k)
    {
        EXPECT_EQ (io[0][k], static_cast<float> (k));
        EXPECT_EQ (io[1][k], -static_cast<float> (k));
    }
}

TEST (TWKDirectConvolver, MatchesConvolutionAcrossCallsOfAnySizeIncludingLongerThanItsBlock)
{
    constexpr std::uint32_t numTaps = 37;
    constexpr std::uint32_t blockSize = 50;
    // The fixed seed gives the same taps and input on every run.
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    TWKDirectConvolver convolver (1, blockSize, numTaps);
    for (std::uint32_t m = 0; m < numTaps; ++m)
        convolver.kernel->taps[m] = uniform (generator);
    // Writing the taps directly does not update this flag, so it has to be cleared by hand.
    convolver.kernel->isIdentity = false;

    std::vector<float> input (2000);
    for (auto& x : input)
        x = uniform (generator);

    TWKMultiBuffer<float> io (1);
    // Sized for the longest entry in callSizes; a larger entry needs a larger buffer.
    io.allocate (173);
    std::vector<float> output;
    const std::uint32_t callSizes[] = { 1, 49, 50, 51, 173, 7, 100 };
    for (std::size_t position = 0, call = 0; position < input.size(); ++call)
    {
        // The sizes add up to 431 per round, and the last call is cut to the samples left, here
        // 125 instead of 173.
        const auto n = static_cast<std::uint32_t> (std::min<std::size_t> (callSizes[call % 7], input.size() - position));
        std::copy_n (input.begin() + static_cast<long> (position), n, io[0]);
        convolver.process (io, n);
        output.insert (output.end(), io[0], io[0] + n);
        position += n;
    }

    for (std::size_t k = 0; k < input.size(); ++k)
    {
        double expected = 0.0;
        // Stopping at m <= k treats everything before the first sample as silence.
        for (std::size_t m = 0; m < numTaps && m <= k; ++m)
            expected += static_cast<double> (convolver.kernel->taps[m]) * input[k - m];
        ASSERT_NEAR (output[k], expected, 1e-5) << "sample " << k;
    }
}
