/*
 * Compares the curve that the tilt display draws with an independent double-precision model of the
 * tilt's shape and with the offset taken from the equaliser itself. Settings go through
 * computeTiltDisplayCurve on a fixed grid, which fills one decibel value per point and returns the
 * half range of the vertical scale. Splitting shape from offset lets each loudness mode be checked
 * against the same shape, since a mode only shifts the curve up or down.
 */
#include "ui/sketch/TiltDisplayCurve.h"

#include "dsp/TWKTiltEQ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The views' grid: 41 points from 10 Hz to 24 kHz, logarithmic.
std::vector<float> viewFrequencies()
{
    std::vector<float> f (41);
    const float lowLog = std::log (10.0f), highLog = std::log (24000.0f);
    // Equal steps in the logarithm give equal ratios, so point 20 is the geometric mean, sqrt(10 ×
    // 24000), about 490 Hz.
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = std::exp (lowLog + static_cast<float> (i) / 40.0f * (highLog - lowLog));
    return f;
}

TWKTiltSettings settings (double gain, double low, double high, double mode)
{
    TWKTiltSettings s;
    s.tiltGainDb = gain;
    s.rangeLowHz = low;
    s.rangeHighHz = high;
    s.loudnessMode = mode;
    return s;
}

/** The tilt shape in dB, before any offset, in double precision. */
double referenceShapeDb (const TWKTiltSettings& s, double frequency)
{
    const double g = s.tiltGainDb;
    // The floor of 12 dB keeps the formula defined at zero gain, where a depth of 0 would mean
    // log(0) below and a division by zero in k.
    const double depth = std::max (std::fabs (2.0 * g), 12.0);
    const double lo = s.rangeLowHz;
    const double hi = std::max (s.rangeHighHz, 2.0 * lo);
    // The exponent is chosen so that (hi / lo)^n + 1 equals 10^(depth / 10), which makes c the
    // inverse of that. For 6 dB over 250 Hz to 20 kHz the depth is 12, n about 0.616 and c about
    // 0.063.
    const double n = std::log (std::pow (10.0, depth / 10.0) - 1.0) / std::log (hi / lo);
    const double c = 1.0 / (std::pow (hi / lo, n) + 1.0);
    const double x = std::max (frequency, 1.0);
    const double v = std::sqrt (c * std::sqrt (1.0 / (std::pow (hi / x, n) + 1.0)) + 1.0 / (std::pow (x / lo, n) + 1.0));
    // Far above the range v tends to sqrt(c), which is −depth dB, so this exponent turns the total
    // travel into twice the gain: at 6 dB, k is −1 and the curve rises by 12 dB.
    const double k = -2.0 * g / depth;
    return 20.0 * std::log10 (std::pow (v, k));
}

struct Fixture
{
    Fixture (double rate = 48000.0) : frequencies (viewFrequencies()), grid (frequencies.data(), 41, rate) {}

    std::vector<float> curve (const TWKTiltSettings& s, float* halfRange = nullptr)
    {
        std::vector<float> out (41);
        const float r = computeTiltDisplayCurve (grid, s, out.data());
        if (halfRange != nullptr)
            *halfRange = r;
        return out;
    }

    // Must stay declared before the grid: members are initialised in this order, and the grid is
    // built from this vector's data.
    std::vector<float> frequencies;
    TWKTiltDisplayGrid grid;
};

/** The offset the equaliser itself applies for these settings, read from
    its curve at one bin. */
double equaliserOffsetDb (const TWKTiltSettings& s, double rate)
{
    TWKTiltEQ eq (TWKAudioConfig { 256, rate, nullptr, 1 });
    eq.computeTiltCurve (s);
    const std::uint32_t bin = 40;
    const TWKTiltLaw law (s);
    // The law gives the shape alone, so the difference is the offset. It is the same at every bin,
    // and one is enough.
    return eq.curve[bin] - 20.0 * std::log10 (law.tiltMagnitude (eq.binFrequencies[bin]));
}
} // namespace

TEST (TiltDisplayCurve, FollowsTheTiltLawAtEveryPointWithTheEqualisersOffset)
{
    Fixture fixture;
    // The cases reach both sides of the depth floor, with 0.5 dB below it and 12 dB at a depth of
    // 24, and a range of 1000 to 1500 Hz that is widened to an octave.
    for (double mode : { 0.0, 1.0, 2.0, 3.0 })
        for (double gain : { -12.0, -4.5, 0.5, 6.0, 12.0 })
            for (auto range : { std::pair { 250.0, 20000.0 }, std::pair { 40.0, 400.0 }, std::pair { 1000.0, 1500.0 } })
            {
                const auto s = settings (gain, range.first, range.second, mode);
                const auto curve = fixture.curve (s);
                const double offset = equaliserOffsetDb (s, 48000.0);
                for (std::size_t i = 0; i < curve.size(); ++i)
                    ASSERT_NEAR (curve[i], referenceShapeDb (s, fixture.frequencies[i]) + offset, 2.0e-3)
                        << "mode " << mode << " gain " << gain << " range " << range.first << ".." << range.second << " point " << i;
            }
}

TEST (TiltDisplayCurve, EndsAndRangesOfTheDefaultRange)
{
    Fixture fixture;
    const struct
    {
        double gain, mode;
        // The expected half range ignores the gain's sign and is twice its size plus 1.5: 25.5 at
        // 12 dB and 13.5 at 6 dB.
        float first, last, halfRange;
    } cases[] = {
        { 12.0, 1, -11.9f, 10.1f, 25.5f }, // Standard centres the asymptotes
        { -12.0, 1, 11.9f, -10.1f, 25.5f },
        { 6.0, 2, 0.5f, 9.9f, 13.5f },     // Treble holds the low end
        { 6.0, 3, -9.1f, 0.2f, 13.5f },    // Bass pins 20 kHz at 0 dB
    };
    for (const auto& c : cases)
    {
        float halfRange = 0.0f;
        const auto curve = fixture.curve (settings (c.gain, 250.0, 20000.0, c.mode), &halfRange);
        EXPECT_NEAR (curve.front(), c.first, 0.05f) << c.gain << " mode " << c.mode;
        EXPECT_NEAR (curve.back(), c.last, 0.05f) << c.gain << " mode " << c.mode;
        EXPECT_FLOAT_EQ (halfRange, c.halfRange);
    }
}

TEST (TiltDisplayCurve, FlatAtZeroGainInEveryModeAndEvenWhileTheChannelIsOff)
{
    Fixture fixture;
    for (double mode : { 0.0, 1.0, 2.0, 3.0, 7.0 })
    {
        float halfRange = 0.0f;
        for (float v : fixture.curve (settings (0.0, 250.0, 20000.0, mode), &halfRange))
            EXPECT_NEAR (v, 0.0f, 1.0e-6f) << "mode " << mode;
        // Zero gain still leaves a usable scale of 5.9 instead of collapsing to the 1.5 that the
        // other cases would suggest.
        EXPECT_FLOAT_EQ (halfRange, 5.9f);
    }

    auto off = settings (6.0, 250.0, 20000.0, 2.0);
    // The switch does not flatten the display: the end stays at the 9.9 dB it has while on.
    off.on = false;
    EXPECT_NEAR (fixture.curve (off).back(), 9.9f, 0.05f);
}

TEST (TiltDisplayCurve, AutoAndOddModesAreReadAsTheEqualiserReadsThem)
{
    // Auto normalises over the equaliser's bins at the editor's rate, which
    // the few display points alone would miss by several dB.
    for (double rate : { 44100.0, 96000.0 })
    {
        Fixture fixture (rate);
        for (double gain : { -9.0, 6.0, 12.0 })
        {
            const auto s = settings (gain, 250.0, 20000.0, 0.0);
            const auto curve = fixture.curve (s);
            // Taking the shape away at one point leaves the offset, so the middle of the grid
            // stands for the whole curve.
            EXPECT_NEAR (curve[20] - referenceShapeDb (s, fixture.frequencies[20]), equaliserOffsetDb (s, rate), 2.0e-3)
                << rate << " Hz, gain " << gain;
        }
    }

    // Truncated as the equaliser truncates; outside 0..3 it is Standard.
    Fixture fixture;
    const struct
    {
        // Truncation goes towards zero, so −0.5 becomes 0 and is Auto, where rounding down would
        // have made it −1 and thus Standard.
        double mode, readAs;
    } modes[] = { { 1.9, 1 }, { 2.5, 2 }, { 3.99, 3 }, { -0.5, 0 }, { 4.0, 1 }, { -3.0, 1 }, { NAN, 1 } };
    for (const auto& m : modes)
        EXPECT_EQ (fixture.curve (settings (6.0, 250.0, 20000.0, m.mode)), fixture.curve (settings (6.0, 250.0, 20000.0, m.readAs)))
            << m.mode;
}

TEST (TiltDisplayCurve, ARangeBelowAnOctaveStillSpansOne)
{
    Fixture fixture;
    // A high end below the low one is handled like a narrow range: 300 Hz is raised to twice 1000
    // Hz, and the curves must then match exactly.
    EXPECT_EQ (fixture.curve (settings (6.0, 1000.0, 300.0, 1.0)), fixture.curve (settings (6.0, 1000.0, 2000.0, 1.0)));
}
