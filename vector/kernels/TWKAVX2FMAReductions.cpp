// TWKAVX2FMA: the float reductions, clipping, maximum and threshold kernels,
// sign and triangle kernels and polynomial, on the shared bodies of
// TWKKernelBodiesFused.h, with 256-bit vectors and the 32-byte alignment
// test (the double ones, shared with TWKAVXFMA, are in
// TWKAVXFMADoubleReductions.cpp). Blocks: mean one vector; sumSq four; the
// dot products two vectors per sum; vClip, vThreshSignedConst and vSignSplit
// four; every other kernel here one.
//
// TWKAVX512F's float kernels of these families that keep the 256-bit loops are
// defined here as well (everything but its dot products and polynomial), so
// the two classes agree on them bit for bit.
//
// Compiled with -mavx2 -mfma and nothing wider; nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX2FMALanes.h"
#include "vector/kernels/TWKKernelBodiesFused.h"

namespace
{
/** Accumulator vectors per sum in the 256-bit float dot products: blocks of
    16 elements. */
template <class L>
constexpr unsigned dotAccumulators = 2;

template <class L>
void meanOfSquares (const TWKSIMD& kernel, const typename L::Scalar* x, typename L::Scalar* out, unsigned n)
{
    // Through the interface: meanSq divides whatever sumSq stores.
    kernel.sumSq (x, out, n);
    *out = L::div (*out, static_cast<typename L::Scalar> (n));
}
} // namespace

// Reductions.

void TWKAVX2FMA::mean (const float* in, float* out, unsigned n) const { meanThroughOutput<F> (in, out, n); }
void TWKAVX2FMA::meanSq (const float* in, float* out, unsigned n) const { meanOfSquares<F> (*this, in, out, n); }
void TWKAVX2FMA::sumSq (const float* in, float* out, unsigned n) const { sumOfProducts<F, 4> (in, in, out, n); }
void TWKAVX2FMA::dotProduct (const float* a, const float* b, float* out, unsigned n) const { sumOfProducts<F, dotAccumulators<F>> (a, b, out, n); }

void TWKAVX2FMA::dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const
{
    sumsOfProductsWithShared<F, dotAccumulators<F>> (a, b, c, out1, out2, n);
}


// Clipping, maximum and thresholds.

void TWKAVX2FMA::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { elementwise<4> (out, n, Clip<F> (lo, hi), in); }
void TWKAVX2FMA::vMax (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Maximum<F>(), a, b); }
void TWKAVX2FMA::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, MaximumMagnitude<F>(), a, b); }
void TWKAVX2FMA::vThreshold (const float* in, float t, float* out, unsigned n) const { elementwise<1> (out, n, Threshold<F> (t), in); }
void TWKAVX2FMA::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const { elementwise<4> (out, n, ThresholdToSignedConstant<F> (t, k), in); }
void TWKAVX2FMA::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { elementwise<1> (out, n, SignedThreshold<F> (t), in); }

// Sign and triangle kernels.

void TWKAVX2FMA::vCopySign (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, CopySign<F>(), a, b); }
void TWKAVX2FMA::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { signSplit<F> (in, pos, neg, n, negate); }
void TWKAVX2FMA::vTri (const float* in, float amp, float freq, float* out, unsigned n) const { elementwise<1> (out, n, Triangle<F> (amp, freq), in); }
void TWKAVX2FMA::vTriNorm (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, UnitTriangle<F>(), in); }

// Polynomial.

void TWKAVX2FMA::vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const { polynomial<F> (x, c, m, out, n); }

// TWKAVX512F: the same 256-bit loops.

void TWKAVX512F::mean (const float* in, float* out, unsigned n) const { meanThroughOutput<F> (in, out, n); }
void TWKAVX512F::meanSq (const float* in, float* out, unsigned n) const { meanOfSquares<F> (*this, in, out, n); }
void TWKAVX512F::sumSq (const float* in, float* out, unsigned n) const { sumOfProducts<F, 4> (in, in, out, n); }

void TWKAVX512F::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { elementwise<4> (out, n, Clip<F> (lo, hi), in); }
void TWKAVX512F::vMax (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Maximum<F>(), a, b); }
void TWKAVX512F::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, MaximumMagnitude<F>(), a, b); }
void TWKAVX512F::vThreshold (const float* in, float t, float* out, unsigned n) const { elementwise<1> (out, n, Threshold<F> (t), in); }
void TWKAVX512F::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const { elementwise<4> (out, n, ThresholdToSignedConstant<F> (t, k), in); }
void TWKAVX512F::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { elementwise<1> (out, n, SignedThreshold<F> (t), in); }

void TWKAVX512F::vCopySign (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, CopySign<F>(), a, b); }
void TWKAVX512F::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { signSplit<F> (in, pos, neg, n, negate); }
void TWKAVX512F::vTri (const float* in, float amp, float freq, float* out, unsigned n) const { elementwise<1> (out, n, Triangle<F> (amp, freq), in); }
void TWKAVX512F::vTriNorm (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, UnitTriangle<F>(), in); }
