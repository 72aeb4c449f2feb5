/*
 * Pins down the exact behaviour of the vector functions by calling them on small fixed arrays and
 * comparing the output with hand-worked values. Typed tests run once for float and once for
 * double, while the plain ones use float alone. Tables of named calls go through a shared checker
 * that compares in double within a tolerance; other tests call a function directly and mostly
 * compare exactly, since their values are representable. Output buffers are often prefilled with a
 * marker such as 42 or 9, so an element that should stay untouched shows up if it is written.
 * Within a test, later steps may reuse the buffer an earlier step left behind, so their order
 * matters.
 */
#include "vector/vTWK_Accelerate.h"

#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Serves as a bound on relative error for expected values above 1 and on absolute error below
// that, because expectCases scales it by the larger of 1 and the expected magnitude.
template <typename T>
constexpr double tolerance() { return std::is_same<T, float>::value ? 1e-6 : 1e-14; }

// Widening float to double is exact, so one table of double expectations serves both element types
// without adding error of its own.
template <typename T>
std::vector<double> widened (const std::vector<T>& values) { return std::vector<double> (values.begin(), values.end()); }

/** One call of a function under test with fixed inputs, and what it must write. */
struct Case
{
    // Label printed when the case fails; it is the only thing that tells rows of a table apart in
    // the output.
    const char* what;
    // Deferred so that the call happens inside expectCases. The closures capture locals of the
    // test by reference, so a Case must not outlive the test body that built it.
    std::function<std::vector<double>()> run;
    std::vector<double> expected;
};

// T appears only in the tolerance and cannot be deduced from the argument, so callers must name
// it. For float, an expected 216 may be off by 2.16e-4, but an expected 0.25 by 1e-6.
template <typename T>
void expectCases (const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        const std::vector<double> actual = c.run();
        // A size mismatch leaves this function at once, which keeps the loop below from indexing
        // past the shorter vector; the remaining cases of the table are then not run.
        ASSERT_EQ (actual.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], c.expected[i], tolerance<T>() * std::max (1.0, std::abs (c.expected[i])))
                << c.what << " at " << i;
    }
}
} // namespace

// Holds no state; it exists because a typed suite needs a fixture template to instantiate for each
// element type.
template <typename T>
class vTWK_Accelerate : public testing::Test
{
};

using ElementTypes = testing::Types<float, double>;
TYPED_TEST_SUITE (vTWK_Accelerate, ElementTypes);

TYPED_TEST (vTWK_Accelerate, ExtremeIndexTiesResolveByLocation)
{
    using T = TypeParam;
    // The maximum 3 sits at indices 1 and 2, so the index returned reveals the direction of the
    // search. The starting index 99 cannot be mistaken for a result.
    const std::vector<T> x { 1, 3, 3, 2 };
    T value = 0;
    unsigned index = 99;

    vTWK_maxIndex (x.data(), &value, &index, vTWK_Index_Location::First, 4);
    EXPECT_EQ (value, T (3));
    EXPECT_EQ (index, 1u);

    vTWK_maxIndex (x.data(), &value, &index, vTWK_Index_Location::Last, 4);
    EXPECT_EQ (value, T (3));
    EXPECT_EQ (index, 2u);

    // Every location other than First walks backwards.
    vTWK_maxIndex (x.data(), &value, &index, static_cast<vTWK_Index_Location> (7), 4);
    EXPECT_EQ (index, 2u);

    // -3 and 3 tie in magnitude. The value written is the magnitude, so First gives 3 with index 0
    // even though the element there is -3.
    const std::vector<T> magnitudes { -3, 1, 3, -2 };
    vTWK_maxMagIndex (magnitudes.data(), &value, &index, vTWK_Index_Location::First, 4);
    EXPECT_EQ (value, T (3));
    EXPECT_EQ (index, 0u);
    vTWK_maxMagIndex (magnitudes.data(), &value, &index, vTWK_Index_Location::Last, 4);
    EXPECT_EQ (value, T (3));
    EXPECT_EQ (index, 2u);

    // The minimum search takes no location argument; of the equal entries at 1 and 2 it must
    // report the earlier.
    const std::vector<T> minima { 2, 1, 1 };
    vTWK_minIndex (minima.data(), &value, &index, 3);
    EXPECT_EQ (value, T (1));
    EXPECT_EQ (index, 1u);
}

TYPED_TEST (vTWK_Accelerate, ExtremeIndexOfNoElementsWritesNothing)
{
    using T = TypeParam;
    // The input 5 differs from the marker 42, so a function that read the first element before
    // testing the count would be caught.
    const T x[] = { 5 };
    T value = 42;
    unsigned index = 42;
    vTWK_maxIndex (x, &value, &index, vTWK_Index_Location::Last, 0);
    vTWK_maxMagIndex (x, &value, &index, vTWK_Index_Location::First, 0);
    vTWK_minIndex (x, &value, &index, 0);
    EXPECT_EQ (value, T (42));
    EXPECT_EQ (index, 42u);
}

TYPED_TEST (vTWK_Accelerate, NoElementsWritesNoElement)
{
    using T = TypeParam;
    // The inputs also differ from the marker, and the three output arrays are shared by all the
    // calls below. A failure therefore names the element that changed but not the call that
    // changed it.
    const T in[] = { 1, 2, 3 };
    T out[3] = { 42, 42, 42 };
    int ints[3] = { 42, 42, 42 };
    short shorts[3] = { 42, 42, 42 };

    vTWK_vAbs (in, out, 0);
    vTWK_vClip (in, out, 0);
    vTWK_vExp (in, out, 0);
    // The cosine output starts one element into the same array, so both outputs are covered by the
    // final check.
    vTWK_vSinCos (in, out, out + 1, 0);
    vTWK_vDiv (in, in, out, 0);
    vTWK_vPow (in, in, out, 0);
    vTWK_vThreshold (in, T (1), out, 0, true);
    vTWK_vsCrossfade (in, in, T (0.5), out, 0);
    vTWK_vRunningSum (in, T (1), out, 0);
    // The window length stays at 2 while the output count is 0: the count alone decides that
    // nothing is written. The convolution below does the same with a filter length of 2.
    vTWK_vSlideWinSum (in, out, 0, 2);
    vTWK_vRamp (T (1), T (1), out, 0);
    vTWK_vLinSpace (out, TWKRange<T> { 0, 1 }, 0);
    vTWK_vClr (out, 1, 0);
    vTWK_vReverse (out, 0);
    vTWK_vCopy (in, ints, 0, vTWK_RoundingMode::ToNearest);
    vTWK_vCopy (in, shorts, 0, vTWK_RoundingMode::TowardZero);
    vTWK_vCopy (ints, out, 0);
    vTWK_vAdd (in, 1, in, 1, out, 1, 0);
    vTWK_vConv (in, 1, in, 1, out, 1, 0, 2);
    vTWK_zvAbs (in, in, out, 0);
    vTWK_vInterp (in, in, out, 0, vTWK_Interp_Type::Linear);
    vTWK_vFill (ints, 7, 0);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (out[i], T (42)) << i;
        EXPECT_EQ (ints[i], 42) << i;
        EXPECT_EQ (shorts[i], 42) << i;
    }
}

TYPED_TEST (vTWK_Accelerate, ReductionsAndElementwiseFunctionsComputeWhatTheirNamesSay)
{
    using T = TypeParam;
    // The sum is 3 - 4 + 1 - 0.5 = -0.5, which gives the mean -0.125, and the squares add up to
    // 26.25 for the rms. The largest magnitude, 4, belongs to a negative element, so max and
    // maxMag must differ.
    const std::vector<T> x { 3, -4, 1, -0.5 };
    const std::vector<T> a { 6, -2, 1.5, 4 };
    const std::vector<T> b { 3, 4, -2, 0.5 };

    // The exact function pointer type picks the right overload and element type from the bare
    // name. The count 4 is fixed here and must match the length of x.
    auto reduce = [&x] (void (*f) (const T*, T*, unsigned)) {
        T result = 0;
        f (x.data(), &result, 4);
        return std::vector<double> { double (result) };
    };
    // The input is taken by value so that a row can pass either x or a braced list of its own. The
    // parameter type also selects the three-argument vClip over the form with explicit bounds.
    auto unary = [] (void (*f) (const T*, T*, unsigned), std::vector<T> in) {
        std::vector<T> out (in.size());
        f (in.data(), out.data(), unsigned (in.size()));
        return widened (out);
    };
    // Passes a first and b second, an order that the rows for division, power, atan2 and copysign
    // depend on.
    auto binary = [&a, &b] (void (*f) (const T*, const T*, T*, unsigned)) {
        std::vector<T> out (a.size());
        f (a.data(), b.data(), out.data(), unsigned (a.size()));
        return widened (out);
    };
    const double pi = 3.141592653589793;

    // Inputs are chosen where variants would disagree. Flooring -0.5 gives -1, unlike truncation;
    // 0.5 and -2.5 round to the even 0 and -2; the power row includes (-2)^4 = 16 and 1.5^-2 =
    // 1/2.25. vDist is the root of the sum of squares, so 1.5 and -2 give 2.5, and vMaxMag returns
    // the magnitude 2 for that pair, not -2.
    expectCases<T> ({
        { "max", [&] { return reduce (vTWK_max); }, { 3 } },
        { "maxMag", [&] { return reduce (vTWK_maxMag); }, { 4 } },
        { "min", [&] { return reduce (vTWK_min); }, { -4 } },
        { "mean", [&] { return reduce (vTWK_mean); }, { -0.125 } },
        { "rms", [&] { return reduce (vTWK_rms); }, { std::sqrt (26.25 / 4) } },
        { "sum", [&] { return reduce (vTWK_sum); }, { -0.5 } },
        { "vAbs", [&] { return unary (vTWK_vAbs, x); }, { 3, 4, 1, 0.5 } },
        { "vNeg", [&] { return unary (vTWK_vNeg, x); }, { -3, 4, -1, 0.5 } },
        { "vFrac keeps the sign", [&] { return unary (vTWK_vFrac, { -1.25, 2.75, 3, -0.5 }); }, { -0.25, 0.75, 0, -0.5 } },
        { "vClipWrapI is vFrac", [&] { return unary (vTWK_vClipWrapI, { -1.25, 2.75 }); }, { -0.25, 0.75 } },
        { "vOneMinus", [&] { return unary (vTWK_vOneMinus, x); }, { -2, 5, 0, 1.5 } },
        { "vClip to -1..1", [&] { return unary (vTWK_vClip, x); }, { 1, -1, 1, -0.5 } },
        { "vRound halves to even", [&] { return unary (vTWK_vRound, { 0.5, 1.5, -2.5, 2.4 }); }, { 0, 2, -2, 2 } },
        { "vFloor", [&] { return unary (vTWK_vFloor, x); }, { 3, -4, 1, -1 } },
        { "vSqrt", [&] { return unary (vTWK_vSqrt, { 4, 2 }); }, { 2, std::sqrt (2.0) } },
        { "vInvSqrt", [&] { return unary (vTWK_vInvSqrt, { 4, 0.25 }); }, { 0.5, 2 } },
        { "vExp", [&] { return unary (vTWK_vExp, { 0, 1 }); }, { 1, std::exp (1.0) } },
        { "vLog", [&] { return unary (vTWK_vLog, { 1, 8 }); }, { 0, std::log (8.0) } },
        { "vSin", [&] { return unary (vTWK_vSin, { T (pi / 2) }); }, { 1 } },
        { "vCos", [&] { return unary (vTWK_vCos, { 0 }); }, { 1 } },
        { "vAtan", [&] { return unary (vTWK_vAtan, { 1 }); }, { pi / 4 } },
        { "vDiv divides a by b", [&] { return binary (vTWK_vDiv); }, { 2, -0.5, -0.75, 8 } },
        { "vPow raises a to b", [&] { return binary (vTWK_vPow); }, { 216, 16, 1 / 2.25, 2 } },
        { "vAtan2 takes a as y", [&] { return binary (vTWK_vAtan2); },
          { std::atan2 (6.0, 3.0), std::atan2 (-2.0, 4.0), std::atan2 (1.5, -2.0), std::atan2 (4.0, 0.5) } },
        { "vCopySign: magnitude of a, sign of b", [&] { return binary (vTWK_vCopySign); }, { 6, 2, -1.5, 4 } },
        { "vDist", [&] { return binary (vTWK_vDist); }, { std::sqrt (45.0), std::sqrt (20.0), 2.5, std::sqrt (16.25) } },
        { "vMax", [&] { return binary (vTWK_vMax); }, { 6, 4, 1.5, 4 } },
        { "vMaxMag", [&] { return binary (vTWK_vMaxMag); }, { 6, 4, 2, 4 } },
        { "vMin", [&] { return binary (vTWK_vMin); }, { 3, -2, -2, 0.5 } },
    });

    // Needs two outputs, so it does not fit the unary helper. The sine of 0 is required to be
    // exactly 0, while the other results may round.
    std::vector<T> sines (2), cosines (2);
    const T angles[] = { 0, T (pi / 2) };
    vTWK_vSinCos (angles, sines.data(), cosines.data(), 2);
    EXPECT_NEAR (sines[1], 1, tolerance<T>());
    EXPECT_NEAR (cosines[0], 1, tolerance<T>());
    EXPECT_EQ (sines[0], T (0));

    // With a zero second operand the quotient y/x is undefined, yet the angle must still come out
    // as pi/2.
    T atan2OfOneAndZero = 0;
    const T one = 1, zero = 0;
    vTWK_vAtan2 (&one, &zero, &atan2OfOneAndZero, 1);
    EXPECT_NEAR (atan2OfOneAndZero, pi / 2, tolerance<T>());
}

TYPED_TEST (vTWK_Accelerate, ScalarFunctionsTakeTheirOperandsInOrder)
{
    using T = TypeParam;
    const std::vector<T> x { -1, 0.5, 2, 4 };
    const std::vector<T> y { 3, -1, 0, 2 };
    // Takes a std::function because the rows pass lambdas, some of them capturing y, to place the
    // scalar operands where each function expects them.
    auto call = [&x] (std::function<void (const T*, T*, unsigned)> f) {
        std::vector<T> out (x.size());
        f (x.data(), out.data(), unsigned (x.size()));
        return widened (out);
    };

    // vsMulsAdd multiplies before adding, so 4 gives 4 * 2 + 1 = 9, while vAddsMul adds first: (-1
    // + 3) * 0.5 = 1. The crossfade is t * a + (1 - t) * b, so t = 0.25 gives 0.25 * -1 + 0.75 * 3
    // = 2. The running sum starts at 0 and then adds each later element times 2: 0, 1, 5, 13.
    expectCases<T> ({
        { "vsDiv", [&] { return call ([] (const T* in, T* out, unsigned n) { vTWK_vsDiv (in, T (2), out, n); }); }, { -0.5, 0.25, 1, 2 } },
        { "vsMax", [&] { return call ([] (const T* in, T* out, unsigned n) { vTWK_vsMax (in, T (1), out, n); }); }, { 1, 1, 2, 4 } },
        { "vClip with bounds", [&] { return call ([] (const T* in, T* out, unsigned n) { vTWK_vClip (in, T (0), T (3), out, n); }); }, { 0, 0.5, 2, 3 } },
        { "vsMulsAdd", [&] { return call ([] (const T* in, T* out, unsigned n) { vTWK_vsMulsAdd (in, T (2), T (1), out, n); }); }, { -1, 2, 5, 9 } },
        { "vAddsMul", [&] { return call ([&y] (const T* in, T* out, unsigned n) { vTWK_vAddsMul (in, y.data(), T (0.5), out, n); }); }, { 1, -0.25, 1, 3 } },
        { "vsCrossfade t = 1 is a", [&] { return call ([&y] (const T* in, T* out, unsigned n) { vTWK_vsCrossfade (in, y.data(), T (1), out, n); }); }, { -1, 0.5, 2, 4 } },
        { "vsCrossfade t = 0 is b", [&] { return call ([&y] (const T* in, T* out, unsigned n) { vTWK_vsCrossfade (in, y.data(), T (0), out, n); }); }, { 3, -1, 0, 2 } },
        { "vsCrossfade t = 0.25 weights a", [&] { return call ([&y] (const T* in, T* out, unsigned n) { vTWK_vsCrossfade (in, y.data(), T (0.25), out, n); }); }, { 2, -0.625, 0.5, 2.5 } },
        { "vRunningSum leaves x[0] out", [&] { return call ([] (const T* in, T* out, unsigned n) { vTWK_vRunningSum (in, T (2), out, n); }); }, { 0, 1, 5, 13 } },
    });

    // The threshold table: threshold 0 on [−1, 0.5] is the same in both
    // modes; threshold 1 tells them apart.
    struct ThresholdRow
    {
        T threshold;
        bool zeroFill;
        std::vector<double> expected;
    };
    // Only the first two elements of x, -1 and 0.5, are used. An element below the threshold
    // becomes the threshold itself, or 0 when zeroFill is set; with threshold 1 both lie below it,
    // giving 1, 1 or 0, 0.
    const std::vector<ThresholdRow> rows {
        { 0, false, { 0, 0.5 } },
        { 0, true, { 0, 0.5 } },
        { 1, false, { 1, 1 } },
        { 1, true, { 0, 0 } },
    };
    for (const ThresholdRow& row : rows)
    {
        std::vector<T> out (2);
        vTWK_vThreshold (x.data(), row.threshold, out.data(), 2, row.zeroFill);
        EXPECT_EQ (widened (out), row.expected) << "threshold " << row.threshold << " zeroFill " << row.zeroFill;
    }

    // The leading 5 is large enough to show up in every later sum if it were included; the
    // expected 0, 1, 3 hold only 1 and 1 + 2.
    const T runningIn[] = { 5, 1, 2 };
    T running[3];
    vTWK_vRunningSum (runningIn, T (1), running, 3);
    EXPECT_EQ (widened (std::vector<T> (running, running + 3)), (std::vector<double> { 0, 1, 3 }));

    // The count is the number of sums, not of inputs: 3 sums over a window of 3 read 3 + 3 - 1 = 5
    // elements, the first being 1 + 2 + 3 = 6.
    const T windowIn[] = { 1, 2, 3, 4, 5 };
    T windows[3];
    vTWK_vSlideWinSum (windowIn, windows, 3, 3);
    EXPECT_EQ (widened (std::vector<T> (windows, windows + 3)), (std::vector<double> { 6, 9, 12 }));
}

TEST (vTWK_AccelerateFloat, ThreshSignedConstGivesPlusOrMinusTheConstant)
{
    // 0.5 equals the threshold and must take the positive constant, so the comparison is
    // inclusive; 0.49 falls just below it.
    const float x[] = { -1, 0.5f, 0.49f };
    float out[3];
    vTWK_vThreshSignedConst (x, 0.5f, 3.0f, out, 3);
    EXPECT_EQ (out[0], -3.0f);
    EXPECT_EQ (out[1], 3.0f);
    EXPECT_EQ (out[2], -3.0f);
}

TYPED_TEST (vTWK_Accelerate, GeneratorsFillRampAndReverse)
{
    using T = TypeParam;
    std::vector<T> out (5, T (42));

    // Both ends of the range are included, so five points have four gaps and the step is 1/4.
    vTWK_vLinSpace (out.data(), TWKRange<T> { 0, 1 }, 5);
    EXPECT_EQ (widened (out), (std::vector<double> { 0, 0.25, 0.5, 0.75, 1 }));

    std::fill (out.begin(), out.end(), T (42));
    // With one point there are no gaps to divide the range by, so this count is a special case.
    // The four markers show that nothing past the first element is written.
    vTWK_vLinSpace (out.data(), TWKRange<T> { -3, 7 }, 1);
    EXPECT_EQ (widened (out), (std::vector<double> { -3, 42, 42, 42, 42 })) << "one point is the minimum alone";

    // The arguments are start and step. Four elements are written, and the 42 left in the fifth
    // gives the reversal below an asymmetric input.
    vTWK_vRamp (T (1), T (-0.5), out.data(), 4);
    EXPECT_EQ (widened (out), (std::vector<double> { 1, 0.5, 0, -0.5, 42 }));

    vTWK_vReverse (out.data(), 5);
    EXPECT_EQ (widened (out), (std::vector<double> { 42, -0.5, 0, 0.5, 1 }));

    // Stride 2 and count 3 clear indices 0, 2 and 4; the count is of elements cleared, not of the
    // span covered.
    vTWK_vClr (out.data(), 2, 3);
    EXPECT_EQ (widened (out), (std::vector<double> { 0, -0.5, 0, 0.5, 0 }));

    // A negative stride walks backwards from the element given.
    std::vector<T> backwards { 1, 2, 3, 4 };
    vTWK_vClr (backwards.data() + 3, -1, 2);
    EXPECT_EQ (widened (backwards), (std::vector<double> { 1, 2, 0, 0 }));

    // The trailing 9 lies just past the count and must survive.
    int ints[4] = { 0, 0, 0, 9 };
    vTWK_vFill (ints, -7, 3);
    EXPECT_EQ (std::vector<int> (ints, ints + 4), (std::vector<int> { -7, -7, -7, 9 }));
}

TYPED_TEST (vTWK_Accelerate, ConversionsToIntegersTruncateOrRoundByMode)
{
    using T = TypeParam;
    // -1.6 and 2.6 separate truncation from rounding, while 2.5 gives 2 in both modes because
    // nearest rounding sends the tie to the even number.
    const T x[] = { T (-1.6), T (2.6), T (-0.4), T (2.5) };

    struct Row
    {
        vTWK_RoundingMode mode;
        std::vector<int> expected;
    };
    // The last row passes a value that is neither named mode and expects the same results as
    // ToNearest.
    const std::vector<Row> rows {
        { vTWK_RoundingMode::TowardZero, { -1, 2, 0, 2 } },
        { vTWK_RoundingMode::ToNearest, { -2, 3, 0, 2 } },
        { static_cast<vTWK_RoundingMode> (5), { -2, 3, 0, 2 } },
    };
    for (const Row& row : rows)
    {
        int ints[4];
        vTWK_vCopy (x, ints, 4, row.mode);
        EXPECT_EQ (std::vector<int> (ints, ints + 4), row.expected) << "int, mode " << int (row.mode);

        short shorts[4];
        vTWK_vCopy (x, shorts, 4, row.mode);
        EXPECT_EQ (std::vector<int> (shorts, shorts + 4), row.expected) << "short, mode " << int (row.mode);
    }

    // Strided forms: every other element in, reversed out.
    int strided[2] = { 9, 9 };
    // This form takes no mode and truncates: x[0] = -1.6 goes to strided[1] as -1, then x[2] =
    // -0.4 goes to strided[0] as 0. With a negative stride the caller must pass the address of the
    // last output element.
    vTWK_vCopy (x, 2, strided + 1, -1, 2);
    EXPECT_EQ (strided[1], -1);
    EXPECT_EQ (strided[0], 0);
}

TYPED_TEST (vTWK_Accelerate, ConversionsBetweenTypesAndStridedCopies)
{
    using T = TypeParam;
    // 16777217 is 2^24 + 1, the smallest positive integer that float cannot hold; double holds it
    // exactly.
    const int ints[] = { -3, 0, 16777217, 5 };

    T converted[4];
    vTWK_vCopy (ints, converted, 4);
    EXPECT_EQ (converted[0], T (-3));
    EXPECT_EQ (converted[2], T (16777217)); // rounds to 16777216 for float

    T stridedOut[4] = { 9, 9, 9, 9 };
    // Strides of 3 in and 2 out read ints[0] and ints[3] and write slots 0 and 2; the 9s in
    // between must stay.
    vTWK_vCopy (ints, 3, stridedOut, 2, 2);
    EXPECT_EQ (widened (std::vector<T> (stridedOut, stridedOut + 4)), (std::vector<double> { -3, 9, 5, 9 }));

    const T source[] = { 1, 2, 3, 4, 5, 6 };
    T copied[3] = { 0, 0, 0 };
    vTWK_vCopy (source, 2u, copied, 1u, 3);
    EXPECT_EQ (widened (std::vector<T> (copied, copied + 3)), (std::vector<double> { 1, 3, 5 }));

    // 0.1 has no exact binary form, so narrowing has to round to the nearest float, while -2.5
    // passes through unchanged.
    const double wide[] = { 0.1, -2.5 };
    float narrow[2];
    vTWK_vCopy (wide, narrow, 2);
    EXPECT_EQ (narrow[0], 0.1f);
    EXPECT_EQ (narrow[1], -2.5f);

    // Widening keeps the float's rounding error, so the result is compared with double (0.1f); the
    // double literal 0.1 would not be equal.
    const float single[] = { 0.1f };
    double widenedSingle = 0;
    vTWK_vCopy (single, &widenedSingle, 1);
    EXPECT_EQ (widenedSingle, double (0.1f));
}

TYPED_TEST (vTWK_Accelerate, StridedAddAndConvolutionWalkTheirStrides)
{
    using T = TypeParam;
    const T a[] = { 1, 2, 3, 4, 5, 6 };
    const T b[] = { 10, 20, 30 };
    T out[3] = { 0, 0, 0 };
    // Walks a forwards by two and b backwards from its last element: 1 + 30, 3 + 20, 5 + 10.
    vTWK_vAdd (a, 2, b + 2, -1, out, 1, 3);
    EXPECT_EQ (widened (std::vector<T> (out, out + 3)), (std::vector<double> { 31, 23, 15 }));

    // Three outputs with a filter of 2 read 3 + 2 - 1 = 4 signal elements. A forward filter gives
    // correlation, 1 * 1 + 2 * 10 = 21; starting at the filter's last element with stride -1 flips
    // it into convolution, 1 * 10 + 2 * 1 = 12.
    const T signal[] = { 1, 2, 3, 4 };
    const T filter[] = { 1, 10 };
    T correlation[3], convolution[3];
    vTWK_vConv (signal, 1, filter, 1, correlation, 1, 3, 2);
    vTWK_vConv (signal, 1, filter + 1, -1, convolution, 1, 3, 2);
    EXPECT_EQ (widened (std::vector<T> (correlation, correlation + 3)), (std::vector<double> { 21, 32, 43 }));
    EXPECT_EQ (widened (std::vector<T> (convolution, convolution + 3)), (std::vector<double> { 12, 23, 34 }));

    // The largest int plus 1 must wrap round to the smallest, so the integer addition may not
    // saturate.
    const int ia[] = { 2147483647, -5 };
    const int ib[] = { 1, 7 };
    int isum[2];
    vTWK_vAdd (ia, ib, isum, 2);
    EXPECT_EQ (isum[0], std::numeric_limits<int>::min()) << "wraps";
    EXPECT_EQ (isum[1], 2);
}

TYPED_TEST (vTWK_Accelerate, ComplexArraysInterleaveAndTakeMagnitudes)
{
    using T = TypeParam;
    // The first pair is a 3-4-5 triangle, which allows an exact magnitude check later; the second
    // has an irrational magnitude and needs the tolerance.
    const T re[] = { 3, -1 };
    const T im[] = { 4, 0.5 };

    TWKComplex<T> interleaved[2];
    vTWK_vRealToComplex (re, im, interleaved, 2);
    EXPECT_EQ (interleaved[0].real, T (3));
    EXPECT_EQ (interleaved[0].imag, T (4));
    EXPECT_EQ (interleaved[1].real, T (-1));
    EXPECT_EQ (interleaved[1].imag, T (0.5));

    T magnitude[2];
    vTWK_zvAbs (re, im, magnitude, 2);
    EXPECT_EQ (magnitude[0], T (5));
    EXPECT_NEAR (magnitude[1], std::sqrt (1.25), tolerance<T>());
}

TEST (vTWK_AccelerateFloat, ComplexProductOfSplitArraysIsPlain)
{
    // (1 + 2i)(3 + 4i) = (3 - 8) + (4 + 6)i = -5 + 10i. The second pair is i times i, which gives
    // -1, where conjugating one factor would give +1.
    float aRe[] = { 1, 0 }, aIm[] = { 2, 1 }, bRe[] = { 3, 0 }, bIm[] = { 4, 1 };
    float outRe[2], outIm[2];
    vTWK_zvMul (aRe, aIm, bRe, bIm, outRe, outIm, 2);
    EXPECT_EQ (outRe[0], -5.0f);
    EXPECT_EQ (outIm[0], 10.0f);
    EXPECT_EQ (outRe[1], -1.0f) << "i × i, not conj (i) × i";
    EXPECT_EQ (outIm[1], 0.0f);

    const TWKSplitComplex<float> a { aRe, aIm }, b { bRe, bIm };
    // The output shares its arrays with a, so both parts must be computed from the old values.
    // Storing the real part -5 first and then reading it back would make the imaginary part -5 * 4
    // + 2 * 3 = -14 instead of 10.
    const TWKSplitComplex<float> inPlace { aRe, aIm };
    vTWK_zvMul (&a, &b, &inPlace, 2);
    EXPECT_EQ (aRe[0], -5.0f);
    EXPECT_EQ (aIm[0], 10.0f);
}

TYPED_TEST (vTWK_Accelerate, InterpolationOfAnUnknownTypeThrowsBeforeWriting)
{
    using T = TypeParam;
    const T table[] = { 0, 1, 2 };
    const T positions[] = { 0.5 };
    // The marker proves that the type is checked before the first element is written.
    T out[1] = { 42 };
    EXPECT_EQ (errorText ([&] { vTWK_vInterp (table, positions, out, 1, static_cast<vTWK_Interp_Type> (2)); }),
               "vTWK_vInterp: Unsupported Type");
    EXPECT_EQ (out[0], T (42));
}

TYPED_TEST (vTWK_Accelerate, InterpolationReadsNoNeighbourPastTheLastEntry)
{
    using T = TypeParam;
    // The entry after the table is NaN: an interpolation that read it at the
    // last position would come out NaN (0 × NaN), even without a sanitizer.
    const T storage[] = { 0, 10, 40, 90, std::numeric_limits<T>::quiet_NaN() };
    const T* table = storage;
    // Covers exact entries, points between them and the last entry, 3. Linear interpolation at
    // 2.25 gives 40 + 0.25 * (90 - 40) = 52.5.
    const T positions[] = { 0, 0.5, 1, 2.25, 3 };

    T linear[5];
    vTWK_vInterp (table, positions, linear, 5, vTWK_Interp_Type::Linear);
    EXPECT_EQ (widened (std::vector<T> (linear, linear + 5)), (std::vector<double> { 0, 5, 10, 52.5, 90 }));

    // The table is 10 k²: the parabola reproduces it between its entries.
    T quadratic[5];
    vTWK_vInterp (table, positions, quadratic, 5, vTWK_Interp_Type::Quadratic);
    // The values are 10 k² at each position, for example 10 * 2.25² = 50.625, where the linear
    // result was 52.5. The check uses one absolute tolerance for both element types.
    const double expected[] = { 0, 2.5, 10, 50.625, 90 };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (quadratic[i], expected[i], 1e-4) << "position " << positions[i];

    // In place over the positions.
    T inPlace[] = { 3, 1.5 };
    // Each position must be read before its slot is overwritten. 3 yields the last entry, 90, and
    // 1.5 yields 10 + 0.5 * 30 = 25.
    vTWK_vInterp (table, inPlace, inPlace, 2, vTWK_Interp_Type::Linear);
    EXPECT_EQ (inPlace[0], T (90));
    EXPECT_EQ (inPlace[1], T (25));
}

TYPED_TEST (vTWK_Accelerate, IndexReadsTheEntryAtTheTruncatedPosition)
{
    using T = TypeParam;
    const T table[] = { 5, 6, 7 };
    // 0.9 and 1.99 lie just below the next entry, so rounding or interpolating would not give the
    // expected 5 and 6.
    const T positions[] = { 0.9, 2, 1.99 };
    T out[3];
    vTWK_vIndex (table, positions, out, 3);
    EXPECT_EQ (widened (std::vector<T> (out, out + 3)), (std::vector<double> { 5, 7, 6 }));
}

TEST (vTWK_AccelerateFloat, ScaledTableLookUpHoldsTheEnds)
{
    const float table[] = { 0, 10, 20 };
    const float x[] = { -1, 0.5f, 2, 7 };
    float out[4];
    // The arguments after x are a scale and an offset, and the table position is x * scale +
    // offset. Positions -1 and 7 fall outside the table of 3 and take its first and last entries;
    // 0.5 interpolates to 5.
    vTWK_vTabi (x, 1.0f, 0.0f, table, 3, out, 4);
    EXPECT_EQ (std::vector<float> (out, out + 4), (std::vector<float> { 0, 5, 20, 20 }));

    // Now the position is x * 0.5 + 1, so the inputs map to 0.5, 1.25, 2 and 4.5. Scaling comes
    // before the offset: 1.25 gives 10 + 0.25 * 10 = 12.5, and 4.5 is held at the last entry.
    vTWK_vTabi (x, 0.5f, 1.0f, table, 3, out, 4);
    EXPECT_EQ (std::vector<float> (out, out + 4), (std::vector<float> { 5, 12.5f, 20, 20 }));
}
