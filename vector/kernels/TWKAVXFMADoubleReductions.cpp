// The double-precision reductions, clipping, maximum and threshold kernels,
// sign and triangle kernels and the polynomial, written once for the classes
// that share them (see TWKAVXFMADouble.cpp): TWKAVX2FMA and TWKAVXFMA in every
// such slot, TWKAVX512F where it keeps these 256-bit loops (everything but its
// dot products and polynomial). Blocks: mean one vector; sumSq four; the dot
// products four vectors per sum; vClip, vThreshSignedConst and vSignSplit
// four; every other kernel here one.
//
// Compiled with -mavx -mfma and nothing wider; nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMADoubleLanes.h"
#include "vector/kernels/TWKKernelBodiesFused.h"

namespace
{
namespace shared
{
using T = double;

/** Accumulator vectors per sum in the dot products: blocks of 16 elements. */
constexpr unsigned dotAccumulators = 4;

void mean (const T* in, T* out, unsigned n) { meanThroughOutput<D> (in, out, n); }

/** Through the interface: meanSq divides whatever the object's own sumSq
    stores. */
void meanSq (const TWKSIMD& kernel, const T* in, T* out, unsigned n)
{
    kernel.sumSq (in, out, n);
    *out = D::div (*out, static_cast<T> (n));
}

void sumSq (const T* in, T* out, unsigned n) { sumOfProducts<D, 4> (in, in, out, n); }
void dotProduct (const T* a, const T* b, T* out, unsigned n) { sumOfProducts<D, dotAccumulators> (a, b, out, n); }
void dotProduct2 (const T* a, const T* b, const T* c, T* out1, T* out2, unsigned n) { sumsOfProductsWithShared<D, dotAccumulators> (a, b, c, out1, out2, n); }

void vClip (const T* in, T lo, T hi, T* out, unsigned n) { elementwise<4> (out, n, Clip<D> (lo, hi), in); }
void vMax (const T* a, const T* b, T* out, unsigned n) { elementwise<1> (out, n, Maximum<D>(), a, b); }
void vMaxMag (const T* a, const T* b, T* out, unsigned n) { elementwise<1> (out, n, MaximumMagnitude<D>(), a, b); }
void vThreshold (const T* in, T t, T* out, unsigned n) { elementwise<1> (out, n, Threshold<D> (t), in); }
void vThreshSignedConst (const T* in, T t, T k, T* out, unsigned n) { elementwise<4> (out, n, ThresholdToSignedConstant<D> (t, k), in); }
void vSignedThreshold (const T* in, T t, T* out, unsigned n) { elementwise<1> (out, n, SignedThreshold<D> (t), in); }

void vCopySign (const T* a, const T* b, T* out, unsigned n) { elementwise<1> (out, n, CopySign<D>(), a, b); }
void vSignSplit (const T* in, T* pos, T* neg, unsigned n, bool negate) { signSplit<D> (in, pos, neg, n, negate); }
void vTri (const T* in, T amp, T freq, T* out, unsigned n) { elementwise<1> (out, n, Triangle<D> (amp, freq), in); }
void vTriNorm (const T* in, T* out, unsigned n) { elementwise<1> (out, n, UnitTriangle<D>(), in); }

void vPoly (const T* x, const T* c, unsigned m, T* out, unsigned n) { polynomial<D> (x, c, m, out, n); }
} // namespace shared
} // namespace

// Both classes' member functions for the kernels above, from one list, so
// neither can drift to another function.
#define TWK_SHARED_DOUBLE_KERNELS_OF(Class) \
    void Class::mean (const double* in, double* out, unsigned n) const { shared::mean (in, out, n); } \
    void Class::meanSq (const double* in, double* out, unsigned n) const { shared::meanSq (*this, in, out, n); } \
    void Class::sumSq (const double* in, double* out, unsigned n) const { shared::sumSq (in, out, n); } \
    void Class::dotProduct (const double* a, const double* b, double* out, unsigned n) const { shared::dotProduct (a, b, out, n); } \
    void Class::dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n) const { shared::dotProduct2 (a, b, c, out1, out2, n); } \
    void Class::vClip (const double* in, double lo, double hi, double* out, unsigned n) const { shared::vClip (in, lo, hi, out, n); } \
    void Class::vMax (const double* a, const double* b, double* out, unsigned n) const { shared::vMax (a, b, out, n); } \
    void Class::vMaxMag (const double* a, const double* b, double* out, unsigned n) const { shared::vMaxMag (a, b, out, n); } \
    void Class::vThreshold (const double* in, double t, double* out, unsigned n) const { shared::vThreshold (in, t, out, n); } \
    void Class::vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const { shared::vThreshSignedConst (in, t, k, out, n); } \
    void Class::vSignedThreshold (const double* in, double t, double* out, unsigned n) const { shared::vSignedThreshold (in, t, out, n); } \
    void Class::vCopySign (const double* a, const double* b, double* out, unsigned n) const { shared::vCopySign (a, b, out, n); } \
    void Class::vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const { shared::vSignSplit (in, pos, neg, n, negate); } \
    void Class::vTri (const double* in, double amp, double freq, double* out, unsigned n) const { shared::vTri (in, amp, freq, out, n); } \
    void Class::vTriNorm (const double* in, double* out, unsigned n) const { shared::vTriNorm (in, out, n); } \
    void Class::vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const { shared::vPoly (x, c, m, out, n); }

TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVX2FMA)
TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVXFMA)
#undef TWK_SHARED_DOUBLE_KERNELS_OF

// TWKAVX512F: the same 256-bit loops.

void TWKAVX512F::mean (const double* in, double* out, unsigned n) const { shared::mean (in, out, n); }
void TWKAVX512F::meanSq (const double* in, double* out, unsigned n) const { shared::meanSq (*this, in, out, n); }
void TWKAVX512F::sumSq (const double* in, double* out, unsigned n) const { shared::sumSq (in, out, n); }
void TWKAVX512F::vClip (const double* in, double lo, double hi, double* out, unsigned n) const { shared::vClip (in, lo, hi, out, n); }
void TWKAVX512F::vMax (const double* a, const double* b, double* out, unsigned n) const { shared::vMax (a, b, out, n); }
void TWKAVX512F::vMaxMag (const double* a, const double* b, double* out, unsigned n) const { shared::vMaxMag (a, b, out, n); }
void TWKAVX512F::vThreshold (const double* in, double t, double* out, unsigned n) const { shared::vThreshold (in, t, out, n); }
void TWKAVX512F::vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const { shared::vThreshSignedConst (in, t, k, out, n); }
void TWKAVX512F::vSignedThreshold (const double* in, double t, double* out, unsigned n) const { shared::vSignedThreshold (in, t, out, n); }
void TWKAVX512F::vCopySign (const double* a, const double* b, double* out, unsigned n) const { shared::vCopySign (a, b, out, n); }
void TWKAVX512F::vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const { shared::vSignSplit (in, pos, neg, n, negate); }
void TWKAVX512F::vTri (const double* in, double amp, double freq, double* out, unsigned n) const { shared::vTri (in, amp, freq, out, n); }
void TWKAVX512F::vTriNorm (const double* in, double* out, unsigned n) const { shared::vTriNorm (in, out, n); }
