/*
 * Checks how a plain parameter value is snapped to its step and limited to its range. Tables of
 * cases pin the step sizes and the rounding of halves, and sweeps over every parameter check that
 * results stay in range and do not move when quantised again. The limits come from the same range
 * specs the product uses, so the sweeps follow a change in a range while the literal cases have to
 * be edited by hand. Non-finite input, negative zero and unknown indexes have their own tests.
 */
#include "product/ParameterQuantiser.h"

#include "product/ParameterIndex.h"
#include "product/ParameterRangeSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace
{
using namespace TWK0047Param;

// The expected value is compared exactly, without a tolerance.
struct QuantiserCase
{
    std::uint32_t index;
    float plain;
    float expected;
};

TEST (ParameterQuantiser, SnapsToTheResolutionAtTheValueAndLimitsToTheRange)
{
    // For 1234.5 the step is 10: 123.45 rounds to 123, giving 1230. In the range pairs the factor
    // is 2, so the low member stops at 24000 / 2 = 12000 and the high member starts at 10 * 2 =
    // 20.
    const std::vector<QuantiserCase> cases = {
        // 0.1 dB steps, limited to -96..12
        { midGain, 3.14159f, 3.1f }, { midGain, -3.14f, -3.1f }, { midGain, -100.0f, -96.0f }, { sideGain, 12.04f, 12.0f },
        // three significant digits: 1 Hz below 1000, 10 Hz below 10000, 100 Hz above
        { monoBelowFreq, 1234.5f, 1230.0f }, { monoBelowFreq, 15678.0f, 15700.0f }, { monoBelowFreq, 567.4f, 567.0f },
        { monoBelowFreq, 999.6f, 1000.0f },
        // pans: 0.1 below magnitude 10, 1 elsewhere
        { midPan, 3.14f, 3.1f }, { midPan, 42.6f, 43.0f }, { midPan, -9.96f, -10.0f }, { sidePan, 9.94f, 9.9f },
        // the range factor narrows the range-pair members
        { midTiltRangeLow, 15000.0f, 12000.0f }, { sideTiltRangeLow, 5.0f, 10.0f },
        { midTiltRangeHigh, 15.0f, 20.0f }, { sideTiltRangeHigh, 30000.0f, 24000.0f },
        // switches and modes snap to whole values
        { power, 0.4f, 0.0f }, { midSolo, 0.6f, 1.0f }, { stereoWidthMode, 2.49f, 2.0f }, { stereoWidthMode, 9.0f, 5.0f },
        { inputGain, -0.04f, 0.0f }, { outputGain, 29.96f, 30.0f },
    };
    // Equality holds only if the result is the float nearest to the decimal. For 3.14159 that
    // means 31 / 10; 31 * 0.1f lands one float higher than 3.1f and would fail.
    for (const QuantiserCase& c : cases)
        EXPECT_EQ (quantiseParameterValue (c.index, c.plain), c.expected) << "index " << c.index << ", " << c.plain;
}

TEST (ParameterQuantiser, RoundsHalvesAwayFromZero)
{
    // Rounding halves to even would fail here: 1005 has step 10, and 100.5 would become 100 and
    // give 1000 instead of 1010. Likewise -10.5 would become -10 instead of -11. 995 stays put
    // because below 1000 the step is 1.
    const std::vector<QuantiserCase> cases = {
        { stereoWidth, 100.5f, 101.0f }, { stereoWidth, 100.52f, 101.0f }, { stereoWidth, 99.5f, 100.0f },
        { midPan, -10.5f, -11.0f }, { midPan, 10.5f, 11.0f }, { midPan, -2.25f, -2.3f }, { sidePan, -0.05f, -0.1f },
        { monoBelowFreq, 1005.0f, 1010.0f }, { monoBelowFreq, 995.0f, 995.0f }, { monoBelowFreq, 10050.0f, 10100.0f },
        { midTiltGain, -0.25f, -0.3f }, { midSolo, 0.5f, 1.0f },
    };
    for (const QuantiserCase& c : cases)
        EXPECT_EQ (quantiseParameterValue (c.index, c.plain), c.expected) << "index " << c.index << ", " << c.plain;
}

TEST (ParameterQuantiser, NonFiniteAndHugeValuesNeverReachTheIntegerConversion)
{
    // Under the undefined-behaviour sanitizer a huge value converted to an
    // integer stops the test; here each ends at its bound.
    const float huge = std::numeric_limits<float>::max();
    const float infinity = std::numeric_limits<float>::infinity();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE (i);
        // The limits already include the narrowing by the range factor, so they can be tighter
        // than the spec's minimum and maximum.
        const ParameterValueLimits limits = parameterValueLimits (kParameterRangeSpecs[i]);
        for (float high : { 1.0e30f, huge, infinity })
            EXPECT_EQ (quantiseParameterValue (i, high), limits.high);
        for (float low : { -1.0e30f, -huge, -infinity })
            EXPECT_EQ (quantiseParameterValue (i, low), limits.low);
        // NaN is passed on rather than replaced by a bound, so callers still have to deal with it.
        // It needs isnan because NaN never equals itself.
        EXPECT_TRUE (std::isnan (quantiseParameterValue (i, std::numeric_limits<float>::quiet_NaN())));
    }
    // Below the range of a logarithmic parameter there is no logarithm to take.
    EXPECT_EQ (quantiseParameterValue (monoBelowFreq, 0.0f), 4.0f);
    EXPECT_EQ (quantiseParameterValue (monoBelowFreq, -5.0f), 4.0f);
}

TEST (ParameterQuantiser, ResultsLieOnTheGridAndStayPut)
{
    // Every result is in range and quantises to itself, so a value that went
    // through the parameter once never moves again.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const ParameterRangeSpec& spec = kParameterRangeSpecs[i];
        const ParameterValueLimits limits = parameterValueLimits (spec);
        // Runs 2 % of the span past both ends, so limiting is exercised too: for a pan from -100
        // to 100 the sweep goes from -104 to 104.
        for (int step = -20; step <= 1020; ++step)
        {
            const float plain = spec.minValue + (spec.maxValue - spec.minValue) * static_cast<float> (step) / 1000.0f;
            const float q = quantiseParameterValue (i, plain);
            ASSERT_GE (q, limits.low) << i << " " << plain;
            ASSERT_LE (q, limits.high) << i << " " << plain;
            // The delicate case is a result that crosses into a coarser decade. 999.6 rounds with
            // step 1 to 1000, where the step is 10, and 1000 must lie on that grid as well.
            ASSERT_EQ (quantiseParameterValue (i, q), q) << i << " " << plain;
        }
    }
}

TEST (ParameterQuantiser, NegativeZeroComesBackAsPlusZero)
{
    for (float tiny : { -0.0f, -0.04f, -0.004f })
    {
        // With a step of 0.1, -0.04 is -0.4 steps and rounds to -0. The equality check below
        // cannot tell that from +0, so signbit is checked as well.
        const float q = quantiseParameterValue (midPan, tiny);
        EXPECT_EQ (q, 0.0f);
        EXPECT_FALSE (std::signbit (q)) << tiny;
    }
}

TEST (ParameterQuantiser, IndexAboveTheTableThrows)
{
    // 33 equals count, the first index without a record. Unlike the conversions, which return 0
    // there, the quantiser throws.
    EXPECT_THROW (quantiseParameterValue (33, 1.0f), std::out_of_range);
}

TEST (ParameterQuantiser, StepAtAValueFollowsTheDecadeAndTheBelowTenRule)
{
    // A step is a ratio of whole numbers because 0.1 has no exact float; 1 / 10 keeps it exact. A
    // boundary value belongs to the coarser side: 1000 already has step 10, and a pan of 10
    // already has step 1. The pan rule goes by magnitude, so -9.9 still has the fine step.
    EXPECT_EQ (parameterStepAt (kParameterRangeSpecs[monoBelowFreq], 999.0f), (StepRatio { 1, 1 }));
    EXPECT_EQ (parameterStepAt (kParameterRangeSpecs[monoBelowFreq], 1000.0f), (StepRatio { 10, 1 }));
    EXPECT_EQ (parameterStepAt (kParameterRangeSpecs[monoBelowFreq], 24000.0f), (StepRatio { 100, 1 }));
    EXPECT_EQ (parameterStepAt (kParameterRangeSpecs[midPan], -9.9f), (StepRatio { 1, 10 }));
    EXPECT_EQ (parameterStepAt (kParameterRangeSpecs[midPan], 10.0f), (StepRatio { 1, 1 }));
    EXPECT_EQ (parameterStepAt (kParameterRangeSpecs[midGain], 5.0f), (StepRatio { 1, 10 }));
    // Values no parameter holds still give a usable step.
    for (float odd : { 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        const StepRatio step = parameterStepAt (kParameterRangeSpecs[monoBelowFreq], odd);
        // Only the signs are fixed, not the size of the step. A zero in either part would make
        // dividing by the step or forming its value meaningless.
        EXPECT_GT (step.numerator, 0) << odd;
        EXPECT_GT (step.denominator, 0) << odd;
    }
}

TEST (ParameterQuantiser, FlagIndexRoundsHalvesAwayAndRejectsWhatNoFlagCanBe)
{
    // -0.4 rounds to zero and is accepted as index 0, while -0.5 in the list below rounds away to
    // -1, which an unsigned index cannot hold. 1e20 is rejected because it does not fit in 32
    // bits.
    EXPECT_EQ (parameterFlagIndex (2.5f), std::optional<std::uint32_t> (3));
    EXPECT_EQ (parameterFlagIndex (1.49f), std::optional<std::uint32_t> (1));
    EXPECT_EQ (parameterFlagIndex (-0.4f), std::optional<std::uint32_t> (0));
    for (float none : { -0.5f, -1.0f, -1.0e30f, 1.0e20f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ (parameterFlagIndex (none), std::nullopt) << none;
}
} // namespace
