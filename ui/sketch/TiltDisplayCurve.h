#pragma once

#include "dsp/TWKTiltCurve.h"
#include "vector/TWKArray.h"

#include <cstdint>

/** What the tilt views need to draw a tilt equaliser's response: the display
    frequencies, and the equaliser's own bin grid and loudness weights at the
    sample rate the editor runs at, so that the drawn "Auto" offset is the
    one the equaliser applies (it normalises over its bins, not over the few
    display points). Built once with the sketch (allocates; std::bad_alloc on
    failure); afterwards only computeTiltDisplayCurve writes its scratch.

    Threading: one thread at a time (the render thread). */
struct TWKTiltDisplayGrid
{
    TWKTiltDisplayGrid (const float* frequenciesHz, std::uint32_t numPoints, double sampleRate);

    std::uint32_t numPoints;
    TWKArray<float> frequencies;       // Hz, the display points
    std::uint32_t numBins;
    TWKArray<double> binFrequencies;   // Hz, the equaliser's bins at the rate
    TWKArray<double> binWeights;       // the equaliser's loudness weights
    TWKArray<double> binMagnitudes;    // scratch: the tilt at the bins
    TWKArray<double> weightedScratch;  // scratch of the Auto offset
};

/** The response in dB that the tilt equaliser applies for these settings, at
    every display point of the grid, written to curveDb (numPoints values).
    The shape is evaluated in single precision at the display points; the
    loudness mode is read and offset exactly as the equaliser reads and
    offsets it (modes outside 0..3 count as "Standard"). The settings' on
    flag is ignored: a view shows the curve also while its channel is off.

    Returns the half range in dB the view should span: max (2 |g| + 1.5, 5.9).
    Allocates nothing, throws nothing. */
float computeTiltDisplayCurve (TWKTiltDisplayGrid& grid, const TWKTiltSettings& settings, float* curveDb) noexcept;
