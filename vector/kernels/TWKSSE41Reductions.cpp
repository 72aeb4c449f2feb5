// The SSE4.1 reductions, comparisons, thresholds, clips, roundings and the
// sum-and-difference kernel.
//
// The reductions' block sizes and accumulator counts fix the order of their
// additions, and that order is part of each kernel's contract: the wider
// classes must reproduce it, so do not regroup a sum here for speed. The
// elementwise kernels run the same vector operation on a single lane in their
// tail, so the tail rounds and selects exactly as the blocks do.
//
// Everything stays file-local: this file is compiled with -msse4.1, and an
// inline function with external linkage could be picked by the linker for
// baseline code that then faults on an older processor.
#include "vector/kernels/TWKSSE41.h"

#include <cstdint>
#include <smmintrin.h>

namespace
{
template <typename T>
struct Sse;

template <>
struct Sse<float>
{
    using V = __m128;
    static constexpr unsigned lanes = 4;

    template <bool aligned>
    static V load (const float* p) { return aligned ? _mm_load_ps (p) : _mm_loadu_ps (p); }
    template <bool aligned>
    static void store (float* p, V v) { if (aligned) _mm_store_ps (p, v); else _mm_storeu_ps (p, v); }
    static V loadOne (const float* p) { return _mm_load_ss (p); }
    static void storeOne (float* p, V v) { _mm_store_ss (p, v); }

    static V zero() { return _mm_setzero_ps(); }
    static V broadcast (float x) { return _mm_set1_ps (x); }
    static V signMask() { return _mm_set1_ps (-0.0f); }
    static V add (V a, V b) { return _mm_add_ps (a, b); }
    static V sub (V a, V b) { return _mm_sub_ps (a, b); }
    static V mul (V a, V b) { return _mm_mul_ps (a, b); }
    // maxps/minps return the second operand unless the comparison holds, which
    // is what the selection rules ask for (NaN and equal values give b).
    static V max (V a, V b) { return _mm_max_ps (a, b); }
    static V min (V a, V b) { return _mm_min_ps (a, b); }
    static V greaterEqual (V a, V b) { return _mm_cmpge_ps (a, b); }
    static V bitAnd (V a, V b) { return _mm_and_ps (a, b); }
    static V bitAndNot (V notThis, V b) { return _mm_andnot_ps (notThis, b); }
    static V bitOr (V a, V b) { return _mm_or_ps (a, b); }
    static V bitXor (V a, V b) { return _mm_xor_ps (a, b); }
    static V select (V mask, V whenSet, V whenClear) { return _mm_blendv_ps (whenClear, whenSet, mask); }
    static V floor (V a) { return _mm_round_ps (a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static V trunc (V a) { return _mm_round_ps (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }

    static float horizontalSum (V v)
    {
        alignas (16) float s[4];
        _mm_store_ps (s, v);
        return (s[0] + s[1]) + (s[2] + s[3]);
    }
};

template <>
struct Sse<double>
{
    using V = __m128d;
    static constexpr unsigned lanes = 2;

    template <bool aligned>
    static V load (const double* p) { return aligned ? _mm_load_pd (p) : _mm_loadu_pd (p); }
    template <bool aligned>
    static void store (double* p, V v) { if (aligned) _mm_store_pd (p, v); else _mm_storeu_pd (p, v); }
    static V loadOne (const double* p) { return _mm_load_sd (p); }
    static void storeOne (double* p, V v) { _mm_store_sd (p, v); }

    static V zero() { return _mm_setzero_pd(); }
    static V broadcast (double x) { return _mm_set1_pd (x); }
    static V signMask() { return _mm_set1_pd (-0.0); }
    static V add (V a, V b) { return _mm_add_pd (a, b); }
    static V sub (V a, V b) { return _mm_sub_pd (a, b); }
    static V mul (V a, V b) { return _mm_mul_pd (a, b); }
    static V max (V a, V b) { return _mm_max_pd (a, b); }
    static V min (V a, V b) { return _mm_min_pd (a, b); }
    static V greaterEqual (V a, V b) { return _mm_cmpge_pd (a, b); }
    static V bitAnd (V a, V b) { return _mm_and_pd (a, b); }
    static V bitAndNot (V notThis, V b) { return _mm_andnot_pd (notThis, b); }
    static V bitOr (V a, V b) { return _mm_or_pd (a, b); }
    static V bitXor (V a, V b) { return _mm_xor_pd (a, b); }
    static V select (V mask, V whenSet, V whenClear) { return _mm_blendv_pd (whenClear, whenSet, mask); }
    static V floor (V a) { return _mm_round_pd (a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static V trunc (V a) { return _mm_round_pd (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }

    static double horizontalSum (V v)
    {
        alignas (16) double s[2];
        _mm_store_pd (s, v);
        return s[0] + s[1];
    }
};

bool allAligned (std::uintptr_t addresses) { return (addresses & 15u) == 0; }

template <typename T>
std::uintptr_t address (const T* p) { return reinterpret_cast<std::uintptr_t> (p); }

// ---------------------------------------------------------------------------
// Reductions

// Sum of squares: four accumulator vectors, one per vector of the block,
// combined ((A0 + A1) + A2) + A3 before the horizontal sum.
template <typename T, bool aligned>
T sumSqBlocks (const T* in, unsigned numBlocked)
{
    using S = Sse<T>;
    constexpr unsigned L = S::lanes;
    auto a0 = S::zero(), a1 = S::zero(), a2 = S::zero(), a3 = S::zero();
    for (unsigned i = 0; i < numBlocked; i += 4 * L)
    {
        const auto v0 = S::template load<aligned> (in + i);
        const auto v1 = S::template load<aligned> (in + i + L);
        const auto v2 = S::template load<aligned> (in + i + 2 * L);
        const auto v3 = S::template load<aligned> (in + i + 3 * L);
        a0 = S::add (a0, S::mul (v0, v0));
        a1 = S::add (a1, S::mul (v1, v1));
        a2 = S::add (a2, S::mul (v2, v2));
        a3 = S::add (a3, S::mul (v3, v3));
    }
    return S::horizontalSum (S::add (S::add (S::add (a0, a1), a2), a3));
}

template <typename T>
void sumSqOf (const T* in, T* out, unsigned n)
{
    constexpr unsigned block = 4 * Sse<T>::lanes;
    const unsigned numBlocked = n - n % block;
    T sum = allAligned (address (in)) ? sumSqBlocks<T, true> (in, numBlocked)
                                      : sumSqBlocks<T, false> (in, numBlocked);
    if (numBlocked < n)
    {
        T tail = 0;
        for (unsigned i = numBlocked; i < n; ++i)
            tail += in[i] * in[i];
        sum = sum + tail;
    }
    out[0] = sum;
}

// Dot products use a block of 8 elements: two float vectors or four double
// vectors, one accumulator each, folded left to right.
template <typename T>
struct DotAccumulators
{
    static constexpr unsigned count = 8 / Sse<T>::lanes;
    typename Sse<T>::V acc[count];

    DotAccumulators()
    {
        for (unsigned k = 0; k < count; ++k)
            acc[k] = Sse<T>::zero();
    }

    T fold() const
    {
        auto sum = acc[0];
        for (unsigned k = 1; k < count; ++k)
            sum = Sse<T>::add (sum, acc[k]);
        return Sse<T>::horizontalSum (sum);
    }
};

template <typename T, bool aligned>
T dotBlocks (const T* a, const T* b, unsigned numBlocked)
{
    using S = Sse<T>;
    constexpr unsigned L = S::lanes;
    DotAccumulators<T> d;
    for (unsigned i = 0; i < numBlocked; i += 8)
        for (unsigned k = 0; k < DotAccumulators<T>::count; ++k)
            d.acc[k] = S::add (d.acc[k], S::mul (S::template load<aligned> (a + i + k * L),
                                                 S::template load<aligned> (b + i + k * L)));
    return d.fold();
}

template <typename T>
void dotProductOf (const T* a, const T* b, T* out, unsigned n)
{
    const unsigned numBlocked = n - n % 8;
    T sum = allAligned (address (a) | address (b)) ? dotBlocks<T, true> (a, b, numBlocked)
                                                   : dotBlocks<T, false> (a, b, numBlocked);
    if (numBlocked < n)
    {
        T tail = 0;
        for (unsigned i = numBlocked; i < n; ++i)
            tail += a[i] * b[i];
        sum = sum + tail;
    }
    out[0] = sum;
}

template <typename T, bool aligned>
void dot2Blocks (const T* a, const T* b, const T* c, unsigned numBlocked, T& sumA, T& sumB)
{
    using S = Sse<T>;
    constexpr unsigned L = S::lanes;
    DotAccumulators<T> da, db;
    for (unsigned i = 0; i < numBlocked; i += 8)
    {
        for (unsigned k = 0; k < DotAccumulators<T>::count; ++k)
        {
            const auto vc = S::template load<aligned> (c + i + k * L);
            da.acc[k] = S::add (da.acc[k], S::mul (S::template load<aligned> (a + i + k * L), vc));
            db.acc[k] = S::add (db.acc[k], S::mul (S::template load<aligned> (b + i + k * L), vc));
        }
    }
    sumA = da.fold();
    sumB = db.fold();
}

template <typename T>
void dotProduct2Of (const T* a, const T* b, const T* c, T* out1, T* out2, unsigned n)
{
    const unsigned numBlocked = n - n % 8;
    T sumA, sumB;
    if (allAligned (address (a) | address (b) | address (c)))
        dot2Blocks<T, true> (a, b, c, numBlocked, sumA, sumB);
    else
        dot2Blocks<T, false> (a, b, c, numBlocked, sumA, sumB);
    if (numBlocked < n)
    {
        T tailA = 0, tailB = 0;
        for (unsigned i = numBlocked; i < n; ++i)
        {
            tailA += a[i] * c[i];
            tailB += b[i] * c[i];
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
    using S = Sse<T>;
    auto acc = S::zero();
    for (unsigned i = 0; i < numBlocked; i += S::lanes)
        acc = S::add (acc, S::template load<aligned> (in + i));
    return S::horizontalSum (acc);
}

template <typename T>
void meanOf (const T* in, T* out, unsigned n)
{
    const unsigned numBlocked = n - n % Sse<T>::lanes;
    T sum = allAligned (address (in)) ? sumBlocks<T, true> (in, numBlocked)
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
    using S = Sse<T>;
    constexpr unsigned L = S::lanes;
    for (unsigned i = 0; i < numBlocked; i += numVectors * L)
    {
        typename S::V v[numVectors];
        for (unsigned k = 0; k < numVectors; ++k)
            v[k] = S::template load<aligned> (in + i + k * L);
        for (unsigned k = 0; k < numVectors; ++k)
            S::template store<aligned> (out + i + k * L, op.apply (v[k]));
    }
}

template <typename T, unsigned numVectors, typename Op>
void runUnary (const T* in, T* out, unsigned n, const Op& op)
{
    using S = Sse<T>;
    constexpr unsigned block = numVectors * S::lanes;
    const unsigned numBlocked = n - n % block;
    if (allAligned (address (in) | address (out)))
        unaryBlocks<T, Op, numVectors, true> (in, out, numBlocked, op);
    else
        unaryBlocks<T, Op, numVectors, false> (in, out, numBlocked, op);
    for (unsigned i = numBlocked; i < n; ++i)
        S::storeOne (out + i, op.apply (S::loadOne (in + i)));
}

template <typename T, typename Op, bool aligned>
void binaryBlocks (const T* a, const T* b, T* out, unsigned numBlocked, const Op& op)
{
    using S = Sse<T>;
    for (unsigned i = 0; i < numBlocked; i += S::lanes)
        S::template store<aligned> (out + i, op.apply (S::template load<aligned> (a + i), S::template load<aligned> (b + i)));
}

template <typename T, typename Op>
void runBinary (const T* a, const T* b, T* out, unsigned n, const Op& op)
{
    using S = Sse<T>;
    const unsigned numBlocked = n - n % S::lanes;
    if (allAligned (address (a) | address (b) | address (out)))
        binaryBlocks<T, Op, true> (a, b, out, numBlocked, op);
    else
        binaryBlocks<T, Op, false> (a, b, out, numBlocked, op);
    for (unsigned i = numBlocked; i < n; ++i)
        S::storeOne (out + i, op.apply (S::loadOne (a + i), S::loadOne (b + i)));
}

template <typename T>
struct MaxOp
{
    using S = Sse<T>;
    typename S::V apply (typename S::V a, typename S::V b) const { return S::max (a, b); }
};

template <typename T>
struct MaxMagOp
{
    using S = Sse<T>;
    typename S::V sign = S::signMask();
    typename S::V apply (typename S::V a, typename S::V b) const
    {
        return S::max (S::bitAndNot (sign, a), S::bitAndNot (sign, b));
    }
};

template <typename T>
struct ClipOp
{
    using S = Sse<T>;
    typename S::V lo, hi;
    ClipOp (T low, T high) : lo (S::broadcast (low)), hi (S::broadcast (high)) {}
    // Lower bound first: a NaN becomes lo, and lo > hi leaves hi everywhere.
    typename S::V apply (typename S::V x) const { return S::min (S::max (x, lo), hi); }
};

template <typename T>
struct ThresholdOp
{
    using S = Sse<T>;
    typename S::V t;
    explicit ThresholdOp (T threshold) : t (S::broadcast (threshold)) {}
    // A compare and blend, not a maximum: -0 against +0 must keep the -0.
    typename S::V apply (typename S::V x) const { return S::select (S::greaterEqual (x, t), x, t); }
};

template <typename T>
struct ThreshSignedConstOp
{
    using S = Sse<T>;
    typename S::V t, k, minusK;
    ThreshSignedConstOp (T threshold, T constant)
        : t (S::broadcast (threshold)), k (S::broadcast (constant)), minusK (S::bitXor (k, S::signMask()))
    {
    }
    typename S::V apply (typename S::V x) const { return S::select (S::greaterEqual (x, t), k, minusK); }
};

template <typename T>
struct SignedThresholdOp
{
    using S = Sse<T>;
    typename S::V t, sign = S::signMask();
    explicit SignedThresholdOp (T threshold) : t (S::broadcast (threshold)) {}
    typename S::V apply (typename S::V x) const
    {
        const auto magnitude = S::max (S::bitAndNot (sign, x), t); // a NaN x gives t
        return S::bitOr (S::bitAndNot (sign, magnitude), S::bitAnd (sign, x));
    }
};

template <typename T>
struct FloorOp
{
    using S = Sse<T>;
    typename S::V apply (typename S::V x) const { return S::floor (x); }
};

template <typename T>
struct FracOp
{
    using S = Sse<T>;
    typename S::V apply (typename S::V x) const { return S::sub (x, S::trunc (x)); }
};

// Sign split: the test is x >= 0, so -0 lands in pos and NaN in neg.
template <typename T>
struct SignSplitOp
{
    using S = Sse<T>;
    typename S::V zero = S::zero(), flip;
    explicit SignSplitOp (bool negate) : flip (negate ? S::signMask() : S::zero()) {}
    void apply (typename S::V x, typename S::V& pos, typename S::V& neg) const
    {
        const auto nonNegative = S::greaterEqual (x, zero);
        pos = S::bitAnd (nonNegative, x);
        neg = S::bitAndNot (nonNegative, S::bitXor (x, flip));
    }
};

template <typename T, bool aligned>
void signSplitBlocks (const T* in, T* pos, T* neg, unsigned numBlocked, const SignSplitOp<T>& op)
{
    using S = Sse<T>;
    constexpr unsigned L = S::lanes;
    for (unsigned i = 0; i < numBlocked; i += 4 * L)
    {
        for (unsigned k = 0; k < 4; ++k)
        {
            typename S::V p, q;
            op.apply (S::template load<aligned> (in + i + k * L), p, q);
            S::template store<aligned> (pos + i + k * L, p);
            S::template store<aligned> (neg + i + k * L, q);
        }
    }
}

template <typename T>
void signSplitOf (const T* in, T* pos, T* neg, unsigned n, bool negate)
{
    using S = Sse<T>;
    const SignSplitOp<T> op (negate);
    const unsigned numBlocked = n - n % (4 * S::lanes);
    if (allAligned (address (in) | address (pos) | address (neg)))
        signSplitBlocks<T, true> (in, pos, neg, numBlocked, op);
    else
        signSplitBlocks<T, false> (in, pos, neg, numBlocked, op);
    for (unsigned i = numBlocked; i < n; ++i)
    {
        typename S::V p, q;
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
    using S = Sse<T>;
    typename S::V half = S::broadcast (static_cast<T> (0.5));
    void apply (typename S::V a, typename S::V b, typename S::V& sum, typename S::V& diff) const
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
    using S = Sse<T>;
    constexpr unsigned L = S::lanes;
    const SumDiffOp<T, halve> op;
    for (unsigned i = 0; i < numBlocked; i += 2 * L)
    {
        const auto a0 = S::template load<aligned> (a + i), a1 = S::template load<aligned> (a + i + L);
        const auto b0 = S::template load<aligned> (b + i), b1 = S::template load<aligned> (b + i + L);
        typename S::V s0, d0, s1, d1;
        op.apply (a0, b0, s0, d0);
        op.apply (a1, b1, s1, d1);
        S::template store<aligned> (sum + i, s0);
        S::template store<aligned> (sum + i + L, s1);
        S::template store<aligned> (diff + i, d0);
        S::template store<aligned> (diff + i + L, d1);
    }
}

template <typename T, bool halve>
void sumDiffWith (const T* a, const T* b, T* sum, T* diff, unsigned n)
{
    using S = Sse<T>;
    const unsigned numBlocked = n - n % (2 * S::lanes);
    if (allAligned (address (a) | address (b) | address (sum) | address (diff)))
        sumDiffBlocks<T, halve, true> (a, b, sum, diff, numBlocked);
    else
        sumDiffBlocks<T, halve, false> (a, b, sum, diff, numBlocked);
    const SumDiffOp<T, halve> op;
    for (unsigned i = numBlocked; i < n; ++i)
    {
        typename S::V s, d;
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

void TWKSSE41::mean (const float* in, float* out, unsigned n) const { meanOf (in, out, n); }
void TWKSSE41::mean (const double* in, double* out, unsigned n) const { meanOf (in, out, n); }

// Through the interface, so a class that overrides sumSq also changes meanSq.
void TWKSSE41::meanSq (const float* in, float* out, unsigned n) const
{
    sumSq (in, out, n);
    out[0] = out[0] / static_cast<float> (n);
}

void TWKSSE41::meanSq (const double* in, double* out, unsigned n) const
{
    sumSq (in, out, n);
    out[0] = out[0] / static_cast<double> (n);
}

void TWKSSE41::sumSq (const float* in, float* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKSSE41::sumSq (const double* in, double* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKSSE41::dotProduct (const float* a, const float* b, float* out, unsigned n) const { dotProductOf (a, b, out, n); }
void TWKSSE41::dotProduct (const double* a, const double* b, double* out, unsigned n) const { dotProductOf (a, b, out, n); }

void TWKSSE41::dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const
{
    dotProduct2Of (a, b, c, out1, out2, n);
}

void TWKSSE41::dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n) const
{
    dotProduct2Of (a, b, c, out1, out2, n);
}

void TWKSSE41::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { runUnary<float, 4> (in, out, n, ClipOp<float> (lo, hi)); }
void TWKSSE41::vClip (const double* in, double lo, double hi, double* out, unsigned n) const { runUnary<double, 4> (in, out, n, ClipOp<double> (lo, hi)); }
void TWKSSE41::vFloor (const float* in, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, FloorOp<float>()); }
void TWKSSE41::vFloor (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FloorOp<double>()); }
void TWKSSE41::vFrac (const float* in, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, FracOp<float>()); }
void TWKSSE41::vFrac (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FracOp<double>()); }
void TWKSSE41::vMax (const float* a, const float* b, float* out, unsigned n) const { runBinary (a, b, out, n, MaxOp<float>()); }
void TWKSSE41::vMax (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxOp<double>()); }
void TWKSSE41::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { runBinary (a, b, out, n, MaxMagOp<float>()); }
void TWKSSE41::vMaxMag (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxMagOp<double>()); }

void TWKSSE41::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKSSE41::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKSSE41::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKSSE41::vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKSSE41::vThreshold (const float* in, float t, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, ThresholdOp<float> (t)); }
void TWKSSE41::vThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, ThresholdOp<double> (t)); }

void TWKSSE41::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const
{
    runUnary<float, 4> (in, out, n, ThreshSignedConstOp<float> (t, k));
}

void TWKSSE41::vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const
{
    runUnary<double, 4> (in, out, n, ThreshSignedConstOp<double> (t, k));
}

void TWKSSE41::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, SignedThresholdOp<float> (t)); }
void TWKSSE41::vSignedThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, SignedThresholdOp<double> (t)); }
