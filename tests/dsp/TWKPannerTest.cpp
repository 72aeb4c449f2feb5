/*
 * Tests a stereo panner whose gains follow a cosine and sine law raised to an exponent, with
 * makeup gain for unity at the centre. The fixture can feed blocks of ones, so that the processed
 * pair shows the gains directly. A target set on a new panner is taken at once; later targets
 * ramp, with gains worked out per sample until the position rests and the static gains become
 * valid. Tests of a ramp therefore settle the panner with one block first.
 */
#include "dsp/TWKPanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
constexpr std::uint32_t pannerBlockSize = 256;
constexpr double pannerSampleRate = 48000.0;

/** A panner and a pair of channels holding 1.0, so that after a block the
    pair holds the gains themselves. */
class TWKPannerTest : public ::testing::Test
{
protected:
    TWKPannerTest() { pair.allocate (pannerBlockSize); }

    void fillPair (double value)
    {
        for (std::uint32_t c = 0; c < 2; ++c)
            for (std::uint32_t i = 0; i < pannerBlockSize; ++i)
                pair[c][i] = value;
    }

    // The pair is refilled on every call because process works in place; otherwise the gains of
    // successive blocks would multiply.
    void runBlock (double value = 1.0)
    {
        fillPair (value);
        panner.process (pair, pannerBlockSize);
    }

    /** The law for a position inside (-1, 1), as plain scalar maths. */
    static void lawGains (double x, double& left, double& right)
    {
        // The position maps to an angle between 0 and pi / 2. For x = 0.5 theta is 1.178, its
        // cosine 0.3827, and the left gain 0.3839 * 1.41254 = 0.5423. At the ends cos (pi / 2)
        // rounds to about 6e-17 and not to zero, so the caller has to handle them apart.
        const double theta = (x + 1.0) * 0.7853981633974483;
        left = std::pow (std::cos (theta), 0.9965784284662087) * 1.4125375446227544;
        right = std::pow (std::sin (theta), 0.9965784284662087) * 1.4125375446227544;
    }

    TWKPanner panner { pannerBlockSize, pannerSampleRate };
    TWKMultiBuffer<double> pair { 2 };
};

struct StaticCase
{
    double panPercent;
    double left;
    double right;
};
} // namespace

// The exponent makes cos (pi / 4) come out at -3 dB, which the +3 dB of makeup cancels: 0.70795 *
// 1.41254 = 1.
TEST_F (TWKPannerTest, ExponentAndMakeupGiveUnityAtTheCentre)
{
    EXPECT_NEAR (std::pow (std::cos (0.7853981633974483), panner.exponent) * panner.makeupGain, 1.0, 1e-15);
    EXPECT_NEAR (panner.exponent, std::log (std::pow (10.0, -3.0 / 20.0)) / std::log (std::cos (0.7853981633974483)), 1e-14);
}

TEST_F (TWKPannerTest, RestingPositionsGiveTheStaticGainsOfTheLaw)
{
    const StaticCase cases[] = {
        { 0.0, 1.0, 1.0 },
        { 100.0, 0.0, 1.4125375446227544 },
        { -100.0, 1.4125375446227544, 0.0 },
        { -50.0, 1.305368100236304, 0.54233421534966442 },
        { 25.0, 0.78634361085708226, 1.1752239490120087 },
        { 50.0, 0.54233421534966453, 1.305368100236304 },
    };

    for (const StaticCase& testCase : cases)
    {
        // Each case needs a new panner, since a used one would ramp from the previous position
        // instead of snapping.
        TWKPanner fresh { pannerBlockSize, pannerSampleRate };
        fresh.position.setTarget (testCase.panPercent * 0.01, 0.25); // snaps: reset pending
        fillPair (1.0);
        fresh.process (pair, pannerBlockSize);

        SCOPED_TRACE (testCase.panPercent);
        EXPECT_TRUE (fresh.gainsValid);
        EXPECT_NEAR (fresh.staticGainL, testCase.left, 1e-12);
        EXPECT_NEAR (fresh.staticGainR, testCase.right, 1e-12);
        EXPECT_NEAR (pair[0][pannerBlockSize - 1], testCase.left, 1e-12);
        EXPECT_NEAR (pair[1][pannerBlockSize - 1], testCase.right, 1e-12);
    }
}

TEST_F (TWKPannerTest, TheCentreIsExactlyUnityAndLeavesThePairUntouched)
{
    panner.position.setTarget (0.0, 0.25);
    // A value whose product with 0.99999... would differ from itself.
    const double sample = 0.1234567890123456789;
    runBlock (sample);

    EXPECT_EQ (panner.staticGainL, 1.0);
    EXPECT_EQ (panner.staticGainR, 1.0);
    for (std::uint32_t i = 0; i < pannerBlockSize; ++i)
    {
        ASSERT_EQ (pair[0][i], sample);
        ASSERT_EQ (pair[1][i], sample);
    }
}

// Exact comparison matters: the bare law would leave a residue near 1e-16 on the far side.
TEST_F (TWKPannerTest, HardPansSilenceTheFarSideExactly)
{
    panner.position.setTarget (1.0, 0.25);
    runBlock();
    EXPECT_EQ (panner.staticGainL, 0.0);
    EXPECT_EQ (pair[0][0], 0.0);
    EXPECT_EQ (panner.staticGainR, 1.4125375446227544);

    // The power sum falls by only 0.0103 dB at the ends.
    const double powerSum = panner.staticGainL * panner.staticGainL + panner.staticGainR * panner.staticGainR;
    EXPECT_NEAR (10.0 * std::log10 (powerSum / 2.0), -0.0103, 1e-4);
}

TEST_F (TWKPannerTest, ASweepUsesPerSampleGainsForItsRampThenConstantGains)
{
    panner.position.setTarget (0.0, 0.25);
    runBlock();
    ASSERT_TRUE (panner.gainsValid);

    panner.position.setTarget (1.0, 0.25);
    // A change of 1 at 6.67 per second: 150 ms, 7200 samples.
    ASSERT_EQ (panner.position.rampLength, 7200u);

    std::uint32_t movingBlocks = 0;
    double lastRight = 0.0;
    // The limit of 40 blocks lies above the 29 expected, so a ramp that never ends makes the count
    // below fail while the test still finishes.
    for (std::uint32_t block = 0; block < 40; ++block)
    {
        runBlock();
        if (! panner.position.isMoving())
            break;

        ++movingBlocks;
        EXPECT_FALSE (panner.gainsValid);
        const double* x = panner.position.getBuffer();
        // Seven samples a block, 0 to 222 in steps of 37, are compared with the law at the
        // position reported for that same sample.
        for (std::uint32_t i = 0; i < pannerBlockSize; i += 37)
        {
            double left = 0.0;
            double right = 0.0;
            if (x[i] >= 1.0)
            {
                left = 0.0;
                right = 1.4125375446227544;
            }
            else
            {
                lawGains (x[i], left, right);
            }
            ASSERT_NEAR (pair[0][i], left, 1e-12) << "block " << block << " sample " << i;
            ASSERT_NEAR (pair[1][i], right, 1e-12) << "block " << block << " sample " << i;
        }
        // Overwritten in each moving block, it ends as the last sample of the final moving block,
        // to be held against the resting gain.
        lastRight = pair[1][pannerBlockSize - 1];
    }

    // 7200 samples take 28.1 blocks of 256: the ramp still reports movement in
    // the block that reaches the target, and rests from the next one.
    EXPECT_EQ (movingBlocks, 29u);
    EXPECT_TRUE (panner.gainsValid);
    EXPECT_EQ (panner.staticGainL, 0.0);
    EXPECT_EQ (panner.staticGainR, 1.4125375446227544);
    // No jump between the last moving sample and the resting gain.
    EXPECT_NEAR (lastRight, panner.staticGainR, 1e-12);
    EXPECT_EQ (pair[1][0], panner.staticGainR);
}

// Three conditions must hold together: gains computed, position still and no reset pending.
TEST_F (TWKPannerTest, RestsAtStaticGainsOnlyOnceTheyAreComputedForAStillPosition)
{
    EXPECT_FALSE (panner.restsAtStaticGains()) << "a new panner has no gains yet";
    panner.position.setTarget (0.5, 0.25);
    EXPECT_FALSE (panner.restsAtStaticGains());
    runBlock();
    EXPECT_TRUE (panner.restsAtStaticGains());

    panner.position.setTarget (-0.5, 0.25);
    EXPECT_FALSE (panner.restsAtStaticGains()) << "moving";
    while (panner.position.isMoving())
    {
        EXPECT_FALSE (panner.restsAtStaticGains());
        runBlock();
    }
    EXPECT_TRUE (panner.restsAtStaticGains());

    panner.position.reset();
    EXPECT_FALSE (panner.restsAtStaticGains()) << "a pending reset would snap the next target";
}

// Past the right end the angle exceeds pi / 2, the cosine turns negative and pow with a fractional
// exponent gives NaN, so the position must be clipped before the law is applied.
TEST_F (TWKPannerTest, PositionsBeyondTheEndsAreClippedWhileMoving)
{
    panner.position.setTarget (0.0, 0.25);
    runBlock();
    panner.position.setTarget (1.5, 0.25);

    for (std::uint32_t block = 0; block < 60 && (block == 0 || panner.position.isMoving()); ++block)
    {
        runBlock();
        for (std::uint32_t i = 0; i < pannerBlockSize; ++i)
        {
            ASSERT_FALSE (std::isnan (pair[0][i]));
            ASSERT_LE (pair[1][i], 1.4125375446227544 + 1e-12);
            ASSERT_GE (pair[0][i], 0.0);
        }
    }
    // Static gains belong to a resting position, so one more block is run after the ramp before
    // they are read.
    runBlock();
    EXPECT_EQ (panner.staticGainL, 0.0);
    EXPECT_EQ (panner.staticGainR, 1.4125375446227544);
}
