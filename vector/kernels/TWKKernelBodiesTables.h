// The polynomial, table look-up and interpolation kernels' bodies, shared by
// the kernel classes through their lanes headers (see
// TWKKernelBodiesArithmetic.h for how).
//
// Each kernel runs whole blocks as vectors (aligned or unaligned copy of the
// same loop, chosen once per call) and the remaining elements one at a time.
// The table kernels' blocks and tails use different interpolation formulas on
// purpose: the two are part of the contract and may differ in the last bit.
// The look-ups clamp every table index in the integer domain before use, so
// no position, however large, infinite or NaN, reads outside the table.
#pragma once

#include "vector/kernels/TWKKernelBodiesCommon.h"

namespace
{
template <typename T>
T positiveInfinity();
// A class that runs only one precision here (TWKAVXFMA: float) leaves the
// other unused.
template <>
[[maybe_unused]] float positiveInfinity<float>() { return __builtin_inff(); }
template <>
[[maybe_unused]] double positiveInfinity<double>() { return __builtin_inf(); }

template <typename T>
void writeZeros (T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = T (0);
}

//==============================================================================
// vPoly: acc = c[m-1]; pw = x; for k = m-2 down to 0: acc += pw * c[k], pw *= x.
// The sum runs from the constant term upwards (not Horner's rule).

constexpr unsigned maxPolyCoefficients = 64;

template <typename T, bool aligned>
void polyBlocks (const T* x, const typename Lanes<T>::Vector* coefficients, unsigned m, T* out, unsigned nv)
{
    using S = Lanes<T>;
    using V = typename S::Vector;
    const unsigned singleSteps = (m - 1) % 4;

    for (unsigned i = 0; i < nv; i += S::numLanes)
    {
        const V xv = load<aligned> (x + i);
        V acc = coefficients[m - 1];
        V pw = xv;
        int k = (int) m - 2;

        for (unsigned s = 0; s < singleSteps; ++s, --k)
        {
            acc = plusProduct<S> (acc, pw, coefficients[k]);
            pw = S::mul (xv, pw);
        }
        for (; k >= 0; k -= 4)
        {
            acc = plusProduct<S> (acc, pw, coefficients[k]);
            pw = S::mul (xv, pw);
            acc = plusProduct<S> (acc, pw, coefficients[k - 1]);
            pw = S::mul (xv, pw);
            acc = plusProduct<S> (acc, pw, coefficients[k - 2]);
            pw = S::mul (xv, pw);
            acc = plusProduct<S> (acc, pw, coefficients[k - 3]);
            pw = S::mul (xv, pw);
        }
        store<aligned> (out + i, acc);
    }
}

template <typename T>
void poly (const T* x, const T* c, unsigned m, T* out, unsigned n)
{
    using S = Lanes<T>;
    using V = typename S::Vector;

    // The coefficient table holds 64 entries. An empty polynomial is zero, and
    // a longer one is rejected the same way rather than overrunning the table:
    // the caller hears silence instead of a wrong curve, and neither x nor c
    // is read.
    if (m == 0 || m > maxPolyCoefficients)
    {
        writeZeros (out, n);
        return;
    }

    V coefficients[maxPolyCoefficients];
    for (unsigned j = 0; j < m; ++j)
        coefficients[j] = S::broadcast (c[j]);

    if (m == 1)
    {
        for (unsigned i = 0; i < n; ++i)
            out[i] = c[0];
        return;
    }

    const unsigned nv = n - n % S::numLanes;
    if (allAligned (x, out))
        polyBlocks<T, true> (x, coefficients, m, out, nv);
    else
        polyBlocks<T, false> (x, coefficients, m, out, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T xi = x[i];
        T acc = c[m - 1];
        T pw = xi;
        for (int k = (int) m - 2; k >= 0; --k)
        {
            acc = plusProduct<Lanes<T>> (acc, pw, c[k]);
            pw = xi * pw;
        }
        out[i] = acc;
    }
}

//==============================================================================
// vTabi and vTabiExtrp: four vectors per block. There is no gather at this
// level, so the block's truncated positions are stored, turned into indices one
// by one and the neighbours copied into scratch blocks.

template <typename T>
struct TableBlock
{
    static constexpr unsigned numVectors = 4;
    static constexpr unsigned size = numVectors * Lanes<T>::numLanes;
};

// Index of the entry at a truncated position that is never negative or NaN.
// Clamping here, not in T, keeps every read inside the table even when L - 1
// is not exact in T (floats above 2^24).
template <typename T>
unsigned long long clampedIndex (T truncatedPosition, unsigned long long last)
{
    const unsigned long long k = (unsigned long long) truncatedPosition;
    return k < last ? k : last;
}

// Fetches t[k] and t[k + 1] for a block; at the last entry the upper neighbour
// is the last entry itself (its weight is zero), so t[L] is never read.
template <typename T>
void gatherPairs (const T* wholePositions, const T* t, unsigned long long last, T* lower, T* upper)
{
    for (unsigned e = 0; e < TableBlock<T>::size; ++e)
    {
        const unsigned long long k = clampedIndex (wholePositions[e], last);
        lower[e] = t[k];
        upper[e] = t[k < last ? k + 1 : last];
    }
}

// The tails' interpolation at a position v with 0 <= v < L - 1.
template <typename T>
T interpolateInsideTable (const T* t, T v, unsigned long long last)
{
    const unsigned long long k = clampedIndex (v, last);
    const T f = v - T (k);
    return productPlus<Lanes<T>> (T (1) - f, t[k], f * t[k < last ? k + 1 : last]);
}

template <typename T, bool aligned>
void tabiBlocks (const T* x, T scale, T offset, const T* t, unsigned L, T* out, unsigned nv)
{
    using S = Lanes<T>;
    using V = typename S::Vector;
    constexpr unsigned W = S::numLanes;
    constexpr unsigned numVectors = TableBlock<T>::numVectors;
    constexpr unsigned B = TableBlock<T>::size;

    const V scaleV = S::broadcast (scale);
    const V offsetV = S::broadcast (offset);
    const V zeroV = S::zero();
    const V topV = S::broadcast (T (L - 1));
    const unsigned long long last = L - 1;

    alignas (V) T wholePositions[B];
    alignas (V) T lower[B];
    alignas (V) T upper[B];

    for (unsigned i = 0; i < nv; i += B)
    {
        V fraction[numVectors];
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V v = productPlus<S> (load<aligned> (x + i + j * W), scaleV, offsetV);
            const V q = S::min (S::max (v, zeroV), topV); // a NaN position becomes 0
            const V whole = S::trunc (q);
            fraction[j] = S::sub (q, whole);
            S::storeAligned (wholePositions + j * W, whole);
        }

        gatherPairs (wholePositions, t, last, lower, upper);

        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V lo = S::loadAligned (lower + j * W);
            const V hi = S::loadAligned (upper + j * W);
            store<aligned> (out + i + j * W, productPlus<S> (S::sub (hi, lo), fraction[j], lo));
        }
    }
}

template <typename T>
void tabi (const T* x, T scale, T offset, const T* t, unsigned L, T* out, unsigned n)
{
    // An empty table has nothing to interpolate, and L - 1 would wrap: zeros,
    // with nothing read.
    if (L == 0)
    {
        writeZeros (out, n);
        return;
    }

    constexpr unsigned B = TableBlock<T>::size;
    const unsigned nv = n - n % B;
    if (allAligned (x, out))
        tabiBlocks<T, true> (x, scale, offset, t, L, out, nv);
    else
        tabiBlocks<T, false> (x, scale, offset, t, L, out, nv);

    const T top = T (L - 1);
    const unsigned long long last = L - 1;
    for (unsigned i = nv; i < n; ++i)
    {
        const T v = productPlus<Lanes<T>> (x[i], scale, offset);
        T result;
        if (T (0) > v)
        {
            result = t[0];
        }
        else if (top > v)
        {
            result = interpolateInsideTable (t, v, last);
        }
        else
        {
            result = t[last]; // at or above the last entry, or NaN
        }
        out[i] = result;
    }
}

template <typename T, bool aligned>
void tabiExtrpBlocks (const T* x, T scale, T offset, const T* t, unsigned L, T slopeLow, T slopeHigh, T* out, unsigned nv)
{
    using S = Lanes<T>;
    using V = typename S::Vector;
    constexpr unsigned W = S::numLanes;
    constexpr unsigned numVectors = TableBlock<T>::numVectors;
    constexpr unsigned B = TableBlock<T>::size;

    const V scaleV = S::broadcast (scale);
    const V offsetV = S::broadcast (offset);
    const V zeroV = S::zero();
    const V topV = S::broadcast (T (L - 1));
    const V slopeLowV = S::broadcast (slopeLow);
    const V slopeHighV = S::broadcast (slopeHigh);
    const V plusInfinity = S::broadcast (positiveInfinity<T>());
    const V minusInfinity = S::broadcast (-positiveInfinity<T>());
    const unsigned long long last = L - 1;

    alignas (V) T wholePositions[B];
    alignas (V) T lower[B];
    alignas (V) T upper[B];

    for (unsigned i = 0; i < nv; i += B)
    {
        V position[numVectors];
        V fraction[numVectors];
        V beyondEnds[numVectors];
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V v = productPlus<S> (load<aligned> (x + i + j * W), scaleV, offsetV);
            const V c = S::max (v, zeroV); // a NaN position becomes 0
            const V q = S::min (c, topV);
            const V whole = S::trunc (q);
            const V belowBy = S::sub (v, c);                 // negative below the table, else 0
            const V aboveBy = S::sub (v, S::min (v, topV)); // positive above the table, else 0
            position[j] = v;
            fraction[j] = S::sub (q, whole);
            beyondEnds[j] = plusProduct<S> (S::mul (belowBy, slopeLowV), aboveBy, slopeHighV);
            S::storeAligned (wholePositions + j * W, whole);
        }

        gatherPairs (wholePositions, t, last, lower, upper);

        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V lo = S::loadAligned (lower + j * W);
            const V hi = S::loadAligned (upper + j * W);
            V result = plusProduct<S> (S::add (beyondEnds[j], lo), S::sub (hi, lo), fraction[j]);

            // At an infinite position v - max (v, 0) and v - min (v, top) are
            // inf - inf: give the straight line's own value there instead, as
            // the tail does, not NaN.
            const V isPlusInfinity = S::equal (position[j], plusInfinity);
            const V isMinusInfinity = S::equal (position[j], minusInfinity);
            if (S::any (S::bitOr (isPlusInfinity, isMinusInfinity)))
            {
                const V v = position[j];
                const V above = productPlus<S> (S::sub (v, topV), slopeHighV, S::broadcast (t[last]));
                const V below = productPlus<S> (v, slopeLowV, S::broadcast (t[0]));
                result = S::select (isPlusInfinity, above, result);
                result = S::select (isMinusInfinity, below, result);
            }
            store<aligned> (out + i + j * W, result);
        }
    }
}

template <typename T>
void tabiExtrp (const T* x, T scale, T offset, const T* t, unsigned L, T* out, unsigned n)
{
    // Fewer than two entries have no end segment to continue: an empty table
    // gives zeros and reads nothing, a single entry is held everywhere.
    if (L < 2)
    {
        tabi (x, scale, offset, t, L, out, n);
        return;
    }

    const T slopeLow = t[1] - t[0];
    const T slopeHigh = t[L - 1] - t[L - 2];

    constexpr unsigned B = TableBlock<T>::size;
    const unsigned nv = n - n % B;
    if (allAligned (x, out))
        tabiExtrpBlocks<T, true> (x, scale, offset, t, L, slopeLow, slopeHigh, out, nv);
    else
        tabiExtrpBlocks<T, false> (x, scale, offset, t, L, slopeLow, slopeHigh, out, nv);

    const T top = T (L - 1);
    const unsigned long long last = L - 1;
    for (unsigned i = nv; i < n; ++i)
    {
        const T v = productPlus<Lanes<T>> (x[i], scale, offset);
        T result;
        if (T (0) > v)
        {
            result = productPlus<Lanes<T>> (v, slopeLow, t[0]);
        }
        else if (top > v)
        {
            result = interpolateInsideTable (t, v, last);
        }
        else
        {
            result = productPlus<Lanes<T>> (v - top, slopeHigh, t[last]); // NaN stays NaN
        }
        out[i] = result;
    }
}

//==============================================================================
// vInterpQuad: the parabola through t[k-1], t[k], t[k+1] with k = max (trunc (p), 1).
// The kernel has no table length. Positions whose whole part is not a 32-bit
// integer (infinite, NaN, or 2^31 and beyond) take k = 1 on both paths, which
// is what the processor's truncating conversion gives the tail; only the
// first three entries are then read, and the result is the first parabola's
// (NaN for infinite or NaN positions).

template <typename T, bool aligned>
void interpQuadBlocks (const T* t, const T* p, T* out, unsigned nv)
{
    using S = Lanes<T>;
    using V = typename S::Vector;
    constexpr unsigned W = S::numLanes;
    constexpr unsigned numVectors = TableBlock<T>::numVectors;
    constexpr unsigned B = TableBlock<T>::size;

    const V oneV = S::broadcast (T (1));
    const V halfV = S::broadcast (T (0.5));
    const V indexLimit = S::broadcast (T (2147483648.0));

    alignas (V) T wholePositions[B];
    alignas (V) T below[B];
    alignas (V) T centre[B];
    alignas (V) T above[B];

    for (unsigned i = 0; i < nv; i += B)
    {
        V fraction[numVectors];
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V pv = load<aligned> (p + i + j * W);
            V kf = S::max (S::trunc (pv), oneV); // a NaN position becomes 1
            kf = S::select (S::less (kf, indexLimit), kf, oneV);
            fraction[j] = S::sub (pv, kf);
            S::storeAligned (wholePositions + j * W, kf);
        }

        for (unsigned e = 0; e < B; ++e)
        {
            const long long k = (long long) wholePositions[e];
            below[e] = t[k - 1];
            centre[e] = t[k];
            above[e] = t[k + 1];
        }

        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V f = fraction[j];
            const V f2 = S::mul (f, f);
            const V tBelow = S::loadAligned (below + j * W);
            const V tCentre = S::loadAligned (centre + j * W);
            const V tAbove = S::loadAligned (above + j * W);
            const V outer = plusProduct<S> (S::mul (S::add (f, f2), tAbove), S::sub (f2, f), tBelow);
            store<aligned> (out + i + j * W, productPlus<S> (outer, halfV, minusProduct<S> (tCentre, f2, tCentre)));
        }
    }
}

template <typename T>
void interpQuad (const T* t, const T* p, T* out, unsigned n)
{
    constexpr unsigned B = TableBlock<T>::size;
    const unsigned nv = n - n % B;
    if (allAligned (t, p, out))
        interpQuadBlocks<T, true> (t, p, out, nv);
    else
        interpQuadBlocks<T, false> (t, p, out, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T position = p[i];
        long long k = Lanes<T>::truncateToInt (position); // INT_MIN when not representable
        if (k < 2)
            k = 1;
        const T f = position - T (k);
        const T f2 = f * f;
        const T outer = productPlus<Lanes<T>> (f2 - f, t[k - 1], (f + f2) * t[k + 1]);
        out[i] = productPlus<Lanes<T>> (outer, T (0.5), (T (1) - f2) * t[k]);
    }
}
} // namespace
