// The bodies of the fused-multiply-add classes' reductions, comparisons,
// thresholds, sign and triangle kernels and polynomial, shared by TWKAVX2FMA
// and TWKAVX512F through their lanes headers (see TWKKernelBodiesArithmetic.h
// for how bodies are shared). A lanes header with 256-bit vectors gives the
// 256-bit kernels, one with 512-bit vectors the 512-bit ones; the order of
// every sum is the same.
//
// Every product that enters a sum is fused into it (one rounding). The
// number of accumulators, the lane each element goes to, the order in which
// the accumulators are combined and the horizontal sum fix the last bits of
// each reduction, and they are part of its contract: do not regroup a sum
// here for speed.
#pragma once

#include "vector/kernels/TWKKernelBodiesArithmetic.h"

#include <type_traits>

namespace
{
// ---------------------------------------------------------------------------
// Reductions

/** k accumulator vectors for one sum of products: in every block of k
    vectors, vector j goes into accumulator j, lane by lane. */
template <class L, unsigned k>
struct ProductSums
{
    using T = typename L::Scalar;
    static constexpr unsigned block = k * L::numLanes;

    ProductSums()
    {
        for (unsigned j = 0; j < k; ++j)
            acc[j] = L::zero();
    }

    template <bool aligned>
    void addBlock (const T* p, const T* q, unsigned i)
    {
        for (unsigned j = 0; j < k; ++j)
            acc[j] = L::mulAdd (load<aligned> (p + i + j * L::numLanes), load<aligned> (q + i + j * L::numLanes), acc[j]);
    }

    /** ((A0 + A1) + A2) + A3, lane by lane, then across the lanes (a 512-bit
        vector folded onto its lower half first). */
    T total() const
    {
        auto combined = acc[0];
        for (unsigned j = 1; j < k; ++j)
            combined = L::add (combined, acc[j]);
        return L::horizontalSum (combined);
    }

    typename L::Vector acc[k];
};

/** The tail's own fused sum from +0, added to the blocks' sum as the first
    operand; with no tail the blocks' sum stands alone. */
template <class L>
typename L::Scalar withTail (typename L::Scalar blocksSum, typename L::Scalar tailSum, bool hasTail)
{
    return hasTail ? L::add (tailSum, blocksSum) : blocksSum;
}

/** out = sum of p[i] × q[i] (sumSq passes x twice; the repeated load is
    folded away). */
template <class L, unsigned k>
void sumOfProducts (const typename L::Scalar* p, const typename L::Scalar* q, typename L::Scalar* out, unsigned n)
{
    using T = typename L::Scalar;
    using Sums = ProductSums<L, k>;
    const unsigned nv = n - n % Sums::block;
    Sums sums;
    if (allAligned (p, q))
        for (unsigned i = 0; i < nv; i += Sums::block)
            sums.template addBlock<true> (p, q, i);
    else
        for (unsigned i = 0; i < nv; i += Sums::block)
            sums.template addBlock<false> (p, q, i);
    T tail = T (0);
    for (unsigned i = nv; i < n; ++i)
        tail = L::mulAdd (p[i], q[i], tail);
    *out = withTail<L> (sums.total(), tail, nv < n);
}

/** out1 = sum of a[i] × c[i], out2 = sum of b[i] × c[i], in one pass that
    loads each element of c once; both sums are stored after every input has
    been read, out1 first. */
template <class L, unsigned k>
void sumsOfProductsWithShared (const typename L::Scalar* a, const typename L::Scalar* b, const typename L::Scalar* c, typename L::Scalar* out1,
                               typename L::Scalar* out2, unsigned n)
{
    using T = typename L::Scalar;
    using Sums = ProductSums<L, k>;
    constexpr unsigned W = L::numLanes;
    const unsigned nv = n - n % Sums::block;
    Sums sumsA, sumsB;
    const auto run = [&] (auto aligned) {
        for (unsigned i = 0; i < nv; i += Sums::block)
            for (unsigned j = 0; j < k; ++j)
            {
                const auto shared = load<decltype (aligned)::value> (c + i + j * W);
                sumsA.acc[j] = L::mulAdd (load<decltype (aligned)::value> (a + i + j * W), shared, sumsA.acc[j]);
                sumsB.acc[j] = L::mulAdd (load<decltype (aligned)::value> (b + i + j * W), shared, sumsB.acc[j]);
            }
    };
    if (allAligned (a, b, c))
        run (std::true_type());
    else
        run (std::false_type());
    T tailA = T (0), tailB = T (0);
    for (unsigned i = nv; i < n; ++i)
    {
        const T shared = c[i];
        tailA = L::mulAdd (a[i], shared, tailA);
        tailB = L::mulAdd (b[i], shared, tailB);
    }
    const T resultA = withTail<L> (sumsA.total(), tailA, nv < n);
    const T resultB = withTail<L> (sumsB.total(), tailB, nv < n);
    *out1 = resultA;
    *out2 = resultB;
}

/** The mean: one accumulator vector of plain additions. The tail is added
    onto the running sum where the caller reads the result: out holds the
    blocks' sum first and each tail element is added to what out then holds,
    so an out inside the tail enters the sum with the value stored there. */
template <class L>
void meanThroughOutput (const typename L::Scalar* x, typename L::Scalar* out, unsigned n)
{
    using T = typename L::Scalar;
    const unsigned nv = n - n % L::numLanes;
    auto acc = L::zero();
    if (allAligned (x))
        for (unsigned i = 0; i < nv; i += L::numLanes)
            acc = L::add (acc, load<true> (x + i));
    else
        for (unsigned i = 0; i < nv; i += L::numLanes)
            acc = L::add (acc, load<false> (x + i));
    const T blocksSum = L::horizontalSum (acc);
    const T count = static_cast<T> (n);
    if (nv == n)
    {
        *out = L::div (blocksSum, count);
        return;
    }
    *out = blocksSum;
    for (unsigned i = nv; i < n; ++i)
        *out = L::add (*out, x[i]);
    *out = L::div (*out, count);
}

// ---------------------------------------------------------------------------
// Comparisons and thresholds. max (p, q) is the processor's: p if p > q,
// else q, so equal values (+0 against -0) and NaNs give q. The tails run the
// blocks' vector operations on one lane, so they agree bit for bit except in
// vSignedThreshold, whose tail has its own formula.

template <class L>
struct Clip : Operation<L>
{
    Clip (typename L::Scalar low, typename L::Scalar high) : lo (L::broadcast (low)), hi (L::broadcast (high)) {}
    // A NaN element becomes lo (or hi when lo is not below hi); lo > hi gives hi.
    typename L::Vector operator() (typename L::Vector x) const { return L::min (L::max (x, lo), hi); }
    typename L::Scalar operator() (typename L::Scalar x) const { return L::first ((*this) (L::single (x))); }
    typename L::Vector lo, hi;
};

template <class L>
struct Maximum : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a, typename L::Vector b) const { return L::max (a, b); }
    typename L::Scalar operator() (typename L::Scalar a, typename L::Scalar b) const { return L::first (L::max (L::single (a), L::single (b))); }
};

template <class L>
struct MaximumMagnitude : Operation<L>
{
    typename L::Vector operator() (typename L::Vector a, typename L::Vector b) const
    {
        return L::max (L::bitAnd (a, magnitude), L::bitAnd (b, magnitude));
    }
    typename L::Scalar operator() (typename L::Scalar a, typename L::Scalar b) const { return L::first ((*this) (L::single (a), L::single (b))); }
    typename L::Vector magnitude = L::magnitudeMask();
};

/** x where t <= x, else t: a compare and select, so -0 against +0 keeps -0
    and a NaN on either side gives t. */
template <class L>
struct Threshold : Operation<L>
{
    explicit Threshold (typename L::Scalar threshold) : t (L::broadcast (threshold)) {}
    typename L::Vector operator() (typename L::Vector x) const { return L::select (L::lessEqual (t, x), x, t); }
    typename L::Scalar operator() (typename L::Scalar x) const { return L::first ((*this) (L::single (x))); }
    typename L::Vector t;
};

/** c where t <= x, else c with its sign bit flipped (a NaN gives -c). */
template <class L>
struct ThresholdToSignedConstant : Operation<L>
{
    ThresholdToSignedConstant (typename L::Scalar threshold, typename L::Scalar constant)
        : t (L::broadcast (threshold)), c (L::broadcast (constant)), minusC (L::bitXor (c, L::signMask()))
    {
    }
    typename L::Vector operator() (typename L::Vector x) const { return L::select (L::lessEqual (t, x), c, minusC); }
    typename L::Scalar operator() (typename L::Scalar x) const { return L::first ((*this) (L::single (x))); }
    typename L::Vector t, c, minusC;
};

/** Magnitudes raised to at least t, signs kept. The blocks XOR x's sign onto
    max (|x|, t); the tail puts x's sign on |f|, f being t for a NaN x and
    max (t, |x|) otherwise. The two agree for every x when t is +0 or above
    and not a NaN; they part only for a NaN, negative or -0 threshold. */
template <class L>
struct SignedThreshold : Operation<L>
{
    explicit SignedThreshold (typename L::Scalar threshold) : t (L::broadcast (threshold)) {}
    typename L::Vector operator() (typename L::Vector x) const
    {
        return L::bitXor (L::bitAnd (x, sign), L::max (L::bitAnd (x, magnitude), t));
    }
    typename L::Scalar operator() (typename L::Scalar x) const
    {
        const auto v = L::single (x);
        const auto f = L::select (L::unordered (v, v), t, L::max (t, L::bitAnd (v, magnitude)));
        return L::first (L::bitOr (L::bitAnd (f, magnitude), L::bitAnd (v, sign)));
    }
    typename L::Vector t, sign = L::signMask(), magnitude = L::magnitudeMask();
};

// ---------------------------------------------------------------------------
// Sign split: positive part and negative part (negated or not). The blocks
// form neg from pos by a subtraction, the tail by the sign bit alone; they
// agree for every finite x, and part for +infinity (neg: inf - inf, a NaN,
// in the blocks; +0 in the tail) and NaN (quieted, sign kept, in the blocks;
// its bits, sign flipped when negating, in the tail). Each element of x is
// read once, before its pos and neg are written, so pos or neg may be x.

template <class L, bool negate, bool aligned>
void signSplitBlocks (const typename L::Scalar* x, typename L::Scalar* pos, typename L::Scalar* neg, unsigned nv)
{
    constexpr unsigned W = L::numLanes;
    const auto zero = L::zero();
    for (unsigned i = 0; i < nv; i += 4 * W)
        for (unsigned v = 0; v < 4; ++v)
        {
            const auto value = load<aligned> (x + i + v * W);
            const auto positive = L::bitAnd (L::lessEqual (zero, value), value);
            store<aligned> (neg + i + v * W, negate ? L::sub (positive, value) : L::sub (value, positive));
            store<aligned> (pos + i + v * W, positive);
        }
}

template <class L, bool negate>
void signSplitWith (const typename L::Scalar* x, typename L::Scalar* pos, typename L::Scalar* neg, unsigned n)
{
    using T = typename L::Scalar;
    const unsigned nv = n - n % (4 * L::numLanes);
    if (allAligned (x, pos, neg))
        signSplitBlocks<L, negate, true> (x, pos, neg, nv);
    else
        signSplitBlocks<L, negate, false> (x, pos, neg, nv);
    for (unsigned i = nv; i < n; ++i)
    {
        const T value = x[i];
        const bool nonNegative = value >= T (0);
        neg[i] = nonNegative ? T (0) : negate ? -value : value;
        pos[i] = nonNegative ? value : T (0);
    }
}

template <class L>
void signSplit (const typename L::Scalar* x, typename L::Scalar* pos, typename L::Scalar* neg, unsigned n, bool negate)
{
    if (negate)
        signSplitWith<L, true> (x, pos, neg, n);
    else
        signSplitWith<L, false> (x, pos, neg, n);
}

// ---------------------------------------------------------------------------
// Triangle waves. Rounding to an integer uses a direction fixed here, never
// MXCSR's.

/** (amp + amp) × |r - t| with t = freq × x and r the integer nearest t. The
    blocks round ties to even; rounding them away from zero would give the
    same |r - t| (one half), so the tail shares the form. */
template <class L>
struct Triangle : Operation<L>
{
    Triangle (typename L::Scalar amp, typename L::Scalar frequency) : twoAmp (L::broadcast (amp + amp)), freq (L::broadcast (frequency)) {}
    typename L::Vector operator() (typename L::Vector x) const
    {
        const auto t = L::mul (freq, x);
        return L::mul (twoAmp, L::bitAnd (L::sub (L::nearest (t), t), magnitude));
    }
    typename L::Scalar operator() (typename L::Scalar x) const { return L::first ((*this) (L::single (x))); }
    typename L::Vector twoAmp, freq, magnitude = L::magnitudeMask();
};

/** |d + d|: the blocks take d = x - floor(x + 0.5), with x + 0.5 rounded
    first; the tail takes d = round(x) - x, rounding half away from zero.
    They part just below a half-integer (x + 0.5 rounds up to the integer)
    and at odd integers from 2^23 (float) or 2^52 (double) upwards. */
template <class L>
struct UnitTriangle : Operation<L>
{
    typename L::Vector operator() (typename L::Vector x) const
    {
        const auto d = L::sub (x, L::floor (L::add (x, half)));
        return L::bitAnd (L::add (d, d), magnitude);
    }
    // Half away from zero without adding one half (which rounds under
    // MXCSR's mode): truncate, then step one away from zero when the
    // fraction, exact, is at least a half.
    typename L::Scalar operator() (typename L::Scalar x) const
    {
        const auto v = L::single (x);
        const auto truncated = L::trunc (v);
        const auto fraction = L::bitAnd (L::sub (v, truncated), magnitude);
        const auto awayFromZero = L::add (truncated, L::bitOr (one, L::bitAnd (v, L::signMask())));
        const auto rounded = L::select (L::lessEqual (half, fraction), awayFromZero, truncated);
        const auto d = L::sub (rounded, v);
        return L::first (L::bitAnd (L::add (d, d), magnitude));
    }
    typename L::Vector half = L::broadcast (typename L::Scalar (0.5)), one = L::broadcast (typename L::Scalar (1)), magnitude = L::magnitudeMask();
};

// ---------------------------------------------------------------------------
// Polynomial: c[0]·x^(m-1) + ... + c[m-1], summed from the constant term up,
// acc = c[m-1], then acc = fma (x^j, c[m-1-j], acc) for j = 1 ... m-1, each
// power a rounded product of x and the one before (not Horner's rule). The
// blocks and the tail fuse in the same places and agree bit for bit.

constexpr unsigned kPolyStoreSize = 64;

/** One block per vector; `coefficient (j)` gives c[j] in every lane. Two
    blocks go through the coefficients side by side: their chains of fused
    steps are independent, and each element's sum is the same. */
template <class L, bool aligned, class Coefficient>
void polyBlocks (const typename L::Scalar* x, typename L::Scalar* out, unsigned nv, unsigned m, const Coefficient& coefficient)
{
    constexpr unsigned W = L::numLanes;
    unsigned i = 0;
    for (; i + 2 * W <= nv; i += 2 * W)
    {
        const auto x0 = load<aligned> (x + i), x1 = load<aligned> (x + i + W);
        auto acc0 = coefficient (m - 1), acc1 = acc0;
        auto power0 = x0, power1 = x1;
        for (unsigned j = m - 2; j > 0; --j)
        {
            const auto cj = coefficient (j);
            acc0 = L::mulAdd (power0, cj, acc0);
            acc1 = L::mulAdd (power1, cj, acc1);
            power0 = L::mul (x0, power0);
            power1 = L::mul (x1, power1);
        }
        const auto c0 = coefficient (0);
        store<aligned> (out + i, L::mulAdd (power0, c0, acc0));
        store<aligned> (out + i + W, L::mulAdd (power1, c0, acc1));
    }
    for (; i < nv; i += W)
    {
        const auto xv = load<aligned> (x + i);
        auto acc = coefficient (m - 1);
        auto power = xv;
        for (unsigned j = m - 2; j > 0; --j)
        {
            acc = L::mulAdd (power, coefficient (j), acc);
            power = L::mul (xv, power);
        }
        store<aligned> (out + i, L::mulAdd (power, coefficient (0), acc));
    }
}

/** The same blocks for a count known when compiling (the program's cubics):
    the coefficients stay in registers and the steps run straight through. */
template <class L, unsigned m, bool aligned, class Coefficient>
void polyBlocksOf (const typename L::Scalar* x, typename L::Scalar* out, unsigned nv, const Coefficient& coefficient)
{
    constexpr unsigned W = L::numLanes;
    typename L::Vector c[m];
    for (unsigned j = 0; j < m; ++j)
        c[j] = coefficient (j);
    for (unsigned i = 0; i < nv; i += W)
    {
        const auto xv = load<aligned> (x + i);
        auto acc = c[m - 1];
        auto power = xv;
        for (unsigned j = m - 2; j > 0; --j)
        {
            acc = L::mulAdd (power, c[j], acc);
            power = L::mul (xv, power);
        }
        store<aligned> (out + i, L::mulAdd (power, c[0], acc));
    }
}

template <class L, bool aligned, class Coefficient>
void polyBlocksFor (const typename L::Scalar* x, typename L::Scalar* out, unsigned nv, unsigned m, const Coefficient& coefficient)
{
    switch (m)
    {
        case 2: polyBlocksOf<L, 2, aligned> (x, out, nv, coefficient); break;
        case 3: polyBlocksOf<L, 3, aligned> (x, out, nv, coefficient); break;
        case 4: polyBlocksOf<L, 4, aligned> (x, out, nv, coefficient); break;
        case 5: polyBlocksOf<L, 5, aligned> (x, out, nv, coefficient); break;
        default: polyBlocks<L, aligned> (x, out, nv, m, coefficient); break;
    }
}

template <class L, class Coefficient>
void polyWith (const typename L::Scalar* x, const typename L::Scalar* c, unsigned m, typename L::Scalar* out, unsigned n, const Coefficient& coefficient)
{
    using T = typename L::Scalar;
    const unsigned nv = n - n % L::numLanes;
    if (m == 1)
    {
        // The constant alone: x is not read.
        if (allAligned (x, out))
            for (unsigned i = 0; i < nv; i += L::numLanes)
                store<true> (out + i, coefficient (0));
        else
            for (unsigned i = 0; i < nv; i += L::numLanes)
                store<false> (out + i, coefficient (0));
        for (unsigned i = nv; i < n; ++i)
            out[i] = c[0];
        return;
    }
    if (allAligned (x, out))
        polyBlocksFor<L, true> (x, out, nv, m, coefficient);
    else
        polyBlocksFor<L, false> (x, out, nv, m, coefficient);
    for (unsigned i = nv; i < n; ++i)
    {
        const T xi = x[i];
        T acc = c[m - 1];
        T power = xi;
        for (unsigned j = m - 2; j > 0; --j)
        {
            acc = L::mulAdd (power, c[j], acc);
            power = L::mul (xi, power);
        }
        out[i] = L::mulAdd (power, c[0], acc);
    }
}

/** Up to 64 coefficients are broadcast once per call into a local store,
    read whatever n is. No coefficient at all is the zero polynomial: zeros
    are written and neither x nor c is read. More than the store holds are
    broadcast from c as each block needs them: the same sums, and nothing
    outside the caller's arrays is touched. */
template <class L>
void polynomial (const typename L::Scalar* x, const typename L::Scalar* c, unsigned m, typename L::Scalar* out, unsigned n)
{
    using T = typename L::Scalar;
    if (m == 0)
    {
        for (unsigned i = 0; i < n; ++i)
            out[i] = T (0);
        return;
    }
    if (m > kPolyStoreSize)
    {
        polyWith<L> (x, c, m, out, n, [c] (unsigned j) { return L::broadcast (c[j]); });
        return;
    }
    typename L::Vector coefficients[kPolyStoreSize];
    for (unsigned j = 0; j < m; ++j)
        coefficients[j] = L::broadcast (c[j]);
    polyWith<L> (x, c, m, out, n, [&coefficients] (unsigned j) { return coefficients[j]; });
}
} // namespace
