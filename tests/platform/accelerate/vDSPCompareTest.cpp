/*
 * Checks the vDSP extremes, clip and thresholds against scalar comparisons in float and double.
 * Ordinary values go through a table that strided::checkMap runs over the stride layouts and
 * counts. NaN is tested apart with one- and two-element calls, because the table's formulas don't
 * describe what the extremes must do with it.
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
class VDSPCompare : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPCompare, FloatTypes);

template <typename T>
std::vector<MapCase<T>> compareCases()
{
    // The first input's samples are multiples of 0.75 and land exactly on these bounds: sample 8
    // is −1.5, sample 1 is 0.75 and sample 12 is 0. Equality with a limit is therefore covered.
    const T low = T (-1.5), high = T (0.75), threshold = T (0.0);

    // vthr and vthres differ only in what replaces a value below the threshold: the threshold
    // itself or zero. At a threshold of 0 the two rows expect the same results; the test with t =
    // 1 further down tells them apart.
    return {
        { "vmax", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vmax) (a, ia, b, ib, c, ic, n); },
          [] (T x, T y, T) { return x >= y ? x : y; } },
        { "vmaxmg", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vmaxmg) (a, ia, b, ib, c, ic, n); },
          [] (T x, T y, T) { return std::fabs (x) >= std::fabs (y) ? std::fabs (x) : std::fabs (y); } },
        { "vmin", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vmin) (a, ia, b, ib, c, ic, n); },
          [] (T x, T y, T) { return x <= y ? x : y; } },
        { "vclip", [low, high] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vclip) (a, ia, &low, &high, c, ic, n); },
          [low, high] (T x, T, T) { return x < low ? low : (x > high ? high : x); } },
        { "vthr", [threshold] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vthr) (a, ia, &threshold, c, ic, n); },
          [threshold] (T x, T, T) { return x >= threshold ? x : threshold; } },
        { "vthres", [threshold] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vthres) (a, ia, &threshold, c, ic, n); },
          [threshold] (T x, T, T) { return x >= threshold ? x : T (0); } },
    };
}

} // namespace

TYPED_TEST (VDSPCompare, EveryOperationMatchesItsFormulaAlongAnyStrideAndInPlace)
{
    for (const auto& row : compareCases<TypeParam>())
        strided::checkMap (row);
}

TEST (VDSPCompare, SignedConstantThresholdAlongAnyStrideAndInPlace)
{
    const float threshold = 0.25f, value = 2.0f;
    // Capturing by reference is fine here, since checkMap finishes before threshold and value go
    // out of scope. A sample of 0 gives −2, and 0.75 gives 2.
    strided::checkMap (MapCase<float> { "vthrsc", [&] (STRIDED_MAP_ARGS (float, float)) { vDSP_vthrsc (a, ia, &threshold, &value, c, ic, n); },
                                        [&] (float x, float, float) { return x >= threshold ? value : -value; } });
}

TEST (VDSPCompare, ThresholdsFollowTheirDocumentedExamples)
{
    const float x[2] = { -1.0f, 0.5f };
    float out[2];

    for (float t : { 0.0f, 1.0f })
    {
        // At t = 1 both inputs lie below the threshold, so vthr gives 1 and 1 where vthres gives 0
        // and 0.
        vDSP_vthr (x, 1, &t, out, 1, 2);
        EXPECT_EQ (out[0], t == 0.0f ? 0.0f : 1.0f);
        EXPECT_EQ (out[1], t == 0.0f ? 0.5f : 1.0f);

        vDSP_vthres (x, 1, &t, out, 1, 2);
        EXPECT_EQ (out[0], 0.0f);
        EXPECT_EQ (out[1], t == 0.0f ? 0.5f : 0.0f);
    }
}

// NaN: the extremes and the clip give NaN; a threshold counts NaN as below it.
TEST (VDSPCompare, NaNPropagatesThroughExtremesAndClipAndFailsThresholds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float low = -1.0f, high = 1.0f, threshold = 0.5f, value = 3.0f;

    // These wrap a call on a single element so that the result can be used as a value. unary hands
    // over just the two pointers; its callers capture the limits.
    auto binary = [] (auto function, float x, float y) { float out; function (&x, 1, &y, 1, &out, 1, 1); return out; };
    auto unary = [] (auto function, float x) { float out; function (&x, &out); return out; };

    // Both operand orders matter. A bare x >= y ? x : y keeps a NaN in y but loses one in x, since
    // any ordered comparison with NaN is false and y is chosen.
    EXPECT_TRUE (std::isnan (binary (vDSP_vmax, nan, 1.0f)));
    EXPECT_TRUE (std::isnan (binary (vDSP_vmax, 1.0f, nan)));
    EXPECT_TRUE (std::isnan (binary (vDSP_vmin, nan, 1.0f)));
    EXPECT_TRUE (std::isnan (binary (vDSP_vmin, 1.0f, nan)));
    EXPECT_TRUE (std::isnan (binary (vDSP_vmaxmg, nan, -1.0f)));
    EXPECT_TRUE (std::isnan (binary (vDSP_vmaxmg, -1.0f, nan)));

    EXPECT_TRUE (std::isnan (unary ([&] (const float* x, float* out) { vDSP_vclip (x, 1, &low, &high, out, 1, 1); }, nan)));
    // NaN >= threshold is false, so the replacement is taken: 0.5, 0 and −3 in turn. Testing x <
    // threshold instead would let the NaN through the first two.
    EXPECT_EQ (unary ([&] (const float* x, float* out) { vDSP_vthr (x, 1, &threshold, out, 1, 1); }, nan), threshold);
    EXPECT_EQ (unary ([&] (const float* x, float* out) { vDSP_vthres (x, 1, &threshold, out, 1, 1); }, nan), 0.0f);
    EXPECT_EQ (unary ([&] (const float* x, float* out) { vDSP_vthrsc (x, 1, &threshold, &value, out, 1, 1); }, nan), -value);

    const double nanD = std::numeric_limits<double>::quiet_NaN(), lowD = -1.0, highD = 1.0;
    double outD[2];
    // The 2.0 after the NaN must still clip to 1, so a NaN affects its own element only.
    const double xD[2] = { nanD, 2.0 };
    vDSP_vclipD (xD, 1, &lowD, &highD, outD, 1, 2);
    EXPECT_TRUE (std::isnan (outD[0]));
    EXPECT_EQ (outD[1], 1.0);
}
