/*
 * Compares a partitioned convolver that works in place with direct convolution in double
 * precision. The filter is cut into partitions of 128 taps, and those below a level floor are
 * marked inactive. The helpers cut a stream into calls of many sizes and join the outputs again;
 * the result must match the reference sample for sample, since added latency or a dependence on
 * the call sizes would show as an error. A convolver keeps its history between calls until it is
 * reset.
 */
#include "dsp/TWKPartitionedConvolver.h"

#include "dsp/TWKMultiBuffer.h"
#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
using Samples = std::vector<float>;

// y[k] = Σ taps[m] · x[k − m] in double precision, the first sample aligned
// with the first input sample: any latency shows as a mismatch.
std::vector<double> referenceConvolution (const Samples& input, const Samples& taps)
{
    std::vector<double> output (input.size(), 0.0);
    for (std::size_t k = 0; k < input.size(); ++k)
    {
        // At sample k only k + 1 inputs exist, so the sum stops there and the input before the
        // start counts as silence; the limit also keeps k - m from wrapping below zero.
        const std::size_t numTerms = std::min (taps.size(), k + 1);
        double sum = 0.0;
        for (std::size_t m = 0; m < numTerms; ++m)
            sum += static_cast<double> (taps[m]) * input[k - m];
        output[k] = sum;
    }
    return output;
}

// Runs every channel's input through the convolver in calls of the sizes the
// splitter hands out (wrapping round its list) and returns the outputs.
std::vector<Samples> runInCalls (TWKPartitionedConvolver& convolver, const std::vector<Samples>& inputs,
                                const std::vector<std::uint32_t>& callSizes)
{
    const auto numChannels = static_cast<std::uint32_t> (inputs.size());
    const std::uint32_t largestCall = *std::max_element (callSizes.begin(), callSizes.end());
    TWKMultiBuffer<float> io (numChannels);
    io.allocate (largestCall);

    std::vector<Samples> outputs (numChannels, Samples (inputs[0].size()));
    std::size_t position = 0;
    for (std::size_t call = 0; position < inputs[0].size(); ++call)
    {
        // The last call is cut to what is left: 3000 frames in calls of 77 make 38 full calls and
        // one of 74. A list holding nothing but zeros would never advance the position.
        const auto n = static_cast<std::uint32_t> (std::min<std::size_t> (callSizes[call % callSizes.size()], inputs[0].size() - position));
        for (std::uint32_t c = 0; c < numChannels; ++c)
            std::copy_n (inputs[c].begin() + static_cast<long> (position), n, io[c]);
        // Input and output share the buffer, so the results must be copied out before the next
        // call overwrites them.
        convolver.process (io, n);
        for (std::uint32_t c = 0; c < numChannels; ++c)
            std::copy_n (io[c], n, outputs[c].begin() + static_cast<long> (position));
        position += n;
    }
    return outputs;
}

// Largest deviation relative to the reference's peak.
double relativeError (const Samples& output, const std::vector<double>& reference)
{
    double peak = 0.0;
    double worst = 0.0;
    for (std::size_t k = 0; k < reference.size(); ++k)
    {
        peak = std::max (peak, std::fabs (reference[k]));
        worst = std::max (worst, std::fabs (output[k] - reference[k]));
    }
    // A silent reference has no peak to divide by, so the absolute error is returned.
    return peak > 0.0 ? worst / peak : worst;
}

std::vector<std::uint32_t> randomSizes (std::uint32_t seed, std::uint32_t smallest, std::uint32_t largest, std::size_t count)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<std::uint32_t> size (smallest, largest);
    std::vector<std::uint32_t> sizes (count);
    for (auto& s : sizes)
        s = size (generator);
    return sizes;
}

// Random sizes, of which every other one is a whole number of blocks, so
// runs aligned to 128 meet the FFT path and others the time-domain path.
std::vector<std::uint32_t> randomSizesWithAlignedRuns (std::uint32_t seed)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<std::uint32_t> any (1, 1000);
    std::uniform_int_distribution<std::uint32_t> blocks (1, 7);
    std::vector<std::uint32_t> sizes;
    for (int i = 0; i < 60; ++i)
    {
        // A multiple of 128 keeps the stream's offset within a block: if this call leaves it 44
        // samples in, as a first call of 300 does, the three calls after it start at that offset
        // as well.
        sizes.push_back (any (generator));
        for (int j = 0; j < 3; ++j)
            sizes.push_back (128 * blocks (generator));
    }
    return sizes;
}

struct SplitCase
{
    std::string name;
    std::vector<std::uint32_t> callSizes;
};

const std::vector<SplitCase>& splitCases()
{
    static const std::vector<SplitCase> cases {
        { "random sizes 1 to 1000", randomSizes (11, 1, 1000, 200) },
        { "random sizes with runs aligned to 128", randomSizesWithAlignedRuns (12) },
        { "whole blocks of 128", { 128 } },
        { "large blocks of 512", { 512 } },
        { "small odd sizes", randomSizes (13, 1, 40, 500) },
        { "sizes around one block", randomSizes (14, 100, 160, 200) },
    };
    return cases;
}
} // namespace

TEST (TWKPartitionedConvolver, MatchesDirectConvolutionWithoutLatencyForAnySplitIntoCalls)
{
    // Three channels: a pair through the two-channel kernel and one alone.
    const Samples taps = uniformNoise<float> (4096, 1);
    const std::vector<Samples> inputs { uniformNoise<float> (24000, 2), uniformNoise<float> (24000, 3), uniformNoise<float> (24000, 4) };
    // The references depend only on input and taps, so they are worked out once, outside the loop
    // over splits; each costs about 90 million products.
    std::vector<std::vector<double>> references;
    for (const auto& input : inputs)
        references.push_back (referenceConvolution (input, taps));

    for (const auto& split : splitCases())
    {
        // A new convolver for each split keeps the history of one run out of the next.
        TWKPartitionedConvolver convolver (3, 4096);
        convolver.loadFilter (taps.data(), 4096, -144.4944f);
        ASSERT_EQ (convolver.getNumPartitions(), 32u);

        const auto outputs = runInCalls (convolver, inputs, split.callSizes);
        for (std::size_t c = 0; c < inputs.size(); ++c)
            EXPECT_LT (relativeError (outputs[c], references[c]), 1e-5) << split.name << ", channel " << c;
    }
}

TEST (TWKPartitionedConvolver, AnImpulseAnywhereYieldsTheTapsFromTheSameSample)
{
    const Samples taps = uniformNoise<float> (1024, 5);
    // These positions are the first sample, the last of a block, the first of the next and two
    // inside blocks: 1001 is 7 * 128 + 105.
    for (const std::uint32_t impulseAt : { 0u, 127u, 128u, 300u, 1001u })
    {
        for (const auto& split : splitCases())
        {
            TWKPartitionedConvolver convolver (1, 1024);
            convolver.loadFilter (taps.data(), 1024, -144.4944f);

            // 3000 samples hold the whole response even for the latest impulse, which ends at 1001
            // + 1024 = 2025.
            Samples impulse (3000, 0.0f);
            impulse[impulseAt] = 1.0f;
            const Samples output = runInCalls (convolver, { impulse }, split.callSizes)[0];

            double worst = 0.0;
            for (std::size_t k = 0; k < output.size(); ++k)
            {
                // Samples before the impulse must be zero as well, so output that arrives early
                // counts as an error.
                const bool inResponse = k >= impulseAt && k - impulseAt < taps.size();
                const double expected = inResponse ? taps[k - impulseAt] : 0.0;
                worst = std::max (worst, std::fabs (output[k] - expected));
            }
            EXPECT_LT (worst, 1e-5) << split.name << ", impulse at " << impulseAt;
        }
    }
}

TEST (TWKPartitionedConvolver, PartitionsBelowTheFloorAreSkippedAndContributeNothing)
{
    Samples taps = uniformNoise<float> (4096, 6);
    // Taps 0 to 1023 fill the first 1024 / 128 = 8 partitions; the other 24 are all zero.
    std::fill (taps.begin() + 1024, taps.end(), 0.0f);

    TWKPartitionedConvolver convolver (1, 4096);
    convolver.loadFilter (taps.data(), 4096, -144.4944f);
    for (std::uint32_t p = 0; p < convolver.getNumPartitions(); ++p)
        EXPECT_EQ (convolver.isPartitionActive (p), p < 8) << "partition " << p;

    // 6000 samples outlast the 4096 taps, so the input reaches even the last partition's share of
    // the filter.
    const Samples input = uniformNoise<float> (6000, 7);
    const Samples output = runInCalls (convolver, { input }, randomSizes (15, 1, 300, 100))[0];
    EXPECT_LT (relativeError (output, referenceConvolution (input, taps)), 1e-5);
}

TEST (TWKPartitionedConvolver, AFloorAboveTheTapsSkipsQuietPartitions)
{
    // Partition 2 is 60 dB below the loud first one: a -40 dB floor drops it.
    Samples taps (512, 0.0f);
    taps[0] = 1.0f;
    // Tap 300 lies in partition 300 / 128 = 2, which is thus quiet but not empty; partitions 1 and
    // 3 hold only zeros.
    taps[300] = 1e-3f / 128.0f;
    TWKPartitionedConvolver convolver (1, 512);
    convolver.loadFilter (taps.data(), 512, -40.0f);
    EXPECT_TRUE (convolver.isPartitionActive (0));
    EXPECT_FALSE (convolver.isPartitionActive (1));
    EXPECT_FALSE (convolver.isPartitionActive (2));
    EXPECT_FALSE (convolver.isPartitionActive (3));
}

TEST (TWKPartitionedConvolver, FiltersShorterThanTwoPartitionsOrNotAWholeNumberOfThem)
{
    // Lengths of 1 and 100 would fit in one partition and still get two; 700 is 5 * 128 + 60, so
    // it ends in a partly filled partition.
    for (const std::uint32_t length : { 1u, 100u, 200u, 256u, 700u })
    {
        const Samples taps = uniformNoise<float> (length, 20 + length);
        TWKPartitionedConvolver convolver (1, length);
        EXPECT_GE (convolver.getNumPartitions(), 2u);
        convolver.loadFilter (taps.data(), length, -144.4944f);

        const Samples input = uniformNoise<float> (4000, 8);
        const Samples output = runInCalls (convolver, { input }, randomSizes (16, 1, 400, 100))[0];
        EXPECT_LT (relativeError (output, referenceConvolution (input, taps)), 1e-5) << length << " taps";
    }
}

TEST (TWKPartitionedConvolver, AfterResetTheOutputDependsOnlyOnLaterInput)
{
    const Samples taps = uniformNoise<float> (2048, 9);
    const Samples before = uniformNoise<float> (5000, 10);
    const Samples after = uniformNoise<float> (5000, 11);
    const auto sizes = randomSizes (17, 1, 500, 100);

    // Stop mid-block with far work pending, so reset has state to clear.
    TWKPartitionedConvolver convolver (1, 2048);
    convolver.loadFilter (taps.data(), 2048, -144.4944f);
    // 4321 is 33 * 128 + 97, so the reset comes 97 samples into a block.
    runInCalls (convolver, { Samples (before.begin(), before.begin() + 4321) }, sizes);
    convolver.reset();
    // Reset clears the stream but keeps the loaded filter.
    EXPECT_FALSE (convolver.isBypassed());

    const Samples output = runInCalls (convolver, { after }, sizes)[0];
    EXPECT_LT (relativeError (output, referenceConvolution (after, taps)), 1e-5);
}

TEST (TWKPartitionedConvolver, IsBypassedUntilAFilterIsLoaded)
{
    TWKPartitionedConvolver convolver (2, 1024);
    EXPECT_TRUE (convolver.isBypassed());
    // Reset alone must not end the bypass, which lasts until taps are loaded.
    convolver.reset();
    EXPECT_TRUE (convolver.isBypassed());

    const Samples taps = uniformNoise<float> (1024, 12);
    convolver.loadFilter (taps.data(), 1024, -144.4944f);
    EXPECT_FALSE (convolver.isBypassed());
}

TEST (TWKPartitionedConvolver, ACallOfNoFramesChangesNoSample)
{
    const Samples taps = uniformNoise<float> (1024, 13);
    TWKPartitionedConvolver convolver (1, 1024);
    convolver.loadFilter (taps.data(), 1024, -144.4944f);

    TWKMultiBuffer<float> io (1);
    io.allocate (16);
    std::fill_n (io[0], 16, 0.5f);
    convolver.process (io, 0);
    EXPECT_TRUE (std::all_of (io[0], io[0] + 16, [] (float x) { return x == 0.5f; }));

    // ... and leaves the stream where it was.
    const Samples input = uniformNoise<float> (3000, 14);
    // The same convolver goes on without a reset: had the empty call disturbed its stream, this
    // output would no longer match the reference.
    const Samples output = runInCalls (convolver, { input }, { 77 })[0];
    EXPECT_LT (relativeError (output, referenceConvolution (input, taps)), 1e-5);
}
