// TWKAVXFMA: the float biquad cascade, convolution and decimation, on
// TWKAVX's bodies (TWKKernelBodiesFilters.h) with their grouping of outputs
// and taps. Every product of a sample and a tap is fused into the running sum
// that takes it; in the biquad every product but a2·y is fused, and a2·y is
// rounded before it is subtracted. The horizontal sums are TWKAVX's.
//
// Compiled with -mavx -mfma and nothing wider.
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMALanes.h"
#include "vector/kernels/TWKKernelBodiesFilters.h"

void TWKAVXFMA::vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const { biquadOf (x, n, coef, state, stages); }

// strideA and strideOut are part of the interface but unused: unit stride.
void TWKAVXFMA::vConv (const float* a, int, const float* f, int strideF, float* out, int, unsigned n, unsigned P) const { convOf (a, f, strideF, out, n, P); }

void TWKAVXFMA::vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const
{
    downsampleOf<float, 1> (&in, factor, filter, P, &out, m);
}

void TWKAVXFMA::vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const
{
    const float* const in[2] = { in1, in2 };
    float* const out[2] = { out1, out2 };
    downsampleOf<float, 2> (in, factor, filter, P, out, m);
}
