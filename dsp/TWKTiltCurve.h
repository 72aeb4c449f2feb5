#pragma once

#include <cstdint>

/** How the tilt curve is offset in level. */
enum class TWKTiltLoudnessMode : int
{
    automatic = 0, // the weighted loudness of the tilted spectrum equals that of the flat one
    standard = 1,  // pivots: -gain at the low end, +gain at the high end
    treble = 2,    // low end stays at 0 dB; the high end moves by twice the gain
    bass = 3       // pinned at 0 dB at 20 kHz; the low end moves by minus twice the gain
};

/** The five parameter values of one tilt selection (mid or side), plain. */
struct TWKTiltSettings
{
    double tiltGainDb = 0.0;   // the Tilt Gain parameter: the curve spans twice it
    double rangeLowHz = 250.0;
    double rangeHighHz = 20000.0;
    double loudnessMode = 2.0; // a mode number; truncated, and outside 0..3 taken as Standard
    bool on = true;            // off: flat curve
};

/** The tilt law: a smooth shelf-like magnitude that lifts one end of the
    spectrum against the other between two corner frequencies.

    With g = 2 x the tilt gain (0 when off), the design depth A = max (|g|, 12)
    dB and the corners lo and hi = max (hi, 2 lo), a curve of order
    n = ln (10^(A/10) - 1) / ln (hi / lo) and c = 1 / ((hi/lo)^n + 1) gives

        M0 (f) = sqrt (c sqrt (1 / ((hi/f)^n + 1)) + 1 / ((f/lo)^n + 1)),

    running from 1 at low frequencies to 10^(-A/20) at high ones. The tilt is
    k = -g / A times M0 in dB (so 0 dB at the low end, g dB at the high end),
    and the loudness mode adds an offset. Frequencies below 1 Hz count as 1 Hz.

    All in double precision; the construction does the per-settings work, the
    evaluations are pure. Any thread; nothing allocates, locks or throws. */
class TWKTiltLaw
{
public:
    explicit TWKTiltLaw (const TWKTiltSettings& settings) noexcept;

    /** M0 (f), the untilted design shape, linear. */
    double designMagnitude (double frequencyHz) const noexcept;

    /** The tilt before the loudness offset, linear: M0^|k|, its reciprocal
        for a positive gain; exactly 1 for a flat curve. */
    double tiltMagnitude (double frequencyHz) const noexcept;

    /** The loudness offset in dB of every mode but Auto (Auto depends on the
        whole set of bins: see computeTiltCurveDb). */
    double fixedOffsetDb() const noexcept;

    double spanDb;       // g
    double depthDb;      // A
    double lowHz;
    double highHz;       // at least an octave above lowHz
    double order;        // n
    double highShelf;    // c
    double tiltFactor;   // k, |k| <= 1
    TWKTiltLoudnessMode mode;
};

/** The loudness weighting of the Auto mode: a band weighting with rising
    edges at 63 Hz (exponent 2.7) and 500 Hz (2) and falling edges at 5 kHz
    (4.8) and 100 Hz (1.5). Below 1 Hz it equals its value at 1 Hz. */
double tiltLoudnessWeight (double frequencyHz) noexcept;

/** The level offset in dB that the law's loudness mode adds to the tilt:
    for Auto, the one that makes the loudness-weighted RMS of the tilted
    bins equal that of the flat ones; tiltMagnitudes holds tiltMagnitude at
    the bins (read only in Auto mode, like loudnessWeight and
    weightedScratch). Allocates nothing. */
double tiltLoudnessOffsetDb (const TWKTiltLaw& law, const double* tiltMagnitudes, const double* loudnessWeight,
                             double* weightedScratch, std::uint32_t numBins) noexcept;

/** The tilt curve in dB at numBins frequencies: tiltMagnitude in dB plus the
    loudness offset of the settings' mode. loudnessWeight holds
    tiltLoudnessWeight of the same frequencies and weightedScratch numBins
    values of working space (both used only in Auto mode). Allocates
    nothing. */
void computeTiltCurveDb (const TWKTiltSettings& settings, const double* frequenciesHz, const double* loudnessWeight,
                         double* weightedScratch, double* curveDb, std::uint32_t numBins) noexcept;
