// The elementwise arithmetic kernels' bodies, shared by the kernel classes
// whose lanes headers speak the same vocabulary (TWKSSE41Lanes.h,
// TWKAVXLanes.h). Each class's kernel file includes its own lanes header and
// then this one, and passes its block sizes (vectors per pass) at the call:
// the sizes and the evaluation orders are each class's contract, the loops
// that carry them out are the same.
//
// Every hand-vectorised kernel runs one skeleton: one alignment test over
// every array it touches; a main loop over blocks of B elements in an aligned
// and an unaligned copy; then the remaining n mod B elements one at a time, in
// ascending order, with scalar arithmetic that rounds as one lane does.
// Nothing outside elements 0 to n - 1 is ever read or written. The arithmetic
// is elementwise, so B changes no result except in vCrossfade, whose blocks
// and tail evaluate in different orders.
//
// Everything sits in an anonymous namespace, so each kernel file compiles its
// own copy with its own instruction set and the linker can never merge it
// with a copy built for another.
#pragma once

#include "vector/kernels/TWKKernelBodiesCommon.h"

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
    template <class V> V operator() (V a, V b, V c) const { return productPlus<L> (a, b, c); }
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
    template <class V> V operator() (V a, V b, V c, V d) const { return productPlus<L> (a, b, L::mul (c, d)); }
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
    template <class V> V operator() (V a, V b) const { return productPlus<L> (a, s.of (a), b); }
    Broadcast<L> s;
};

template <class L>
struct MulScalarAddScalar : Operation<L>
{
    MulScalarAddScalar (typename L::Scalar s1, typename L::Scalar s2) : s1 (s1), s2 (s2) {}
    template <class V> V operator() (V a) const { return productPlus<L> (a, s1.of (a), s2.of (a)); }
    Broadcast<L> s1, s2;
};

template <class L>
struct MulScalarMulScalarAdd : Operation<L>
{
    MulScalarMulScalarAdd (typename L::Scalar s1, typename L::Scalar s2) : s1 (s1), s2 (s2) {}
    template <class V> V operator() (V a, V b) const { return productPlus<L> (a, s1.of (a), L::mul (b, s2.of (a))); }
    Broadcast<L> s1, s2;
};

/** c·a + (1 − c)·b without forming 1 − c. The blocks and the tail evaluate in
    different orders, so an element's last bit depends on where it falls. A
    fusing class fuses a·c into the sum with b and then b·c into the
    difference in the blocks, and c·a alone (against the rounded c·b) in the
    tail. */
template <class L>
struct Crossfade : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a, typename L::Vector b, typename L::Vector c) const
    {
        return minusProduct<L> (productPlus<L> (a, c, b), b, c);
    }
    typename L::Scalar operator() (typename L::Scalar a, typename L::Scalar b, typename L::Scalar c) const
    {
        return L::add (productMinus<L> (c, a, L::mul (c, b)), b);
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
template <typename T>
void multiplyToInt (const int* a, const T* b, int* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = Lanes<T>::truncateToInt (Lanes<T>::mul (static_cast<T> (a[i]), b[i]));
}

/** The plain-loop kernels: one ascending element loop, so any overlap of the
    arrays gives the loop's results. */
template <typename T>
void multiplySubtract (const T* a, const T* b, const T* c, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = productMinus<Lanes<T>> (a[i], b[i], c[i]);
}

template <typename T>
void multiplyMultiplySubtract (const T* a, const T* b, const T* c, const T* d, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = productMinus<Lanes<T>> (a[i], b[i], Lanes<T>::mul (c[i], d[i]));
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

/** The calling thread's MXCSR: denormals-are-zero (bit 6) set or cleared by
    one read-modify-write, then flush-to-zero (bit 15) by a second; every
    other bit stays. */
[[maybe_unused]] void setDenormalsAreZeroThenFlushToZero (bool on)
{
    constexpr unsigned kDenormalsAreZero = 0x40;
    constexpr unsigned kFlushToZero = 0x8000;
    const unsigned withDaz = _mm_getcsr();
    _mm_setcsr (on ? (withDaz | kDenormalsAreZero) : (withDaz & ~kDenormalsAreZero));
    const unsigned withFtz = _mm_getcsr();
    _mm_setcsr (on ? (withFtz | kFlushToZero) : (withFtz & ~kFlushToZero));
}

using F = Lanes<float>;
using D = Lanes<double>;
using I = Lanes<int>;
} // namespace
