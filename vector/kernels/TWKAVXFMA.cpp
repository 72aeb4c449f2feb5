// TWKAVXFMA: the class queries, the control-register entries, and the fused
// float kernels among the elementwise ones (the crossfade and the
// multiply-adds), on TWKAVX's bodies (TWKKernelBodiesArithmetic.h) with
// TWKAVX's blocks: N in elementwise<N> is vectors of 8 floats per pass. The
// fused lanes turn each listed product into one rounding with the sum that
// takes it: vMulAdd, vsMulAdd and vsMulsAdd fuse their one product; vMulSub
// fuses a·b with −c; vMulMulAdd, vMulMulSub and vsMulsMulAdd fuse the first
// product and round the second first; the crossfade fuses both of its block
// products in turn and, in its tail, only g·a.
//
// Compiled with -mavx -mfma and nothing wider; nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMALanes.h"
#include "vector/kernels/TWKKernelBodiesArithmetic.h"

unsigned TWKAVXFMA::getAlignment() const { return 32; }
bool TWKAVXFMA::getIsAligned (const float* p) const { return allAligned (p); }
unsigned TWKAVXFMA::getNumParallel (const float*) const { return F::numLanes; }

long TWKAVXFMA::getDAZFTZMask() const { return 0x8040; }
long TWKAVXFMA::getCSR() const { return static_cast<long> (_mm_getcsr()); }
void TWKAVXFMA::setCSR (long value) const { _mm_setcsr (static_cast<unsigned> (value)); }
void TWKAVXFMA::setDAZFTZ (bool on) const { setDenormalsAreZeroThenFlushToZero (on); }

void TWKAVXFMA::vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, Crossfade<F>(), a, b, c); }
void TWKAVXFMA::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, MulAdd<F>(), a, b, c); }
void TWKAVXFMA::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { elementwise<1> (out, n, MulMulAdd<F>(), a, b, c, d); }
void TWKAVXFMA::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { multiplyMultiplySubtract (a, b, c, d, out, n); }
void TWKAVXFMA::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { multiplySubtract (a, b, c, out, n); }
void TWKAVXFMA::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, MulScalarAdd<F> (s), a, b); }
void TWKAVXFMA::vsMulsAdd (const float* a, float s1, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarAddScalar<F> (s1, s2), a); }
void TWKAVXFMA::vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarMulScalarAdd<F> (s1, s2), a, b); }
