/*
 * Takes the bass out of the side and can add some back to the mid. design turns the settings into
 * one filter per channel and a mix target of 0 or 1. process advances that mix first and then
 * takes one of three paths: the filtered signal alone, a crossfade through mixFiltered, or no work
 * at rest. The active flag ties the paths together, so that the filters are cleared once after a
 * fade-out and not in each resting block.
 */
#include "dsp/MonoBelow.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace
{
constexpr double sqrtTwo = 1.414213562373095;
constexpr double listenCornerRatio = 0.7586232012059443;
constexpr double sixDbPerDoubling = 6.020599913279627; // 20 log10 (2)
constexpr double mixSlopePerSecond = 6.666666666666667; // 150 ms per unit
constexpr double timeScale = 0.25;
constexpr double makeupShelfSlope = 0.5;
} // namespace

namespace MonoBelow
{
double makeupGainDb (double bassMakeupPercent, double strengthPercent) noexcept
{
    // At 100 % makeup and 50 % strength this is 100 x 0.5 x 0.005 = 0.25 doublings, about +1.5 dB.
    return bassMakeupPercent * (strengthPercent / 100.0) * 0.005 * sixDbPerDoubling;
}

double makeupShelfHz (double frequencyHz) noexcept
{
    return sqrtTwo * frequencyHz;
}

double listenLowPassHz (double frequencyHz) noexcept
{
    return listenCornerRatio * frequencyHz;
}

FilterSection silentSection() noexcept
{
    return FilterSection { 0.0, 0.0, 0.0, 1.0, 0.0, 0.0 };
}

FilterSection blendedHighPass (double sampleRate, double frequencyHz, double strength) noexcept
{
    // Stays in use at or above the top frequency, and also when the designer does not report
    // exactly one section.
    FilterSection highPass = silentSection();
    if (frequencyHz < topFrequencyHz)
    {
        FilterSection designed;
        if (FilterDesign::butterworth (&designed, 1, true, sampleRate, frequencyHz, 0.0, 1) == 1)
            highPass = designed;
    }

    // A first-order section has b2 = a2 = 0, so its first-order form is just
    // the normalised b0, b1, a1 (no need for the throwing FirstOrderCoefs).
    const double b0 = highPass.b0 / highPass.a0;
    const double b1 = highPass.b1 / highPass.a0;
    const double a1 = highPass.a1 / highPass.a0;

    // X H (z) + (1 - X) over the common denominator 1 + a1 z^-1.
    const double x = std::exp (std::log (1.0 + strength)) - 1.0;
    // At strength 0 the numerator equals the denominator, so the side passes unchanged. At 0 Hz,
    // where H is 0, the gain is 1 - x: strength 0.5 halves the deepest bass.
    return FilterSection { x * b0 + (1.0 - x), x * b1 + (1.0 - x) * a1, 0.0, 1.0, a1, 0.0 };
}

double mixTarget (const MonoBelowSettings& settings) noexcept
{
    // The on switch outranks listening: with it off the target is 0 whatever the frequency.
    return settings.on && (settings.frequencyHz > bottomFrequencyHz || settings.listening) ? 1.0 : 0.0;
}
} // namespace MonoBelow

MonoBelowStage::MonoBelowStage (const TWKAudioConfig& monoConfig)
    : bassMakeupFilter (monoConfig, 1, true),
      sideFilter (monoConfig, 1, true),
      mix (monoConfig),
      sampleRate (monoConfig.sampleRate),
      mixRoot (static_cast<std::uint32_t> (std::max (monoConfig.blockSize, 0)), true),
      filtered (static_cast<std::uint32_t> (std::max (monoConfig.blockSize, 0)), true),
      filteredSide (static_cast<std::uint32_t> (std::max (monoConfig.blockSize, 0)), true)
{
    mix.fullScale = 1.0;
    // A limit per sample: at 48000 Hz it is about 0.000139, so a full move between 0 and 1 spans
    // 7200 samples.
    mix.maxSlope = mixSlopePerSecond / sampleRate;
}

void MonoBelowStage::design (const MonoBelowSettings& settings) noexcept
{
    const double f = settings.frequencyHz;
    const double strength = settings.strengthPercent / 100.0;
    const double makeupDb = MonoBelow::makeupGainDb (settings.bassMakeupPercent, settings.strengthPercent);

    // From the top frequency on, the shelf would have to lift the whole band, so a plain gain of
    // the same dB takes its place.
    if (f < MonoBelow::topFrequencyHz)
        bassMakeupFilter.design (static_cast<unsigned> (FilterType::lowShelf), MonoBelow::makeupShelfHz (f), makeupDb,
                                 makeupShelfSlope, 0.0);
    else
        bassMakeupFilter.design (static_cast<unsigned> (FilterType::gain), MonoBelow::makeupShelfHz (f), makeupDb,
                                 makeupShelfSlope, 0.0);

    if (! settings.listening)
    {
        firstOrderDesign = MonoBelow::blendedHighPass (sampleRate, f, strength);
        sideFilter.setSections (&firstOrderDesign, 1);
    }
    else if (f <= MonoBelow::bottomFrequencyHz)
    {
        // Listening plays the band that is otherwise taken from the side. At the bottom frequency
        // there is no such band, so the side falls silent.
        firstOrderDesign = MonoBelow::silentSection();
        sideFilter.setSections (&firstOrderDesign, 1);
    }
    else if (f < MonoBelow::topFrequencyHz)
    {
        sideFilter.design (static_cast<unsigned> (FilterType::lowPass), MonoBelow::listenLowPassHz (f), 0.0,
                           MonoBelow::listenLowPassQ, 0.0);
    }
    else
    {
        // Here the removed band is the whole side, so it is heard unfiltered.
        sideFilter.setPassThrough();
    }

    mix.setTarget (MonoBelow::mixTarget (settings), timeScale);
}

void MonoBelowStage::reset() noexcept
{
    active = false;
}

void MonoBelowStage::process (double* mid, double* side, std::uint32_t n) noexcept
{
    assert (n >= 1 && n <= mixRoot.size());
    // Must come first: isMoving, getOutput and getBuffer are read below as the state of this
    // block.
    mix.process (n);

    const bool moving = mix.isMoving();
    // A mix settled at exactly 1 has no dry part, so both channels are filtered in place without
    // the wet buffers.
    if (! moving && mix.getOutput() == 1.0)
    {
        active = true;
        TWKBiquad<double>::processPair (bassMakeupFilter, mid, sideFilter, side, n);
        return;
    }

    if (moving || mix.getOutput() != 0.0)
    {
        active = true;
        if (moving)
        {
            const double* e = mix.getBuffer();
            for (std::uint32_t i = 0; i < n; ++i)
                mixRoot[i] = std::sqrt (e[i]);
        }
        else
        {
            // A mix resting between 0 and 1 has one root for the block; mixFiltered still reads it
            // per sample.
            vTWK_simd->vFill (mixRoot.data(), std::sqrt (mix.getOutput()), n);
        }

        mixFiltered (mid, side, n);
        return;
    }

    if (active)
    {
        // The filters do not run at rest, so their old state would otherwise sound in the next
        // fade-in. Dropping the flag keeps later resting blocks from clearing again.
        active = false;
        bassMakeupFilter.reset();
        sideFilter.reset();
    }
}

void MonoBelowStage::mixFiltered (double* mid, double* side, std::uint32_t n) noexcept
{
    // channel x (1 - e) + g H (g channel), g = sqrt (e): each filter sees a
    // signal that fades in with it, so its state is warm when the mix is full.
    double* wetMid = filtered.data();
    double* wetSide = filteredSide.data();
    const double* g = mixRoot.data();
    // The products go to the wet buffers because mid and side must stay dry for the sum at the
    // end.
    vTWK_simd->vMul (mid, g, wetMid, n);
    vTWK_simd->vMul (side, g, wetSide, n);
    TWKBiquad<double>::processPair (bassMakeupFilter, wetMid, sideFilter, wetSide, n);
    // The second factor g completes the wet gain: e = 0.25 gives g = 0.5, so the wet path gets 0.5
    // x 0.5 = 0.25 and the dry path 0.75.
    vTWK_simd->vMul (g, wetMid, n);
    vTWK_simd->vMul (g, wetSide, n);

    const std::pair<double*, const double*> channels[] = { { mid, wetMid }, { side, wetSide } };
    for (const auto& [channel, wet] : channels)
    {
        if (mix.isMoving())
        {
            const double* e = mix.getBuffer();
            for (std::uint32_t i = 0; i < n; ++i)
                channel[i] = channel[i] * (1.0 - e[i]) + wet[i];
        }
        else
        {
            const double dry = 1.0 - mix.getOutput();
            for (std::uint32_t i = 0; i < n; ++i)
                channel[i] = channel[i] * dry + wet[i];
        }
    }
}
