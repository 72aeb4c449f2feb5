#include "product/ParameterQuantiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The decade factor keeps three significant digits; past 10^9 it would no
// longer fit the step's 32-bit numerator, and no parameter comes near.
constexpr int largestDecadeExponent = 9;

// Step counts below this convert to a 64-bit integer without overflow.
constexpr float largestStepCount = 1.0e18f;

std::int32_t decadeFactorOf (float value) noexcept
{
    if (! (value > 0.0f) || ! std::isfinite (value))
        return 1; // the logarithm has no decade to offer
    const float exponent = std::floor (std::log10 (value)) - 2.0f;
    if (! (exponent > 0.0f))
        return 1;
    const int e = std::min (static_cast<int> (exponent), largestDecadeExponent);
    return static_cast<std::int32_t> (std::lround (std::pow (10.0f, static_cast<float> (e))));
}

std::int32_t saturatedProduct (std::int32_t a, std::int32_t b) noexcept
{
    const std::int64_t product = static_cast<std::int64_t> (a) * b;
    return static_cast<std::int32_t> (std::clamp<std::int64_t> (product, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
}

/** The limit rule: the snapped value strictly inside the bounds, else the
    bound it reached or passed. */
float limitToOrderedBounds (float snapped, float lo, float hi) noexcept
{
    const float t = lo < snapped ? snapped : lo;
    if (t >= hi)
        return hi;
    if (snapped <= lo)
        return lo;
    return snapped;
}

/** With crossed bounds their roles swap. */
float limitToBounds (float snapped, ParameterValueLimits limits) noexcept
{
    return limits.low <= limits.high ? limitToOrderedBounds (snapped, limits.low, limits.high)
                                     : limitToOrderedBounds (snapped, limits.high, limits.low);
}
} // namespace

std::int32_t parameterDecadeFactor (float value) noexcept
{
    return decadeFactorOf (value);
}

ParameterValueLimits parameterValueLimits (const ParameterRangeSpec& spec) noexcept
{
    ParameterValueLimits limits { spec.minValue, spec.maxValue };
    if (spec.rangeFactor > 0.0f)
    {
        limits.low = std::max (spec.minValue, spec.minValue / spec.rangeFactor);
        limits.high = std::min (spec.maxValue, spec.maxValue / spec.rangeFactor);
    }
    return limits;
}

StepRatio parameterStepAt (const ParameterRangeSpec& spec, float value) noexcept
{
    StepRatio step = spec.resolution;
    if (spec.logSnap && ! spec.logSnapOff)
        step.numerator = saturatedProduct (step.numerator, decadeFactorOf (value));
    else if (spec.finerBelowTen && std::fabs (value) < 10.0f)
        step.denominator = saturatedProduct (step.denominator, 10);
    return step;
}

float quantiseParameterValue (std::uint32_t index, float plainValue)
{
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
    if (std::isnan (plainValue))
        return plainValue;

    // Limit first: a huge value (a damaged state, a pasted text, a host's
    // stray number) then never reaches the float-to-integer conversion below,
    // whose result would be undefined. Every bound of the table lies on its
    // resolution, so this gives the same values as limiting afterwards only.
    const ParameterValueLimits limits = parameterValueLimits (spec);
    const float x = std::clamp (plainValue, std::min (limits.low, limits.high), std::max (limits.low, limits.high));

    const StepRatio step = parameterStepAt (spec, x);
    if (step.numerator <= 0 || step.denominator <= 0)
        return limitToBounds (x, limits);

    // std::round rounds halves away from zero. The quotient is bounded by the
    // limited value; a table with bounds too wide for a 64-bit count of steps
    // would keep the limited value unsnapped.
    const float multiple = std::round (static_cast<float> (step.denominator) * x / static_cast<float> (step.numerator));
    if (! (std::fabs (multiple) < largestStepCount))
        return limitToBounds (x, limits);
    const std::int64_t k = static_cast<std::int64_t> (multiple);
    const float snapped = static_cast<float> (k * step.numerator) / static_cast<float> (step.denominator);
    return limitToBounds (snapped, limits);
}

std::optional<std::uint32_t> parameterFlagIndex (float plainValue) noexcept
{
    const float rounded = std::round (plainValue);
    if (! (rounded >= 0.0f && rounded < 4294967296.0f))
        return std::nullopt;
    return static_cast<std::uint32_t> (static_cast<std::int64_t> (rounded));
}
