/*
 * Computes the lengths of two-component vectors and the products of split complex arrays, whose
 * real and imaginary parts lie in separate arrays. The magnitude functions pass those two parts to
 * the distance functions as a pair of inputs with one stride, while the product runs its own loop,
 * as each step yields two outputs.
 */
#include "vDSP.h"
#include "vDSPLoops.h"

#include <cmath>

using vdsp_loops::mapBinary;
using vdsp_loops::offset;

void vDSP_vdist (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n)
{
    // 3 and 4 give 5. The squares are formed in float, so a component beyond about 1.8e19 makes
    // the result infinite.
    mapBinary (a, ia, b, ib, c, ic, n, [] (float x, float y) { return std::sqrt (x * x + y * y); });
}

void vDSP_vdistD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, [] (double x, double y) { return std::sqrt (x * x + y * y); });
}

void vDSP_zvabs (const DSPSplitComplex* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n)
{
    vDSP_vdist (a->realp, ia, a->imagp, ia, c, ic, n);
}

void vDSP_zvabsD (const DSPDoubleSplitComplex* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n)
{
    vDSP_vdistD (a->realp, ia, a->imagp, ia, c, ic, n);
}

// Gives a * b, or conj (a) * b when conjugate is exactly -1; other values, 0 included, mean the
// plain product. For a = 1 + 2i and b = 3 + 4i that is -5 + 10i, or 11 - 2i conjugated.
void vDSP_zvmul (const DSPSplitComplex* a, vDSP_Stride ia, const DSPSplitComplex* b, vDSP_Stride ib,
                 const DSPSplitComplex* c, vDSP_Stride ic, vDSP_Length n, int conjugate)
{
    const float* aRe = a->realp;
    const float* aIm = a->imagp;
    const float* bRe = b->realp;
    const float* bIm = b->imagp;
    float* cRe = c->realp;
    float* cIm = c->imagp;

    // Conjugating a flips the sign of its imaginary part.
    const float aImSign = conjugate == -1 ? -1.0f : 1.0f;

    for (vDSP_Length i = 0; i < n; ++i)
    {
        // All four inputs are read before either output is written: c may be a or b.
        const float xr = aRe[offset (i, ia)], xi = aImSign * aIm[offset (i, ia)];
        const float yr = bRe[offset (i, ib)], yi = bIm[offset (i, ib)];
        cRe[offset (i, ic)] = xr * yr - xi * yi;
        cIm[offset (i, ic)] = xr * yi + xi * yr;
    }
}
