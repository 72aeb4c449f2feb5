/*
 * Checks the vDSP table look-ups (linear, truncating, quadratic and scaled linear) against
 * reference formulas written out here. Each general case pairs a call, a reference and a generator
 * of positions in a MapCase and hands it to strided::checkMap. Tests with fixed numbers add the
 * ends of the table, very short tables and the choice of the three entries behind a parabola.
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
class VDSPLookup : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPLookup, FloatTypes);

// Positions from below the table to beyond its end in steps of a quarter, with
// one NaN.
template <typename T>
T position (int, vDSP_Length i)
{
    return i == 3 ? std::numeric_limits<T>::quiet_NaN() : T (-1.25) + T (0.25) * T (i);
}

// A function with a static array lets the captureless lambdas below reach the table for their own
// T.
template <typename T>
const T* table()
{
    static const T entries[5] = { T (1), T (-2), T (4), T (0.5), T (3) };
    return entries;
}
constexpr vDSP_Length tableLength = 5;

// NaN has to be handled first, since it fails both range tests and would reach the conversion to
// an integer. Clamping at the last index keeps k + 1 inside the table. For p = 1.25, k = 1 and f =
// 0.25 give -2 + 0.25 · (4 + 2) = -0.5.
template <typename T>
T linearReference (T p)
{
    if (std::isnan (p))
        return p;
    if (p <= 0)
        return table<T>()[0];
    if (p >= T (tableLength - 1))
        return table<T>()[tableLength - 1];
    const auto k = static_cast<vDSP_Length> (std::floor (p));
    const T f = p - T (k);
    return table<T>()[k] + f * (table<T>()[k + 1] - table<T>()[k]);
}

// The vindex reference truncates instead of interpolating: position 1.875 picks entry 1, which is
// -2. Its positions repeat every 17 elements and peak at -1.5 + 0.375 · 16 = 4.5, which truncates
// to the last entry, 4.
template <typename T>
std::vector<MapCase<T>> lookupCases()
{
    return {
        { "vlint", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vlint) (table<T>(), a, ia, c, ic, n, tableLength); },
          [] (T p, T, T) { return linearReference (p); }, position<T> },
        { "vindex", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vindex) (table<T>(), a, ia, c, ic, n); },
          [] (T p, T, T) { return std::isnan (p) ? p : table<T>()[p <= 0 ? 0 : static_cast<vDSP_Length> (p)]; },
          // vindex has no length: keep the positions inside the table.
          [] (int, vDSP_Length i) { return i == 3 ? std::numeric_limits<T>::quiet_NaN() : T (-1.5) + T (0.375) * T (i % 17); } },
    };
}
} // namespace

TYPED_TEST (VDSPLookup, EveryLookUpMatchesItsDefinitionAlongAnyStrideAndInPlace)
{
    for (const auto& row : lookupCases<TypeParam>())
        strided::checkMap (row);
}

TYPED_TEST (VDSPLookup, QuadraticLookUpReproducesAQuadraticTableEverywhereAlongAnyStride)
{
    using T = TypeParam;
    // 2p² − 3p + 1 at 0..5: every parabola through three entries is this one.
    static const T quadratic[6] = { 1, 0, 3, 10, 21, 36 };
    auto parabola = [] (T p) { return T (2) * p * p - T (3) * p + T (1); };

    strided::checkMap (MapCase<T> { "vqint", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vqint) (quadratic, a, ia, c, ic, n, 6); },
                                    [&] (T p, T, T) {
                                        if (std::isnan (p))
                                            return p;
                                        // Outside the table the end entries hold; the parabola
                                        // would not: at p = -1 it gives 6, while the look-up must
                                        // return 1.
                                        return p <= 0 ? quadratic[0] : (p >= 5 ? quadratic[5] : parabola (p));
                                    },
                                    [] (int, vDSP_Length i) { return i == 3 ? std::numeric_limits<T>::quiet_NaN() : T (-1) + T (0.25) * T (i); } });
}

TEST (VDSPLookup, QuadraticLookUpUsesTheThreeNeighbouringEntries)
{
    // Not a quadratic table: the result must be the parabola through k − 1, k,
    // k + 1 (shifted to 0, 1, 2 below 1), not through k, k + 1, k + 2.
    const double entries[5] = { 0, 1, 0, 1, 0 };
    struct Row
    {
        double p, expected;
    };
    const Row rows[] = {
        { 0.5, 0.75 },  // through (0,0) (1,1) (2,0): 1 − (p − 1)²
        { 1.5, 0.75 },  // centre 1, same parabola
        { 2.5, 0.25 },  // centre 2: through (1,1) (2,0) (3,1): (p − 2)²
        { 3.25, 0.9375 },  // centre 3: 1 − (p − 3)²
        { 3.999, 1 - 0.999 * 0.999 },
        { 4.0, 0.0 },
        { 9.0, 0.0 },
        { -2.0, 0.0 },
    };
    for (const auto& row : rows)
    {
        double out = -1;
        // One position per call, with a table length of 5. At 3.999 the centre is still 3, as a
        // centre of 4 would need an entry 5.
        vDSP_vqintD (entries, &row.p, 1, &out, 1, 1, 5);
        EXPECT_NEAR (out, row.expected, 1e-12) << "p " << row.p;
    }

    // Two entries: linear; one entry: that entry; none: 0.
    const double p = 0.25;
    double out = -1;
    // entries + 2 starts a table of 0 and 1, so position 0.25 gives 0.25; entries + 1 starts with
    // 1, the answer for a table of one.
    vDSP_vqintD (entries + 2, &p, 1, &out, 1, 1, 2);
    EXPECT_EQ (out, 0.25);
    vDSP_vqintD (entries + 1, &p, 1, &out, 1, 1, 1);
    EXPECT_EQ (out, 1.0);
    vDSP_vqintD (entries, &p, 1, &out, 1, 1, 0);
    EXPECT_EQ (out, 0.0);
}

TEST (VDSPLookup, LookUpsStayInsideTheTable)
{
    const float entries[3] = { 0, 10, 20 };
    // Position 2.0 is exactly the last index and must give 20 without reading entry 3. 1e30 does
    // not fit an integer index, so the clamp has to come before the conversion.
    const float positions[5] = { -7.0f, 2.0f, 1.999f, 2.5f, 1e30f };
    float out[5];
    vDSP_vlint (entries, positions, 1, out, 1, 5, 3);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[1], 20.0f);
    EXPECT_NEAR (out[2], 19.99f, 1e-4f);
    EXPECT_EQ (out[3], 20.0f);
    EXPECT_EQ (out[4], 20.0f);

    const float empty = 0.5f;
    vDSP_vlint (entries, &empty, 1, out, 1, 1, 0);
    EXPECT_EQ (out[0], 0.0f);

    const float below[1] = { -3.5f };
    vDSP_vindex (entries, below, 1, out, 1, 1);
    EXPECT_EQ (out[0], 0.0f);
}

// The position is x · scale + offset, then clamped to 0..2 for three entries. In the second part,
// x = 1 gives 0.5 + 0.25 = 0.75 and so 7.5; the table's ends are reached at x = -0.5 and x = 3.5.
TEST (VDSPLookup, ScaledTableLookUpClampsAndInterpolatesAlongAnyStrideAndInPlace)
{
    static const float entries[3] = { 0, 10, 20 };
    const float scale = 1.0f, offset = 0.0f;

    const float x[4] = { -1.0f, 0.5f, 2.0f, 7.0f };
    float out[4];
    vDSP_vtabi (x, 1, &scale, &offset, entries, 3, out, 1, 4);
    EXPECT_EQ (std::vector<float> (out, out + 4), (std::vector<float> { 0, 5, 20, 20 }));

    const float halfScale = 0.5f, shift = 0.25f;
    strided::checkMap (MapCase<float> { "vtabi", [&] (STRIDED_MAP_ARGS (float, float)) { vDSP_vtabi (a, ia, &halfScale, &shift, entries, 3, c, ic, n); },
                                        [&] (float v, float, float) {
                                            const float p = v * halfScale + shift;
                                            if (std::isnan (p))
                                                return p;
                                            if (p <= 0)
                                                return entries[0];
                                            if (p >= 2)
                                                return entries[2];
                                            // p lies strictly between 0 and 2 here, so truncation
                                            // equals floor and k + 1 is at most 2.
                                            const int k = static_cast<int> (p);
                                            return entries[k] + (p - float (k)) * (entries[k + 1] - entries[k]);
                                        },
                                        position<float> });
}
