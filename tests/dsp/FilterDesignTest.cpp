/*
 * Tests the filter designer through designFilterSections, which writes second-order sections into
 * caller-owned storage and returns how many it wrote. Where a closed form exists the coefficients
 * themselves are compared; elsewhere the sections are evaluated at chosen frequencies and their
 * level or phase is checked. The arguments after the type are inversion, sample rate, frequency,
 * gain in dB, Q or shelf slope, and order. The count is asserted before sections are read, since
 * elements beyond it are not part of the design.
 */
#include "dsp/FilterDesign.h"

#include "tests/support/ErrorText.h"
#include "tests/support/Pi.h"
#include "tests/support/ReferenceResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    const double sqrt2 = std::sqrt (2.0);

    // Level of the first count sections in series. The complex responses are multiplied before the
    // magnitude is taken, starting from 1, the response of an empty chain.
    double magnitudeDb (const std::vector<FilterSection>& sections, unsigned count, double sampleRate,
                        double frequencyHz)
    {
        std::complex<double> h = 1.0;
        for (unsigned i = 0; i < count; ++i)
            h *= sectionResponse (sections[i], sampleRate, frequencyHz);
        return toDb (std::abs (h));
    }

    // Both roots of a0 z^2 + a1 z + a2 strictly inside the unit circle (the
    // stability triangle of a second-order denominator; a2 = 0 reduces it to
    // the first-order condition |a1 / a0| < 1).
    bool polesInsideUnitCircle (const FilterSection& s)
    {
        // Sections are not generally normalised, so the triangle test needs the division. An a0 of
        // 0 gives an infinity or a NaN, which isfinite turns into a failure. For example a1 = -1.8
        // and a2 = 0.81, a double pole at 0.9, pass because 1.8 < 1.81.
        const double a1 = s.a1 / s.a0;
        const double a2 = s.a2 / s.a0;
        return std::isfinite (a1) && std::isfinite (a2) && std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
    }

    // Compares raw coefficients, so a section scaled by a common factor fails although its
    // response is the same. The tolerance is absolute, and what tells apart the sections of one
    // test.
    void expectSection (const FilterSection& actual, const FilterSection& expected, double tolerance,
                        const std::string& what)
    {
        EXPECT_NEAR (actual.b0, expected.b0, tolerance) << what << ": b0";
        EXPECT_NEAR (actual.b1, expected.b1, tolerance) << what << ": b1";
        EXPECT_NEAR (actual.b2, expected.b2, tolerance) << what << ": b2";
        EXPECT_NEAR (actual.a0, expected.a0, tolerance) << what << ": a0";
        EXPECT_NEAR (actual.a1, expected.a1, tolerance) << what << ": a1";
        EXPECT_NEAR (actual.a2, expected.a2, tolerance) << what << ": a2";
    }

    // A tolerance of 0 demands equal values, for results that should come from the very same
    // computation; a NaN fails too.
    void expectSameSection (const FilterSection& actual, const FilterSection& expected, const std::string& what)
    {
        expectSection (actual, expected, 0.0, what);
    }

    // Eight sections are more than the designs here fill: the largest order, 8, takes four.
    std::vector<FilterSection> storage (unsigned numSections = 8)
    {
        return std::vector<FilterSection> (numSections);
    }

    // The cookbook low shelf, written out independently of the designer.
    FilterSection cookbookLowShelf (double fs, double f, double gainDb, double slope)
    {
        // The divisor is 40 and not 20 because the cookbook works with the square root of the
        // linear gain: 6 dB gives about 1.41.
        const double a = std::pow (10.0, gainDb / 40.0);
        const double w = 2.0 * pi * f / fs;
        const double c = std::cos (w);
        // At slope 1 the first term vanishes and the root is that of 2. Steeper slopes make the
        // term negative, which the slope limit test below relies on.
        const double alpha = std::sin (w) / 2.0 * std::sqrt ((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
        const double r = 2.0 * std::sqrt (a) * alpha;
        // In the order b0, b1, b2, a0, a1, a2 and not divided by a0, so the designer has to leave
        // its shelves unnormalised to match.
        return { a * ((a + 1.0) - (a - 1.0) * c + r), 2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                 a * ((a + 1.0) - (a - 1.0) * c - r), (a + 1.0) + (a - 1.0) * c + r,
                 -2.0 * ((a - 1.0) + (a + 1.0) * c), (a + 1.0) + (a - 1.0) * c - r };
    }
}

// At a quarter of the rate the bilinear transform's K = tan (pi / 4) is 1. The denominator K^2 +
// sqrt2 K + 1 becomes 2 + sqrt2, and the middle coefficient 2 (K^2 - 1) becomes 0, so the expected
// values can be written down exactly.
TEST (FilterDesign, SecondOrderButterworthAtAQuarterOfTheRateHasTheClosedForm)
{
    auto sections = storage();
    ASSERT_EQ (designFilterSections (sections, FilterType::butterworthLowPass, false, 48000.0, 12000.0, 0.0, 0.0, 2.0), 1u);
    expectSection (sections[0], { 1.0, 2.0, 1.0, 2.0 + sqrt2, 0.0, 2.0 - sqrt2 }, 1e-12, "low-pass");

    ASSERT_EQ (designFilterSections (sections, FilterType::butterworthHighPass, false, 48000.0, 12000.0, 0.0, 0.0, 2.0), 1u);
    expectSection (sections[0], { 1.0, -2.0, 1.0, 2.0 + sqrt2, 0.0, 2.0 - sqrt2 }, 1e-12, "high-pass");
}

TEST (FilterDesign, OddButterworthOrdersEndWithAFirstOrderSection)
{
    auto sections = storage();
    ASSERT_EQ (designFilterSections (sections, FilterType::butterworthLowPass, false, 48000.0, 12000.0, 0.0, 0.0, 3.0), 2u);
    // K = 1: the pole pair at cos (4 pi / 6) = -1/2 and the real pole at 0.
    expectSection (sections[0], { 1.0, 2.0, 1.0, 3.0, 0.0, 1.0 }, 1e-12, "pole pair");
    // Unlike the pole pair, the first-order section is expected already divided by its a0: K / (1
    // + K) = 1/2 for both numerator terms.
    expectSection (sections[1], { 0.5, 0.5, 0.0, 1.0, 0.0, 0.0 }, 1e-12, "first order");

    ASSERT_EQ (designFilterSections (sections, FilterType::butterworthHighPass, false, 48000.0, 1000.0, 0.0, 0.0, 1.0), 1u);
    // b2 and a2 are compared with exact zeros, as the section must be truly first order. Opposite
    // b0 and b1 put the zero at 0 Hz, where a high-pass has to block.
    EXPECT_EQ (sections[0].b2, 0.0);
    EXPECT_EQ (sections[0].a2, 0.0);
    EXPECT_NEAR (sections[0].b0, -sections[0].b1, 1e-15);
}

TEST (FilterDesign, ButterworthGainChangesTheDampingOfEveryPolePair)
{
    // +6 dB at order 2: R = (2^2)^(1/2) = 2, so the damping halves.
    auto sections = storage();
    // The tolerance is met only if 6 dB counts as an exact doubling. With 10^(6/20) = 1.9953 the
    // damping term would be 0.7088 instead of 0.7071.
    ASSERT_EQ (designFilterSections (sections, FilterType::butterworthLowPass, false, 48000.0, 12000.0, 6.0, 0.0, 2.0), 1u);
    expectSection (sections[0], { 1.0, 2.0, 1.0, 2.0 + sqrt2 / 2.0, 0.0, 2.0 - sqrt2 / 2.0 }, 1e-12, "+6 dB");
}

// A Butterworth filter has half its power at the corner for any order, which is -3.0103 dB.
// Linkwitz-Riley is a Butterworth filter applied twice, so its level there is double that in dB.
TEST (FilterDesign, ButterworthAndLinkwitzRileyMeetTheirCornerLevels)
{
    struct Case
    {
        FilterType type;
        double order;
        double levelAtCornerDb;
        // Order divided by two, rounded up for the odd Butterworth orders: 5 gives 3 sections and
        // 7 gives 4.
        unsigned numSections;
    };

    const Case cases[] = {
        { FilterType::butterworthLowPass, 1.0, -3.0103, 1 },  { FilterType::butterworthLowPass, 2.0, -3.0103, 1 },
        { FilterType::butterworthLowPass, 5.0, -3.0103, 3 },  { FilterType::butterworthHighPass, 4.0, -3.0103, 2 },
        { FilterType::butterworthHighPass, 7.0, -3.0103, 4 }, { FilterType::linkwitzRileyLowPass, 2.0, -6.0206, 1 },
        { FilterType::linkwitzRileyLowPass, 4.0, -6.0206, 2 }, { FilterType::linkwitzRileyHighPass, 8.0, -6.0206, 4 },
        { FilterType::linkwitzRileyHighPass, 2.0, -6.0206, 1 },
    };

    for (const auto& c : cases)
    {
        const std::string what = "type " + std::to_string (static_cast<unsigned> (c.type)) + " order "
                                 + std::to_string (c.order);
        auto sections = storage();
        // The 0.7 in the Q position must have no effect: the expected levels follow from the type
        // and order alone.
        const unsigned count = designFilterSections (sections, c.type, false, 44100.0, 1500.0, 0.0, 0.7, c.order);
        ASSERT_EQ (count, c.numSections) << what;
        EXPECT_NEAR (magnitudeDb (sections, count, 44100.0, 1500.0), c.levelAtCornerDb, 1e-3) << what;

        // Far inside the pass band the level must be 0 dB: at 1 Hz for a low-pass, and 1 Hz below
        // the Nyquist frequency of 22050 Hz for a high-pass.
        const bool lowPass = c.type == FilterType::butterworthLowPass || c.type == FilterType::linkwitzRileyLowPass;
        EXPECT_NEAR (magnitudeDb (sections, count, 44100.0, lowPass ? 1.0 : 22049.0), 0.0, 1e-3) << what;
    }
}

// Order 4 is the order 2 Butterworth design twice, coefficient for coefficient, so both sections
// are compared with the same one.
TEST (FilterDesign, LinkwitzRileyRepeatsTheHalfOrderButterworth)
{
    auto butterworth = storage();
    ASSERT_EQ (designFilterSections (butterworth, FilterType::butterworthLowPass, false, 44100.0, 700.0, 0.0, 0.0, 2.0), 1u);

    auto sections = storage();
    ASSERT_EQ (designFilterSections (sections, FilterType::linkwitzRileyLowPass, false, 44100.0, 700.0, 0.0, 0.0, 4.0), 2u);
    expectSameSection (sections[0], butterworth[0], "first half");
    expectSameSection (sections[1], butterworth[0], "second half");

    // Half of order 2 is a first-order filter. Two of them in series have a double real pole,
    // which a single low-pass section with Q 0.5 expresses. Order 1 cannot be halved and designs
    // nothing.
    ASSERT_EQ (designFilterSections (sections, FilterType::linkwitzRileyLowPass, false, 44100.0, 700.0, 0.0, 0.0, 2.0), 1u);
    expectSameSection (sections[0], FilterDesign::lowPass (44100.0, 700.0, 0.5), "order 2");

    EXPECT_EQ (designFilterSections (sections, FilterType::linkwitzRileyHighPass, false, 44100.0, 700.0, 0.0, 0.0, 1.0), 0u);
}

// The sign may change in one section only: with two sections, negating both numerators would
// cancel out and leave the polarity as it was.
TEST (FilterDesign, InversionNegatesOnlyTheFirstNumerator)
{
    auto plain = storage();
    auto inverted = storage();
    const unsigned count = designFilterSections (plain, FilterType::linkwitzRileyHighPass, false, 48000.0, 300.0, 0.0, 0.0, 4.0);
    ASSERT_EQ (designFilterSections (inverted, FilterType::linkwitzRileyHighPass, true, 48000.0, 300.0, 0.0, 0.0, 4.0), count);

    expectSameSection (inverted[0], { -plain[0].b0, -plain[0].b1, -plain[0].b2, plain[0].a0, plain[0].a1, plain[0].a2 },
                       "first section");
    expectSameSection (inverted[1], plain[1], "second section");
}

TEST (FilterDesign, UnknownTypesDesignNothingButStillInvert)
{
    // Non-zero start values make the rule visible: type 13, one past the last known type, writes
    // no section, yet the numerator already in the storage is negated.
    std::vector<FilterSection> sections { { 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 } };
    EXPECT_EQ (designFilterSections (sections, 13u, true, 48000.0, 1000.0, 0.0, 1.0, 2.0), 0u);
    expectSameSection (sections[0], { -1.0, -2.0, -3.0, 4.0, 5.0, 6.0 }, "stored section");

    // An order below 1 and a NaN order both give no sections, even for a known type.
    EXPECT_EQ (designFilterSections (sections, FilterType::butterworthLowPass, false, 48000.0, 1000.0, 0.0, 1.0, 0.5), 0u);
    EXPECT_EQ (designFilterSections (sections, FilterType::butterworthLowPass, false, 48000.0, 1000.0, 0.0, 1.0, std::nan ("")), 0u);
}

// Order 8 needs four sections for either type, but the storage holds two. The count returned is
// what was written, not what was needed, and the vector does not grow.
TEST (FilterDesign, ADesignLargerThanItsStorageIsCutShort)
{
    auto sections = storage (2);
    EXPECT_EQ (designFilterSections (sections, FilterType::butterworthLowPass, false, 48000.0, 1000.0, 0.0, 0.0, 8.0), 2u);
    EXPECT_EQ (designFilterSections (sections, FilterType::linkwitzRileyLowPass, false, 48000.0, 1000.0, 0.0, 0.0, 8.0), 2u);
    EXPECT_EQ (sections.size(), 2u);

    // Empty storage together with inversion: there is no first section to negate, so the designer
    // must not touch one.
    std::vector<FilterSection> none;
    EXPECT_EQ (designFilterSections (none, FilterType::peak, true, 48000.0, 1000.0, 3.0, 1.0, 0.0), 0u);
}

// The low shelf is compared with the independent formula. Both shelves are also measured far on
// either side of the corner, where one end has the full gain and the other has none.
TEST (FilterDesign, ShelvesFollowTheCookbook)
{
    auto sections = storage();
    ASSERT_EQ (designFilterSections (sections, FilterType::lowShelf, false, 48000.0, 200.0, 6.0, 1.0, 0.0), 1u);
    expectSection (sections[0], cookbookLowShelf (48000.0, 200.0, 6.0, 1.0), 1e-12, "slope 1");
    EXPECT_NEAR (magnitudeDb (sections, 1, 48000.0, 1.0), 6.0, 1e-3);
    EXPECT_NEAR (magnitudeDb (sections, 1, 48000.0, 23999.0), 0.0, 1e-3);

    ASSERT_EQ (designFilterSections (sections, FilterType::highShelf, false, 48000.0, 5000.0, -9.0, 0.5, 0.0), 1u);
    EXPECT_NEAR (magnitudeDb (sections, 1, 48000.0, 1.0), 0.0, 1e-3);
    EXPECT_NEAR (magnitudeDb (sections, 1, 48000.0, 24000.0), -9.0, 1e-3);
    EXPECT_NEAR (magnitudeDb (sections, 1, 48000.0, 5000.0), -4.5, 1e-3); // half the gain at the corner
}

TEST (FilterDesign, ShelfSlopeIsLimitedToKeepTheSquareRootReal)
{
    // Setting the radicand (a + 1/a)(1/S - 1) + 2 to 0 and solving for S gives this limit. At 6 dB
    // it is about 17.6, so the slope of 20 used below lies beyond it: the radicand would be about
    // -0.014 and its root a NaN.
    const double a = std::pow (10.0, 6.0 / 40.0);
    const double limit = (a * a + 1.0) / ((a - 1.0) * (a - 1.0));
    EXPECT_NEAR (limit, 17.5998, 1e-4);

    auto sections = storage();
    ASSERT_EQ (designFilterSections (sections, FilterType::lowShelf, false, 48000.0, 200.0, 6.0, 20.0, 0.0), 1u);
    for (double v : { sections[0].b0, sections[0].b1, sections[0].b2, sections[0].a0, sections[0].a1, sections[0].a2 })
        EXPECT_TRUE (std::isfinite (v));

    // At the limit the square root is 0: the section is the shelf with r = 0.
    const double c = std::cos (2.0 * pi * 200.0 / 48000.0);
    // Looser than the 1e-12 used elsewhere because a rounding error of about 1e-16 under the
    // square root grows to about 1e-8, and is still near 1e-10 after the factor sin (w) / 2.
    expectSection (sections[0],
                   { a * ((a + 1.0) - (a - 1.0) * c), 2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                     a * ((a + 1.0) - (a - 1.0) * c), (a + 1.0) + (a - 1.0) * c,
                     -2.0 * ((a - 1.0) + (a + 1.0) * c), (a + 1.0) + (a - 1.0) * c },
                   1e-9, "slope 20");
}

TEST (FilterDesign, ZeroGainShelvesAreTheIdentityAtAnyFrequency)
{
    for (double f : { 10.0, 1000.0, 30000.0 })
    {
        for (auto type : { FilterType::lowShelf, FilterType::highShelf })
        {
            // Filled with nines so that a designer that wrote nothing would fail. The cookbook
            // formula at 0 dB gives equal numerator and denominator, such as b0 = a0 = 2 + r; the
            // test asks for the default section itself.
            std::vector<FilterSection> sections { { 9.0, 9.0, 9.0, 9.0, 9.0, 9.0 } };
            ASSERT_EQ (designFilterSections (sections, type, false, 44100.0, f, 0.0, 0.5, 0.0), 1u);
            expectSameSection (sections[0], FilterSection {}, "f " + std::to_string (f));
        }
    }
}

TEST (FilterDesign, FrequenciesAboveNyquistAreDesignedJustBelowIt)
{
    // The limit is 0.495 of the sample rate: 0.495 * 44100 = 21829.5. Frequencies below it pass
    // unchanged.
    EXPECT_DOUBLE_EQ (FilterDesign::clampBelowNyquist (44100.0, 30000.0), 21829.5);
    EXPECT_DOUBLE_EQ (FilterDesign::clampBelowNyquist (44100.0, 1000.0), 1000.0);

    // Covers each type number from 0 to 12. Order 4 suits the types that use an order, and the
    // exact comparison shows that the clamped frequency is used throughout the design.
    for (unsigned type = 0; type <= 12; ++type)
    {
        auto above = storage();
        auto clamped = storage();
        const unsigned count = designFilterSections (above, type, false, 44100.0, 30000.0, 6.0, 0.7, 4.0);
        ASSERT_EQ (designFilterSections (clamped, type, false, 44100.0, 21829.5, 6.0, 0.7, 4.0), count);
        for (unsigned i = 0; i < count; ++i)
            expectSameSection (above[i], clamped[i], "type " + std::to_string (type));
    }
}

TEST (FilterDesign, CookbookSectionsHaveTheirLevelsAtTheCentre)
{
    const double fs = 96000.0;
    const double f = 2500.0;
    auto sections = storage();

    ASSERT_EQ (designFilterSections (sections, FilterType::peak, false, fs, f, -7.5, 2.0, 0.0), 1u);
    // A peak filter reaches its gain exactly at the centre, hence the tight tolerance. Far away,
    // at 10 Hz, it only approaches 0 dB, hence the looser one.
    EXPECT_NEAR (magnitudeDb (sections, 1, fs, f), -7.5, 1e-9);
    EXPECT_NEAR (magnitudeDb (sections, 1, fs, 10.0), 0.0, 1e-3);

    ASSERT_EQ (designFilterSections (sections, FilterType::bandPass, false, fs, f, 4.0, 2.0, 0.0), 1u);
    EXPECT_NEAR (magnitudeDb (sections, 1, fs, f), 4.0, 1e-9);

    ASSERT_EQ (designFilterSections (sections, FilterType::notch, false, fs, f, 0.0, 2.0, 0.0), 1u);
    // Measured as a plain magnitude, because the level of a perfect zero in dB would be minus
    // infinity.
    EXPECT_LT (std::abs (sectionResponse (sections[0], fs, f)), 1e-9);

    // A cookbook low- or high-pass has the level of its Q at the corner.
    ASSERT_EQ (designFilterSections (sections, FilterType::lowPass, false, fs, f, 0.0, 0.35, 0.0), 1u);
    // About -9.1 dB for a Q of 0.35, and +6.0 dB for the Q of 2 below.
    EXPECT_NEAR (magnitudeDb (sections, 1, fs, f), 20.0 * std::log10 (0.35), 1e-9);
    ASSERT_EQ (designFilterSections (sections, FilterType::highPass, false, fs, f, 0.0, 2.0, 0.0), 1u);
    EXPECT_NEAR (magnitudeDb (sections, 1, fs, f), 20.0 * std::log10 (2.0), 1e-9);

    ASSERT_EQ (designFilterSections (sections, FilterType::gain, false, fs, f, -6.0206, 0.0, 0.0), 1u);
    // -6.0206 dB is a rounded figure for one half, so the tolerance is wider than for the closed
    // forms.
    expectSection (sections[0], { 0.5, 0.0, 0.0, 1.0, 0.0, 0.0 }, 1e-5, "gain");
}

TEST (FilterDesign, FirstOrderAllPassTurnsNinetyDegreesJustBelowItsFrequency)
{
    const double fs = 48000.0;
    const double f = 3000.0;
    auto sections = storage();
    ASSERT_EQ (designFilterSections (sections, FilterType::firstOrderAllPass, false, fs, f, 0.0, 0.0, 0.0), 1u);

    // The response goes from -1 at 0 Hz to +1 at the Nyquist frequency, with magnitude 1 in
    // between; 777 Hz is just a sample point.
    EXPECT_NEAR (sectionResponse (sections[0], fs, 0.0).real(), -1.0, 1e-12);
    EXPECT_NEAR (sectionResponse (sections[0], fs, fs / 2.0).real(), 1.0, 1e-12);
    EXPECT_NEAR (std::abs (sectionResponse (sections[0], fs, 777.0)), 1.0, 1e-12);

    // The quarter turn falls where tan (pi x / fs) equals pi f / fs, the corner without frequency
    // warping. For 3000 Hz at 48 kHz that is about 2962 Hz. Only the size of the angle is
    // compared, not its sign.
    const double quarterTurnHz = fs / pi * std::atan (pi * f / fs);
    EXPECT_NEAR (std::abs (std::arg (sectionResponse (sections[0], fs, quarterTurnHz))), pi / 2.0, 1e-9);
}

// Sweeps requests over sample rates and frequencies and checks stability alone, not the shape of
// the response. A pole on or outside the circle would let the filter's output ring on or grow.
TEST (FilterDesign, EveryTypeKeepsItsPolesInsideTheUnitCircleAtEveryRate)
{
    struct Request
    {
        // The raw number, as designFilterSections takes it; the requests include each type from 0
        // to 12 at least once.
        unsigned type;
        double gainDb;
        double qOrSlope;
        double order;
    };

    const Request requests[] = {
        { 0, 0.0, 0.0, 1.0 },  { 0, 0.0, 0.0, 4.0 },  { 0, 9.0, 0.0, 5.0 },   { 1, 0.0, 0.0, 1.0 },
        { 1, -9.0, 0.0, 6.0 }, { 2, 0.0, 0.0, 2.0 },  { 2, 0.0, 0.0, 8.0 },   { 3, 0.0, 0.0, 2.0 },
        { 3, 0.0, 0.0, 4.0 },  { 4, 6.02, 0.5, 0.0 }, { 4, -12.0, 1.0, 0.0 }, { 5, 12.0, 1.0, 0.0 },
        { 5, -6.0, 0.5, 0.0 }, { 6, 12.0, 0.7, 0.0 }, { 6, -12.0, 4.0, 0.0 }, { 7, 0.0, 0.7, 0.0 },
        { 7, 6.0, 8.0, 0.0 },  { 8, 0.0, 0.0, 0.0 },  { 9, -6.0, 0.0, 0.0 },  { 10, 0.0, 0.35, 0.0 },
        { 10, 0.0, 5.0, 0.0 }, { 11, 0.0, 0.7071, 0.0 }, { 11, 0.0, 0.35, 0.0 }, { 12, 0.0, 0.7, 0.0 },
        { 12, 0.0, 10.0, 0.0 },
    };

    for (double fs : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        std::vector<double> frequencies;
        // Steps of 7 % give about ten frequencies per octave, and the range goes on past the
        // Nyquist frequency to cover clamped designs.
        for (double f = 4.0; f <= 0.6 * fs; f *= 1.07)
            frequencies.push_back (f);
        // Added by hand because the geometric steps could miss the clamping limit at 0.495 and the
        // Nyquist frequency at 0.5.
        for (double fraction : { 0.495, 0.5, 0.505, 0.6 })
            frequencies.push_back (fraction * fs);

        for (const auto& r : requests)
        {
            for (double f : frequencies)
            {
                auto sections = storage();
                const unsigned count = designFilterSections (sections, r.type, false, fs, f, r.gainDb, r.qOrSlope, r.order);
                // Without this, a design of no sections would pass, as the loop below would have
                // nothing to check.
                ASSERT_GT (count, 0u);
                for (unsigned i = 0; i < count; ++i)
                {
                    ASSERT_TRUE (polesInsideUnitCircle (sections[i]))
                        << "type " << r.type << " at " << f << " Hz, fs " << fs << ", section " << i;
                }
            }
        }
    }
}

TEST (FilterDesign, FirstOrderCoefsAcceptOnlyFirstOrderSections)
{
    // b2 alone does not make the constructor throw: with a2 = 0 the section is accepted, and b0,
    // b1 and a1 come out as given.
    const FirstOrderCoefs onlyB2 ({ 1.0, 0.0, 1.0, 1.0, 0.0, 0.0 });
    EXPECT_EQ (onlyB2.b0, 1.0);
    EXPECT_EQ (onlyB2.b1, 0.0);
    EXPECT_EQ (onlyB2.a1, 0.0);

    // The coefficients are divided by a0: with a0 = 2, b1 = 1 becomes 0.5.
    const FirstOrderCoefs scaled ({ 2.0, 1.0, 0.0, 2.0, 1.0, 0.0 });
    EXPECT_EQ (scaled.b0, 1.0);
    EXPECT_EQ (scaled.b1, 0.5);
    EXPECT_EQ (scaled.a1, 0.5);

    // With both b2 and a2 non-zero the section is refused, and the message is compared word for
    // word.
    EXPECT_EQ (errorText ([] { (void) FirstOrderCoefs ({ 1.0, 0.0, 1.0, 1.0, 0.0, 0.5 }); }),
               "FirstOrderCoefs: cannot be constructed from biquad");

    // NaN compares unequal to 0, so it has to be refused like any other second-order term.
    EXPECT_THROW (FirstOrderCoefs ({ 1.0, 0.0, std::nan (""), 1.0, 0.0, std::nan ("") }), std::runtime_error);

    auto sections = storage();
    // Ties the two parts together: a first-order design from the designer must be accepted by the
    // conversion.
    ASSERT_EQ (designFilterSections (sections, FilterType::butterworthHighPass, false, 48000.0, 100.0, 0.0, 0.0, 1.0), 1u);
    EXPECT_NO_THROW (FirstOrderCoefs { sections[0] });
}
