// TWKSSE41: polynomial, table look-up and interpolation kernels, on the
// shared bodies of TWKKernelBodiesTables.h. Compiled with -msse4.1.
#include "vector/kernels/TWKSSE41.h"
#include "vector/kernels/TWKSSE41Lanes.h"
#include "vector/kernels/TWKKernelBodiesTables.h"

// c and its count m describe the polynomial, x and n the points; the two counts are independent,
// and both are unsigned, so mixing them up would compile.
void TWKSSE41::vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const { poly (x, c, m, out, n); }
void TWKSSE41::vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const { poly (x, c, m, out, n); }

void TWKSSE41::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    // scale and offset are passed by value and in this order; they share a type, so a swap would
    // go unnoticed by the compiler.
    tabi (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    tabi (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    // The arguments match those of vTabi exactly. The whole difference between the two kernels
    // lies in the body that is called, so keep the two calls distinct.
    tabiExtrp (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    tabiExtrp (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { interpQuad (t, p, out, n); }
void TWKSSE41::vInterpQuad (const double* t, const double* p, double* out, unsigned n) const { interpQuad (t, p, out, n); }
