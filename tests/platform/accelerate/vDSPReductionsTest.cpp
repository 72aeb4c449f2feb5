/*
 * Checks vector reductions (extremes, sums, means, root mean squares) against plain reference
 * loops. A table pairs a call with a reference that sees the elements in visit order, and one
 * typed test drives the table over strides and counts for float and double. A reference counts its
 * index in visited elements, so the test multiplies it by the stride before comparing. Further
 * tests take on the running and sliding sums, and pin down ties, empty input, NaN and rounding
 * with small hand-worked inputs.
 */
#include "platform/accelerate/vDSP.h"
#include "StridedArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using strided::Array;

namespace
{
template <typename T>
class VDSPReductions : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPReductions, FloatTypes);

template <typename T>
struct Reduction
{
    T value;
    vDSP_Length index;
};

template <typename T>
struct ReductionCase
{
    const char* name;
    // Decides whether the test hands over an index pointer and compares the index; where false,
    // the reference's index goes unread.
    bool hasIndex;
    // Calls the function; index is null for the forms without one.
    std::function<void (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n)> run;
    // The result from the elements in visit order (index in elements visited).
    std::function<Reduction<T> (const std::vector<T>& x)> reference;
};

// First extreme met in visit order; a NaN ends the walk.
template <typename T>
Reduction<T> firstExtreme (const std::vector<T>& x, T empty, std::function<T (T)> key, std::function<bool (T, T)> better)
{
    // Without elements the caller's empty value stands with index 0, and x[0] below is not read.
    if (x.empty())
        return { empty, 0 };
    // The key is what gets compared and returned, so the magnitude forms yield 3 for an element of
    // -3. A leading NaN stops the loop before its first round, with index 0.
    Reduction<T> best { key (x[0]), 0 };
    // The comparisons passed in are strict, so an equal later value does not replace the first.
    // With {1, NaN, 5}, NaN is stored with index 1 and the walk ends before the 5.
    for (vDSP_Length i = 0; i < x.size() && ! std::isnan (best.value); ++i)
        if (std::isnan (key (x[i])) || better (key (x[i]), best.value))
            best = { key (x[i]), i };
    return best;
}

// Index order in a double accumulator, rounded once.
template <typename T>
double sumInIndexOrder (const std::vector<T>& x, bool squares)
{
    // Float elements widen before squaring, which keeps their squares exact.
    double sum = 0;
    for (T v : x)
        sum += squares ? double (v) * double (v) : double (v);
    return sum;
}

template <typename T>
std::vector<ReductionCase<T>> reductionCases()
{
    const T inf = std::numeric_limits<T>::infinity();
    auto identity = [] (T v) { return v; };
    auto magnitude = [] (T v) { return std::fabs (v); };
    auto greater = [] (T v, T best) { return v > best; };
    auto less = [] (T v, T best) { return v < best; };

    // The rows outlive this call, so the references capture inf and the helper lambdas by copy.
    return {
        { "maxv", false, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length*, vDSP_Length n) { STRIDED_TWIN (T, vDSP_maxv) (a, ia, c, n); },
          [=] (const std::vector<T>& x) { return firstExtreme<T> (x, -inf, identity, greater); } },
        { "maxvi", true, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n) { STRIDED_TWIN (T, vDSP_maxvi) (a, ia, c, index, n); },
          [=] (const std::vector<T>& x) { return firstExtreme<T> (x, -inf, identity, greater); } },
        { "minv", false, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length*, vDSP_Length n) { STRIDED_TWIN (T, vDSP_minv) (a, ia, c, n); },
          [=] (const std::vector<T>& x) { return firstExtreme<T> (x, inf, identity, less); } },
        { "minvi", true, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n) { STRIDED_TWIN (T, vDSP_minvi) (a, ia, c, index, n); },
          [=] (const std::vector<T>& x) { return firstExtreme<T> (x, inf, identity, less); } },
        { "maxmgv", false, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length*, vDSP_Length n) { STRIDED_TWIN (T, vDSP_maxmgv) (a, ia, c, n); },
          [=] (const std::vector<T>& x) { return firstExtreme<T> (x, T (0), magnitude, greater); } },
        { "maxmgvi", true, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n) { STRIDED_TWIN (T, vDSP_maxmgvi) (a, ia, c, index, n); },
          [=] (const std::vector<T>& x) { return firstExtreme<T> (x, T (0), magnitude, greater); } },
        { "sve", false, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length*, vDSP_Length n) { STRIDED_TWIN (T, vDSP_sve) (a, ia, c, n); },
          [] (const std::vector<T>& x) { return Reduction<T> { T (sumInIndexOrder (x, false)), 0 }; } },
        { "meanv", false, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length*, vDSP_Length n) { STRIDED_TWIN (T, vDSP_meanv) (a, ia, c, n); },
          [] (const std::vector<T>& x) { return Reduction<T> { x.empty() ? T (0) : T (sumInIndexOrder (x, false) / double (x.size())), 0 }; } },
        { "rmsqv", false, [] (const T* a, vDSP_Stride ia, T* c, vDSP_Length*, vDSP_Length n) { STRIDED_TWIN (T, vDSP_rmsqv) (a, ia, c, n); },
          [] (const std::vector<T>& x) { return Reduction<T> { x.empty() ? T (0) : T (std::sqrt (sumInIndexOrder (x, true) / double (x.size()))), 0 }; } },
    };
}

// Inputs with repeated extremes (ties), signs and a spread of magnitudes.
template <typename T>
T tiedSample (vDSP_Length i)
{
    // The scale alternates over a pattern of 7, so the sequence repeats after 14. The maximum 3
    // comes first at 2 and again at 12, the minimum -3 at 4 and again at 8; in magnitude, 2
    // already ties with 4.
    static const T pattern[] = { T (0.5), T (-3), T (3), T (1.25), T (-3), T (3), T (-0.1) };
    return pattern[i % 7] * (i % 2 == 0 ? T (1) : T (1.0 / 3.0));
}
} // namespace

TYPED_TEST (VDSPReductions, EveryReductionMatchesItsDefinitionAlongAnyStride)
{
    using T = TypeParam;

    for (const auto& row : reductionCases<T>())
    {
        for (vDSP_Stride stride : { 1, 3, -1, -2 })
        {
            for (vDSP_Length n : strided::counts())
            {
                Array<T> a (n, stride, strided::sentinel<T>());
                std::vector<T> visited;
                for (vDSP_Length i = 0; i < n; ++i)
                    visited.push_back (a[i] = tiedSample<T> (i));

                const auto expected = row.reference (visited);
                // Set afresh for each run, so a result or index that is not written cannot pass on
                // a leftover from the run before.
                T value = strided::sentinel<T>();
                vDSP_Length index = 12345;
                row.run (a.first(), stride, &value, row.hasIndex ? &index : nullptr, n);

                const auto where = std::string (row.name) + ", stride " + std::to_string (stride) + ", n " + std::to_string (n);
                EXPECT_TRUE (strided::sameValue (expected.value, value)) << where << ": expected " << expected.value << ", got " << value;
                if (row.hasIndex)
                {
                    // The index is expected as an offset in memory elements: visited element 2
                    // becomes 6 at stride 3 and -4 at stride -2, the latter wrapped into the
                    // unsigned type.
                    EXPECT_EQ (index, static_cast<vDSP_Length> (static_cast<vDSP_Stride> (expected.index) * stride)) << where;
                }
                EXPECT_TRUE (a.untouchedOffStride()) << where;
            }
        }
    }
}

TEST (VDSPReductions, IndexedExtremesKeepTheFirstTieMetInEitherDirection)
{
    // The 3s at positions 1 and 2 tie. Backwards the visit order is 2, 3, 3, 1, so x[2] is met
    // first, one step below the start.
    const float x[4] = { 1, 3, 3, 2 };
    float value = 0;
    vDSP_Length index = 99;

    vDSP_maxvi (x, 1, &value, &index, 4);
    EXPECT_EQ (value, 3.0f);
    EXPECT_EQ (index, 1u);

    // Walking backwards from the last element reports a negative offset.
    vDSP_maxvi (x + 3, -1, &value, &index, 4);
    EXPECT_EQ (value, 3.0f);
    EXPECT_EQ (static_cast<vDSP_Stride> (index), -1);
    // The unsigned addition wraps round, so 3 plus the stored -1 gives 2, the position in x.
    EXPECT_EQ (static_cast<int> (3 + index), 2);

    const double y[3] = { 2, 1, 1 };
    double minimum = 0;
    vDSP_minviD (y, 1, &minimum, &index, 3);
    EXPECT_EQ (minimum, 1.0);
    EXPECT_EQ (index, 1u);
}

TEST (VDSPReductions, EmptyInputsGiveTheDocumentedValuesAndIndexZero)
{
    float value = 7;
    vDSP_Length index = 99;

    vDSP_maxvi (nullptr, 1, &value, &index, 0);
    EXPECT_EQ (value, -std::numeric_limits<float>::infinity());
    EXPECT_EQ (index, 0u);
    // The call before left 0 here, which would hide a missing write by the next one.
    index = 99;
    vDSP_minvi (nullptr, 1, &value, &index, 0);
    EXPECT_EQ (value, std::numeric_limits<float>::infinity());
    EXPECT_EQ (index, 0u);
    index = 99;
    vDSP_maxmgvi (nullptr, 1, &value, &index, 0);
    EXPECT_EQ (value, 0.0f);
    EXPECT_EQ (index, 0u);

    // For meanv and rmsqv the expected 0 rules out a plain division by the count, since 0 / 0 is
    // NaN.
    for (auto function : { vDSP_sve, vDSP_meanv, vDSP_rmsqv })
    {
        value = 7;
        function (nullptr, 1, &value, 0);
        EXPECT_EQ (value, 0.0f);
    }
}

TEST (VDSPReductions, ANaNElementWinsTheExtremeWithItsIndex)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The 5 would win an ordinary maximum and the 1 an ordinary minimum; both searches must report
    // the NaN at 1 instead, not the later one at 3.
    const float x[4] = { 1, nan, 5, nan };
    float value = 0;
    vDSP_Length index = 99;

    vDSP_maxvi (x, 1, &value, &index, 4);
    EXPECT_TRUE (std::isnan (value));
    EXPECT_EQ (index, 1u);
    vDSP_minvi (x, 1, &value, &index, 4);
    EXPECT_TRUE (std::isnan (value));
    EXPECT_EQ (index, 1u);
    vDSP_maxmgv (x, 1, &value, 4);
    EXPECT_TRUE (std::isnan (value));

    const double first[2] = { std::numeric_limits<double>::quiet_NaN(), 1.0 };
    double valueD = 0;
    vDSP_maxvD (first, 1, &valueD, 2);
    EXPECT_TRUE (std::isnan (valueD));
}

TEST (VDSPReductions, SumsAddInIndexOrderWithFloatsInADoubleAccumulator)
{
    // In float arithmetic 1e8 + 1 rounds back to 1e8; the double accumulator
    // keeps the 1.
    const float floats[3] = { 1e8f, 1.0f, -1e8f };
    float sum = 0, mean = 0;
    vDSP_sve (floats, 1, &sum, 3);
    vDSP_meanv (floats, 1, &mean, 3);
    EXPECT_EQ (sum, 1.0f);
    EXPECT_EQ (mean, static_cast<float> (1.0 / 3.0));

    // In index order 1e17 + 1 is lost and the final 1 survives.
    const double doubles[4] = { 1e17, 1.0, -1e17, 1.0 };
    double sumD = 0;
    // Neighbouring doubles near 1e17 lie 16 apart, so the partial sums are 1e17, 1e17, 0, 1.
    // Summing alternate elements in two lanes would give 2, and summing neighbours in pairs 0.
    vDSP_sveD (doubles, 1, &sumD, 4);
    EXPECT_EQ (sumD, 1.0);

    const float pair[2] = { 3.0f, 4.0f };
    float rms = 0;
    vDSP_rmsqv (pair, 1, &rms, 2);
    EXPECT_EQ (rms, static_cast<float> (std::sqrt (12.5)));
}

TYPED_TEST (VDSPReductions, RunningAndSlidingSumsAlongAnyStrideAndInPlace)
{
    using T = TypeParam;
    const T scale = T (0.5);

    for (const auto& layout : strided::layouts())
    {
        for (vDSP_Length n : strided::counts())
        {
            for (vDSP_Length window : { 0, 1, 3 })
            {
                // The last window starts at element n - 1 and reaches window - 1 further: n 7 with
                // window 3 needs 9 inputs. Window 0 is kept apart because window - 1 would wrap in
                // the unsigned type.
                const vDSP_Length numInputs = n + (window > 0 ? window - 1 : 0);
                Array<T> a (numInputs, layout.a, strided::sentinel<T>());
                for (vDSP_Length i = 0; i < numInputs; ++i)
                    a[i] = strided::sampleValue<T> (0, i);

                std::vector<T> running (n), sliding (n);
                T runningSum = 0;
                for (vDSP_Length i = 0; i < n; ++i)
                {
                    // Element 0 stays out, so running[0] is 0 and a[1] is the first value added.
                    // This sum is kept in T, while the window sum below is a double converted at
                    // the end.
                    if (i > 0)
                        runningSum = runningSum + scale * a[i];
                    running[i] = runningSum;

                    double windowSum = 0;
                    for (vDSP_Length k = 0; k < window; ++k)
                        windowSum += double (a[i + k]);
                    sliding[i] = T (windowSum);
                }

                const auto where = strided::describe (layout, n) + ", window " + std::to_string (window);
                // An in-place vrsum overwrites its input, and the sliding sums still need the
                // original values, so it works on a copy.
                Array<T> copy = a;
                Array<T> c (n, layout.c, strided::sentinel<T>());
                auto& runningOut = layout.inPlace ? copy : c;
                STRIDED_TWIN (T, vDSP_vrsum) (copy.first(), copy.stride(), &scale, runningOut.first(), runningOut.stride(), n);
                for (vDSP_Length i = 0; i < n; ++i)
                    EXPECT_TRUE (strided::sameValue (running[i], runningOut[i])) << "vrsum, " << where << ", element " << i;
                EXPECT_TRUE (runningOut.untouchedOffStride()) << "vrsum, " << where;

                // Sliding sums of small multiples of 1/8 are exact whatever the
                // order, so the running window must match the direct sums.
                Array<T> c2 (n, layout.c, strided::sentinel<T>());
                auto& slidingOut = layout.inPlace ? a : c2;
                STRIDED_TWIN (T, vDSP_vswsum) (a.first(), a.stride(), slidingOut.first(), slidingOut.stride(), n, window);
                for (vDSP_Length i = 0; i < n; ++i)
                    EXPECT_TRUE (strided::sameValue (sliding[i], slidingOut[i])) << "vswsum, " << where << ", element " << i;
                EXPECT_TRUE (slidingOut.untouchedOffStride()) << "vswsum, " << where;
            }
        }
    }
}

TEST (VDSPReductions, RunningSumLeavesTheFirstElementOut)
{
    float x[3] = { 5, 1, 2 };
    const float one = 1;
    // The output lies over the input: 0 replaces the 5, then come 0 + 1 and 1 + 2, so an element
    // must be read before its place is stored to.
    vDSP_vrsum (x, 1, &one, x, 1, 3);
    EXPECT_EQ (x[0], 0.0f);
    EXPECT_EQ (x[1], 1.0f);
    EXPECT_EQ (x[2], 3.0f);
}
