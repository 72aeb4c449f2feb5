// TWKAVX512F: table look-ups and decimation on 512-bit vectors, on the
// shared bodies of TWKKernelBodiesFusedFilters.h. The float look-ups gather
// their neighbours (16 lanes for the entries, two 8-lane gathers for the
// upper neighbours), the double ones fetch them one element at a time. The
// decimators' blocks hold 16 floats or 8 doubles, twice TWKAVX2FMA's, so the
// two classes sum in different orders once a filter fills a vector. The
// class's convolution and quadratic interpolation keep the 256-bit loops, in
// TWKAVX2FMAFilters.cpp.
//
// The biquad cascade is scalar, the same fused steps as TWKAVX2FMA's. It is
// defined here because it is the class's first virtual function: its object
// holds the class's virtual table and type information, which belong in the
// class's own files.
//
// Compiled with -mavx2 -mfma -mavx512f (Foundation only); nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX512FLanes.h"
#include "vector/kernels/TWKKernelBodiesFusedFilters.h"

namespace
{
using F = Lanes<float>;
using D = Lanes<double>;
} // namespace

void TWKAVX512F::vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const { fusedBiquad<D> (x, n, coef, state, stages); }
void TWKAVX512F::vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const { fusedBiquad<F> (x, n, coef, state, stages); }

void TWKAVX512F::vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const
{
    fusedDownsample<F> (in, factor, filter, P, out, m);
}

void TWKAVX512F::vDownsample (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m) const
{
    fusedDownsample<D> (in, factor, filter, P, out, m);
}

void TWKAVX512F::vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const
{
    fusedDownsample2<F> (in1, in2, factor, filter, P, out1, out2, m);
}

void TWKAVX512F::vDownsample2 (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m) const
{
    fusedDownsample2<D> (in1, in2, factor, filter, P, out1, out2, m);
}

void TWKAVX512F::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabi<F> (x, scale, offset, t, L, out, n);
}

void TWKAVX512F::vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    fusedTabi<D> (x, scale, offset, t, L, out, n);
}

void TWKAVX512F::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabiExtrp<F> (x, scale, offset, t, L, out, n);
}

void TWKAVX512F::vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    fusedTabiExtrp<D> (x, scale, offset, t, L, out, n);
}
