// The bodies of the fused-multiply-add classes' table look-ups, quadratic
// interpolation, biquad cascade, convolution and decimation, shared by
// TWKAVX2FMA and TWKAVX512F through their lanes headers (see
// TWKKernelBodiesArithmetic.h for how bodies are shared). A lanes header with
// 256-bit vectors gives the 256-bit kernels, one with 512-bit vectors the
// 512-bit ones.
//
// Which operations fuse, the order of every sum, the size of the blocks and
// the formulas of blocks and tails (they differ on purpose) fix the last bits
// and are part of each kernel's contract: do not regroup for speed.
//
// Counts are unsigned 32-bit values. The blocks are sized as the processor's
// signed arithmetic would size them: a count of 2^31 or more runs no blocks
// (no vector taps, for a filter length), and its elements, outputs or taps
// all go through the one-at-a-time part from the first one on. Offsets into
// the arrays are formed in 64 bits.
#pragma once

#include "vector/kernels/TWKKernelBodiesCommon.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
/** a × b + c rounded once, for the one-at-a-time parts: the compiler's own
    fused multiply-add, one scalar instruction under these files' flags, and
    free to use any register (the lanes' scalar forms go through a vector
    insert). */
inline float fused (float a, float b, float c) { return __builtin_fmaf (a, b, c); }
inline double fused (double a, double b, double c) { return __builtin_fma (a, b, c); }

/** The elements of n that whole blocks of `block` cover: none when n reads
    as a negative signed value. */
inline unsigned coveredByBlocks (unsigned n, unsigned block)
{
    return static_cast<int> (n) >= 0 ? n - n % block : 0u;
}

// ---------------------------------------------------------------------------
// vTabi and vTabiExtrp. Blocks clamp the position into [0, N - 1] (a NaN
// position becomes 0) and interpolate a + u·(b − a); tails test the position
// and interpolate (1 − u)·a + u·b. Every index is clamped to the last entry
// in the integer domain as well, so no position reads outside the table.

/** Blocks of four vectors, two with the 16-lane float gathers. */
template <class L>
constexpr unsigned tableBlock = (L::numLanes == 16 ? 2 : 4) * L::numLanes;

/** Entries at the whole positions `whole` (never negative or NaN) and their
    upper neighbours; at the last entry the entry is its own neighbour. */
template <class L>
void tableNeighbours (const typename L::Scalar* table, std::uint64_t last, typename L::Vector whole, typename L::Vector& lower,
                      typename L::Vector& upper)
{
    using T = typename L::Scalar;
    if constexpr (L::gathersTables)
    {
        if (last <= 0x7FFFFFFFu)
        {
            L::gatherNeighbours (table, static_cast<std::uint32_t> (last), whole, lower, upper);
            return;
        }
    }
    alignas (64) T wholes[L::numLanes];
    alignas (64) T lo[L::numLanes];
    alignas (64) T hi[L::numLanes];
    L::storeAligned (wholes, whole);
    for (unsigned e = 0; e < L::numLanes; ++e)
    {
        std::uint64_t k = static_cast<std::uint64_t> (wholes[e]);
        k = k < last ? k : last;
        lo[e] = table[k];
        hi[e] = table[k < last ? k + 1 : last];
    }
    lower = L::loadAligned (lo);
    upper = L::loadAligned (hi);
}

template <class L>
struct TableCall
{
    using T = typename L::Scalar;
    const T* table;
    std::uint64_t last; // N − 1
    T top;              // N − 1 rounded to T
    T slopeLow, slopeHigh;
};

template <class L, bool extrapolate, bool aligned>
void tableBlocks (const typename L::Scalar* x, typename L::Scalar s, typename L::Scalar o, const TableCall<L>& call,
                  typename L::Scalar* out, unsigned nv)
{
    using V = typename L::Vector;
    constexpr unsigned W = L::numLanes;
    const V sV = L::broadcast (s), oV = L::broadcast (o), zeroV = L::zero(), topV = L::broadcast (call.top);
    const V slopeLowV = L::broadcast (call.slopeLow), slopeHighV = L::broadcast (call.slopeHigh);

    for (unsigned i = 0; i < nv; i += tableBlock<L>)
    {
        for (unsigned j = 0; j < tableBlock<L>; j += W)
        {
            const V t = L::mulAdd (load<aligned> (x + i + j), sV, oV);
            const V p = L::max (t, zeroV); // a NaN position becomes 0
            const V c = L::min (p, topV);
            const V f = L::trunc (c);
            const V u = L::sub (c, f);
            V a, b;
            tableNeighbours<L> (call.table, call.last, f, a, b);
            V result;
            if constexpr (extrapolate)
            {
                // Negative below the table, positive above it, else 0; a NaN
                // position gives min (t, top) = top and so NaN above.
                const V under = L::sub (t, p);
                const V over = L::sub (t, L::min (t, topV));
                const V beyond = L::mulAdd (slopeHighV, over, L::mul (slopeLowV, under));
                result = L::mulAdd (u, L::sub (b, a), L::add (a, beyond));
            }
            else
            {
                result = L::mulAdd (u, L::sub (b, a), a);
            }
            store<aligned> (out + i + j, result);
        }
    }
}

/** One tail element at position t. */
template <class L, bool extrapolate>
typename L::Scalar tableTail (typename L::Scalar t, const TableCall<L>& call)
{
    using T = typename L::Scalar;
    const T* table = call.table;
    if (t < T (0))
        return extrapolate ? fused (t, call.slopeLow, table[0]) : table[0];
    if (t < call.top)
    {
        // 0 <= t < 2^32: the conversion truncates, and the whole part it
        // gives back is exact.
        std::uint64_t k = static_cast<std::uint64_t> (t);
        const T f = static_cast<T> (k);
        k = k < call.last ? k : call.last;
        const T u = t - f;
        return fused (T (1) - u, table[k], u * table[k < call.last ? k + 1 : call.last]);
    }
    // At or above the last entry, or NaN.
    return extrapolate ? fused (t - call.top, call.slopeHigh, table[call.last]) : table[call.last];
}

template <class L, bool extrapolate>
void tableLookUp (const typename L::Scalar* x, typename L::Scalar s, typename L::Scalar o, const TableCall<L>& call,
                  typename L::Scalar* out, unsigned n)
{
    const unsigned nv = coveredByBlocks (n, tableBlock<L>);
    if (allAligned (x, out))
        tableBlocks<L, extrapolate, true> (x, s, o, call, out, nv);
    else
        tableBlocks<L, extrapolate, false> (x, s, o, call, out, nv);
    for (std::size_t i = nv; i < n; ++i)
        out[i] = tableTail<L, extrapolate> (fused (x[i], s, o), call);
}

/** vTabi. An empty table has nothing to interpolate and N − 1 would wrap:
    it gives zeros and reads nothing. */
template <class L>
void fusedTabi (const typename L::Scalar* x, typename L::Scalar s, typename L::Scalar o, const typename L::Scalar* table,
                unsigned N, typename L::Scalar* out, unsigned n)
{
    using T = typename L::Scalar;
    if (N == 0)
    {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = T (0);
        return;
    }
    const TableCall<L> call { table, N - 1u, static_cast<T> (N - 1u), T (0), T (0) };
    tableLookUp<L, false> (x, s, o, call, out, n);
}

/** vTabiExtrp. With fewer than two entries there is no end segment to
    continue, and the slopes would read outside the table: a single entry is
    held everywhere and an empty table gives zeros, as vTabi does. */
template <class L>
void fusedTabiExtrp (const typename L::Scalar* x, typename L::Scalar s, typename L::Scalar o, const typename L::Scalar* table,
                     unsigned N, typename L::Scalar* out, unsigned n)
{
    using T = typename L::Scalar;
    if (N < 2)
    {
        fusedTabi<L> (x, s, o, table, N, out, n);
        return;
    }
    // Read before the count is looked at, as callers of the look-up may
    // expect: the four end entries are read even for n = 0.
    const T slopeLow = table[1] - table[0];
    const T slopeHigh = table[N - 1u] - table[N - 2u];
    const TableCall<L> call { table, N - 1u, static_cast<T> (N - 1u), slopeLow, slopeHigh };
    tableLookUp<L, true> (x, s, o, call, out, n);
}

// ---------------------------------------------------------------------------
// vInterpQuad: the parabola through t[k − 1], t[k], t[k + 1] with
// k = max (trunc (x), 1). A position whose whole part is no 32-bit integer
// (+∞, 2^31 and beyond) takes k = 1 in the blocks, the index a NaN gets and
// the one the tail's truncating conversion gives them, never an index from an
// undefined conversion; only the first three entries are then read. The
// blocks fuse the centre term, the tail rounds 1 − w first.

template <class L>
constexpr unsigned interpQuadBlock = 4 * L::numLanes;

template <class L, bool aligned>
void interpQuadBlocks (const typename L::Scalar* table, const typename L::Scalar* x, typename L::Scalar* out, unsigned nv)
{
    using T = typename L::Scalar;
    using V = typename L::Vector;
    constexpr unsigned W = L::numLanes;
    constexpr unsigned B = interpQuadBlock<L>;
    const V oneV = L::broadcast (T (1)), halfV = L::broadcast (T (0.5)), indexLimit = L::broadcast (T (2147483648.0));

    alignas (64) T wholes[B];
    alignas (64) T below[B];
    alignas (64) T centre[B];
    alignas (64) T above[B];

    for (unsigned i = 0; i < nv; i += B)
    {
        V u[B / W];
        for (unsigned j = 0; j < B / W; ++j)
        {
            const V xv = load<aligned> (x + i + j * W);
            V k = L::max (L::trunc (xv), oneV); // a NaN position becomes 1
            k = L::select (L::less (k, indexLimit), k, oneV);
            u[j] = L::sub (xv, k);
            L::storeAligned (wholes + j * W, k);
        }
        for (unsigned e = 0; e < B; ++e)
        {
            const std::ptrdiff_t k = static_cast<std::ptrdiff_t> (static_cast<int> (wholes[e]));
            below[e] = table[k - 1];
            centre[e] = table[k];
            above[e] = table[k + 1];
        }
        for (unsigned j = 0; j < B / W; ++j)
        {
            const V w = L::mul (u[j], u[j]);
            const V tBelow = L::loadAligned (below + j * W);
            const V tCentre = L::loadAligned (centre + j * W);
            const V tAbove = L::loadAligned (above + j * W);
            const V p = L::mulAdd (L::sub (w, u[j]), tBelow, L::mul (L::add (u[j], w), tAbove));
            const V q = L::negMulAdd (w, tCentre, tCentre);
            store<aligned> (out + i + j * W, L::mulAdd (halfV, p, q));
        }
    }
}

template <class L>
void fusedInterpQuad (const typename L::Scalar* table, const typename L::Scalar* x, typename L::Scalar* out, unsigned n)
{
    using T = typename L::Scalar;
    const unsigned nv = coveredByBlocks (n, interpQuadBlock<L>);
    if (allAligned (table, x, out))
        interpQuadBlocks<L, true> (table, x, out, nv);
    else
        interpQuadBlocks<L, false> (table, x, out, nv);

    for (std::size_t i = nv; i < n; ++i)
    {
        const T position = x[i];
        int k = L::truncateToInt (position); // −2^31 for NaN and out of range
        if (k < 2)
            k = 1;
        const T u = position - static_cast<T> (k);
        const T w = u * u;
        const T p = fused (w - u, table[k - 1], (u + w) * table[k + 1]);
        const T q = (T (1) - w) * table[k];
        out[i] = fused (T (0.5), p, q);
    }
}

// ---------------------------------------------------------------------------
// Biquad cascade in transposed direct form II, one sample through every
// stage before the next: y = b0·x + s0, s0 = (b1·x + s1) − a1·y,
// s1 = b2·x − a2·y, with the fused steps below. Short cascades keep their
// coefficients and state in registers for the call and store the state at
// its end; longer ones read and write the caller's state at every sample.
// Both give the same values: the recursion is the same either way, and only
// the memory round trip, which would lengthen it, is saved.

template <class L>
struct BiquadStep
{
    using T = typename L::Scalar;
    /** Stage j of sample x: returns y and updates s0 and s1. */
    static T run (const T* cj, T x, T& s0, T& s1)
    {
        const T y = fused (cj[0], x, s0);
        s0 = fused (-y, cj[4], fused (cj[1], x, s1));
        s1 = fused (cj[2], x, -(y * cj[5]));
        return y;
    }
};

template <class L, unsigned stages>
void biquadInRegisters (typename L::Scalar* data, unsigned n, const typename L::Scalar* c, typename L::Scalar* state)
{
    using T = typename L::Scalar;
    T coefficients[stages][6];
    T s0[stages], s1[stages];
    for (unsigned j = 0; j < stages; ++j)
    {
        for (unsigned k = 0; k < 6; ++k)
            coefficients[j][k] = k == 3 ? T (0) : c[6 * j + k]; // the unused entry is not read
        s0[j] = state[2 * j];
        s1[j] = state[2 * j + 1];
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        T x = data[i];
        for (unsigned j = 0; j < stages; ++j)
            x = BiquadStep<L>::run (coefficients[j], x, s0[j], s1[j]);
        data[i] = x;
    }
    for (unsigned j = 0; j < stages; ++j)
    {
        state[2 * j] = s0[j];
        state[2 * j + 1] = s1[j];
    }
}

template <class L>
void fusedBiquad (typename L::Scalar* data, unsigned n, const typename L::Scalar* c, typename L::Scalar* state, unsigned stages)
{
    using T = typename L::Scalar;
    if (n == 0 || stages == 0)
        return;
    switch (stages)
    {
        case 1: biquadInRegisters<L, 1> (data, n, c, state); return;
        case 2: biquadInRegisters<L, 2> (data, n, c, state); return;
        case 3: biquadInRegisters<L, 3> (data, n, c, state); return;
        case 4: biquadInRegisters<L, 4> (data, n, c, state); return;
        default: break;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        T x = data[i];
        for (std::size_t j = 0; j < stages; ++j)
            x = BiquadStep<L>::run (c + 6 * j, x, state[2 * j], state[2 * j + 1]);
        data[i] = x;
    }
}

/** Two one-section double cascades side by side, x in lane 0 and y in lane 1
    of a two-double vector, each lane taking BiquadStep's fused steps (the
    negated product of the last step is the same rounded product). */
inline void fusedBiquadPair (double* x, double* y, unsigned n, const double* cx, double* sx, const double* cy, double* sy)
{
    if (n == 0)
        return;
    BiquadPairLanes pair (cx, sx, cy, sy);
    for (unsigned i = 0; i < n; ++i)
    {
        const __m128d v = _mm_setr_pd (x[i], y[i]);
        const __m128d out = _mm_fmadd_pd (pair.b0, v, pair.s0);
        pair.s0 = _mm_fnmadd_pd (out, pair.a1, _mm_fmadd_pd (pair.b1, v, pair.s1));
        pair.s1 = _mm_fmsub_pd (pair.b2, v, _mm_mul_pd (out, pair.a2));
        _mm_storel_pd (x + i, out);
        _mm_storeh_pd (y + i, out);
    }
    pair.storeState (sx, sy);
}

// ---------------------------------------------------------------------------
// FIR sums for vConv and the decimators: output n of signal c is
// Σ in[c][n·D + k] × tap k. Whole groups of one vector's lanes of outputs
// each keep an accumulator vector; a vector of taps is formed once per step
// for the whole group (and both signals). Lane l sums the taps k with
// k mod lanes = l, fused; the lanes are summed across, then the remaining
// taps are added one fused step at a time. The outputs past the last group
// are one fused chain from +0 each, in tap order.

enum class TapOrder
{
    forwards,  // stride 1: f is tap 0
    backwards, // stride −1: f is tap 0, the filter's last element
    strided    // any other stride
};

template <class L, TapOrder order>
typename L::Vector tapVector (const typename L::Scalar* f, int fs, std::size_t k0)
{
    using T = typename L::Scalar;
    if constexpr (order == TapOrder::forwards)
        return L::loadUnaligned (f + k0);
    else if constexpr (order == TapOrder::backwards)
        return L::loadReversed (f - static_cast<std::ptrdiff_t> (k0 + L::numLanes - 1));
    else
    {
        alignas (64) T taps[L::numLanes];
        for (unsigned l = 0; l < L::numLanes; ++l)
            taps[l] = f[static_cast<std::ptrdiff_t> (k0 + l) * fs];
        return L::loadAligned (taps);
    }
}

template <class L, unsigned numSignals, TapOrder order>
void firOutputs (const typename L::Scalar* const* in, std::ptrdiff_t D, const typename L::Scalar* f, int fs, typename L::Scalar* const* out,
                 unsigned N, unsigned P)
{
    using T = typename L::Scalar;
    using V = typename L::Vector;
    constexpr unsigned B = L::numLanes;
    auto tap = [f, fs] (std::size_t k) { return f[static_cast<std::ptrdiff_t> (k) * fs]; };
    auto window = [D] (const T* signal, std::size_t n) { return signal + static_cast<std::ptrdiff_t> (n) * D; };

    const unsigned grouped = coveredByBlocks (N, B);
    const unsigned vectorTaps = coveredByBlocks (P, B);
    for (std::size_t i = 0; i < grouped; i += B)
    {
        V acc[numSignals][B];
        for (unsigned c = 0; c < numSignals; ++c)
            for (unsigned m = 0; m < B; ++m)
                acc[c][m] = L::zero();
        for (std::size_t k0 = 0; k0 < vectorTaps; k0 += B)
        {
            const V taps = tapVector<L, order> (f, fs, k0);
            for (unsigned c = 0; c < numSignals; ++c)
                for (unsigned m = 0; m < B; ++m)
                    acc[c][m] = L::mulAdd (taps, L::loadUnaligned (window (in[c], i + m) + k0), acc[c][m]);
        }
        for (unsigned c = 0; c < numSignals; ++c)
        {
            for (unsigned m = 0; m < B; ++m)
            {
                const T* w = window (in[c], i + m);
                T s = L::horizontalSum (acc[c][m]);
                for (std::size_t k = vectorTaps; k < P; ++k)
                    s = fused (w[k], tap (k), s);
                out[c][i + m] = s;
            }
        }
    }

    if (P == 0)
    {
        // No taps: +0 everywhere, with the block clear.
        if (N > grouped)
            for (unsigned c = 0; c < numSignals; ++c)
                std::memset (out[c] + grouped, 0, sizeof (T) * (N - grouped));
        return;
    }
    for (std::size_t n = grouped; n < N; ++n)
    {
        for (unsigned c = 0; c < numSignals; ++c)
        {
            const T* w = window (in[c], n);
            T s = T (0);
            for (std::size_t k = 0; k < P; ++k)
                s = fused (w[k], tap (k), s);
            out[c][n] = s;
        }
    }
}

/** vConv: the input at unit stride (its stride and the output's are not
    used), the filter at stride fs. */
template <class L>
void fusedConv (const typename L::Scalar* x, const typename L::Scalar* f, int fs, typename L::Scalar* y, unsigned N, unsigned P)
{
    if (fs == 1)
        firOutputs<L, 1, TapOrder::forwards> (&x, 1, f, fs, &y, N, P);
    else if (fs == -1)
        firOutputs<L, 1, TapOrder::backwards> (&x, 1, f, fs, &y, N, P);
    else
        firOutputs<L, 1, TapOrder::strided> (&x, 1, f, fs, &y, N, P);
}

template <class L>
void fusedDownsample (const typename L::Scalar* x, int factor, const typename L::Scalar* f, unsigned P, typename L::Scalar* y, unsigned N)
{
    firOutputs<L, 1, TapOrder::forwards> (&x, factor, f, 1, &y, N, P);
}

template <class L>
void fusedDownsample2 (const typename L::Scalar* x1, const typename L::Scalar* x2, int factor, const typename L::Scalar* f, unsigned P,
                       typename L::Scalar* y1, typename L::Scalar* y2, unsigned N)
{
    using T = typename L::Scalar;
    const T* const in[2] = { x1, x2 };
    T* const out[2] = { y1, y2 };
    firOutputs<L, 2, TapOrder::forwards> (in, factor, f, 1, out, N, P);
}
} // namespace
