/*
 * Holds elementwise vDSP arithmetic to plain scalar formulas in float and double. A table pairs
 * calls with references; strided::checkMap fills the inputs, runs a call over the stride layouts
 * and counts, and compares the results, sign of zero included. Smaller tests pin what the table
 * leaves open: integer wraparound, argument order, exact crossfade ends and a scalar stored in the
 * output array.
 */
#include "platform/accelerate/vDSP.h"
#include "StridedArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using strided::MapCase;

namespace
{
template <typename T>
class VDSPArithmetic : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPArithmetic, FloatTypes);

template <typename T>
std::vector<MapCase<T>> arithmeticCases()
{
    // These are exact in binary, as are the samples (multiples of 1/8), so sums and products don't
    // round and a fused multiply-add matches the reference too. Only the divisions round.
    const T s = T (1.5), m = T (-0.625), addend = T (0.25), t = T (0.375), divisor = T (-3);

    // The lambdas capture scalars by value, so the &s or &m they pass points into the row itself
    // and outlives this function. The vneg row needs a true sign flip: sample 12 of the first
    // input is +0 and must become −0, which 0 − x would not give.
    return {
        { "vadd", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vadd) (a, ia, b, ib, c, ic, n); },
          [] (T x, T y, T) { return x + y; } },
        { "vasm", [s] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vasm) (a, ia, b, ib, &s, c, ic, n); },
          [s] (T x, T y, T) { return (x + y) * s; } },
        { "vsmsa", [m, addend] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vsmsa) (a, ia, &m, &addend, c, ic, n); },
          [m, addend] (T x, T, T) { return x * m + addend; } },
        { "vmsb", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vmsb) (a, ia, b, ib, d, id, c, ic, n); },
          [] (T x, T y, T z) { return x * y - z; } },
        // The divisor comes first: the harness's second input divides its first.
        { "vdiv", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vdiv) (b, ib, a, ia, c, ic, n); },
          [] (T x, T y, T) { return x / y; } },
        { "vsdiv", [divisor] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vsdiv) (a, ia, &divisor, c, ic, n); },
          [divisor] (T x, T, T) { return x / divisor; } },
        { "vneg", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vneg) (a, ia, c, ic, n); },
          [] (T x, T, T) { return -x; } },
        { "vabs", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vabs) (a, ia, c, ic, n); },
          [] (T x, T, T) { return std::fabs (x); } },
        { "vintb", [t] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vintb) (a, ia, b, ib, &t, c, ic, n); },
          [t] (T x, T y, T) { return x + t * (y - x); } },
    };
}
} // namespace

TYPED_TEST (VDSPArithmetic, EveryOperationMatchesItsFormulaAlongAnyStrideAndInPlace)
{
    for (const auto& row : arithmeticCases<TypeParam>())
        strided::checkMap (row);
}

TEST (VDSPArithmetic, IntegerAddWrapsAroundAlongAnyStrideAndInPlace)
{
    // The reference adds as unsigned because signed overflow is undefined in C++.
    MapCase<int> row { "vaddi", [] (STRIDED_MAP_ARGS (int, int)) { vDSP_vaddi (a, ia, b, ib, c, ic, n); },
                       [] (int x, int y, int) { return static_cast<int> (static_cast<unsigned> (x) + static_cast<unsigned> (y)); },
                       [] (int input, vDSP_Length i) { return input == 0 && i == 1 ? std::numeric_limits<int>::max() : static_cast<int> (i * 3) - input * 7; } };
    strided::checkMap (row);

    const int a[2] = { std::numeric_limits<int>::max(), -5 }, b[2] = { 1, 3 };
    int c[2] = {};
    vDSP_vaddi (a, 1, b, 1, c, 1, 2);
    EXPECT_EQ (c[0], std::numeric_limits<int>::min());
    EXPECT_EQ (c[1], -2);
}

TEST (VDSPArithmetic, DivisionTakesTheDivisorFirstAndCrossfadeEndsAtItsOperands)
{
    // 2 / 4 gives 0.5; swapped operands would give 2.
    const float divisor[1] = { 4.0f }, dividend[1] = { 2.0f };
    float quotient[1] = {};
    vDSP_vdiv (divisor, 1, dividend, 1, quotient, 1, 1);
    EXPECT_EQ (quotient[0], 0.5f);

    // −0.2 and 0.7 have no exact binary form, so strict equality at t = 0 and t = 1 leaves no room
    // for a rounding error at the ends.
    const double a[2] = { 1.0, -0.2 }, b[2] = { 3.0, 0.7 };
    double out[2] = {};
    for (double t : { 0.0, 1.0 })
    {
        vDSP_vintbD (a, 1, b, 1, &t, out, 1, 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (out[i], t == 0.0 ? a[i] : b[i]) << "t " << t;
    }
}

TEST (VDSPArithmetic, ScalarsAreReadBeforeTheOutputIsWritten)
{
    // The multiplier lives in the output array itself: every element must use
    // its value from before the call.
    float x[3] = { 2.0f, 3.0f, 4.0f };
    const float addend = 1.0f;
    // With the multiplier held at 2 the second element is 3 × 2 + 1 = 7; rereading x[0] after it
    // became 5 would give 16.
    vDSP_vsmsa (x, 1, &x[0], &addend, x, 1, 3);
    EXPECT_EQ (x[0], 5.0f);
    EXPECT_EQ (x[1], 7.0f);
    EXPECT_EQ (x[2], 9.0f);
}
