/*
 * Chooses or limits array elements by comparison, in float and double. The pairwise functions go
 * through larger and smaller and the clipping ones through clipped, while the threshold functions
 * compare in their own lambdas. NaN input separates the groups: the first two let it through to
 * the output, whereas a threshold test is false for it, so it is handled like a value below the
 * threshold.
 */
#include "vDSP.h"
#include "vDSPLoops.h"

#include <cmath>

using vdsp_loops::mapBinary;
using vdsp_loops::mapUnary;

namespace
{
// A NaN operand makes the result NaN (x != x is the NaN test that still
// vectorises).
template <typename T>
T larger (T x, T y) noexcept
{
    // Without this test a NaN in x would be lost, since x >= y is then false and y is returned:
    // larger (NaN, 1) would give 1. The sum is NaN whichever operand was.
    if (x != x || y != y)
        return x + y;
    // Equal operands return x, so for zeros of opposite sign the argument order decides the sign
    // of the result.
    return x >= y ? x : y;
}

template <typename T>
T smaller (T x, T y) noexcept
{
    if (x != x || y != y)
        return x + y;
    return x <= y ? x : y;
}

// x < low and x > high are both false for NaN, so NaN passes through.
template <typename T>
T clipped (T x, T low, T high) noexcept
{
    // The low bound is tested first and the bounds are not ordered here: with low 5 and high 1, x
    // = 3 gives 5 but x = 7 gives 1.
    return x < low ? low : (x > high ? high : x);
}
} // namespace

void vDSP_vmax (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, larger<float>);
}

void vDSP_vmaxD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, larger<double>);
}

void vDSP_vmaxmg (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n)
{
    // The result is the magnitude, not the signed element: -5 and 3 give 5.
    mapBinary (a, ia, b, ib, c, ic, n, [] (float x, float y) { return larger (std::fabs (x), std::fabs (y)); });
}

void vDSP_vmaxmgD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, [] (double x, double y) { return larger (std::fabs (x), std::fabs (y)); });
}

void vDSP_vmin (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, smaller<float>);
}

void vDSP_vminD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, smaller<double>);
}

void vDSP_vclip (const float* a, vDSP_Stride ia, const float* low, const float* high, float* c, vDSP_Stride ic, vDSP_Length n)
{
    const float lo = *low, hi = *high;
    mapUnary (a, ia, c, ic, n, [lo, hi] (float x) { return clipped (x, lo, hi); });
}

void vDSP_vclipD (const double* a, vDSP_Stride ia, const double* low, const double* high, double* c, vDSP_Stride ic, vDSP_Length n)
{
    const double lo = *low, hi = *high;
    mapUnary (a, ia, c, ic, n, [lo, hi] (double x) { return clipped (x, lo, hi); });
}

void vDSP_vthr (const float* a, vDSP_Stride ia, const float* threshold, float* c, vDSP_Stride ic, vDSP_Length n)
{
    const float t = *threshold;
    // A NaN element becomes t, unlike in vDSP_vclip.
    mapUnary (a, ia, c, ic, n, [t] (float x) { return x >= t ? x : t; });
}

void vDSP_vthrD (const double* a, vDSP_Stride ia, const double* threshold, double* c, vDSP_Stride ic, vDSP_Length n)
{
    const double t = *threshold;
    mapUnary (a, ia, c, ic, n, [t] (double x) { return x >= t ? x : t; });
}

void vDSP_vthres (const float* a, vDSP_Stride ia, const float* threshold, float* c, vDSP_Stride ic, vDSP_Length n)
{
    const float t = *threshold;
    // An element equal to t is kept; lower ones and NaN become 0, not t.
    mapUnary (a, ia, c, ic, n, [t] (float x) { return x >= t ? x : 0.0f; });
}

void vDSP_vthresD (const double* a, vDSP_Stride ia, const double* threshold, double* c, vDSP_Stride ic, vDSP_Length n)
{
    const double t = *threshold;
    mapUnary (a, ia, c, ic, n, [t] (double x) { return x >= t ? x : 0.0; });
}

void vDSP_vthrsc (const float* a, vDSP_Stride ia, const float* threshold, const float* value, float* c, vDSP_Stride ic, vDSP_Length n)
{
    const float t = *threshold, v = *value;
    // Only the comparison uses x, the output is v or -v: with t = 0.5 and v = 1, 0.5 gives 1 and
    // 0.2 gives -1.
    mapUnary (a, ia, c, ic, n, [t, v] (float x) { return x >= t ? v : -v; });
}
