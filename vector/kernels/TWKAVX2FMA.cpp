// TWKAVX2FMA: the class queries, the control-register entries, the basic
// elementwise kernels, the crossfade and sum/difference kernels, the
// multiply-add kernels and the integer kernels, on the shared bodies of TWKKernelBodiesArithmetic.h and
// TWKKernelBodiesReductions.h. The number in elementwise<N> is the class's
// block: N vectors of 8 floats, 4 doubles or 8 ints per pass.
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
#include "vector/kernels/TWKKernelBodiesArithmetic.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

namespace
{
/** a·w + b·(1 − w) without forming 1 − w, with the class's fused steps. The
    blocks add b first and take b·w off last (two roundings); the tail forms
    a·w − b·w first and adds b last (three). So an element's last bits depend
    on whether it falls in a block or in the tail. */
template <class L>
struct FusedCrossfade : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a, typename L::Vector b, typename L::Vector w) const
    {
        // b and w are read twice: held in registers first, or GCC folds each
        // load into both fused operations and reads them from memory twice.
        asm ("" : "+x"(b), "+x"(w));
        return L::negMulAdd (b, w, L::mulAdd (a, w, b));
    }
    typename L::Scalar operator() (typename L::Scalar a, typename L::Scalar b, typename L::Scalar w) const
    {
        const typename L::Scalar bw = L::mul (w, b);
        return L::add (b, L::mulAdd (w, a, -bw));
    }
};

/** Rounding toward negative infinity; the blocks report an inexact result in
    MXCSR's precision flag, the tail does not (see the lanes). */
template <class L>
struct Floor : Operation<L>
{
    template <class V> V operator() (V a) const { return L::floor (a); }
};

/** x − trunc(x): the fraction keeps the sign of x; the subtraction is exact. */
template <class L>
struct Frac : Operation<L>
{
    template <class V> V operator() (V a) const { return L::sub (a, L::trunc (a)); }
};

/** The multiply-add kernels' fused forms: where a product meets an addition
    or subtraction, that product and the addition round once; a second
    product (c·d, b·t) rounds on its own first. Blocks and tail use the same
    formula, so no result depends on where an element falls. */
template <class L>
struct FusedMulAdd : Operation<L>
{
    template <class V> V operator() (V a, V b, V c) const { return L::mulAdd (a, b, c); }
};

template <class L>
struct FusedMulMulAdd : Operation<L>
{
    template <class V> V operator() (V a, V b, V c, V d) const { return L::mulAdd (a, b, L::mul (c, d)); }
};

template <class L>
struct FusedMulScalarAdd : Operation<L>
{
    explicit FusedMulScalarAdd (typename L::Scalar s) : s (s) {}
    template <class V> V operator() (V a, V b) const { return L::mulAdd (a, s.of (a), b); }
    Broadcast<L> s;
};

template <class L>
struct FusedMulScalarAddScalar : Operation<L>
{
    FusedMulScalarAddScalar (typename L::Scalar s, typename L::Scalar t) : s (s), t (t) {}
    template <class V> V operator() (V a) const { return L::mulAdd (a, s.of (a), t.of (a)); }
    Broadcast<L> s, t;
};

template <class L>
struct FusedMulScalarMulScalarAdd : Operation<L>
{
    FusedMulScalarMulScalarAdd (typename L::Scalar s, typename L::Scalar t) : s (s), t (t) {}
    template <class V> V operator() (V a, V b) const { return L::mulAdd (a, s.of (a), L::mul (b, t.of (a))); }
    Broadcast<L> s, t;
};

/** vMulSub and vMulMulSub: plain ascending loops, each element read before it
    is written, so any overlap of the arrays gives the loop's results. */
template <typename T>
void fusedMultiplySubtract (const T* a, const T* b, const T* c, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = Lanes<T>::mulSub (a[i], b[i], c[i]);
}

template <typename T>
void fusedMultiplyMultiplySubtract (const T* a, const T* b, const T* c, const T* d, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = Lanes<T>::mulSub (a[i], b[i], Lanes<T>::mul (c[i], d[i]));
}

/** vClr: the system's block clear, in one call, or in two split at the
    largest multiple of `split` below n. */
template <unsigned split, typename T>
void clearSplitAt (T* out, unsigned n)
{
    const unsigned nv = n - n % split;
    if (nv == 0 || nv == n)
        clear (out, n);
    else
    {
        clear (out, nv);
        clear (out + nv, n - nv);
    }
}
} // namespace

unsigned TWKAVX2FMA::getAlignment() const { return 32; }
bool TWKAVX2FMA::getIsAligned (const float* p) const { return allAligned (p); }
bool TWKAVX2FMA::getIsAligned (const double* p) const { return allAligned (p); }
unsigned TWKAVX2FMA::getNumParallel (const float*) const { return F::numLanes; }
unsigned TWKAVX2FMA::getNumParallel (const double*) const { return D::numLanes; }

long TWKAVX2FMA::getDAZFTZMask() const { return 0x8040; }
long TWKAVX2FMA::getCSR() const { return static_cast<long> (_mm_getcsr()); }
void TWKAVX2FMA::setCSR (long value) const { _mm_setcsr (static_cast<unsigned> (value)); }
void TWKAVX2FMA::setDAZFTZ (bool on) const { setDenormalsAreZeroThenFlushToZero (on); }

// Basic elementwise kernels.

void TWKAVX2FMA::svDiv (float s, const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (s), a); }
void TWKAVX2FMA::svDiv (double s, const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (s), a); }
void TWKAVX2FMA::vAbs (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Abs<F>(), a); }
void TWKAVX2FMA::vAbs (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Abs<D>(), a); }
void TWKAVX2FMA::vAdd (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Add<F>(), a, io); }
void TWKAVX2FMA::vAdd (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Add<D>(), a, io); }
void TWKAVX2FMA::vAdd (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Add<F>(), a, b); }
void TWKAVX2FMA::vAdd (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Add<D>(), a, b); }
void TWKAVX2FMA::vDiv (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Div<F>(), a, b); }
void TWKAVX2FMA::vDiv (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Div<D>(), a, b); }
void TWKAVX2FMA::vClr (float* out, unsigned n) const { clearSplitAt<F::numLanes> (out, n); }
void TWKAVX2FMA::vClr (double* out, unsigned n) const { clearSplitAt<D::numLanes> (out, n); }
void TWKAVX2FMA::vFill (float* out, float x, unsigned n) const { fill<F> (out, x, n); }
void TWKAVX2FMA::vFill (double* out, double x, unsigned n) const { fill<D> (out, x, n); }
void TWKAVX2FMA::vFloor (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Floor<F>(), in); }
void TWKAVX2FMA::vFloor (const double* in, double* out, unsigned n) const { elementwise<1> (out, n, Floor<D>(), in); }
void TWKAVX2FMA::vFrac (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Frac<F>(), in); }
void TWKAVX2FMA::vFrac (const double* in, double* out, unsigned n) const { elementwise<1> (out, n, Frac<D>(), in); }
void TWKAVX2FMA::vMul (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Mul<F>(), a, io); }
void TWKAVX2FMA::vMul (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Mul<D>(), a, io); }
void TWKAVX2FMA::vMul (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Mul<F>(), a, b); }
void TWKAVX2FMA::vMul (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Mul<D>(), a, b); }
void TWKAVX2FMA::vNeg (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Neg<F>(), a); }
void TWKAVX2FMA::vNeg (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Neg<D>(), a); }
void TWKAVX2FMA::vRec (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (1.0f), a); }
void TWKAVX2FMA::vRec (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (1.0), a); }
void TWKAVX2FMA::vsDiv (const float* a, float s, float* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<F> (s), a); }
void TWKAVX2FMA::vsDiv (const double* a, double s, double* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<D> (s), a); }
void TWKAVX2FMA::vSub (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Sub<F>(), a, b); }
void TWKAVX2FMA::vSub (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Sub<D>(), a, b); }
void TWKAVX2FMA::vsAdd (const float* a, float s, float* out, unsigned n) const { elementwise<2> (out, n, AddScalar<F> (s), a); }
void TWKAVX2FMA::vsAdd (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, AddScalar<D> (s), a); }
void TWKAVX2FMA::vsMul (const float* a, float s, float* out, unsigned n) const { elementwise<4> (out, n, MulScalar<F> (s), a); }
void TWKAVX2FMA::vsMul (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, MulScalar<D> (s), a); }
void TWKAVX2FMA::vSq (float* io, unsigned n) const { elementwise<1> (io, n, Square<F>(), io); }
void TWKAVX2FMA::vSq (double* io, unsigned n) const { elementwise<1> (io, n, Square<D>(), io); }
void TWKAVX2FMA::vSq (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Square<F>(), a); }
void TWKAVX2FMA::vSq (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Square<D>(), a); }
void TWKAVX2FMA::vSwap (float* a, float* b, unsigned n) const { swap (a, b, n); }
void TWKAVX2FMA::vSwap (double* a, double* b, unsigned n) const { swap (a, b, n); }

// Crossfade and sum/difference.

void TWKAVX2FMA::vCrossfade (const float* a, const float* b, const float* w, float* out, unsigned n) const { elementwise<2> (out, n, FusedCrossfade<F>(), a, b, w); }
void TWKAVX2FMA::vCrossfade (const double* a, const double* b, const double* w, double* out, unsigned n) const { elementwise<2> (out, n, FusedCrossfade<D>(), a, b, w); }

void TWKAVX2FMA::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKAVX2FMA::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

// Multiply-add kernels. vAddMul, vSubMul, vSubsMul and vMulMul round every
// operation; the others fuse one product with the addition or subtraction.

void TWKAVX2FMA::vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, AddMul<F>(), a, b, c); }
void TWKAVX2FMA::vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, AddMul<D>(), a, b, c); }
void TWKAVX2FMA::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, SubMul<F>(), a, b, c); }
void TWKAVX2FMA::vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, SubMul<D>(), a, b, c); }
void TWKAVX2FMA::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<F> (s), a, b); }
void TWKAVX2FMA::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<D> (s), a, b); }
void TWKAVX2FMA::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, MulMul<F>(), a, b, c); }
void TWKAVX2FMA::vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, MulMul<D>(), a, b, c); }
void TWKAVX2FMA::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulAdd<F>(), a, b, c); }
void TWKAVX2FMA::vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, FusedMulAdd<D>(), a, b, c); }
void TWKAVX2FMA::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { fusedMultiplySubtract (a, b, c, out, n); }
void TWKAVX2FMA::vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const { fusedMultiplySubtract (a, b, c, out, n); }
void TWKAVX2FMA::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulMulAdd<F>(), a, b, c, d);
}
void TWKAVX2FMA::vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulMulAdd<D>(), a, b, c, d);
}
void TWKAVX2FMA::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    fusedMultiplyMultiplySubtract (a, b, c, d, out, n);
}
void TWKAVX2FMA::vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const
{
    fusedMultiplyMultiplySubtract (a, b, c, d, out, n);
}
void TWKAVX2FMA::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, FusedMulScalarAdd<F> (s), a, b); }
void TWKAVX2FMA::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAdd<D> (s), a, b); }
void TWKAVX2FMA::vsMulsAdd (const float* a, float s, float t, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAddScalar<F> (s, t), a); }
void TWKAVX2FMA::vsMulsAdd (const double* a, double s, double t, double* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAddScalar<D> (s, t), a); }
void TWKAVX2FMA::vsMulsMulAdd (const float* a, float s, const float* b, float t, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulScalarMulScalarAdd<F> (s, t), a, b);
}
void TWKAVX2FMA::vsMulsMulAdd (const double* a, double s, const double* b, double t, double* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulScalarMulScalarAdd<D> (s, t), a, b);
}

// Integer kernels and the index sort.

void TWKAVX2FMA::vsAdd (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, AddScalar<I> (s), a); }
void TWKAVX2FMA::vsMul (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, MulScalar<I> (s), a); }
void TWKAVX2FMA::vMul (const int* a, const float* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKAVX2FMA::vMul (const int* a, const double* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKAVX2FMA::vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }
void TWKAVX2FMA::vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }

// TWKAVX512F: the kernels that keep the 256-bit loops above (so they test
// 32-byte alignment, although the class reports 64), with the same blocks.

void TWKAVX512F::svDiv (double s, const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (s), a); }
void TWKAVX512F::vAbs (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Abs<F>(), a); }
void TWKAVX512F::vAbs (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Abs<D>(), a); }
void TWKAVX512F::vDiv (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Div<F>(), a, b); }
void TWKAVX512F::vDiv (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Div<D>(), a, b); }
void TWKAVX512F::vClr (float* out, unsigned n) const { clearSplitAt<16> (out, n); }
void TWKAVX512F::vClr (double* out, unsigned n) const { clearSplitAt<8> (out, n); }
void TWKAVX512F::vFloor (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Floor<F>(), in); }
void TWKAVX512F::vFloor (const double* in, double* out, unsigned n) const { elementwise<1> (out, n, Floor<D>(), in); }
void TWKAVX512F::vFrac (const float* in, float* out, unsigned n) const { elementwise<1> (out, n, Frac<F>(), in); }
void TWKAVX512F::vFrac (const double* in, double* out, unsigned n) const { elementwise<1> (out, n, Frac<D>(), in); }
void TWKAVX512F::vNeg (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Neg<F>(), a); }
void TWKAVX512F::vNeg (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Neg<D>(), a); }
void TWKAVX512F::vRec (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (1.0), a); }
void TWKAVX512F::vsAdd (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, AddScalar<D> (s), a); }
void TWKAVX512F::vSwap (float* a, float* b, unsigned n) const { swap (a, b, n); }
void TWKAVX512F::vSwap (double* a, double* b, unsigned n) const { swap (a, b, n); }

void TWKAVX512F::vCrossfade (const float* a, const float* b, const float* w, float* out, unsigned n) const { elementwise<2> (out, n, FusedCrossfade<F>(), a, b, w); }
void TWKAVX512F::vCrossfade (const double* a, const double* b, const double* w, double* out, unsigned n) const { elementwise<2> (out, n, FusedCrossfade<D>(), a, b, w); }

// Every multiply-add kernel but vAddMul keeps the 256-bit loop.
void TWKAVX512F::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, SubMul<F>(), a, b, c); }
void TWKAVX512F::vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, SubMul<D>(), a, b, c); }
void TWKAVX512F::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<F> (s), a, b); }
void TWKAVX512F::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<D> (s), a, b); }
void TWKAVX512F::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, MulMul<F>(), a, b, c); }
void TWKAVX512F::vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, MulMul<D>(), a, b, c); }
void TWKAVX512F::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulAdd<F>(), a, b, c); }
void TWKAVX512F::vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, FusedMulAdd<D>(), a, b, c); }
void TWKAVX512F::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { fusedMultiplySubtract (a, b, c, out, n); }
void TWKAVX512F::vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const { fusedMultiplySubtract (a, b, c, out, n); }
void TWKAVX512F::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulMulAdd<F>(), a, b, c, d);
}
void TWKAVX512F::vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulMulAdd<D>(), a, b, c, d);
}
void TWKAVX512F::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const
{
    fusedMultiplyMultiplySubtract (a, b, c, d, out, n);
}
void TWKAVX512F::vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const
{
    fusedMultiplyMultiplySubtract (a, b, c, d, out, n);
}
void TWKAVX512F::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, FusedMulScalarAdd<F> (s), a, b); }
void TWKAVX512F::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAdd<D> (s), a, b); }
void TWKAVX512F::vsMulsAdd (const float* a, float s, float t, float* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAddScalar<F> (s, t), a); }
void TWKAVX512F::vsMulsAdd (const double* a, double s, double t, double* out, unsigned n) const { elementwise<1> (out, n, FusedMulScalarAddScalar<D> (s, t), a); }
void TWKAVX512F::vsMulsMulAdd (const float* a, float s, const float* b, float t, float* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulScalarMulScalarAdd<F> (s, t), a, b);
}
void TWKAVX512F::vsMulsMulAdd (const double* a, double s, const double* b, double t, double* out, unsigned n) const
{
    elementwise<1> (out, n, FusedMulScalarMulScalarAdd<D> (s, t), a, b);
}

void TWKAVX512F::vsAdd (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, AddScalar<I> (s), a); }
void TWKAVX512F::vsMul (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, MulScalar<I> (s), a); }
void TWKAVX512F::vMul (const int* a, const float* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKAVX512F::vMul (const int* a, const double* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKAVX512F::vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }
void TWKAVX512F::vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const { TWKSortIndices (in, idx, n, ascending); }
