// TWKSSE41: the class queries, the control-register entries and the
// elementwise arithmetic kernels.
//
// Every hand-vectorised kernel here runs one skeleton: one alignment test over
// every array it touches; a main loop over blocks of B elements in an aligned
// and an unaligned copy; then the remaining n mod B elements one at a time, in
// ascending order, with scalar SSE arithmetic that rounds as one lane does.
// Nothing outside elements 0 to n - 1 is ever read or written. B is one, two
// or four vectors, chosen per kernel and element type; the arithmetic is
// elementwise, so B changes no result except in vCrossfade, whose blocks and
// tail evaluate in different orders.
//
// This file is compiled with -msse4.1. Everything it defines besides the
// member functions is file-local: a function with external linkage could be
// merged by the linker with a same-named copy compiled for another
// instruction set.
#include "vector/kernels/TWKSSE41.h"
#include "vector/kernels/TWKSSE41Lanes.h"

#include <cstring>

namespace
{
/** The main blocks: kVectors vectors of every input loaded, computed, then
    stored, so an output that is one of the inputs reads its old values. */
template <unsigned kVectors, bool kAligned, class Op, typename... Inputs>
void blocks (typename Op::Traits::Scalar* out, unsigned nv, const Op& op, const Inputs*... in)
{
    using L = typename Op::Traits;
    constexpr unsigned kBlock = kVectors * L::numLanes;
    for (unsigned i = 0; i < nv; i += kBlock)
    {
        typename L::Vector results[kVectors];
        for (unsigned v = 0; v < kVectors; ++v)
            results[v] = op (load<kAligned> (in + i + v * L::numLanes)...);
        for (unsigned v = 0; v < kVectors; ++v)
            store<kAligned> (out + i + v * L::numLanes, results[v]);
    }
}

/** The whole skeleton: out[i] = op (in[i]...) for i below n. */
template <unsigned kVectors, class Op, typename... Inputs>
void elementwise (typename Op::Traits::Scalar* out, unsigned n, const Op& op, const Inputs*... in)
{
    constexpr unsigned kBlock = kVectors * Op::Traits::numLanes;
    const unsigned nv = n - n % kBlock;
    if (allAligned (out, in...))
        blocks<kVectors, true> (out, nv, op, in...);
    else
        blocks<kVectors, false> (out, nv, op, in...);
    for (unsigned i = nv; i < n; ++i)
        out[i] = op (in[i]...);
}

// Operations. Each applies to a vector in the blocks and to one element in
// the tail; the template ones use the same formula for both.

template <class L>
struct Operation
{
    using Traits = L;
};

/** A scalar operand: broadcast once before the main loop; the tail uses the
    scalar itself. */
template <class L>
struct Broadcast
{
    explicit Broadcast (typename L::Scalar s) : scalar (s), lanes (L::broadcast (s)) {}
    typename L::Scalar of (typename L::Scalar) const { return scalar; }
    typename L::Vector of (typename L::Vector) const { return lanes; }

    typename L::Scalar scalar;
    typename L::Vector lanes;
};

template <class L>
struct Add : Operation<L>
{
    template <class V> V operator() (V a, V b) const { return L::add (a, b); }
};

template <class L>
struct Sub : Operation<L>
{
    template <class V> V operator() (V a, V b) const { return L::sub (a, b); }
};

template <class L>
struct Mul : Operation<L>
{
    template <class V> V operator() (V a, V b) const { return L::mul (a, b); }
};

template <class L>
struct Div : Operation<L>
{
    template <class V> V operator() (V a, V b) const { return L::div (a, b); }
};

template <class L>
struct Square : Operation<L>
{
    template <class V> V operator() (V a) const { return L::mul (a, a); }
};

template <class L>
struct AddScalar : Operation<L>
{
    explicit AddScalar (typename L::Scalar s) : s (s) {}
    template <class V> V operator() (V a) const { return L::add (a, s.of (a)); }
    Broadcast<L> s;
};

template <class L>
struct MulScalar : Operation<L>
{
    explicit MulScalar (typename L::Scalar s) : s (s) {}
    template <class V> V operator() (V a) const { return L::mul (a, s.of (a)); }
    Broadcast<L> s;
};

template <class L>
struct DivByScalar : Operation<L>
{
    explicit DivByScalar (typename L::Scalar s) : s (s) {}
    template <class V> V operator() (V a) const { return L::div (a, s.of (a)); }
    Broadcast<L> s;
};

template <class L>
struct ScalarDivBy : Operation<L>
{
    explicit ScalarDivBy (typename L::Scalar s) : s (s) {}
    template <class V> V operator() (V a) const { return L::div (s.of (a), a); }
    Broadcast<L> s;
};

template <class L>
struct Abs : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a) const { return L::bitAnd (a, magnitude); }
    typename L::Scalar operator() (typename L::Scalar a) const { return L::first (L::bitAnd (L::single (a), magnitude)); }
    typename L::Vector magnitude = L::magnitudeMask();
};

template <class L>
struct Neg : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a) const { return L::bitXor (a, sign); }
    typename L::Scalar operator() (typename L::Scalar a) const { return L::first (L::bitXor (L::single (a), sign)); }
    typename L::Vector sign = L::signMask();
};

template <class L>
struct CopySign : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a, typename L::Vector b) const { return L::bitOr (L::bitAnd (b, sign), L::bitAnd (a, magnitude)); }
    typename L::Scalar operator() (typename L::Scalar a, typename L::Scalar b) const { return L::first ((*this) (L::single (a), L::single (b))); }
    typename L::Vector sign = L::signMask();
    typename L::Vector magnitude = L::magnitudeMask();
};

template <class L>
struct MulAdd : Operation<L>
{
    template <class V> V operator() (V a, V b, V c) const { return L::add (L::mul (a, b), c); }
};

template <class L>
struct AddMul : Operation<L>
{
    template <class V> V operator() (V a, V b, V c) const { return L::mul (L::add (a, b), c); }
};

template <class L>
struct SubMul : Operation<L>
{
    template <class V> V operator() (V a, V b, V c) const { return L::mul (L::sub (a, b), c); }
};

template <class L>
struct MulMul : Operation<L>
{
    template <class V> V operator() (V a, V b, V c) const { return L::mul (L::mul (a, b), c); }
};

template <class L>
struct MulMulAdd : Operation<L>
{
    template <class V> V operator() (V a, V b, V c, V d) const { return L::add (L::mul (a, b), L::mul (c, d)); }
};

template <class L>
struct SubMulScalar : Operation<L>
{
    explicit SubMulScalar (typename L::Scalar s) : s (s) {}
    template <class V> V operator() (V a, V b) const { return L::mul (L::sub (a, b), s.of (a)); }
    Broadcast<L> s;
};

template <class L>
struct MulScalarAdd : Operation<L>
{
    explicit MulScalarAdd (typename L::Scalar s) : s (s) {}
    template <class V> V operator() (V a, V b) const { return L::add (L::mul (a, s.of (a)), b); }
    Broadcast<L> s;
};

template <class L>
struct MulScalarAddScalar : Operation<L>
{
    MulScalarAddScalar (typename L::Scalar s1, typename L::Scalar s2) : s1 (s1), s2 (s2) {}
    template <class V> V operator() (V a) const { return L::add (L::mul (a, s1.of (a)), s2.of (a)); }
    Broadcast<L> s1, s2;
};

template <class L>
struct MulScalarMulScalarAdd : Operation<L>
{
    MulScalarMulScalarAdd (typename L::Scalar s1, typename L::Scalar s2) : s1 (s1), s2 (s2) {}
    template <class V> V operator() (V a, V b) const { return L::add (L::mul (a, s1.of (a)), L::mul (b, s2.of (a))); }
    Broadcast<L> s1, s2;
};

/** c·a + (1 − c)·b without forming 1 − c. The blocks and the tail evaluate in
    different orders, so an element's last bit depends on where it falls. */
template <class L>
struct Crossfade : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a, typename L::Vector b, typename L::Vector c) const
    {
        return L::sub (L::add (L::mul (a, c), b), L::mul (b, c));
    }
    typename L::Scalar operator() (typename L::Scalar a, typename L::Scalar b, typename L::Scalar c) const
    {
        return L::add (L::sub (L::mul (c, a), L::mul (c, b)), b);
    }
};

/** vFill: the skeleton with no input; one vector per block. */
template <class L>
void fill (typename L::Scalar* out, typename L::Scalar x, unsigned n)
{
    const unsigned nv = n - n % L::numLanes;
    const typename L::Vector lanes = L::broadcast (x);
    if (allAligned (out))
    {
        for (unsigned i = 0; i < nv; i += L::numLanes)
            L::storeAligned (out + i, lanes);
    }
    else
    {
        for (unsigned i = 0; i < nv; i += L::numLanes)
            L::storeUnaligned (out + i, lanes);
    }
    for (unsigned i = nv; i < n; ++i)
        out[i] = x;
}

/** The integer-result multiply, one ascending element loop: a converted to
    float (rounded under the current mode above 2^24), times b, truncated
    toward zero. NaN and products outside the int range give the processor's
    integer-indefinite value, -2^31. */
void multiplyToInt (const int* a, const float* b, int* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = _mm_cvttss_si32 (_mm_mul_ss (_mm_cvtsi32_ss (_mm_setzero_ps(), a[i]), _mm_set_ss (b[i])));
}

void multiplyToInt (const int* a, const double* b, int* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = _mm_cvttsd_si32 (_mm_mul_sd (_mm_cvtsi32_sd (_mm_setzero_pd(), a[i]), _mm_set_sd (b[i])));
}

/** The plain-loop kernels: one ascending element loop, so any overlap of the
    arrays gives the loop's results. */
template <typename T>
void multiplySubtract (const T* a, const T* b, const T* c, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = (a[i] * b[i]) - c[i];
}

template <typename T>
void multiplyMultiplySubtract (const T* a, const T* b, const T* c, const T* d, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = (a[i] * b[i]) - (c[i] * d[i]);
}

template <typename T>
void swap (T* a, T* b, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
    {
        const T fromA = a[i];
        a[i] = b[i];
        b[i] = fromA;
    }
}

template <typename T>
void clear (T* out, unsigned n)
{
    // memset would be handed a null pointer for an empty array.
    if (n != 0)
        std::memset (out, 0, sizeof (T) * n);
}

using F = Lanes<float>;
using D = Lanes<double>;
using I = Lanes<int>;
} // namespace

TWKSSE41::~TWKSSE41() = default;

unsigned TWKSSE41::getAlignment() const { return 16; }
bool TWKSSE41::getIsAligned (const float* p) const { return allAligned (p); }
bool TWKSSE41::getIsAligned (const double* p) const { return allAligned (p); }
unsigned TWKSSE41::getNumParallel (const float*) const { return F::numLanes; }
unsigned TWKSSE41::getNumParallel (const double*) const { return D::numLanes; }

long TWKSSE41::getDAZFTZMask() const { return 0x8040; }
long TWKSSE41::getCSR() const { return static_cast<long> (_mm_getcsr()); }
void TWKSSE41::setCSR (long value) const { _mm_setcsr (static_cast<unsigned> (value)); }

void TWKSSE41::setDAZFTZ (bool on) const
{
    constexpr unsigned kDenormalsAreZero = 0x40;
    constexpr unsigned kFlushToZero = 0x8000;
    const unsigned withDaz = _mm_getcsr();
    _mm_setcsr (on ? (withDaz | kDenormalsAreZero) : (withDaz & ~kDenormalsAreZero));
    const unsigned withFtz = _mm_getcsr();
    _mm_setcsr (on ? (withFtz | kFlushToZero) : (withFtz & ~kFlushToZero));
}

// Elementwise arithmetic. The first template argument of elementwise is the
// number of vectors per block.

void TWKSSE41::svDiv (float s, const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (s), a); }
void TWKSSE41::svDiv (double s, const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (s), a); }
void TWKSSE41::vAbs (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Abs<F>(), a); }
void TWKSSE41::vAbs (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Abs<D>(), a); }
void TWKSSE41::vAdd (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Add<F>(), a, io); }
void TWKSSE41::vAdd (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Add<D>(), a, io); }
void TWKSSE41::vAdd (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Add<F>(), a, b); }
void TWKSSE41::vAdd (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Add<D>(), a, b); }
void TWKSSE41::vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, AddMul<F>(), a, b, c); }
void TWKSSE41::vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, AddMul<D>(), a, b, c); }

void TWKSSE41::vCopySign (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, CopySign<F>(), a, b); }
void TWKSSE41::vCopySign (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, CopySign<D>(), a, b); }
void TWKSSE41::vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, Crossfade<F>(), a, b, c); }
void TWKSSE41::vCrossfade (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, Crossfade<D>(), a, b, c); }
void TWKSSE41::vDiv (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Div<F>(), a, b); }
void TWKSSE41::vDiv (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Div<D>(), a, b); }

void TWKSSE41::vClr (float* out, unsigned n) const { clear (out, n); }
void TWKSSE41::vClr (double* out, unsigned n) const { clear (out, n); }
void TWKSSE41::vFill (float* out, float x, unsigned n) const { fill<F> (out, x, n); }
void TWKSSE41::vFill (double* out, double x, unsigned n) const { fill<D> (out, x, n); }

void TWKSSE41::vMul (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Mul<F>(), a, io); }
void TWKSSE41::vMul (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Mul<D>(), a, io); }
void TWKSSE41::vMul (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Mul<F>(), a, b); }
void TWKSSE41::vMul (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Mul<D>(), a, b); }
void TWKSSE41::vMul (const int* a, const float* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKSSE41::vMul (const int* a, const double* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKSSE41::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, MulAdd<F>(), a, b, c); }
void TWKSSE41::vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, MulAdd<D>(), a, b, c); }
void TWKSSE41::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, MulMul<F>(), a, b, c); }
void TWKSSE41::vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, MulMul<D>(), a, b, c); }
void TWKSSE41::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { elementwise<1> (out, n, MulMulAdd<F>(), a, b, c, d); }
void TWKSSE41::vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { elementwise<1> (out, n, MulMulAdd<D>(), a, b, c, d); }
void TWKSSE41::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { multiplyMultiplySubtract (a, b, c, d, out, n); }
void TWKSSE41::vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { multiplyMultiplySubtract (a, b, c, d, out, n); }
void TWKSSE41::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { multiplySubtract (a, b, c, out, n); }
void TWKSSE41::vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const { multiplySubtract (a, b, c, out, n); }
void TWKSSE41::vNeg (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Neg<F>(), a); }
void TWKSSE41::vNeg (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Neg<D>(), a); }

void TWKSSE41::vRec (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (1.0f), a); }
void TWKSSE41::vRec (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (1.0), a); }
void TWKSSE41::vsDiv (const float* a, float s, float* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<F> (s), a); }
void TWKSSE41::vsDiv (const double* a, double s, double* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<D> (s), a); }
void TWKSSE41::vSub (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Sub<F>(), a, b); }
void TWKSSE41::vSub (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Sub<D>(), a, b); }

void TWKSSE41::vsAdd (const float* a, float s, float* out, unsigned n) const { elementwise<2> (out, n, AddScalar<F> (s), a); }
void TWKSSE41::vsAdd (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, AddScalar<D> (s), a); }
void TWKSSE41::vsAdd (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, AddScalar<I> (s), a); }
void TWKSSE41::vsMul (const float* a, float s, float* out, unsigned n) const { elementwise<4> (out, n, MulScalar<F> (s), a); }
void TWKSSE41::vsMul (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, MulScalar<D> (s), a); }
void TWKSSE41::vsMul (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, MulScalar<I> (s), a); }

void TWKSSE41::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, MulScalarAdd<F> (s), a, b); }
void TWKSSE41::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarAdd<D> (s), a, b); }
void TWKSSE41::vsMulsAdd (const float* a, float s1, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarAddScalar<F> (s1, s2), a); }
void TWKSSE41::vsMulsAdd (const double* a, double s1, double s2, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarAddScalar<D> (s1, s2), a); }
void TWKSSE41::vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarMulScalarAdd<F> (s1, s2), a, b); }
void TWKSSE41::vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarMulScalarAdd<D> (s1, s2), a, b); }
void TWKSSE41::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, SubMul<F>(), a, b, c); }
void TWKSSE41::vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, SubMul<D>(), a, b, c); }
void TWKSSE41::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<F> (s), a, b); }
void TWKSSE41::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<D> (s), a, b); }
void TWKSSE41::vSq (float* io, unsigned n) const { elementwise<1> (io, n, Square<F>(), io); }
void TWKSSE41::vSq (double* io, unsigned n) const { elementwise<1> (io, n, Square<D>(), io); }
void TWKSSE41::vSq (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Square<F>(), a); }
void TWKSSE41::vSq (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Square<D>(), a); }
void TWKSSE41::vSwap (float* a, float* b, unsigned n) const { swap (a, b, n); }
void TWKSSE41::vSwap (double* a, double* b, unsigned n) const { swap (a, b, n); }
