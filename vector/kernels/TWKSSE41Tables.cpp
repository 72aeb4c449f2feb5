// Placeholder scalar forms of the polynomial, table look-up and interpolation
// kernels; they meet each entry's contract but not yet its exact order.
#include "vector/kernels/TWKSSE41.h"

#include <cmath>

namespace
{
template <typename T> void polyOf (const T* x, const T* c, unsigned m, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
    {
        T acc = 0;
        for (unsigned k = 0; k < m; ++k) acc = acc * x[i] + c[k];
        out[i] = acc;
    }
}
template <typename T> void tabiOf (const T* x, T scale, T offset, const T* t, unsigned L, T* out, unsigned n, bool extrapolate)
{
    for (unsigned i = 0; i < n; ++i)
    {
        T v = x[i] * scale + offset;
        if (L < 2) { out[i] = L == 1 ? t[0] : (T) 0; continue; }
        if (v < 0) { out[i] = extrapolate ? t[0] + v * (t[1] - t[0]) : t[0]; continue; }
        if (! (v < (T) (L - 1))) { out[i] = extrapolate ? t[L - 1] + (v - (T) (L - 1)) * (t[L - 1] - t[L - 2]) : t[L - 1]; continue; }
        unsigned k = (unsigned) v;
        T f = v - (T) k;
        out[i] = t[k] + f * (t[k + 1] - t[k]);
    }
}
template <typename T> void interpQuadOf (const T* t, const T* p, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
    {
        T fl = std::floor (p[i]);
        long k = fl < 1 ? 1 : (long) fl;
        T f = p[i] - (T) k;
        T ym = t[k - 1], y0 = t[k], yp = t[k + 1];
        out[i] = y0 + (T) 0.5 * f * ((yp - ym) + f * (yp - (T) 2 * y0 + ym));
    }
}
} // namespace

void TWKSSE41::vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const { polyOf (x, c, m, out, n); }
void TWKSSE41::vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const { polyOf (x, c, m, out, n); }
void TWKSSE41::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const { tabiOf (x, scale, offset, t, L, out, n, false); }
void TWKSSE41::vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const { tabiOf (x, scale, offset, t, L, out, n, false); }
void TWKSSE41::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const { tabiOf (x, scale, offset, t, L, out, n, true); }
void TWKSSE41::vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const { tabiOf (x, scale, offset, t, L, out, n, true); }
void TWKSSE41::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { interpQuadOf (t, p, out, n); }
void TWKSSE41::vInterpQuad (const double* t, const double* p, double* out, unsigned n) const { interpQuadOf (t, p, out, n); }
