/*
 * Pins down how a control's value moves in steps: which speed mode the modifier keys select, how
 * large a step is at a given value, how values snap to the grid and where the next step lands.
 * Most tests run a table of cases through one function, with parameters given as bare indices and
 * modes 0, 1 and 2 going from fine to coarse. The walk test ties the functions together by feeding
 * each result of nextStep back in and checking it with quantiseToStep.
 */
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/ControlSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace ControlSteps;
using juce::ModifierKeys;

namespace
{
// The smaller of the pair is taken, so the result holds whichever way round a parameter's limits
// are stored.
float lowLimit (std::uint32_t index)
{
    const auto l = parameterValueLimits (kParameterRangeSpecs.at (index));
    return std::min (l.low, l.high);
}

float highLimit (std::uint32_t index)
{
    const auto l = parameterValueLimits (kParameterRangeSpecs.at (index));
    return std::max (l.low, l.high);
}
} // namespace

TEST (ControlSteps, SpeedModeFollowsModifiersAndGranularity)
{
    const int cmd = ModifierKeys::commandModifier, shift = ModifierKeys::shiftModifier, alt = ModifierKeys::altModifier;
    struct Case { int flags; int standardPref; int coarsePref; };
    // The last two columns are the modes expected with granularity 0 and 1. Command selects mode 0
    // under both, Shift swaps modes 1 and 2, and the other key combinations listed give the same
    // as no modifier.
    const Case cases[] = {
        { 0, 1, 2 },
        { cmd, 0, 0 },
        { shift, 2, 1 },
        { cmd | shift, 1, 2 },
        { alt, 1, 2 },
        { shift | alt, 1, 2 },
        { cmd | ModifierKeys::leftButtonModifier, 0, 0 },     // mouse buttons do not count
        { shift | ModifierKeys::rightButtonModifier, 2, 1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ControlInput::speedMode (ModifierKeys (c.flags), 0), c.standardPref) << c.flags;
        EXPECT_EQ (ControlInput::speedMode (ModifierKeys (c.flags), 1), c.coarsePref) << c.flags;
    }
}

TEST (ControlSteps, PopupClickIsTheRightButtonOnly)
{
    EXPECT_TRUE (ControlInput::isPopupClick (ModifierKeys (ModifierKeys::rightButtonModifier)));
    // Control with the left button has to count as the command modifier alone; as a popup click
    // too, one press would have two meanings.
    EXPECT_FALSE (ControlInput::isPopupClick (ModifierKeys (ModifierKeys::ctrlModifier | ModifierKeys::leftButtonModifier)));
    EXPECT_TRUE (ControlInput::isCommandAlone (ModifierKeys (ModifierKeys::ctrlModifier | ModifierKeys::leftButtonModifier)));
}

TEST (ControlSteps, StepRatioPerModeDecadeAndNearZero)
{
    struct Case { std::uint32_t index; int mode; float x; int num; int den; };
    // The step grows with the magnitude of the value: parameter 12 in mode 0 steps by 1 at 999 and
    // by 10 at 1000, and parameter 19 changes at -10 as it does at 10. Numerator and denominator
    // are compared separately, so 10/10 must not be reduced to 1/1.
    const Case cases[] = {
        { 12, 0, 4.0f, 1, 1 },   { 12, 0, 999.0f, 1, 1 },   { 12, 0, 1000.0f, 10, 1 },
        { 12, 1, 9999.0f, 10, 1 }, { 12, 2, 10000.0f, 100, 1 }, { 22, 0, 10.0f, 1, 1 },
        { 1, 0, -40.0f, 1, 10 }, { 1, 1, -40.0f, 1, 2 },    { 1, 2, -40.0f, 3, 1 },
        { 19, 0, 5.0f, 1, 10 },  { 19, 0, -9.9f, 1, 10 },   { 19, 0, 10.0f, 1, 1 },  { 19, 0, -10.0f, 1, 1 },
        { 19, 1, 0.0f, 1, 10 },  { 19, 2, 5.0f, 10, 10 },   { 19, 2, 50.0f, 10, 1 },
        { 9, 2, 100.0f, 10, 1 }, { 10, 1, 3.0f, 1, 1 },     { 31, 1, 0.5f, 1, 2 },
    };
    for (const auto& c : cases)
    {
        const StepRatio r = stepRatio (c.index, c.mode, c.x);
        EXPECT_EQ (r.numerator, c.num) << c.index << " mode " << c.mode << " at " << c.x;
        EXPECT_EQ (r.denominator, c.den) << c.index << " mode " << c.mode << " at " << c.x;
    }
}

TEST (ControlSteps, QuantiseToStepSnapsHalvesAwayFromZeroAndClamps)
{
    struct Case { std::uint32_t index; int mode; float x; float expected; };
    // Each result follows from the step at the value itself, the nearest multiple of it and the
    // limits. In mode 2 parameter 1 steps by 3, so -4.5 is -1.5 steps, rounds to -2 and gives -6;
    // parameter 19 turns 250 into its limit 100.
    const Case cases[] = {
        { 12, 0, 999.4f, 999.0f },     { 12, 0, 999.5f, 1000.0f },   { 12, 0, 1004.9f, 1000.0f },
        { 12, 0, 1005.0f, 1010.0f },   { 12, 0, 10049.0f, 10000.0f }, { 12, 0, 10050.0f, 10100.0f },
        { 1, 1, 1.25f, 1.5f },         { 1, 1, -1.25f, -1.5f },       { 1, 2, -4.5f, -6.0f },
        { 19, 0, 12.5f, 13.0f },       { 19, 0, -12.5f, -13.0f },     { 19, 0, 0.25f, 3.0f / 10.0f },
        { 19, 2, 9.75f, 10.0f },       { 19, 0, 250.0f, 100.0f },     { 1, 0, -1000.0f, -96.0f },
        { 22, 0, 20000.0f, 12000.0f }, { 22, 0, 5.0f, 10.0f },        { 23, 0, 10.0f, 20.0f },
        { 26, 0, 24000.0f, 24000.0f }, { 12, 0, 3.0f, 4.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (quantiseToStep (c.index, c.mode, c.x), c.expected) << c.index << " mode " << c.mode << " at " << c.x;

    EXPECT_EQ (quantiseToStep (19, 0, -0.01f), 0.0f);
    // Negative zero equals zero under EXPECT_EQ, so only the sign bit shows whether rounding -0.01
    // left a minus behind.
    EXPECT_FALSE (std::signbit (quantiseToStep (19, 0, -0.01f)));
}

TEST (ControlSteps, QuantiseNormalisedDetentsTiesBoundsAndNegativeZero)
{
    struct Case { std::uint32_t index; int mode; float plain; float expected; };
    const Case cases[] = {
        { 12, 2, 18.0f, 16.0f },       // halfway between two detents: the lower one
        { 12, 2, 19.0f, 20.0f },
        { 12, 2, 10.0f, 4.0f },         // a tie again, between 4 and 16
        { 12, 1, 18.0f, 18.0f },       // detents belong to the coarse mode only
        { 12, 2, 24000.0f, 24000.0f },
        { 22, 2, 17000.0f, 12000.0f }, // the low end never passes its narrowed bound
        { 25, 2, 11000.0f, 10000.0f },
        { 23, 2, 11.0f, 20.0f },
        { 1, 0, -95.95f, -96.0f },
        { 9, 2, 104.0f, 100.0f },
    };
    // The expected plain value goes through the same toNormalised as the input, so exact equality
    // can be asked for without a tolerance.
    for (const auto& c : cases)
        EXPECT_EQ (quantiseNormalised (c.index, c.mode, toNormalised (c.index, c.plain)), toNormalised (c.index, c.expected))
            << c.index << " mode " << c.mode << " at " << c.plain;

    const float zero = quantiseNormalised (9, 0, -0.0f);
    EXPECT_EQ (zero, 0.0f);
    EXPECT_FALSE (std::signbit (zero));
    EXPECT_THROW (quantiseNormalised (33, 0, 0.5f), std::out_of_range);
}

TEST (ControlSteps, FineStepTowardTakesTheFinerStepAcrossABoundary)
{
    struct Case { std::uint32_t index; bool up; float x; int num; int den; };
    // On a boundary the direction decides: from 1000 parameter 12 goes up by 10 but down by 1. A
    // step of 10 down would jump to 990 and pass over 991 to 999.
    const Case cases[] = {
        { 12, true, 999.0f, 1, 1 },  { 12, false, 1000.0f, 1, 1 }, { 12, true, 1000.0f, 10, 1 },
        { 12, false, 10000.0f, 10, 1 }, { 19, true, -10.0f, 1, 10 }, { 19, false, 10.0f, 1, 10 },
        { 19, true, 10.0f, 1, 1 },   { 1, true, 0.0f, 1, 10 },
    };
    for (const auto& c : cases)
    {
        const StepRatio r = fineStepToward (c.index, c.up, c.x);
        EXPECT_EQ (r.numerator, c.num) << c.index << (c.up ? " up from " : " down from ") << c.x;
        EXPECT_EQ (r.denominator, c.den) << c.index << (c.up ? " up from " : " down from ") << c.x;
    }
}

// Every parameter's range, in every mode, walked up from its lower limit to
// its upper limit and back: each step moves strictly, lands on the fine grid
// and the walk ends at the limit.
TEST (ControlSteps, NextStepWalksEveryRangeInEveryModeAndBack)
{
    for (std::uint32_t index = 0; index < 33; ++index)
    {
        const float lo = lowLimit (index), hi = highLimit (index);
        // The cap turns a walk that never reaches its limit into a failed check below instead of a
        // hang.
        const int maxSteps = 50000;
        for (int mode = 0; mode <= 2; ++mode)
        {
            float x = lo;
            for (const bool up : { true, false })
            {
                const float end = up ? hi : lo;
                const char* const way = up ? " up" : " down";
                for (int steps = 0; x != end && steps <= maxSteps; ++steps)
                {
                    const float next = nextStep (index, up, mode, x, false);
                    ASSERT_TRUE (up ? next > x : next < x) << index << " mode " << mode << way << " from " << x << " to " << next;
                    // The check uses mode 0 whatever the mode of the walk: coarser steps and
                    // detents must land on the fine grid too.
                    ASSERT_EQ (quantiseToStep (index, 0, next), next) << index << " mode " << mode << way;
                    x = next;
                }
                EXPECT_EQ (x, end) << index << " mode " << mode << way;
                EXPECT_EQ (nextStep (index, up, mode, end, false), end) << index << " mode " << mode << way;
            }
        }
    }
}

TEST (ControlSteps, NextStepExamples)
{
    struct Case { std::uint32_t index; int mode; float x; bool up; bool wrap; float expected; };
    // An off-grid value moves to the neighbouring grid line and not by a full step: with a step of
    // 0.5, 0.3 goes up to 0.5 and not to 0.8, and with a step of 3, -95 goes up to -93. With the
    // wrap flag parameter 10 goes from 5 up to 0, without it the value stays at 5.
    const Case cases[] = {
        { 10, 1, 5.0f, true, true, 0.0f },     { 10, 1, 5.0f, true, false, 5.0f },
        { 10, 1, 0.0f, false, true, 5.0f },    { 10, 1, 0.0f, false, false, 0.0f },
        { 1, 1, 0.3f, true, false, 0.5f },     { 1, 1, 0.5f, true, false, 1.0f },
        { 1, 1, 0.7f, false, false, 0.5f },    { 1, 2, -95.0f, true, false, -93.0f },
        { 12, 0, 999.0f, true, false, 1000.0f }, { 12, 0, 1000.0f, false, false, 999.0f },
        { 12, 0, 1000.0f, true, false, 1010.0f }, { 19, 1, -10.0f, true, false, -9.9f },
        { 12, 2, 17.0f, true, false, 20.0f },  { 12, 2, 17.0f, false, false, 16.0f },
        { 12, 2, 24000.0f, true, false, 24000.0f }, { 12, 2, 4.0f, false, false, 4.0f },
    };
    for (const auto& c : cases)
    {
        const float got = nextStep (c.index, c.up, c.mode, c.x, c.wrap);
        EXPECT_FLOAT_EQ (got, c.expected) << c.index << " mode " << c.mode << (c.up ? " up from " : " down from ") << c.x;
    }
    // A value that is not a number has no step to take, and the walk does not search for one.
    EXPECT_TRUE (std::isnan (nextStep (12, true, 1, std::nanf (""), false)));
    EXPECT_TRUE (std::isnan (nextStep (1, false, 2, std::nanf (""), true)));
}
