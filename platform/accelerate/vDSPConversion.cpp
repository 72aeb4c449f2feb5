#include "RoundHalfEven.h"
#include "vDSP.h"
#include "vDSPLoops.h"
#include "vDSPWidePasses.h"

#include <cmath>
#include <cstdint>

using vdsp_loops::mapUnary;

namespace
{
using vdsp_round::roundHalfEven;

// Saturating conversion of an already integral value (or NaN) to an integer
// type with the given range, done in double, which holds every 32-bit integer
// exactly: NaN → 0, beyond the range → the nearer end.
template <typename Int>
Int saturate (double integral, double lowest, double highest) noexcept
{
    if (integral != integral)
        return 0;
    if (integral <= lowest)
        return static_cast<Int> (lowest);
    if (integral >= highest)
        return static_cast<Int> (highest);
    return static_cast<Int> (integral);
}

constexpr double int32Lowest = -2147483648.0, int32Highest = 2147483647.0;
constexpr double int16Lowest = -32768.0, int16Highest = 32767.0;

template <typename T>
int truncatedInt32 (T x) noexcept { return saturate<int> (std::trunc (static_cast<double> (x)), int32Lowest, int32Highest); }

template <typename T>
int roundedInt32 (T x) noexcept { return saturate<int> (roundHalfEven (static_cast<double> (x)), int32Lowest, int32Highest); }

template <typename T>
short truncatedInt16 (T x) noexcept { return saturate<short> (std::trunc (static_cast<double> (x)), int16Lowest, int16Highest); }

template <typename T>
short roundedInt16 (T x) noexcept { return saturate<short> (roundHalfEven (static_cast<double> (x)), int16Lowest, int16Highest); }
} // namespace

void vDSP_vflt32 (const int* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n)
{
    mapUnary (a, ia, c, ic, n, [] (int x) { return static_cast<float> (x); });
}

void vDSP_vflt32D (const int* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapUnary (a, ia, c, ic, n, [] (int x) { return static_cast<double> (x); });
}

void vDSP_vfix32 (const float* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, truncatedInt32<float>); }
void vDSP_vfix32D (const double* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, truncatedInt32<double>); }
void vDSP_vfixr32 (const float* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, roundedInt32<float>); }
void vDSP_vfixr32D (const double* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, roundedInt32<double>); }
void vDSP_vfix16 (const float* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, truncatedInt16<float>); }
void vDSP_vfix16D (const double* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, truncatedInt16<double>); }
void vDSP_vfixr16 (const float* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, roundedInt16<float>); }
void vDSP_vfixr16D (const double* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n) { mapUnary (a, ia, c, ic, n, roundedInt16<double>); }

void vDSP_vfrac (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n)
{
    mapUnary (a, ia, c, ic, n, [] (float x) { return x - std::trunc (x); });
}

void vDSP_vfracD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapUnary (a, ia, c, ic, n, [] (double x) { return x - std::trunc (x); });
}

namespace
{
// The audio path converts every block between the host's floats and the
// chain's doubles: at unit stride these run in the pass set's copy (a
// conversion rounds the same in every instruction set).
template <typename In, typename Out>
VDSP_PASS_INLINE void convert (const In* __restrict a, Out* __restrict c, vDSP_Length n) noexcept
{
    for (vDSP_Length i = 0; i < n; ++i)
        c[i] = static_cast<Out> (a[i]);
}

template <typename In, typename Out>
void convertAlong (const In* a, vDSP_Stride ia, Out* c, vDSP_Stride ic, vDSP_Length n) noexcept
{
    // Arrays of different element sizes meet only when a caller passes one
    // buffer as both, which the restrict loop must not see. Compared as
    // addresses: the arrays are unrelated objects.
    const auto aFirst = reinterpret_cast<std::uintptr_t> (a), cFirst = reinterpret_cast<std::uintptr_t> (c);
    const bool apart = aFirst + n * sizeof (In) <= cFirst || cFirst + n * sizeof (Out) <= aFirst;
    if (ia == 1 && ic == 1 && apart)
        vdsp_wide::run<convert<In, Out>> (a, c, n);
    else
        mapUnary (a, ia, c, ic, n, [] (In x) { return static_cast<Out> (x); });
}
} // namespace

void vDSP_vdpsp (const double* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n)
{
    convertAlong (a, ia, c, ic, n);
}

void vDSP_vspdp (const float* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n)
{
    convertAlong (a, ia, c, ic, n);
}
