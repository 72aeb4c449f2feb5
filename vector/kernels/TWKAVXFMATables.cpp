// TWKAVXFMA: the float polynomial, table look-ups and quadratic
// interpolation, on TWKAVX's bodies (TWKKernelBodiesTables.h) with their
// blocks, clamps and index computations. Fused: each polynomial term into
// its sum (the powers stay rounded); the look-ups' position x·scale +
// offset; the interpolation toward the upper neighbour in the blocks and,
// in the tails, (1 − f)·t[j] against the rounded f·t[j + 1]; the
// extrapolation's upper slope term against the rounded lower one, and its
// tails' slopes; in the quadratic interpolation the outer products (F·y0
// against the rounded G·y2), the centre term y1 − f²·y1 in the blocks and
// the halving against the centre term in blocks and tail.
//
// Compiled with -mavx -mfma and nothing wider.
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMALanes.h"
#include "vector/kernels/TWKKernelBodiesTables.h"

void TWKAVXFMA::vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const { poly (x, c, m, out, n); }

void TWKAVXFMA::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    tabi (x, scale, offset, t, L, out, n);
}

void TWKAVXFMA::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    tabiExtrp (x, scale, offset, t, L, out, n);
}

void TWKAVXFMA::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { interpQuad (t, p, out, n); }
