/*
 * Turns a width percentage and a mode number into gains for mid and side. The work is split in
 * two: midFactor and sideFactor give one gain for the whole band, while computeCurves gives a gain
 * per bin, and some modes rely on both at once. All three read the mode through modeFromValue, so
 * they agree on which values count as a mode. No state is kept between calls.
 */
#include "dsp/StereoWidth.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double halfPi = 1.5707963267948966;
constexpr double plus12DbLinear = 3.9810717055349736;  // so ^((x - 1) / 2) is +6 dB x (x - 1)
constexpr double plus6DbLinear = 1.9952623149688793;   // so ^((x - 1) / 2) is +3 dB x (x - 1)
constexpr double halfOfPlus6DbLinear = 0.9976311574844396;
constexpr double dbPerNeper = 8.685889638065037;       // 20 log10 (x) = this x ln (x)
constexpr double weightFloor = 3.981071705534975e-06;  // -108 dB
constexpr double shelfDbToExponent = 8.656170245333781; // exp (k / this) = 2^(k / 6)

double toDb (double linear) noexcept
{
    // Needs a positive argument, since the logarithm of 0 is minus infinity; the floor in
    // naturalWeight helps to keep that true.
    return dbPerNeper * std::log (linear);
}
} // namespace

namespace StereoWidth
{
bool modeFromValue (float modeValue, StereoWidthMode& mode) noexcept
{
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too. It
    // precedes the cast because converting an out-of-range float to int is undefined. 2.9 becomes
    // mode 2, while -0.5 is refused.
    if (! (modeValue >= 0.0f && modeValue < 6.0f))
        return false;
    mode = static_cast<StereoWidthMode> (static_cast<int> (modeValue));
    return true;
}

double midFactor (float widthPercent, float modeValue) noexcept
{
    StereoWidthMode mode;
    // The mid falls in a straight line: 150 % gives 0.5 and 200 % gives 0.
    if (modeFromValue (modeValue, mode) && mode == StereoWidthMode::msBlend && widthPercent > 100.0f)
        return 2.0 - static_cast<double> (widthPercent) / 100.0;
    return 1.0;
}

double sideFactor (float widthPercent, float modeValue) noexcept
{
    StereoWidthMode mode;
    if (! modeFromValue (modeValue, mode))
        return 1.0;

    const double x = static_cast<double> (widthPercent) / 100.0;
    const bool narrowing = x <= 1.0;

    switch (mode)
    {
        case StereoWidthMode::standard:
            // Both branches give 1 at x = 1, so there is no jump there. 50 % gives sin (45
            // degrees) = 0.707, about -3 dB.
            return narrowing ? std::sin (x * halfPi) : std::pow (plus12DbLinear, (x - 1.0) / 2.0);

        case StereoWidthMode::natural:
        {
            if (! narrowing)
                return std::pow (plus6DbLinear, (x - 1.0) / 2.0);
            const double s = std::sin (x * halfPi);
            // s reaches 0.5 at a width of one third. Above that the factor stays at 1 and the
            // curves do the narrowing; at 20 % it is 2 x 0.309 = 0.618.
            return s < 0.5 ? 2.0 * s : 1.0;
        }

        case StereoWidthMode::msBlend:
            return widthPercent < 100.0f ? x : 1.0;

        case StereoWidthMode::shufflerA:
        case StereoWidthMode::shufflerB:
        case StereoWidthMode::shufflerC:
            break;
    }
    return 1.0;
}

double shufflerCornerHz (StereoWidthMode mode) noexcept
{
    switch (mode)
    {
        case StereoWidthMode::shufflerA: return 320.0;
        case StereoWidthMode::shufflerB: return 640.0;
        case StereoWidthMode::shufflerC: return 1250.0;
        case StereoWidthMode::standard:
        case StereoWidthMode::natural:
        case StereoWidthMode::msBlend:
            break;
    }
    // Not usable as a divisor; computeCurves asks for a corner only in the shuffler modes.
    return 0.0;
}

double naturalWeight (double frequencyHz) noexcept
{
    // Keeps a bin at 0 Hz from dividing by zero.
    const double f = std::max (frequencyHz, 1.0);
    return std::max (std::sqrt (1.0 / (std::pow (3000.0 / f, 1.2) + 1.0)), weightFloor);
}

bool computeCurves (float widthPercent, float modeValue, const double* naturalWeights,
                    const double* binFrequenciesHz, double* midCurveDb, double* sideCurveDb,
                    std::uint32_t numBins) noexcept
{
    StereoWidthMode mode;
    if (! modeFromValue (modeValue, mode))
        return false;

    const double x = static_cast<double> (widthPercent) / 100.0;

    switch (mode)
    {
        case StereoWidthMode::standard:
        case StereoWidthMode::msBlend:
            // Written although flat, so that no curve of an earlier mode stays in the arrays.
            std::fill (midCurveDb, midCurveDb + numBins, 0.0);
            std::fill (sideCurveDb, sideCurveDb + numBins, 0.0);
            break;

        case StereoWidthMode::natural:
            if (x <= 1.0)
            {
                // Below the point where the broadband factor takes over (s < 0.5)
                // the curves narrow only the high side (b = 1) and the mid is
                // trimmed so that mid^4 + a side stays at +6 dB.
                const double s = std::sin (x * halfPi);
                // The same value as sideFactor in this range. At s = 0.5 both forms of a and b
                // give 1, so the curves join without a step.
                const double a = s < 0.5 ? 2.0 * s : 1.0;
                const double b = s < 0.5 ? 1.0 : 2.0 - 2.0 * s;
                for (std::uint32_t k = 0; k < numBins; ++k)
                {
                    // With s = 0.75, b is 0.5: a bin of weight 1 keeps its side, one of weight 0.2
                    // drops to 0.6.
                    const double side = b * naturalWeights[k] + (1.0 - b);
                    // With weights up to 1, a x side is at most 1, so the root is taken of at
                    // least 0.995.
                    const double mid = std::pow (plus6DbLinear - a * side, 0.25);
                    sideCurveDb[k] = toDb (side);
                    midCurveDb[k] = toDb (mid);
                }
            }
            else
            {
                for (std::uint32_t k = 0; k < numBins; ++k)
                {
                    // At 200 % and weight 1, d is 1.995: the side gets +3 dB on top of the +3 dB
                    // of sideFactor, and the mid -1.5 dB.
                    const double d = halfOfPlus6DbLinear * (1.0 + (x - 1.0) * naturalWeights[k]);
                    sideCurveDb[k] = toDb (std::sqrt (d));
                    midCurveDb[k] = toDb (std::pow (d, -0.25));
                }
            }
            break;

        case StereoWidthMode::shufflerA:
        case StereoWidthMode::shufflerB:
        case StereoWidthMode::shufflerC:
        {
            const double cornerHz = shufflerCornerHz (mode);
            const double y = x - 1.0;
            // The root makes the shelf grow fastest near 100 %: 125 % already gives 7.5 x 0.5 =
            // 3.75 dB.
            const double k = 7.5 * (y > 0.0 ? 1.0 : (y < 0.0 ? -1.0 : 0.0)) * std::sqrt (std::fabs (y));
            const double shelfGain = std::exp (std::fabs (k) / shelfDbToExponent);
            for (std::uint32_t bin = 0; bin < numBins; ++bin)
            {
                const double ratio = binFrequenciesHz[bin] / cornerHz;
                // Far below the corner the side has the full shelf gain, far above it 1. At the
                // corner a gain of 2.378 becomes 1 + 1.378 / 1.414 = 1.975.
                const double side = 1.0 + (shelfGain - 1.0) / std::sqrt (1.0 + ratio * ratio);
                const double sideDb = toDb (side);
                // Narrowing mirrors widening in dB, so 50 % is the exact inverse of 150 %.
                sideCurveDb[bin] = k < 0.0 ? -sideDb : sideDb;
            }
            std::fill (midCurveDb, midCurveDb + numBins, 0.0);
            break;
        }
    }
    return true;
}
} // namespace StereoWidth
