/*
 * Computes the coefficients of audio filters from frequency, gain, Q or slope, and order.
 * designFilterSections is the entry point: it picks a design by type number, writes the resulting
 * sections into storage the caller has already sized, and flips the polarity last. The Butterworth
 * and Linkwitz-Riley designs fill several sections and stop when the storage is full, while the
 * other designs return one section by value. Each design limits its frequency through
 * clampBelowNyquist first. Nothing is kept between calls, and a0 stays unnormalised until
 * FirstOrderCoefs divides by it.
 */
#include "dsp/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double dbToGainFactor = 0.11512925464970228; // ln (10) / 20

    // Fraction of the Nyquist frequency that no design goes beyond: at or past
    // Nyquist the bilinear and cookbook formulas turn sin (w) negative (or tan
    // infinite) and move the poles out of the unit circle.
    constexpr double maximumNyquistFraction = 0.99;

    double dbToGain (double gainDb) noexcept
    {
        return std::exp (gainDb * dbToGainFactor);
    }

    // The cookbook's A = 10^(dB/40).
    double dbToShelfAmplitude (double gainDb) noexcept
    {
        // Half the dB exponent, so A squared is the full linear gain: 12.04 dB gives A = 2 and a
        // gain of 4.
        return std::exp (gainDb * (0.5 * dbToGainFactor));
    }

    struct AngularFrequency
    {
        double cosW;
        double sinW;
    };

    AngularFrequency angularFrequency (double sampleRate, double frequencyHz) noexcept
    {
        // The clamp keeps w at or below 0.99 pi, so sinW, and with it alpha, stays positive for a
        // positive frequency and Q. At 48 kHz, 12 kHz gives w = pi / 2, cosW = 0 and sinW = 1.
        const double w = 2.0 * pi * FilterDesign::clampBelowNyquist (sampleRate, frequencyHz) / sampleRate;
        return { std::cos (w), std::sin (w) };
    }

    // The cookbook denominator shared by band-pass, low-pass, high-pass and notch.
    FilterSection resonant (double b0, double b1, double b2, double cosW, double alpha) noexcept
    {
        // a2 / a0 = (1 - alpha) / (1 + alpha) is the product of the two poles, and it is below 1
        // in magnitude as long as alpha is positive.
        return { b0, b1, b2, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha };
    }

    // The order as a pole count: truncated, 0 below 1 (and for a NaN), and
    // bounded so that the conversion is defined; no storage holds that many
    // sections anyway.
    int truncatedOrder (double order) noexcept
    {
        if (! (order >= 1.0))
            return 0;

        return static_cast<int> (std::min (order, 1.0e6));
    }

    struct ShelfTerms
    {
        double amplitude; // A
        double cosW;      // c
        double root;      // 2 sqrt (A) alpha
    };

    ShelfTerms shelfTerms (double sampleRate, double frequencyHz, double gainDb, double slope) noexcept
    {
        const double amplitude = dbToShelfAmplitude (gainDb);
        // The limit at which the root below reaches zero. With A = 2 it is 5 / 1 = 5, and the
        // root's argument becomes 2.5 * (0.2 - 1) + 2 = 0; a larger slope would make it negative
        // and the result NaN.
        const double steepest = (amplitude * amplitude + 1.0) / ((amplitude - 1.0) * (amplitude - 1.0));
        const double s = std::min (slope, steepest);
        const auto [cosW, sinW] = angularFrequency (sampleRate, frequencyHz);
        const double alpha = sinW / 2.0 * std::sqrt ((amplitude + 1.0 / amplitude) * (1.0 / s - 1.0) + 2.0);
        // The shelves unpack these by position as a, c and r, so the field order of ShelfTerms
        // matters.
        return { amplitude, cosW, 2.0 * std::sqrt (amplitude) * alpha };
    }

    unsigned linkwitzRiley (FilterSection* sections, unsigned numSections, bool highPass, double sampleRate,
                            double frequencyHz, double gainDb, double order) noexcept
    {
        // Only exactly 2 comes here. With Q 0.5 both poles coincide, so one biquad does the work
        // of two equal first-order sections and sits at half amplitude at the cutoff. An order of
        // 2.5 goes on to the general path and gives two first-order sections.
        if (order == 2.0)
        {
            if (numSections == 0)
                return 0;

            sections[0] = highPass ? FilterDesign::highPass (sampleRate, frequencyHz, 0.5)
                                   : FilterDesign::lowPass (sampleRate, frequencyHz, 0.5);
            return 1;
        }

        // Two identical Butterworth halves: the first half may use at most
        // half of the storage so that its copy fits behind it.
        const int halfOrder = truncatedOrder (order * 0.5);
        const unsigned numHalf = FilterDesign::butterworth (sections, numSections / 2, highPass, sampleRate,
                                                            frequencyHz, gainDb, halfOrder);
        // The copy starts where the source ends, so the ranges never overlap. Order 4 writes one
        // biquad and copies it to the second place; with room for 3 sections each half is limited
        // to one, leaving the third untouched.
        std::copy (sections, sections + numHalf, sections + numHalf);
        return 2 * numHalf;
    }
}

namespace FilterDesign
{
    double clampBelowNyquist (double sampleRate, double frequencyHz) noexcept
    {
        // There is no lower bound here: zero and negative frequencies pass through. At 48 kHz the
        // ceiling is 23760 Hz.
        return std::min (frequencyHz, maximumNyquistFraction * 0.5 * sampleRate);
    }

    unsigned butterworth (FilterSection* sections, unsigned numSections, bool highPass, double sampleRate,
                          double frequencyHz, double gainDb, int order) noexcept
    {
        if (order < 1)
            return 0;

        double fc = clampBelowNyquist (sampleRate, frequencyHz);

        // The high-pass is the low-pass mirrored about fs / 4 (z -> -z), which
        // negates b1 and a1 below.
        if (highPass)
            fc = 0.5 * sampleRate - fc;

        const double k = std::tan (pi * fc / sampleRate);
        const double kSquared = k * k;
        const auto numPairs = static_cast<unsigned> (order / 2);
        const double sign = highPass ? -1.0 : 1.0;
        unsigned numWritten = 0;

        if (numPairs > 0)
        {
            double damping = -2.0;

            if (gainDb != 0.0)
            {
                const int evenOrder = order - order % 2;
                // Spreads the gain over the pole pairs so that together they shift the level at
                // the cutoff by about gainDb. For 6 dB and order 4, r = 4^(1/4) = 1.414 for each
                // of the two pairs, a factor of 2 in all. An odd order's single pole takes no
                // part, hence the even order.
                const double r = std::pow (std::pow (2.0, gainDb / 3.0), 1.0 / evenOrder);
                damping = -2.0 / r;
            }

            for (unsigned i = 1; i <= numPairs && numWritten < numSections; ++i)
            {
                // The angle lies in the left half plane, so c is negative and damping * c
                // positive. Order 2 gives cos (3 pi / 4) = -0.707 and a damping term of 1.414;
                // order 4 gives 0.765 and 1.848.
                const double c = std::cos ((2.0 * i + order - 1.0) * pi / (2.0 * order));
                FilterSection& s = sections[numWritten++];
                s.b0 = kSquared;
                s.b1 = sign * 2.0 * kSquared;
                s.b2 = kSquared;
                s.a0 = 1.0 + kSquared + damping * c * k;
                s.a1 = sign * (2.0 * kSquared - 2.0);
                s.a2 = 1.0 + kSquared - damping * c * k;
            }
        }

        // The real pole of an odd order comes last, so it is the first section dropped when
        // storage runs short. Here h equals k / (1 + k), which gives unity gain at DC for the
        // low-pass and at Nyquist for the high-pass.
        if (order % 2 == 1 && numWritten < numSections)
        {
            const double beta = (1.0 - k) / (1.0 + k);
            const double h = (1.0 - beta) / 2.0;
            sections[numWritten++] = { h, sign * h, 0.0, 1.0, -sign * beta, 0.0 };
        }

        return numWritten;
    }

    FilterSection lowShelf (double sampleRate, double frequencyHz, double gainDb, double slope) noexcept
    {
        // At 0 dB A is 1, which would put a zero divisor into the slope limit of shelfTerms.
        if (gainDb == 0.0)
            return {};

        const auto [a, c, r] = shelfTerms (sampleRate, frequencyHz, gainDb, slope);
        // The gain works out as A squared at DC and 1 at Nyquist; highShelf swaps the two ends by
        // changing the sign of the cosine terms.
        return { a * ((a + 1.0) - (a - 1.0) * c + r),
                 2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                 a * ((a + 1.0) - (a - 1.0) * c - r),
                 (a + 1.0) + (a - 1.0) * c + r,
                 -2.0 * ((a - 1.0) + (a + 1.0) * c),
                 (a + 1.0) + (a - 1.0) * c - r };
    }

    FilterSection highShelf (double sampleRate, double frequencyHz, double gainDb, double slope) noexcept
    {
        if (gainDb == 0.0)
            return {};

        const auto [a, c, r] = shelfTerms (sampleRate, frequencyHz, gainDb, slope);
        return { a * ((a + 1.0) + (a - 1.0) * c + r),
                 -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                 a * ((a + 1.0) + (a - 1.0) * c - r),
                 (a + 1.0) - (a - 1.0) * c + r,
                 2.0 * ((a - 1.0) - (a + 1.0) * c),
                 (a + 1.0) - (a - 1.0) * c - r };
    }

    FilterSection peak (double sampleRate, double frequencyHz, double gainDb, double q) noexcept
    {
        const double amplitude = dbToShelfAmplitude (gainDb);
        const auto [cosW, sinW] = angularFrequency (sampleRate, frequencyHz);
        const double alpha = sinW / (2.0 * q);
        // At the centre the gain is (alpha * A) / (alpha / A) = A squared. Negating gainDb turns A
        // into 1 / A and swaps numerator and denominator, so a cut exactly undoes the equal boost,
        // up to rounding.
        return { 1.0 + alpha * amplitude, -2.0 * cosW, 1.0 - alpha * amplitude,
                 1.0 + alpha / amplitude, -2.0 * cosW, 1.0 - alpha / amplitude };
    }

    FilterSection bandPass (double sampleRate, double frequencyHz, double gainDb, double q) noexcept
    {
        const double g = dbToGain (gainDb);
        const auto [cosW, sinW] = angularFrequency (sampleRate, frequencyHz);
        const double alpha = sinW / (2.0 * q);
        // b0 and b2 cancel at DC and at Nyquist, so both are silenced.
        return resonant (g * alpha, 0.0, -g * alpha, cosW, alpha);
    }

    FilterSection firstOrderAllPass (double sampleRate, double frequencyHz) noexcept
    {
        const double k = sampleRate / (pi * clampBelowNyquist (sampleRate, frequencyHz));
        // The numerator is the denominator reversed and negated, which keeps the magnitude at 1
        // for every frequency. The frequency must not be zero, since k divides by it.
        return { k - 1.0, -(k + 1.0), 0.0, k + 1.0, 1.0 - k, 0.0 };
    }

    FilterSection gain (double gainDb) noexcept
    {
        return { dbToGain (gainDb), 0.0, 0.0, 1.0, 0.0, 0.0 };
    }

    FilterSection lowPass (double sampleRate, double frequencyHz, double q) noexcept
    {
        const auto [cosW, sinW] = angularFrequency (sampleRate, frequencyHz);
        // Makes the numerator sum 2 (1 - cosW), equal to the denominator sum, for unity gain at
        // DC. highPass balances the same way at Nyquist.
        const double b0 = (1.0 - cosW) / 2.0;
        return resonant (b0, 1.0 - cosW, b0, cosW, sinW / (2.0 * q));
    }

    FilterSection highPass (double sampleRate, double frequencyHz, double q) noexcept
    {
        const auto [cosW, sinW] = angularFrequency (sampleRate, frequencyHz);
        const double b0 = (1.0 + cosW) / 2.0;
        return resonant (b0, -(1.0 + cosW), b0, cosW, sinW / (2.0 * q));
    }

    FilterSection notch (double sampleRate, double frequencyHz, double q) noexcept
    {
        const auto [cosW, sinW] = angularFrequency (sampleRate, frequencyHz);
        // The numerator's zeros lie on the unit circle at w, so the centre is removed completely
        // while DC and Nyquist keep unity gain.
        return resonant (1.0, -2.0 * cosW, 1.0, cosW, sinW / (2.0 * q));
    }
}

unsigned designFilterSections (std::vector<FilterSection>& sections, unsigned type, bool invert, double sampleRate,
                               double frequency, double gainDb, double qOrSlope, double order) noexcept
{
    using namespace FilterDesign;

    FilterSection* const out = sections.data();
    const auto capacity = static_cast<unsigned> (sections.size());
    unsigned count = 0;

    // Types that design exactly one section.
    auto single = [&] (const FilterSection& section)
    {
        if (capacity == 0)
            return 0u;

        out[0] = section;
        return 1u;
    };

    // The enum has a fixed underlying type, so casting an unknown number is well defined and ends
    // in the default case with count 0.
    switch (static_cast<FilterType> (type))
    {
        case FilterType::butterworthLowPass:
        case FilterType::butterworthHighPass:
            count = butterworth (out, capacity, type == 1, sampleRate, frequency, gainDb, truncatedOrder (order));
            break;
        case FilterType::linkwitzRileyLowPass:
        case FilterType::linkwitzRileyHighPass:
            count = linkwitzRiley (out, capacity, type == 3, sampleRate, frequency, gainDb, order);
            break;
        case FilterType::lowShelf:          count = single (lowShelf (sampleRate, frequency, gainDb, qOrSlope)); break;
        case FilterType::highShelf:         count = single (highShelf (sampleRate, frequency, gainDb, qOrSlope)); break;
        case FilterType::peak:              count = single (peak (sampleRate, frequency, gainDb, qOrSlope)); break;
        case FilterType::bandPass:          count = single (bandPass (sampleRate, frequency, gainDb, qOrSlope)); break;
        case FilterType::firstOrderAllPass: count = single (firstOrderAllPass (sampleRate, frequency)); break;
        case FilterType::gain:              count = single (gain (gainDb)); break;
        case FilterType::lowPass:           count = single (lowPass (sampleRate, frequency, qOrSlope)); break;
        case FilterType::highPass:          count = single (highPass (sampleRate, frequency, qOrSlope)); break;
        case FilterType::notch:             count = single (notch (sampleRate, frequency, qOrSlope)); break;
        default:                            break;
    }

    // Only one section may be negated: negating both halves of a Linkwitz-Riley pair would cancel
    // out. The denominator stays as it is, so the poles do not move.
    if (invert && capacity > 0)
    {
        out[0].b0 = -out[0].b0;
        out[0].b1 = -out[0].b1;
        out[0].b2 = -out[0].b2;
    }

    return count;
}

FirstOrderCoefs::FirstOrderCoefs (const FilterSection& section)
{
    // A NaN compares unequal to zero, so it counts as a second-order term.
    if (section.b2 != 0.0 && section.a2 != 0.0)
        throw std::runtime_error ("FirstOrderCoefs: cannot be constructed from biquad");

    // a0 must not be zero. A section { 2, -4, 0, 4, -2, 0 } becomes b0 = 0.5, b1 = -1 and a1 =
    // -0.5.
    b0 = section.b0 / section.a0;
    b1 = section.b1 / section.a0;
    a1 = section.a1 / section.a0;
}
