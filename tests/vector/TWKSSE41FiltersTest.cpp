// The biquad cascade, decimating FIR, convolution, index sort and triangle-wave
// kernels against plain scalar models of their exact order, on every length
// from 0 to 70 and with each array pointer misaligned on its own.
#include "tests/support/KernelClassTest.h"
#include "tests/support/KernelTestSupport.h"
#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Runs the filter, sort and triangle kernels of a TWKSIMD object on seeded random input and on
// small arrays with hand-worked results. For the filters and triangle waves a template model
// computes the expected output with the grouping of additions the kernel is held to, because
// rounding makes that grouping visible in the last bits. A check function sweeps lengths,
// parameters and misalignment, and a TEST_P calls it for float and for double. Apart from the
// biquad's, the models take the lane count L, which decides where grouped work ends and the scalar
// tail begins. The sort has no model and is judged by properties of its result.
constexpr unsigned maxFilterLength = 70;

// Adds nothing to its base class; it gives the TEST_P cases and the instantiation at the end one
// suite name to share.
class FilterKernels : public KernelClassTest
{
};

// ---------------------------------------------------------------------------
// Biquad cascade

template <typename T>
void sse41BiquadModel (T* x, unsigned n, const T* coef, T* state, unsigned stages)
{
    // Samples run in the outer loop and stages in the inner one. Swapping the loops would give the
    // same bits, since a stage depends only on its own two state values and the output of the
    // stage before it.
    for (unsigned i = 0; i < n; ++i)
    {
        T v = x[i];
        for (unsigned k = 0; k < stages; ++k)
        {
            // A stage owns six coefficients and two state values. Slot 3 is never read: the
            // recursion takes the feedback terms from slots 4 and 5 as if already divided by it.
            const T* c = coef + 6 * k;
            T* s = state + 2 * k;
            const T y = c[0] * v + s[0];
            // s[0] must be updated before s[1], because it needs the s[1] left by the previous
            // sample. The brackets fix the order of rounding: the sum first, then the feedback
            // product is subtracted.
            s[0] = (c[1] * v + s[1]) - c[4] * y;
            s[1] = c[2] * v - c[5] * y;
            v = y;
        }
        // With no stages v is still the input, so the sample is written back unchanged.
        x[i] = v;
    }
}

// Draws six values per stage between -0.9 and 0.9, then overwrites slot 3 of each stage with 1,
// the normalised form the kernel is given. With no stages the vector is empty.
template <typename T>
std::vector<T> randomCoefficients (unsigned stages, unsigned seed)
{
    auto c = roundedUniformNoise<T> (6 * stages, seed, -0.9, 0.9);
    for (unsigned k = 0; k < stages; ++k)
        c[6 * k + 3] = T (1);
    return c;
}

template <typename T>
void checkSse41Biquad (const TWKSIMD& kernel)
{
    for (unsigned stages = 0; stages <= 3; ++stages)
    {
        // Coefficients and start state depend only on the stage count, so the lengths of one stage
        // count differ in their input alone. The start state is random rather than zero, so a
        // kernel that ignored the incoming state would fail from the first sample.
        const auto coef = randomCoefficients<T> (stages, 7 + stages);
        const auto startState = roundedUniformNoise<T> (2 * stages, 9 + stages);
        for (unsigned n = 0; n <= maxFilterLength; ++n)
        {
            const auto input = roundedUniformNoise<T> (n, 1000 + n);
            auto expected = input;
            auto expectedState = startState;
            sse41BiquadModel (expected.data(), n, coef.data(), expectedState.data(), stages);
            for (unsigned misaligned = 0; misaligned <= 3; ++misaligned)
            {
                // The buffers are rebuilt in each round because the kernel overwrites both samples
                // and state. Round 0 misaligns nothing, and rounds 1 to 3 move the samples, the
                // coefficients or the state.
                TestBuffer<T> x (input, misaligned == 1), c (coef, misaligned == 2), s (startState, misaligned == 3);
                kernel.vBiquadProcess (x.data(), n, c.data(), s.data(), stages);
                const std::string where = std::string (typeName<T>()) + " stages=" + std::to_string (stages) + " n=" + std::to_string (n)
                                          + " misaligned array " + std::to_string (misaligned);
                EXPECT_EQ (firstDifference (expected, x.values()), -1) << where;
                // The state is compared as well as the output, since the next block of a stream
                // would start from it.
                EXPECT_EQ (firstDifference (expectedState, s.values()), -1) << where;
            }
        }
    }
}

TEST_P (FilterKernels, BiquadRunsEverySampleThroughEveryStageInOrder)
{
    // The models round each product before adding it, while a fused multiply-add rounds once, so
    // exact equality can fail for a kernel that fuses.
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    checkSse41Biquad<double> (kernel());
    checkSse41Biquad<float> (kernel());
}

// Compares the kernel with itself, so no model of its arithmetic is needed: one call over 67
// samples must equal two calls that hand the state on.
template <typename T>
void checkBiquadSplit (const TWKSIMD& kernel)
{
    const unsigned stages = 3, n = 67;
    const auto coef = randomCoefficients<T> (stages, 3);
    const auto input = roundedUniformNoise<T> (n, 4);
    // The split takes the values 0, 5, up to 65, so the first call is empty once and the second
    // call handles between 67 and 2 samples.
    for (unsigned split = 0; split <= n; split += 5)
    {
        auto whole = input, parts = input;
        std::vector<T> wholeState (2 * stages, T (0)), partState (2 * stages, T (0));
        kernel.vBiquadProcess (whole.data(), n, coef.data(), wholeState.data(), stages);
        kernel.vBiquadProcess (parts.data(), split, coef.data(), partState.data(), stages);
        // This call continues from the partState left by the call before it; a fresh state here
        // would break the match for any split above 0.
        kernel.vBiquadProcess (parts.data() + split, n - split, coef.data(), partState.data(), stages);
        EXPECT_EQ (firstDifference (whole, parts), -1) << typeName<T>() << " split at " << split;
        EXPECT_EQ (firstDifference (wholeState, partState), -1) << typeName<T>() << " split at " << split;
    }
}

TEST_P (FilterKernels, BiquadBlockSplitAcrossCallsGivesTheSameOutput)
{
    checkBiquadSplit<double> (kernel());
    checkBiquadSplit<float> (kernel());
}

TEST_P (FilterKernels, BiquadWithNoStagesOrNoSamplesTouchesNothing)
{
    // The values are chosen so that any work would show: one stage with b0 = 2 and state 5 would
    // turn the first sample into 2 * 1 + 5 = 7.
    double x[3] = { 1, 2, 3 }, state[2] = { 5, 6 };
    const double coef[6] = { 2, 2, 2, 1, 2, 2 };
    kernel().vBiquadProcess (x, 3, coef, state, 0);
    kernel().vBiquadProcess (x, 0, coef, state, 1);
    EXPECT_EQ (std::vector<double> ({ 1, 2, 3, 5, 6 }), std::vector<double> ({ x[0], x[1], x[2], state[0], state[1] }));
}

TEST_P (FilterKernels, BiquadIdentityPassesAndOnePoleDecaysByHalves)
{
    float x[4] = { 0.3f, -7.0f, 1e-3f, 12.5f }, state[2] = { 0, 0 };
    const float identity[6] = { 1, 0, 0, 1, 0, 0 };
    kernel().vBiquadProcess (x, 4, identity, state, 1);
    EXPECT_EQ (std::vector<float> ({ 0.3f, -7.0f, 1e-3f, 12.5f, 0, 0 }), std::vector<float> ({ x[0], x[1], x[2], x[3], state[0], state[1] }));

    // The recursion is y = x + 0.5 * previous y, because the feedback coefficient -0.5 is
    // subtracted. The impulse gives 1 and leaves 0.5 in s[0], which becomes the next output and
    // leaves 0.25. Powers of two keep each step exact.
    double impulse[4] = { 1, 0, 0, 0 }, s[2] = { 0, 0 };
    const double onePole[6] = { 1, 0, 0, 1, -0.5, 0 };
    kernel().vBiquadProcess (impulse, 4, onePole, s, 1);
    EXPECT_EQ (std::vector<double> ({ 1, 0.5, 0.25, 0.125 }), std::vector<double> (impulse, impulse + 4));
}

// ---------------------------------------------------------------------------
// Decimating FIR and convolution: groups of one vector's lanes of outputs,
// blocks of the same number of taps, the pairwise lane sum, then the
// remaining taps one by one; the outputs after the last group are plain sums.

template <typename T>
std::vector<T> downsampleModel (const T* in, int factor, const T* filter, unsigned P, unsigned m, unsigned L)
{
    std::vector<T> out (m);
    // With L = 4, m = 10 and P = 11, outputs 0 to 7 are grouped and use taps 0 to 7 in blocks,
    // then taps 8 to 10 singly; outputs 8 and 9 are plain sums over all 11 taps.
    const unsigned numGrouped = m - m % L, numBlockedTaps = P - P % L;
    // The index is widened to a signed type before the multiplication; unsigned times a negative
    // factor would wrap instead of stepping backwards.
    auto at = [&] (unsigned i) { return in + static_cast<std::ptrdiff_t> (i) * factor; };
    // Continues a running sum from tap "from" onwards, so it serves both as the tail after the
    // blocked taps and, starting at 0 with a zero sum, as the whole plain output.
    auto plain = [&] (unsigned i, unsigned from, T sum) {
        for (unsigned j = from; j < P; ++j)
            sum += at (i)[j] * filter[j];
        return sum;
    };
    for (unsigned i = 0; i < m; ++i)
    {
        // Fewer taps than lanes means there is no whole block, so such outputs are plain sums even
        // inside a group.
        if (i < numGrouped && P >= L)
        {
            // Lane l collects taps l, l + L, l + 2L and so on. The lanes are added together only
            // after the last whole block, and the leftover taps are added to that total.
            std::vector<T> acc (L, T (0));
            for (unsigned t = 0; t < numBlockedTaps; t += L)
                for (unsigned l = 0; l < L; ++l)
                    acc[l] += at (i)[t + l] * filter[t + l];
            out[i] = plain (i, numBlockedTaps, pairwiseLaneSum (acc.data(), L));
        }
        else
        {
            out[i] = plain (i, 0, T (0));
        }
    }
    return out;
}

template <typename T>
void checkSse41Downsample (const TWKSIMD& kernel, unsigned L)
{
    // For four lanes, 1 to 3 taps give no whole block, 4 and 8 give only whole blocks, and 5 and
    // 11 leave some over. Zero taps must still write zeros.
    const unsigned tapCounts[] = { 0, 1, 2, 3, 4, 5, 8, 11 };
    const int factors[] = { 1, 2, 3, -2 };
    for (const int factor : factors)
    {
        for (const unsigned P : tapCounts)
        {
            const auto filter = roundedUniformNoise<T> (P, 50 + P);
            for (unsigned m = 0; m <= maxFilterLength; ++m)
            {
                // The input span the outputs read; a negative factor starts at its end.
                const unsigned span = m == 0 ? 0 : (m - 1) * static_cast<unsigned> (std::abs (factor)) + P;
                const auto in1 = roundedUniformNoise<T> (span, 60 + m), in2 = roundedUniformNoise<T> (span, 70 + m);
                // The offset of output 0, which for a negative factor reads the highest samples.
                // With m = 3, factor = -2 and P = 4 the span is 8 and start is 4, so the outputs
                // read samples 4 to 7, 2 to 5 and 0 to 3.
                const std::ptrdiff_t start = factor < 0 && m > 0 ? static_cast<std::ptrdiff_t> (m - 1) * -factor : 0;
                const auto expected1 = downsampleModel (in1.data() + start, factor, filter.data(), P, m, L);
                const auto expected2 = downsampleModel (in2.data() + start, factor, filter.data(), P, m, L);
                for (unsigned misaligned = 0; misaligned <= 5; ++misaligned)
                {
                    TestBuffer<T> b1 (in1, misaligned == 1), b2 (in2, misaligned == 2), f (filter, misaligned == 3);
                    TestBuffer<T> o1 (m, misaligned == 4), o2 (m, misaligned == 5);
                    const std::string where = std::string (typeName<T>()) + " factor=" + std::to_string (factor) + " P=" + std::to_string (P)
                                              + " m=" + std::to_string (m) + " misaligned array " + std::to_string (misaligned);
                    // An empty span is passed as a null pointer. That happens for m = 0, and also
                    // for m = 1 with no taps, where the kernel must write one zero without reading
                    // its input.
                    const T* in1Start = span == 0 ? nullptr : b1.data() + start;
                    const T* in2Start = span == 0 ? nullptr : b2.data() + start;
                    kernel.vDownsample (in1Start, factor, f.data(), P, o1.data(), m);
                    EXPECT_EQ (firstDifference (expected1, o1.values()), -1) << "vDownsample " << where;
                    // The two-channel form must give the same result for each channel as the
                    // single one, so its first output is held to the same expected1.
                    kernel.vDownsample2 (in1Start, in2Start, factor, f.data(), P, o1.data(), o2.data(), m);
                    EXPECT_EQ (firstDifference (expected1, o1.values()), -1) << "vDownsample2 first " << where;
                    EXPECT_EQ (firstDifference (expected2, o2.values()), -1) << "vDownsample2 second " << where;
                }
            }
        }
    }
}

TEST_P (FilterKernels, DownsampleGroupsOutputsAndTapsInItsOrder)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    checkSse41Downsample<float> (kernel(), lanes<float>());
    checkSse41Downsample<double> (kernel(), lanes<double>());
}

TEST_P (FilterKernels, DownsampleCopiesEverySecondSampleAndWritesZerosWithoutTaps)
{
    const float in[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const float unit[1] = { 1 };
    float out[5] = { -1, -1, -1, -1, -1 };
    kernel().vDownsample (in, 2, unit, 1, out, 5);
    EXPECT_EQ (std::vector<float> ({ 1, 3, 5, 7, 9 }), std::vector<float> (out, out + 5));
    // The buffer still holds 1, 3, 5, 7, 9 from the call above, so the zeros show that a call
    // without taps writes its outputs rather than skipping them.
    kernel().vDownsample (in, 2, unit, 0, out, 5);
    EXPECT_EQ (std::vector<float> ({ 0, 0, 0, 0, 0 }), std::vector<float> (out, out + 5));

    // Five outputs: four by the grouped scheme, the fifth a plain sum; with
    // small integers both schemes are exact and agree.
    const double ramp[13] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    // The first sum is 1 + 4 + 9 + 16 + 25 = 55. Each later output reads samples 2 larger, which
    // adds 2 * (1 + 2 + 3 + 4 + 5) = 30. The fifth reads samples 9 to 13, the end of the ramp.
    const double taps[5] = { 1, 2, 3, 4, 5 };
    double sums[5];
    kernel().vDownsample (ramp, 2, taps, 5, sums, 5);
    EXPECT_EQ (std::vector<double> ({ 55, 85, 115, 145, 175 }), std::vector<double> (sums, sums + 5));
}

template <typename T>
std::vector<T> convModel (const T* a, const T* f, int strideF, unsigned n, unsigned P, unsigned L)
{
    std::vector<T> out (n);
    const unsigned numGrouped = n - n % L, numBlockedTaps = P - P % L;
    // A stride of -1 walks down from the pointer passed in, so the caller must point f at the last
    // tap. The signed cast keeps the index from wrapping.
    auto tap = [&] (unsigned p) { return f[static_cast<std::ptrdiff_t> (p) * strideF]; };
    for (unsigned i = 0; i < n; ++i)
    {
        T sum = 0;
        unsigned from = 0;
        // No test for P >= L is needed here: with too few taps numBlockedTaps is 0, the lanes stay
        // zero and the loop below adds the taps from 0.
        if (i < numGrouped)
        {
            std::vector<T> acc (L, T (0));
            for (unsigned t = 0; t < numBlockedTaps; t += L)
                for (unsigned l = 0; l < L; ++l)
                    acc[l] += a[i + t + l] * tap (t + l);
            sum = pairwiseLaneSum (acc.data(), L);
            from = numBlockedTaps;
        }
        for (unsigned p = from; p < P; ++p)
            sum += a[i + p] * tap (p);
        out[i] = sum;
    }
    return out;
}

template <typename T>
void checkSse41Conv (const TWKSIMD& kernel, unsigned L)
{
    const unsigned tapCounts[] = { 0, 1, 2, 3, 4, 5, 9, 16 };
    for (const int strideF : { 1, -1 })
    {
        for (const unsigned P : tapCounts)
        {
            const auto filter = roundedUniformNoise<T> (P, 80 + P);
            for (unsigned n = 0; n <= maxFilterLength; ++n)
            {
                // The guard matters when n and P are both 0, where the unsigned n + P - 1 would
                // wrap to a huge length.
                const unsigned span = n == 0 ? 0 : n + P - 1;
                const auto a = roundedUniformNoise<T> (span, 90 + n);
                // For a reversed filter the start is the last tap; P > 0 is tested first so that P
                // - 1 cannot wrap.
                const std::ptrdiff_t first = strideF < 0 && P > 0 ? P - 1 : 0;
                const auto expected = convModel (a.data(), filter.data() + first, strideF, n, P, L);
                for (unsigned misaligned = 0; misaligned <= 3; ++misaligned)
                {
                    TestBuffer<T> ba (a, misaligned == 1), bf (filter, misaligned == 2), out (n, misaligned == 3);
                    // Without taps the filter pointer is null, and the n outputs must still come
                    // out as zeros.
                    kernel.vConv (ba.data(), 1, P == 0 ? nullptr : bf.data() + first, strideF, out.data(), 1, n, P);
                    EXPECT_EQ (firstDifference (expected, out.values()), -1)
                        << typeName<T>() << " strideF=" << strideF << " P=" << P << " n=" << n << " misaligned array " << misaligned;
                }
            }
        }
    }
}

TEST_P (FilterKernels, ConvolutionGroupsOutputsAndTapsInItsOrderBothWays)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    checkSse41Conv<float> (kernel(), lanes<float>());
    checkSse41Conv<double> (kernel(), lanes<double>());
}

TEST_P (FilterKernels, ConvolutionReadsTheFilterForwardsOrBackwards)
{
    // Forwards the first output is 1 * 1 + 2 * 10 = 21; backwards, starting from f + 1, it is 1 *
    // 10 + 2 * 1 = 12. The taps pair with rising samples, so it is the stride that decides whether
    // the filter is flipped.
    const float a[4] = { 1, 2, 3, 4 };
    const float f[2] = { 1, 10 };
    float out[3];
    kernel().vConv (a, 1, f, 1, out, 1, 3, 2);
    EXPECT_EQ (std::vector<float> ({ 21, 32, 43 }), std::vector<float> (out, out + 3));
    kernel().vConv (a, 1, f + 1, -1, out, 1, 3, 2);
    EXPECT_EQ (std::vector<float> ({ 12, 23, 34 }), std::vector<float> (out, out + 3));
}

// ---------------------------------------------------------------------------
// Index sort. Equal values may come in any order, so the check is that the
// indices are a permutation and their values are ordered: numbers rising or
// falling, every NaN after every number.

template <typename T>
bool orderedBefore (T x, T y, bool ascending)
{
    // Testing x first makes two NaNs equivalent, as neither comes before the other. The relation
    // then stays a strict weak order, which a bare < on NaN would not be.
    if (std::isnan (x))
        return false;
    if (std::isnan (y))
        return true;
    return ascending ? x < y : x > y;
}

// Accepts any order among ties: for the values 2, 1, 2 rising, both 1, 0, 2 and 1, 2, 0 pass. It
// returns void because ASSERT_TRUE needs that to leave early.
template <typename T>
void expectSortedIndices (const std::vector<T>& values, const std::vector<int>& idx, bool ascending, const std::string& where)
{
    std::vector<int> seen (values.size(), 0);
    for (const int i : idx)
    {
        // This must stop the function, not just record a failure, because the index is used to
        // address seen and values below.
        ASSERT_TRUE (i >= 0 && static_cast<std::size_t> (i) < values.size()) << where << ": index " << i << " out of range";
        ++seen[static_cast<std::size_t> (i)];
    }
    // Each slot must be hit exactly once; a repeated index leaves a 2 in one slot and a 0 in
    // another, and the count of ones falls short.
    EXPECT_EQ (std::count (seen.begin(), seen.end(), 1), static_cast<long> (values.size())) << where << ": not a permutation";
    // Comparing neighbours is enough, since the order is transitive. The test asks that no value
    // belongs before its predecessor, so equal neighbours pass.
    for (std::size_t k = 1; k < idx.size(); ++k)
        EXPECT_FALSE (orderedBefore (values[idx[k]], values[idx[k - 1]], ascending))
            << where << ": position " << k << " holds " << values[idx[k]] << " after " << values[idx[k - 1]];
}

template <typename T>
void checkSortIndex (const TWKSIMD& kernel, const std::vector<T>& values, const std::string& what)
{
    for (const bool ascending : { true, false })
    {
        // The two offsets are opposites, so each round shifts exactly one of the two arrays.
        for (unsigned offset = 0; offset <= 1; ++offset)
        {
            TestBuffer<T> in (values, offset);
            TestBuffer<int> idx (values.size(), 1 - offset);
            kernel.vSortIndex (in.data(), idx.data(), static_cast<unsigned> (values.size()), ascending);
            EXPECT_EQ (firstDifference (values, in.values()), -1) << what << ": the input changed";
            expectSortedIndices (values, idx.values(), ascending,
                                 what + " (" + typeName<T>() + (ascending ? ", ascending" : ", descending") + ", n=" + std::to_string (values.size()) + ")");
        }
    }
}

template <typename T>
void checkSortIndexCases (const TWKSIMD& kernel)
{
    const T qnan = std::numeric_limits<T>::quiet_NaN();
    std::mt19937 rng (17);
    for (unsigned n = 0; n <= maxFilterLength; ++n)
    {
        std::vector<T> values (n);
        // The remainder is cast to int before 4 is subtracted, giving -4 to 4; unsigned arithmetic
        // would wrap. With nine possible values, any length above 9 must contain ties.
        for (auto& v : values)
            v = static_cast<T> (static_cast<int> (rng() % 9) - 4); // many equal values
        checkSortIndex (kernel, values, "small integers");
        // Turns about a quarter of the same values into NaN, with either sign bit, so a sort that
        // orders by raw bits would put some of them at the wrong end.
        for (auto& v : values)
            if (rng() % 4 == 0)
                v = rng() % 2 ? qnan : -qnan;
        checkSortIndex (kernel, values, "with NaN");
    }

    // Lengths past the insertion-sort runs, in shapes that trouble quicksorts.
    const unsigned big = 5000;
    std::vector<T> random = roundedUniformNoise<T> (big, 5), sorted (big), reversed (big), organPipe (big), equal (big, T (1)), allNaN (big, qnan);
    for (unsigned i = 0; i < big; ++i)
    {
        sorted[i] = static_cast<T> (i);
        reversed[i] = static_cast<T> (big - i);
        // Rises from 0 to 2499, then falls from 2500 to 1, so each value from 1 to 2499 occurs
        // twice.
        organPipe[i] = static_cast<T> (i < big / 2 ? i : big - i);
    }
    auto mixed = random;
    for (unsigned i = 0; i < big; i += 3)
        mixed[i] = qnan;
    checkSortIndex (kernel, random, "random");
    checkSortIndex (kernel, sorted, "sorted");
    checkSortIndex (kernel, reversed, "reversed");
    checkSortIndex (kernel, organPipe, "organ pipe");
    checkSortIndex (kernel, equal, "all equal");
    checkSortIndex (kernel, allNaN, "all NaN");
    checkSortIndex (kernel, mixed, "every third NaN");
}

TEST_P (FilterKernels, SortIndexOrdersEveryLengthAndPutsNaNLast)
{
    checkSortIndexCases<float> (kernel());
    checkSortIndexCases<double> (kernel());
}

TEST_P (FilterKernels, SortIndexOfThreeValues)
{
    const float in[3] = { 3, 1, 2 };
    int idx[3] = { -1, -1, -1 };
    kernel().vSortIndex (in, idx, 3, true);
    EXPECT_EQ (std::vector<int> ({ 1, 2, 0 }), std::vector<int> (idx, idx + 3));
    kernel().vSortIndex (in, idx, 3, false);
    EXPECT_EQ (std::vector<int> ({ 0, 2, 1 }), std::vector<int> (idx, idx + 3));
    // A single element has only one possible index, so the 7 must be replaced by 0.
    idx[0] = 7;
    kernel().vSortIndex (in, idx, 1, true);
    EXPECT_EQ (0, idx[0]);
    kernel().vSortIndex (in, idx, 0, true);
    EXPECT_EQ (0, idx[0]);
}

TEST_P (FilterKernels, SortIndexPutsNaNAfterNumbersInBothDirections)
{
    const double qnan = std::numeric_limits<double>::quiet_NaN();
    // Falling order is not rising order reversed: that would put the NaNs first. The numbers -1,
    // 2, 5 sit at 3, 1, 4, and the order of the three NaN indices is left open.
    const double in[6] = { qnan, 2, -qnan, -1, 5, qnan };
    int idx[6];
    kernel().vSortIndex (in, idx, 6, true);
    EXPECT_EQ (std::vector<int> ({ 3, 1, 4 }), std::vector<int> (idx, idx + 3));
    kernel().vSortIndex (in, idx, 6, false);
    EXPECT_EQ (std::vector<int> ({ 4, 1, 3 }), std::vector<int> (idx, idx + 3));
    for (int k = 3; k < 6; ++k)
        EXPECT_TRUE (std::isnan (in[idx[k]])) << "position " << k;
}

// ---------------------------------------------------------------------------
// Triangle waves

template <typename T>
std::vector<T> triangleInputs (std::size_t n, unsigned seed)
{
    // Points where rounding to the nearest integer is delicate: signed zeros, exact halves and
    // their neighbours one step nearer zero, infinity, NaN, and 1e7, which is so large that a
    // float has no fraction bits left there.
    const T specials[] = { T (0), -T (0), T (0.5), T (-0.5), T (0.25), T (-0.25), T (3), T (2.5), T (-2.5),
                           std::nextafter (T (0.5), T (0)), std::nextafter (T (-0.5), T (0)), std::nextafter (T (2.5), T (0)),
                           std::nextafter (T (-1.5), T (0)), T (1e7), std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN() };
    auto v = roundedUniformNoise<T> (n, seed, -4.0, 4.0);
    std::mt19937 rng (seed + 3);
    for (auto& x : v)
        if (rng() % 2 == 0)
            x = specials[rng() % (sizeof (specials) / sizeof (specials[0]))];
    return v;
}

// The model is told for each element whether it falls in a whole vector block or in the tail of n
// % L elements, because a kernel may round the two differently.
template <typename T>
void checkTriangle (const char* name, const std::function<void (const T*, T*, unsigned)>& run, const std::function<T (T, bool inBlock)>& model, unsigned L)
{
    for (unsigned n = 0; n <= maxFilterLength; ++n)
    {
        const auto input = triangleInputs<T> (n, 700 + n);
        const unsigned numBlocked = n - n % L;
        std::vector<T> expected (n);
        for (unsigned i = 0; i < n; ++i)
            expected[i] = model (input[i], i < numBlocked);
        expectUnaryKernelGives (name, input, expected, run);
    }
}

template <typename T>
void checkTriangles (const TWKSIMD& kernel, unsigned L)
{
    // Neither number is exact in binary, so the products round and the order of multiplication can
    // show in the result.
    const T amp = T (0.8), freq = T (1.3);
    checkTriangle<T> ("vTri", [&] (const T* in, T* out, unsigned n) { kernel.vTri (in, amp, freq, out, n); },
                      [&] (T x, bool) { const T h = x * freq; return (amp + amp) * std::fabs (h - std::nearbyint (h)); }, L);
    checkTriangle<T> ("vTriNorm", [&] (const T* in, T* out, unsigned n) { kernel.vTriNorm (in, out, n); },
                      [] (T x, bool inBlock) {
                          if (inBlock)
                          {
                              // Block form, rounding by floor (x + 0.5). For the largest float
                              // below 0.5 the addition rounds up to 1, so d becomes -0.5 and the
                              // result is 1.
                              const T d = x - std::floor (x + T (0.5));
                              return std::fabs (d + d);
                          }
                          // Tail form, rounding halves away from zero by adding just under 0.5
                          // with the sign of x and truncating. For the largest float below 0.5
                          // this gives r = 0 and a result just under 1, unlike the block form, so
                          // the two cannot be swapped.
                          const T r = std::trunc (x + std::copysign (std::nextafter (T (0.5), T (0)), x));
                          const T e = r - x;
                          return std::fabs (e + e);
                      },
                      L);
}

TEST_P (FilterKernels, TriangleWavesMatchTheirBlockAndTailForms)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("ElementwiseKernelsTest.cpp");
    checkTriangles<float> (kernel(), lanes<float>());
    checkTriangles<double> (kernel(), lanes<double>());
}

TEST_P (FilterKernels, TriangleWavesHitTheirDocumentedPoints)
{
    // With amplitude and frequency 1 the wave is twice the distance to the nearest integer: 0.75
    // is 0.25 away from 1 and gives 0.5. At 0.5 either neighbour is equally far, so the tie rule
    // does not matter.
    const double x[6] = { 0, 0.25, 0.5, 0.75, 1, -0.25 };
    double tri[6];
    kernel().vTri (x, 1.0, 1.0, tri, 6);
    EXPECT_EQ (std::vector<double> ({ 0, 0.5, 1, 0.5, 0, 0.5 }), std::vector<double> (tri, tri + 6));

    const float y[4] = { 0.5f, -0.5f, 0.25f, 3.0f };
    float norm[4];
    kernel().vTriNorm (y, norm, 4);
    EXPECT_EQ (std::vector<float> ({ 1, 1, 0.5f, 0 }), std::vector<float> (norm, norm + 4));
    kernel().vTriNorm (y, norm, 3); // tail only
    EXPECT_EQ (std::vector<float> ({ 1, 1, 0.5f }), std::vector<float> (norm, norm + 3));
}

// googletest runs TEST_P bodies only for the parameters a suite is instantiated with, so the cases
// above depend on this line.
LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (FilterKernels);
} // namespace
