/*
 * Reduces a strided vector to one value (extreme, sum, mean, root mean square) or to a vector of
 * running or sliding sums. The extremes share one walk, extreme, which is given a key, a
 * comparison and a value for empty input. Sum, mean and root mean square share sumInIndexOrder,
 * and narrow to the output type only at the end. The public functions at the bottom only choose
 * the element type and whether an index is reported.
 */
#include "vDSP.h"
#include "vDSPLoops.h"

#include <cmath>
#include <limits>

using vdsp_loops::offset;

namespace
{
// The accumulator of the sums: float inputs add in double, so a block of
// audio-level samples loses nothing to the running total's rounding; double
// inputs add in double.
template <typename T>
using Accumulator = double;

// One walk finds any extreme: `better (x, best)` says whether x replaces the
// current best. The first NaN met ends the walk and is the result.
template <typename T, typename Key, typename Better>
void extreme (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n, T emptyValue, Key key, Better better) noexcept
{
    // There is no a[0] to start from, so the caller's emptyValue is the result.
    if (n == 0)
    {
        *c = emptyValue;
        if (index != nullptr)
            *index = 0;
        return;
    }

    // The key is applied before comparing, and the result is the key, not the element: the largest
    // magnitude of −3 and 2 is reported as 3.
    T best = key (a[0]);
    vDSP_Length bestIndex = 0;

    // False only when the first key is NaN, which is then already the result, with index 0.
    if (best == best)
    {
        for (vDSP_Length i = 1; i < n; ++i)
        {
            const T x = key (a[offset (i, ia)]);
            // Has to be tested before better: each comparison with NaN is false, so the NaN would
            // be passed over unnoticed.
            if (x != x)
            {
                best = x;
                bestIndex = i;
                break;
            }
            // greater and less are strict, so the first of equal elements wins: 1, 5, 5 reports
            // the 5 at element 1.
            if (better (x, best))
            {
                best = x;
                bestIndex = i;
            }
        }
    }

    *c = best;
    // The index counts array elements, not steps: step 3 at stride 2 is reported as 6.
    if (index != nullptr)
        *index = static_cast<vDSP_Length> (offset (bestIndex, ia)); // wraps for negative strides, as documented
}

template <typename T>
T identity (T x) noexcept { return x; }

template <typename T>
T magnitude (T x) noexcept { return std::fabs (x); }

template <typename T>
bool greater (T x, T best) noexcept { return x > best; }

template <typename T>
bool less (T x, T best) noexcept { return x < best; }

template <typename T>
void maxv (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n) noexcept
{
    // Negative infinity is the neutral start of a maximum, so the result of an empty block never
    // beats that of another block when the two are combined.
    extreme (a, ia, c, index, n, -std::numeric_limits<T>::infinity(), identity<T>, greater<T>);
}

template <typename T>
void minv (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n) noexcept
{
    extreme (a, ia, c, index, n, std::numeric_limits<T>::infinity(), identity<T>, less<T>);
}

template <typename T>
void maxmgv (const T* a, vDSP_Stride ia, T* c, vDSP_Length* index, vDSP_Length n) noexcept
{
    // No magnitude is below 0, so 0 is the neutral value here.
    extreme (a, ia, c, index, n, T (0), magnitude<T>, greater<T>);
}

// Adds strictly from element 0 upwards, since floating-point addition gives different bits in a
// different order. The term works on the widened value, so squaring a float of 1e30 gives about
// 1e60 instead of overflowing.
template <typename T, typename Term>
Accumulator<T> sumInIndexOrder (const T* a, vDSP_Stride ia, vDSP_Length n, Term term) noexcept
{
    Accumulator<T> sum = 0;
    for (vDSP_Length i = 0; i < n; ++i)
        sum += term (static_cast<Accumulator<T>> (a[offset (i, ia)]));
    return sum;
}

// An empty input gives 0, the sum's starting value.
template <typename T>
void sve (const T* a, vDSP_Stride ia, T* c, vDSP_Length n) noexcept
{
    *c = static_cast<T> (sumInIndexOrder (a, ia, n, [] (Accumulator<T> x) { return x; }));
}

template <typename T>
void meanv (const T* a, vDSP_Stride ia, T* c, vDSP_Length n) noexcept
{
    // 0 for an empty input rather than 0 / 0: a silent meter, not a NaN.
    if (n == 0)
    {
        *c = T (0);
        return;
    }
    const auto sum = sumInIndexOrder (a, ia, n, [] (Accumulator<T> x) { return x; });
    *c = static_cast<T> (sum / static_cast<Accumulator<T>> (n));
}

template <typename T>
void rmsqv (const T* a, vDSP_Stride ia, T* c, vDSP_Length n) noexcept
{
    // Without this, 0 / 0 would put a NaN in the result.
    if (n == 0)
    {
        *c = T (0);
        return;
    }
    // Elements 3 and 4 give 25, and the square root of 25 / 2 is about 3.54.
    const auto sumOfSquares = sumInIndexOrder (a, ia, n, [] (Accumulator<T> x) { return x * x; });
    *c = static_cast<T> (std::sqrt (sumOfSquares / static_cast<Accumulator<T>> (n)));
}

// A running sum of scaled elements, kept in T and not in the double accumulator. With scale 2, the
// input 9, 1, 3 gives 0, 2, 8.
template <typename T>
void vrsum (const T* a, vDSP_Stride ia, const T* s, T* c, vDSP_Stride ic, vDSP_Length n) noexcept
{
    // Copied before the first write, so s may point into c.
    const T scale = *s;
    if (n == 0)
        return;

    // a[0] is not part of the sum; writing c[0] first is safe in place for
    // that reason.
    T sum = T (0);
    c[0] = sum;
    for (vDSP_Length i = 1; i < n; ++i)
    {
        // a[i] is read before c[i] is written, which in-place use with equal strides relies on.
        sum = sum + scale * a[offset (i, ia)];
        c[offset (i, ic)] = sum;
    }
}

// Output i is the sum of the windowLength elements from i on, so a must hold n + windowLength − 1
// elements at its stride. A window of 2 over 1, 2, 3, 4 with n = 3 gives 3, 5, 7.
template <typename T>
void vswsum (const T* a, vDSP_Stride ia, T* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length windowLength) noexcept
{
    if (n == 0)
        return;

    // The sum over no elements is 0, and a is not read at all.
    if (windowLength == 0)
    {
        for (vDSP_Length i = 0; i < n; ++i)
            c[offset (i, ic)] = T (0);
        return;
    }

    // The first window is added up in full; each later one costs one addition and one subtraction,
    // whatever the window length.
    Accumulator<T> sum = 0;
    for (vDSP_Length k = 0; k < windowLength; ++k)
        sum += a[offset (k, ia)];

    for (vDSP_Length i = 0; i < n; ++i)
    {
        // Read the leaving element before c[i] may overwrite it (in place);
        // the entering one lies past the window, so c[i] cannot touch it.
        const T leaving = a[offset (i, ia)];
        c[offset (i, ic)] = static_cast<T> (sum);

        // The last output needs no further slide; making one would read an element past those the
        // caller has to supply.
        if (i + 1 < n)
            sum += static_cast<Accumulator<T>> (a[offset (i + windowLength, ia)]) - static_cast<Accumulator<T>> (leaving);
    }
}
} // namespace

// Without an index to report, a null pointer makes extreme skip that write.
void vDSP_maxv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n) { maxv (a, ia, c, nullptr, n); }
void vDSP_maxvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n) { maxv (a, ia, c, nullptr, n); }
void vDSP_maxvi (const float* a, vDSP_Stride ia, float* c, vDSP_Length* index, vDSP_Length n) { maxv (a, ia, c, index, n); }
void vDSP_maxviD (const double* a, vDSP_Stride ia, double* c, vDSP_Length* index, vDSP_Length n) { maxv (a, ia, c, index, n); }

void vDSP_maxmgv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n) { maxmgv (a, ia, c, nullptr, n); }
void vDSP_maxmgvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n) { maxmgv (a, ia, c, nullptr, n); }
void vDSP_maxmgvi (const float* a, vDSP_Stride ia, float* c, vDSP_Length* index, vDSP_Length n) { maxmgv (a, ia, c, index, n); }
void vDSP_maxmgviD (const double* a, vDSP_Stride ia, double* c, vDSP_Length* index, vDSP_Length n) { maxmgv (a, ia, c, index, n); }

void vDSP_minv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n) { minv (a, ia, c, nullptr, n); }
void vDSP_minvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n) { minv (a, ia, c, nullptr, n); }
void vDSP_minvi (const float* a, vDSP_Stride ia, float* c, vDSP_Length* index, vDSP_Length n) { minv (a, ia, c, index, n); }
void vDSP_minviD (const double* a, vDSP_Stride ia, double* c, vDSP_Length* index, vDSP_Length n) { minv (a, ia, c, index, n); }

void vDSP_meanv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n) { meanv (a, ia, c, n); }
void vDSP_meanvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n) { meanv (a, ia, c, n); }

void vDSP_rmsqv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n) { rmsqv (a, ia, c, n); }
void vDSP_rmsqvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n) { rmsqv (a, ia, c, n); }

void vDSP_sve (const float* a, vDSP_Stride ia, float* c, vDSP_Length n) { sve (a, ia, c, n); }
void vDSP_sveD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n) { sve (a, ia, c, n); }

void vDSP_vrsum (const float* a, vDSP_Stride ia, const float* s, float* c, vDSP_Stride ic, vDSP_Length n) { vrsum (a, ia, s, c, ic, n); }
void vDSP_vrsumD (const double* a, vDSP_Stride ia, const double* s, double* c, vDSP_Stride ic, vDSP_Length n) { vrsum (a, ia, s, c, ic, n); }

void vDSP_vswsum (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length windowLength) { vswsum (a, ia, c, ic, n, windowLength); }
void vDSP_vswsumD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length windowLength) { vswsum (a, ia, c, ic, n, windowLength); }
