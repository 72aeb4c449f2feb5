/*
 * Scales a stereo pair in place by a left and a right gain derived from one smoothed position.
 * Each block advances the position first and then takes one of two paths: per-sample gain curves
 * while it moves, or two cached gains once it rests. A moving block marks the cached gains stale,
 * so the first resting block after it computes them again.
 */
#include "dsp/TWKPanner.h"

#include "platform/accelerate/vForce.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
constexpr double quarterPi = 0.7853981633974483;

TWKAudioConfig positionConfig (std::uint32_t blockSize, double sampleRate)
{
    return TWKAudioConfig { static_cast<std::int32_t> (blockSize), sampleRate, nullptr, 1 };
}
} // namespace

TWKPanner::TWKPanner (std::uint32_t blockSize, double sampleRate)
    : scratch (blockSize, true),
      gains (2),
      position (positionConfig (blockSize, sampleRate))
{
    gains.allocate (blockSize);
    position.fullScale = 1.0;
    // The range of 2 covered in 0.3 s is 6.667 per second; at 48000 Hz that is about 0.000139 per
    // sample, or 14400 samples from end to end.
    position.maxSlope = 6.666666666666667 / sampleRate;
    position.resetPending = true;
}

void TWKPanner::process (TWKMultiBuffer<double>& pair, std::uint32_t n) noexcept
{
    assert (n >= 1 && n <= scratch.size());
    assert (pair.numChannels >= 2);
    // Without asserts, an oversized block is cut to the scratch length, and the frames past it
    // stay unscaled.
    n = std::min (n, scratch.size());
    if (n == 0)
        return;

    position.process (n);

    if (position.isMoving())
    {
        gainsValid = false;
        computeMovingGains (n);
        vTWK_simd->vMul (gains[0], pair[0], n);
        vTWK_simd->vMul (gains[1], pair[1], n);
        return;
    }

    if (! gainsValid)
    {
        computeStaticGains();
        gainsValid = true;
    }

    // The exact comparison works because computeStaticGains snaps near-unity gains to 1.0.
    if (staticGainL != 1.0)
        vTWK_simd->vsMul (pair[0], staticGainL, pair[0], n);
    if (staticGainR != 1.0)
        vTWK_simd->vsMul (pair[1], staticGainR, pair[1], n);
}

bool TWKPanner::restsAtStaticGains() const noexcept
{
    return ! position.isMoving() && ! position.resetPending && gainsValid;
}

void TWKPanner::computeMovingGains (std::uint32_t n) noexcept
{
    double* x = scratch.data();
    double* left = gains[0];
    double* right = gains[1];
    const int count = static_cast<int> (n);

    vTWK_simd->vClip (position.getBuffer(), -1.0, 1.0, x, n);

    // theta = (x + 1) * pi/4 runs from 0 (hard left) to pi/2 (hard right).
    vTWK_simd->vsMulsAdd (x, quarterPi, quarterPi, x, n);
    // Sine is the first output and cosine the second, hence right before left.
    vvsincos (right, left, x, &count);

    // cos (pi/2) is a tiny positive or negative residue, not 0: a negative
    // one would make the logarithm below NaN.
    vTWK_simd->vThreshold (left, 0.0, left, n);
    vTWK_simd->vThreshold (right, 0.0, right, n);

    // g^exponent as exp (exponent * ln g); ln 0 = -inf gives exactly 0.
    for (double* channel : { left, right })
    {
        vvlog (channel, channel, &count);
        vTWK_simd->vsMul (channel, exponent, channel, n);
        vvexp (channel, channel, &count);
        vTWK_simd->vsMul (channel, makeupGain, channel, n);
    }
}

void TWKPanner::computeStaticGains() noexcept
{
    const double x = position.getOutput();
    double left;
    double right;

    // The ends are set directly: a cosine residue at pi/2 would leave the far side not quite
    // silent, or give NaN if negative, since the exponent is fractional.
    if (x <= -1.0)
    {
        left = 1.0;
        right = 0.0;
    }
    else if (x >= 1.0)
    {
        left = 0.0;
        right = 1.0;
    }
    else
    {
        // For x = 0.5, theta is 1.1781 and its cosine 0.3827; the power gives 0.3839, and the
        // makeup gain 0.5423.
        const double theta = (x + 1.0) * quarterPi;
        left = std::pow (std::cos (theta), exponent);
        right = std::pow (std::sin (theta), exponent);
    }

    left *= makeupGain;
    right *= makeupGain;

    // The centre must leave the pair untouched, not scale it by 0.99999...
    if (std::fabs (left - 1.0) <= 0.0001)
        left = 1.0;
    if (std::fabs (right - 1.0) <= 0.0001)
        right = 1.0;

    staticGainL = left;
    staticGainR = right;
}
