// What every shared kernel body needs beyond its class's lanes header: the
// choice between the aligned and the unaligned load and store, made at
// compile time for each copy of a block loop. See
// TWKKernelBodiesArithmetic.h for how the bodies are shared.
#pragma once

#ifndef TWK_KERNEL_LANES_INCLUDED
#error "include the kernel class's lanes header (TWKSSE41Lanes.h, TWKAVXLanes.h) before the shared kernel bodies"
#endif

#include <type_traits>

namespace
{
/** A whole vector at p, through the aligned or the unaligned instruction: each
    kernel runs one copy of its block loop per alignment. */
template <bool aligned, typename T>
typename Lanes<T>::Vector load (const T* p)
{
    if constexpr (aligned)
        return Lanes<T>::loadAligned (p);
    else
        return Lanes<T>::loadUnaligned (p);
}

template <bool aligned, typename T>
void store (T* p, typename Lanes<T>::Vector v)
{
    if constexpr (aligned)
        Lanes<T>::storeAligned (p, v);
    else
        Lanes<T>::storeUnaligned (p, v);
}

// Where a product meets the sum or difference that takes it. The classes
// that round every product on their own (TWKSSE41, TWKAVX) compute each form
// as written, in the operand order shown, which fixes their results down to
// the NaN they return. A lanes header that declares fusesListedProducts
// (TWKAVXFMA's float lanes) turns each into one fused multiply-add with a
// single rounding. So a body names, at each such place, exactly the product
// its contract lets the fused class fuse; a product that stays rounded on
// its own, even inside one of these forms, is written as a plain mul.

template <class L, class = void>
struct FusesListedProducts : std::false_type
{
};

template <class L>
struct FusesListedProducts<L, std::void_t<decltype (L::fusesListedProducts)>> : std::bool_constant<L::fusesListedProducts>
{
};

/** x·y + z. */
template <class L, class V>
V productPlus (V x, V y, V z)
{
    if constexpr (FusesListedProducts<L>::value)
        return L::mulAdd (x, y, z);
    else
        return L::add (L::mul (x, y), z);
}

/** z + x·y. */
template <class L, class V>
V plusProduct (V z, V x, V y)
{
    if constexpr (FusesListedProducts<L>::value)
        return L::mulAdd (x, y, z);
    else
        return L::add (z, L::mul (x, y));
}

/** x·y − z. */
template <class L, class V>
V productMinus (V x, V y, V z)
{
    if constexpr (FusesListedProducts<L>::value)
        return L::mulSub (x, y, z);
    else
        return L::sub (L::mul (x, y), z);
}

/** z − x·y. */
template <class L, class V>
V minusProduct (V z, V x, V y)
{
    if constexpr (FusesListedProducts<L>::value)
        return L::negMulAdd (x, y, z);
    else
        return L::sub (z, L::mul (x, y));
}

/** x·y − z in the real lanes of interleaved complex values, x·y + z in the
    imaginary ones. */
template <class L, class V>
V productSubAdd (V x, V y, V z)
{
    if constexpr (FusesListedProducts<L>::value)
        return L::mulSubAdd (x, y, z);
    else
        return L::subAdd (L::mul (x, y), z);
}
/** The coefficients and state of two one-section double cascades side by
    side, x's in lane 0 and y's in lane 1 (6 coefficients, a0 unread, and 2
    state values each, as the biquad kernels take them). */
struct BiquadPairLanes
{
    BiquadPairLanes (const double* cx, const double* sx, const double* cy, const double* sy)
        : b0 (_mm_setr_pd (cx[0], cy[0])), b1 (_mm_setr_pd (cx[1], cy[1])), b2 (_mm_setr_pd (cx[2], cy[2])),
          a1 (_mm_setr_pd (cx[4], cy[4])), a2 (_mm_setr_pd (cx[5], cy[5])), s0 (_mm_setr_pd (sx[0], sy[0])),
          s1 (_mm_setr_pd (sx[1], sy[1]))
    {
    }

    void storeState (double* sx, double* sy) const
    {
        _mm_storel_pd (sx, s0);
        _mm_storeh_pd (sy, s0);
        _mm_storel_pd (sx + 1, s1);
        _mm_storeh_pd (sy + 1, s1);
    }

    const __m128d b0, b1, b2, a1, a2;
    __m128d s0, s1;
};

} // namespace
