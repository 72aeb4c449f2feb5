// TWKAVX512F: the dot products and the polynomial, on 512-bit vectors (16
// floats or 8 doubles) with the 64-byte alignment test, on the shared bodies
// of TWKKernelBodiesFused.h. The dot products keep two (float) or four
// (double) accumulators per sum, so their blocks hold 32 elements against
// TWKAVX2FMA's 16: the two classes add in different orders and may differ in
// the last bits. The class's other reductions keep the 256-bit loops, in
// TWKAVX2FMAReductions.cpp.
//
// Compiled with -mavx2 -mfma -mavx512f (Foundation only); nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX512FLanes.h"
#include "vector/kernels/TWKKernelBodiesFused.h"

namespace
{
template <class L>
constexpr unsigned dotAccumulators = L::numLanes == 16 ? 2 : 4;
} // namespace

void TWKAVX512F::dotProduct (const float* a, const float* b, float* out, unsigned n) const { sumOfProducts<F, dotAccumulators<F>> (a, b, out, n); }
void TWKAVX512F::dotProduct (const double* a, const double* b, double* out, unsigned n) const { sumOfProducts<D, dotAccumulators<D>> (a, b, out, n); }

void TWKAVX512F::dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const
{
    sumsOfProductsWithShared<F, dotAccumulators<F>> (a, b, c, out1, out2, n);
}

void TWKAVX512F::dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n) const
{
    sumsOfProductsWithShared<D, dotAccumulators<D>> (a, b, c, out1, out2, n);
}

void TWKAVX512F::vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const { polynomial<F> (x, c, m, out, n); }
void TWKAVX512F::vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const { polynomial<D> (x, c, m, out, n); }
