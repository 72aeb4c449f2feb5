#pragma once

#include <cmath>

namespace vdsp_round
{
/** Rounds halves to the even neighbour independently of the processor's
    rounding mode (nearbyint would follow whatever mode a caller has set).
    Written out rather than __builtin_roundeven, which not every compiler the
    project builds with (the fuzz build's clang) provides; the result is the
    same bit for bit, signed zeros, infinities and NaN included. */
template <typename T>
inline T roundHalfEven (T x) noexcept
{
    const T awayFromZero = std::round (x);
    if (std::fabs (x - std::trunc (x)) == T (0.5))
        return T (2) * std::round (x * T (0.5));
    return awayFromZero;
}
} // namespace vdsp_round
