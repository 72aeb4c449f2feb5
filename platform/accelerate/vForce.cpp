/*
 * Applies one C library function to each element of contiguous arrays, in float and double forms.
 * The public functions pass a small lambda to one of two map overloads, for one input or two; sine
 * and cosine together use sinCos, which has two outputs. In each loop the inputs of an element are
 * read before its output is written, so an output may be the same array as an input.
 */
#include "RoundHalfEven.h"
#include "vForce.h"

#include <cmath>

namespace
{
// The count is signed and read once through the pointer; 0 or a negative value fails the first
// loop test, so nothing is touched.
template <typename T, typename Op>
void map (T* y, const T* x, const int* n, Op op) noexcept
{
    const int count = *n;
    for (int i = 0; i < count; ++i)
        y[i] = op (x[i]);
}

// The lambda receives its operands in the order in which the arrays are passed, so callers with an
// unusual argument order name the lambda's parameters to match.
template <typename T, typename Op>
void map (T* z, const T* x, const T* y, const int* n, Op op) noexcept
{
    const int count = *n;
    for (int i = 0; i < count; ++i)
        z[i] = op (x[i], y[i]);
}
} // namespace

// The lambda's parameter type selects the overload: std::exp of a float is computed and returned
// as float.
void vvexpf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return std::exp (v); }); }
void vvexp (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return std::exp (v); }); }

void vvlogf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return std::log (v); }); }
void vvlog (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return std::log (v); }); }

void vvpowf (float* z, const float* y, const float* x, const int* n)
{
    // The exponent array comes first, while std::pow takes the base first, so the lambda swaps
    // them: exponent 3 and base 2 give 8.
    map (z, y, x, n, [] (float exponent, float base) { return std::pow (base, exponent); });
}

void vvpow (double* z, const double* y, const double* x, const int* n)
{
    map (z, y, x, n, [] (double exponent, double base) { return std::pow (base, exponent); });
}

void vvsqrtf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return std::sqrt (v); }); }
void vvsqrt (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return std::sqrt (v); }); }

// The literal is a float, which keeps the division in single precision. An input of 4 gives 0.5,
// −0 gives −infinity and anything below 0 gives NaN.
void vvrsqrtf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return 1.0f / std::sqrt (v); }); }
void vvrsqrt (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return 1.0 / std::sqrt (v); }); }

void vvsinf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return std::sin (v); }); }
void vvsin (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return std::sin (v); }); }
void vvcosf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return std::cos (v); }); }
void vvcos (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return std::cos (v); }); }
void vvatanf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return std::atan (v); }); }
void vvatan (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return std::atan (v); }); }

namespace
{
// Both results are computed before either is stored, so sines or cosines may be the array of
// angles.
template <typename T>
void sinCos (T* sines, T* cosines, const T* angles, const int* n) noexcept
{
    const int count = *n;
    for (int i = 0; i < count; ++i)
    {
        // The angle is read once, before either output may overwrite it.
        const T angle = angles[i];
        const T sine = std::sin (angle);
        const T cosine = std::cos (angle);
        sines[i] = sine;
        cosines[i] = cosine;
    }
}
} // namespace

void vvsincosf (float* sines, float* cosines, const float* angles, const int* n) { sinCos (sines, cosines, angles, n); }
void vvsincos (double* sines, double* cosines, const double* angles, const int* n) { sinCos (sines, cosines, angles, n); }

void vvatan2f (float* z, const float* y, const float* x, const int* n)
{
    // Both signs count, which a quotient y / x would lose: y = 1 and x = −1 give 3π/4, not −π/4.
    map (z, y, x, n, [] (float yv, float xv) { return std::atan2 (yv, xv); });
}

void vvatan2 (double* z, const double* y, const double* x, const int* n)
{
    map (z, y, x, n, [] (double yv, double xv) { return std::atan2 (yv, xv); });
}

// Rounds towards minus infinity, not towards zero: −1.5 gives −2.
void vvfloorf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return std::floor (v); }); }
void vvfloor (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return std::floor (v); }); }

// Halves to even, independent of the rounding mode a caller may have set.
void vvnintf (float* y, const float* x, const int* n) { map (y, x, n, [] (float v) { return vdsp_round::roundHalfEven (v); }); }
void vvnint (double* y, const double* x, const int* n) { map (y, x, n, [] (double v) { return vdsp_round::roundHalfEven (v); }); }

void vvcopysignf (float* z, const float* x, const float* y, const int* n)
{
    // Only the sign bit of the second operand matters, so a sign of −0 turns 3 into −3.
    map (z, x, y, n, [] (float magnitude, float sign) { return std::copysign (magnitude, sign); });
}

void vvcopysign (double* z, const double* x, const double* y, const int* n)
{
    map (z, x, y, n, [] (double magnitude, double sign) { return std::copysign (magnitude, sign); });
}
