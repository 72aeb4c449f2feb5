/*
 * Checks that unitToByte scales 0 to 1 onto 0 to 255, rounds to the nearest byte and limits what
 * lies outside, with NaN giving 0.
 */
#include "ui/render/UnitToByte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (UnitToByte, RoundsToTheNearestByteWithHalvesAwayFromZeroAndLimitsTheRange)
{
    struct Case
    {
        const char* what;
        float unit;
        int expected;
    };
    // 2.5 / 255 tells the rounding modes apart: halves to even would give 2. The value 0.65 scales
    // to 165.75 and so to 166.
    const Case cases[] = {
        { "zero", 0.0f, 0 },
        { "one", 1.0f, 255 },
        { "half a byte goes up", 0.5f / 255.0f, 1 },
        { "two and a half bytes go up, not to even", 2.5f / 255.0f, 3 },
        { "just below half a byte goes down", 0.49f / 255.0f, 0 },
        { "a value between", 0.65f, 166 },
        { "below zero", -0.25f, 0 },
        { "above one", 1.75f, 255 },
        { "minus infinity", -std::numeric_limits<float>::infinity(), 0 },
        { "infinity", std::numeric_limits<float>::infinity(), 255 },
        { "not a number", std::nanf (""), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ (int { unitToByte (c.unit) }, c.expected) << c.what;
}
