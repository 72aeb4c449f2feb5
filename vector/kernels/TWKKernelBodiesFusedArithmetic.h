// The elementwise operations of the classes with fused multiply-add
// (TWKAVX2FMA, TWKAVX512F and the double kernels TWKAVX2FMA shares with
// TWKAVXFMA): the crossfade and the multiply-add kernels with their fused
// steps, and the rounding kernels. They run on the skeleton of
// TWKKernelBodiesArithmetic.h with whichever lanes header the including file
// has.
#pragma once

#include "vector/kernels/TWKKernelBodiesArithmetic.h"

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
