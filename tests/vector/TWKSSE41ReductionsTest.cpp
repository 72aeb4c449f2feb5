// The reduction, comparison, threshold, clipping, rounding and sum-and-difference
// kernels against plain scalar models of their exact order, on every length
// from 0 to 70 and with each array pointer misaligned on its own or shared in
// place.
#include "tests/support/KernelClassTest.h"
#include "tests/support/KernelTestSupport.h"
#include "vector/TWKDenormals.h"
#include "vector/kernels/TWKSSE41.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Seventy elements give several whole blocks as well as each shorter tail. With four-lane floats a
// sum of squares takes blocks of 4 x 4 = 16, so n = 70 means four blocks and a tail of 6, while n
// below 16 is all tail.
constexpr unsigned maxLength = 70;

/** Values of mixed sign and widely spread magnitude, so the order of additions
    shows in the last bits. */
template <typename T>
std::vector<T> spreadReductionValues (std::size_t n, unsigned seed)
{
    // A fixed seed per length and array keeps a failure repeatable. The magnitudes run from 2^-10
    // to just under 2^11, so small terms lose low bits when they meet large sums, and two orders
    // of addition rarely agree to the last bit.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> mantissa (1.0, 2.0);
    std::uniform_int_distribution<int> exponent (-10, 10);
    std::vector<T> v (n);
    // The sign, mantissa and exponent draws stand in one expression whose evaluation order the
    // language leaves open, so builds may see different values. That is harmless because the
    // expected results are computed from the same array.
    for (auto& x : v)
        x = static_cast<T> ((rng() & 1 ? -1.0 : 1.0) * std::ldexp (mantissa (rng), exponent (rng)));
    return v;
}

/** Spread values with the awkward ones mixed in: signed zeros, infinities, NaN,
    halves and values just off them, so that block and tail both meet them. */
template <typename T>
std::vector<T> awkwardValues (std::size_t n, unsigned seed)
{
    // The values from nextafter lie just inside 0.5 and -2.5, where rounding to a whole number is
    // easiest to get wrong. 0.25 and 1.5 equal the threshold and the upper clip limit used in
    // checkElementwise, so the case of equality is met too.
    const T specials[] = { T (0), -T (0), inf<T>(), -inf<T>(), nan<T>(), T (0.5), T (-0.5), T (1.5), T (-1.5), T (2),
                           T (-3), std::nextafter (T (0.5), T (0)), std::nextafter (T (-2.5), T (0)), T (0.25), T (-0.25) };
    auto v = spreadReductionValues<T> (n, seed);
    // A second generator with its own seed picks the places, so the special values are not tied to
    // the draws behind the spread values. About one element in three is replaced, which leaves
    // ordinary neighbours in the same vector.
    std::mt19937 rng (seed * 7 + 1);
    for (std::size_t i = 0; i < n; ++i)
        if (rng() % 3 == 0)
            v[i] = specials[rng() % (sizeof (specials) / sizeof (specials[0]))];
    return v;
}

// ---------------------------------------------------------------------------
// Scalar models of the reduction order: blockedSumModel (KernelTestSupport.h)
// with every product rounded before it is added.

// mean: one accumulator vector, and the tail goes onto the running sum.
template <typename T>
T reductionMeanModel (const T* in, unsigned n, unsigned lanes)
{
    // Whole vectors come first: n = 7 with four lanes gives numBlocked = 4 and leaves elements 4
    // to 6 as the tail. When n is below the lane count the accumulators stay zero and the tail
    // loop does all the adding.
    const unsigned numBlocked = n - n % lanes;
    std::vector<T> acc (lanes, T (0));
    for (unsigned i = 0; i < numBlocked; i += lanes)
        for (unsigned l = 0; l < lanes; ++l)
            acc[l] += in[i + l];
    // The lanes are folded before the tail is touched, and each tail element then meets the full
    // running sum. For { 2^24, 0, 0, 0, 1, 1, 1 } the fold gives 2^24 and each later 1 is rounded
    // away; adding the ones together first would change the result.
    T sum = pairwiseLaneSum (acc.data(), lanes);
    for (unsigned i = numBlocked; i < n; ++i)
        sum += in[i];
    // With n = 0 this is 0 / 0, which gives the NaN that the empty mean must also write.
    return sum / static_cast<T> (n);
}

// Accumulator vectors per block: four for sums of squares; two float or four
// double vectors for the dot products (a block of 8 elements in this class).
constexpr unsigned sumSqVectors = 4;

// The count shrinks as the lanes grow: two vectors of four floats and four vectors of two doubles
// both make 8 elements. A change here moves the border between block and tail in both dot product
// models.
template <typename T>
unsigned dotVectors() { return sizeof (T) == 4 ? 2 : 4; }

// Fixture for the tests that run once per kernel class; the base supplies kernel() and lanes<T>().
// checkReductions is a member because its models need the lane count, while the elementwise checks
// below are free functions that take just the kernel.
class ReductionKernels : public KernelClassTest
{
protected:
    template <typename T>
    void checkReductions();
};

template <typename T>
void ReductionKernels::checkReductions()
{
    // The lane count comes from the class under test, so the same models describe narrower and
    // wider classes: it sets both the block length and the number of partial sums.
    const unsigned L = lanes<T>();
    for (unsigned n = 0; n <= maxLength; ++n)
    {
        // Each array has its own seed, so a kernel that mixed up b and a, or read c twice, would
        // give another sum. Adding n to the seed also gives each length fresh values.
        const auto a = spreadReductionValues<T> (n, 11 + n), b = spreadReductionValues<T> (n, 23 + n), c = spreadReductionValues<T> (n, 37 + n);
        // The lambda is one accumulation step: it takes the running sum of a lane or of the tail
        // and adds element i. blockedSumModel decides which sum that is, so the three models
        // differ in their product and vector count alone.
        const T sumSqExpected = blockedSumModel<T> (n, L, sumSqVectors, [&] (T sum, unsigned i) { return sum + a[i] * a[i]; });
        const T dotAcExpected = blockedSumModel<T> (n, L, dotVectors<T>(), [&] (T sum, unsigned i) { return sum + a[i] * c[i]; });
        const T dotBcExpected = blockedSumModel<T> (n, L, dotVectors<T>(), [&] (T sum, unsigned i) { return sum + b[i] * c[i]; });
        const T meanExpected = reductionMeanModel (a.data(), n, L);
        // The mean square is the finished sum of squares divided once, not a sum of divided terms,
        // so it inherits the order above. At n = 0 it becomes 0 / 0 and NaN is expected.
        const T meanSqExpected = sumSqExpected / static_cast<T> (n);

        // Each array misaligned on its own (the scalar outputs never count).
        for (unsigned misaligned = 0; misaligned <= 3; ++misaligned)
        {
            SCOPED_TRACE (std::string (typeName<T>()) + " n=" + std::to_string (n) + " misaligned array " + std::to_string (misaligned));
            // The comparison turns into an offset of 0 or 1 element, so at most one array is
            // shifted per pass and pass 0 has all three aligned. This exposes a kernel that tests
            // the alignment of one pointer and then assumes it for another.
            TestBuffer<T> ba (a, misaligned == 1), bb (b, misaligned == 2), bc (c, misaligned == 3);
            T r1 = -1, r2 = -1;

            kernel().sumSq (ba.data(), &r1, n);
            EXPECT_TRUE (sameValue (sumSqExpected, r1)) << "sumSq " << r1 << " expected " << sumSqExpected;
            kernel().meanSq (ba.data(), &r1, n);
            EXPECT_TRUE (sameValue (meanSqExpected, r1)) << "meanSq " << r1 << " expected " << meanSqExpected;
            kernel().mean (ba.data(), &r1, n);
            EXPECT_TRUE (sameValue (meanExpected, r1)) << "mean " << r1 << " expected " << meanExpected;
            kernel().dotProduct (ba.data(), bc.data(), &r1, n);
            EXPECT_TRUE (sameValue (dotAcExpected, r1)) << "dotProduct " << r1 << " expected " << dotAcExpected;
            // Both outputs are held to the models used for a single dot product. The paired kernel
            // must therefore keep the same blocks and folding order for each sum, so callers can
            // swap two single calls for one paired call without changing a bit.
            kernel().dotProduct2 (ba.data(), bb.data(), bc.data(), &r1, &r2, n);
            EXPECT_TRUE (sameValue (dotAcExpected, r1)) << "dotProduct2 out1 " << r1 << " expected " << dotAcExpected;
            EXPECT_TRUE (sameValue (dotBcExpected, r2)) << "dotProduct2 out2 " << r2 << " expected " << dotBcExpected;
        }
    }
}

TEST_P (ReductionKernels, ReductionsAddInTheirBlockedOrderForEveryLengthAndLayout)
{
    // The models round each product before adding it. A class that fuses multiply and add rounds
    // once per step and can differ in the last bit, so it cannot be held to these expectations.
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideKernelsTest.cpp");
    checkReductions<float>();
    checkReductions<double>();
}

TEST_P (ReductionKernels, EmptyReductionsWriteZeroOrNaN)
{
    // The outputs start at -1, so a zero or NaN cannot be left over from the initial value: the
    // kernel has to write its result even when there is nothing to read.
    float f1 = -1, f2 = -1;
    double d1 = -1, d2 = -1;
    // The array pointers are null while n is 0, so a kernel that loads a first vector before
    // checking the length would crash here. The sums have no terms and must come out as +0.
    kernel().sumSq (static_cast<const float*> (nullptr), &f1, 0);
    kernel().sumSq (static_cast<const double*> (nullptr), &d1, 0);
    EXPECT_TRUE (sameValue (0.0f, f1));
    EXPECT_TRUE (sameValue (0.0, d1));
    kernel().dotProduct2 (static_cast<const float*> (nullptr), nullptr, nullptr, &f1, &f2, 0);
    EXPECT_TRUE (sameValue (0.0f, f1) && sameValue (0.0f, f2));
    kernel().dotProduct (static_cast<const double*> (nullptr), nullptr, &d1, 0);
    EXPECT_TRUE (sameValue (0.0, d1));
    // Both kernels divide an empty sum by zero elements, so NaN is the expected answer and not an
    // error value chosen separately.
    kernel().mean (static_cast<const float*> (nullptr), &f1, 0);
    kernel().meanSq (static_cast<const double*> (nullptr), &d2, 0);
    EXPECT_TRUE (std::isnan (f1));
    EXPECT_TRUE (std::isnan (d2));
}

TEST_P (ReductionKernels, DotProduct2OfOneArrayTwiceGivesTwoEqualSums)
{
    // 37 elements make four blocks of 8 and a tail of 5 in the SSE4.1 class, so both paths
    // contribute. The two results are compared with each other and not with a model, which lets
    // classes with fused steps take part.
    const auto a = spreadReductionValues<double> (37, 5), c = spreadReductionValues<double> (37, 6);
    // Different starting values keep the final comparison from passing when the kernel writes
    // neither output.
    double r1 = 0, r2 = 1;
    kernel().dotProduct2 (a.data(), a.data(), c.data(), &r1, &r2, 37);
    EXPECT_TRUE (sameValue (r1, r2));
}

// ---------------------------------------------------------------------------
// Elementwise kernels. Each check runs every length and layout and compares
// every element with the model.

template <typename T>
using UnaryModel = std::function<T (T x, unsigned i, unsigned n)>;

// Builds the expected array from the scalar model and leaves the runs over the different layouts
// to expectUnaryKernelGives. The model also receives the index and the length, so it could treat
// block and tail elements differently; the models in this file ignore both.
template <typename T>
void checkUnary (const char* name, const std::function<void (const T*, T*, unsigned)>& run, const UnaryModel<T>& model)
{
    for (unsigned n = 0; n <= maxLength; ++n)
    {
        const auto input = awkwardValues<T> (n, 100 + n);
        std::vector<T> expected (n);
        for (unsigned i = 0; i < n; ++i)
            expected[i] = model (input[i], i, n);
        expectUnaryKernelGives (name, input, expected, run);
    }
}

// The two-input counterpart of checkUnary. It drives its own layouts because the output may share
// storage with either input, and the kernel must then finish reading an element of both arrays
// before it overwrites one of them.
template <typename T>
void checkBinary (const char* name, const std::function<void (const T*, const T*, T*, unsigned)>& run, const std::function<T (T, T)>& model)
{
    struct Layout
    {
        unsigned aOffset, bOffset, outOffset;
        int outIs; // 0 separate, 1 a, 2 b
        const char* what;
    };
    // Offsets are in elements, so an offset of 1 puts an array off the vector boundary. The last
    // row combines sharing with misalignment: the output replaces b while a alone is shifted, so
    // the load and the store need different handling.
    const Layout layouts[] = { { 0, 0, 0, 0, "aligned" },       { 1, 0, 0, 0, "a misaligned" },  { 0, 1, 0, 0, "b misaligned" },
                               { 0, 0, 1, 0, "out misaligned" }, { 0, 0, 0, 1, "out is a" },      { 0, 0, 0, 2, "out is b" },
                               { 1, 0, 0, 2, "out is b, a misaligned" } };
    for (unsigned n = 0; n <= maxLength; ++n)
    {
        const auto a = awkwardValues<T> (n, 200 + n), b = awkwardValues<T> (n, 300 + n);
        std::vector<T> expected (n);
        for (unsigned i = 0; i < n; ++i)
            expected[i] = model (a[i], b[i]);
        for (const auto& layout : layouts)
        {
            // The buffers are rebuilt for each layout because an in-place run destroys one input.
            // When the target is ba or bb, the separate out buffer is simply left unused.
            TestBuffer<T> ba (a, layout.aOffset), bb (b, layout.bOffset), out (n, layout.outOffset);
            TestBuffer<T>& target = layout.outIs == 1 ? ba : layout.outIs == 2 ? bb : out;
            run (ba.data(), bb.data(), target.data(), n);
            const auto actual = target.values();
            const long bad = firstDifference (expected, actual);
            // The message quotes a and b, not the buffers, since an in-place run has overwritten
            // one of those by now. The checks on bad keep a result of -1, meaning no difference,
            // from being used as an index.
            EXPECT_EQ (bad, -1) << name << " (" << typeName<T>() << ") n=" << n << ", " << layout.what << ": element " << bad
                                << " of " << (bad >= 0 ? a[bad] : T (0)) << ", " << (bad >= 0 ? b[bad] : T (0)) << " gave "
                                << (bad >= 0 ? actual[bad] : T (0)) << ", expected " << (bad >= 0 ? expected[bad] : T (0));
        }
    }
}

// Tests the sign bit and not x < 0, so -0 counts as negative: magnitude 0.25 with source -0 gives
// -0.25. The magnitude's own sign is dropped first, which matters when a negative threshold is
// passed in.
template <typename T>
T withSignOf (T magnitude, T signSource)
{
    return std::signbit (signSource) ? -std::fabs (magnitude) : std::fabs (magnitude);
}

template <typename T>
void checkElementwise (const TWKSIMD& k)
{
    // The operand order is part of the contract. When the comparison fails, as it does for equal
    // values or a NaN, b is returned: a NaN in a disappears, a NaN in b comes through, and +0
    // against -0 gives whichever stands in b.
    checkBinary<T> ("vMax", [&] (const T* a, const T* b, T* o, unsigned n) { k.vMax (a, b, o, n); },
                    [] (T a, T b) { return a > b ? a : b; });
    checkBinary<T> ("vMaxMag", [&] (const T* a, const T* b, T* o, unsigned n) { k.vMaxMag (a, b, o, n); },
                    [] (T a, T b) { const T x = std::fabs (a), y = std::fabs (b); return x > y ? x : y; });

    // With these limits the inputs fall below, between, above and, for t and hi, exactly on them.
    // The lambdas below capture the limits by reference, which is fine because each check finishes
    // before this function returns.
    const T lo = T (-0.75), hi = T (1.5), t = T (0.25), konst = T (3);
    // The lower limit is applied first and the upper one second. A NaN fails x > lo and becomes
    // lo, and if lo lay above hi the second step would win and give hi, so swapping the steps
    // would change both answers.
    checkUnary<T> ("vClip", [&] (const T* in, T* o, unsigned n) { k.vClip (in, lo, hi, o, n); },
                   [&] (T x, unsigned, unsigned) { const T y = x > lo ? x : lo; return y < hi ? y : hi; });
    checkUnary<T> ("vThreshold", [&] (const T* in, T* o, unsigned n) { k.vThreshold (in, t, o, n); },
                   [&] (T x, unsigned, unsigned) { return x >= t ? x : t; });
    // Zero gets its own run because of the signed zeros: -0 >= 0 is true, so -0 passes through
    // with its sign. A kernel built on a plain maximum could return +0 instead.
    checkUnary<T> ("vThreshold at zero", [&] (const T* in, T* o, unsigned n) { k.vThreshold (in, T (0), o, n); },
                   [&] (T x, unsigned, unsigned) { return x >= T (0) ? x : T (0); });
    checkUnary<T> ("vThreshSignedConst", [&] (const T* in, T* o, unsigned n) { k.vThreshSignedConst (in, t, konst, o, n); },
                   [&] (T x, unsigned, unsigned) { return x >= t ? konst : -konst; });
    checkUnary<T> ("vSignedThreshold", [&] (const T* in, T* o, unsigned n) { k.vSignedThreshold (in, t, o, n); },
                   [&] (T x, unsigned, unsigned) { const T m = std::fabs (x); return withSignOf (m > t ? m : t, x); });
    // No magnitude is below a negative threshold, so numbers pass through unchanged. A NaN fails m
    // > -0.25 and selects the threshold, whose sign withSignOf then replaces by that of the input.
    checkUnary<T> ("vSignedThreshold below zero", [&] (const T* in, T* o, unsigned n) { k.vSignedThreshold (in, -t, o, n); },
                   [&] (T x, unsigned, unsigned) { const T m = std::fabs (x); return withSignOf (m > -t ? m : -t, x); });
    checkUnary<T> ("vFloor", [&] (const T* in, T* o, unsigned n) { k.vFloor (in, o, n); },
                   [] (T x, unsigned, unsigned) { return std::floor (x); });
    // The part is taken towards zero, so it keeps the sign of x: -1.75 gives -0.75. Whole numbers,
    // -0 included, give +0 because x - x is +0 in the default rounding mode, and an infinity gives
    // inf - inf, which is NaN.
    checkUnary<T> ("vFrac", [&] (const T* in, T* o, unsigned n) { k.vFrac (in, o, n); },
                   [] (T x, unsigned, unsigned) { return x - std::trunc (x); });
}

TEST_P (ReductionKernels, ElementwiseKernelsMatchTheirModelsForEveryLengthAndLayout)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("ElementwiseKernelsTest.cpp");
    checkElementwise<float> (kernel());
    checkElementwise<double> (kernel());
}

template <typename T>
void checkSignSplit (const TWKSIMD& k, bool negate)
{
    struct Layout
    {
        unsigned inOffset, posOffset, negOffset;
        int inPlace; // 0 none, 1 pos is in, 2 neg is in
        const char* what;
    };
    // The input can be shared with either output but not with both, since the two outputs hold
    // different values. Each shared row needs the kernel to load an element before it stores to
    // either side.
    const Layout layouts[] = { { 0, 0, 0, 0, "aligned" },       { 1, 0, 0, 0, "in misaligned" }, { 0, 1, 0, 0, "pos misaligned" },
                               { 0, 0, 1, 0, "neg misaligned" }, { 0, 0, 0, 1, "pos is in" },     { 0, 0, 0, 2, "neg is in" } };
    for (unsigned n = 0; n <= maxLength; ++n)
    {
        const auto input = awkwardValues<T> (n, 400 + n);
        std::vector<T> expectedPos (n), expectedNeg (n);
        for (unsigned i = 0; i < n; ++i)
        {
            const T x = input[i];
            // -0 passes x >= 0 and stays on the positive side with its sign, while a NaN fails the
            // test and goes to the negative side. The side that does not receive the element gets
            // +0, whether or not negate is set.
            expectedPos[i] = x >= 0 ? x : T (0);
            expectedNeg[i] = x >= 0 ? T (0) : (negate ? -x : x);
        }
        for (const auto& layout : layouts)
        {
            TestBuffer<T> in (input, layout.inOffset), pos (n, layout.posOffset), neg (n, layout.negOffset);
            T* posPtr = layout.inPlace == 1 ? in.data() : pos.data();
            T* negPtr = layout.inPlace == 2 ? in.data() : neg.data();
            k.vSignSplit (in.data(), posPtr, negPtr, n, negate);
            // The result is read from wherever the kernel was told to write it. In a shared layout
            // that is the former input buffer, and the output buffer it stands in for was never
            // passed.
            const auto actualPos = layout.inPlace == 1 ? in.values() : pos.values();
            const auto actualNeg = layout.inPlace == 2 ? in.values() : neg.values();
            EXPECT_EQ (firstDifference (expectedPos, actualPos), -1) << typeName<T>() << " n=" << n << " " << layout.what << " negate " << negate;
            EXPECT_EQ (firstDifference (expectedNeg, actualNeg), -1) << typeName<T>() << " n=" << n << " " << layout.what << " negate " << negate;
        }
    }
}

TEST_P (ReductionKernels, SignSplitMatchesItsModelForEveryLengthAndLayout)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideKernelsTest.cpp");
    for (bool negate : { false, true })
    {
        checkSignSplit<float> (kernel(), negate);
        checkSignSplit<double> (kernel(), negate);
    }
}

template <typename T>
void checkSumDiff (const TWKSIMD& k, bool halve)
{
    struct Layout
    {
        unsigned aOffset, bOffset, sumOffset, diffOffset;
        int inPlace; // 0 none, 1 sum is a and diff is b, 2 sum is b and diff is a
        const char* what;
    };
    // In the shared rows both outputs replace both inputs, once in the same order and once
    // crossed. The kernel must hold a and b of a block in registers before storing either result,
    // or the second result would be computed from the first.
    const Layout layouts[] = { { 0, 0, 0, 0, 0, "aligned" },        { 1, 0, 0, 0, 0, "a misaligned" },
                               { 0, 1, 0, 0, 0, "b misaligned" },   { 0, 0, 1, 0, 0, "sum misaligned" },
                               { 0, 0, 0, 1, 0, "diff misaligned" }, { 0, 0, 0, 0, 1, "sum is a, diff is b" },
                               { 0, 0, 0, 0, 2, "sum is b, diff is a" }, { 1, 1, 0, 0, 1, "in place, misaligned" } };
    const T scale = halve ? T (0.5) : T (1);
    std::vector<unsigned> lengths;
    for (unsigned n = 0; n <= maxLength; ++n)
        lengths.push_back (n);
    lengths.push_back (1021);  // past every class's block, with an odd tail
    for (unsigned n : lengths)
    {
        auto a = awkwardValues<T> (n, 500 + n), b = awkwardValues<T> (n, 600 + n);
        // Subnormals, whose sums and differences DAZ and FTZ change.
        for (unsigned i = 5; i < n; i += 9)
            a[i] = std::numeric_limits<T>::denorm_min() * T (i % 7 + 1) * (i % 2 ? T (-1) : T (1));
        std::vector<T> expectedSum (n), expectedDiff (n);
        for (unsigned i = 0; i < n; ++i)
        {
            // Halving follows the addition, so the sum is rounded first, and one that overflows
            // stays infinite even if half of it would fit. Scaling the inputs beforehand would
            // give other results there and for the smallest subnormals.
            expectedSum[i] = halve ? (a[i] + b[i]) * scale : a[i] + b[i];
            expectedDiff[i] = halve ? (a[i] - b[i]) * scale : a[i] - b[i];
        }
        for (const auto& layout : layouts)
        {
            TestBuffer<T> ba (a, layout.aOffset), bb (b, layout.bOffset), sum (n, layout.sumOffset), diff (n, layout.diffOffset);
            // The two targets are chosen together: layout 1 writes the sum over a and the
            // difference over b, layout 2 the other way round. Both stay references, so the values
            // read back below come from the buffers the kernel wrote.
            TestBuffer<T>& sumTarget = layout.inPlace == 1 ? ba : layout.inPlace == 2 ? bb : sum;
            TestBuffer<T>& diffTarget = layout.inPlace == 1 ? bb : layout.inPlace == 2 ? ba : diff;
            k.vSumDiff (ba.data(), bb.data(), sumTarget.data(), diffTarget.data(), n, halve);
            EXPECT_EQ (firstDifference (expectedSum, sumTarget.values()), -1) << typeName<T>() << " n=" << n << " " << layout.what << " halve " << halve;
            EXPECT_EQ (firstDifference (expectedDiff, diffTarget.values()), -1) << typeName<T>() << " n=" << n << " " << layout.what << " halve " << halve;
        }
    }
}

TEST_P (ReductionKernels, SumDiffMatchesItsModelInPlaceAndApart)
{
    // No product feeds an addition here, because the scaling comes last. Fusing has nothing to
    // merge, so this check needs no exception for classes with fused steps.
    for (bool halve : { false, true })
    {
        checkSumDiff<float> (kernel(), halve);
        checkSumDiff<double> (kernel(), halve);
    }
}

TEST_P (ReductionKernels, SumDiffFlushesSubnormalsUnderDenormalsAreZeroAndFlushToZero)
{
    // The models run under the same modes, so blocks or a tail that ignored
    // them would differ on the subnormal inputs and results.
    vTWK_dazftzSentry sentry;
    for (bool halve : { false, true })
    {
        checkSumDiff<float> (kernel(), halve);
        checkSumDiff<double> (kernel(), halve);
    }
}

// ---------------------------------------------------------------------------
// The documented special values, each repeated over 11 elements so it meets
// both the blocks and the tail.

struct SpecialCase
{
    // One row of the table: run closes over the second operand or the limits, so kernels with
    // different signatures fit one type. input fills the whole source array and expected must
    // appear in each output element.
    const char* what;
    std::function<void (const TWKSIMD&, const double* in, double* out, unsigned n)> run;
    double input, expected;
};

TEST_P (ReductionKernels, SpecialValuesGiveTheirDocumentedResults)
{
    const double qnan = nan<double>();
    // The inner lambda copies b because it is called long after max has returned and its parameter
    // is gone. It spreads b over a vector of n elements to give the two-input kernel a second
    // array.
    auto max = [] (double b) { return [b] (const TWKSIMD& k, const double* a, double* o, unsigned n) { std::vector<double> bb (n, b); k.vMax (a, bb.data(), o, n); }; };
    auto maxMag = [] (double b) { return [b] (const TWKSIMD& k, const double* a, double* o, unsigned n) { std::vector<double> bb (n, b); k.vMaxMag (a, bb.data(), o, n); }; };
    auto clip = [] (double lo, double hi) { return [=] (const TWKSIMD& k, const double* in, double* o, unsigned n) { k.vClip (in, lo, hi, o, n); }; };
    auto signedConst = [] (const TWKSIMD& k, const double* in, double* o, unsigned n) { k.vThreshSignedConst (in, 0.0, 1.0, o, n); };
    auto signedThreshold = [] (const TWKSIMD& k, const double* in, double* o, unsigned n) { k.vSignedThreshold (in, 0.25, o, n); };
    auto floorOf = [] (const TWKSIMD& k, const double* in, double* o, unsigned n) { k.vFloor (in, o, n); };
    auto fracOf = [] (const TWKSIMD& k, const double* in, double* o, unsigned n) { k.vFrac (in, o, n); };

    // The rows with zeros, NaN and crossed limits pin down the operand order of the comparisons.
    // For limits 1 and -1, the input 0.3 is first raised to 1, then 1 < -1 fails and the upper
    // limit -1 is returned.
    const SpecialCase cases[] = {
        { "vMax of +0 and -0 gives -0", max (-0.0), 0.0, -0.0 },
        { "vMax of -0 and +0 gives +0", max (0.0), -0.0, 0.0 },
        { "vMax of NaN and 1 gives 1", max (1.0), qnan, 1.0 },
        { "vMaxMag of -3 and 2 gives 3", maxMag (2.0), -3.0, 3.0 },
        { "vMaxMag of NaN and -2 gives 2", maxMag (-2.0), qnan, 2.0 },
        { "vClip with lo above hi gives hi", clip (1.0, -1.0), 0.3, -1.0 },
        { "vClip of NaN gives lo", clip (-1.0, 1.0), qnan, -1.0 },
        { "vThreshSignedConst maps 0 to k", signedConst, 0.0, 1.0 },
        { "vThreshSignedConst maps -0 to k", signedConst, -0.0, 1.0 },
        { "vThreshSignedConst maps -0.1 to -k", signedConst, -0.1, -1.0 },
        { "vThreshSignedConst maps NaN to -k", signedConst, qnan, -1.0 },
        { "vSignedThreshold lifts 0.1 to 0.25", signedThreshold, 0.1, 0.25 },
        { "vSignedThreshold lifts -0.1 to -0.25", signedThreshold, -0.1, -0.25 },
        { "vSignedThreshold lifts -0 to -0.25", signedThreshold, -0.0, -0.25 },
        { "vSignedThreshold keeps 0.5", signedThreshold, 0.5, 0.5 },
        { "vSignedThreshold keeps -3", signedThreshold, -3.0, -3.0 },
        { "vSignedThreshold turns NaN into t", signedThreshold, qnan, 0.25 },
        { "vFloor of 1.5 gives 1", floorOf, 1.5, 1.0 },
        { "vFloor of -1.5 gives -2", floorOf, -1.5, -2.0 },
        { "vFloor of -0.5 gives -1", floorOf, -0.5, -1.0 },
        { "vFloor keeps -0", floorOf, -0.0, -0.0 },
        { "vFloor keeps infinity", floorOf, -inf<double>(), -inf<double>() },
        { "vFrac of 1.75 gives 0.75", fracOf, 1.75, 0.75 },
        { "vFrac of -1.75 gives -0.75", fracOf, -1.75, -0.75 },
        { "vFrac of -0.5 gives -0.5", fracOf, -0.5, -0.5 },
        { "vFrac of -3 gives +0", fracOf, -3.0, 0.0 },
        { "vFrac of infinity gives NaN", fracOf, inf<double>(), qnan },
    };
    constexpr unsigned n = 11;
    for (const auto& c : cases)
    {
        const std::vector<double> in (n, c.input);
        // The filler 99 is not an expected result in the table, so an element that the kernel
        // leaves unwritten fails its check.
        std::vector<double> out (n, 99.0);
        c.run (kernel(), in.data(), out.data(), n);
        // The comparison goes through sameValue because == would not do: it treats -0 and +0 as
        // equal, which several rows must tell apart, and it rejects NaN even where NaN is the
        // expected result.
        for (unsigned i = 0; i < n; ++i)
            EXPECT_TRUE (sameValue (c.expected, out[i])) << c.what << ": element " << i << " gave " << out[i];
    }
}

TEST_P (ReductionKernels, SignSplitSendsInfinityAndNegativesToTheirSides)
{
    // Five elements fill one vector of four and leave one over. The value -2 stands at index 1 and
    // again at index 4, so in a four-lane class it takes the vector path once and the tail once.
    const float in[5] = { inf<float>(), -2.0f, -0.0f, 3.0f, -2.0f };
    float pos[5], neg[5];
    kernel().vSignSplit (in, pos, neg, 5, false);
    EXPECT_TRUE (sameValue (inf<float>(), pos[0]) && sameValue (0.0f, neg[0]));
    EXPECT_TRUE (sameValue (0.0f, pos[1]) && sameValue (-2.0f, neg[1]));
    EXPECT_TRUE (sameValue (-0.0f, pos[2]) && sameValue (0.0f, neg[2])) << "-0 counts as non-negative";
    kernel().vSignSplit (in, pos, neg, 5, true);
    EXPECT_TRUE (sameValue (0.0f, pos[4]) && sameValue (2.0f, neg[4]));
}

// TEST_P just registers the test bodies; this line creates their runs, one for each kernel class
// offered by the support header.
LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (ReductionKernels);

// ---------------------------------------------------------------------------
// The SSE4.1 class's own summation orders, shown on inputs where a plain
// left-to-right sum gives another answer.

struct ExactOrderCase
{
    // plainSum records the answer of a competing order. It is compared with expected, not with the
    // kernel, and so guards the example itself: if both orders agreed, a passing row would prove
    // nothing.
    const char* what;
    float actual, expected, plainSum;
};

TEST (TWKSSE41Reductions, FloatSumsFollowTheClassBlocksNotALeftToRightSum)
{
    const TWKSSE41 k;
    const float big = 16777216.0f; // 2^24: adding 1 to it alone is lost

    // sumSq of 17 floats: the first 16 in four accumulators of four lanes, the
    // 17th square added after the horizontal sum.
    std::vector<float> sq (17, 1.0f);
    // The square is 2^24, where floats are 2 apart. Adding the accumulators one after another
    // loses the three ones in lane 0 and leaves 4 in each other lane, so the fold gives 2^24 + 12.
    // The 17th square makes a tie that rounds back to the same value.
    sq[0] = 4096.0f;
    float sumSq = 0;
    k.sumSq (sq.data(), &sumSq, 17);

    // dotProduct of 9 floats: two accumulators of four lanes, the ninth
    // product added last.
    std::vector<float> dotA (9, 1.0f), ones (9, 1.0f);
    // Lane 0 is 2^24 + 1, rounded to 2^24, and the other lanes hold 2 each, so the fold gives
    // (2^24 + 2) + 4 = 2^24 + 6. The ninth product makes 2^24 + 7, a tie that rounds to the even
    // neighbour, 2^24 + 8.
    dotA[0] = big;
    float dot = 0;
    k.dotProduct (dotA.data(), ones.data(), &dot, 9);

    // mean of 4 floats: one vector, summed (l0 + l1) + (l2 + l3).
    const float meanBlock[4] = { big, 1.0f, 1.0f, 1.0f };
    float mean4 = 0;
    k.mean (meanBlock, &mean4, 4);

    // mean of 7 floats: the tail is added onto the running sum one by one,
    // not summed apart first (which would give 2^24 + 4).
    const float meanTail[7] = { big, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
    float mean7 = 0;
    k.mean (meanTail, &mean7, 7);

    // In the last row plainSum holds the result of summing the tail apart. A left-to-right sum
    // would agree with the kernel there, so it could not tell the two orders apart.
    const ExactOrderCase cases[] = {
        { "sumSq of 4096 and sixteen ones", sumSq, 16777228.0f, 16777216.0f },
        { "dotProduct of 2^24 and eight ones", dot, 16777224.0f, 16777216.0f },
        { "mean of 2^24 and three ones", mean4, 4194304.5f, 4194304.0f },
        { "mean with a tail of three ones", mean7, big / 7.0f, (big + 4.0f) / 7.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.expected, c.actual) << c.what;
        EXPECT_NE (c.plainSum, c.expected) << c.what << ": the example should tell the orders apart";
    }
}

TEST (TWKSSE41Reductions, DoubleDotProductFoldsFourAccumulatorsBeforeTheTail)
{
    const TWKSSE41 k;
    const double big = 9007199254740992.0; // 2^53
    // Nine elements are one block of 8, made of four vectors of two lanes, and a tail of one.
    // Doubles are 2 apart from 2^53 on, so a plain sum would lose all eight ones.
    std::vector<double> a (9, 1.0), ones (9, 1.0);
    a[0] = big;
    double dot = 0, dot1 = 0, dot2 = 0;
    k.dotProduct (a.data(), ones.data(), &dot, 9);
    k.dotProduct2 (a.data(), ones.data(), ones.data(), &dot1, &dot2, 9);
    // Lanes (2^53 + 1 + 1 + 1, 4) sum to 2^53 + 4; the tail's 1 is lost in a tie.
    EXPECT_EQ (big + 4.0, dot);
    // The paired kernel must fold in the same order as the single one. Its second output
    // multiplies ones by ones, so an exact 9 shows that the large first sum has not leaked into
    // it.
    EXPECT_EQ (dot, dot1);
    EXPECT_EQ (9.0, dot2);
}
} // namespace
