// TWKAVX: polynomial, table look-up and interpolation kernels, on the
// shared bodies of TWKKernelBodiesTables.h. Compiled with -mavx (no FMA, no AVX2).
#include "vector/kernels/TWKAVX.h"
#include "vector/kernels/TWKAVXLanes.h"
#include "vector/kernels/TWKKernelBodiesTables.h"

// Forwards each call to a template body that the pointer types instantiate for eight float lanes
// or four double lanes. There is no shared layer, because TWKAVXFMA compiles these float bodies
// itself with fused products.
void TWKAVX::vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const { poly (x, c, m, out, n); }
void TWKAVX::vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const { poly (x, c, m, out, n); }

void TWKAVX::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    // The look-up position is x·scale + offset, with product and sum rounded separately here. For
    // x = 3, scale = 0.5 and offset = 1 it is 2.5, so t[2] and t[3] weigh one half each.
    tabi (x, scale, offset, t, L, out, n);
}

void TWKAVX::vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    tabi (x, scale, offset, t, L, out, n);
}

void TWKAVX::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    tabiExtrp (x, scale, offset, t, L, out, n);
}

void TWKAVX::vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    tabiExtrp (x, scale, offset, t, L, out, n);
}

// The centre term is y1 - f²·y1, which is 0.75·y1 at f = 0.5.
void TWKAVX::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { interpQuad (t, p, out, n); }
void TWKAVX::vInterpQuad (const double* t, const double* p, double* out, unsigned n) const { interpQuad (t, p, out, n); }
