/*
 * Tests conversions between integers, float and double, plus the fractional part.
 * strided::checkMap covers ordinary values along the strides; it skips the in-place layouts when
 * input and output types differ, so only vfrac runs in place. Separate tests cover what a plain
 * cast can't serve as reference for: values beyond the integer range, infinities and NaN, and
 * rounding while the processor is set to another mode. That last test changes the floating-point
 * environment and must restore it.
 */
#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vForce.h"
#include "StridedArrays.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

using strided::MapCase;

namespace
{
template <typename T>
class VDSPConversion : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPConversion, FloatTypes);

// The sample inputs stay well inside 16 bits, so these plain references hold;
// the range ends are tested on their own below. nearbyint rounds halves to
// even in the default rounding mode.
template <typename T, typename Int>
MapCase<T, Int> toInteger (const char* name, typename MapCase<T, Int>::Run run, bool rounded)
{
    // The first input's samples include exact halves: 1.5 truncates to 1 and rounds to 2, while
    // −4.5 gives −4 both ways. The final argument must agree with the function that run calls.
    return { name, run, [rounded] (T x, T, T) { return static_cast<Int> (rounded ? std::nearbyint (x) : std::trunc (x)); } };
}
} // namespace

TYPED_TEST (VDSPConversion, EveryConversionMatchesItsDefinitionAlongAnyStride)
{
    using T = TypeParam;

    // The inputs pass 2^24, beyond which float can't hold every integer: 17 × 1000003 = 17000051
    // is odd and has to round in float, while double holds it exactly.
    strided::checkMap (MapCase<int, T> { "vflt32", [] (STRIDED_MAP_ARGS (int, T)) { STRIDED_TWIN (T, vDSP_vflt32) (a, ia, c, ic, n); },
                                         [] (int x, int, int) { return static_cast<T> (x); },
                                         [] (int input, vDSP_Length i) { return static_cast<int> (i * 1000003) - 7 * input; } });

    strided::checkMap (toInteger<T, int> ("vfix32", [] (STRIDED_MAP_ARGS (T, int)) { STRIDED_TWIN (T, vDSP_vfix32) (a, ia, c, ic, n); }, false));
    strided::checkMap (toInteger<T, int> ("vfixr32", [] (STRIDED_MAP_ARGS (T, int)) { STRIDED_TWIN (T, vDSP_vfixr32) (a, ia, c, ic, n); }, true));
    strided::checkMap (toInteger<T, short> ("vfix16", [] (STRIDED_MAP_ARGS (T, short)) { STRIDED_TWIN (T, vDSP_vfix16) (a, ia, c, ic, n); }, false));
    strided::checkMap (toInteger<T, short> ("vfixr16", [] (STRIDED_MAP_ARGS (T, short)) { STRIDED_TWIN (T, vDSP_vfixr16) (a, ia, c, ic, n); }, true));

    // Sign of zero counts here: −3 − (−3) is +0, so a fraction of −0 would fail.
    strided::checkMap (MapCase<T> { "vfrac", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vfrac) (a, ia, c, ic, n); },
                                    [] (T x, T, T) { return x - std::trunc (x); } });
}

TEST (VDSPConversion, PrecisionConversionsAlongAnyStride)
{
    // Tenths and thirds are mostly inexact in binary, so narrowing really has to round.
    strided::checkMap (MapCase<double, float> { "vdpsp", [] (STRIDED_MAP_ARGS (double, float)) { vDSP_vdpsp (a, ia, c, ic, n); },
                                                [] (double x, double, double) { return static_cast<float> (x); },
                                                [] (int input, vDSP_Length i) { return 0.1 * double (i) - double (input) / 3.0; } });
    // Widening is exact and must keep the float's own value: 0.1f becomes about 0.1000000015, not
    // the double 0.1.
    strided::checkMap (MapCase<float, double> { "vspdp", [] (STRIDED_MAP_ARGS (float, double)) { vDSP_vspdp (a, ia, c, ic, n); },
                                                [] (float x, float, float) { return static_cast<double> (x); },
                                                [] (int input, vDSP_Length i) { return 0.1f * float (i) - float (input) / 3.0f; } });
}

TEST (VDSPConversion, RoundingGoesHalvesToEvenSaturatesAndSendsNaNToZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();

    struct Row
    {
        double x;
        int truncated32, rounded32;
        short truncated16, rounded16;
    };
    // Rounding comes before saturation. 32767.5 goes to the even neighbour 32768, which fits in 32
    // bits but is held at 32767 in 16. −32768.5 goes to −32768, also even, and needs no limit.
    const Row rows[] = {
        { -1.6, -1, -2, -1, -2 },
        { 2.6, 2, 3, 2, 3 },
        { 0.5, 0, 0, 0, 0 },
        { 1.5, 1, 2, 1, 2 },
        { 2.5, 2, 2, 2, 2 },
        { -2.5, -2, -2, -2, -2 },
        { 32767.5, 32767, 32768, 32767, 32767 },
        { -32768.5, -32768, -32768, -32768, -32768 },
        { 40000.0, 40000, 40000, 32767, 32767 },
        { -40000.0, -40000, -40000, -32768, -32768 },
        { 3e9, INT_MAX, INT_MAX, 32767, 32767 },
        { -3e9, INT_MIN, INT_MIN, -32768, -32768 },
        { inf, INT_MAX, INT_MAX, 32767, 32767 },
        { -inf, INT_MIN, INT_MIN, -32768, -32768 },
        { nan, 0, 0, 0, 0 },
    };

    for (const auto& row : rows)
    {
        const float xf = static_cast<float> (row.x);
        // Starting at 1 means that in the NaN row a first call that wrote nothing would not pass
        // for a zero.
        int i32 = 1;
        short i16 = 1;

        vDSP_vfix32D (&row.x, 1, &i32, 1, 1);
        EXPECT_EQ (i32, row.truncated32) << "vfix32D " << row.x;
        vDSP_vfixr32D (&row.x, 1, &i32, 1, 1);
        EXPECT_EQ (i32, row.rounded32) << "vfixr32D " << row.x;
        vDSP_vfix16D (&row.x, 1, &i16, 1, 1);
        EXPECT_EQ (i16, row.truncated16) << "vfix16D " << row.x;
        vDSP_vfixr16D (&row.x, 1, &i16, 1, 1);
        EXPECT_EQ (i16, row.rounded16) << "vfixr16D " << row.x;

        // Every row value but ±1.6 and ±2.6 is exact in float too.
        if (static_cast<double> (xf) == row.x || std::isnan (row.x))
        {
            // The separate isnan test lets the NaN row in, since NaN never equals itself.
            vDSP_vfix32 (&xf, 1, &i32, 1, 1);
            EXPECT_EQ (i32, row.truncated32) << "vfix32 " << row.x;
            vDSP_vfixr32 (&xf, 1, &i32, 1, 1);
            EXPECT_EQ (i32, row.rounded32) << "vfixr32 " << row.x;
            vDSP_vfix16 (&xf, 1, &i16, 1, 1);
            EXPECT_EQ (i16, row.truncated16) << "vfix16 " << row.x;
            vDSP_vfixr16 (&xf, 1, &i16, 1, 1);
            EXPECT_EQ (i16, row.rounded16) << "vfixr16 " << row.x;
        }
    }

    // Float's nearest values to the 32-bit ends.
    const float justBelow = 2147483520.0f, twoToThe31 = 2147483648.0f, minusTwoToThe31 = -2147483648.0f;
    // Just below 2^31 floats are 128 apart, so INT_MAX has no float form and converts to 2^31. A
    // limit check of x > float (INT_MAX) would therefore miss 2^31 itself. −2^31 is exact and a
    // valid result.
    int i32 = 0;
    vDSP_vfix32 (&justBelow, 1, &i32, 1, 1);
    EXPECT_EQ (i32, 2147483520);
    vDSP_vfix32 (&twoToThe31, 1, &i32, 1, 1);
    EXPECT_EQ (i32, INT_MAX);
    vDSP_vfixr32 (&minusTwoToThe31, 1, &i32, 1, 1);
    EXPECT_EQ (i32, INT_MIN);
}

TEST (VDSPConversion, RoundingIgnoresTheProcessorsRoundingMode)
{
    const int savedMode = std::fegetround();
    // ASSERT leaves the test if the mode can't be set, before there is anything to restore.
    ASSERT_EQ (std::fesetround (FE_UPWARD), 0);

    // Rounding upward would turn 0.5 into 1, and rounding halves away from zero would turn −2.5
    // into −3; ties to even give 0, 2 and −2.
    const float halves[3] = { 0.5f, 1.5f, -2.5f };
    int rounded[3] = {};
    float nearest[3] = {};
    const int three = 3;
    vDSP_vfixr32 (halves, 1, rounded, 1, 3);
    // vForce takes the element count by pointer and puts the output first.
    vvnintf (nearest, halves, &three);

    // Restore before the expectations, so that neither their reporting nor later tests run in the
    // upward mode.
    std::fesetround (savedMode);

    EXPECT_EQ (rounded[0], 0);
    EXPECT_EQ (rounded[1], 2);
    EXPECT_EQ (rounded[2], -2);
    EXPECT_EQ (nearest[0], 0.0f);
    EXPECT_EQ (nearest[1], 2.0f);
    EXPECT_EQ (nearest[2], -2.0f);
}

TEST (VDSPConversion, FractionKeepsTheSignOfItsInput)
{
    const float x[3] = { -1.25f, 2.75f, -3.0f };
    float out[3];
    // The fraction is measured from the truncated value: −1.25 − (−1) = −0.25, where a floor would
    // give 0.75.
    vDSP_vfrac (x, 1, out, 1, 3);
    EXPECT_EQ (out[0], -0.25f);
    EXPECT_EQ (out[1], 0.75f);
    EXPECT_EQ (out[2], 0.0f);
}
