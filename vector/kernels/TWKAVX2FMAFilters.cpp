// TWKAVX2FMA: the float table look-ups, quadratic interpolation, biquad
// cascade, convolution and decimation (the double ones, shared with
// TWKAVXFMA, are in TWKAVXFMADoubleFilters.cpp), on the shared bodies of
// TWKKernelBodiesFusedFilters.h with 256-bit vectors. Table look-ups and
// interpolation fetch their neighbours one element at a time (the class uses
// no gathers).
//
// TWKAVX512F's convolution and quadratic interpolation keep these loops and
// are defined here too, so the two classes agree bit for bit in them (its
// float convolution hands its leading outputs to a 512-bit loop with the same
// sums first); its table look-ups and decimators run 512-bit vectors, in
// TWKAVX512FFilters.cpp, beside its biquad cascade.
//
// Compiled with -mavx2 -mfma and nothing wider; nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX512FConv.h"
#include "vector/kernels/TWKAVX2FMALanes.h"
#include "vector/kernels/TWKKernelBodiesFusedFilters.h"
#include "vector/kernels/TWKSharedDoubleBiquad.h"

namespace
{
using F = Lanes<float>;
using D = Lanes<double>;
} // namespace

void TWKAVX2FMA::vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const { TWKAVXFMADoubleBiquad (x, n, coef, state, stages); }
void TWKAVX2FMA::vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const { fusedBiquad<F> (x, n, coef, state, stages); }

// The input and output strides are part of the interface but unused: unit
// stride.
void TWKAVX2FMA::vConv (const float* a, int, const float* f, int strideF, float* out, int, unsigned n, unsigned P) const { fusedConv<F> (a, f, strideF, out, n, P); }
void TWKAVX512F::vConv (const float* a, int, const float* f, int strideF, float* out, int, unsigned n, unsigned P) const
{
    // The leading outputs two to a 512-bit vector, the rest here; every
    // output keeps the sum of this loop.
    const unsigned done = twkAVX512FConvLeadingOutputs (a, f, strideF, out, n, P);
    if (done < n)
        fusedConv<F> (a + done, f, strideF, out + done, n - done, P);
}

void TWKAVX2FMA::vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const
{
    fusedDownsample<F> (in, factor, filter, P, out, m);
}


void TWKAVX2FMA::vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const
{
    fusedDownsample2<F> (in1, in2, factor, filter, P, out1, out2, m);
}


void TWKAVX2FMA::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabi<F> (x, scale, offset, t, L, out, n);
}


void TWKAVX2FMA::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabiExtrp<F> (x, scale, offset, t, L, out, n);
}


void TWKAVX2FMA::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { fusedInterpQuad<F> (t, p, out, n); }
void TWKAVX512F::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { fusedInterpQuad<F> (t, p, out, n); }
