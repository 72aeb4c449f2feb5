// Polynomial, table look-up and interpolation kernels of TWKSSE41.
//
// Each kernel runs whole blocks as vectors (aligned or unaligned copy of the
// same loop, chosen once per call) and the remaining elements one at a time.
// The table kernels' blocks and tails use different interpolation formulas on
// purpose: the two are part of the contract and may differ in the last bit.
// The look-ups clamp every table index in the integer domain before use, so
// no position, however large, infinite or NaN, reads outside the table.
#include "vector/kernels/TWKSSE41.h"

#include <cstdint>
#include <smmintrin.h>

namespace
{
// Vector operations for one element type, so that each kernel body is written
// once for float and double. File-local: the wide instructions must never be
// merged with a baseline copy by the linker.
template <typename T>
struct Sse;

template <>
struct Sse<float>
{
    using V = __m128;
    static constexpr unsigned lanes = 4;

    static V set1 (float s) { return _mm_set1_ps (s); }
    static V zero() { return _mm_setzero_ps(); }
    static V loadA (const float* p) { return _mm_load_ps (p); }
    static V loadU (const float* p) { return _mm_loadu_ps (p); }
    static void storeA (float* p, V v) { _mm_store_ps (p, v); }
    static void storeU (float* p, V v) { _mm_storeu_ps (p, v); }
    static V add (V a, V b) { return _mm_add_ps (a, b); }
    static V sub (V a, V b) { return _mm_sub_ps (a, b); }
    static V mul (V a, V b) { return _mm_mul_ps (a, b); }
    // min and max return the second operand when either is NaN.
    static V min (V a, V b) { return _mm_min_ps (a, b); }
    static V max (V a, V b) { return _mm_max_ps (a, b); }
    static V truncate (V a) { return _mm_round_ps (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static V equal (V a, V b) { return _mm_cmpeq_ps (a, b); }
    static V less (V a, V b) { return _mm_cmplt_ps (a, b); }
    static V either (V a, V b) { return _mm_or_ps (a, b); }
    // Lanes of `mask` take `ifSet`, the others keep `ifClear`.
    static V select (V ifClear, V ifSet, V mask) { return _mm_blendv_ps (ifClear, ifSet, mask); }
    static bool any (V mask) { return _mm_movemask_ps (mask) != 0; }
    static int truncateToInt (float s) { return _mm_cvttss_si32 (_mm_set_ss (s)); }
};

template <>
struct Sse<double>
{
    using V = __m128d;
    static constexpr unsigned lanes = 2;

    static V set1 (double s) { return _mm_set1_pd (s); }
    static V zero() { return _mm_setzero_pd(); }
    static V loadA (const double* p) { return _mm_load_pd (p); }
    static V loadU (const double* p) { return _mm_loadu_pd (p); }
    static void storeA (double* p, V v) { _mm_store_pd (p, v); }
    static void storeU (double* p, V v) { _mm_storeu_pd (p, v); }
    static V add (V a, V b) { return _mm_add_pd (a, b); }
    static V sub (V a, V b) { return _mm_sub_pd (a, b); }
    static V mul (V a, V b) { return _mm_mul_pd (a, b); }
    static V min (V a, V b) { return _mm_min_pd (a, b); }
    static V max (V a, V b) { return _mm_max_pd (a, b); }
    static V truncate (V a) { return _mm_round_pd (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static V equal (V a, V b) { return _mm_cmpeq_pd (a, b); }
    static V less (V a, V b) { return _mm_cmplt_pd (a, b); }
    static V either (V a, V b) { return _mm_or_pd (a, b); }
    static V select (V ifClear, V ifSet, V mask) { return _mm_blendv_pd (ifClear, ifSet, mask); }
    static bool any (V mask) { return _mm_movemask_pd (mask) != 0; }
    static int truncateToInt (double s) { return _mm_cvttsd_si32 (_mm_set_sd (s)); }
};

template <typename T, bool aligned>
typename Sse<T>::V load (const T* p)
{
    return aligned ? Sse<T>::loadA (p) : Sse<T>::loadU (p);
}

template <typename T, bool aligned>
void store (T* p, typename Sse<T>::V v)
{
    if (aligned)
        Sse<T>::storeA (p, v);
    else
        Sse<T>::storeU (p, v);
}

bool allAligned (std::uintptr_t orOfAddresses)
{
    return (orOfAddresses & 15u) == 0;
}

template <typename T>
std::uintptr_t address (const T* p)
{
    return reinterpret_cast<std::uintptr_t> (p);
}

template <typename T>
T positiveInfinity();
template <>
float positiveInfinity<float>() { return __builtin_inff(); }
template <>
double positiveInfinity<double>() { return __builtin_inf(); }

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
void polyBlocks (const T* x, const typename Sse<T>::V* coefficients, unsigned m, T* out, unsigned nv)
{
    using S = Sse<T>;
    using V = typename S::V;
    const unsigned singleSteps = (m - 1) % 4;

    for (unsigned i = 0; i < nv; i += S::lanes)
    {
        const V xv = load<T, aligned> (x + i);
        V acc = coefficients[m - 1];
        V pw = xv;
        int k = (int) m - 2;

        for (unsigned s = 0; s < singleSteps; ++s, --k)
        {
            acc = S::add (acc, S::mul (pw, coefficients[k]));
            pw = S::mul (xv, pw);
        }
        for (; k >= 0; k -= 4)
        {
            acc = S::add (acc, S::mul (pw, coefficients[k]));
            pw = S::mul (xv, pw);
            acc = S::add (acc, S::mul (pw, coefficients[k - 1]));
            pw = S::mul (xv, pw);
            acc = S::add (acc, S::mul (pw, coefficients[k - 2]));
            pw = S::mul (xv, pw);
            acc = S::add (acc, S::mul (pw, coefficients[k - 3]));
            pw = S::mul (xv, pw);
        }
        store<T, aligned> (out + i, acc);
    }
}

template <typename T>
void poly (const T* x, const T* c, unsigned m, T* out, unsigned n)
{
    using S = Sse<T>;
    using V = typename S::V;

    // The coefficient table holds 64 entries. An empty polynomial is zero, and
    // a longer one is rejected the same way rather than overrunning the table:
    // the caller hears silence instead of a wrong curve, and neither x nor c
    // is read.
    if (m == 0 || m > maxPolyCoefficients)
    {
        writeZeros (out, n);
        return;
    }

    alignas (16) V coefficients[maxPolyCoefficients];
    for (unsigned j = 0; j < m; ++j)
        coefficients[j] = S::set1 (c[j]);

    if (m == 1)
    {
        for (unsigned i = 0; i < n; ++i)
            out[i] = c[0];
        return;
    }

    const unsigned nv = n - n % S::lanes;
    if (allAligned (address (x) | address (out)))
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
            acc = acc + pw * c[k];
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
    static constexpr unsigned size = numVectors * Sse<T>::lanes;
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
    return (T (1) - f) * t[k] + f * t[k < last ? k + 1 : last];
}

template <typename T, bool aligned>
void tabiBlocks (const T* x, T scale, T offset, const T* t, unsigned L, T* out, unsigned nv)
{
    using S = Sse<T>;
    using V = typename S::V;
    constexpr unsigned W = S::lanes;
    constexpr unsigned numVectors = TableBlock<T>::numVectors;
    constexpr unsigned B = TableBlock<T>::size;

    const V scaleV = S::set1 (scale);
    const V offsetV = S::set1 (offset);
    const V zeroV = S::zero();
    const V topV = S::set1 (T (L - 1));
    const unsigned long long last = L - 1;

    alignas (16) T wholePositions[B];
    alignas (16) T lower[B];
    alignas (16) T upper[B];

    for (unsigned i = 0; i < nv; i += B)
    {
        V fraction[numVectors];
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V v = S::add (S::mul (load<T, aligned> (x + i + j * W), scaleV), offsetV);
            const V q = S::min (S::max (v, zeroV), topV); // a NaN position becomes 0
            const V whole = S::truncate (q);
            fraction[j] = S::sub (q, whole);
            S::storeA (wholePositions + j * W, whole);
        }

        gatherPairs (wholePositions, t, last, lower, upper);

        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V lo = S::loadA (lower + j * W);
            const V hi = S::loadA (upper + j * W);
            store<T, aligned> (out + i + j * W, S::add (S::mul (S::sub (hi, lo), fraction[j]), lo));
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
    if (allAligned (address (x) | address (out)))
        tabiBlocks<T, true> (x, scale, offset, t, L, out, nv);
    else
        tabiBlocks<T, false> (x, scale, offset, t, L, out, nv);

    const T top = T (L - 1);
    const unsigned long long last = L - 1;
    for (unsigned i = nv; i < n; ++i)
    {
        const T v = x[i] * scale + offset;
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
    using S = Sse<T>;
    using V = typename S::V;
    constexpr unsigned W = S::lanes;
    constexpr unsigned numVectors = TableBlock<T>::numVectors;
    constexpr unsigned B = TableBlock<T>::size;

    const V scaleV = S::set1 (scale);
    const V offsetV = S::set1 (offset);
    const V zeroV = S::zero();
    const V topV = S::set1 (T (L - 1));
    const V slopeLowV = S::set1 (slopeLow);
    const V slopeHighV = S::set1 (slopeHigh);
    const V plusInfinity = S::set1 (positiveInfinity<T>());
    const V minusInfinity = S::set1 (-positiveInfinity<T>());
    const unsigned long long last = L - 1;

    alignas (16) T wholePositions[B];
    alignas (16) T lower[B];
    alignas (16) T upper[B];

    for (unsigned i = 0; i < nv; i += B)
    {
        V position[numVectors];
        V fraction[numVectors];
        V beyondEnds[numVectors];
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V v = S::add (S::mul (load<T, aligned> (x + i + j * W), scaleV), offsetV);
            const V c = S::max (v, zeroV); // a NaN position becomes 0
            const V q = S::min (c, topV);
            const V whole = S::truncate (q);
            const V belowBy = S::sub (v, c);                 // negative below the table, else 0
            const V aboveBy = S::sub (v, S::min (v, topV)); // positive above the table, else 0
            position[j] = v;
            fraction[j] = S::sub (q, whole);
            beyondEnds[j] = S::add (S::mul (belowBy, slopeLowV), S::mul (aboveBy, slopeHighV));
            S::storeA (wholePositions + j * W, whole);
        }

        gatherPairs (wholePositions, t, last, lower, upper);

        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V lo = S::loadA (lower + j * W);
            const V hi = S::loadA (upper + j * W);
            V result = S::add (S::add (beyondEnds[j], lo), S::mul (S::sub (hi, lo), fraction[j]));

            // At an infinite position v - max (v, 0) and v - min (v, top) are
            // inf - inf: give the straight line's own value there instead, as
            // the tail does, not NaN.
            const V isPlusInfinity = S::equal (position[j], plusInfinity);
            const V isMinusInfinity = S::equal (position[j], minusInfinity);
            if (S::any (S::either (isPlusInfinity, isMinusInfinity)))
            {
                const V v = position[j];
                const V above = S::add (S::mul (S::sub (v, topV), slopeHighV), S::set1 (t[last]));
                const V below = S::add (S::mul (v, slopeLowV), S::set1 (t[0]));
                result = S::select (result, above, isPlusInfinity);
                result = S::select (result, below, isMinusInfinity);
            }
            store<T, aligned> (out + i + j * W, result);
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
    if (allAligned (address (x) | address (out)))
        tabiExtrpBlocks<T, true> (x, scale, offset, t, L, slopeLow, slopeHigh, out, nv);
    else
        tabiExtrpBlocks<T, false> (x, scale, offset, t, L, slopeLow, slopeHigh, out, nv);

    const T top = T (L - 1);
    const unsigned long long last = L - 1;
    for (unsigned i = nv; i < n; ++i)
    {
        const T v = x[i] * scale + offset;
        T result;
        if (T (0) > v)
        {
            result = v * slopeLow + t[0];
        }
        else if (top > v)
        {
            result = interpolateInsideTable (t, v, last);
        }
        else
        {
            result = (v - top) * slopeHigh + t[last]; // NaN stays NaN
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
    using S = Sse<T>;
    using V = typename S::V;
    constexpr unsigned W = S::lanes;
    constexpr unsigned numVectors = TableBlock<T>::numVectors;
    constexpr unsigned B = TableBlock<T>::size;

    const V oneV = S::set1 (T (1));
    const V halfV = S::set1 (T (0.5));
    const V indexLimit = S::set1 (T (2147483648.0));

    alignas (16) T wholePositions[B];
    alignas (16) T below[B];
    alignas (16) T centre[B];
    alignas (16) T above[B];

    for (unsigned i = 0; i < nv; i += B)
    {
        V fraction[numVectors];
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const V pv = load<T, aligned> (p + i + j * W);
            V kf = S::max (S::truncate (pv), oneV); // a NaN position becomes 1
            kf = S::select (oneV, kf, S::less (kf, indexLimit));
            fraction[j] = S::sub (pv, kf);
            S::storeA (wholePositions + j * W, kf);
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
            const V tBelow = S::loadA (below + j * W);
            const V tCentre = S::loadA (centre + j * W);
            const V tAbove = S::loadA (above + j * W);
            const V outer = S::add (S::mul (S::add (f, f2), tAbove), S::mul (S::sub (f2, f), tBelow));
            store<T, aligned> (out + i + j * W, S::add (S::mul (outer, halfV), S::sub (tCentre, S::mul (f2, tCentre))));
        }
    }
}

template <typename T>
void interpQuad (const T* t, const T* p, T* out, unsigned n)
{
    constexpr unsigned B = TableBlock<T>::size;
    const unsigned nv = n - n % B;
    if (allAligned (address (t) | address (p) | address (out)))
        interpQuadBlocks<T, true> (t, p, out, nv);
    else
        interpQuadBlocks<T, false> (t, p, out, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T position = p[i];
        long long k = Sse<T>::truncateToInt (position); // INT_MIN when not representable
        if (k < 2)
            k = 1;
        const T f = position - T (k);
        const T f2 = f * f;
        out[i] = (((f2 - f) * t[k - 1] + (f + f2) * t[k + 1]) * T (0.5)) + (T (1) - f2) * t[k];
    }
}
} // namespace

void TWKSSE41::vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const { poly (x, c, m, out, n); }
void TWKSSE41::vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const { poly (x, c, m, out, n); }

void TWKSSE41::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    tabi (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    tabi (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    tabiExtrp (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    tabiExtrp (x, scale, offset, t, L, out, n);
}

void TWKSSE41::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { interpQuad (t, p, out, n); }
void TWKSSE41::vInterpQuad (const double* t, const double* p, double* out, unsigned n) const { interpQuad (t, p, out, n); }
