/*
 * Turns the gain and range of one tilt selection into a decibel value per frequency bin. The
 * constructor of the law reduces the settings to a few constants, and the magnitude functions then
 * evaluate them without changing anything. A curve is built in two passes: linear tilt magnitudes
 * first, then their conversion to dB plus one level offset common to the whole curve. That offset
 * comes from the law alone in the fixed modes, and from the loudness-weighted bins in the
 * automatic one.
 */
#include "dsp/TWKTiltCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double decibelsPerNeper = 8.685889638065037;    // 20 / ln 10
constexpr double nepersPerDecibel = 0.11512925464970228;  // ln 10 / 20
// A depth of 0 would ask the constructor for the logarithm of 0, so gains below 6 dB keep the 12
// dB shape and are scaled down from it by tiltFactor.
constexpr double minimumDepthDb = 12.0;
constexpr double bassPinHz = 20000.0;

double toDb (double x) noexcept
{
    return decibelsPerNeper * std::log (x);
}

TWKTiltLoudnessMode modeFromValue (double value) noexcept
{
    // Truncation towards zero, as a plain integer conversion would do; NaN
    // and values that do not fit count as outside the range.
    if (! (value > -1.0 && value < 4.0))
        return TWKTiltLoudnessMode::standard;
    const int mode = static_cast<int> (value);
    return static_cast<TWKTiltLoudnessMode> (mode);
}

// Needs n above 0, since the sum is divided by it; tiltLoudnessOffsetDb returns early for 0 bins.
double rootMeanSquare (const double* values, std::uint32_t n) noexcept
{
    double sum = 0.0;
    for (std::uint32_t i = 0; i < n; ++i)
        sum += values[i] * values[i];
    return std::sqrt (sum / static_cast<double> (n));
}
} // namespace

TWKTiltLaw::TWKTiltLaw (const TWKTiltSettings& settings) noexcept
{
    spanDb = settings.on ? 2.0 * settings.tiltGainDb : 0.0;
    mode = modeFromValue (settings.loudnessMode);
    depthDb = std::max (std::fabs (spanDb), minimumDepthDb);

    lowHz = settings.rangeLowHz;
    // Keeps the logarithm of the ratio at ln 2 or more for a positive lowHz, so the division for
    // order stays finite even when the two range settings cross.
    highHz = std::max (settings.rangeHighHz, 2.0 * lowHz);

    // ln (10^(A/10) - 1), with 10^(A/10) = 1 / h^2.
    const double h = std::exp (-nepersPerDecibel * depthDb);
    const double p = std::log (1.0 / (h * h) - 1.0);
    // With 3 dB of gain and 250 to 20000 Hz, depthDb is 12, p is ln 14.85 = 2.70 and the ratio 80,
    // so order is about 0.616 and highShelf 1 / 15.85 = 0.063.
    order = 2.0 * (p / (2.0 * std::log (highHz / lowHz)));
    highShelf = 1.0 / (std::pow (highHz / lowHz, order) + 1.0);
    tiltFactor = -spanDb / depthDb;
}

double TWKTiltLaw::designMagnitude (double frequencyHz) const noexcept
{
    const double f = std::max (frequencyHz, 1.0);
    const double m = highShelf * std::sqrt (1.0 / (std::pow (highHz / f, order) + 1.0))
                     + 1.0 / (std::pow (f / lowHz, order) + 1.0);
    return std::sqrt (m);
}

double TWKTiltLaw::tiltMagnitude (double frequencyHz) const noexcept
{
    if (tiltFactor == 0.0)
        return 1.0;

    const double strength = std::fabs (tiltFactor);
    double m = designMagnitude (frequencyHz);
    // From 6 dB of gain upwards depthDb equals the span, the strength is exactly 1 and the power
    // can be skipped. A gain of 3 dB gives strength 0.5.
    if (strength != 1.0)
        m = std::exp (strength * std::log (m));
    return tiltFactor < 0.0 ? 1.0 / m : m;
}

double TWKTiltLaw::fixedOffsetDb() const noexcept
{
    switch (mode)
    {
        case TWKTiltLoudnessMode::standard: return -spanDb / 2.0;
        case TWKTiltLoudnessMode::treble: return 0.0;
        // Cancels the tilt's own level at 20 kHz, which in dB is tiltFactor times that of the
        // design shape.
        case TWKTiltLoudnessMode::bass: return -tiltFactor * toDb (designMagnitude (bassPinHz));
        case TWKTiltLoudnessMode::automatic: break;
    }
    return 0.0;
}

double tiltLoudnessWeight (double frequencyHz) noexcept
{
    const double f = std::max (frequencyHz, 1.0);
    return std::sqrt (1.0 / (std::pow (63.0 / f, 2.7) + 1.0))
           * std::sqrt (1.0 / (std::pow (500.0 / f, 2.0) + 1.0))
           * std::sqrt (1.0 / (std::pow (f / 5000.0, 4.8) + 1.0))
           * std::sqrt (1.0 / (std::pow (f / 100.0, 1.5) + 1.0));
}

double tiltLoudnessOffsetDb (const TWKTiltLaw& law, const double* tiltMagnitudes, const double* loudnessWeight,
                             double* weightedScratch, std::uint32_t numBins) noexcept
{
    if (law.mode != TWKTiltLoudnessMode::automatic || numBins == 0)
        return law.fixedOffsetDb();

    for (std::uint32_t k = 0; k < numBins; ++k)
        weightedScratch[k] = loudnessWeight[k] * tiltMagnitudes[k];
    // Flat over tilted, so a tilt that raises the weighted level gets a negative offset.
    return toDb (rootMeanSquare (loudnessWeight, numBins) / rootMeanSquare (weightedScratch, numBins));
}

void computeTiltCurveDb (const TWKTiltSettings& settings, const double* frequenciesHz, const double* loudnessWeight,
                         double* weightedScratch, double* curveDb, std::uint32_t numBins) noexcept
{
    if (numBins == 0)
        return;

    const TWKTiltLaw law (settings);

    // The linear tilt first: Auto needs it for its weighted loudness.
    for (std::uint32_t k = 0; k < numBins; ++k)
        curveDb[k] = law.tiltMagnitude (frequenciesHz[k]);

    const double offsetDb = tiltLoudnessOffsetDb (law, curveDb, loudnessWeight, weightedScratch, numBins);

    for (std::uint32_t k = 0; k < numBins; ++k)
        curveDb[k] = toDb (curveDb[k]) + offsetDb;
}
