// The slots of TWKAVX2FMA and TWKAVX512F whose own kernels are not written
// yet, in one list: each runs TWKSSE41's kernel of the same slot, through a
// temporary TWKSSE41 (an object holds nothing but its vtable pointer, and the
// call is bound statically). This file is baseline code, with no instruction
// set flags; what it reaches is SSE4.1, which every processor that can run
// the wide classes has.
//
// A class with a slot here is incomplete: tests and benchmarks may create it,
// but the load-time selection keeps the best complete class. Delete a class's
// lines as its kernels arrive; when none is left, take it out of
// vTWK_kernelClassForwardsSlots below.
#include "vector/kernels/TWKForwardedKernels.h"

#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKSSE41.h"

bool vTWK_kernelClassForwardsSlots (TWKKernelClass kernelClass) noexcept
{
    return kernelClass == TWKKernelClass::AVX2FMA || kernelClass == TWKKernelClass::AVX512F;
}

#define FORWARD_TO_SSE41(name, parameters, arguments) \
    void TWKAVX2FMA::name parameters const { TWKSSE41().name arguments; } \
    void TWKAVX512F::name parameters const { TWKSSE41().name arguments; }

// Biquad cascades, convolution and decimation.
FORWARD_TO_SSE41 (vBiquadProcess, (double* x, unsigned n, const double* coef, double* state, unsigned stages), (x, n, coef, state, stages))
FORWARD_TO_SSE41 (vBiquadProcess, (float* x, unsigned n, const float* coef, float* state, unsigned stages), (x, n, coef, state, stages))
FORWARD_TO_SSE41 (vConv, (const float* a, int strideA, const float* f, int strideF, float* out, int strideOut, unsigned n, unsigned P), (a, strideA, f, strideF, out, strideOut, n, P))
FORWARD_TO_SSE41 (vConv, (const double* a, int strideA, const double* f, int strideF, double* out, int strideOut, unsigned n, unsigned P), (a, strideA, f, strideF, out, strideOut, n, P))
FORWARD_TO_SSE41 (vDownsample, (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m), (in, factor, filter, P, out, m))
FORWARD_TO_SSE41 (vDownsample, (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m), (in, factor, filter, P, out, m))
FORWARD_TO_SSE41 (vDownsample2, (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m), (in1, in2, factor, filter, P, out1, out2, m))
FORWARD_TO_SSE41 (vDownsample2, (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m), (in1, in2, factor, filter, P, out1, out2, m))

// Table look-ups and interpolation.
FORWARD_TO_SSE41 (vTabi, (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n), (x, scale, offset, t, L, out, n))
FORWARD_TO_SSE41 (vTabi, (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n), (x, scale, offset, t, L, out, n))
FORWARD_TO_SSE41 (vTabiExtrp, (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n), (x, scale, offset, t, L, out, n))
FORWARD_TO_SSE41 (vTabiExtrp, (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n), (x, scale, offset, t, L, out, n))
FORWARD_TO_SSE41 (vInterpQuad, (const float* t, const float* p, float* out, unsigned n), (t, p, out, n))
FORWARD_TO_SSE41 (vInterpQuad, (const double* t, const double* p, double* out, unsigned n), (t, p, out, n))
