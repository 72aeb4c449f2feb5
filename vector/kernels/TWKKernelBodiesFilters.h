// The biquad cascade, decimating FIR, convolution and triangle-wave kernels'
// bodies, shared by the kernel classes through their lanes headers (see
// TWKKernelBodiesArithmetic.h for how).
//
// The FIR kernels' grouping of outputs and taps fixes the order of their
// additions, which every kernel class must share: do not regroup for speed.
#pragma once

#include "vector/kernels/TWKKernelBodiesCommon.h"

#include <cstddef>

namespace
{
// ---------------------------------------------------------------------------
// Biquad cascade, transposed direct form II. Each sample runs through every
// stage before the next sample starts. The one-stage case keeps its delays in
// registers; the results are the same as the general loop's.

/** One section's step: y = b0·v + s1, s1 = (b1·v + s2) − a1·y,
    s2 = b2·v − a2·y. A fusing class fuses every product but a2·y, which it
    rounds before the subtraction. */
template <typename T>
struct BiquadSection
{
    using S = Lanes<T>;
    static T step (T v, T b0, T b1, T b2, T a1, T a2, T& s1, T& s2)
    {
        const T y = productPlus<S> (b0, v, s1);
        s1 = minusProduct<S> (productPlus<S> (b1, v, s2), a1, y);
        s2 = productMinus<S> (b2, v, S::mul (a2, y));
        return y;
    }
};

template <typename T>
void biquadOneStage (T* x, unsigned n, const T* c, T* state)
{
    const T b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[4], a2 = c[5];
    T s1 = state[0], s2 = state[1];
    for (unsigned i = 0; i < n; ++i)
    {
        x[i] = BiquadSection<T>::step (x[i], b0, b1, b2, a1, a2, s1, s2);
    }
    state[0] = s1;
    state[1] = s2;
}

template <typename T>
void biquadOf (T* x, unsigned n, const T* coef, T* state, unsigned stages)
{
    if (n == 0 || stages == 0)
        return;
    if (stages == 1)
    {
        biquadOneStage (x, n, coef, state);
        return;
    }
    for (unsigned i = 0; i < n; ++i)
    {
        T v = x[i];
        for (unsigned k = 0; k < stages; ++k)
        {
            const T* c = coef + 6 * k;
            T* s = state + 2 * k;
            v = BiquadSection<T>::step (v, c[0], c[1], c[2], c[4], c[5], s[0], s[1]);
        }
        x[i] = v;
    }
}

/** Two one-section double cascades side by side, x in lane 0 and y in lane 1
    of a two-double vector, each lane taking BiquadSection's steps unfused:
    the classes that run this body round every double product on its own. */
inline void biquadPairOf (double* x, double* y, unsigned n, const double* cx, double* sx, const double* cy, double* sy)
{
    if (n == 0)
        return;
    BiquadPairLanes pair (cx, sx, cy, sy);
    for (unsigned i = 0; i < n; ++i)
    {
        const __m128d v = _mm_setr_pd (x[i], y[i]);
        const __m128d out = _mm_add_pd (_mm_mul_pd (pair.b0, v), pair.s0);
        pair.s0 = _mm_sub_pd (_mm_add_pd (_mm_mul_pd (pair.b1, v), pair.s1), _mm_mul_pd (pair.a1, out));
        pair.s1 = _mm_sub_pd (_mm_mul_pd (pair.b2, v), _mm_mul_pd (pair.a2, out));
        _mm_storel_pd (x + i, out);
        _mm_storeh_pd (y + i, out);
    }
    pair.storeState (sx, sy);
}

// ---------------------------------------------------------------------------
// Decimating FIR. Outputs come in groups of one vector's lanes; each output of
// a group owns an accumulator vector, and each block of taps is loaded once for
// the whole group (and for both channels of the two-channel form). With fewer
// taps than lanes no block runs, the accumulators' sum is +0, and each output
// is the plain sum from zero over its taps.

template <typename T>
T plainTaps (const T* in, const T* filter, unsigned fromTap, unsigned numTaps, T sum)
{
    for (unsigned j = fromTap; j < numTaps; ++j)
        sum = plusProduct<Lanes<T>> (sum, in[j], filter[j]);
    return sum;
}

template <typename T, unsigned numChannels>
void downsampleOf (const T* const* in, int factor, const T* filter, unsigned numTaps, T* const* out, unsigned numOutputs)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    const unsigned numGrouped = numOutputs - numOutputs % L;
    const unsigned numBlockedTaps = numTaps - numTaps % L;
    // A signed 64-bit offset, so a negative factor walks backwards through in.
    auto offset = [factor] (unsigned i) { return static_cast<std::ptrdiff_t> (i) * static_cast<std::ptrdiff_t> (factor); };

    for (unsigned g = 0; g < numGrouped; g += L)
    {
        typename S::Vector acc[numChannels][L];
        for (unsigned ch = 0; ch < numChannels; ++ch)
            for (unsigned o = 0; o < L; ++o)
                acc[ch][o] = S::zero();
        for (unsigned t = 0; t < numBlockedTaps; t += L)
        {
            const auto f = load<false> (filter + t);
            for (unsigned ch = 0; ch < numChannels; ++ch)
                for (unsigned o = 0; o < L; ++o)
                    acc[ch][o] = plusProduct<S> (acc[ch][o], load<false> (in[ch] + offset (g + o) + t), f);
        }
        for (unsigned ch = 0; ch < numChannels; ++ch)
            for (unsigned o = 0; o < L; ++o)
                out[ch][g + o] = plainTaps (in[ch] + offset (g + o), filter, numBlockedTaps, numTaps, S::horizontalSum (acc[ch][o]));
    }
    for (unsigned i = numGrouped; i < numOutputs; ++i)
        for (unsigned ch = 0; ch < numChannels; ++ch)
            out[ch][i] = plainTaps (in[ch] + offset (i), filter, 0, numTaps, static_cast<T> (0));
}

// ---------------------------------------------------------------------------
// Convolution with a filter read forwards (stride 1) or backwards (stride -1).
// Other strides lie outside the contract; they get the same sums with the taps
// gathered one by one at that stride.

enum class FilterStride
{
    forwards,  // 1: f is the first tap
    backwards, // -1: f is the last tap, read towards lower addresses
    other      // anything else
};

template <typename T, FilterStride kind>
typename Lanes<T>::Vector loadTaps (const T* f, int strideF, unsigned firstTap)
{
    using S = Lanes<T>;
    if (kind == FilterStride::forwards)
        return load<false> (f + firstTap);
    if (kind == FilterStride::backwards)
        return S::loadReversed (f - static_cast<std::ptrdiff_t> (firstTap));
    return S::gather (f + static_cast<std::ptrdiff_t> (firstTap) * strideF, strideF);
}

template <typename T>
T plainConvTaps (const T* a, const T* f, int strideF, unsigned fromTap, unsigned numTaps, T sum)
{
    for (unsigned p = fromTap; p < numTaps; ++p)
        sum = plusProduct<Lanes<T>> (sum, a[p], f[static_cast<std::ptrdiff_t> (p) * strideF]);
    return sum;
}

/** numGroups whole groups of outputs from output i on, side by side: each
    output its own accumulator, each vector of taps formed once for all of
    them. */
template <typename T, FilterStride kind, unsigned numGroups>
void convGroups (const T* a, const T* f, int strideF, T* out, unsigned i, unsigned numBlockedTaps, unsigned numTaps)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    constexpr unsigned M = numGroups * L;
    typename S::Vector acc[M];
    for (unsigned o = 0; o < M; ++o)
        acc[o] = S::zero();
    for (unsigned t = 0; t < numBlockedTaps; t += L)
    {
        const auto taps = loadTaps<T, kind> (f, strideF, t);
        for (unsigned o = 0; o < M; ++o)
            acc[o] = plusProduct<S> (acc[o], load<false> (a + i + o + t), taps);
    }
    // Each group's horizontal sums side by side: each output's own sum, in
    // the same order of additions.
    for (unsigned g = 0; g < numGroups; ++g)
    {
        T sums[L];
        S::horizontalSums (acc + g * L, sums);
        for (unsigned o = 0; o < L; ++o)
            out[i + g * L + o] = plainConvTaps (a + i + g * L + o, f, strideF, numBlockedTaps, numTaps, sums[o]);
    }
}

template <typename T, FilterStride kind>
void convWith (const T* a, const T* f, int strideF, T* out, unsigned n, unsigned numTaps)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    // Narrow vectors run several groups at once, eight accumulators in all,
    // so the taps are formed once for more outputs and enough sums are under
    // way; every output keeps the sum its own group gives.
    constexpr unsigned groupsAtOnce = L >= 8 ? 1 : 8 / L;
    const unsigned numGrouped = n - n % L;
    const unsigned numBlockedTaps = numTaps - numTaps % L;
    unsigned i = 0;
    for (; i + groupsAtOnce * L <= numGrouped; i += groupsAtOnce * L)
        convGroups<T, kind, groupsAtOnce> (a, f, strideF, out, i, numBlockedTaps, numTaps);
    for (; i < numGrouped; i += L)
        convGroups<T, kind, 1> (a, f, strideF, out, i, numBlockedTaps, numTaps);
    for (i = numGrouped; i < n; ++i)
        out[i] = plainConvTaps (a + i, f, strideF, 0, numTaps, static_cast<T> (0));
}

template <typename T>
void convOf (const T* a, const T* f, int strideF, T* out, unsigned n, unsigned numTaps)
{
    if (strideF == 1)
        convWith<T, FilterStride::forwards> (a, f, strideF, out, n, numTaps);
    else if (strideF == -1)
        convWith<T, FilterStride::backwards> (a, f, strideF, out, n, numTaps);
    else
        convWith<T, FilterStride::other> (a, f, strideF, out, n, numTaps);
}

// ---------------------------------------------------------------------------
// Triangle waves: one vector per block, the tail one element in lane 0.

template <typename T>
struct TriOp
{
    using S = Lanes<T>;
    typename S::Vector twoAmp, freq, sign = S::signMask();
    TriOp (T amp, T frequency) : twoAmp (S::broadcast (amp + amp)), freq (S::broadcast (frequency)) {}
    // Any rounding to the nearest integer gives the same distance, so the
    // blocks and the tail share one form.
    typename S::Vector apply (typename S::Vector x) const
    {
        const auto h = S::mul (x, freq);
        return S::mul (twoAmp, S::bitAndNot (sign, S::sub (h, S::nearest (h))));
    }
    typename S::Vector applyBlock (typename S::Vector x) const { return apply (x); }
    typename S::Vector applyTail (typename S::Vector x) const { return apply (x); }
};

// Two forms of one wave: the blocks measure from floor(x + 0.5), the tail from
// x rounded half away from zero. They agree at integers and half-integers and
// may differ in the last bit just below a half-integer.
template <typename T>
struct TriNormOp
{
    using S = Lanes<T>;
    typename S::Vector half = S::broadcast (static_cast<T> (0.5)), sign = S::signMask(), belowHalf = S::justBelowHalf();

    typename S::Vector applyBlock (typename S::Vector x) const
    {
        const auto d = S::sub (x, S::floor (S::add (x, half)));
        return S::bitAndNot (sign, S::add (d, d));
    }

    typename S::Vector applyTail (typename S::Vector x) const
    {
        const auto r = S::trunc (S::add (x, S::bitOr (belowHalf, S::bitAnd (sign, x))));
        const auto e = S::sub (r, x);
        return S::bitAndNot (sign, S::add (e, e));
    }
};

template <typename T, typename Op, bool aligned>
void triBlocks (const T* in, T* out, unsigned numBlocked, const Op& op)
{
    using S = Lanes<T>;
    for (unsigned i = 0; i < numBlocked; i += S::numLanes)
        store<aligned> (out + i, op.applyBlock (load<aligned> (in + i)));
}

template <typename T, typename Op>
void runTriangle (const T* in, T* out, unsigned n, const Op& op)
{
    using S = Lanes<T>;
    const unsigned numBlocked = n - n % S::numLanes;
    if (allAligned (in, out))
        triBlocks<T, Op, true> (in, out, numBlocked, op);
    else
        triBlocks<T, Op, false> (in, out, numBlocked, op);
    for (unsigned i = numBlocked; i < n; ++i)
        S::storeOne (out + i, op.applyTail (S::loadOne (in + i)));
}
} // namespace
