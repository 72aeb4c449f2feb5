/*
 * Checks the vDSP calls that fill or rearrange one array: clear, ramp, reversal, integer fill and
 * the Hann window. The in-place operations that exist in both precisions are rows of a table that
 * pairs a call with a function for the expected element, and one typed test runs the rows over
 * strides and lengths. Separate tests cover the integer fill, a ramp with an infinite step and the
 * window's flags.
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
class VDSPFill : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPFill, FloatTypes);

// An operation that writes (or rearranges) one strided array in place.
template <typename T>
struct FillCase
{
    const char* name;
    std::function<void (T* c, vDSP_Stride ic, vDSP_Length n)> run;
    // Element i after the call, given the element values before it.
    std::function<T (const std::vector<T>& before, vDSP_Length i)> expected;
};

// The ramp's lambdas capture by value because they outlive this function's locals. Its start and
// step are exact in binary, so start + i · step has no rounding for the lengths used here: element
// 8 is -2.5 + 3 = 0.5.
template <typename T>
std::vector<FillCase<T>> fillCases()
{
    const T start = T (-2.5), step = T (0.375);

    return {
        { "vclr", [] (T* c, vDSP_Stride ic, vDSP_Length n) { STRIDED_TWIN (T, vDSP_vclr) (c, ic, n); },
          [] (const std::vector<T>&, vDSP_Length) { return T (0); } },
        { "vramp", [=] (T* c, vDSP_Stride ic, vDSP_Length n) { STRIDED_TWIN (T, vDSP_vramp) (&start, &step, c, ic, n); },
          [=] (const std::vector<T>&, vDSP_Length i) { return i == 0 ? start : start + T (i) * step; } },
        { "vrvrs", [] (T* c, vDSP_Stride ic, vDSP_Length n) { STRIDED_TWIN (T, vDSP_vrvrs) (c, ic, n); },
          [] (const std::vector<T>& before, vDSP_Length i) { return before[before.size() - 1 - i]; } },
    };
}
} // namespace

TYPED_TEST (VDSPFill, EveryFillMatchesItsDefinitionAlongAnyStride)
{
    using T = TypeParam;

    for (const auto& row : fillCases<T>())
    {
        for (vDSP_Stride stride : { 1, 2, -1, -3 })
        {
            for (vDSP_Length n : { 0, 1, 2, 7, 8, 33 })
            {
                Array<T> c (n, stride, strided::sentinel<T>());
                std::vector<T> before;
                // Records each value as it is stored, because the call overwrites the array and a
                // reversal is defined by the old contents: with n = 7, element 0 must become
                // before[6].
                for (vDSP_Length i = 0; i < n; ++i)
                    before.push_back (c[i] = strided::sampleValue<T> (0, i) - T (0.0625) * T (i));

                row.run (c.first(), stride, n);

                const auto where = std::string (row.name) + ", stride " + std::to_string (stride) + ", n " + std::to_string (n);
                for (vDSP_Length i = 0; i < n; ++i)
                    EXPECT_TRUE (strided::sameValue (row.expected (before, i), c[i])) << where << ", element " << i;
                EXPECT_TRUE (c.untouchedOffStride()) << where;
            }
        }
    }
}

// The value goes in by address, as vDSP takes its scalars, and the fill must leave the storage
// between elements alone.
TEST (VDSPFill, IntegerFillAlongAnyStride)
{
    for (vDSP_Stride stride : { 1, 3, -2 })
    {
        for (vDSP_Length n : strided::counts())
        {
            Array<int> c (n, stride, strided::sentinel<int>());
            const int value = -7;
            vDSP_vfilli (&value, c.first(), stride, n);
            for (vDSP_Length i = 0; i < n; ++i)
                EXPECT_EQ (c[i], value);
            EXPECT_TRUE (c.untouchedOffStride()) << "stride " << stride << ", n " << n;
        }
    }
}

// The first element has to be the start itself: computed as start + 0 · step, an infinite step
// would give NaN. In the double case the second element is -1 + infinity, which is infinity and so
// equals the step.
TEST (VDSPFill, RampStartsExactlyAtItsStartEvenWithAnInfiniteStep)
{
    const float start = 0.25f, infiniteStep = std::numeric_limits<float>::infinity();
    float one[1] = { -1.0f };
    vDSP_vramp (&start, &infiniteStep, one, 1, 1);
    EXPECT_EQ (one[0], start);

    const double startD = -1.0, stepD = std::numeric_limits<double>::infinity();
    double two[2] = {};
    vDSP_vrampD (&startD, &stepD, two, 1, 2);
    EXPECT_EQ (two[0], startD);
    EXPECT_EQ (two[1], stepD);

    // A linear space 0..1 over five points: step 1/4 is exact.
    const float zero = 0.0f, quarter = 0.25f;
    float five[5];
    vDSP_vramp (&zero, &quarter, five, 1, 5);
    EXPECT_EQ (std::vector<float> (five, five + 5), (std::vector<float> { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }));
}

TYPED_TEST (VDSPFill, HannWindowIsPeriodicWithItsFlags)
{
    using T = TypeParam;
    const double sqrtTwoThirds = std::sqrt (2.0 / 3.0);

    struct Row
    {
        vDSP_Length n;
        int flags;
        std::vector<double> expected;
    };
    const Row rows[] = {
        { 0, vDSP_HANN_DENORM, {} },
        { 1, vDSP_HANN_DENORM, { 0.0 } },
        { 4, vDSP_HANN_DENORM, { 0.0, 0.5, 1.0, 0.5 } },
        { 4, vDSP_HANN_NORM, { 0.0, sqrtTwoThirds, 2 * sqrtTwoThirds, sqrtTwoThirds } },
        { 5, vDSP_HALF_WINDOW, { 0.0, 0.5 * (1 - std::cos (2 * M_PI / 5)), 0.5 * (1 - std::cos (4 * M_PI / 5)) } },
    };

    for (const auto& row : rows)
    {
        // One element more than n, so a write just past the window shows up.
        std::vector<T> w (row.n + 1, strided::sentinel<T>());
        STRIDED_TWIN (T, vDSP_hann_window) (w.data(), row.n, row.flags);

        for (std::size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_NEAR (w[i], row.expected[i], 1e-6) << "n " << row.n << ", flags " << row.flags << ", point " << i;
        // For the half window this range also covers the rest of the full length: points 3, 4 and
        // 5 must keep the sentinel.
        for (std::size_t i = row.expected.size(); i < w.size(); ++i)
            EXPECT_EQ (w[i], strided::sentinel<T>()) << "n " << row.n << ", flags " << row.flags << ": wrote point " << i;
    }
}
