#include "ui/controls/ControlSteps.h"

#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ControlSteps
{
namespace
{
// A walk from one grid value to the next takes at most a few hundred fine
// steps in this product's tables; the cap only guards against a table whose
// steps never reach the next value.
constexpr int maxWalkSteps = 100000;

constexpr float largestStepCount = 1.0e18f;

float ratioValue (StepRatio r) noexcept
{
    return static_cast<float> (r.numerator) / static_cast<float> (r.denominator);
}

std::int32_t scaled (std::int32_t a, std::int64_t factor) noexcept
{
    const std::int64_t product = static_cast<std::int64_t> (a) * factor;
    return static_cast<std::int32_t> (std::clamp<std::int64_t> (product, 1, std::numeric_limits<std::int32_t>::max()));
}

// The two flags that make standard and coarse steps finer below magnitude 1,
// and the one that makes unit steps follow powers of two. They sit after the
// short identifier in the range record.
bool finerBelowOne (const ParameterRangeSpec& spec) noexcept { return spec.logSnapMirror || spec.spareFlagA; }
bool powerOfTwo (const ParameterRangeSpec& spec) noexcept { return spec.spareFlagB; }

StepRatio baseRatio (const ParameterRangeSpec& spec, std::int32_t mode) noexcept
{
    if (mode == fine)
        return spec.resolution;
    if (mode == coarse)
        return spec.coarseStep;
    return spec.mediumStep;
}

/** x snapped to multiples of r, halves away from zero, limited to the range. */
float snapWith (const ParameterRangeSpec& spec, StepRatio r, float x) noexcept
{
    const ParameterValueLimits limits = parameterValueLimits (spec);
    const float lo = std::min (limits.low, limits.high);
    const float hi = std::max (limits.low, limits.high);
    if (std::isnan (x))
        return x;
    if (r.numerator <= 0 || r.denominator <= 0)
        return std::clamp (x, lo, hi);
    const float multiple = std::round (x * static_cast<float> (r.denominator) / static_cast<float> (r.numerator));
    if (! (std::fabs (multiple) < largestStepCount))
        return std::clamp (x, lo, hi); // infinities and values far beyond any bound
    const std::int64_t k = static_cast<std::int64_t> (multiple);
    const float q = static_cast<float> (k * r.numerator) / static_cast<float> (r.denominator);
    return std::clamp (q, lo, hi);
}

float limited (const ParameterRangeSpec& spec, float v) noexcept
{
    const ParameterValueLimits limits = parameterValueLimits (spec);
    return std::clamp (v, std::min (limits.low, limits.high), std::max (limits.low, limits.high));
}

float nearestDetent (const std::vector<float>& detents, float v) noexcept
{
    if (v <= detents.front())
        return detents.front();
    if (v >= detents.back())
        return detents.back();
    const auto above = std::upper_bound (detents.begin(), detents.end(), v);
    const float upper = *above;
    const float lower = *(above - 1);
    return (v - lower) <= (upper - v) ? lower : upper;
}

/** One fine step from v in a direction, on the fine grid. */
float fineNeighbour (std::uint32_t index, bool up, float v)
{
    const StepRatio r = fineStepToward (index, up, v);
    return quantiseToStep (index, fine, up ? v + ratioValue (r) : v - ratioValue (r));
}
} // namespace

StepRatio stepRatio (std::uint32_t index, std::int32_t mode, float x)
{
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
    StepRatio r = baseRatio (spec, mode);
    const bool fixedFine = spec.logSnapOff;
    const float magnitude = std::fabs (x);

    if (spec.logSnap || fixedFine)
    {
        if (mode == coarse && ratioValue (spec.coarseStep) > magnitude)
        {
            if (ratioValue (spec.resolution) <= ratioValue (spec.coarseStep) / 10.0f)
                r.denominator = scaled (r.denominator, 10);
        }
        else if (mode != fine || ! fixedFine)
        {
            r.numerator = scaled (r.numerator, parameterDecadeFactor (x));
        }
        if (spec.finerBelowTen && fixedFine && magnitude < 10.0f)
            r.denominator = scaled (r.denominator, 10);
    }
    else if (spec.finerBelowTen)
    {
        if (magnitude < 10.0f)
            r.denominator = scaled (r.denominator, 10);
    }
    else if (finerBelowOne (spec))
    {
        if (mode != fine && magnitude < 1.0f && ratioValue (spec.resolution) <= ratioValue (r) / 10.0f)
            r.denominator = scaled (r.denominator, 10);
    }
    else if (powerOfTwo (spec) && mode != fine && r.numerator == r.denominator && x > 0.0f && std::isfinite (x))
    {
        const long k = std::lround (std::log2 (x));
        const long clampedK = std::clamp (k, -30L, 30L);
        r = clampedK < 0 ? StepRatio { 1, std::int32_t { 1 } << -clampedK } : StepRatio { std::int32_t { 1 } << clampedK, 1 };
    }
    return r;
}

float quantiseToStep (std::uint32_t index, std::int32_t mode, float x)
{
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
    return snapWith (spec, stepRatio (index, mode, x), x);
}

float quantiseNormalised (std::uint32_t index, std::int32_t mode, float normalised)
{
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    float v = quantiseToStep (index, mode, fromNormalised (index, normalised));
    if (mode == coarse && ! d.detents.empty() && ! std::isnan (v))
    {
        // A detent beyond the narrowed range of a range end is out of reach:
        // the value stops at the bound instead.
        v = limited (kParameterRangeSpecs.at (index), nearestDetent (d.detents, v));
    }
    if (v == 0.0f)
        v = 0.0f; // -0 becomes +0
    return toNormalised (index, v);
}

StepRatio fineStepToward (std::uint32_t index, bool up, float x)
{
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
    const float s = quantiseToStep (index, fine, x);
    const StepRatio r = stepRatio (index, fine, s);
    const float u = up ? s + ratioValue (r) : s - ratioValue (r);
    const float n = quantiseToStep (index, fine, std::clamp (u, spec.minValue, spec.maxValue));
    const StepRatio rn = stepRatio (index, fine, n);

    if (ratioValue (rn) < ratioValue (r))
    {
        // Crossing down into a finer decade: the finer step, when it lands on
        // a grid value whose own step is no finer still.
        const float landed = quantiseToStep (index, fine, up ? s + ratioValue (rn) : s - ratioValue (rn));
        if (landed != s && ! (ratioValue (stepRatio (index, fine, landed)) < ratioValue (rn)))
            return rn;
    }
    return r;
}

float nextStep (std::uint32_t index, bool up, std::int32_t mode, float x, bool wrapAtEnds)
{
    if (std::isnan (x))
        return x; // no value to step from
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    const float end = up ? spec.maxValue : spec.minValue;
    if (wrapAtEnds && x == end)
        return up ? spec.minValue : spec.maxValue;
    if (mode == coarse && ! d.detents.empty())
    {
        if (up)
        {
            const auto above = std::upper_bound (d.detents.begin(), d.detents.end(), x);
            return limited (spec, above != d.detents.end() ? *above : d.detents.back());
        }
        const auto notBelow = std::lower_bound (d.detents.begin(), d.detents.end(), x);
        return limited (spec, notBelow != d.detents.begin() ? *(notBelow - 1) : d.detents.front());
    }

    // a lies beyond b in the direction of the step.
    const auto beyond = [up] (float a, float b) { return up ? a > b : a < b; };
    const float f = snapWith (spec, stepRatio (index, mode, x), x);
    if (beyond (f, x))
        return f;
    const float o = snapWith (spec, stepRatio (index, mode, end), end);
    if (f == o)
        return f;

    float v = f;
    float m = f;
    for (int i = 0; i < maxWalkSteps; ++i)
    {
        const float next = fineNeighbour (index, up, v);
        m = snapWith (spec, stepRatio (index, mode, next), next);
        if (beyond (m, f) || m == o || next == v)
            break;
        v = next;
    }
    return m;
}
} // namespace ControlSteps
