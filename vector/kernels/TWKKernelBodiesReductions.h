// The reductions', comparisons', thresholds', clips', roundings' and the
// sum-and-difference kernel's bodies, shared by the kernel classes through
// their lanes headers (see TWKKernelBodiesArithmetic.h for how).
//
// The reductions' block sizes and accumulator counts fix the order of their
// additions, and that order is part of each kernel's contract: do not regroup
// a sum here for speed. The elementwise kernels run the same vector operation
// on a single lane in their tail, so the tail rounds and selects exactly as
// the blocks do.
#pragma once

#include "vector/kernels/TWKKernelBodiesCommon.h"

namespace
{
// ---------------------------------------------------------------------------
// Reductions. Every square or product is added into its sum with
// plusProduct, which a fusing class fuses; the combination of the
// accumulators and the horizontal sums round every addition.

// Sum of squares: four accumulator vectors, one per vector of the block,
// combined ((A0 + A1) + A2) + A3 before the horizontal sum.
template <typename T, bool aligned>
T sumSqBlocks (const T* in, unsigned numBlocked)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    auto a0 = S::zero(), a1 = S::zero(), a2 = S::zero(), a3 = S::zero();
    for (unsigned i = 0; i < numBlocked; i += 4 * L)
    {
        const auto v0 = load<aligned> (in + i);
        const auto v1 = load<aligned> (in + i + L);
        const auto v2 = load<aligned> (in + i + 2 * L);
        const auto v3 = load<aligned> (in + i + 3 * L);
        a0 = plusProduct<S> (a0, v0, v0);
        a1 = plusProduct<S> (a1, v1, v1);
        a2 = plusProduct<S> (a2, v2, v2);
        a3 = plusProduct<S> (a3, v3, v3);
    }
    return S::horizontalSum (S::add (S::add (S::add (a0, a1), a2), a3));
}

template <typename T>
void sumSqOf (const T* in, T* out, unsigned n)
{
    constexpr unsigned block = 4 * Lanes<T>::numLanes;
    const unsigned numBlocked = n - n % block;
    T sum = allAligned (in) ? sumSqBlocks<T, true> (in, numBlocked)
                                      : sumSqBlocks<T, false> (in, numBlocked);
    if (numBlocked < n)
    {
        T tail = 0;
        for (unsigned i = numBlocked; i < n; ++i)
            tail = plusProduct<Lanes<T>> (tail, in[i], in[i]);
        sum = sum + tail;
    }
    out[0] = sum;
}

// Dot products keep two float or four double accumulator vectors, one per
// vector of the block, folded left to right.
template <typename T>
struct DotAccumulators
{
    static constexpr unsigned count = sizeof (T) == sizeof (float) ? 2 : 4;
    static constexpr unsigned block = count * Lanes<T>::numLanes;
    typename Lanes<T>::Vector acc[count];

    DotAccumulators()
    {
        for (unsigned k = 0; k < count; ++k)
            acc[k] = Lanes<T>::zero();
    }

    T fold() const
    {
        auto sum = acc[0];
        for (unsigned k = 1; k < count; ++k)
            sum = Lanes<T>::add (sum, acc[k]);
        return Lanes<T>::horizontalSum (sum);
    }
};

template <typename T, bool aligned>
T dotBlocks (const T* a, const T* b, unsigned numBlocked)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    DotAccumulators<T> d;
    for (unsigned i = 0; i < numBlocked; i += DotAccumulators<T>::block)
        for (unsigned k = 0; k < DotAccumulators<T>::count; ++k)
            d.acc[k] = plusProduct<S> (d.acc[k], load<aligned> (a + i + k * L), load<aligned> (b + i + k * L));
    return d.fold();
}

template <typename T>
void dotProductOf (const T* a, const T* b, T* out, unsigned n)
{
    const unsigned numBlocked = n - n % DotAccumulators<T>::block;
    T sum = allAligned (a, b) ? dotBlocks<T, true> (a, b, numBlocked)
                                                   : dotBlocks<T, false> (a, b, numBlocked);
    if (numBlocked < n)
    {
        T tail = 0;
        for (unsigned i = numBlocked; i < n; ++i)
            tail = plusProduct<Lanes<T>> (tail, a[i], b[i]);
        sum = sum + tail;
    }
    out[0] = sum;
}

template <typename T, bool aligned>
void dot2Blocks (const T* a, const T* b, const T* c, unsigned numBlocked, T& sumA, T& sumB)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    DotAccumulators<T> da, db;
    for (unsigned i = 0; i < numBlocked; i += DotAccumulators<T>::block)
    {
        for (unsigned k = 0; k < DotAccumulators<T>::count; ++k)
        {
            const auto vc = load<aligned> (c + i + k * L);
            da.acc[k] = plusProduct<S> (da.acc[k], load<aligned> (a + i + k * L), vc);
            db.acc[k] = plusProduct<S> (db.acc[k], load<aligned> (b + i + k * L), vc);
        }
    }
    sumA = da.fold();
    sumB = db.fold();
}

template <typename T>
void dotProduct2Of (const T* a, const T* b, const T* c, T* out1, T* out2, unsigned n)
{
    const unsigned numBlocked = n - n % DotAccumulators<T>::block;
    T sumA, sumB;
    if (allAligned (a, b, c))
        dot2Blocks<T, true> (a, b, c, numBlocked, sumA, sumB);
    else
        dot2Blocks<T, false> (a, b, c, numBlocked, sumA, sumB);
    if (numBlocked < n)
    {
        T tailA = 0, tailB = 0;
        for (unsigned i = numBlocked; i < n; ++i)
        {
            tailA = plusProduct<Lanes<T>> (tailA, a[i], c[i]);
            tailB = plusProduct<Lanes<T>> (tailB, b[i], c[i]);
        }
        sumA = sumA + tailA;
        sumB = sumB + tailB;
    }
    out1[0] = sumA;
    out2[0] = sumB;
}

// Mean: one accumulator vector; unlike the other reductions, the tail is added
// onto the running sum rather than into a sum of its own.
template <typename T, bool aligned>
T sumBlocks (const T* in, unsigned numBlocked)
{
    using S = Lanes<T>;
    auto acc = S::zero();
    for (unsigned i = 0; i < numBlocked; i += S::numLanes)
        acc = S::add (acc, load<aligned> (in + i));
    return S::horizontalSum (acc);
}

template <typename T>
void meanOf (const T* in, T* out, unsigned n)
{
    const unsigned numBlocked = n - n % Lanes<T>::numLanes;
    T sum = allAligned (in) ? sumBlocks<T, true> (in, numBlocked)
                                      : sumBlocks<T, false> (in, numBlocked);
    for (unsigned i = numBlocked; i < n; ++i)
        sum += in[i];
    out[0] = sum / static_cast<T> (n);
}

// ---------------------------------------------------------------------------
// Elementwise kernels. Each operation is a small struct whose apply() works on
// whole vectors; the tail feeds it one element in lane 0.

template <typename T, typename Op, unsigned numVectors, bool aligned>
void unaryBlocks (const T* in, T* out, unsigned numBlocked, const Op& op)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    for (unsigned i = 0; i < numBlocked; i += numVectors * L)
    {
        typename S::Vector v[numVectors];
        for (unsigned k = 0; k < numVectors; ++k)
            v[k] = load<aligned> (in + i + k * L);
        for (unsigned k = 0; k < numVectors; ++k)
            store<aligned> (out + i + k * L, op.apply (v[k]));
    }
}

template <typename T, unsigned numVectors, typename Op>
void runUnary (const T* in, T* out, unsigned n, const Op& op)
{
    using S = Lanes<T>;
    constexpr unsigned block = numVectors * S::numLanes;
    const unsigned numBlocked = n - n % block;
    if (allAligned (in, out))
        unaryBlocks<T, Op, numVectors, true> (in, out, numBlocked, op);
    else
        unaryBlocks<T, Op, numVectors, false> (in, out, numBlocked, op);
    for (unsigned i = numBlocked; i < n; ++i)
        S::storeOne (out + i, op.apply (S::loadOne (in + i)));
}

template <typename T, typename Op, bool aligned>
void binaryBlocks (const T* a, const T* b, T* out, unsigned numBlocked, const Op& op)
{
    using S = Lanes<T>;
    for (unsigned i = 0; i < numBlocked; i += S::numLanes)
        store<aligned> (out + i, op.apply (load<aligned> (a + i), load<aligned> (b + i)));
}

template <typename T, typename Op>
void runBinary (const T* a, const T* b, T* out, unsigned n, const Op& op)
{
    using S = Lanes<T>;
    const unsigned numBlocked = n - n % S::numLanes;
    if (allAligned (a, b, out))
        binaryBlocks<T, Op, true> (a, b, out, numBlocked, op);
    else
        binaryBlocks<T, Op, false> (a, b, out, numBlocked, op);
    for (unsigned i = numBlocked; i < n; ++i)
        S::storeOne (out + i, op.apply (S::loadOne (a + i), S::loadOne (b + i)));
}

template <typename T>
struct MaxOp
{
    using S = Lanes<T>;
    typename S::Vector apply (typename S::Vector a, typename S::Vector b) const { return S::max (a, b); }
};

template <typename T>
struct MaxMagOp
{
    using S = Lanes<T>;
    typename S::Vector sign = S::signMask();
    typename S::Vector apply (typename S::Vector a, typename S::Vector b) const
    {
        return S::max (S::bitAndNot (sign, a), S::bitAndNot (sign, b));
    }
};

template <typename T>
struct ClipOp
{
    using S = Lanes<T>;
    typename S::Vector lo, hi;
    ClipOp (T low, T high) : lo (S::broadcast (low)), hi (S::broadcast (high)) {}
    // Lower bound first: a NaN becomes lo, and lo > hi leaves hi everywhere.
    typename S::Vector apply (typename S::Vector x) const { return S::min (S::max (x, lo), hi); }
};

template <typename T>
struct ThresholdOp
{
    using S = Lanes<T>;
    typename S::Vector t;
    explicit ThresholdOp (T threshold) : t (S::broadcast (threshold)) {}
    // A compare and blend, not a maximum: -0 against +0 must keep the -0.
    typename S::Vector apply (typename S::Vector x) const { return S::select (S::greaterEqual (x, t), x, t); }
};

// +k above t and -k below; an element equal to t gets +k and a NaN gets -k,
// one rule for blocks and tail alike (t <= a decides).
template <typename T>
struct ThreshSignedConstOp
{
    using S = Lanes<T>;
    typename S::Vector t, k, minusK;
    ThreshSignedConstOp (T threshold, T constant)
        : t (S::broadcast (threshold)), k (S::broadcast (constant)), minusK (S::bitXor (k, S::signMask()))
    {
    }
    typename S::Vector apply (typename S::Vector x) const { return S::select (S::greaterEqual (x, t), k, minusK); }
};

template <typename T>
struct SignedThresholdOp
{
    using S = Lanes<T>;
    typename S::Vector t, sign = S::signMask();
    explicit SignedThresholdOp (T threshold) : t (S::broadcast (threshold)) {}
    typename S::Vector apply (typename S::Vector x) const
    {
        const auto magnitude = S::max (S::bitAndNot (sign, x), t); // a NaN x gives t
        return S::bitOr (S::bitAndNot (sign, magnitude), S::bitAnd (sign, x));
    }
};

template <typename T>
struct FloorOp
{
    using S = Lanes<T>;
    typename S::Vector apply (typename S::Vector x) const { return S::floor (x); }
};

template <typename T>
struct FracOp
{
    using S = Lanes<T>;
    typename S::Vector apply (typename S::Vector x) const { return S::sub (x, S::trunc (x)); }
};

// Sign split: the test is x >= 0, so -0 lands in pos and NaN in neg. Both
// parts are masks of the input, with the sign flipped for a negated neg, in
// blocks and tail alike: the same values as forming neg by subtracting pos,
// but +infinity gives neg = +0 rather than inf - inf, wherever it falls.
template <typename T>
struct SignSplitOp
{
    using S = Lanes<T>;
    typename S::Vector zero = S::zero(), flip;
    explicit SignSplitOp (bool negate) : flip (negate ? S::signMask() : S::zero()) {}
    void apply (typename S::Vector x, typename S::Vector& pos, typename S::Vector& neg) const
    {
        const auto nonNegative = S::greaterEqual (x, zero);
        pos = S::bitAnd (nonNegative, x);
        neg = S::bitAndNot (nonNegative, S::bitXor (x, flip));
    }
};

template <typename T, bool aligned>
void signSplitBlocks (const T* in, T* pos, T* neg, unsigned numBlocked, const SignSplitOp<T>& op)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    for (unsigned i = 0; i < numBlocked; i += 4 * L)
    {
        for (unsigned k = 0; k < 4; ++k)
        {
            typename S::Vector p, q;
            op.apply (load<aligned> (in + i + k * L), p, q);
            store<aligned> (pos + i + k * L, p);
            store<aligned> (neg + i + k * L, q);
        }
    }
}

template <typename T>
void signSplitOf (const T* in, T* pos, T* neg, unsigned n, bool negate)
{
    using S = Lanes<T>;
    const SignSplitOp<T> op (negate);
    const unsigned numBlocked = n - n % (4 * S::numLanes);
    if (allAligned (in, pos, neg))
        signSplitBlocks<T, true> (in, pos, neg, numBlocked, op);
    else
        signSplitBlocks<T, false> (in, pos, neg, numBlocked, op);
    for (unsigned i = numBlocked; i < n; ++i)
    {
        typename S::Vector p, q;
        op.apply (S::loadOne (in + i), p, q);
        S::storeOne (pos + i, p);
        S::storeOne (neg + i, q);
    }
}

// Sum and difference: both inputs of an element are loaded before either
// output is written, so sum may be a and diff may be b (the mid/side step).
template <typename T, bool halve>
struct SumDiffOp
{
    using S = Lanes<T>;
    typename S::Vector half = S::broadcast (static_cast<T> (0.5));
    void apply (typename S::Vector a, typename S::Vector b, typename S::Vector& sum, typename S::Vector& diff) const
    {
        sum = S::add (a, b);
        diff = S::sub (a, b);
        if (halve)
        {
            sum = S::mul (sum, half);
            diff = S::mul (diff, half);
        }
    }
};

template <typename T, bool halve, bool aligned>
void sumDiffBlocks (const T* a, const T* b, T* sum, T* diff, unsigned numBlocked)
{
    using S = Lanes<T>;
    constexpr unsigned L = S::numLanes;
    const SumDiffOp<T, halve> op;
    for (unsigned i = 0; i < numBlocked; i += 2 * L)
    {
        const auto a0 = load<aligned> (a + i), a1 = load<aligned> (a + i + L);
        const auto b0 = load<aligned> (b + i), b1 = load<aligned> (b + i + L);
        typename S::Vector s0, d0, s1, d1;
        op.apply (a0, b0, s0, d0);
        op.apply (a1, b1, s1, d1);
        store<aligned> (sum + i, s0);
        store<aligned> (sum + i + L, s1);
        store<aligned> (diff + i, d0);
        store<aligned> (diff + i + L, d1);
    }
}

template <typename T, bool halve>
void sumDiffWith (const T* a, const T* b, T* sum, T* diff, unsigned n)
{
    using S = Lanes<T>;
    const unsigned numBlocked = n - n % (2 * S::numLanes);
    if (allAligned (a, b, sum, diff))
        sumDiffBlocks<T, halve, true> (a, b, sum, diff, numBlocked);
    else
        sumDiffBlocks<T, halve, false> (a, b, sum, diff, numBlocked);
    const SumDiffOp<T, halve> op;
    for (unsigned i = numBlocked; i < n; ++i)
    {
        typename S::Vector s, d;
        op.apply (S::loadOne (a + i), S::loadOne (b + i), s, d);
        S::storeOne (sum + i, s);
        S::storeOne (diff + i, d);
    }
}

template <typename T>
void sumDiffOf (const T* a, const T* b, T* sum, T* diff, unsigned n, bool halve)
{
    if (halve)
        sumDiffWith<T, true> (a, b, sum, diff, n);
    else
        sumDiffWith<T, false> (a, b, sum, diff, n);
}
} // namespace
