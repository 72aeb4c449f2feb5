#include "ui/render/SeriesExp.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
constexpr float floatE = 2.71828175f;
constexpr float epsilon = 1.1920929e-7f; // 2^-23

// Each step below zero divides by e; from at most e (the series at x < 1) this
// many divisions reach zero, whatever the rounding, so further steps change nothing.
constexpr int stepsToZero = 200;

// Above this the series is not tried directly: its terms would overflow.
constexpr float largestDirectArgument = 8.0f;

/** The series for x >= 0, or nothing when its terms overflow before it settles. */
std::optional<float> seriesAtOrAboveZero (float x) noexcept
{
    const float s = 1.0f + x;
    if (std::fabs (1.0f - s) <= epsilon)
        return 1.0f;

    float k = 2.0f, factorial = 1.0f, power = x, sum = s;
    for (;;)
    {
        factorial = factorial * k;
        k = k + 1.0f;
        power = power * x;
        const float next = power / factorial + sum;
        if (! std::isfinite (next))
            return std::nullopt;
        if (std::fabs (sum - next) <= epsilon)
            return sum;
        sum = next;
    }
}

float largeArgument (float x) noexcept
{
    int halvings = 0;
    while (x > largestDirectArgument)
    {
        x *= 0.5f;
        ++halvings;
    }
    float result = seriesAtOrAboveZero (x).value_or (std::numeric_limits<float>::infinity());
    for (int i = 0; i < halvings; ++i)
        result = result * result;
    return result;
}
} // namespace

float seriesExp (float x) noexcept
{
    if (std::isnan (x))
        return x;
    if (x == std::numeric_limits<float>::infinity())
        return x;

    int stepsBelowZero = 0;
    while (! (x >= 0.0f))
    {
        if (++stepsBelowZero > stepsToZero)
            return 0.0f;
        x = x + 1.0f;
    }

    std::optional<float> result = seriesAtOrAboveZero (x);
    if (! result)
        result = largeArgument (x);

    float value = *result;
    for (int i = 0; i < stepsBelowZero; ++i)
        value = value / floatE;
    return value;
}
