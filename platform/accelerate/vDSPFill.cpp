/*
 * Writes generated values into caller memory: constants, ramps and Hann windows, and reverses a
 * vector in place. The public functions are thin wrappers that pick the element type, so one
 * template holds the arithmetic for both precisions. No state is kept between calls, and a length
 * of 0 writes nothing.
 */
#include "vDSP.h"
#include "vDSPLoops.h"

#include <cmath>
#include <utility>

using vdsp_loops::offset;

namespace
{
template <typename T>
void fillStrided (T value, T* c, vDSP_Stride ic, vDSP_Length n) noexcept
{
    if (ic == 1)
    {
        for (vDSP_Length i = 0; i < n; ++i)
            c[i] = value;
        return;
    }

    for (vDSP_Length i = 0; i < n; ++i)
        c[offset (i, ic)] = value;
}

// Each point is computed from its own index, not from the point before it, so rounding errors do
// not build up along the vector. Start 1 and step 0.5 give 2.5 at index 3.
template <typename T>
void ramp (const T* startPointer, const T* stepPointer, T* c, vDSP_Stride ic, vDSP_Length n) noexcept
{
    // Both values are copied before the first write, so start and step may point into c.
    const T start = *startPointer;
    const T step = *stepPointer;

    if (n == 0)
        return;

    // The first point is the start itself, not start + 0 × step: with an
    // infinite step the product would be NaN and a one-point linear space
    // would lose its minimum.
    c[0] = start;

    for (vDSP_Length i = 1; i < n; ++i)
        c[offset (i, ic)] = start + static_cast<T> (i) * step;
}

template <typename T>
void reverse (T* c, vDSP_Stride ic, vDSP_Length n) noexcept
{
    // j is one past the upper partner and drops before use. With n = 5 the pairs are 0 and 4, then
    // 1 and 3, and the middle stays; n = 0 ends at once without wrapping.
    for (vDSP_Length i = 0, j = n; i + 1 < j; ++i)
    {
        --j;
        std::swap (c[offset (i, ic)], c[offset (j, ic)]);
    }
}

template <typename T>
void hannWindow (T* c, vDSP_Length n, int flags) noexcept
{
    if (n == 0)
        return;

    // The mean of (1 − cos)² over a whole period is 1.5 for three or more points, so the
    // normalised scale brings the window's mean square to 1.
    const double scale = (flags & vDSP_HANN_NORM) != 0 ? std::sqrt (2.0 / 3.0) : 0.5;
    // Only the number of points written shrinks; the angle below still divides by the full n. With
    // n = 5 the half window writes indices 0 to 2.
    const vDSP_Length numPoints = (flags & vDSP_HALF_WINDOW) != 0 ? (n + 1) / 2 : n;
    const double twoPi = 6.283185307179586;

    for (vDSP_Length i = 0; i < numPoints; ++i)
        c[i] = static_cast<T> (scale * (1.0 - std::cos (twoPi * static_cast<double> (i) / static_cast<double> (n))));
}
} // namespace

void vDSP_vclr (float* c, vDSP_Stride ic, vDSP_Length n) { fillStrided (0.0f, c, ic, n); }
void vDSP_vclrD (double* c, vDSP_Stride ic, vDSP_Length n) { fillStrided (0.0, c, ic, n); }

void vDSP_vfilli (const int* a, int* c, vDSP_Stride ic, vDSP_Length n) { fillStrided (*a, c, ic, n); }

void vDSP_vramp (const float* start, const float* step, float* c, vDSP_Stride ic, vDSP_Length n) { ramp (start, step, c, ic, n); }
void vDSP_vrampD (const double* start, const double* step, double* c, vDSP_Stride ic, vDSP_Length n) { ramp (start, step, c, ic, n); }

void vDSP_vrvrs (float* c, vDSP_Stride ic, vDSP_Length n) { reverse (c, ic, n); }
void vDSP_vrvrsD (double* c, vDSP_Stride ic, vDSP_Length n) { reverse (c, ic, n); }

void vDSP_hann_window (float* c, vDSP_Length n, int flags) { hannWindow (c, n, flags); }
void vDSP_hann_windowD (double* c, vDSP_Length n, int flags) { hannWindow (c, n, flags); }
