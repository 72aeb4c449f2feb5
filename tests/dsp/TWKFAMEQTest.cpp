/*
 * Runs an equaliser block by block on repeatable noise and compares the output with the input
 * times a known gain, which works because a flat curve designs to a single tap. The fixture
 * prepares the equaliser, sets a curve, runs blocks in place and measures the deviation; the tests
 * also read the equaliser's fields to follow its crossfade. The order of calls matters: the first
 * block after a prepare or reset takes a new curve at once, so a test that wants a crossfade runs
 * a block before it sets the curve.
 */
#include "dsp/TWKFAMEQ.h"

#include "dsp/TWKEasingFloat.h"
#include "dsp/TWKFIRDesigner.h"
#include "dsp/TWKFIRKernel.h"
#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double sixDbGain = 1.9952623149688795; // 10^(6/20)

/** A mono equaliser at 48 kHz for blocks of 512 frames (1024 taps: the
    product's size at this rate), fed with a fixed noise signal. */
class TWKFAMEQTest : public ::testing::Test
{
protected:
    // Half of the 1024 taps, so a linear-phase filter delays by exactly one block and its output
    // can be compared with the input of the block before.
    static constexpr std::uint32_t blockSize = 512;

    // Restarts the noise at sample 0, so rounds that call this again filter the same signal. A
    // test that needs a buffer longer than the prepared size must replace io afterwards.
    void prepare (unsigned fftSize = 1024, bool linearPhase = false, std::uint32_t preparedBlockSize = blockSize,
                  std::int32_t numChannels = 1)
    {
        eq.prepare (TWKAudioConfig { static_cast<std::int32_t> (preparedBlockSize), 48000.0, nullptr, numChannels },
                    fftSize, linearPhase, 1.0);
        io = TWKMultiBuffer<float> (static_cast<std::uint32_t> (numChannels));
        io.allocate (preparedBlockSize);
        sampleIndex = 0;
    }

    // Computes a sample from its index alone, with a generator seeded for that index, so the block
    // split cannot change the signal: sample 1000 is the same in blocks of 128 and of 1000.
    static float noise (std::uint64_t index)
    {
        std::mt19937 generator (static_cast<std::uint32_t> (index * 2654435761u + 17u));
        return std::uniform_real_distribution<float> (-0.5f, 0.5f) (generator);
    }

    /** Fills io with the next n noise samples (the same in every channel) and
        processes them; keeps the input in `input`. */
    bool runBlock (std::uint32_t n = blockSize)
    {
        input.resize (n);
        for (std::uint32_t i = 0; i < n; ++i)
            input[i] = noise (sampleIndex + i);
        for (std::uint32_t c = 0; c < io.numChannels; ++c)
            for (std::uint32_t i = 0; i < n; ++i)
                io[c][i] = input[i];
        sampleIndex += n;
        return eq.process (io, n);
    }

    // Call prepare first: the curve needs one gain per bin, and the number of bins follows from
    // the filter length, 512 for 1024 taps.
    void setFlatCurve (double gainDb)
    {
        std::vector<double> curve (eq.getNumBins(), gainDb);
        eq.setCurve (curve.data());
    }

    /** Largest deviation of the block from input x gain, relative to the
        largest input. */
    double deviationFromGain (double gain, std::uint32_t n = blockSize) const
    {
        double worst = 0.0;
        for (std::uint32_t i = 0; i < n; ++i)
            worst = std::max (worst, std::fabs (io[0][i] - gain * input[i]));
        // The divisor is the bound of the noise, not the peak of this block, so a limit of 2e-6
        // allows an absolute error of 1e-6.
        return worst / 0.5;
    }

    TWKFAMEQ<float, double> eq;
    TWKMultiBuffer<float> io { 1 };
    std::vector<float> input;
    std::uint64_t sampleIndex = 0;
};
} // namespace

// The ramp of 3600 samples advances by 512 per block. Seven blocks cover 3584, so it arrives in
// block 8, and block 9 is the first to run wholly at the end position.
TEST_F (TWKFAMEQTest, AFlatSixDecibelCurveCrossfadesInAndSwapsAtTheEndOfTheNinthBlock)
{
    prepare();
    EXPECT_FALSE (runBlock()); // block 0: the prepared identity, at once
    EXPECT_FALSE (eq.crossfading);
    EXPECT_TRUE (eq.currentIsIdentity);

    setFlatCurve (6.0);
    EXPECT_FALSE (eq.kernel->isIdentity);
    // With no crossfade running, setCurve designs at once, so the kernel can be read before the
    // next block. In minimum phase a flat curve puts its whole gain in tap 0.
    EXPECT_NEAR (eq.kernel->taps[0], sixDbGain, 1e-6);

    // Changes when the filter slots swap, so comparing with this value shows that the swap comes
    // at the end of the crossfade, not at its start.
    const bool slotBefore = eq.useA;
    for (int block = 1; block <= 9; ++block)
    {
        EXPECT_TRUE (runBlock()) << "block " << block;
        if (block == 1)
        {
            // 75 ms at 48 kHz.
            EXPECT_EQ (eq.crossfade->rampLength, 3600u);
            // Each path carries its weight: (1 - r) of the old filter (unity)
            // and r of the new one, split into square roots around the filters.
            const float* r = eq.crossfade->getBuffer();
            for (std::uint32_t i = 0; i < blockSize; i += 101)
                EXPECT_NEAR (io[0][i], ((1.0 - r[i]) + r[i] * sixDbGain) * input[i], 2e-6) << "sample " << i;
        }
        if (block == 8)
        {
            // The 3600th sample of the ramp is sample 15 of block 8.
            EXPECT_LT (eq.crossfade->getBuffer()[14], 1.0f);
            EXPECT_EQ (eq.crossfade->getBuffer()[15], 1.0f);
            EXPECT_TRUE (eq.crossfade->isMoving());
        }
        if (block < 9)
        {
            EXPECT_TRUE (eq.crossfading) << "block " << block;
            EXPECT_EQ (eq.useA, slotBefore) << "block " << block;
        }
    }

    // Block 9 is the first after which the position no longer moves.
    EXPECT_FALSE (eq.crossfading);
    EXPECT_NE (eq.useA, slotBefore);

    for (int block = 10; block < 13; ++block)
    {
        EXPECT_TRUE (runBlock());
        EXPECT_LT (deviationFromGain (sixDbGain), 2e-6) << "block " << block;
    }
    EXPECT_NEAR (io[0][100] / input[100], 1.9953, 5e-5);
}

TEST_F (TWKFAMEQTest, AFlatCurveBypassesTheChannelOnceItsCrossfadeEnds)
{
    for (const bool useNull : { false, true })
    {
        prepare();
        setFlatCurve (6.0);
        runBlock(); // switches at once: first block
        ASSERT_FALSE (eq.crossfading);

        if (useNull)
            eq.setCurve (nullptr);
        else
            setFlatCurve (0.0);
        EXPECT_TRUE (eq.kernel->isIdentity);

        // The crossfade to flat still filters, so runBlock returns true until it ends. That takes
        // nine blocks; the limit of 20, counted from prepare, stops the loop if the bypass does
        // not come.
        while (runBlock())
            ASSERT_LT (sampleIndex, 20u * blockSize) << "never bypassed";

        // The returned false means the samples were left exactly as they were.
        for (std::uint32_t i = 0; i < blockSize; ++i)
            ASSERT_EQ (io[0][i], input[i]);
        EXPECT_FALSE (eq.crossfading);
        EXPECT_TRUE (eq.currentIsIdentity);
    }
}

// passesUntouched answers for the next block before it runs, so it must be false while anything is
// still to come: a first block, a waiting design or curve, or a running crossfade.
TEST_F (TWKFAMEQTest, PassesUntouchedOnlyWhenSettledOnAMinimumPhaseIdentity)
{
    prepare();
    EXPECT_FALSE (eq.passesUntouched()) << "the prepared identity is still to be loaded";
    EXPECT_FALSE (runBlock());
    EXPECT_TRUE (eq.passesUntouched());

    setFlatCurve (6.0);
    EXPECT_FALSE (eq.passesUntouched()) << "a design waits";
    runBlock();
    ASSERT_TRUE (eq.crossfading);
    EXPECT_FALSE (eq.passesUntouched());
    setFlatCurve (0.0);
    EXPECT_FALSE (eq.passesUntouched()) << "a curve waits for the crossfade";

    // Two crossfades follow one another here, the rest of the one to 6 dB and then the one to 0
    // dB, hence the higher limit.
    while (runBlock())
        ASSERT_LT (sampleIndex, 40u * blockSize) << "never bypassed";
    EXPECT_TRUE (eq.passesUntouched());
    eq.reset();
    EXPECT_FALSE (eq.passesUntouched()) << "the first block after a reset";

    prepare (1024, true);
    runBlock();
    EXPECT_FALSE (eq.passesUntouched()) << "linear phase delays even the identity";
}

// The two gains enclose the limit below which a bin counts as flat, one on each side of zero
// because the size decides, not the sign. A gain of 1e-6 dB is a factor of about 1 + 1.15e-7,
// close to the smallest step a float can take above 1.
TEST_F (TWKFAMEQTest, TinyGainsCountAsFlat)
{
    prepare();
    setFlatCurve (9e-7);
    EXPECT_TRUE (eq.kernel->isIdentity);
    setFlatCurve (-1.1e-6);
    EXPECT_FALSE (eq.kernel->isIdentity);
}

TEST_F (TWKFAMEQTest, ACurveSetBeforeTheFirstProcessSwitchesInWithoutCrossfade)
{
    prepare();
    setFlatCurve (6.0);
    EXPECT_TRUE (runBlock());
    EXPECT_FALSE (eq.crossfading);
    EXPECT_LT (deviationFromGain (sixDbGain), 2e-6);
}

TEST_F (TWKFAMEQTest, AfterAResetTheFirstCurveAppliesAtOnceAndLaterCurvesCrossfade)
{
    prepare();
    runBlock();
    setFlatCurve (6.0);
    for (int block = 0; block < 12; ++block)
        runBlock();
    ASSERT_FALSE (eq.crossfading);

    eq.reset();
    EXPECT_TRUE (eq.firstBlock);
    setFlatCurve (-6.0);
    EXPECT_TRUE (runBlock());
    EXPECT_FALSE (eq.crossfading);
    EXPECT_LT (deviationFromGain (1.0 / sixDbGain), 2e-6);

    setFlatCurve (6.0);
    runBlock();
    EXPECT_TRUE (eq.crossfading);
}

TEST_F (TWKFAMEQTest, CurvesSetDuringACrossfadeWaitAndOnlyTheLatestIsUsed)
{
    prepare();
    runBlock();
    setFlatCurve (6.0);
    runBlock();
    ASSERT_TRUE (eq.crossfading);

    setFlatCurve (3.0);
    setFlatCurve (-6.0);
    setFlatCurve (12.0);
    EXPECT_TRUE (eq.curvePending);
    // Nothing was designed yet: the kernel still holds the +6 dB design.
    EXPECT_NEAR (eq.kernel->taps[0], sixDbGain, 1e-6);

    int crossfadeStarts = 0;
    // Starts as true because a crossfade is already running, so that one is not counted. Only the
    // start for 12 dB remains; playing all three waiting curves would give 3.
    bool wasCrossfading = true;
    for (int block = 0; block < 40; ++block)
    {
        runBlock();
        if (eq.crossfading && ! wasCrossfading)
            ++crossfadeStarts;
        wasCrossfading = eq.crossfading;
    }
    EXPECT_EQ (crossfadeStarts, 1);
    EXPECT_FALSE (eq.curvePending);
    // The limit is twice the usual one because the gain, about 3.98, is twice that of 6 dB and
    // rounding errors grow with it.
    EXPECT_LT (deviationFromGain (std::pow (10.0, 12.0 / 20.0)), 4e-6);
}

TEST_F (TWKFAMEQTest, AZeroCrossfadeTimeSwitchesWithinOneBlock)
{
    prepare();
    runBlock();
    eq.setCrossfadeTime (0.0);
    setFlatCurve (6.0);
    EXPECT_TRUE (runBlock());
    EXPECT_FALSE (eq.crossfading);
    EXPECT_LT (deviationFromGain (sixDbGain), 2e-6);
}

TEST_F (TWKFAMEQTest, ACrossfadeTimeSetsTheRampLength)
{
    prepare();
    runBlock();
    eq.setCrossfadeTime (10.0);
    setFlatCurve (6.0);
    runBlock();
    EXPECT_EQ (eq.crossfade->rampLength, 480u);

    // Negative times switch at once rather than never arriving.
    eq.setCrossfadeTime (-5.0);
    EXPECT_TRUE (std::isinf (eq.crossfade->maxSlope));
}

TEST_F (TWKFAMEQTest, AResetDuringACrossfadeKeepsItRunningAndClearsTheHistory)
{
    prepare();
    runBlock();
    setFlatCurve (6.0);
    runBlock();
    runBlock();
    ASSERT_TRUE (eq.crossfading);
    // Kept to show that the reset neither restarts the ramp nor ends it: the next block must go on
    // from here by exactly 512 samples.
    const std::uint32_t position = eq.crossfade->rampPosition;

    eq.reset();
    EXPECT_TRUE (eq.crossfading);

    // Silence in: after the reset nothing of the earlier noise rings on.
    for (std::uint32_t i = 0; i < blockSize; ++i)
        io[0][i] = 0.0f;
    EXPECT_TRUE (eq.process (io, blockSize));
    EXPECT_EQ (eq.crossfade->rampPosition, position + blockSize);
    for (std::uint32_t i = 0; i < blockSize; ++i)
        ASSERT_EQ (io[0][i], 0.0f);
}

// The single tap of the prepared identity lies at 1024 / 2 = 512. The equaliser therefore delays
// even with no curve set, and process returns true because it changes the samples.
TEST_F (TWKFAMEQTest, AFlatCurveInLinearPhaseDelaysByHalfTheLength)
{
    prepare (1024, true);
    EXPECT_TRUE (runBlock());
    const std::vector<float> first = input;
    EXPECT_TRUE (runBlock());
    for (std::uint32_t i = 0; i < blockSize; ++i)
        ASSERT_NEAR (io[0][i], first[i], 1e-6) << "sample " << i; // 512 samples late
}

TEST_F (TWKFAMEQTest, ALinearPhaseCrossfadeWaitsForTheDelayedPositionToSettle)
{
    prepare (1024, true);
    runBlock();
    setFlatCurve (6.0);
    // Counts the blocks that end with the crossfade still running. The tenth block ends it and
    // leaves the loop uncounted, so a count of 9 stands for ten blocks.
    int crossfadingBlocks = 0;
    while (runBlock() && eq.crossfading)
        ASSERT_LT (++crossfadingBlocks, 40);
    // Nine blocks as in minimum phase, then one more for the delayed
    // position (512 samples) to reach 1.
    EXPECT_EQ (crossfadingBlocks, 9);

    // An even-length full window peaks just off its centre tap, which keeps
    // 0.99999 of the gain.
    std::vector<float> previous = input;
    runBlock();
    for (std::uint32_t i = 0; i < blockSize; ++i)
        ASSERT_NEAR (io[0][i], sixDbGain * previous[i], 2e-5) << "sample " << i;
}

// Only half the bins are raised, so the design has a step to shape instead of a single tap. No
// block runs in between: the second curve is designed at once and replaces the kernel, so the
// first taps are copied before it.
TEST_F (TWKFAMEQTest, GainsBeyondThreeHundredDecibelsAreClippedBeforeTheDesign)
{
    prepare();
    std::vector<double> curve (eq.getNumBins(), 0.0);
    for (std::uint32_t k = 0; k < curve.size() / 2; ++k)
        curve[k] = 400.0;
    eq.setCurve (curve.data());
    const std::vector<float> clipped (eq.kernel->taps.begin(), eq.kernel->taps.end());

    for (std::uint32_t k = 0; k < curve.size() / 2; ++k)
        curve[k] = 300.0;
    eq.setCurve (curve.data());
    const std::vector<float> limit (eq.kernel->taps.begin(), eq.kernel->taps.end());
    EXPECT_EQ (clipped, limit);
}

TEST_F (TWKFAMEQTest, NaNGainsAreDesignedAsZeroDecibels)
{
    prepare();
    std::vector<double> curve (eq.getNumBins(), 6.0);
    curve[3] = std::nan ("");
    eq.setCurve (curve.data());
    for (float tap : eq.kernel->taps)
        ASSERT_FALSE (std::isnan (tap));
}

TEST_F (TWKFAMEQTest, BlockSplitsGiveTheSameOutputOutsideCrossfades)
{
    // A shelf: -6 dB below 2 kHz, +4 dB above.
    const auto shelf = [] (TWKFAMEQ<float, double>& equaliser)
    {
        std::vector<double> curve (equaliser.getNumBins());
        // Bins are 46.875 Hz apart: bin 42 at 1968.75 Hz is the last at -6 dB.
        for (std::size_t k = 0; k < curve.size(); ++k)
            curve[k] = k * 48000.0 / 1024.0 < 2000.0 ? -6.0 : 4.0;
        equaliser.setCurve (curve.data());
    };

    const std::uint32_t total = 6000;
    std::vector<std::vector<float>> outputs;
    for (const std::uint32_t split : { 128u, 100u, 1000u })
    {
        // 1000 is the longest of the splits, so no block exceeds the prepared size. Preparing
        // again also restarts the noise, and the shelf then applies from the first block.
        prepare (1024, false, 1000);
        shelf (eq);
        std::vector<float> output;
        for (std::uint32_t done = 0; done < total; done += split)
        {
            const std::uint32_t n = std::min (split, total - done);
            EXPECT_TRUE (runBlock (n));
            EXPECT_FALSE (eq.crossfading);
            output.insert (output.end(), io[0], io[0] + n);
        }
        outputs.push_back (output);
    }

    for (std::size_t i = 0; i < total; ++i)
    {
        ASSERT_NEAR (outputs[1][i], outputs[0][i], 1e-5) << "sample " << i;
        ASSERT_NEAR (outputs[2][i], outputs[0][i], 1e-5) << "sample " << i;
    }
}

// prepare allocates io for 256 frames, so a longer buffer replaces it. 1000 frames need at least
// four pieces, and the new gain must hold in all of them, not just the first.
TEST_F (TWKFAMEQTest, BlocksLongerThanPreparedAreTakenInPieces)
{
    prepare (1024, false, 256);
    setFlatCurve (6.0);
    io = TWKMultiBuffer<float> (1);
    io.allocate (1000);
    EXPECT_TRUE (runBlock (1000));
    EXPECT_LT (deviationFromGain (sixDbGain, 1000), 2e-6);
}

TEST_F (TWKFAMEQTest, ShortFiltersRunOnDirectConvolvers)
{
    prepare (256);
    EXPECT_TRUE (eq.useDirect);
    EXPECT_FALSE (runBlock());
    setFlatCurve (6.0);
    while (runBlock() && eq.crossfading) {}
    runBlock();
    EXPECT_LT (deviationFromGain (sixDbGain), 2e-6);

    eq.setCurve (nullptr);
    while (runBlock()) {}
    for (std::uint32_t i = 0; i < blockSize; ++i)
        ASSERT_EQ (io[0][i], input[i]);
}

TEST_F (TWKFAMEQTest, EveryPreparedChannelIsFiltered)
{
    prepare (1024, false, blockSize, 2);
    setFlatCurve (6.0);
    EXPECT_TRUE (runBlock());
    for (std::uint32_t i = 0; i < blockSize; ++i)
        ASSERT_NEAR (io[1][i], sixDbGain * input[i], 2e-6);
}

TEST_F (TWKFAMEQTest, DoubleBuffersGoThroughTheFloatBuffer)
{
    prepare (1024, false, blockSize, 2);
    setFlatCurve (6.0);

    TWKMultiBuffer<double> mono (1);
    mono.allocate (blockSize);
    for (std::uint32_t i = 0; i < blockSize; ++i)
        mono[0][i] = noise (i);
    eq.process (mono, blockSize);
    for (std::uint32_t i = 0; i < blockSize; ++i)
        ASSERT_NEAR (mono[0][i], sixDbGain * noise (i), 2e-6);

    // A flat curve leaves a double buffer bit for bit.
    eq.setCrossfadeTime (0.0);
    eq.setCurve (nullptr);
    TWKMultiBuffer<double> stereo (2);
    stereo.allocate (blockSize);
    // The steps of 1e-12 are far below the spacing of floats near 0.1, about 7.5e-9, so a trip
    // through the float buffer would lose them and fail the exact comparison below.
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::uint32_t i = 0; i < blockSize; ++i)
            stereo[c][i] = 0.1 + 1e-12 * i;
    eq.process (stereo, blockSize); // the crossfade to flat, in one block
    for (std::uint32_t i = 0; i < blockSize; ++i)
        stereo[1][i] = 0.1 + 1e-12 * i;
    eq.process (stereo, blockSize);
    for (std::uint32_t i = 0; i < blockSize; ++i)
        ASSERT_EQ (stereo[1][i], 0.1 + 1e-12 * i);
}

// The step is 48000 / 1024 = 46.875 Hz, which a double holds exactly, so the test can ask for
// equality. The last bin lies one step below 24 kHz.
TEST_F (TWKFAMEQTest, BinFrequenciesStepByTheRateOverTheLength)
{
    prepare();
    EXPECT_EQ (eq.getNumBins(), 512u);
    std::vector<double> frequencies (512);
    eq.getBinFrequencies (frequencies.data());
    EXPECT_EQ (frequencies[0], 0.0);
    EXPECT_EQ (frequencies[1], 46.875);
    EXPECT_EQ (frequencies[511], 23953.125);
}

TEST_F (TWKFAMEQTest, CurvesFromPointsInterpolateInLogFrequency)
{
    prepare();
    // Not const, because the call writes the limited frequencies back: 0.5 rises to 1 and 30000
    // falls to half the rate.
    std::vector<double> frequencies { 0.5, 1000.0, 4000.0, 30000.0 };
    const std::vector<double> gains { -3.0, 0.0, 12.0, 6.0 };
    eq.setCurveFromPoints (frequencies.data(), gains.data(), 4);

    EXPECT_EQ (frequencies[0], 1.0);
    EXPECT_EQ (frequencies[3], 24000.0);

    // Bin k lies at k / 511 x 24 kHz on this axis.
    const auto binHz = [] (double k) { return std::max (1.0, k / 511.0 * 24000.0); };
    EXPECT_EQ (eq.curveDb[0], -3.0);
    EXPECT_EQ (eq.curveDb[511], 6.0);
    // Bin 60 lies at about 2818 Hz, between the points at 1000 and 4000 Hz: t is about 0.747 and
    // the gain about 8.97 dB.
    const double f = binHz (60);
    const double t = (std::log (f) - std::log (1000.0)) / (std::log (4000.0) - std::log (1000.0));
    EXPECT_NEAR (eq.curveDb[60], 12.0 * t, 1e-12);
    const double g = binHz (10);
    // The lower point is at 1 Hz, where the logarithm is 0, so its terms drop out. Bin 10 lies at
    // about 470 Hz: u is about 0.891 and the gain about -0.33 dB.
    const double u = std::log (g) / std::log (1000.0);
    EXPECT_NEAR (eq.curveDb[10], -3.0 * (1.0 - u), 1e-12);
}

TEST_F (TWKFAMEQTest, PrepareRejectsLengthsThatAreNotPowersOfTwo)
{
    for (const unsigned length : { 0u, 1u, 1000u, 1536u })
        EXPECT_EQ (errorText ([&] { eq.prepare (TWKAudioConfig { 512, 48000.0, nullptr, 1 }, length, false, 1.0); }),
                   "vTWK_FFT: FFT length is not a power of two")
            << "length " << length;
}

// A non-finite sample kept in the history would come back in later blocks, so the history has to
// go. The whole block turns silent, including the 100 frames before the bad one.
TEST_F (TWKFAMEQTest, ANonFiniteInputClearsTheHistoryAndSilencesOnlyItsOwnBlock)
{
    for (float hostile : { std::nanf (""), INFINITY, -INFINITY })
        for (bool crossfading : { false, true })
        {
            SCOPED_TRACE (testing::Message() << hostile << (crossfading ? ", during a crossfade" : ""));
            prepare();
            setFlatCurve (-4.0);
            runBlock();
            runBlock();
            if (crossfading)
            {
                setFlatCurve (5.0);
                runBlock();
                ASSERT_TRUE (eq.crossfading);
            }

            for (std::uint32_t i = 0; i < blockSize; ++i)
                io[0][i] = i == 100 ? hostile : noise (i);
            EXPECT_TRUE (eq.process (io, blockSize));
            for (std::uint32_t i = 0; i < blockSize; ++i)
                ASSERT_EQ (io[0][i], 0.0f) << "frame " << i;

            // Silence in: nothing of the burst or the earlier noise rings on.
            for (int block = 0; block < 3; ++block)
            {
                for (std::uint32_t i = 0; i < blockSize; ++i)
                    io[0][i] = 0.0f;
                eq.process (io, blockSize);
                for (std::uint32_t i = 0; i < blockSize; ++i)
                    ASSERT_EQ (io[0][i], 0.0f) << "block " << block << " frame " << i;
            }
            // At most five of the nine crossfade blocks have passed by now, so a crossfade begun
            // above must still be running.
            EXPECT_EQ (eq.crossfading, crossfading) << "the crossfade goes on";

            // And the designed filter still works.
            while (eq.crossfading)
                runBlock();
            // Without a crossfade the loop above runs no block, so this one supplies the noise and
            // the copy of it that the comparison needs.
            runBlock();
            EXPECT_LT (deviationFromGain (crossfading ? 1.7782794 : 0.63095734), 1e-3);
        }
}

namespace
{
/** Two equalisers with different curves changed every few blocks, run one
    after the other on one noise signal each, as the equalisers of a chain
    run; returns every output sample of both. */
std::vector<float> runTwoEqualisers (const TWKFAMEQ<float, double>::SharedWork& work)
{
    constexpr std::uint32_t n = 512;
    TWKFAMEQ<float, double> first, second;
    // Must be set before prepare, which decides whether to take the shared designer.
    first.sharedWork = work;
    second.sharedWork = work;
    const TWKAudioConfig config { static_cast<std::int32_t> (n), 48000.0, nullptr, 1 };
    first.prepare (config, 1024, false, 1.0);
    second.prepare (config, 1024, false, 1.0);

    // The fixed seed gives two calls the same noise and curves in the same order, so their outputs
    // can be compared sample by sample.
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> sample (-0.5f, 0.5f), gain (-12.0f, 12.0f);
    TWKMultiBuffer<float> a (1), b (1);
    a.allocate (n);
    b.allocate (n);
    std::vector<double> curve (first.getNumBins());
    std::vector<float> output;
    for (int block = 0; block < 60; ++block)
    {
        // A crossfade takes nine blocks but curves come every seven, so some have to wait: the
        // curve of block 14 arrives during the crossfade begun in block 7. This covers designs
        // made at once and delayed ones.
        if (block % 7 == 0)
            for (auto* eq : { &first, &second })
            {
                const double low = gain (generator), high = gain (generator);
                for (std::size_t k = 0; k < curve.size(); ++k)
                    curve[k] = low + (high - low) * static_cast<double> (k) / static_cast<double> (curve.size());
                eq->setCurve (curve.data());
            }
        for (std::uint32_t i = 0; i < n; ++i)
        {
            a[0][i] = sample (generator);
            b[0][i] = sample (generator);
        }
        // With shared work, the second runs on objects the first has just used, so anything an
        // equaliser left there for its own next block would change the output.
        first.process (a, n);
        second.process (b, n);
        output.insert (output.end(), a[0], a[0] + n);
        output.insert (output.end(), b[0], b[0] + n);
    }
    return output;
}
} // namespace

TEST (TWKFAMEQSharedWork, EqualisersThatShareTheirWorkFilterExactlyAsWithTheirOwn)
{
    const auto shared = TWKFAMEQ<float, double>::makeSharedWork (1024, false);
    // The empty braces share nothing, so each equaliser there works with its own objects. Exact
    // equality is asked for because sharing must not change the arithmetic.
    EXPECT_EQ (runTwoEqualisers (shared), runTwoEqualisers ({}));
}

TEST (TWKFAMEQSharedWork, ADesignerOfAnotherLengthOrPhaseIsNotTaken)
{
    const TWKAudioConfig config { 512, 48000.0, nullptr, 1 };
    // One case differs in length alone and the other in phase alone, so the two conditions are
    // tested separately.
    for (const auto& [length, linearPhase] : { std::pair { 2048u, false }, std::pair { 1024u, true } })
    {
        TWKFAMEQ<float, double> eq;
        eq.sharedWork = TWKFAMEQ<float, double>::makeSharedWork (length, linearPhase);
        eq.prepare (config, 1024, false, 1.0);
        EXPECT_NE (eq.designer, eq.sharedWork.designer);
        EXPECT_EQ (eq.designer->size, 1024u);
        EXPECT_FALSE (eq.designer->linearPhase);
    }

    TWKFAMEQ<float, double> fitting;
    fitting.sharedWork = TWKFAMEQ<float, double>::makeSharedWork (1024, false);
    fitting.prepare (config, 1024, false, 1.0);
    EXPECT_EQ (fitting.designer, fitting.sharedWork.designer);
}
