// The double-precision table look-ups, quadratic interpolation, biquad
// cascade, convolution and decimation, written once for the classes that
// share them (see TWKAVXFMADouble.cpp): TWKAVX2FMA and TWKAVXFMA in every such
// slot, TWKAVX512F in its convolution and quadratic interpolation. Table
// look-ups and interpolation fetch their neighbours one element at a time;
// a filter read backwards is reversed with AVX's in-lane and half-swapping
// permutes, and taps at any other stride are loaded one by one.
//
// Compiled with -mavx -mfma and nothing wider; nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMADoubleLanes.h"
#include "vector/kernels/TWKSharedDoubleBiquad.h"
#include "vector/kernels/TWKKernelBodiesFusedFilters.h"

namespace
{
namespace shared
{
using T = double;
using D = Lanes<double>;

void vBiquadProcess (T* x, unsigned n, const T* coef, T* state, unsigned stages) { fusedBiquad<D> (x, n, coef, state, stages); }
void vBiquadProcess2 (T* x, T* y, unsigned n, const T* cx, T* sx, const T* cy, T* sy) { fusedBiquadPair (x, y, n, cx, sx, cy, sy); }
void vConv (const T* a, const T* f, int strideF, T* out, unsigned n, unsigned P) { fusedConv<D> (a, f, strideF, out, n, P); }
void vDownsample (const T* in, int factor, const T* filter, unsigned P, T* out, unsigned m) { fusedDownsample<D> (in, factor, filter, P, out, m); }

void vDownsample2 (const T* in1, const T* in2, int factor, const T* filter, unsigned P, T* out1, T* out2, unsigned m)
{
    fusedDownsample2<D> (in1, in2, factor, filter, P, out1, out2, m);
}

void vTabi (const T* x, T scale, T offset, const T* t, unsigned L, T* out, unsigned n) { fusedTabi<D> (x, scale, offset, t, L, out, n); }
void vTabiExtrp (const T* x, T scale, T offset, const T* t, unsigned L, T* out, unsigned n) { fusedTabiExtrp<D> (x, scale, offset, t, L, out, n); }
void vInterpQuad (const T* t, const T* p, T* out, unsigned n) { fusedInterpQuad<D> (t, p, out, n); }
} // namespace shared
} // namespace

void TWKAVXFMADoubleBiquad (double* x, unsigned n, const double* coef, double* state, unsigned stages) { shared::vBiquadProcess (x, n, coef, state, stages); }

// Both classes' member functions for the kernels above, from one list, so
// neither can drift to another function. (The input and output strides of
// vConv are part of the interface but unused: unit stride.)
#define TWK_SHARED_DOUBLE_KERNELS_OF(Class) \
    void Class::vConv (const double* a, int, const double* f, int strideF, double* out, int, unsigned n, unsigned P) const { shared::vConv (a, f, strideF, out, n, P); } \
    void Class::vDownsample (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m) const { shared::vDownsample (in, factor, filter, P, out, m); } \
    void Class::vDownsample2 (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m) const { shared::vDownsample2 (in1, in2, factor, filter, P, out1, out2, m); } \
    void Class::vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const { shared::vTabi (x, scale, offset, t, L, out, n); } \
    void Class::vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const { shared::vTabiExtrp (x, scale, offset, t, L, out, n); } \
    void Class::vInterpQuad (const double* t, const double* p, double* out, unsigned n) const { shared::vInterpQuad (t, p, out, n); } \
    void Class::vBiquadProcess2 (double* x, double* y, unsigned n, const double* coefX, double* stateX, const double* coefY, double* stateY) const { shared::vBiquadProcess2 (x, y, n, coefX, stateX, coefY, stateY); }

TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVX2FMA)
TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVXFMA)
#undef TWK_SHARED_DOUBLE_KERNELS_OF

// The biquad: TWKAVXFMA's member here, TWKAVX2FMA's in its own objects
// through TWKAVXFMADoubleBiquad (see TWKSharedDoubleBiquad.h).
void TWKAVXFMA::vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const { shared::vBiquadProcess (x, n, coef, state, stages); }

// TWKAVX512F: its convolution and quadratic interpolation keep these loops.
void TWKAVX512F::vConv (const double* a, int, const double* f, int strideF, double* out, int, unsigned n, unsigned P) const { shared::vConv (a, f, strideF, out, n, P); }
void TWKAVX512F::vInterpQuad (const double* t, const double* p, double* out, unsigned n) const { shared::vInterpQuad (t, p, out, n); }
