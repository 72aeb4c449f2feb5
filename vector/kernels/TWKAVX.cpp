// TWKAVX: the class queries, the control-register entries and the
// elementwise arithmetic kernels, on the shared bodies of
// TWKKernelBodiesArithmetic.h. The number in elementwise<N> is the class's
// block: N vectors of 8 floats, 4 doubles or (128-bit) 4 ints per pass.
//
// This file is compiled with -mavx and nothing wider; everything it defines
// besides the member functions is file-local.
#include "vector/kernels/TWKAVX.h"
#include "vector/kernels/TWKAVXLanes.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKKernelBodiesArithmetic.h"

namespace
{
// The float and integer kernels of this file that TWKAVXFMA takes unchanged:
// written once, run by both classes' member functions below.
namespace shared
{
// The scalar is the numerator and the array supplies the divisors: s = 6 with a = {2, 3} gives {3,
// 2}. vsDiv below is the opposite way round.
void svDiv (float s, const float* a, float* out, unsigned n) { elementwise<1> (out, n, ScalarDivBy<F> (s), a); }
void vAbs (const float* a, float* out, unsigned n) { elementwise<1> (out, n, Abs<F>(), a); }
// io is passed twice, as the destination and as the second source, so the sums replace the values
// they were made from: a = 3 and io = 4 leave 7 in io.
void vAdd (const float* a, float* io, unsigned n) { elementwise<1> (io, n, Add<F>(), a, io); }
void vAdd (const float* a, const float* b, float* out, unsigned n) { elementwise<1> (out, n, Add<F>(), a, b); }
// The sum comes first: (1 + 2) * 4 = 12. FMA3 fuses only a product that feeds a sum, so this order
// has nothing to fuse and the FMA class can share the body.
void vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) { elementwise<1> (out, n, AddMul<F>(), a, b, c); }
void vCopySign (const float* a, const float* b, float* out, unsigned n) { elementwise<1> (out, n, CopySign<F>(), a, b); }
void vDiv (const float* a, const float* b, float* out, unsigned n) { elementwise<1> (out, n, Div<F>(), a, b); }
void vClr (float* out, unsigned n) { clear (out, n); }
void vFill (float* out, float x, unsigned n) { fill<F> (out, x, n); }
void vMul (const float* a, float* io, unsigned n) { elementwise<1> (io, n, Mul<F>(), a, io); }
void vMul (const float* a, const float* b, float* out, unsigned n) { elementwise<1> (out, n, Mul<F>(), a, b); }
// The inputs differ in element type, so this goes to a helper of its own instead of elementwise,
// whose functors here are each built for a single lane type.
void vMul (const int* a, const float* b, int* out, unsigned n) { multiplyToInt (a, b, out, n); }
// Two vectors per block, so 16 floats per pass, where the two-operand vMul above takes 8.
void vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) { elementwise<2> (out, n, MulMul<F>(), a, b, c); }
void vNeg (const float* a, float* out, unsigned n) { elementwise<1> (out, n, Neg<F>(), a); }
// Uses the functor of svDiv with the numerator fixed at 1, so vRec (a) and svDiv (1, a) give the
// same results: a = 4 gives 0.25 from both.
void vRec (const float* a, float* out, unsigned n) { elementwise<1> (out, n, ScalarDivBy<F> (1.0f), a); }
// Here the scalar is the divisor: a = 6 with s = 2 gives 3, where svDiv with the same two values
// would give 2 / 6.
void vsDiv (const float* a, float s, float* out, unsigned n) { elementwise<1> (out, n, DivByScalar<F> (s), a); }
void vSub (const float* a, const float* b, float* out, unsigned n) { elementwise<1> (out, n, Sub<F>(), a, b); }
void vsAdd (const float* a, float s, float* out, unsigned n) { elementwise<2> (out, n, AddScalar<F> (s), a); }
void vsAdd (const int* a, int s, int* out, unsigned n) { elementwise<4> (out, n, AddScalar<I> (s), a); }
// The largest block used here: four vectors, 32 floats per pass.
void vsMul (const float* a, float s, float* out, unsigned n) { elementwise<4> (out, n, MulScalar<F> (s), a); }
void vsMul (const int* a, int s, int* out, unsigned n) { elementwise<4> (out, n, MulScalar<I> (s), a); }
void vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) { elementwise<2> (out, n, SubMul<F>(), a, b, c); }
// Same order of operations as vSubMul, with the scalar held in the functor in place of the third
// array: (5 - 2) * 4 = 12 for a = 5, b = 2, s = 4.
void vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) { elementwise<1> (out, n, SubMulScalar<F> (s), a, b); }
// The single array is both source and destination, so the original values are gone afterwards; the
// overload below keeps them when out is a separate array.
void vSq (float* io, unsigned n) { elementwise<1> (io, n, Square<F>(), io); }
void vSq (const float* a, float* out, unsigned n) { elementwise<1> (out, n, Square<F>(), a); }
// Both arrays are written. The pointers arrive by value, so it is the n elements that change
// places, not the caller's pointers.
void vSwap (float* a, float* b, unsigned n) { swap (a, b, n); }
} // namespace shared
} // namespace

TWKAVX::~TWKAVX() = default;

// The width of one 256-bit vector in bytes: 8 floats or 4 doubles. It has to stay a power of two,
// because vTWK_isAligned subtracts 1 from it to form a bit mask.
unsigned TWKAVX::getAlignment() const { return 32; }
bool TWKAVX::getIsAligned (const float* p) const { return allAligned (p); }
bool TWKAVX::getIsAligned (const double* p) const { return allAligned (p); }
// The unnamed pointer only picks the overload and is never read, so null will do. This reports the
// class's real width of 8, which vTWK_getNumParallel then raises to its floor of 16.
unsigned TWKAVX::getNumParallel (const float*) const { return F::numLanes; }
// 4 doubles per vector, raised to 8 by vTWK_getNumParallel.
unsigned TWKAVX::getNumParallel (const double*) const { return D::numLanes; }

// Two bits of the MXCSR control register: 0x8000 is flush-to-zero, which turns denormal results
// into zero, and 0x0040 is denormals-are-zero, which does so for denormal inputs.
long TWKAVX::getDAZFTZMask() const { return 0x8040; }
// MXCSR belongs to the calling thread. Its defined bits lie in the low 16, so the value stays
// non-negative even where long has 32 bits.
long TWKAVX::getCSR() const { return static_cast<long> (_mm_getcsr()); }
// Overwrites the whole register, including the rounding mode, exception masks and sticky flags. To
// change only the denormal bits, start from getCSR(): 0x1F80 | 0x8040 gives 0x9FC0, and clearing
// the mask again restores 0x1F80. The processor faults if a reserved bit is set.
void TWKAVX::setCSR (long value) const { _mm_setcsr (static_cast<unsigned> (value)); }

// Acts on the calling thread's register alone, so each thread that needs the mode has to switch it
// on for itself.
void TWKAVX::setDAZFTZ (bool on) const { setDenormalsAreZeroThenFlushToZero (on); }

// Elementwise arithmetic. The first template argument of elementwise is the
// number of vectors per block.

void TWKAVX::svDiv (float s, const float* a, float* out, unsigned n) const { shared::svDiv (s, a, out, n); }
// The double kernels call elementwise directly instead of going through shared, because the
// TWKAVXFMA section at the end of this file takes only float and int kernels.
void TWKAVX::svDiv (double s, const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (s), a); }
void TWKAVX::vAbs (const float* a, float* out, unsigned n) const { shared::vAbs (a, out, n); }
void TWKAVX::vAbs (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Abs<D>(), a); }
void TWKAVX::vAdd (const float* a, float* io, unsigned n) const { shared::vAdd (a, io, n); }
void TWKAVX::vAdd (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Add<D>(), a, io); }
void TWKAVX::vAdd (const float* a, const float* b, float* out, unsigned n) const { shared::vAdd (a, b, out, n); }
void TWKAVX::vAdd (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Add<D>(), a, b); }
void TWKAVX::vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { shared::vAddMul (a, b, c, out, n); }
void TWKAVX::vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, AddMul<D>(), a, b, c); }

void TWKAVX::vCopySign (const float* a, const float* b, float* out, unsigned n) const { shared::vCopySign (a, b, out, n); }
void TWKAVX::vCopySign (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, CopySign<D>(), a, b); }
// The float form is written out here too, since it is not among the kernels TWKAVXFMA takes from
// this file. Two vectors per block: 16 floats, or 8 doubles in the overload below.
void TWKAVX::vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, Crossfade<F>(), a, b, c); }
void TWKAVX::vCrossfade (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, Crossfade<D>(), a, b, c); }
void TWKAVX::vDiv (const float* a, const float* b, float* out, unsigned n) const { shared::vDiv (a, b, out, n); }
void TWKAVX::vDiv (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Div<D>(), a, b); }

void TWKAVX::vClr (float* out, unsigned n) const { shared::vClr (out, n); }
void TWKAVX::vClr (double* out, unsigned n) const { clear (out, n); }
void TWKAVX::vFill (float* out, float x, unsigned n) const { shared::vFill (out, x, n); }
void TWKAVX::vFill (double* out, double x, unsigned n) const { fill<D> (out, x, n); }

void TWKAVX::vMul (const float* a, float* io, unsigned n) const { shared::vMul (a, io, n); }
void TWKAVX::vMul (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Mul<D>(), a, io); }
void TWKAVX::vMul (const float* a, const float* b, float* out, unsigned n) const { shared::vMul (a, b, out, n); }
void TWKAVX::vMul (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Mul<D>(), a, b); }
void TWKAVX::vMul (const int* a, const float* b, int* out, unsigned n) const { shared::vMul (a, b, out, n); }
// One 128-bit vector of 4 ints has as many elements as one vector of 4 doubles, whereas a vector
// of 8 floats matches two int vectors.
void TWKAVX::vMul (const int* a, const double* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
// The product is rounded before the sum, as AVX alone has no fused form. With a = b = 1 + 2^-12
// and c = -(1 + 2^-11), the product rounds to 1 + 2^-11 and the result is 0; a fused step would
// give 2^-24. That difference is why multiply-add kernels stay out of shared. Nor may fused
// instructions appear here: the selection table gives this class to processors without FMA3.
void TWKAVX::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, MulAdd<F>(), a, b, c); }
void TWKAVX::vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, MulAdd<D>(), a, b, c); }
void TWKAVX::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { shared::vMulMul (a, b, c, out, n); }
void TWKAVX::vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, MulMul<D>(), a, b, c); }
void TWKAVX::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { elementwise<1> (out, n, MulMulAdd<F>(), a, b, c, d); }
void TWKAVX::vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { elementwise<1> (out, n, MulMulAdd<D>(), a, b, c, d); }
// The helper takes no block count or lane type from here; the pointer types tell the float call
// from the double one.
void TWKAVX::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { multiplyMultiplySubtract (a, b, c, d, out, n); }
void TWKAVX::vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { multiplyMultiplySubtract (a, b, c, d, out, n); }
// Subtraction is not symmetric, so the order of a, b and c has to reach the helper unchanged.
void TWKAVX::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { multiplySubtract (a, b, c, out, n); }
void TWKAVX::vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const { multiplySubtract (a, b, c, out, n); }
void TWKAVX::vNeg (const float* a, float* out, unsigned n) const { shared::vNeg (a, out, n); }
void TWKAVX::vNeg (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Neg<D>(), a); }

void TWKAVX::vRec (const float* a, float* out, unsigned n) const { shared::vRec (a, out, n); }
void TWKAVX::vRec (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (1.0), a); }
void TWKAVX::vsDiv (const float* a, float s, float* out, unsigned n) const { shared::vsDiv (a, s, out, n); }
void TWKAVX::vsDiv (const double* a, double s, double* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<D> (s), a); }
void TWKAVX::vSub (const float* a, const float* b, float* out, unsigned n) const { shared::vSub (a, b, out, n); }
void TWKAVX::vSub (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Sub<D>(), a, b); }

void TWKAVX::vsAdd (const float* a, float s, float* out, unsigned n) const { shared::vsAdd (a, s, out, n); }
// Four vectors of 4 doubles make 16 per pass, the same element count as the float overload's two
// vectors of 8.
void TWKAVX::vsAdd (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, AddScalar<D> (s), a); }
void TWKAVX::vsAdd (const int* a, int s, int* out, unsigned n) const { shared::vsAdd (a, s, out, n); }
void TWKAVX::vsMul (const float* a, float s, float* out, unsigned n) const { shared::vsMul (a, s, out, n); }
// 16 doubles per pass, against 32 floats in the float overload: the same number of vectors, half
// the elements.
void TWKAVX::vsMul (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, MulScalar<D> (s), a); }
void TWKAVX::vsMul (const int* a, int s, int* out, unsigned n) const { shared::vsMul (a, s, out, n); }

// The scalar sits between the arrays in the signature but goes into the functor, leaving a and b
// as the streamed inputs: a = 2, s = 3, b = 4 gives 10. Float runs 16 elements per pass, while the
// double overload below runs one vector of 4.
void TWKAVX::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, MulScalarAdd<F> (s), a, b); }
void TWKAVX::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarAdd<D> (s), a, b); }
// s1 multiplies and s2 is added: a = 2, s1 = 3, s2 = 1 gives 7. Both have the same type, so
// exchanging them would still compile and give 2 * 1 + 3 = 5.
void TWKAVX::vsMulsAdd (const float* a, float s1, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarAddScalar<F> (s1, s2), a); }
void TWKAVX::vsMulsAdd (const double* a, double s1, double s2, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarAddScalar<D> (s1, s2), a); }
// The signature pairs each array with its factor, but the call regroups them, scalars to the
// functor and arrays to elementwise. Both orders must agree so that s1 stays with a and s2 with b:
// 2 * 3 + 4 * 5 = 26.
void TWKAVX::vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarMulScalarAdd<F> (s1, s2), a, b); }
void TWKAVX::vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarMulScalarAdd<D> (s1, s2), a, b); }
void TWKAVX::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { shared::vSubMul (a, b, c, out, n); }
// Two vectors per block, 8 doubles per pass; the scalar variant below takes one vector of 4.
void TWKAVX::vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, SubMul<D>(), a, b, c); }
void TWKAVX::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { shared::vSubsMul (a, b, s, out, n); }
void TWKAVX::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<D> (s), a, b); }
void TWKAVX::vSq (float* io, unsigned n) const { shared::vSq (io, n); }
void TWKAVX::vSq (double* io, unsigned n) const { elementwise<1> (io, n, Square<D>(), io); }
void TWKAVX::vSq (const float* a, float* out, unsigned n) const { shared::vSq (a, out, n); }
void TWKAVX::vSq (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Square<D>(), a); }
void TWKAVX::vSwap (float* a, float* b, unsigned n) const { shared::vSwap (a, b, n); }
void TWKAVX::vSwap (double* a, double* b, unsigned n) const { swap (a, b, n); }

// TWKAVXFMA: the same kernels, unchanged (compiled here, with -mavx alone).

void TWKAVXFMA::svDiv (float s, const float* a, float* out, unsigned n) const { shared::svDiv (s, a, out, n); }
// An edit to a shared body changes this class and TWKAVX together. To give this class a version of
// its own, replace the forwarding call here and leave the shared body to TWKAVX.
void TWKAVXFMA::vAbs (const float* a, float* out, unsigned n) const { shared::vAbs (a, out, n); }
void TWKAVXFMA::vAdd (const float* a, float* io, unsigned n) const { shared::vAdd (a, io, n); }
void TWKAVXFMA::vAdd (const float* a, const float* b, float* out, unsigned n) const { shared::vAdd (a, b, out, n); }
void TWKAVXFMA::vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { shared::vAddMul (a, b, c, out, n); }
void TWKAVXFMA::vCopySign (const float* a, const float* b, float* out, unsigned n) const { shared::vCopySign (a, b, out, n); }
// FMA3 has no division, so the AVX body is as good here as one built with fused instructions.
void TWKAVXFMA::vDiv (const float* a, const float* b, float* out, unsigned n) const { shared::vDiv (a, b, out, n); }
void TWKAVXFMA::vClr (float* out, unsigned n) const { shared::vClr (out, n); }
void TWKAVXFMA::vFill (float* out, float x, unsigned n) const { shared::vFill (out, x, n); }
void TWKAVXFMA::vMul (const float* a, float* io, unsigned n) const { shared::vMul (a, io, n); }
void TWKAVXFMA::vMul (const float* a, const float* b, float* out, unsigned n) const { shared::vMul (a, b, out, n); }
// The three vMul overloads are told apart by their pointer types and argument count, so passing
// the arguments straight through reaches the matching shared body.
void TWKAVXFMA::vMul (const int* a, const float* b, int* out, unsigned n) const { shared::vMul (a, b, out, n); }
void TWKAVXFMA::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { shared::vMulMul (a, b, c, out, n); }
void TWKAVXFMA::vNeg (const float* a, float* out, unsigned n) const { shared::vNeg (a, out, n); }
void TWKAVXFMA::vRec (const float* a, float* out, unsigned n) const { shared::vRec (a, out, n); }
void TWKAVXFMA::vsDiv (const float* a, float s, float* out, unsigned n) const { shared::vsDiv (a, s, out, n); }
void TWKAVXFMA::vSub (const float* a, const float* b, float* out, unsigned n) const { shared::vSub (a, b, out, n); }
void TWKAVXFMA::vsAdd (const float* a, float s, float* out, unsigned n) const { shared::vsAdd (a, s, out, n); }
// FMA3 covers floating point only, and this class does not assume AVX2, so integer work stays in
// 128-bit vectors just as in TWKAVX.
void TWKAVXFMA::vsAdd (const int* a, int s, int* out, unsigned n) const { shared::vsAdd (a, s, out, n); }
// A lone product has no sum to fuse with, so both classes round it once and agree exactly.
void TWKAVXFMA::vsMul (const float* a, float s, float* out, unsigned n) const { shared::vsMul (a, s, out, n); }
void TWKAVXFMA::vsMul (const int* a, int s, int* out, unsigned n) const { shared::vsMul (a, s, out, n); }
void TWKAVXFMA::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { shared::vSubMul (a, b, c, out, n); }
// The difference is taken before the multiplication, which leaves nothing to fuse, as in vAddMul.
void TWKAVXFMA::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { shared::vSubsMul (a, b, s, out, n); }
void TWKAVXFMA::vSq (float* io, unsigned n) const { shared::vSq (io, n); }
void TWKAVXFMA::vSq (const float* a, float* out, unsigned n) const { shared::vSq (a, out, n); }
void TWKAVXFMA::vSwap (float* a, float* b, unsigned n) const { shared::vSwap (a, b, n); }
