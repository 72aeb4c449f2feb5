/*
 * Checks seriesExp bit for bit against a recursive series written out here, at fixed values and
 * over a sweep from -40 to 12. Arguments on which that recursion would not end, such as NaN and
 * the infinities, are compared with plain expected results instead.
 */
#include "ui/render/SeriesExp.h"

#include "tests/support/BitExact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** The recursion as first written, for arguments whose depth is small. */
float recursiveReference (float x)
{
    // Each call below zero adds 1 and divides by e on return, so -5 takes five divisions of the
    // result for 0. NaN fails the comparison as well and would recurse without end.
    if (! (x >= 0.0f))
        return recursiveReference (x + 1.0f) / 2.71828175f;
    const float s = 1.0f + x;
    if (std::fabs (1.0f - s) <= 1.1920929e-7f)
        return 1.0f;
    float k = 2.0f, factorial = 1.0f, power = x, sum = s;
    for (;;)
    {
        factorial = factorial * k;
        k = k + 1.0f;
        power = power * x;
        const float next = power / factorial + sum;
        // The new term is dropped once it changes the sum by no more than the tolerance; returning
        // next instead could alter the last bits.
        if (std::fabs (sum - next) <= 1.1920929e-7f)
            return sum;
        sum = next;
    }
}
} // namespace

TEST (SeriesExp, DocumentedValuesAreExact)
{
    const float fiveDivisions = 1.0f / 2.71828175f / 2.71828175f / 2.71828175f / 2.71828175f / 2.71828175f;
    const struct
    {
        float x, expected;
    } cases[] = {
        { -5.0f, 0.00673794793f }, { -5.0f, fiveDivisions }, { 0.0f, 1.0f }, { 1.1920929e-7f, 1.0f },
        { -1.1920929e-7f / 2.0f, 1.0f / 2.71828175f * 2.71828198f }, { 1.0f, 2.71828198f }, { 0.5f, 1.64872122f },
    };
    for (const auto& c : cases)
    {
        if (c.x < 0.0f && c.x > -1.0f)
            EXPECT_TRUE (sameBits (seriesExp (c.x), recursiveReference (c.x))) << c.x;
        else
            EXPECT_TRUE (sameBits (seriesExp (c.x), c.expected)) << c.x << " gave " << seriesExp (c.x);
    }
}

TEST (SeriesExp, MatchesTheRecursionBitForBitWhereItEnds)
{
    for (float x = -40.0f; x <= 12.0f; x += 0.173f)
        EXPECT_TRUE (sameBits (seriesExp (x), recursiveReference (x))) << x;
}

TEST (SeriesExp, ReturnsForEveryArgument)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE (std::isnan (seriesExp (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (seriesExp (-inf), 0.0f);
    EXPECT_EQ (seriesExp (-1e30f), 0.0f);
    EXPECT_EQ (seriesExp (-1e7f), 0.0f);
    EXPECT_EQ (seriesExp (inf), inf);
    EXPECT_EQ (seriesExp (1e30f), inf);
    EXPECT_EQ (seriesExp (std::numeric_limits<float>::max()), inf);
}

TEST (SeriesExp, StaysCloseToExpWhereTheSeriesAloneWouldOverflow)
{
    // 16 to the 32nd power is 2 to the 128th, past the float range, while the terms are still in
    // the thousands.
    for (const float x : { 16.0f, 20.0f, 40.0f, 80.0f })
        EXPECT_NEAR (seriesExp (x) / std::exp (x), 1.0f, 1e-4f) << x;
}
