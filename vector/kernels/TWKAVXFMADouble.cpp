// The double-precision elementwise, crossfade, sum/difference, multiply-add
// and integer-by-double kernels, the double queries and the double index
// sort, written once for the classes that share them: TWKAVX2FMA and
// TWKAVXFMA run these for every such slot, and TWKAVX512F for the slots where
// it keeps their 256-bit loops. So the classes agree bit for bit here by
// construction, not by two copies kept in step.
//
// Each kernel is one function of the file-local namespace `shared`; the
// classes' member functions only forward to it. The number in elementwise<N>
// is the block: N vectors of 4 doubles per pass.
//
// Compiled with -mavx -mfma and nothing wider, so that TWKAVXFMA runs on
// processors without AVX2 (TWKAVXFMADoubleLanes.h refuses anything else);
// nothing here is a namespace-scope vector.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMADoubleLanes.h"
#include "vector/kernels/TWKIndexSort.h"
#include "vector/kernels/TWKKernelBodiesFusedArithmetic.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

namespace
{
namespace shared
{
using T = double;

// Tests for the 32-byte boundary of a 4-double vector. TWKAVX512F does not take this query from
// here, since it reports 64.
bool getIsAligned (const T* p) { return allAligned (p); }

// The scalar is the numerator: s = 6 and an element of 4 give 1.5. elementwise takes the
// destination and count first, then the operation holding the scalar, then the input arrays in
// operand order.
void svDiv (T s, const T* a, T* out, unsigned n) { elementwise<1> (out, n, ScalarDivBy<D> (s), a); }
void vAbs (const T* a, T* out, unsigned n) { elementwise<1> (out, n, Abs<D>(), a); }
// In place: io is passed both as the second operand and as the destination, so elementwise has to
// load an element before it stores to the same position. The in-place vMul and vSq rely on the
// same order.
void vAdd (const T* a, T* io, unsigned n) { elementwise<1> (io, n, Add<D>(), a, io); }
void vAdd (const T* a, const T* b, T* out, unsigned n) { elementwise<1> (out, n, Add<D>(), a, b); }
void vDiv (const T* a, const T* b, T* out, unsigned n) { elementwise<1> (out, n, Div<D>(), a, b); }
// Splits at this file's vector of 4 doubles. TWKAVX512F does not forward here but calls the same
// template with 8.
void vClr (T* out, unsigned n) { clearSplitAt<D::numLanes> (out, n); }
void vFill (T* out, T x, unsigned n) { fill<D> (out, x, n); }
void vFloor (const T* in, T* out, unsigned n) { elementwise<1> (out, n, Floor<D>(), in); }
void vFrac (const T* in, T* out, unsigned n) { elementwise<1> (out, n, Frac<D>(), in); }
void vMul (const T* a, T* io, unsigned n) { elementwise<1> (io, n, Mul<D>(), a, io); }
void vMul (const T* a, const T* b, T* out, unsigned n) { elementwise<1> (out, n, Mul<D>(), a, b); }
void vNeg (const T* a, T* out, unsigned n) { elementwise<1> (out, n, Neg<D>(), a); }
// The same operation as svDiv with 1.0 for the scalar, so the two give equal bits; an element of 4
// gives 0.25. A change to ScalarDivBy reaches both.
void vRec (const T* a, T* out, unsigned n) { elementwise<1> (out, n, ScalarDivBy<D> (1.0), a); }
// Here the scalar is the divisor, the reverse of svDiv: an element of 6 with s = 4 gives 1.5,
// where svDiv would give 4 / 6.
void vsDiv (const T* a, T s, T* out, unsigned n) { elementwise<1> (out, n, DivByScalar<D> (s), a); }
void vSub (const T* a, const T* b, T* out, unsigned n) { elementwise<1> (out, n, Sub<D>(), a, b); }
// Four vectors make a block of 16 doubles, so n = 37 runs two full blocks and leaves 5 elements.
// Each result is one addition on its own element, so the block size affects speed and not the
// values.
void vsAdd (const T* a, T s, T* out, unsigned n) { elementwise<4> (out, n, AddScalar<D> (s), a); }
void vsMul (const T* a, T s, T* out, unsigned n) { elementwise<4> (out, n, MulScalar<D> (s), a); }
void vSq (T* io, unsigned n) { elementwise<1> (io, n, Square<D>(), io); }
void vSq (const T* a, T* out, unsigned n) { elementwise<1> (out, n, Square<D>(), a); }
void vSwap (T* a, T* b, unsigned n) { swap (a, b, n); }

// The weight array comes last, after the two signals it blends. TWKAVX512F forwards here too, so
// all three classes round the blend alike.
void vCrossfade (const T* a, const T* b, const T* w, T* out, unsigned n) { elementwise<2> (out, n, FusedCrossfade<D>(), a, b, w); }
// This has two destinations, while elementwise writes one, hence a body of its own. halve is an
// ordinary argument, chosen at each call.
void vSumDiff (const T* a, const T* b, T* sum, T* diff, unsigned n, bool halve) { sumDiffOf (a, b, sum, diff, n, halve); }

// The sum comes first and is then multiplied: 2, 3 and 4 give (2 + 3)·4 = 20, where vMulAdd gives
// 2·3 + 4 = 10. No product feeds an addition, so there is nothing to fuse and the plain operation
// is used.
void vAddMul (const T* a, const T* b, const T* c, T* out, unsigned n) { elementwise<1> (out, n, AddMul<D>(), a, b, c); }
void vSubMul (const T* a, const T* b, const T* c, T* out, unsigned n) { elementwise<2> (out, n, SubMul<D>(), a, b, c); }
void vSubsMul (const T* a, const T* b, T s, T* out, unsigned n) { elementwise<1> (out, n, SubMulScalar<D> (s), a, b); }
// Two multiplications with no addition, so each rounds on its own and no fused form applies.
void vMulMul (const T* a, const T* b, const T* c, T* out, unsigned n) { elementwise<2> (out, n, MulMul<D>(), a, b, c); }
// One rounding for the product and the sum together. With a = b = 1 + 2^-30 and c = −(1 + 2^-29),
// the exact product is 1 + 2^-29 + 2^-60; rounding it first would drop the last term and give 0,
// while the fused form keeps 2^-60. Replacing this by a separate multiply and add would therefore
// change results.
void vMulAdd (const T* a, const T* b, const T* c, T* out, unsigned n) { elementwise<1> (out, n, FusedMulAdd<D>(), a, b, c); }
// Not built on elementwise: this body takes the inputs first and the destination after them.
void vMulSub (const T* a, const T* b, const T* c, T* out, unsigned n) { fusedMultiplySubtract (a, b, c, out, n); }
// A fused operation takes in one exact product, so the other must be rounded before the sum.
// Exchanging the pair (a, b) with (c, d) is thus not neutral: it may change the last bits.
void vMulMulAdd (const T* a, const T* b, const T* c, const T* d, T* out, unsigned n) { elementwise<1> (out, n, FusedMulMulAdd<D>(), a, b, c, d); }
void vMulMulSub (const T* a, const T* b, const T* c, const T* d, T* out, unsigned n) { fusedMultiplyMultiplySubtract (a, b, c, d, out, n); }
// One vector, 4 doubles, per pass, whereas TWKAVXFMA's float vsMulAdd takes two vectors, 16
// floats.
void vsMulAdd (const T* a, T s, const T* b, T* out, unsigned n) { elementwise<1> (out, n, FusedMulScalarAdd<D> (s), a, b); }
// The multiplier comes before the addend, and both are doubles, so a swap compiles unnoticed: an
// element of 3 with s = 2 and t = 5 gives 3·2 + 5 = 11, swapped 3·5 + 2 = 17.
void vsMulsAdd (const T* a, T s, T t, T* out, unsigned n) { elementwise<1> (out, n, FusedMulScalarAddScalar<D> (s, t), a); }
// The parameters pair each array with its scalar, but the operation takes both scalars first and
// the arrays after. With a = 1, s = 2, b = 3 and t = 4 the result is 1·2 + 3·4 = 14; exchanging
// the scalars would give 10.
void vsMulsMulAdd (const T* a, T s, const T* b, T t, T* out, unsigned n) { elementwise<1> (out, n, FusedMulScalarMulScalarAdd<D> (s, t), a, b); }

// Four doubles of b fill 256 bits while the matching four ints of a fill only 128, so this
// mixed-width product has its own body. That body also decides how a fractional product becomes an
// int.
void vMul (const int* a, const T* b, int* out, unsigned n) { multiplyToInt (a, b, out, n); }
// The values stay where they are, as in is const; the order is delivered through idx. Note that
// TWKSortIndices takes the count before the direction, as here.
void vSortIndex (const T* in, int* idx, unsigned n, bool ascending) { TWKSortIndices (in, idx, n, ascending); }
} // namespace shared
} // namespace

// Both classes' member functions for the kernels above, from one list, so
// neither can drift to another function.
#define TWK_SHARED_DOUBLE_KERNELS_OF(Class) \
    bool Class::getIsAligned (const double* p) const { return shared::getIsAligned (p); } \
    unsigned Class::getNumParallel (const double*) const { return D::numLanes; } \
    void Class::svDiv (double s, const double* a, double* out, unsigned n) const { shared::svDiv (s, a, out, n); } \
    void Class::vAbs (const double* a, double* out, unsigned n) const { shared::vAbs (a, out, n); } \
    void Class::vAdd (const double* a, double* io, unsigned n) const { shared::vAdd (a, io, n); } \
    void Class::vAdd (const double* a, const double* b, double* out, unsigned n) const { shared::vAdd (a, b, out, n); } \
    void Class::vDiv (const double* a, const double* b, double* out, unsigned n) const { shared::vDiv (a, b, out, n); } \
    void Class::vClr (double* out, unsigned n) const { shared::vClr (out, n); } \
    void Class::vFill (double* out, double x, unsigned n) const { shared::vFill (out, x, n); } \
    void Class::vFloor (const double* in, double* out, unsigned n) const { shared::vFloor (in, out, n); } \
    void Class::vFrac (const double* in, double* out, unsigned n) const { shared::vFrac (in, out, n); } \
    void Class::vMul (const double* a, double* io, unsigned n) const { shared::vMul (a, io, n); } \
    void Class::vMul (const double* a, const double* b, double* out, unsigned n) const { shared::vMul (a, b, out, n); } \
    void Class::vNeg (const double* a, double* out, unsigned n) const { shared::vNeg (a, out, n); } \
    void Class::vRec (const double* a, double* out, unsigned n) const { shared::vRec (a, out, n); } \
    void Class::vsDiv (const double* a, double s, double* out, unsigned n) const { shared::vsDiv (a, s, out, n); } \
    void Class::vSub (const double* a, const double* b, double* out, unsigned n) const { shared::vSub (a, b, out, n); } \
    void Class::vsAdd (const double* a, double s, double* out, unsigned n) const { shared::vsAdd (a, s, out, n); } \
    void Class::vsMul (const double* a, double s, double* out, unsigned n) const { shared::vsMul (a, s, out, n); } \
    void Class::vSq (double* io, unsigned n) const { shared::vSq (io, n); } \
    void Class::vSq (const double* a, double* out, unsigned n) const { shared::vSq (a, out, n); } \
    void Class::vSwap (double* a, double* b, unsigned n) const { shared::vSwap (a, b, n); } \
    void Class::vCrossfade (const double* a, const double* b, const double* w, double* out, unsigned n) const { shared::vCrossfade (a, b, w, out, n); } \
    void Class::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const { shared::vSumDiff (a, b, sum, diff, n, halve); } \
    void Class::vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vAddMul (a, b, c, out, n); } \
    void Class::vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vSubMul (a, b, c, out, n); } \
    void Class::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { shared::vSubsMul (a, b, s, out, n); } \
    void Class::vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vMulMul (a, b, c, out, n); } \
    void Class::vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vMulAdd (a, b, c, out, n); } \
    void Class::vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vMulSub (a, b, c, out, n); } \
    void Class::vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { shared::vMulMulAdd (a, b, c, d, out, n); } \
    void Class::vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { shared::vMulMulSub (a, b, c, d, out, n); } \
    void Class::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { shared::vsMulAdd (a, s, b, out, n); } \
    void Class::vsMulsAdd (const double* a, double s, double t, double* out, unsigned n) const { shared::vsMulsAdd (a, s, t, out, n); } \
    void Class::vsMulsMulAdd (const double* a, double s, const double* b, double t, double* out, unsigned n) const { shared::vsMulsMulAdd (a, s, b, t, out, n); } \
    void Class::vMul (const int* a, const double* b, int* out, unsigned n) const { shared::vMul (a, b, out, n); } \
    void Class::vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const { shared::vSortIndex (in, idx, n, ascending); }

// Each expansion defines every member in the list, so a new shared kernel needs one function above
// and one line in the macro to reach both classes. TWKAVX512F cannot be a third expansion: it
// takes only part of the list and clears with a different split, so its members are written out
// below.
TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVX2FMA)
TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVXFMA)
#undef TWK_SHARED_DOUBLE_KERNELS_OF

// TWKAVX512F: the double slots where it keeps the 256-bit loops (a 32-byte
// alignment test, although the class reports 64). Its block clear splits at
// its own vector of 8 doubles.

void TWKAVX512F::svDiv (double s, const double* a, double* out, unsigned n) const { shared::svDiv (s, a, out, n); }
void TWKAVX512F::vAbs (const double* a, double* out, unsigned n) const { shared::vAbs (a, out, n); }
void TWKAVX512F::vDiv (const double* a, const double* b, double* out, unsigned n) const { shared::vDiv (a, b, out, n); }
// The 8 is written out because D in this file is the 4-double vector. The 512-bit lane header
// cannot supply it, since two lane headers in one file do not compile.
void TWKAVX512F::vClr (double* out, unsigned n) const { clearSplitAt<8> (out, n); }
void TWKAVX512F::vFloor (const double* in, double* out, unsigned n) const { shared::vFloor (in, out, n); }
void TWKAVX512F::vFrac (const double* in, double* out, unsigned n) const { shared::vFrac (in, out, n); }
void TWKAVX512F::vNeg (const double* a, double* out, unsigned n) const { shared::vNeg (a, out, n); }
void TWKAVX512F::vRec (const double* a, double* out, unsigned n) const { shared::vRec (a, out, n); }
// The shared block of 16 doubles equals two of this class's own vectors, but the loop still works
// in 256-bit steps.
void TWKAVX512F::vsAdd (const double* a, double s, double* out, unsigned n) const { shared::vsAdd (a, s, out, n); }
void TWKAVX512F::vSwap (double* a, double* b, unsigned n) const { shared::vSwap (a, b, n); }
void TWKAVX512F::vCrossfade (const double* a, const double* b, const double* w, double* out, unsigned n) const { shared::vCrossfade (a, b, w, out, n); }
void TWKAVX512F::vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vSubMul (a, b, c, out, n); }
void TWKAVX512F::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { shared::vSubsMul (a, b, s, out, n); }
void TWKAVX512F::vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vMulMul (a, b, c, out, n); }
// The fused kernels from here to vsMulsMulAdd round exactly as in the other two classes, because
// they run the same functions. Giving one of them a 512-bit loop would have to keep the choice of
// fused product, in blocks and remainder alike, to preserve that.
void TWKAVX512F::vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vMulAdd (a, b, c, out, n); }
void TWKAVX512F::vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const { shared::vMulSub (a, b, c, out, n); }
void TWKAVX512F::vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { shared::vMulMulAdd (a, b, c, d, out, n); }
void TWKAVX512F::vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { shared::vMulMulSub (a, b, c, d, out, n); }
void TWKAVX512F::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { shared::vsMulAdd (a, s, b, out, n); }
void TWKAVX512F::vsMulsAdd (const double* a, double s, double t, double* out, unsigned n) const { shared::vsMulsAdd (a, s, t, out, n); }
void TWKAVX512F::vsMulsMulAdd (const double* a, double s, const double* b, double t, double* out, unsigned n) const { shared::vsMulsMulAdd (a, s, b, t, out, n); }
void TWKAVX512F::vMul (const int* a, const double* b, int* out, unsigned n) const { shared::vMul (a, b, out, n); }
// Sharing the sort also means that equal values come out in the same order in all three classes.
void TWKAVX512F::vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const { shared::vSortIndex (in, idx, n, ascending); }
