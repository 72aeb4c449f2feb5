/*
 * Checks the library's composite vector routines against worked or scalar-library results, in
 * float and in double where a routine has both overloads. Tests of simple routines hand tables of
 * doubles to a shared checker, which narrows the inputs to the element type, calls the routine
 * through a lambda and compares the widened outputs. Routines with several outputs, scalars behind
 * pointers or inputs they modify are called directly on local arrays. Besides values, the tests
 * pin side effects: calls in place, inputs that come back changed, and elements past the count
 * that must stay as they were.
 */
#include "vector/vTWK_Composite.h"

#include "tests/support/BitExact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// About 17 float epsilons (1.19e-7 each) or 45 double epsilons (2.2e-16 each), room for a few
// rounded steps in a chain. expectCompositeCases scales it by the expected value; tests that pass
// it straight to EXPECT_NEAR use it as an absolute bound.
template <typename T>
constexpr double compositeTolerance() { return std::is_same<T, float>::value ? 2e-6 : 1e-14; }

constexpr double kPi = 3.141592653589793;

/** Runs f (x, out, n) on the inputs and returns out, widened. */
template <typename T>
std::vector<double> apply (const std::function<void (const T*, T*, unsigned)>& f, const std::vector<double>& inputs)
{
    // Inputs are rounded to T here, so a float run sees the float nearest to 0.3. The output
    // starts as 42, not 0, so an element the routine never writes cannot pass for an expected
    // zero.
    std::vector<T> x (inputs.begin(), inputs.end()), out (inputs.size(), T (42));
    f (x.data(), out.data(), unsigned (x.size()));
    // Widening float to double is exact, so the comparison sees just what the routine wrote.
    return std::vector<double> (out.begin(), out.end());
}

// One table row. Inputs and expected values pair up by index, so expected must have an entry for
// each input; a NaN there accepts any NaN.
struct CompositeCase
{
    const char* what;
    std::vector<double> inputs;
    std::vector<double> expected;
};

// Callers name T explicitly, because a lambda's type cannot be deduced as a std::function
// parameter. The tolerance is relative above 1 and absolute below: 1e-5 allows 1e-3 around an
// expected 100, but 1e-5 around an expected 0.1.
template <typename T>
void expectCompositeCases (const std::function<void (const T*, T*, unsigned)>& f, const std::vector<CompositeCase>& cases, double relativeTolerance = compositeTolerance<T>())
{
    for (const CompositeCase& c : cases)
    {
        const std::vector<double> actual = apply<T> (f, c.inputs);
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            // NaN needs its own branch, since a difference with NaN is NaN and is never within a
            // tolerance.
            if (std::isnan (c.expected[i]))
                EXPECT_TRUE (std::isnan (actual[i])) << c.what << " at " << i << ": " << actual[i];
            else
                EXPECT_NEAR (actual[i], c.expected[i], relativeTolerance * std::max (1.0, std::abs (c.expected[i])))
                    << c.what << " at " << i << " (input " << c.inputs[i] << ")";
        }
    }
}
} // namespace

// The fixture holds nothing but the type parameter, so tests share no state and can run in any
// order.
template <typename T>
class vTWK_Composite : public testing::Test
{
};

using ElementTypes = testing::Types<float, double>;
// Each TYPED_TEST body is compiled once per element type, so it may call only routines that have
// both overloads. Routines tested in one precision use plain TEST instead.
TYPED_TEST_SUITE (vTWK_Composite, ElementTypes);

TYPED_TEST (vTWK_Composite, LevelConversionsMapAmplitudesAndDecibels)
{
    using T = TypeParam;
    // A factor of ten in amplitude is 20 dB, and halving it gives 20 · log10 (0.5) = -6.0206.
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vAmpToDecibels (x, out, n); },
                    { { "amp to dB", { 1, 10, 0.5 }, { 0, 20, -6.020599913279624 } } });
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vDecibelsToAmp (x, out, n); },
                    { { "dB to amp", { 0, 20, -6.0206, -120 }, { 1, 10, 0.49999998, 1e-6 } } }, 1e-5);

    // These two skip the table: its tolerance grows with the expected value and would itself be
    // infinite for minus infinity, so the result is compared exactly.
    const std::vector<double> dB = apply<T> ([] (const T* in, T* out, unsigned n) { vTWK_vAmpToDecibels (in, out, n); }, { 0, -1 });
    EXPECT_EQ (dB[0], -HUGE_VAL) << "silence is minus infinity";
    EXPECT_TRUE (std::isnan (dB[1])) << "a negative amplitude has no level";
}

TEST (vTWK_CompositeConstants, EachPrecisionUsesItsOwnNearestConstants)
{
    // Each chain is one library call and one product in its own precision, so
    // the results match these to the bit only with the float constants in the
    // float overloads and the double constants in the double ones.
    const float x = 0.3f;
    float decibels = 0, amplitude = 0;
    vTWK_vAmpToDecibels (&x, &decibels, 1);
    vTWK_vDecibelsToAmp (&x, &amplitude, 1);
    // The scalar expression repeats the chain in float, suffix included; without the f the product
    // would be taken in double. The factor agrees with the table test: ln (10) = 2.302585 times
    // 8.685889 is 20.
    EXPECT_TRUE (sameBits (decibels, std::log (x) * 8.68588924407959f)) << decibels;
    EXPECT_TRUE (sameBits (amplitude, std::exp (x * 0.115129254758358f))) << amplitude;

    const double y = 0.3;
    double decibelsD = 0, amplitudeD = 0, log2D = 0, exp2D = 0;
    vTWK_vAmpToDecibels (&y, &decibelsD, 1);
    vTWK_vDecibelsToAmp (&y, &amplitudeD, 1);
    vTWK_vLog2 (&y, &log2D, 1);
    vTWK_vExp2 (&y, &exp2D, 1);
    EXPECT_TRUE (sameBits (decibelsD, std::log (y) * 8.685889638065037));
    EXPECT_TRUE (sameBits (amplitudeD, std::exp (y * 0.11512925464970228)));
    // Written as a division because that is what is being matched: multiplying by the reciprocal
    // can round differently in the last bit, and sameBits would then fail.
    EXPECT_TRUE (sameBits (log2D, std::log (y) / 0.6931471805599453));
    EXPECT_TRUE (sameBits (exp2D, std::exp (y * 0.6931471805599453)));

    // The float constant is the float nearest to ln 2, which already differs from the double one
    // in the eighth decimal.
    float log2F = 0;
    vTWK_vLog2 (&x, &log2F, 1);
    EXPECT_TRUE (sameBits (log2F, std::log (x) / 0.6931471824645996f));
}

TYPED_TEST (vTWK_Composite, ExponentialsWithConstantBasesAndPowers)
{
    using T = TypeParam;
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vLog2 (x, out, n); }, { { "log2", { 8, 1, 0.25 }, { 3, 0, -2 } } });
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vExp2 (x, out, n); }, { { "exp2", { 3, 0, -2 } , { 8, 1, 0.25 } } });
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vExpConstBase (T (10), x, out, n); },
                    { { "base 10", { 2, 0, -1 }, { 100, 1, 0.1 } } }, 1e-5);

    // Pairs an exponent with the table row to run under it.
    struct PowerRow
    {
        double p;
        CompositeCase c;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PowerRow> rows {
        { 0, { "p = 0 is one even for 0 and negatives", { 0, -3, 5 }, { 1, 1, 1 } } },
        { 1, { "p = 1 copies", { 0, -3, 5 }, { 0, -3, 5 } } },
        { 2, { "p = 2", { 3, 0.5 }, { 9, 0.25 } } },
        { 0.5, { "p = 0.5 of a negative is NaN", { -4, 4 }, { nan, 2 } } },
    };
    // The lambda holds row by reference and is called before this iteration ends, so the reference
    // stays valid. The exponents 0, 1, 2 and 0.5 are exact in float, so T (row.p) changes nothing.
    for (const PowerRow& row : rows)
        expectCompositeCases<T> ([&row] (const T* x, T* out, unsigned n) { vTWK_vConstantPow (x, T (row.p), out, n); }, { row.c }, 1e-5);

    // p = 1 in place leaves the array alone.
    std::vector<T> inPlace { 1.5, -2 };
    vTWK_vConstantPow (inPlace.data(), T (1), inPlace.data(), 2);
    EXPECT_EQ (inPlace, (std::vector<T> { 1.5, -2 }));
}

// The curve at ceiling 1 is 2/π · atan (π/2 · x). At 1 that is 0.63662 · 1.00388 = 0.63909; at 1e9
// it falls short of 1 by about 4e-10, inside the 1e-8 allowed; at 1e-6 it equals its input to
// within 1e-15, which shows the unit slope.
TEST (vTWK_CompositeDouble, AtanWaveshapeHasUnitSlopeAndApproachesTheCeiling)
{
    const double x[] = { 0, 1, 1e9, -1e9, 1e-6 };
    double out[5];
    vTWK_vWaveshapeAtan (x, 1.0, out, 5);
    EXPECT_EQ (out[0], 0.0);
    EXPECT_NEAR (out[1], 0.6366197723675814 * std::atan (kPi / 2), 1e-15);
    EXPECT_NEAR (out[1], 0.63909, 1e-5);
    EXPECT_NEAR (out[2], 1.0, 1e-8);
    EXPECT_NEAR (out[3], -1.0, 1e-8);
    EXPECT_NEAR (out[4], 1e-6, 1e-15);

    // The second argument is the ceiling, so the same loud input now settles at 4. Only out[0] is
    // rewritten; the other elements still hold the first call's results.
    const double loud[] = { 1e9 };
    vTWK_vWaveshapeAtan (loud, 4.0, out, 1);
    EXPECT_NEAR (out[0], 4.0, 1e-8);
}

TYPED_TEST (vTWK_Composite, NormalisedWavesHaveUnitPeriod)
{
    using T = TypeParam;
    // The expected values are those of sin² (πx), which stays between 0 and 1: at 0.25 it is sin²
    // (45°) = 0.5, where a plain sine of period 1 would be at its peak.
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vSineNorm (x, out, n); },
                    { { "sine", { 0, 0.25, 0.5, 1, 0.75 }, { 0, 0.5, 1, 0, 0.5 } } });
    // The inputs keep clear of the edges at 0.25 and 0.75, where rounding would decide the level.
    // Below 0 the wave is not a mirror image: 0.9 gives 0 but -0.9 gives -1.
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vSquareNorm (x, out, n); },
                    { { "square", { 0.1, 0.4, 0.6, 0.9, 1.4 }, { 0, 1, 1, 0, 1 } },
                      { "square below 0 keeps the fraction's sign", { -0.1, -0.9 }, { 0, -1 } } });

    // Exponent 1: high where x is more than 0.25 from an integer; exponent 2
    // narrows the pulse, exponent 0.5 widens it.
    const std::vector<T> x { 0.1, 0.3, 0.5, 0.8, 0.2 };
    // Exponents pair with inputs by index. The last pair shows the widening: 0.2 is low at
    // exponent 1, since 2 · 0.2 = 0.4 is under one half, but 0.4 to the power 0.5 is 0.63, which
    // is over it.
    const std::vector<T> exponents { 1, 1, 2, 2, 0.5 };
    std::vector<T> out (5);
    vTWK_vSquareNormBiased (x.data(), out.data(), exponents.data(), 5);
    EXPECT_EQ (out, (std::vector<T> { 0, 1, 1, 0, 1 }));

    // Only the input is replaced here; the exponents stay in their own array and are used for both
    // calls.
    std::vector<T> inPlace = x;
    vTWK_vSquareNormBiased (inPlace.data(), inPlace.data(), exponents.data(), 5);
    EXPECT_EQ (inPlace, out);
}

TYPED_TEST (vTWK_Composite, SincOverwritesItsInput)
{
    using T = TypeParam;
    // Not const, because the routine writes to its input as well as to out. A caller that needs x
    // afterwards must keep a copy.
    std::vector<T> x { 0, 0.5, 1, -0.5 };
    std::vector<T> out (4);
    vTWK_vSincD (x.data(), out.data(), 4);

    EXPECT_EQ (out[0], T (1));
    // sin (π/2) / (π/2) = 2/π = 0.6366. The input -0.5 must give the same value, as the function
    // is even.
    EXPECT_NEAR (out[1], 2 / kPi, compositeTolerance<T>());
    EXPECT_NEAR (out[2], 0, compositeTolerance<T>());
    EXPECT_NEAR (out[3], 2 / kPi, compositeTolerance<T>());

    // Kept on purpose: x holds π × x afterwards, and 1 where it was 0.
    EXPECT_EQ (x[0], T (1));
    EXPECT_NEAR (x[1], kPi / 2, compositeTolerance<T>());
    EXPECT_NEAR (x[2], kPi, compositeTolerance<T>());
}

TYPED_TEST (vTWK_Composite, HannWindowPeakDependsOnType)
{
    using T = TypeParam;
    struct Row
    {
        vTWK_vHann_Type type;
        std::vector<double> expected;
    };
    // The window is periodic: for four points the angle steps by 2π/4, so 1 - cos gives 0, 1, 2, 1
    // and the peak falls on index 2. A symmetric window would end on 0 instead. The last row
    // passes the raw value 3 and expects the PeakOne shape.
    const std::vector<Row> rows {
        { vTWK_vHann_Type::PeakTwo, { 0, 1, 2, 1 } },
        { vTWK_vHann_Type::PeakOne, { 0, 0.5, 1, 0.5 } },
        { static_cast<vTWK_vHann_Type> (3), { 0, 0.5, 1, 0.5 } },
    };
    for (const Row& row : rows)
    {
        // One element more than requested, so that a write past the end shows as a changed 42.
        std::vector<T> w (5, T (42));
        vTWK_vHann (w.data(), 4, row.type);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (w[i], row.expected[i], compositeTolerance<T>()) << "type " << int (row.type) << " at " << i;
        EXPECT_EQ (w[4], T (42));
    }
}

TYPED_TEST (vTWK_Composite, ComplexExponentialWritesTheMagnitudeToo)
{
    using T = TypeParam;
    // The first number is i · π/2, whose exponential has magnitude 1 and points along the
    // imaginary axis; the second is ln 2, which gives 2 on the real axis.
    const std::vector<T> re { 0, T (std::log (2.0)) };
    const std::vector<T> im { T (kPi / 2), 0 };
    std::vector<T> magnitude (2), outRe (2), outIm (2);
    vTWK_vExpComplex (re.data(), im.data(), magnitude.data(), outRe.data(), outIm.data(), 2);

    EXPECT_NEAR (magnitude[0], 1, compositeTolerance<T>());
    EXPECT_NEAR (magnitude[1], 2, compositeTolerance<T>());
    EXPECT_NEAR (outRe[0], 0, compositeTolerance<T>());
    EXPECT_NEAR (outIm[0], 1, compositeTolerance<T>());
    EXPECT_NEAR (outRe[1], 2, 2 * compositeTolerance<T>());
    // Exact, because the sine of 0 is 0 and scaling it by the magnitude keeps it 0.
    EXPECT_EQ (outIm[1], T (0));
}

TYPED_TEST (vTWK_Composite, CartesianToPolarAgreesOnBothPaths)
{
    using T = TypeParam;
    // The points are the origin, whose phase is taken as 0, the negative real axis with phase π, a
    // 3-4-5 triangle, and the negative imaginary axis with phase -π/2.
    const std::vector<T> re { 0, -1, 3, 0 };
    const std::vector<T> im { 0, 0, 4, -2 };
    const std::vector<double> expectedMagnitude { 0, 1, 5, 2 };
    const std::vector<double> expectedPhase { 0, kPi, std::atan2 (4.0, 3.0), -kPi / 2 };

    std::vector<T> magnitude (4), phase (4);
    vTWK_vCartToPolar (re.data(), im.data(), magnitude.data(), phase.data(), 4);

    // The magnitude replacing re, then im, takes the element-by-element path.
    std::vector<T> overRe = re, overIm = im, phaseOverRe (4), phaseOverIm (4);
    // Each phase must be taken before the magnitude lands on its input. For 3 + 4i, storing 5 over
    // re first would turn atan2 (4, 3) = 0.927 into atan2 (4, 5) = 0.675.
    vTWK_vCartToPolar (overRe.data(), im.data(), overRe.data(), phaseOverRe.data(), 4);
    vTWK_vCartToPolar (re.data(), overIm.data(), overIm.data(), phaseOverIm.data(), 4);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (magnitude[i], expectedMagnitude[i], compositeTolerance<T>()) << i;
        EXPECT_NEAR (phase[i], expectedPhase[i], compositeTolerance<T>() * 4) << i;
        EXPECT_NEAR (overRe[i], expectedMagnitude[i], compositeTolerance<T>()) << i;
        EXPECT_NEAR (phaseOverRe[i], expectedPhase[i], compositeTolerance<T>() * 4) << i;
        EXPECT_NEAR (overIm[i], expectedMagnitude[i], compositeTolerance<T>()) << i;
        EXPECT_NEAR (phaseOverIm[i], expectedPhase[i], compositeTolerance<T>() * 4) << i;
    }
}

TEST (vTWK_CompositeFloat, FastAndRectFormsAreTheSameFunctions)
{
    const float re[] = { 3, -1, 0.25f }, im[] = { 4, 0, -0.5f };
    float magnitude[3], phase[3], fastMagnitude[3], fastPhase[3];
    vTWK_vCartToPolar (re, im, magnitude, phase, 3);
    vTWK_vCartToPolarFast (re, im, fastMagnitude, fastPhase, 3);
    // memcmp asks for identical bits, which is stricter than ==: it tells 0 from -0. sizeof gives
    // the full byte count because these are arrays, not pointers.
    EXPECT_EQ (0, std::memcmp (magnitude, fastMagnitude, sizeof magnitude));
    EXPECT_EQ (0, std::memcmp (phase, fastPhase, sizeof phase));

    float cartRe[3], cartIm[3], rectRe[3], rectIm[3], fastRe[3], fastIm[3];
    // Feeds the polar results back, so the checks against re and im test the round trip through
    // both conversions.
    vTWK_vPolarToCart (magnitude, phase, cartRe, cartIm, 3);
    vTWK_vRect (magnitude, phase, rectRe, rectIm, 3);
    vTWK_vRectFast (magnitude, phase, fastRe, fastIm, 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (cartRe[i], re[i], 1e-6) << i;
        EXPECT_NEAR (cartIm[i], im[i], 1e-6) << i;
    }
    EXPECT_EQ (0, std::memcmp (cartRe, rectRe, sizeof cartRe));
    EXPECT_EQ (0, std::memcmp (cartIm, fastIm, sizeof cartIm));
    EXPECT_EQ (0, std::memcmp (rectIm, fastIm, sizeof rectIm));
    EXPECT_EQ (0, std::memcmp (rectRe, fastRe, sizeof rectRe));
}

TYPED_TEST (vTWK_Composite, PolarToCartesianScalesCosineAndSine)
{
    using T = TypeParam;
    const std::vector<T> magnitude { 2, 1 };
    // Rounding π/2 to T leaves a cosine that is tiny but not zero, about -4.4e-8 in float. Doubled
    // by the magnitude it is still well inside the tolerance, hence NEAR rather than EQ.
    const std::vector<T> phase { T (kPi / 2), T (kPi) };
    std::vector<T> re (2), im (2);
    vTWK_vPolarToCart (magnitude.data(), phase.data(), re.data(), im.data(), 2);
    EXPECT_NEAR (re[0], 0, compositeTolerance<T>());
    EXPECT_NEAR (im[0], 2, compositeTolerance<T>());
    EXPECT_NEAR (re[1], -1, compositeTolerance<T>());
    EXPECT_NEAR (im[1], 0, compositeTolerance<T>());
}

TYPED_TEST (vTWK_Composite, FoldsAndWrapsKeepResultsInsideTheirRange)
{
    using T = TypeParam;
    // Past 1 the value folds back, so 1.5 gives 2 - 1.5 = 0.5. Past 2 it rises again without
    // changing sign: 2.5 gives 0.5 and 3 gives 1.
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vClipMirror (x, out, n); },
                    { { "mirror", { 0.3, -1, 1.5, 2.5, -1.5, 3, -0.75 }, { 0.3, -1, 0.5, 0.5, -0.5, 1, -0.75 } } });
    // Values wrap with period 2: 1.5 - 2 = -0.5 and -1.5 + 2 = 0.5. The input 3 lands on the
    // boundary, where the lower end, -1, is expected.
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vClipWrapII (x, out, n); },
                    { { "wrap", { 0.5, 1.5, 3, -1.5, -0.25 }, { 0.5, -0.5, -1, 0.5, -0.25 } } });

    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vPhaseWrap (x, T (1), out, n); },
                    { { "phase wrap by 1 keeps the sign", { -0.25, 2.5, -3.75 }, { -0.25, 0.5, -0.75 } } });
    // The remainder takes the sign of the dividend, as with std::fmod: -7 gives -1, not 2.
    expectCompositeCases<T> ([] (const T* x, T* out, unsigned n) { vTWK_vConstantMod (x, T (3), out, n); },
                    { { "mod by 3", { 7, -7, 1.5 }, { 1, -1, 1.5 } } }, 1e-5);

    std::vector<T> inPlace { T (2.5), T (-1.25) };
    vTWK_vPhaseWrap (inPlace.data(), T (1), inPlace.data(), 2);
    EXPECT_EQ (inPlace, (std::vector<T> { T (0.5), T (-0.25) }));
}

TYPED_TEST (vTWK_Composite, ArithmeticAndRangeMapping)
{
    using T = TypeParam;
    const std::vector<T> a { 2, -4, 3 };
    const std::vector<T> b { 0.25, 1, -1 };
    std::vector<T> out (3);
    // Computes a · (1 - b): 2 · 0.75 = 1.5, -4 · 0 = 0 and 3 · 2 = 6. These values are exact in
    // both precisions, which allows EXPECT_EQ.
    vTWK_vMulOneMinus (a.data(), b.data(), out.data(), 3);
    EXPECT_EQ (out, (std::vector<T> { 1.5, 0, 6 }));

    std::vector<T> inPlace = a;
    vTWK_vMulOneMinus (inPlace.data(), b.data(), inPlace.data(), 3);
    EXPECT_EQ (inPlace, out);

    const std::vector<T> x { 0.25, 0, 1 };
    vTWK_vScale (x.data(), TWKRange<T> { 0, 1 }, out.data(), TWKRange<T> { -1, 1 }, 3);
    EXPECT_EQ (out, (std::vector<T> { -0.5, -1, 1 }));

    const std::vector<T> y { 2, 4, 6 };
    // The middle value 4 lies halfway through 2..6, so it maps halfway from 1 down to -1, which is
    // 0.
    vTWK_vScale (y.data(), TWKRange<T> { 2, 6 }, out.data(), TWKRange<T> { 1, -1 }, 3);
    EXPECT_EQ (out, (std::vector<T> { 1, 0, -1 })) << "a falling target range";
}

TYPED_TEST (vTWK_Composite, ButterworthResponseAtTheCutoffIsMinusThreeDecibels)
{
    using T = TypeParam;
    const double root = 1 / std::sqrt (2.0);
    struct Row
    {
        double order;
        bool highPass;
        std::vector<double> f;
        std::vector<double> expected;
    };
    // Low-pass values follow 1 / sqrt (1 + (f / cutoff)^(2 · order)); the high-pass inverts the
    // ratio. At 500 Hz, order 2 high, the ratio is 2 and 2^4 = 16 gives 1 / sqrt (17). At the
    // cutoff the ratio is 1, so the order drops out; order 0 makes the power 1 at every frequency,
    // hence root throughout.
    const std::vector<Row> rows {
        { 1, false, { 1000, 0, 2000 }, { root, 1, 1 / std::sqrt (5.0) } },
        { 2, true, { 1000, 0, 500 }, { root, 0, 1 / std::sqrt (17.0) } },
        { 4, false, { 1000, 500 }, { root, 1 / std::sqrt (1 + std::pow (0.5, 8)) } },
        { 0, false, { 1000, 3, 1e6 }, { root, root, root } },
        { 0, true, { 1000, 3, 1e6 }, { root, root, root } },
        { 0.5, false, { 1000, 2000 }, { root, 1 / std::sqrt (3.0) } }, // exponent 1: no power taken
    };
    for (const Row& row : rows)
    {
        std::vector<T> f (row.f.begin(), row.f.end()), out (f.size());
        vTWK_vButterworthResp (T (1000), T (row.order), row.highPass, f.data(), out.data(), unsigned (f.size()));
        for (std::size_t i = 0; i < f.size(); ++i)
            EXPECT_NEAR (out[i], row.expected[i], 4 * compositeTolerance<T>()) << "order " << row.order << (row.highPass ? " high" : " low") << " at " << row.f[i] << " Hz";
    }

    std::vector<T> inPlace { 1000, 2000 };
    vTWK_vButterworthResp (T (1000), T (1), false, inPlace.data(), inPlace.data(), 2);
    EXPECT_NEAR (inPlace[1], 1 / std::sqrt (5.0), 4 * compositeTolerance<T>());
}

TEST (vTWK_CompositeFloat, RangeTableLookUpMapsInputEndsToPositionEnds)
{
    const float table[] = { 0, 10, 20 };
    const float x[] = { 0.25f, 1, 0, -1, 2 };
    float out[5];
    // Input 0.25 becomes position 0.5, halfway between the entries 0 and 10, giving 5. Inputs -1
    // and 2 lie outside the range and take the first and last entries.
    vTWK_vTabi (x, TWKRange<float> { 0, 1 }, TWKRange<float> { 0, 2 }, table, 3, out, 5);
    EXPECT_EQ (std::vector<float> (out, out + 5), (std::vector<float> { 5, 20, 0, 0, 20 }));

    // Input 0..4 onto positions 2..0: a falling map.
    const float y[] = { 0, 2, 4 };
    vTWK_vTabi (y, TWKRange<float> { 0, 4 }, TWKRange<float> { 2, 0 }, table, 3, out, 3);
    EXPECT_EQ (std::vector<float> (out, out + 3), (std::vector<float> { 20, 10, 0 }));
}

TYPED_TEST (vTWK_Composite, InclusiveRunningSumInPlace)
{
    using T = TypeParam;
    std::vector<T> x { 1, 2, 3, 4 };
    vTWK_vrsumMod (x.data(), 4);
    EXPECT_EQ (x, (std::vector<T> { 1, 3, 6, 10 }));

    std::vector<T> two { -5, 2 };
    vTWK_vrsumMod (two.data(), 2);
    EXPECT_EQ (two, (std::vector<T> { -5, -3 }));

    // The second element lies past the count in both calls and must stay 42; with a count of 0 the
    // first must stay as well.
    std::vector<T> one { 7, 42 };
    vTWK_vrsumMod (one.data(), 1);
    EXPECT_EQ (one, (std::vector<T> { 7, 42 }));
    vTWK_vrsumMod (one.data(), 0);
    EXPECT_EQ (one, (std::vector<T> { 7, 42 }));
}

TYPED_TEST (vTWK_Composite, WrapGreaterThanWritesBackTheNegatedWidth)
{
    using T = TypeParam;
    std::vector<T> x { 0.5, 3 };
    std::vector<T> y (2);
    // Both scalars go in by address and so must be variables. The array x, y and the width are all
    // written, so a caller that loops must set x and the width again before the next call.
    T threshold = 1, width = 2;
    vTWK_vWrapGreaterThan (x.data(), &threshold, &width, y.data(), 2);
    EXPECT_EQ (x, (std::vector<T> { -0.5, 0 }));
    EXPECT_EQ (y, (std::vector<T> { 0.5, -1 }));
    EXPECT_EQ (width, T (-2)) << "kept on purpose: the width comes back negated";
    EXPECT_EQ (threshold, T (1));
}

TYPED_TEST (vTWK_Composite, NoElementsWritesNoElement)
{
    using T = TypeParam;
    T in[2] = { 1, 2 };
    T out[2] = { 42, 42 }, more[2] = { 42, 42 }, third[2] = { 42, 42 };
    T scalar = 1, width = 2;

    // A power of 0, and order 0 further down, are included because their results do not depend on
    // the input, so a count of 0 must also hold back a constant result.
    vTWK_vAmpToDecibels (in, out, 0);
    vTWK_vConstantPow (in, T (0), out, 0);
    vTWK_vSquareNormBiased (in, out, in, 0);
    vTWK_vSincD (in, out, 0);
    vTWK_vHann (out, 0, vTWK_vHann_Type::PeakTwo);
    vTWK_vExpComplex (in, in, out, more, third, 0);
    vTWK_vCartToPolar (in, in, out, more, 0);
    vTWK_vPolarToCart (in, in, out, more, 0);
    vTWK_vClipMirror (in, out, 0);
    vTWK_vButterworthResp (T (1), T (0), false, in, out, 0);
    vTWK_vWrapGreaterThan (in, &scalar, &width, out, 0);

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (out[i], T (42));
        EXPECT_EQ (more[i], T (42));
        EXPECT_EQ (third[i], T (42));
    }
    // The sinc and wrap calls write to their input when there are elements, so the input is
    // checked too.
    EXPECT_EQ (in[0], T (1));
}
