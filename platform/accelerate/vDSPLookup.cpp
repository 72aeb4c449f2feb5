/*
 * Reads a table at fractional positions, by linear or quadratic interpolation or by plain
 * truncation, for a whole vector of positions. The public functions forward to templates that hand
 * mapUnary a function of one position. The interpolating ones go through lookUpClamped first,
 * which is why the two Between functions read neighbouring entries without range checks of their
 * own.
 */
#include "vDSP.h"
#include "vDSPLoops.h"

#include <limits>

using vdsp_loops::mapUnary;

namespace
{
template <typename T>
T notANumber() noexcept { return std::numeric_limits<T>::quiet_NaN(); }

// The clamping shared by the interpolating look-ups: NaN, empty table and the
// two ends are settled here; `between` gets 0 ≤ p < tableLength − 1 only.
template <typename T, typename Between>
T lookUpClamped (const T* table, vDSP_Length tableLength, T p, Between between) noexcept
{
    // Only NaN differs from itself. It has to leave here: it would fail both comparisons below and
    // reach the conversion to an integer index, which is undefined for NaN.
    if (p != p)
        return notANumber<T>();
    // Must precede the subtraction below: the length is unsigned, so 0 − 1 would wrap to a huge
    // value.
    if (tableLength == 0)
        return T (0);

    // Compared in double, which holds any realistic length exactly, so a float
    // rounding of the length cannot let p reach past the last pair.
    if (static_cast<double> (p) >= static_cast<double> (tableLength - 1))
        return table[tableLength - 1];
    if (p <= T (0))
        return table[0];

    return between (p);
}

template <typename T>
T linearBetween (const T* table, T p) noexcept
{
    // p is positive here, so the conversion rounds down. For p = 2.25, k is 2 and f is 0.25;
    // entries 10 and 14 then give 11.
    const auto k = static_cast<vDSP_Length> (p);
    const T f = p - static_cast<T> (k);
    return table[k] + f * (table[k + 1] - table[k]);
}

template <typename T>
T quadraticBetween (const T* table, vDSP_Length tableLength, T p) noexcept
{
    // A parabola needs three entries, so a table of two is read linearly.
    if (tableLength < 3)
        return linearBetween (table, p);

    // Centre entry k with its two neighbours; below 1 the centre stays at 1 so
    // that entry −1 is never read.
    auto k = static_cast<vDSP_Length> (p);
    if (k < 1)
        k = 1;

    // f lies in [−1, 1) and is negative only when the centre was moved up: p = 0.5 gives centre 1
    // and f = −0.5. Since p is below tableLength − 1, entry k + 1 exists.
    const T f = p - static_cast<T> (k);
    const T before = table[k - 1], centre = table[k], after = table[k + 1];
    // The parabola through the three entries, which f = −1, 0 and 1 meet exactly. Entries 1, 4 and
    // 9 with f = 0.5 give 4 + 0.5 × (4 + 0.5 × 1) = 6.25.
    return centre + f * ((after - before) * T (0.5) + f * ((after + before) * T (0.5) - centre));
}

template <typename T>
void vlint (const T* table, const T* positions, vDSP_Stride ipositions, T* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength) noexcept
{
    mapUnary (positions, ipositions, c, ic, n,
              [table, tableLength] (T p) { return lookUpClamped (table, tableLength, p, [table] (T q) { return linearBetween (table, q); }); });
}

template <typename T>
void vqint (const T* table, const T* positions, vDSP_Stride ipositions, T* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength) noexcept
{
    mapUnary (positions, ipositions, c, ic, n, [table, tableLength] (T p)
              { return lookUpClamped (table, tableLength, p, [table, tableLength] (T q) { return quadraticBetween (table, tableLength, q); }); });
}

// Truncates instead of interpolating: 2.9 reads entry 2, and anything at or below 0 reads entry 0.
// No table length is passed, so the caller must keep positions below the table's size.
template <typename T>
void vindex (const T* table, const T* positions, vDSP_Stride ipositions, T* c, vDSP_Stride ic, vDSP_Length n) noexcept
{
    mapUnary (positions, ipositions, c, ic, n, [table] (T p)
              { return p != p ? notANumber<T>() : table[p <= T (0) ? 0 : static_cast<vDSP_Length> (p)]; });
}
} // namespace

void vDSP_vlint (const float* table, const float* positions, vDSP_Stride ipositions, float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength)
{
    vlint (table, positions, ipositions, c, ic, n, tableLength);
}

void vDSP_vlintD (const double* table, const double* positions, vDSP_Stride ipositions, double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength)
{
    vlint (table, positions, ipositions, c, ic, n, tableLength);
}

void vDSP_vqint (const float* table, const float* positions, vDSP_Stride ipositions, float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength)
{
    vqint (table, positions, ipositions, c, ic, n, tableLength);
}

void vDSP_vqintD (const double* table, const double* positions, vDSP_Stride ipositions, double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength)
{
    vqint (table, positions, ipositions, c, ic, n, tableLength);
}

void vDSP_vindex (const float* table, const float* positions, vDSP_Stride ipositions, float* c, vDSP_Stride ic, vDSP_Length n)
{
    vindex (table, positions, ipositions, c, ic, n);
}

void vDSP_vindexD (const double* table, const double* positions, vDSP_Stride ipositions, double* c, vDSP_Stride ic, vDSP_Length n)
{
    vindex (table, positions, ipositions, c, ic, n);
}

void vDSP_vtabi (const float* a, vDSP_Stride ia, const float* scale, const float* offsetValue,
                 const float* table, vDSP_Length tableLength, float* c, vDSP_Stride ic, vDSP_Length n)
{
    // Copied before the loop writes, so either may lie in c. An input of 0.5 with scale 4 and
    // offset 1 reads position 3.
    const float s = *scale, o = *offsetValue;
    mapUnary (a, ia, c, ic, n, [s, o, table, tableLength] (float x)
              { return lookUpClamped (table, tableLength, x * s + o, [table] (float q) { return linearBetween (table, q); }); });
}
