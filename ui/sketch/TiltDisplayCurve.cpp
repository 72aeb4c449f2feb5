/*
 * Computes the tilt response for display in two stages: first the shape as a linear gain at each
 * display point, then its conversion to dB plus one loudness offset for the whole curve. The grid
 * is built beforehand for a sample rate and supplies the bins for that offset; its scratch arrays
 * are overwritten by later calls, so a grid cannot serve two calls at once.
 */
#include "ui/sketch/TiltDisplayCurve.h"

#include "dsp/TWKTiltEQ.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float decibelsPerNeper = 8.68588924f;  // 20 / ln 10
constexpr float nepersPerDecibel = 0.115129255f; // ln 10 / 20
constexpr float minimumDepthDb = 12.0f;
constexpr float rangeMarginDb = 1.5f;
constexpr float smallestHalfRangeDb = 5.9f;
} // namespace

// numBins must stay declared before the bin arrays, which take their length from it.
TWKTiltDisplayGrid::TWKTiltDisplayGrid (const float* frequenciesHz, std::uint32_t points, double sampleRate)
    : numPoints (points),
      frequencies (points, true),
      numBins (TWKTiltEQ::fftSizeForRate (sampleRate) / 2),
      binFrequencies (numBins, true),
      binWeights (numBins, true),
      binMagnitudes (numBins, true),
      weightedScratch (numBins, true)
{
    std::copy (frequenciesHz, frequenciesHz + points, frequencies.data());

    // The equaliser's bins: k × rate / FFT length, below the Nyquist frequency.
    const double binWidth = sampleRate / static_cast<double> (2u * numBins);
    for (std::uint32_t k = 0; k < numBins; ++k)
    {
        // With an FFT length of 4096 at 48 kHz, for example, bins lie 11.71875 Hz apart and the
        // last, k = 2047, is at about 23988.3 Hz.
        binFrequencies[k] = static_cast<double> (k) * binWidth;
        binWeights[k] = tiltLoudnessWeight (binFrequencies[k]);
    }
}

float computeTiltDisplayCurve (TWKTiltDisplayGrid& grid, const TWKTiltSettings& settings, float* curveDb) noexcept
{
    TWKTiltSettings shown = settings;
    shown.on = true;
    const TWKTiltLaw law (shown);

    const float g = static_cast<float> (settings.tiltGainDb);
    const float lo = static_cast<float> (settings.rangeLowHz);
    // The minimum depth keeps the logarithm for the order finite at small gains; at depth 0 its
    // argument would be 0. The factor k later scales the deeper shape back to the requested gain.
    const float depth = std::max (std::fabs (2.0f * g), minimumDepthDb);
    // The transition spans at least an octave.
    const float hi = std::max (static_cast<float> (settings.rangeHighHz), 2.0f * lo);

    // Order n with (hi / lo)^n = 10^(depth / 10) − 1.
    const float e = std::exp (-nepersPerDecibel * depth);
    const float order = std::log (1.0f / (e * e) - 1.0f) / (2.0f * std::log (hi / lo)) * 2.0f;
    const float shelf = 1.0f / (std::pow (hi / lo, order) + 1.0f);
    const float k = 2.0f * g / -depth;

    for (std::uint32_t i = 0; i < grid.numPoints; ++i)
    {
        const float x = std::max (grid.frequencies[i], 1.0f);
        // Falls from 1 far below the range to the square root of shelf, which is −depth dB, far
        // above it.
        float v = std::sqrt (shelf * std::sqrt (1.0f / (std::pow (hi / x, order) + 1.0f)) + 1.0f / (std::pow (x / lo, order) + 1.0f));
        if (k == 0.0f)
            v = 1.0f;
        else
        {
            // A power on the gain is a factor in dB. For g = 3 the depth is 12 and k is −0.5, so
            // the −12 dB end becomes −6 dB and the inversion below turns it into +6 dB.
            if (std::fabs (k) != 1.0f)
                v = std::exp (std::fabs (k) * std::log (v));
            if (k < 0.0f)
                v = 1.0f / v;
        }
        curveDb[i] = v;
    }

    // The offset the equaliser adds, taken over its own bins.
    if (law.mode == TWKTiltLoudnessMode::automatic)
        for (std::uint32_t b = 0; b < grid.numBins; ++b)
            grid.binMagnitudes[b] = law.tiltMagnitude (grid.binFrequencies[b]);
    const float offsetDb = static_cast<float> (
        tiltLoudnessOffsetDb (law, grid.binMagnitudes.data(), grid.binWeights.data(), grid.weightedScratch.data(), grid.numBins));

    for (std::uint32_t i = 0; i < grid.numPoints; ++i)
        curveDb[i] = decibelsPerNeper * std::log (curveDb[i]) + offsetDb;

    // A gain of 3 gives 7.5 dB; a gain of 2 would give 5.5 and is raised to 5.9.
    return std::max (2.0f * std::fabs (g) + rangeMarginDb, smallestHalfRangeDb);
}
