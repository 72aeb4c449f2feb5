/*
 * Checks the two functions that convert a parameter between its plain value and the 0 to 1 scale.
 * Hand-worked cases pin each law at chosen points, then loops over the descriptor table check the
 * range ends and the round trip for every parameter. The remaining tests fix what happens outside
 * normal input: unknown indexes, logarithms of zero or less, gains below the range, and the sign
 * of zero.
 */
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// Serves both directions: one test feeds plain and expects normalised, the other does the reverse.
// The tolerance is in the units of the result, so 1e-6 suits the 0 to 1 scale while a frequency
// near 24000 is given 0.02.
struct LawCase
{
    std::uint32_t index;
    float plain;
    float normalised;
    float tolerance; // 0 asks for the exact value
};

// Expected values are worked out independently in double precision from the
// closed forms (10^(v/20), 4 * 6000^n, 10 * 2400^n, linear spans).
const std::vector<LawCase> toNormalisedCases = {
    // switches and two-valued modes pass the value through, even outside 0..1
    { 0, 0.0f, 0.0f, 0 }, { 0, 1.0f, 1.0f, 0 }, { 3, 1.0f, 1.0f, 0 }, { 4, 2.5f, 2.5f, 0 },
    { 7, -1.0f, -1.0f, 0 }, { 8, 0.25f, 0.25f, 0 }, { 14, 1.0f, 1.0f, 0 }, { 15, 1.0f, 1.0f, 0 },
    { 16, 0.0f, 0.0f, 0 }, { 17, 1.0f, 1.0f, 0 }, { 18, 1.0f, 1.0f, 0 }, { 21, 0.0f, 0.0f, 0 },
    { 28, 1.0f, 1.0f, 0 }, { 29, 0.0f, 0.0f, 0 }, { 30, 1.0f, 1.0f, 0 },
    // gain law
    { 1, -96.0f, 0.0f, 1e-6f }, { 1, 12.0f, 1.0f, 1e-6f }, { 1, 0.0f, 0.693285f, 1e-6f },
    { 5, -6.0f, 0.575514f, 1e-6f }, { 5, -24.0f, 0.323285f, 1e-6f }, { 1, -60.0f, 0.084358f, 1e-6f },
    { 5, -200.0f, -0.0437645f, 1e-6f }, { 1, -120.0f, -0.0230407f, 1e-6f },
    // tilt gains
    { 2, -12.0f, 0.0f, 0 }, { 2, 12.0f, 1.0f, 0 }, { 6, 0.0f, 0.5f, 0 }, { 6, 3.0f, 0.625f, 0 },
    // percentages and modes
    { 9, 0.0f, 0.0f, 0 }, { 9, 150.0f, 0.75f, 0 }, { 13, 200.0f, 1.0f, 0 }, { 13, 50.0f, 0.25f, 0 },
    { 10, 2.5f, 0.5f, 0 }, { 10, 5.0f, 1.0f, 0 }, { 11, 100.0f, 1.0f, 0 }, { 11, 25.0f, 0.25f, 0 },
    { 24, 3.0f, 1.0f, 0 }, { 27, 1.5f, 0.5f, 0 },
    // mono-below frequency; 4 Hz is exactly 0 because logf (4) is the stored ln 4
    { 12, 4.0f, 0.0f, 0 }, { 12, 24000.0f, 1.0f, 1e-6f }, { 12, 1000.0f, 0.634686f, 1e-6f },
    // tilt range limits; 10 Hz is exactly 0 for the same reason
    { 22, 10.0f, 0.0f, 0 }, { 23, 24000.0f, 1.0f, 1e-6f }, { 25, 250.0f, 0.413566f, 1e-6f },
    { 26, 20000.0f, 0.976575f, 1e-6f },
    // pans
    { 19, -100.0f, 0.0f, 0 }, { 19, 100.0f, 1.0f, 0 }, { 20, 0.0f, 0.5f, 0 }, { 20, 50.0f, 0.75f, 0 },
    // input and output trims
    { 31, -30.0f, 0.0f, 0 }, { 32, 30.0f, 1.0f, 0 }, { 31, 0.0f, 0.5f, 0 }, { 32, 6.0f, 0.6f, 0 },
};

// The halfway rows show the logarithmic laws: 4 * 6000^0.5 is 309.8387 and 10 * 2400^0.5 is
// 489.8979. At 24000 neighbouring floats are about 0.002 apart, so the tolerance of 0.02 allows
// roughly ten float steps.
const std::vector<LawCase> fromNormalisedCases = {
    { 0, 0.5f, 0.5f, 0 }, { 30, 2.0f, 2.0f, 0 },
    { 1, -96.0f, 0.0f, 1e-4f }, { 5, 12.0f, 1.0f, 1e-5f }, { 1, -10.47905f, 0.5f, 1e-4f },
    { 2, 0.0f, 0.5f, 0 }, { 6, -12.0f, 0.0f, 0 }, { 9, 150.0f, 0.75f, 0 }, { 13, 200.0f, 1.0f, 0 },
    { 10, 1.5f, 0.3f, 0 }, { 11, 50.0f, 0.5f, 0 }, { 24, 3.0f, 1.0f, 0 }, { 27, 1.5f, 0.5f, 0 },
    { 12, 4.0f, 0.0f, 1e-5f }, { 12, 309.8387f, 0.5f, 1e-3f }, { 12, 24000.0f, 1.0f, 0.02f },
    { 22, 10.0f, 0.0f, 1e-5f }, { 26, 489.8979f, 0.5f, 1e-3f }, { 23, 24000.0f, 1.0f, 0.02f },
    { 19, -50.0f, 0.25f, 0 }, { 20, 100.0f, 1.0f, 0 }, { 31, 6.0f, 0.6f, 1e-5f }, { 32, -30.0f, 0.0f, 0 },
};

void expectNear (float actual, float expected, float tolerance, const char* direction, const LawCase& c)
{
    // The exact branch still treats -0 and +0 as equal, which is why the sign of zero has a test
    // of its own.
    if (tolerance == 0.0f)
        EXPECT_EQ (actual, expected) << direction << " index " << c.index << " plain " << c.plain;
    else
        EXPECT_NEAR (actual, expected, tolerance) << direction << " index " << c.index << " plain " << c.plain;
}
} // namespace

TEST (ParameterConversions, ToNormalisedFollowsEachParametersLaw)
{
    for (const LawCase& c : toNormalisedCases)
        expectNear (toNormalised (c.index, c.plain), c.normalised, c.tolerance, "to", c);
}

TEST (ParameterConversions, FromNormalisedFollowsEachParametersLaw)
{
    for (const LawCase& c : fromNormalisedCases)
        expectNear (fromNormalised (c.index, c.normalised), c.plain, c.tolerance, "from", c);
}

TEST (ParameterConversions, EveryLawMapsTheTableRangeOntoZeroToOne)
{
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        const auto index = static_cast<std::uint32_t> (d.index);
        EXPECT_NEAR (toNormalised (index, d.minValue), 0.0f, 1e-6f) << "index " << index;
        EXPECT_NEAR (toNormalised (index, d.maxValue), 1.0f, 1e-6f) << "index " << index;
        EXPECT_NEAR (fromNormalised (index, 0.0f), d.minValue, 1e-4f) << "index " << index;
        // The allowance grows with the maximum, because float error does: about 0.024 for 24000,
        // but only 0.000022 for 12.
        EXPECT_NEAR (fromNormalised (index, 1.0f), d.maxValue, 1e-6f * d.maxValue + 1e-5f) << "index " << index;
    }
}

TEST (ParameterConversions, RoundTripReturnsThePlainValueForEveryParameter)
{
    constexpr int numSteps = 200;
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        const auto index = static_cast<std::uint32_t> (d.index);
        for (int step = 0; step <= numSteps; ++step)
        {
            // Gives 201 evenly spaced values including both ends. For a range of -96 to 12, step
            // 100 is -96 + 108 * 0.5 = -42.
            const float plain = d.minValue + (d.maxValue - d.minValue) * static_cast<float> (step) / numSteps;
            const float back = fromNormalised (index, toNormalised (index, plain));
            // The relative part covers large frequencies, about 0.048 at 24000. The absolute part
            // is still needed near zero, where the relative part vanishes.
            EXPECT_NEAR (back, plain, 2e-6f * std::fabs (plain) + 2e-5f) << "index " << index << " plain " << plain;
        }
    }
}

TEST (ParameterConversions, IndexesPastTheTableGiveZeroWhateverTheValue)
{
    const float values[] = { 0.0f, 0.5f, -96.0f, 24000.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN() };
    // 33 is the first index past the table, and -1 wraps to the largest 32-bit value.
    const std::uint32_t indexes[] = { 33, 34, 1000, static_cast<std::uint32_t> (-1) };
    for (std::uint32_t index : indexes)
    {
        for (float value : values)
        {
            // NaN and infinity must give an exact 0 as well, so the result for an unknown index
            // cannot come from arithmetic on the value.
            EXPECT_EQ (toNormalised (index, value), 0.0f) << "index " << index;
            EXPECT_EQ (fromNormalised (index, value), 0.0f) << "index " << index;
        }
    }
}

TEST (ParameterConversions, LogarithmicLawsGiveMinusInfinityAtZeroAndNaNBelow)
{
    // The logarithm of 0 is minus infinity, and the offset and scale that follow keep it so; the
    // logarithm of a negative number is NaN. Callers that may pass such values have to limit them
    // first.
    for (std::uint32_t index : { 12u, 22u, 23u, 25u, 26u })
    {
        EXPECT_EQ (toNormalised (index, 0.0f), -std::numeric_limits<float>::infinity()) << "index " << index;
        EXPECT_TRUE (std::isnan (toNormalised (index, -1.0f))) << "index " << index;
    }
}

TEST (ParameterConversions, GainLawGoesOnBelowItsRangeWithoutPassingItsFloor)
{
    // The value the law approaches as the gain falls towards minus infinity, where 10^(v/20) tends
    // to 0. It lies below 0 because the scale puts its zero at -96 dB, where the amplitude is
    // still slightly positive.
    const float floor = -0.046039365f;
    float previous = toNormalised (1, -96.0f);
    for (float gainDb = -100.0f; gainDb >= -1000.0f; gainDb -= 50.0f)
    {
        const float normalised = toNormalised (1, gainDb);
        EXPECT_LT (normalised, 0.0f) << gainDb;
        // Equality is allowed because, far below the range, the amplitude becomes too small to
        // change the float result.
        EXPECT_LE (normalised, previous) << gainDb;
        EXPECT_GE (normalised, floor) << gainDb;
        previous = normalised;
    }

    // At the floor the amplitude is 0 and its logarithm minus infinity. The next line goes below
    // the floor, where the amplitude would be negative, so the result is NaN.
    EXPECT_EQ (fromNormalised (5, floor), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isnan (fromNormalised (5, -0.05f)));
}

TEST (ParameterConversions, ZeroOffsetLawsNeverReturnNegativeZero)
{
    // These laws start at 0. Multiplying -0 by the span keeps the minus sign, while adding a +0
    // offset afterwards clears it, so dropping that addition as redundant would fail here.
    for (std::uint32_t index : { 9u, 10u, 11u, 13u, 24u, 27u })
        EXPECT_FALSE (std::signbit (fromNormalised (index, -0.0f))) << "index " << index;
}
