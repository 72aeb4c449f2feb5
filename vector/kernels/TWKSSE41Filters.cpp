// TWKSSE41: biquad cascade, decimating FIR, convolution and triangle waves, on
// the shared bodies of TWKKernelBodiesFilters.h, and the index sort, which
// needs no vector instructions and runs the baseline TWKSortIndices. Compiled
// with -msse4.1.
#include "vector/kernels/TWKSSE41.h"
#include "vector/kernels/TWKIndexSort.h"
#include "vector/kernels/TWKSSE41Lanes.h"
#include "vector/kernels/TWKKernelBodiesFilters.h"

// x is the only sample array and is not const, so the filtered samples replace the input; copy it
// first if the originals are needed. coef is only read, while state is writable and belongs to the
// caller.
void TWKSSE41::vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const { biquadOf (x, n, coef, state, stages); }
void TWKSSE41::vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const { biquadOf (x, n, coef, state, stages); }
void TWKSSE41::vBiquadProcess2 (double* x, double* y, unsigned n, const double* coefX, double* stateX, const double* coefY,
                                 double* stateY) const
{
    // Each signal brings its own coefficients and state, so the two may be filtered differently.
    // Unlike vBiquadProcess, no stage count is passed.
    biquadPairOf (x, y, n, coefX, stateX, coefY, stateY);
}

// strideA and strideOut are part of the interface but unused: unit stride.
void TWKSSE41::vConv (const float* a, int, const float* f, int strideF, float* out, int, unsigned n, unsigned P) const { convOf (a, f, strideF, out, n, P); }
void TWKSSE41::vConv (const double* a, int, const double* f, int strideF, double* out, int, unsigned n, unsigned P) const { convOf (a, f, strideF, out, n, P); }

void TWKSSE41::vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const
{
    // The template argument 1 is the number of signals. Taking the address of in and out turns
    // each pointer into a one-entry list, so this call and vDownsample2 share one body.
    downsampleOf<float, 1> (&in, factor, filter, P, &out, m);
}

void TWKSSE41::vDownsample (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m) const
{
    downsampleOf<double, 1> (&in, factor, filter, P, &out, m);
}

void TWKSSE41::vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const
{
    // Both lists must keep the same order, since the body knows a signal only by its index: entry
    // 0 pairs in1 with out1, entry 1 pairs in2 with out2.
    const float* const in[2] = { in1, in2 };
    float* const out[2] = { out1, out2 };
    downsampleOf<float, 2> (in, factor, filter, P, out, m);
}

void TWKSSE41::vDownsample2 (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m) const
{
    const double* const in[2] = { in1, in2 };
    double* const out[2] = { out1, out2 };
    downsampleOf<double, 2> (in, factor, filter, P, out, m);
}

// in is const, so the order is delivered through idx and the values stay where they are.
void TWKSSE41::vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }
void TWKSSE41::vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }
// amp and freq travel inside the operation object, which leaves runTriangle with the same
// arguments here and in vTriNorm.
void TWKSSE41::vTri (const float* in, float amp, float freq, float* out, unsigned n) const { runTriangle (in, out, n, TriOp<float> (amp, freq)); }
void TWKSSE41::vTri (const double* in, double amp, double freq, double* out, unsigned n) const { runTriangle (in, out, n, TriOp<double> (amp, freq)); }
void TWKSSE41::vTriNorm (const float* in, float* out, unsigned n) const { runTriangle (in, out, n, TriNormOp<float>()); }
void TWKSSE41::vTriNorm (const double* in, double* out, unsigned n) const { runTriangle (in, out, n, TriNormOp<double>()); }
