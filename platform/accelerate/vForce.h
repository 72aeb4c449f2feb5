#pragma once

/** Our stand-in for the vForce elementwise maths the code calls.

    Conventions: the output comes first, then the inputs, then the element
    count as an int by pointer; a count of 0 or below writes nothing. Arrays
    are contiguous. An output may be the same array as an input (every input of
    element i is read before element i is written). The suffix f marks the
    float form; the double twin drops it.

    Backing: the C library's function of the same meaning for each element
    (expf, logf, powf, ...), so results are those of the C library, correctly
    handling infinities, NaN and signed zeros. Nothing allocates, locks or
    throws. */

/** y = e^x. */
void vvexpf (float* y, const float* x, const int* n);
void vvexp (double* y, const double* x, const int* n);

/** y = ln x (−inf for 0, NaN below 0). */
void vvlogf (float* y, const float* x, const int* n);
void vvlog (double* y, const double* x, const int* n);

/** z = x^y: exponents y before bases x. */
void vvpowf (float* z, const float* y, const float* x, const int* n);
void vvpow (double* z, const double* y, const double* x, const int* n);

/** y = sqrt x. */
void vvsqrtf (float* y, const float* x, const int* n);
void vvsqrt (double* y, const double* x, const int* n);

/** y = 1 / sqrt x, a correctly rounded square root followed by a division (no
    estimate): +inf for +0, 0 for +inf. */
void vvrsqrtf (float* y, const float* x, const int* n);
void vvrsqrt (double* y, const double* x, const int* n);

/** y = sin x, cos x, atan x (radians). */
void vvsinf (float* y, const float* x, const int* n);
void vvsin (double* y, const double* x, const int* n);
void vvcosf (float* y, const float* x, const int* n);
void vvcos (double* y, const double* x, const int* n);
void vvatanf (float* y, const float* x, const int* n);
void vvatan (double* y, const double* x, const int* n);

/** sines = sin (angles), cosines = cos (angles) in one pass; either output may
    be the angle array. */
void vvsincosf (float* sines, float* cosines, const float* angles, const int* n);
void vvsincos (double* sines, double* cosines, const double* angles, const int* n);

/** z = atan2 (y, x): y first. */
void vvatan2f (float* z, const float* y, const float* x, const int* n);
void vvatan2 (double* z, const double* y, const double* x, const int* n);

/** y = floor x. */
void vvfloorf (float* y, const float* x, const int* n);
void vvfloor (double* y, const double* x, const int* n);

/** y = the nearest integer to x, exact halves to the even integer (0.5 → 0,
    1.5 → 2, −2.5 → −2), whatever the processor's rounding mode; the sign of
    zero is kept (−0.4 → −0). */
void vvnintf (float* y, const float* x, const int* n);
void vvnint (double* y, const double* x, const int* n);

/** z = the magnitude of x with the sign of y: magnitudes first. */
void vvcopysignf (float* z, const float* x, const float* y, const int* n);
void vvcopysign (double* z, const double* x, const double* y, const int* n);
