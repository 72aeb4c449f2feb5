/*
 * Moves a value to its target along a cubic ramp and renders it one block at a time into a buffer.
 * setTarget either jumps through snapTo or lets startRamp compute a cubic, which renderBlock then
 * evaluates, clamps and hands to applyTransforms. The raw value stays in current, while output and
 * the buffer carry the result of the chain of transforms and combines. A partner used in a combine
 * has to be rendered for the same block first, because its buffer or output is read directly.
 */
#include "dsp/TWKEasingFloat.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"
#include "vector/vTWK_Accelerate.h"
#include "vector/vTWK_Composite.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace
{
template <typename T> struct EasingConstants;

template <> struct EasingConstants<float>
{
    // ln(10) / 20, so that exp (y * this) equals 10^(y / 20): 20 dB becomes 10, -20 dB becomes
    // 0.1.
    static constexpr float lnTenOverTwenty = 0.1151292546497023f;
};

template <> struct EasingConstants<double>
{
    static constexpr double lnTenOverTwenty = 0.1151292546497023;
};

/** A sample count from a non-negative real; NaN and negatives give 0, values
    past the 32-bit range saturate instead of being undefined. */
std::uint32_t toSampleCount (double value) noexcept
{
    // Written as a negated comparison because every comparison with NaN is false, which sends NaN
    // down this path too.
    if (! (value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t> (value);
}

// Used at rest, while transformBlock serves moving values; both switches must give each code the
// same meaning, or the value would jump when a ramp ends.
template <typename T>
T transformValue (int code, T y) noexcept
{
    switch (code)
    {
        case 0: return std::exp (y * EasingConstants<T>::lnTenOverTwenty);
        case 1: return std::exp (y);
        case 2: return std::exp2 (y);
        case 3: return std::fabs (y);
        case 4: return y * y;
        case 5: return std::sqrt (y);
        case 6: return std::pow (y, T (1) / T (3));
        case 7: return std::pow (y, T (0.25));
        case 8: return T (1) - y;
        case 9: return std::log (y);
        default: return y;
    }
}

template <typename T>
void transformBlock (int code, T* y, std::uint32_t n) noexcept
{
    switch (code)
    {
        case 0:
            vTWK_simd->vsMul (y, EasingConstants<T>::lnTenOverTwenty, y, n);
            vTWK_vExp (y, y, n);
            break;
        case 1: vTWK_vExp (y, y, n); break;
        case 2: vTWK_vExp2 (y, y, n); break;
        case 3: vTWK_simd->vAbs (y, y, n); break;
        case 4: vTWK_simd->vSq (y, n); break;
        case 5: vTWK_vSqrt (y, y, n); break;
        // The cube root taken through logarithms: 8 becomes 2.079, a third of that is 0.693, and
        // its exponential is 2.
        case 6:
            vTWK_vLog (y, y, n);
            vTWK_vsDiv (y, T (3), y, n);
            vTWK_vExp (y, y, n);
            break;
        case 7: vTWK_vConstantPow (y, T (0.25), y, n); break;
        case 8: vTWK_simd->vsMulsAdd (y, T (-1), T (1), y, n); break;
        case 9: vTWK_vLog (y, y, n); break;
        default: break;
    }
}

template <typename T>
T combineValue (int code, T y, T p) noexcept
{
    switch (code)
    {
        case 0: return y * p;
        case 1: return y / p;
        case 2: return std::pow (y, p);
        // The partner is the base here and the value the exponent: y = 3 with p = 2 gives 8, where
        // code 2 gives 9.
        case 3: return std::pow (p, y);
        default: return y;
    }
}

template <typename T>
void combineBlock (int code, T* y, const T* p, std::uint32_t n) noexcept
{
    switch (code)
    {
        case 0: vTWK_simd->vMul (p, y, n); break;
        case 1: vTWK_vDiv (y, p, y, n); break;
        case 2: vTWK_vPow (y, p, y, n); break;
        case 3: vTWK_vPow (p, y, y, n); break;
        default: break;
    }
}

// applyTransforms skips entries whose code fails these checks, so a code added to the switches
// also needs its range widened here.
bool isKnownTransform (int code) noexcept { return code >= 0 && code <= 9; }
bool isKnownCombine (int code) noexcept { return code >= 0 && code <= 3; }
} // namespace

template <typename T>
TWKEasingFloat<T>::TWKEasingFloat (const TWKAudioConfig& config)
    : TWKAudioBase (config),
      // At least one sample, so that a configuration without a block size
      // still leaves every write of the first sample in bounds.
      buffer (std::max<std::uint32_t> (blockSize, 1u), true),
      maxSlope (static_cast<T> (10.0 / sampleRate))
{
    // Gives output and the first buffer sample a valid result before any block has been rendered.
    applyTransforms (1);
}

// The chain records the kind and index of each entry, which keeps the order of calls across the
// two separate vectors. The remembered result belongs to the old chain and is dropped. Growing the
// vectors may allocate.
template <typename T>
void TWKEasingFloat<T>::addTransform (int code)
{
    transforms.push_back (code);
    chain.push_back ({ false, static_cast<std::uint32_t> (transforms.size() - 1) });
    chainResultValid = false;
}

// The partner is kept as a plain pointer, so it must outlive its use here; a null partner is
// skipped.
template <typename T>
void TWKEasingFloat<T>::addCombine (int code, const TWKEasingFloat* partner)
{
    combines.push_back ({ code, partner });
    chain.push_back ({ true, static_cast<std::uint32_t> (combines.size() - 1) });
    chainResultValid = false;
}

// These limits replace the temporary ramp guards on their side. They act on rendered ramps; snapTo
// takes its value unclamped.
template <typename T>
void TWKEasingFloat<T>::setLimits (T lowest, T highest) noexcept
{
    lowerLimit = lowest;
    hasLowerLimit = true;
    upperLimit = highest;
    hasUpperLimit = true;
}

template <typename T>
void TWKEasingFloat<T>::setTarget (T value, T timeScale) noexcept
{
    // A NaN or infinite target would leave the value non-finite for good (or
    // ramping for 2^32 - 1 samples): it is ignored and the value goes on.
    if (! std::isfinite (value))
        return;

    // Until a block has been rendered after a reset, each new target jumps, so several settings in
    // a row all land at once.
    if (resetPending || maxSlope == std::numeric_limits<T>::infinity())
    {
        snapTo (value);
        return;
    }

    // The guards belong to the previous ramp and would wrongly confine the new one.
    hasRampFloor = false;
    hasRampCeiling = false;

    if (ramping)
    {
        // Guard against the new cubic, which starts with the old ramp's
        // slope, swinging past the target the old ramp was heading for.
        if (current > target)
        {
            // Falling from 1 to 0, now at 0.4, with 0.8 as the new target: the floor is min (0,
            // 0.8) = 0, so the remaining downward slope cannot carry the value below 0.
            rampFloor = std::min (target, value);
            hasRampFloor = true;
        }
        else if (current < target)
        {
            rampCeiling = std::max (target, value);
            hasRampCeiling = true;
        }

        if (current == value)
        {
            ramping = false;
            target = current;
            return;
        }
    }
    else if (current == value)
    {
        return;
    }

    // The shortest ramp allowed, however small the change. With fullScale 1, maxSlope 1/1024 and
    // timeScale 0.25 it is 256 samples: a change of 1/8 needs 128 by slope and gets 256, a change
    // of 1 gets 1024.
    const T minimumLength = std::ceil (fullScale / maxSlope * timeScale);
    startRamp (value, toSampleCount (static_cast<double> (minimumLength)));
}

// Expects newTarget to differ from current, which setTarget has checked; an equal value would make
// the length quotient 0 / 0.
template <typename T>
void TWKEasingFloat<T>::startRamp (T newTarget, std::uint32_t minimumLength) noexcept
{
    // The old cubic's derivative has to be taken before the length, position and coefficients are
    // overwritten below. A ramp at its end counts as slope 0, which is what the cubic has there.
    const bool runningRampHasSlope = ramping && rampLength > 0 && rampPosition < rampLength;
    const double p = runningRampHasSlope ? static_cast<double> (rampPosition) / static_cast<double> (rampLength) : 1.0;
    const double startSlope = (ramping && p != 1.0)
                                  ? 3.0 * static_cast<double> (a) * p * p + 2.0 * static_cast<double> (b) * p + static_cast<double> (c)
                                  : 0.0;

    const double start = static_cast<double> (current);
    const double end = static_cast<double> (newTarget);
    const double change = end - start;
    const double slope = static_cast<double> (maxSlope);
    // Has the sign of change and at most its size, so the quotient is at least 1 in both
    // directions and the ramp length never becomes 0. The limit holds for the average slope; a
    // ramp from rest peaks at 1.5 times that midway.
    const double slopeLimited = std::max (-slope, std::min (change, slope));
    const std::uint32_t slopeLength = toSampleCount (std::ceil (change / slopeLimited));

    rampLength = std::max (minimumLength, slopeLength);
    rampPosition = 0;
    target = newTarget;

    // Coefficients of a u^3 + b u^2 + c u + d for u from 0 to 1, chosen to start at start with
    // startSlope and to reach end with slope 0. From 0 to 1 at rest they are -2, 3, 0, 0, which
    // gives 0.5 at u = 0.5.
    d = static_cast<T> (start);
    c = static_cast<T> (startSlope);
    b = static_cast<T> (3.0 * (end - start) - 2.0 * startSlope);
    a = static_cast<T> (2.0 * (start - end) + startSlope);

    ramping = true;
}

template <typename T>
void TWKEasingFloat<T>::snapTo (T value) noexcept
{
    current = value;
    target = value;
    output = value;
    // Cleared before applyTransforms, which would otherwise treat the old ramp's samples as
    // current.
    ramping = false;
    rampPosition = rampLength;
    applyTransforms (1);
    hasRampFloor = false;
    hasRampCeiling = false;
}

// The value and a running ramp stay as they are; the flag only turns the next setTarget into a
// jump, and renderBlock clears it.
template <typename T>
void TWKEasingFloat<T>::reset()
{
    resetPending = true;
    TWKResettable::reset();
}

template <typename T>
T TWKEasingFloat<T>::clampValue (T value) const noexcept
{
    if (hasLowerLimit)
        value = std::max (value, lowerLimit);
    else if (hasRampFloor)
        value = std::max (value, rampFloor);

    if (hasUpperLimit)
        value = std::min (value, upperLimit);
    else if (hasRampCeiling)
        value = std::min (value, rampCeiling);

    return value;
}

// Must follow the same precedence as clampValue, since renderBlock uses the two side by side.
template <typename T>
void TWKEasingFloat<T>::clampBlock (T* samples, std::uint32_t n) const noexcept
{
    const bool hasLower = hasLowerLimit || hasRampFloor;
    const bool hasUpper = hasUpperLimit || hasRampCeiling;
    const T lower = hasLowerLimit ? lowerLimit : rampFloor;
    const T upper = hasUpperLimit ? upperLimit : rampCeiling;

    if (hasLower && hasUpper)
        vTWK_simd->vClip (samples, lower, upper, samples, n);
    else if (hasLower)
        vTWK_simd->vThreshold (samples, lower, samples, n);
    else if (hasUpper)
        for (std::uint32_t i = 0; i < n; ++i)
            samples[i] = std::min (samples[i], upper);
}

// Leaves bufferFilled, fillValue and fillCount alone; the caller has to bring them in line with
// what was written.
template <typename T>
void TWKEasingFloat<T>::fillBuffer (T value, std::uint32_t n) noexcept
{
    vTWK_simd->vFill (buffer.data(), value, n);
}

template <typename T>
void TWKEasingFloat<T>::renderBlock (std::uint32_t n) noexcept
{
    assert (n >= 1 && n <= buffer.size());
    n = std::min (n, buffer.size());
    if (n == 0)
        return;

    // Ending the ramp one block late keeps it marked as moving during the block that arrives, so
    // readers take its samples from the buffer instead of one constant.
    if (ramping && rampPosition >= rampLength)
    {
        // The ramp reached its target in the previous block.
        ramping = false;
    }
    else if (ramping)
    {
        bufferFilled = false;
        T* samples = buffer.data();

        const std::uint32_t numRampSamples = std::min (n, rampLength - rampPosition);
        // Starting one step in makes the last ramp sample land on u = 1. With length 100, position
        // 96 and n = 8, four samples run from 0.97 to 1, and the fill below covers indices 3 to 7.
        const T start = static_cast<T> (rampPosition + 1) / static_cast<T> (rampLength);
        const T step = T (1) / static_cast<T> (rampLength);
        vTWK_vRamp (start, step, samples, numRampSamples);

        const T coefficients[4] = { a, b, c, d };
        vTWK_simd->vPoly (samples, coefficients, 4, samples, numRampSamples);

        rampPosition += numRampSamples;
        const bool reachedTarget = rampPosition == rampLength;

        // Every sample at u = 1 is the target itself, not the cubic's
        // rounded value there, so a settled ramp never leaves a tiny step.
        if (reachedTarget)
            vTWK_simd->vFill (samples + numRampSamples - 1, target, n - numRampSamples + 1);

        clampBlock (samples, n);
        // The next block or ramp continues from this raw value, taken before the chain rewrites
        // the buffer. The target is clamped because it may lie outside the limits.
        current = reachedTarget ? clampValue (target) : samples[n - 1];
    }

    output = current;
    applyTransforms (n);
    resetPending = false;
}

// Expects the raw value in output and, during a ramp, the raw samples in the buffer. Both are
// replaced by the chain's result, so they must be set afresh before each call.
template <typename T>
void TWKEasingFloat<T>::applyTransforms (std::uint32_t n) noexcept
{
    n = std::min (n, buffer.size());
    if (n == 0)
        return;

    const bool moving = isMoving();
    T* samples = buffer.data();

    // At rest and without combines the chain's result depends on its input
    // alone: the same input (to the bit, signed zeros told apart) gives the
    // result of last time, without evaluating the chain again.
    const bool cacheable = ! moving && combines.empty();
    if (cacheable && chainRemembers (output))
    {
        output = chainOutput;
    }
    else
    {
        const T input = output;

        if (moving && ! ramping)
        {
            // Only a partner moves: the raw value is constant but the combined
            // result is not, so the chain must run per sample.
            bufferFilled = false;
            fillBuffer (output, n);
        }

        for (const auto& entry : chain)
        {
            if (entry.isCombine)
            {
                const CombineEntry& combine = combines[entry.index];
                if (! isKnownCombine (combine.code) || combine.partner == nullptr)
                    continue;

                if (moving)
                {
                    combineBlock (combine.code, samples, combine.partner->buffer.data(), n);
                    bufferFilled = false;
                }
                else
                {
                    // With everything at rest one scalar evaluation is enough; the result is
                    // spread over the buffer at the end.
                    output = combineValue (combine.code, output, combine.partner->output);
                }
            }
            else
            {
                const int code = transforms[entry.index];
                if (! isKnownTransform (code))
                    continue;

                if (moving)
                {
                    transformBlock (code, samples, n);
                    bufferFilled = false;
                }
                else
                {
                    output = transformValue (code, output);
                }
            }
        }

        if (cacheable)
        {
            chainInput = input;
            chainOutput = output;
            chainResultValid = true;
        }
    }

    if (moving)
    {
        // The loop worked on the buffer alone while moving, so output still holds the raw value
        // until here.
        output = samples[n - 1];
    }
    else if (! (bufferFilled && fillValue == output && fillCount >= n))
    {
        fillBuffer (output, n);
        fillValue = output;
        fillCount = n;
        bufferFilled = true;
    }
}

// While moving, n must not exceed the block last rendered, as later samples are stale.
template <typename T>
void TWKEasingFloat<T>::scaleBy (T* channel, std::uint32_t n) const noexcept
{
    if (isMoving())
        vTWK_simd->vMul (getBuffer(), channel, n);
    else
        vTWK_simd->vsMul (channel, output, channel, n);
}

template <typename T>
bool TWKEasingFloat<T>::anyPartnerMoving() const noexcept
{
    // Null partners count as resting, in keeping with applyTransforms, which ignores them.
    for (const auto& combine : combines)
        if (combine.partner != nullptr && combine.partner->isMoving())
            return true;

    return false;
}

// Fades bBlock out to silence at x = 0.5 and only then aBlock in, so the two never overlap.
// scratch needs n elements, and aBlock is overwritten with its scaled samples while moving.
template <>
void TWKEasingFloat<double>::dipCrossfade (double* scratch, double* aBlock, const double* bBlock, double* dst, std::uint32_t n) const noexcept
{
    if (isMoving())
    {
        const double* x = buffer.data();
        for (std::uint32_t i = 0; i < n; ++i)
            scratch[i] = std::max (2.0 * x[i] - 1.0, 0.0);
        vTWK_simd->vMul (scratch, aBlock, n);
        // Turns aBlock's gain max (2x - 1, 0) into bBlock's gain max (1 - 2x, 0): x = 0.25 gives 0
        // - 0.5 + 1 = 0.5, x = 0.75 gives 0.5 - 1.5 + 1 = 0.
        for (std::uint32_t i = 0; i < n; ++i)
            scratch[i] = scratch[i] - 2.0 * x[i] + 1.0;
        for (std::uint32_t i = 0; i < n; ++i)
            dst[i] = scratch[i] * bBlock[i] + aBlock[i];
        return;
    }

    const double x = current;
    if (x == 0.0)
    {
        if (dst != bBlock)
            std::copy (bBlock, bBlock + n, dst);
    }
    else if (x == 1.0)
    {
        if (dst != aBlock)
            std::copy (aBlock, aBlock + n, dst);
    }
    else if (x < 0.5)
    {
        vTWK_simd->vsMul (bBlock, 1.0 - 2.0 * x, dst, n);
    }
    else
    {
        vTWK_simd->vsMul (aBlock, 2.0 * x - 1.0, dst, n);
    }
}

// The member templates are defined in this source file, so other sources can link only against
// these two types. The double specialisation of dipCrossfade has to stand before its
// instantiation.
template class TWKEasingFloat<float>;
template class TWKEasingFloat<double>;
