/*
 * Checks how a width setting and a mode become broadband factors for mid and side, and curves in
 * decibels over frequency bins. A table tests the factors one row at a time, while the
 * StereoWidthCurves fixture builds bin frequencies and weights, calls computeCurves and inspects
 * the bins. The two parts complement each other: in modes 0 and 5 the width acts through the
 * factors and the curves stay flat, in modes 2 to 4 the factors stay at 1 and the curves do the
 * work, and mode 1 uses both.
 */
#include "dsp/StereoWidth.h"

#include "tests/support/ReferenceResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double halfPi = 1.5707963267948966;

// One row of the factor table. The factors are linear gains, not decibels, and the text in what is
// printed when the row fails.
struct FactorCase
{
    const char* what;
    float widthPercent;
    float mode;
    double midFactor;
    double sideFactor;
};

// Every mode at 0, 50, 100, 150 and 200 % (the laws of the width modes).
const FactorCase factorCases[] = {
    { "Standard 0 % is mono", 0.0f, 0.0f, 1.0, 0.0 },
    { "Standard 50 % is the sine law", 50.0f, 0.0f, 1.0, std::sin (0.5 * halfPi) },
    { "Standard 100 % is unchanged", 100.0f, 0.0f, 1.0, 1.0 },
    { "Standard 150 % is +3 dB", 150.0f, 0.0f, 1.0, std::pow (10.0, 3.0 / 20.0) },
    { "Standard 200 % is +6 dB", 200.0f, 0.0f, 1.0, std::pow (10.0, 6.0 / 20.0) },
    { "Natural 0 % is mono", 0.0f, 1.0f, 1.0, 0.0 },
    { "Natural 20 % doubles the sine law", 20.0f, 1.0f, 1.0, 2.0 * std::sin (0.2 * halfPi) },
    { "Natural 50 % leaves the narrowing to the curves", 50.0f, 1.0f, 1.0, 1.0 },
    { "Natural 200 % is +3 dB", 200.0f, 1.0f, 1.0, std::pow (10.0, 3.0 / 20.0) },
    { "Shuffler A 0 % is broadband unity", 0.0f, 2.0f, 1.0, 1.0 },
    { "Shuffler B 200 % is broadband unity", 200.0f, 3.0f, 1.0, 1.0 },
    { "Shuffler C 50 % is broadband unity", 50.0f, 4.0f, 1.0, 1.0 },
    { "M/S Blend 0 % is mono", 0.0f, 5.0f, 1.0, 0.0 },
    { "M/S Blend 50 % halves the side", 50.0f, 5.0f, 1.0, 0.5 },
    { "M/S Blend 100 % is unchanged", 100.0f, 5.0f, 1.0, 1.0 },
    { "M/S Blend 150 % halves the mid", 150.0f, 5.0f, 0.5, 1.0 },
    { "M/S Blend 200 % is side only", 200.0f, 5.0f, 0.0, 1.0 },
    { "an unknown mode is unity", 50.0f, 6.0f, 1.0, 1.0 },
    { "a negative mode is unity", 50.0f, -1.0f, 1.0, 1.0 },
};

class StereoWidthFactors : public testing::TestWithParam<FactorCase>
{
};

// Two laws traced: mode 0 at 150 % gives half of the 6 dB it reaches at 200 %, a side factor of
// 1.413. Mode 1 doubles the sine law, 2 sin (0.1 pi) = 0.618 at 20 %, but at 50 %, where doubling
// would give 1.414, the factor is 1.
TEST_P (StereoWidthFactors, FollowTheModeLaw)
{
    const FactorCase& c = GetParam();
    EXPECT_NEAR (StereoWidth::midFactor (c.widthPercent, c.mode), c.midFactor, 1e-12) << c.what;
    EXPECT_NEAR (StereoWidth::sideFactor (c.widthPercent, c.mode), c.sideFactor, 1e-12) << c.what;
}

INSTANTIATE_TEST_SUITE_P (EveryMode, StereoWidthFactors, testing::ValuesIn (factorCases));

class StereoWidthCurves : public testing::Test
{
protected:
    void compute (float widthPercent, float mode)
    {
        // A failed assertion here leaves this helper only; the calling test goes on and would
        // compare old curve values.
        ASSERT_TRUE (StereoWidth::computeCurves (widthPercent, mode, weights.data(), frequencies.data(), mid.data(),
                                                 side.data(), numBins));
    }

    // Half of the 1024 used in the bin spacing: bins lie 46.875 Hz apart at 48 kHz, and the last
    // one, 511, is at 23953 Hz, so half the sample rate itself is not included.
    static constexpr std::uint32_t numBins = 512;
    // Members are initialised in order of declaration, so frequencies must stay above weights,
    // which is computed from it.
    std::vector<double> frequencies = makeFrequencies();
    std::vector<double> weights = makeWeights (frequencies);
    // 99.0 is far from the curve values the tests expect, so a bin that computeCurves did not
    // write stands out.
    std::vector<double> mid = std::vector<double> (numBins, 99.0);
    std::vector<double> side = std::vector<double> (numBins, 99.0);

private:
    static std::vector<double> makeFrequencies()
    {
        std::vector<double> f (numBins);
        for (std::uint32_t k = 0; k < numBins; ++k)
            f[k] = k * 48000.0 / 1024.0;
        return f;
    }

    static std::vector<double> makeWeights (const std::vector<double>& f)
    {
        std::vector<double> w (f.size());
        for (std::size_t k = 0; k < f.size(); ++k)
            w[k] = StereoWidth::naturalWeight (f[k]);
        return w;
    }
};

// The zeros are compared exactly, without a tolerance: these modes must leave the spectrum alone
// even at an uneven width such as 37 %.
TEST_F (StereoWidthCurves, StandardAndBlendAreFlatAtEveryWidth)
{
    for (float mode : { 0.0f, 5.0f })
    {
        for (float width : { 0.0f, 37.0f, 100.0f, 200.0f })
        {
            compute (width, mode);
            for (std::uint32_t k = 0; k < numBins; ++k)
            {
                ASSERT_EQ (mid[k], 0.0) << "mode " << mode << " width " << width << " bin " << k;
                ASSERT_EQ (side[k], 0.0) << "mode " << mode << " width " << width << " bin " << k;
            }
        }
    }
}

TEST_F (StereoWidthCurves, ShufflersShelveTheSideAroundTheirCorner)
{
    // Corners for modes 2, 3 and 4 in that order; the loop index picks both the corner and the
    // mode.
    const double cornersHz[] = { 320.0, 640.0, 1250.0 };
    for (int shuffler = 0; shuffler < 3; ++shuffler)
    {
        const float mode = static_cast<float> (2 + shuffler);

        compute (100.0f, mode);
        for (std::uint32_t k = 0; k < numBins; ++k)
            ASSERT_EQ (side[k], 0.0) << "100 % is flat, mode " << mode;

        compute (200.0f, mode);
        // 0 Hz: the full shelf, 20 log10 (2^1.25).
        EXPECT_NEAR (side[0], 7.525749891599529, 1e-9) << "mode " << mode;
        // These bins are 234, 1875 and 14063 Hz: the first lies below all three corners and the
        // others above them, so both ends of the shelf are tested.
        for (std::uint32_t k : { 5u, 40u, 300u })
        {
            const double ratio = frequencies[k] / cornersHz[shuffler];
            EXPECT_NEAR (side[k], shufflerShelfDb (ratio), 1e-9) << "mode " << mode << " bin " << k;
            EXPECT_EQ (mid[k], 0.0);
        }

        compute (0.0f, mode);
        EXPECT_NEAR (side[0], -7.525749891599529, 1e-9) << "0 % mirrors 200 %, mode " << mode;
    }
}

// The depth follows the root of the change from 100 %: a quarter of the way to 200 % already gives
// half of k, 3.75 rather than 7.5, which makes 3.76 dB at 0 Hz.
TEST_F (StereoWidthCurves, ShufflerDepthGrowsWithTheSquareRootOfTheWidthChange)
{
    compute (125.0f, 2.0f);
    // k = 7.5 sqrt (0.25) = 3.75 dB of shelf, G = 2^(3.75 / 6).
    EXPECT_NEAR (side[0], toDb (std::pow (2.0, 3.75 / 6.0)), 1e-9);
}

TEST_F (StereoWidthCurves, NaturalNarrowingEnds)
{
    compute (0.0f, 1.0f);
    EXPECT_NEAR (mid[0], 1.5, 1e-9) << "a flat +1.5 dB mid at 0 %";
    EXPECT_NEAR (mid[300], 1.5, 1e-9);
    for (std::uint32_t k : { 0u, 10u, 200u })
        EXPECT_NEAR (side[k], toDb (weights[k]), 1e-9) << "the side follows the weighting at 0 %";

    compute (100.0f, 1.0f);
    for (std::uint32_t k : { 0u, 10u, 200u })
    {
        EXPECT_NEAR (side[k], 0.0, 1e-12);
        // The mid law does not end exactly at 0 dB for 100 %, so the small offset is expected by
        // value, the same in low and high bins.
        EXPECT_NEAR (mid[k], -0.0103, 1e-4);
    }
}

TEST_F (StereoWidthCurves, NaturalWideningLiftsTheHighSide)
{
    compute (200.0f, 1.0f);
    // Near DC the weighting is tiny: both curves stay near 0 dB.
    EXPECT_NEAR (side[0], 0.0, 0.05);
    EXPECT_NEAR (mid[0], 0.0, 0.05);
    // Towards high frequencies side -> +3 dB, mid -> -1.5 dB.
    EXPECT_NEAR (side[numBins - 1], 3.0, 0.15);
    EXPECT_NEAR (mid[numBins - 1], -1.5, 0.1);
    // Bin 50 is 2344 Hz, below the 3 kHz half-power point of the weighting, so its side must be
    // lifted less than that of the top bin.
    EXPECT_GT (side[numBins - 1], side[50]);
}

TEST_F (StereoWidthCurves, AnUnknownModeLeavesTheCurvesAsTheyWere)
{
    EXPECT_FALSE (StereoWidth::computeCurves (150.0f, 6.0f, weights.data(), frequencies.data(), mid.data(), side.data(),
                                              numBins));
    // NaN compares false with every number, so a check for modes below or above the limits would
    // let it through; it has to count as unknown too.
    EXPECT_FALSE (StereoWidth::computeCurves (150.0f, std::nanf (""), weights.data(), frequencies.data(), mid.data(),
                                              side.data(), numBins));
    EXPECT_EQ (mid[7], 99.0);
    EXPECT_EQ (side[7], 99.0);
}

TEST (StereoWidthNaturalWeight, IsAFlooredHighPassHeldBelowOneHertz)
{
    EXPECT_EQ (StereoWidth::naturalWeight (0.0), StereoWidth::naturalWeight (1.0));
    EXPECT_EQ (StereoWidth::naturalWeight (0.25), StereoWidth::naturalWeight (1.0));
    EXPECT_NEAR (StereoWidth::naturalWeight (3000.0), std::sqrt (0.5), 1e-12) << "half power at 3 kHz";
    EXPECT_GT (StereoWidth::naturalWeight (20000.0), 0.9);
    // The floor, about -108 dB, keeps the weight above zero. The curves take its logarithm at 0 %
    // width, which would be minus infinity for a zero weight in bin 0.
    for (double f : { 0.0, 1.0, 1e-6, 2.0 })
        EXPECT_GE (StereoWidth::naturalWeight (f), 3.981071705534975e-06);
}
} // namespace
