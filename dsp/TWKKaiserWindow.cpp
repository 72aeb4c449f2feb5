/*
 * Computes window values one point at a time in long double, rounding only the stored result. Each
 * index becomes a position, the position a series argument, and the sum is scaled by the series at
 * beta.
 */
#include "dsp/TWKKaiserWindow.h"

#include <algorithm>
#include <cmath>

long double kaiserBesselSeries (long double x) noexcept
{
    const long double halfX = x * 0.5L;
    long double term = 1.0L;   // (x/2)^j / j!
    long double sum = 1.0L;
    for (int j = 1; j <= 32; ++j)
    {
        // Each term grows from the last, so no power or factorial is formed: x = 2 gives terms 1,
        // 1, 0.5 and squares 1 + 1 + 0.25.
        term *= halfX / static_cast<long double> (j);
        sum += term * term;
    }
    return sum;
}

void fillKaiserWindow (double* out, unsigned count, bool halfWindow, double beta) noexcept
{
    if (count == 0)
        return;

    // One point has no shape to taper; the formula would divide by m = 0.
    if (count == 1)
    {
        out[0] = 1.0;
        return;
    }

    const long double m = static_cast<long double> (count - 1);
    const long double b = static_cast<long double> (beta);
    const long double norm = 1.0L / kaiserBesselSeries (b);

    for (unsigned k = 0; k < count; ++k)
    {
        // For count 5 the full window visits -1, -0.5, 0, 0.5, 1 and the half window 0, 0.25, 0.5,
        // 0.75, 1.
        const long double position = halfWindow ? static_cast<long double> (k) / m
                                                : 2.0L * static_cast<long double> (k) / m - 1.0L;
        const long double radicand = std::max (0.0L, 1.0L - position * position);
        out[k] = static_cast<double> (kaiserBesselSeries (b * std::sqrt (radicand)) * norm);
    }
}
