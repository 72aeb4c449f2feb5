/*
 * Converts a stereo block to mid and side in place, or leaves it alone. setLeftRightInput sets the
 * goal, and process advances both easing values once per block before choosing between passing,
 * direct encoding and a crossfade.
 */
#include "dsp/InputEncoder.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>

namespace
{
constexpr double encodeSlopePerSecond = 10.0;           // 100 ms per unit
constexpr double scaleSlopePerSecond = 6.666666666666667;
constexpr double timeScale = 0.25;
} // namespace

// A negative block size counts as 0, since converting -1 to unsigned would ask for over four
// billion values.
InputEncoder::InputEncoder (const TWKAudioConfig& config)
    : fadeScratch (static_cast<std::uint32_t> (std::max (config.blockSize, 0)), true),
      encodeMix (config),
      sideScale (config),
      encoded (2)
{
    encodeMix.fullScale = 1.0;
    encodeMix.maxSlope = encodeSlopePerSecond / config.sampleRate;
    encodeMix.resetPending = true;

    sideScale.fullScale = 1.0;
    sideScale.maxSlope = scaleSlopePerSecond / config.sampleRate;
    sideScale.resetPending = true;
    sideScale.setTarget (0.5, timeScale);
    sideScale.resetPending = true;

    encoded.allocate (static_cast<std::uint32_t> (std::max (config.blockSize, 0)));
}

void InputEncoder::setLeftRightInput (bool leftRight) noexcept
{
    encode = leftRight;
    encodeMix.setTarget (leftRight ? 1.0 : 0.0, timeScale);
}

void InputEncoder::process (double* channel0, double* channel1, std::uint32_t n) noexcept
{
    assert (n >= 1 && n <= fadeScratch.size());
    encodeMix.process (n);
    sideScale.process (n);

    // While a switch back to mid/side input is still fading, encode is already false, so the
    // moving mix keeps the crossfade running.
    if (! (encodeMix.isMoving() || encode))
        return;

    // Settled on encoding: the crossfade would only copy the halved sum and
    // difference, which one pass computes in place with the same results.
    if (! encodeMix.isMoving() && encodeMix.getOutput() == 1.0 && ! sideScale.isMoving() && sideScale.getOutput() == 0.5)
    {
        vTWK_simd->vSumDiff (channel0, channel1, channel0, channel1, n, true);
        return;
    }

    double* mid = encoded[0];
    double* side = encoded[1];
    // Goes to a separate buffer because the untouched channels are the crossfade's other source.
    // Both results must exist before channel0 is overwritten below.
    vTWK_simd->vSumDiff (channel0, channel1, mid, side, n, false);
    vTWK_simd->vsMul (mid, 0.5, mid, n);
    sideScale.scale (side, n);

    encodeMix.dipCrossfade (fadeScratch.data(), mid, channel0, channel0, n);
    encodeMix.dipCrossfade (fadeScratch.data(), side, channel1, channel1, n);
}
