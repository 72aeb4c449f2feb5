#pragma once

// Header-only: FilterSection comes from twk_dsp, which the test support
// library does not link, so only dsp tests include it.

#include "dsp/FilterDesign.h"

#include <cmath>
#include <complex>

/** 20 log10 (linear). */
inline double toDb (double linear)
{
    return 20.0 * std::log10 (linear);
}

/** H (e^jw) of one unnormalised biquad section at frequencyHz, evaluated
    directly in double precision. */
inline std::complex<double> sectionResponse (const FilterSection& s, double sampleRate, double frequencyHz)
{
    const double pi = 3.141592653589793;
    const std::complex<double> zInv = std::polar (1.0, -2.0 * pi * frequencyHz / sampleRate);
    return (s.b0 + zInv * (s.b1 + zInv * s.b2)) / (s.a0 + zInv * (s.a1 + zInv * s.a2));
}

/** The side gain in dB of a shuffler width mode at 200 %, at ratio = frequency
    / the mode's corner: a first-order shelf from 2^1.25 at DC to 1 far above
    the corner. 0 % gives its negative. */
inline double shufflerShelfDb (double ratio)
{
    return toDb (1.0 + (std::pow (2.0, 1.25) - 1.0) / std::sqrt (1.0 + ratio * ratio));
}
