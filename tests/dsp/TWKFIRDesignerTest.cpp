/*
 * Checks the design of filter taps from a gain curve, by looking at the taps or at their magnitude
 * from a separate, plain DFT. A curve is written into the designer's own spectrum array and design
 * turns it into taps. The curves are chosen so that the result is known beforehand: a single tap,
 * a symmetric filter or a short filter with a simple formula. The array must be filled again
 * before each design, since a design overwrites it.
 */
#include "dsp/TWKFIRDesigner.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct PhaseCase
{
    bool linearPhase;
    const char* name;
};

const PhaseCase phases[] = { { true, "linear phase" }, { false, "minimum phase" } };

// The curve must fit the spectrum array; the tests give numBins values. The number of taps comes
// from designer.size, which can be larger than the length asked for.
std::vector<double> designFrom (TWKFIRDesigner& designer, const std::vector<double>& curve, bool inDecibels)
{
    std::copy (curve.begin(), curve.end(), designer.spectrumRe.data());
    std::vector<double> taps (designer.size);
    designer.design (taps.data(), inDecibels);
    return taps;
}

// |H| at bin k of an N-point DFT.
double magnitudeAtBin (const std::vector<double>& taps, unsigned bin)
{
    // Sums the transform directly, without the designer's code, so an error there cannot cancel
    // itself out. A bin costs a full pass over the taps, so the caller picks a few.
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < taps.size(); ++n)
        sum += taps[n] * std::polar (1.0, -2.0 * pi * static_cast<double> (bin * n) / static_cast<double> (taps.size()));
    return std::abs (sum);
}
} // namespace

TEST (TWKFIRDesigner, SizeIsTheNextPowerOfTwo)
{
    EXPECT_EQ (TWKFIRDesigner (1024, true).size, 1024u);
    EXPECT_EQ (TWKFIRDesigner (1000, false).size, 1024u);
    // Half the taps: bins 0 to 511, with none for Nyquist.
    EXPECT_EQ (TWKFIRDesigner (1024, false).numBins, 512u);
}

TEST (TWKFIRDesigner, AConstantCurveGivesASingleTapOfItsGain)
{
    // Linear phase puts it at N/2, minimum phase at 0; 0 dB is a unit impulse.
    for (const auto& phase : phases)
    {
        for (const double gainDb : { 0.0, -6.0, 12.5 })
        {
            TWKFIRDesigner designer (512, phase.linearPhase);
            const auto taps = designFrom (designer, std::vector<double> (designer.numBins, gainDb), true);

            const unsigned peakAt = phase.linearPhase ? 256 : 0;
            const double gain = std::pow (10.0, gainDb / 20.0);
            for (unsigned k = 0; k < taps.size(); ++k)
                ASSERT_NEAR (taps[k], k == peakAt ? gain : 0.0, 1e-12) << phase.name << ", " << gainDb << " dB, tap " << k;
        }
    }
}

TEST (TWKFIRDesigner, LinearPhaseIsSymmetricAboutTheMiddleAndHitsTheCurveAtEveryBin)
{
    std::mt19937 generator (1);
    std::uniform_real_distribution<double> gainDb (-40.0, 20.0);
    std::vector<double> curve (512);
    for (auto& g : curve)
        g = gainDb (generator);

    TWKFIRDesigner designer (1024, true);
    const auto taps = designFrom (designer, curve, true);

    // The offsets end at 511 because tap 0 has no partner: 512 + 512 lies past the last tap.
    for (unsigned k = 1; k < 512; ++k)
        ASSERT_NEAR (taps[512 + k], taps[512 - k], 1e-13) << "offset " << k;
    for (const unsigned bin : { 0u, 1u, 100u, 511u })
        EXPECT_NEAR (magnitudeAtBin (taps, bin), std::pow (10.0, curve[bin] / 20.0), 1e-9) << "bin " << bin;
}

TEST (TWKFIRDesigner, LinearPhaseRecoversASymmetricFilterFromItsZeroPhaseResponse)
{
    // 0.25, 0.5, 0.25 has the zero-phase response 0.5 + 0.5 cos ω. The design
    // repeats the last bin at Nyquist, where the true value is 0: a tiny error.
    TWKFIRDesigner designer (256, true);
    std::vector<double> curve (128);
    for (unsigned k = 0; k < 128; ++k)
        curve[k] = 0.5 + 0.5 * std::cos (2.0 * pi * k / 256.0);
    const auto taps = designFrom (designer, curve, false);

    for (unsigned k = 0; k < 256; ++k)
    {
        const double expected = k == 128 ? 0.5 : (k == 127 || k == 129 ? 0.25 : 0.0);
        // Nyquist gets the value of bin 127, about 1.5e-4, instead of 0. Spread over 256 taps,
        // that is about 6e-7 per tap, well within the limit.
        ASSERT_NEAR (taps[k], expected, 1e-5) << "tap " << k;
    }
}

TEST (TWKFIRDesigner, MinimumPhaseRecoversAMinimumPhaseFilterFromItsMagnitude)
{
    // 1 + a z^-1 with |a| < 1 is minimum phase; its magnitude alone must give
    // back the taps 1, a. Both curve units lead there.
    const double a = 0.5;
    for (const bool inDecibels : { true, false })
    {
        TWKFIRDesigner designer (256, false);
        std::vector<double> curve (128);
        for (unsigned k = 0; k < 128; ++k)
        {
            // The reversed filter a, 1 has the same magnitude, so the test also shows that the
            // design picks the one with its energy first. At bin 0 the magnitude is sqrt (1 + 0.25
            // + 1) = 1.5.
            const double magnitude = std::sqrt (1.0 + a * a + 2.0 * a * std::cos (2.0 * pi * k / 256.0));
            curve[k] = inDecibels ? 20.0 * std::log10 (magnitude) : magnitude;
        }
        const auto taps = designFrom (designer, curve, inDecibels);

        for (unsigned k = 0; k < 256; ++k)
        {
            const double expected = k == 0 ? 1.0 : (k == 1 ? a : 0.0);
            ASSERT_NEAR (taps[k], expected, 1e-5) << (inDecibels ? "dB" : "linear") << ", tap " << k;
        }
    }
}

TEST (TWKFIRDesigner, RepeatedDesignsDoNotDependOnThePreviousOne)
{
    // The working arrays are overwritten by each design; a later design of
    // the same curve must come out the same.
    std::mt19937 generator (2);
    std::uniform_real_distribution<double> gainDb (-30.0, 10.0);
    std::vector<double> curve (256), other (256);
    for (unsigned k = 0; k < 256; ++k)
    {
        curve[k] = gainDb (generator);
        other[k] = gainDb (generator);
    }

    for (const auto& phase : phases)
    {
        TWKFIRDesigner designer (512, phase.linearPhase);
        const auto first = designFrom (designer, curve, true);
        // The result is dropped; this call is here to leave other values in the working arrays
        // before the first curve returns.
        designFrom (designer, other, true);
        const auto again = designFrom (designer, curve, true);
        for (unsigned k = 0; k < 512; ++k)
            ASSERT_EQ (first[k], again[k]) << phase.name << ", tap " << k;
    }
}
