/*
 * Runs the vTWK_ kernel forwarders on short fixed arrays and compares the results with values
 * worked out from each operation's formula. The element-wise calls go through a table in which
 * every row pairs a call with its formula, and the outcome is compared within a tolerance. The
 * other tests state their results directly and compare exactly, relying mostly on small whole
 * numbers and short binary fractions. Typed tests repeat one body for float and double; calls tied
 * to particular types sit in plain tests.
 */
#include "vector/vTWK_Kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Inputs whose roles cannot be swapped unnoticed: no two arrays agree, and
// the results below are exact or nearly so in both precisions.
template <typename T>
struct Inputs
{
    // No element may be zero, since the svDiv and vRec rows divide by every one of them. The
    // negative element exercises the sign handling of vSignedThreshold and vSignSplit.
    const std::vector<T> a { 2, -3, 5, 0.5 };
    const std::vector<T> b { 7, 11, -13, 4 };
    // Lies within 0 to 1 so that it can serve as the crossfade weight, and reaches both ends:
    // weight 1 gives a and weight 0 gives b. For element 0 the crossfade is 0.25 × 2 + 0.75 × 7 =
    // 5.75.
    const std::vector<T> c { 0.25, 1, 0, 0.75 };
    const std::vector<T> d { 3, -1, 2, 5 };
    const T s1 = 1.5, s2 = -2;
};

// The tolerance is relative above magnitude 1 and absolute below it, so an expected −65 allows
// 6.5e-5 and an expected 0.5 allows 1e-6. This leaves room for a few float rounding errors, as in
// 1 / −3.
template <typename T>
void expectValues (const std::vector<T>& actual, const std::vector<T>& expected, const char* name)
{
    ASSERT_EQ (actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1e-6 * std::max (T (1), std::abs (expected[i]))) << name << ", element " << i;
}

// Builds the reference vector by calling f with each index; x supplies only the length. Passing
// the index rather than the value lets a formula read several arrays at once.
template <typename T>
std::vector<T> each (const std::vector<T>& x, const std::function<T (size_t)>& f)
{
    std::vector<T> out (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = f (i);
    return out;
}
} // namespace

template <typename T>
class VTWKKernelForwarders : public ::testing::Test
{
protected:
    Inputs<T> in;
};

using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VTWKKernelForwarders, Precisions);

// Each plain forwarder against the formula of its kernel operation, so an
// argument handed on in the wrong place shows.
TYPED_TEST (VTWKKernelForwarders, ElementwiseForwardersComputeTheirKernelsFormula)
{
    using T = TypeParam;
    const auto& a = this->in.a;
    const auto& b = this->in.b;
    const auto& c = this->in.c;
    const auto& d = this->in.d;
    const T s1 = this->in.s1, s2 = this->in.s2;
    const unsigned n = 4;

    struct Case
    {
        const char* name;
        std::function<void (std::vector<T>& out)> run;
        std::function<T (size_t i)> expected;
    };
    // The lambdas capture locals by reference, so the table must not outlive this test body. The
    // in-place rows copy b or a into the buffer and call the shorter overload, which reads and
    // overwrites that one array. vSignedThreshold raises the magnitude to at least 2.5 and keeps
    // the sign: 2, −3, 5, 0.5 become 2.5, −3, 5, 2.5.
    const std::vector<Case> cases {
        { "vAdd", [&] (auto& o) { vTWK_vAdd (a.data(), b.data(), o.data(), n); }, [&] (size_t i) { return a[i] + b[i]; } },
        { "vAdd in place", [&] (auto& o) { o = b; vTWK_vAdd (a.data(), o.data(), n); }, [&] (size_t i) { return a[i] + b[i]; } },
        { "vSub", [&] (auto& o) { vTWK_vSub (a.data(), b.data(), o.data(), n); }, [&] (size_t i) { return a[i] - b[i]; } },
        { "vMul", [&] (auto& o) { vTWK_vMul (a.data(), b.data(), o.data(), n); }, [&] (size_t i) { return a[i] * b[i]; } },
        { "vMul in place", [&] (auto& o) { o = b; vTWK_vMul (a.data(), o.data(), n); }, [&] (size_t i) { return a[i] * b[i]; } },
        { "vsAdd", [&] (auto& o) { vTWK_vsAdd (a.data(), s1, o.data(), n); }, [&] (size_t i) { return a[i] + s1; } },
        { "vsMul", [&] (auto& o) { vTWK_vsMul (a.data(), s1, o.data(), n); }, [&] (size_t i) { return a[i] * s1; } },
        { "svDiv", [&] (auto& o) { vTWK_svDiv (s1, a.data(), o.data(), n); }, [&] (size_t i) { return s1 / a[i]; } },
        { "vRec", [&] (auto& o) { vTWK_vRec (a.data(), o.data(), n); }, [&] (size_t i) { return T (1) / a[i]; } },
        { "vSq", [&] (auto& o) { vTWK_vSq (a.data(), o.data(), n); }, [&] (size_t i) { return a[i] * a[i]; } },
        { "vSq in place", [&] (auto& o) { o = a; vTWK_vSq (o.data(), n); }, [&] (size_t i) { return a[i] * a[i]; } },
        { "vMulAdd", [&] (auto& o) { vTWK_vMulAdd (a.data(), b.data(), c.data(), o.data(), n); }, [&] (size_t i) { return a[i] * b[i] + c[i]; } },
        { "vMulSub", [&] (auto& o) { vTWK_vMulSub (a.data(), b.data(), c.data(), o.data(), n); }, [&] (size_t i) { return a[i] * b[i] - c[i]; } },
        { "vAddMul", [&] (auto& o) { vTWK_vAddMul (a.data(), b.data(), c.data(), o.data(), n); }, [&] (size_t i) { return (a[i] + b[i]) * c[i]; } },
        { "vSubMul", [&] (auto& o) { vTWK_vSubMul (a.data(), b.data(), c.data(), o.data(), n); }, [&] (size_t i) { return (a[i] - b[i]) * c[i]; } },
        { "vMulMul", [&] (auto& o) { vTWK_vMulMul (a.data(), b.data(), c.data(), o.data(), n); }, [&] (size_t i) { return a[i] * b[i] * c[i]; } },
        { "vMulMulAdd", [&] (auto& o) { vTWK_vMulMulAdd (a.data(), b.data(), c.data(), d.data(), o.data(), n); }, [&] (size_t i) { return a[i] * b[i] + c[i] * d[i]; } },
        { "vMulMulSub", [&] (auto& o) { vTWK_vMulMulSub (a.data(), b.data(), c.data(), d.data(), o.data(), n); }, [&] (size_t i) { return a[i] * b[i] - c[i] * d[i]; } },
        { "vSubsMul", [&] (auto& o) { vTWK_vSubsMul (a.data(), b.data(), s1, o.data(), n); }, [&] (size_t i) { return (a[i] - b[i]) * s1; } },
        { "vsMulAdd", [&] (auto& o) { vTWK_vsMulAdd (a.data(), s1, b.data(), o.data(), n); }, [&] (size_t i) { return a[i] * s1 + b[i]; } },
        { "vsMulsMulAdd", [&] (auto& o) { vTWK_vsMulsMulAdd (a.data(), s1, b.data(), s2, o.data(), n); }, [&] (size_t i) { return a[i] * s1 + b[i] * s2; } },
        { "vCrossfade", [&] (auto& o) { vTWK_vCrossfade (a.data(), b.data(), c.data(), o.data(), n); }, [&] (size_t i) { return c[i] * a[i] + (1 - c[i]) * b[i]; } },
        { "vFill", [&] (auto& o) { vTWK_vFill (o.data(), s2, n); }, [&] (size_t) { return s2; } },
        { "vSignedThreshold", [&] (auto& o) { vTWK_vSignedThreshold (a.data(), T (2.5), o.data(), n); }, [&] (size_t i) { return std::copysign (std::max (std::abs (a[i]), T (2.5)), a[i]); } },
        // h = a × 0.25 = 0.5, −0.75, 1.25, 0.125; 2 × amp × distance to the nearest integer.
        { "vTri", [&] (auto& o) { vTWK_vTri (a.data(), T (2), T (0.25), o.data(), n); }, [&] (size_t i) { return std::vector<T> { 2, 1, 1, 0.5 }[i]; } },
        { "vTriNorm", [&] (auto& o) { vTWK_vTriNorm (c.data(), o.data(), n); }, [&] (size_t i) { return std::vector<T> { 0.5, 0, 0, 0.5 }[i]; } },
        // x² − 2, coefficients from the highest power.
        { "vPoly", [&] (auto& o) { const T k[3] = { 1, 0, -2 }; vTWK_vPoly (a.data(), k, 3, o.data(), n); }, [&] (size_t i) { return a[i] * a[i] - 2; } },
    };

    for (const auto& testCase : cases)
    {
        // No row expects −99, so an element that a forwarder leaves unwritten fails the
        // comparison. Each case gets a new buffer and cannot pass on an earlier row's result.
        std::vector<T> out (n, T (-99));
        testCase.run (out);
        expectValues (out, each<T> (a, testCase.expected), testCase.name);
    }
}

TYPED_TEST (VTWKKernelForwarders, ReductionsAndSplitsWriteTheirOutputs)
{
    using T = TypeParam;
    const auto& a = this->in.a;
    const auto& b = this->in.b;
    const auto& c = this->in.c;

    T out1 = -99, out2 = -99;
    vTWK_sumSq (a.data(), &out1, 4);
    EXPECT_EQ (out1, T (4 + 9 + 25 + 0.25));
    vTWK_meanSq (a.data(), &out1, 4);
    EXPECT_EQ (out1, T (38.25 / 4));
    vTWK_dotProduct (a.data(), b.data(), &out1, 4);
    EXPECT_EQ (out1, T (14 - 33 - 65 + 2));
    // The third array is the shared factor: the first result is a·c = −2.125 and the second b·c =
    // 15.75, so exchanged outputs or a wrong shared operand would show.
    vTWK_dotProduct2 (a.data(), b.data(), c.data(), &out1, &out2, 4);
    EXPECT_EQ (out1, T (0.5 - 3 + 0 + 0.375));
    EXPECT_EQ (out2, T (1.75 + 11 + 0 + 3));

    std::vector<T> positive (4), negative (4);
    // The last argument chooses how the negative part is stored: false keeps −3, true stores its
    // magnitude 3. Elements of the other sign become zero; −0 equals 0 in these comparisons, so
    // the sign of those zeros is left open.
    vTWK_vSignSplit (a.data(), positive.data(), negative.data(), 4, false);
    EXPECT_EQ (positive, (std::vector<T> { 2, 0, 5, 0.5 }));
    EXPECT_EQ (negative, (std::vector<T> { 0, -3, 0, 0 }));
    vTWK_vSignSplit (a.data(), positive.data(), negative.data(), 4, true);
    EXPECT_EQ (negative, (std::vector<T> { 0, 3, 0, 0 }));

    std::vector<T> x = a, y = b;
    vTWK_vSwap (x.data(), y.data(), 4);
    EXPECT_EQ (x, b);
    EXPECT_EQ (y, a);
}

TYPED_TEST (VTWKKernelForwarders, DownsamplersFilterAndDecimate)
{
    using T = TypeParam;
    const std::vector<T> signal { 1, 2, 3, 4, 5, 6, 7, 8 }, doubled { 2, 4, 6, 8, 10, 12, 14, 16 };
    // Unequal taps make the filter direction visible: reversed, the first output would be 10 × 1 +
    // 2 = 12 instead of 21.
    const T filter[2] = { 1, 10 };

    // out[i] = in[2i] + 10 × in[2i + 1].
    std::vector<T> out (3), out2 (3);
    // The last argument counts outputs, not inputs. Three outputs at step 2 with two taps need (3
    // − 1) × 2 + 2 = 6 input samples, and the final one is 5 + 10 × 6 = 65.
    vTWK_vDownsample (signal.data(), 2, filter, 2, out.data(), 3);
    EXPECT_EQ (out, (std::vector<T> { 21, 43, 65 }));

    vTWK_vDownsample2 (signal.data(), doubled.data(), 2, filter, 2, out.data(), out2.data(), 3);
    EXPECT_EQ (out, (std::vector<T> { 21, 43, 65 }));
    EXPECT_EQ (out2, (std::vector<T> { 42, 86, 130 }));
}

TYPED_TEST (VTWKKernelForwarders, ComplexForwardersComputeComplexArithmetic)
{
    using T = TypeParam;
    // (1 + 2i), (3 − 1i) and (3 + 4i), (0.5 + 2i).
    const TWKComplex<T> a[2] = { { 1, 2 }, { 3, -1 } };
    const TWKComplex<T> b[2] = { { 3, 4 }, { 0.5, 2 } };
    const std::vector<T> aRe { 1, 3 }, aIm { 2, -1 }, bRe { 3, 0.5 }, bIm { 4, 2 };
    // (1 + 2i)(3 + 4i) = (3 − 8) + (4 + 6)i and (3 − i)(0.5 + 2i) = (1.5 + 2) + (6 − 0.5)i.
    const std::vector<T> productRe { -5, 3.5 }, productIm { 10, 5.5 };

    TWKComplex<T> out[2] = {};
    vTWK_zvMul (a, b, out, 2);
    EXPECT_EQ (out[0].real, productRe[0]);
    EXPECT_EQ (out[0].imag, productIm[0]);
    EXPECT_EQ (out[1].real, productRe[1]);
    EXPECT_EQ (out[1].imag, productIm[1]);

    // Starting from 1 + 1i tells accumulation from overwriting: the first real part must become −5
    // + 1 = −4.
    TWKComplex<T> acc[2] = { { 1, 1 }, { 1, 1 } };
    vTWK_zvMulAdd (a, b, acc, 2);
    EXPECT_EQ (acc[0].real, productRe[0] + 1);
    EXPECT_EQ (acc[1].imag, productIm[1] + 1);

    std::vector<T> ioRe = aRe, ioIm = aIm;
    TWKSplitComplex<T> io { ioRe.data(), ioIm.data() };
    // The cast only fits const arrays into the record's non-const pointers. The multiplier has to
    // stay unwritten, since bRe and bIm serve as the reference again further down.
    const TWKSplitComplex<T> bSplit { const_cast<T*> (bRe.data()), const_cast<T*> (bIm.data()) };
    vTWK_zvMul (&io, &bSplit, 2);
    EXPECT_EQ (ioRe, productRe);
    EXPECT_EQ (ioIm, productIm);

    std::vector<T> sumRe (2), sumIm (2);
    vTWK_zvAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), sumRe.data(), sumIm.data(), 2);
    EXPECT_EQ (sumRe, (std::vector<T> { 4, 3.5 }));
    EXPECT_EQ (sumIm, (std::vector<T> { 6, 1 }));

    std::vector<T> re (2), im (2);
    vTWK_vComplexToReal (a, re.data(), im.data(), 2);
    EXPECT_EQ (re, aRe);
    EXPECT_EQ (im, aIm);

    const T interleaved[4] = { 9, 8, 7, 6 };
    vTWK_vComplexToReal (interleaved, re.data(), im.data(), 2);
    EXPECT_EQ (re, (std::vector<T> { 9, 7 }));
    EXPECT_EQ (im, (std::vector<T> { 8, 6 }));

    std::vector<T> recordRe (2), recordIm (2);
    TWKSplitComplex<T> record { recordRe.data(), recordIm.data() };
    vTWK_vComplexToReal (b, &record, 2);
    EXPECT_EQ (recordRe, bRe);
    EXPECT_EQ (recordIm, bIm);
    EXPECT_EQ (record.realp, recordRe.data());
    EXPECT_EQ (record.imagp, recordIm.data());
}

TEST (VTWKKernelForwarders, DoubleOnlyForwardersComputeTheirKernelsFormula)
{
    const std::vector<double> aRe { 1, 3 }, aIm { 2, -1 }, bRe { 3, 0.5 }, bIm { 4, 2 };
    std::vector<double> outRe (2), outIm (2);
    vTWK_zvMul (aRe.data(), aIm.data(), bRe.data(), bIm.data(), outRe.data(), outIm.data(), 2);
    EXPECT_EQ (outRe, (std::vector<double> { -5, 3.5 }));
    EXPECT_EQ (outIm, (std::vector<double> { 10, 5.5 }));

    std::vector<double> recordRe (2), recordIm (2);
    const TWKSplitComplex<double> a { const_cast<double*> (aRe.data()), const_cast<double*> (aIm.data()) };
    const TWKSplitComplex<double> b { const_cast<double*> (bRe.data()), const_cast<double*> (bIm.data()) };
    const TWKSplitComplex<double> out { recordRe.data(), recordIm.data() };
    vTWK_zvMul (&a, &b, &out, 2);
    EXPECT_EQ (recordRe, outRe);
    EXPECT_EQ (recordIm, outIm);

    const std::vector<double> x { 2, -3, 5, 0.5, 2 };
    std::vector<double> result (5);
    // Values at or above the threshold 2 give +4 and the others −4. The input 2 counts as reached,
    // while 0.5 gives −4 although it is positive, so the sign comes from the comparison and not
    // from the input.
    vTWK_vThreshSignedConst (x.data(), 2, 4, result.data(), 5);
    EXPECT_EQ (result, (std::vector<double> { 4, -4, 4, -4, 4 }));

    // Positions x × 0.5 + 1 = 2, −0.5, 3.5, 1.25, 2 in a table of four entries.
    const double table[4] = { 0, 10, 20, 30 };
    // Position −0.5 is held at the first entry and 3.5 at the last, index 3. Position 1.25
    // interpolates: 10 + 0.25 × (20 − 10) = 12.5.
    vTWK_vTabi (x.data(), 0.5, 1, table, 4, result.data(), 5);
    EXPECT_EQ (result, (std::vector<double> { 20, 0, 30, 12.5, 20 }));
}

TEST (VTWKKernelForwarders, IntegerForwardersWrapAndTruncate)
{
    const int a[4] = { 2, -3, 5, 7 };
    int out[4] = {};

    vTWK_vsAdd (a, -5, out, 4);
    EXPECT_EQ (std::vector<int> (out, out + 4), (std::vector<int> { -3, -8, 0, 2 }));
    vTWK_vsMul (a, 3, out, 4);
    EXPECT_EQ (std::vector<int> (out, out + 4), (std::vector<int> { 6, -9, 15, 21 }));

    // a × b truncated toward zero: 3, −7.5 → −7, −2.5 → −2, 0.7 → 0.
    const float bf[4] = { 1.5f, 2.5f, -0.5f, 0.1f };
    // The product is formed in floating point before the conversion. Truncating the factor first
    // would give −3 × 2 = −6, and rounding down would give −8 instead of −7.
    vTWK_vMul (a, bf, out, 4);
    EXPECT_EQ (std::vector<int> (out, out + 4), (std::vector<int> { 3, -7, -2, 0 }));
    const double bd[4] = { 1.5, 2.5, -0.5, 0.1 };
    vTWK_vMul (a, bd, out, 4);
    EXPECT_EQ (std::vector<int> (out, out + 4), (std::vector<int> { 3, -7, -2, 0 }));
}

// The enumerations reach the kernels as flags: 0 selects halving and rising
// order, every other value the plain sums and falling order.
TYPED_TEST (VTWKKernelForwarders, ModeAndTypeValuesMapToTheKernelFlags)
{
    using T = TypeParam;
    const std::vector<T> a { 3, 1 }, b { 1, 5 };
    std::vector<T> sum (2), difference (2);

    vTWK_vSumDiff (a.data(), b.data(), sum.data(), difference.data(), 2, vTWK_vSumDiff_Mode::Halved);
    EXPECT_EQ (sum, (std::vector<T> { 2, 3 }));
    EXPECT_EQ (difference, (std::vector<T> { 1, -2 }));

    // Deciding by equality with Plain instead of by difference from 0 would send 7 and −1 to the
    // halving branch and yield 2 and 3 here.
    for (auto mode : { vTWK_vSumDiff_Mode::Plain, static_cast<vTWK_vSumDiff_Mode> (7), static_cast<vTWK_vSumDiff_Mode> (-1) })
    {
        vTWK_vSumDiff (a.data(), b.data(), sum.data(), difference.data(), 2, mode);
        EXPECT_EQ (sum, (std::vector<T> { 4, 6 }));
        EXPECT_EQ (difference, (std::vector<T> { 2, -4 }));
    }

    const std::vector<T> values { 3, 1, 2 };
    // −1 is no valid index, so an entry left unwritten shows. The function must set up the indices
    // itself, as later calls start from whatever order the previous one left.
    std::vector<int> idx (3, -1);
    // Entry k names the position of the k-th value in rising order: 1 sits at index 1, 2 at index
    // 2 and 3 at index 0. The values themselves stay in place.
    vTWK_vSortIndex (values.data(), idx.data(), 3, vTWK_vSortIndex_Type::Ascending);
    EXPECT_EQ (idx, (std::vector<int> { 1, 2, 0 }));
    for (auto type : { vTWK_vSortIndex_Type::Descending, static_cast<vTWK_vSortIndex_Type> (5) })
    {
        vTWK_vSortIndex (values.data(), idx.data(), 3, type);
        EXPECT_EQ (idx, (std::vector<int> { 0, 2, 1 }));
    }
}

TYPED_TEST (VTWKKernelForwarders, BiquadWithoutStagesTouchesNothing)
{
    using T = TypeParam;
    // One stage of y = 2x; its state must stay as given while no stage runs.
    const T coefficients[6] = { 2, 0, 0, 1, 0, 0 };
    std::vector<T> io { 1, -2, 3 }, state { 7, 8 };

    // Zero stages means the signal passes through unchanged; the two state values must neither be
    // used nor cleared.
    vTWK_vBiquadProcess (io.data(), 3, coefficients, state.data(), 0);
    EXPECT_EQ (io, (std::vector<T> { 1, -2, 3 }));
    EXPECT_EQ (state, (std::vector<T> { 7, 8 }));

    // A stage carries its state into the output, so the doubling can be checked only from a zero
    // state.
    state = { 0, 0 };
    vTWK_vBiquadProcess (io.data(), 3, coefficients, state.data(), 1);
    EXPECT_EQ (io, (std::vector<T> { 2, -4, 6 }));
}

TEST (VTWKKernelForwarders, RadiansBecomeExactDegrees)
{
    const float pi = 3.14159265f;
    float degreesF = 0;
    vTWK_vRad2Deg (&pi, &degreesF, 1);
    EXPECT_EQ (degreesF, 180.0f);

    const double halfPi = 1.5707963267948966;
    double degreesD = 0;
    vTWK_vRad2Deg (&halfPi, &degreesD, 1);
    EXPECT_EQ (degreesD, 90.0);

    // With no arguments there is nothing to deduce T from, so the type must be named. This
    // overload takes no data and only returns a value tested as true.
    EXPECT_TRUE (vTWK_vsMulsMulAdd<float>());
    EXPECT_TRUE (vTWK_vsMulsMulAdd<double>());
}

TYPED_TEST (VTWKKernelForwarders, ZeroCountWritesNothing)
{
    using T = TypeParam;
    const std::vector<T> a { 1, 2 }, b { 3, 4 };
    std::vector<T> out (2, T (-7)), out2 (2, T (-7));
    std::vector<int> idx (2, -7);

    vTWK_vAdd (a.data(), b.data(), out.data(), 0);
    vTWK_vsMulsMulAdd (a.data(), T (2), b.data(), T (3), out.data(), 0);
    vTWK_vFill (out.data(), T (1), 0);
    vTWK_vSumDiff (a.data(), b.data(), out.data(), out2.data(), 0, vTWK_vSumDiff_Mode::Plain);
    vTWK_vSortIndex (a.data(), idx.data(), 0, vTWK_vSortIndex_Type::Ascending);
    vTWK_vRad2Deg (a.data(), out.data(), 0);
    vTWK_vBiquadProcess (out.data(), 0, a.data(), out2.data(), 1);

    EXPECT_EQ (out, std::vector<T> (2, T (-7)));
    EXPECT_EQ (out2, std::vector<T> (2, T (-7)));
    EXPECT_EQ (idx, std::vector<int> (2, -7));
}
