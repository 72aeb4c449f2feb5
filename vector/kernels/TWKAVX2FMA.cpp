// TWKAVX2FMA: the class queries, the control-register entries, and the float
// and integer kernels among the basic elementwise kernels, the crossfade and
// sum/difference kernels, the multiply-add kernels and the integer kernels,
// on the shared bodies of TWKKernelBodiesFusedArithmetic.h and
// TWKKernelBodiesReductions.h. The number in elementwise<N> is the class's
// block: N vectors of 8 floats or 8 ints per pass. The double kernels of
// these families are the ones TWKAVXFMA runs too, in TWKAVXFMADouble.cpp.
//
// The skeleton of every kernel here (TWKKernelBodiesArithmetic.h): one
// alignment test over all arrays, blocks of B elements in an aligned and an
// unaligned copy, then the remaining elements one at a time in ascending
// order. The tail reads each element's inputs once, into registers, before it
// writes any of that element's outputs, as the blocks do. So every kernel
// gives the in-place result wherever the interface lets an output be an
// input: vSignSplit's positive part over its input too, where a tail that
// read the input again after writing the positive part would not.
//
// TWKAVX512F's kernels that keep these 256-bit loops are defined here as
// well: the same loops then exist once, compiled without AVX-512, and the two
// classes agree bit for bit where their blocks agree.
//
// This file is compiled with -mavx2 -mfma and nothing wider; everything it
// defines besides the member functions is file-local, and nothing here is a
// namespace-scope vector (it would be built at load time, before any check
// of the processor).
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX2FMALanes.h"
#include "vector/kernels/TWKIndexSort.h"
#include "vector/kernels/TWKKernelBodiesFusedArithmetic.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

unsigned TWKAVX2FMA::getAlignment() const { return 32; }
bool TWKAVX2FMA::getIsAligned (const float* p) const { return allAligned (p); }
unsigned TWKAVX2FMA::getNumParallel (const float*) const { return F::numLanes; }

long TWKAVX2FMA::getDAZFTZMask() const { return 0x8040; }
long TWKAVX2FMA::getCSR() const { return static_cast<long> (_mm_getcsr()); }
void TWKAVX2FMA::setCSR (long value) const { _mm_setcsr (static_cast<unsigned> (value)); }
void TWKAVX2FMA::setDAZFTZ (bool on) const { setDenormalsAreZeroThenFlushToZero (on); }

// Basic elementwise kernels.

void TWKAVX2FMA::svDiv (float s, const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (s), a); }
void TWKAVX2FMA::vAbs (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Abs<F>(), a); }
void TWKAVX2FMA::vAdd (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Add<F>(), a, io); }
void TWKAVX2FMA::vAdd (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Add<F>(), a, b); }
void TWKAVX2FMA::vDiv (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Div<F>(), a, b); }
void TWKAVX2FMA::vClr (float* out, unsigned n) const { clearSplitAt<F::numLanes> (out, n); }
void TWKAVX2FMA::vFill (float* out, float x, unsigned n) const { fill<F> (out, x, n); }
void TWKAVX2FMA::vFloor (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Floor<F>(), in); }
void TWKAVX2FMA::vFrac (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Frac<F>(), in); }
void TWKAVX2FMA::vMul (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Mul<F>(), a, io); }
void TWKAVX2FMA::vMul (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Mul<F>(), a, b); }
void TWKAVX2FMA::vNeg (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Neg<F>(), a); }
void TWKAVX2FMA::vRec (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (1.0f), a); }
void TWKAVX2FMA::vsDiv (const float* a, float s, float* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<F> (s), a); }
void TWKAVX2FMA::vSub (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Sub<F>(), a, b); }
void TWKAVX2FMA::vsAdd (const float* a, float s, float* out, unsigned n) const { elementwise<2> (out, n, AddScalar<F> (s), a); }
void TWKAVX2FMA::vsMul (const float* a, float s, float* out, unsigned n) const { elementwise<4> (out, n, MulScalar<F> (s), a); }
void TWKAVX2FMA::vSq (float* io, unsigned n) const { elementwise<1> (io, n, Square<F>(), io); }
void TWKAVX2FMA::vSq (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Square<F>(), a); }
void TWKAVX2FMA::vSwap (float* a, float* b, unsigned n) const { swap (a, b, n); }

// Crossfade and sum/difference.

void TWKAVX2FMA::vCrossfade (const float* a, const float* b, const float* w, float* out, unsigned n) const { elementwise<2> (out, n, FusedCrossfade<F>(), a, b, w); }

void TWKAVX2FMA::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}


// Multiply-add kernels. vAddMul, vSubMul, vSubsMul and vMulMul round every
// operation; the others fuse one product with the addition or subtraction.

void TWKAVX2FMA::vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, AddMul<F>(), a, b, c); }
void TWKAVX2FMA::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, SubMul<F>(), a, b, c); }
void TWKAVX2FMA::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<F> (s), a, b); }
void TWKAVX2FMA::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, MulMul<F>(), a, b, c); }
void TWKAVX2FMA::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulAdd<F>(), a, b, c); }
void TWKAVX2FMA::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { fusedMultiplySubtract (a, b, c, out, n); }
void TWKAVX2FMA::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulMulAdd<F>(), a, b, c, d);
}
void TWKAVX2FMA::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    fusedMultiplyMultiplySubtract (a, b, c, d, out, n);
}
void TWKAVX2FMA::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, FusedMulScalarAdd<F> (s), a, b); }
void TWKAVX2FMA::vsMulsAdd (const float* a, float s, float t, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAddScalar<F> (s, t), a); }
void TWKAVX2FMA::vsMulsMulAdd (const float* a, float s, const float* b, float t, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulScalarMulScalarAdd<F> (s, t), a, b);
}

// Integer kernels and the index sort.

void TWKAVX2FMA::vsAdd (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, AddScalar<I> (s), a); }
void TWKAVX2FMA::vsMul (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, MulScalar<I> (s), a); }
void TWKAVX2FMA::vMul (const int* a, const float* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKAVX2FMA::vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }

// TWKAVX512F: the float and integer kernels that keep the 256-bit loops
// above (so they test 32-byte alignment, although the class reports 64),
// with the same blocks.

void TWKAVX512F::vAbs (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Abs<F>(), a); }
void TWKAVX512F::vDiv (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Div<F>(), a, b); }
void TWKAVX512F::vClr (float* out, unsigned n) const { clearSplitAt<16> (out, n); }
void TWKAVX512F::vFloor (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Floor<F>(), in); }
void TWKAVX512F::vFrac (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Frac<F>(), in); }
void TWKAVX512F::vNeg (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Neg<F>(), a); }
void TWKAVX512F::vSwap (float* a, float* b, unsigned n) const { swap (a, b, n); }

void TWKAVX512F::vCrossfade (const float* a, const float* b, const float* w, float* out, unsigned n) const { elementwise<2> (out, n, FusedCrossfade<F>(), a, b, w); }

// Every multiply-add kernel but vAddMul keeps the 256-bit loop.
void TWKAVX512F::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, SubMul<F>(), a, b, c); }
void TWKAVX512F::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<F> (s), a, b); }
void TWKAVX512F::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, MulMul<F>(), a, b, c); }
void TWKAVX512F::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulAdd<F>(), a, b, c); }
void TWKAVX512F::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { fusedMultiplySubtract (a, b, c, out, n); }
void TWKAVX512F::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulMulAdd<F>(), a, b, c, d);
}
void TWKAVX512F::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    fusedMultiplyMultiplySubtract (a, b, c, d, out, n);
}
void TWKAVX512F::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, FusedMulScalarAdd<F> (s), a, b); }
void TWKAVX512F::vsMulsAdd (const float* a, float s, float t, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAddScalar<F> (s, t), a); }
void TWKAVX512F::vsMulsMulAdd (const float* a, float s, const float* b, float t, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulScalarMulScalarAdd<F> (s, t), a, b);
}

void TWKAVX512F::vsAdd (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, AddScalar<I> (s), a); }
void TWKAVX512F::vsMul (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, MulScalar<I> (s), a); }
void TWKAVX512F::vMul (const int* a, const float* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKAVX512F::vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }
