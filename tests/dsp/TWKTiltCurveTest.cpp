/*
 * Compares computed tilt curves, in decibels per frequency, with tables of expected values and
 * with properties such as flatness at zero gain, mirroring under a sign change and kept loudness.
 * The fixture fills the bin frequencies and their weights once; a test then builds settings, calls
 * compute and reads the shared curve, which the next compute overwrites. The mode selects the
 * vertical placement of the curve: 0 is auto, 1 standard, 2 treble and 3 bass. Other tests check
 * the corner limits in TWKTiltLaw and the loudness weighting by itself.
 */
#include "dsp/TWKTiltCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint32_t numBins = 512; // 1024-point FFT at 48 kHz
constexpr double binHz = 48000.0 / 1024.0;

/** Bins named in the tables below: DC, 46.875 Hz, 234.375 Hz, 984.375 Hz,
    4687.5 Hz, 20015.625 Hz and the last bin, 23953.125 Hz. */
constexpr std::uint32_t namedBins[] = { 0, 1, 5, 21, 100, 427, 511 };
// Sizes expectedDb, so the columns of the table follow namedBins in order; adding a bin there
// means adding a value to each row.
constexpr std::size_t numNamed = sizeof (namedBins) / sizeof (namedBins[0]);

/** The bins of the product's 1024-point equaliser at 48 kHz with their
    loudness weights, and a curve computed over them. */
class TWKTiltCurveTest : public ::testing::Test
{
protected:
    TWKTiltCurveTest()
        : frequencies (numBins), weights (numBins), scratch (numBins), curve (numBins)
    {
        for (std::uint32_t k = 0; k < numBins; ++k)
        {
            frequencies[k] = k * binHz;
            weights[k] = tiltLoudnessWeight (frequencies[k]);
        }
    }

    void compute (const TWKTiltSettings& settings)
    {
        computeTiltCurveDb (settings, frequencies.data(), weights.data(), scratch.data(), curve.data(), numBins);
    }

    // The mode is a double because fractional and out-of-range values are valid input, as the
    // truncation test shows.
    static TWKTiltSettings settings (double gainDb, double lowHz, double highHz, double mode, bool on = true)
    {
        TWKTiltSettings s;
        s.tiltGainDb = gainDb;
        s.rangeLowHz = lowHz;
        s.rangeHighHz = highHz;
        s.loudnessMode = mode;
        s.on = on;
        return s;
    }

    std::vector<double> frequencies, weights, scratch, curve;
};

struct BinCase
{
    double gainDb;
    double lowHz;
    double highHz;
    int mode;
    double expectedDb[numNamed];
};
} // namespace

TEST_F (TWKTiltCurveTest, CurvesAtNamedBinsFollowTheLawInEveryModeAndRange)
{
    // Within one gain and range the modes differ by a constant. For +6 dB at DC, mode 1 gives
    // -5.871; mode 2 adds the signed gain, giving 0.129; mode 3 subtracts mode 1's value at 20
    // kHz, about 3.677, giving -9.548. Mode 0 shifts by whatever keeps the weighted loudness, here
    // about +0.784. The +3 dB rows are half the +6 dB rows: -5.871 / 2 = -2.935.
    const BinCase cases[] = {
        // +6 dB over the default range, 250 Hz to 20 kHz.
        { 6, 250, 20000, 0, { -5.086438948732, -3.947178614400, -2.421329402997, -0.320443056056, 2.346824066537, 4.462627686858, 4.669568277453 } },
        { 6, 250, 20000, 1, { -5.870743846709, -4.731483512377, -3.205634300974, -1.104747954032, 1.562519168561, 3.678322788881, 3.885263379476 } },
        { 6, 250, 20000, 2, { 0.129256153291, 1.268516487623, 2.794365699026, 4.895252045968, 7.562519168561, 9.678322788881, 9.885263379476 } },
        { 6, 250, 20000, 3, { -9.548136971650, -8.408876637318, -6.883027425915, -4.782141078974, -2.114873956381, 0.000929663940, 0.207870254535 } },
        // -4 dB over 100 Hz to 1 kHz.
        { -4, 100, 1000, 0, { 5.812389909468, 4.866312110706, 2.279260917550, -0.605394553637, -1.902359804062, -2.128316992413, -2.137738131732 } },
        { -4, 100, 1000, 1, { 3.990103399337, 3.044025600575, 0.456974407419, -2.427681063768, -3.724646314193, -3.950603502543, -3.960024641863 } },
        { -4, 100, 1000, 2, { -0.009896600663, -0.955974399425, -3.543025592581, -6.427681063768, -7.724646314193, -7.950603502543, -7.960024641863 } },
        { -4, 100, 1000, 3, { 7.940661401794, 6.994583603032, 4.407532409876, 1.522876938689, 0.225911688264, -0.000045500087, -0.009466639406 } },
        // +9 dB: an 18 dB design; the upper corner is raised from 1500 to 2000 Hz.
        { 9, 1000, 1500, 0, { -12.439307902435, -12.439308811473, -12.438657208876, -9.643704159540, 5.546620438000, 5.560689631084, 5.560691251283 } },
        { 9, 1000, 1500, 1, { -9.000000000010, -9.000000909048, -8.999349306451, -6.204396257115, 8.985928340425, 8.999997533510, 8.999999153709 } },
        { 9, 1000, 1500, 2, { -0.000000000010, -0.000000909048, 0.000650693549, 2.795603742885, 17.985928340425, 17.999997533510, 17.999999153709 } },
        { 9, 1000, 1500, 3, { -17.999997522020, -17.999998431057, -17.999346828461, -15.204393779124, -0.014069181585, 0.000000011500, 0.000001631699 } },
        // +3 dB: a 12 dB design at half strength.
        { 3, 250, 20000, 1, { -2.935371923355, -2.365741756188, -1.602817150487, -0.552373977016, 0.781259584280, 1.839161394441, 1.942631689738 } },
        { 3, 250, 20000, 3, { -4.774068485825, -4.204438318659, -3.441513712958, -2.391070539487, -1.057436978190, 0.000464831970, 0.103935127267 } },
    };

    for (const BinCase& testCase : cases)
    {
        compute (settings (testCase.gainDb, testCase.lowHz, testCase.highHz, testCase.mode));
        for (std::size_t i = 0; i < numNamed; ++i)
            EXPECT_NEAR (curve[namedBins[i]], testCase.expectedDb[i], 1e-9)
                << "gain " << testCase.gainDb << " range " << testCase.lowHz << "-" << testCase.highHz
                << " mode " << testCase.mode << " bin " << namedBins[i];
    }
}

TEST_F (TWKTiltCurveTest, SixDecibelsOverTheDefaultRangeGivesTheExpectedCornerValues)
{
    const TWKTiltLaw law (settings (6, 250, 20000, 1));
    // Expected values here and in the rows below are rounded, so each tolerance is half a unit of
    // the last printed digit: 5e-5 for four decimals, 0.005 for two.
    EXPECT_NEAR (law.order, 0.6157, 5e-5);
    EXPECT_NEAR (law.highShelf, 0.0631, 5e-5);

    struct Row
    {
        int mode;
        double at20, at250, at1000, at20000;
    };
    const Row rows[] = {
        { 1, -5.21, -3.13, -1.08, 3.68 },
        { 2, 0.79, 2.87, 4.92, 9.68 },
        { 3, -8.88, -6.80, -4.76, 0.0 },
    };
    std::vector<double> at { 20.0, 250.0, 1000.0, 20000.0 };
    // The weights stay zero because only modes 1 to 3 run here and their results do not depend on
    // them. Mode 0 balances weighted loudness and would need real weights.
    std::vector<double> out (4), atWeights (4), atScratch (4);

    for (const Row& row : rows)
    {
        computeTiltCurveDb (settings (6, 250, 20000, row.mode), at.data(), atWeights.data(), atScratch.data(), out.data(), 4);
        SCOPED_TRACE (row.mode);
        EXPECT_NEAR (out[0], row.at20, 0.005);
        EXPECT_NEAR (out[1], row.at250, 0.005);
        EXPECT_NEAR (out[2], row.at1000, 0.005);
        EXPECT_NEAR (out[3], row.at20000, 0.005);
    }

    // Bass mode is pinned at exactly 20 kHz.
    computeTiltCurveDb (settings (6, 250, 20000, 3), at.data(), atWeights.data(), atScratch.data(), out.data(), 4);
    // The frequency list holds 20000 Hz itself because no FFT bin falls on it: the nearest named
    // bin, 20015.625 Hz, reads 0.00093 dB in the table. The rounded row check would not notice
    // such an offset, hence the tight tolerance.
    EXPECT_NEAR (out[3], 0.0, 1e-12);
}

TEST_F (TWKTiltCurveTest, ZeroGainOrSwitchedOffIsFlatInEveryMode)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        for (const TWKTiltSettings& s : { settings (0, 250, 20000, mode), settings (6, 250, 20000, mode, false) })
        {
            compute (s);
            // Exact equality is intended: a flat curve is 0.0 in every bin, not merely close to
            // it, and that includes auto mode.
            for (std::uint32_t k = 0; k < numBins; ++k)
                ASSERT_EQ (curve[k], 0.0) << "mode " << mode << " bin " << k;
        }
    }
}

TEST_F (TWKTiltCurveTest, AutoModeKeepsTheWeightedLoudnessOfTheFlatSpectrum)
{
    compute (settings (-7.5, 80, 6000, 0));

    double flat = 0.0;
    double tilted = 0.0;
    for (std::uint32_t k = 0; k < numBins; ++k)
    {
        // Weights scale amplitude, so decibels convert with / 20 and the product is squared before
        // summing. A bin raised by 6.02 dB doubles in amplitude and counts four times in the sum.
        const double weighted = weights[k] * std::pow (10.0, curve[k] / 20.0);
        flat += weights[k] * weights[k];
        tilted += weighted * weighted;
    }
    EXPECT_NEAR (tilted / flat, 1.0, 1e-12);
}

TEST_F (TWKTiltCurveTest, NegativeGainMirrorsTheCurveInDecibels)
{
    compute (settings (5, 300, 8000, 1));
    // A copy is needed, since the second compute writes into the same curve vector.
    const std::vector<double> positive = curve;
    compute (settings (-5, 300, 8000, 1));
    for (std::uint32_t k = 0; k < numBins; ++k)
        ASSERT_NEAR (curve[k], -positive[k], 1e-12) << "bin " << k;
}

TEST_F (TWKTiltCurveTest, ModeValuesAreTruncatedAndOutOfRangeValuesMeanStandard)
{
    compute (settings (6, 250, 20000, 1));
    const std::vector<double> standard = curve;
    compute (settings (6, 250, 20000, 2));
    const std::vector<double> treble = curve;

    // 1.9 truncates to 1, while 4, 7 and -3 lie outside 0 to 3 and fall back to 1. Further down,
    // 2.99 gives mode 2, so values are not rounded to the nearest mode.
    for (double value : { 4.0, 7.0, -3.0, 1.9 })
    {
        compute (settings (6, 250, 20000, value));
        EXPECT_EQ (curve, standard) << "mode value " << value;
    }
    compute (settings (6, 250, 20000, 2.99));
    EXPECT_EQ (curve, treble);
}

TEST_F (TWKTiltCurveTest, AnUpperCornerBelowTheOctaveIsRaisedToIt)
{
    const TWKTiltLaw raised (settings (6, 1000, 1200, 1));
    const TWKTiltLaw octave (settings (6, 1000, 2000, 1));
    // The lowest allowed upper corner is twice the lower one: 1000 Hz raises 1200 to 2000. The
    // order must then match as well, showing that it is derived from the raised corner and not
    // from the requested one.
    EXPECT_EQ (raised.highHz, 2000.0);
    EXPECT_EQ (raised.order, octave.order);
}

TEST (TWKTiltLoudnessWeight, IsTheFourEdgeBandWeighting)
{
    // Tolerances shrink with the expected weight to keep the relative error near 1e-14; a fixed
    // 1e-15 would be looser for the tiny weights at DC and at the last bin.
    EXPECT_NEAR (tiltLoudnessWeight (0.0), 7.44216572475696e-06, 1e-19);
    // Input of 0.25 Hz gives exactly the 1 Hz weight, and DC still has a small nonzero one, so the
    // lowest bin keeps a finite share in the loudness sum.
    EXPECT_EQ (tiltLoudnessWeight (0.25), tiltLoudnessWeight (1.0));
    EXPECT_NEAR (tiltLoudnessWeight (46.875), 0.0452471257398632, 1e-15);
    EXPECT_NEAR (tiltLoudnessWeight (234.375), 0.195355736456821, 1e-15);
    EXPECT_NEAR (tiltLoudnessWeight (4687.5), 0.0420905701542933, 1e-15);
    EXPECT_NEAR (tiltLoudnessWeight (23953.125), 0.000382178507201128, 1e-17);
}
