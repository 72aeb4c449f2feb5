#pragma once

#include "vector/TWKValueTypes.h"

/** Public vector functions that chain several Accelerate operations with
    kernel operations of vTWK_simd: level and frequency conversions, wave
    shapes, polar and complex conversions, wrapping and folding, filter
    magnitude responses, range mapping and a destructive sinc.

    Each function's comment gives its chain where the chain decides the
    rounding. The float overloads use single-precision constants (20/ln 10 =
    8.68588924407959, ln 2 = 0.6931471824645996, π = 3.1415927410125732, ...),
    the double overloads double ones.

    Common rules: inputs, scalars, outputs, count n (0 to 2^31 − 1); stride 1;
    an output may be an input unless its comment says otherwise. Nothing checks
    its arguments, allocates, locks or throws: audio-thread safe.

    Threading: no state; any thread, at once, on separate output arrays. */

/** The peak of vTWK_vHann's window. */
enum class vTWK_vHann_Type : int
{
    PeakTwo = 0, ///< 1 − cos (2π i / n)
    PeakOne = 1  ///< 0.5 × (1 − cos (2π i / n)); any value other than 0 acts so
};

//==============================================================================
// Levels and exponentials

/** 20 × log10 (x): ln x, then × 20/ln 10. 0 gives −inf, negatives NaN. */
void vTWK_vAmpToDecibels (const float* x, float* out, unsigned n);
void vTWK_vAmpToDecibels (const double* x, double* out, unsigned n);

/** 10^(x / 20): x × ln 10/20, then exp. */
void vTWK_vDecibelsToAmp (const float* x, float* out, unsigned n);
void vTWK_vDecibelsToAmp (const double* x, double* out, unsigned n);

/** ln x / ln 2. */
void vTWK_vLog2 (const float* x, float* out, unsigned n);
void vTWK_vLog2 (const double* x, double* out, unsigned n);

/** exp (x × ln 2). */
void vTWK_vExp2 (const float* x, float* out, unsigned n);
void vTWK_vExp2 (const double* x, double* out, unsigned n);

/** base^x as exp (x × ln base). */
void vTWK_vExpConstBase (float base, const float* x, float* out, unsigned n);
void vTWK_vExpConstBase (double base, const double* x, double* out, unsigned n);

/** x^p: p = 0 fills ones (whatever x), p = 1 copies x, others exp (p × ln x),
    so a negative x gives NaN. */
void vTWK_vConstantPow (const float* x, float p, float* out, unsigned n);
void vTWK_vConstantPow (const double* x, double p, double* out, unsigned n);

//==============================================================================
// Wave shapes

/** (2c/π) × atan (π x / (2c)): slope 1 at 0, approaching ±c. c must not be 0. */
void vTWK_vWaveshapeAtan (const double* x, double ceiling, double* out, unsigned n);

/** 0.5 − 0.5 × cos (2π x): 0 at integers, 1 at half-integers. */
void vTWK_vSineNorm (const float* x, float* out, unsigned n);
void vTWK_vSineNorm (const double* x, double* out, unsigned n);

/** nearest integer of frac (x + 0.25): for x ≥ 0 a square wave of period 1,
    1 where x − floor (x) lies between 0.25 and 0.75; negative x gives 0 or −1. */
void vTWK_vSquareNorm (const float* x, float* out, unsigned n);
void vTWK_vSquareNorm (const double* x, double* out, unsigned n);

/** nearest integer of triangle (x)^exponents: a pulse wave whose width the
    exponents set (1: half the period; above 1 narrower). out may be x but
    not the exponents. */
void vTWK_vSquareNormBiased (const float* x, float* out, const float* exponents, unsigned n);
void vTWK_vSquareNormBiased (const double* x, double* out, const double* exponents, unsigned n);

/** sin (π x) / (π x), 1 where x is 0. Overwrites x: on return x[i] holds
    π × x[i], or 1 where x[i] was 0. out must not be x. */
void vTWK_vSincD (float* x, float* out, unsigned n);
void vTWK_vSincD (double* x, double* out, unsigned n);

/** Periodic Hann window of period n into w: 1 − cos (2π i / n) for PeakTwo,
    half that otherwise. */
void vTWK_vHann (float* w, unsigned n, vTWK_vHann_Type type);
void vTWK_vHann (double* w, unsigned n, vTWK_vHann_Type type);

//==============================================================================
// Complex and polar

/** out = e^(re + i·im). `magnitude` is an output too: it receives e^re. No
    output may be an input. */
void vTWK_vExpComplex (const float* re, const float* im, float* magnitude, float* outRe, float* outIm, unsigned n);
void vTWK_vExpComplex (const double* re, const double* im, double* magnitude, double* outRe, double* outIm, unsigned n);

/** Magnitude and phase (radians, atan2 (im, re)). magnitude may be re or im
    (then an element-by-element pass gives 0 + 0i the phase 0). */
void vTWK_vCartToPolar (const float* re, const float* im, float* magnitude, float* phase, unsigned n);
void vTWK_vCartToPolar (const double* re, const double* im, double* magnitude, double* phase, unsigned n);
void vTWK_vCartToPolarFast (const float* re, const float* im, float* magnitude, float* phase, unsigned n);

/** re = m × cos φ, im = m × sin φ. Neither magnitude nor phase may be re or im. */
void vTWK_vPolarToCart (const float* magnitude, const float* phase, float* re, float* im, unsigned n);
void vTWK_vPolarToCart (const double* magnitude, const double* phase, double* re, double* im, unsigned n);
void vTWK_vRect (const float* magnitude, const float* phase, float* re, float* im, unsigned n);
void vTWK_vRectFast (const float* magnitude, const float* phase, float* re, float* im, unsigned n);

//==============================================================================
// Wrapping and folding

/** Folds into −1 .. 1: the distance of x to the nearest even integer, signed
    like x (1.5 → 0.5, −1.5 → −0.5). out must not be x. */
void vTWK_vClipMirror (const float* x, float* out, unsigned n);
void vTWK_vClipMirror (const double* x, double* out, unsigned n);

/** Wraps into −1 .. 1: x − 2 × nearest integer (x / 2). out must not be x. */
void vTWK_vClipWrapII (const float* x, float* out, unsigned n);
void vTWK_vClipWrapII (const double* x, double* out, unsigned n);

/** p × frac (x / p): the remainder of x by p with the sign of x. */
void vTWK_vPhaseWrap (const float* x, float p, float* out, unsigned n);
void vTWK_vPhaseWrap (const double* x, double p, double* out, unsigned n);
void vTWK_vConstantMod (const float* x, float p, float* out, unsigned n);
void vTWK_vConstantMod (const double* x, double p, double* out, unsigned n);

//==============================================================================
// Arithmetic and mapping

/** a × (1 − b), as −(a × b − a). */
void vTWK_vMulOneMinus (const float* a, const float* b, float* out, unsigned n);
void vTWK_vMulOneMinus (const double* a, const double* b, double* out, unsigned n);

/** Maps `from` linearly onto `to`: (x − from.min) × s + to.min with
    s = (to.max − to.min) / (from.max − from.min). */
void vTWK_vScale (const float* x, TWKRange<float> from, float* out, TWKRange<float> to, unsigned n);
void vTWK_vScale (const double* x, TWKRange<double> from, double* out, TWKRange<double> to, unsigned n);

/** Butterworth magnitude 1 / sqrt (1 + r^(2 × order)) at frequencies f (any
    unit, the same as cutoff), r = f / cutoff for the low-pass and cutoff / f
    for the high-pass. Order 0 gives 1/√2 everywhere. */
void vTWK_vButterworthResp (float cutoff, float order, bool highPass, const float* f, float* out, unsigned n);
void vTWK_vButterworthResp (double cutoff, double order, bool highPass, const double* f, double* out, unsigned n);

/** Linear table look-up with input min mapped to position min and input max
    to position max; below position 0 reads table[0], at or above length − 1
    the last entry. (The double overload is in vTWK_OwnLoops.h.) */
void vTWK_vTabi (const float* x, TWKRange<float> input, TWKRange<float> position, const float* table, unsigned length, float* out, unsigned n);

/** Inclusive running sum in place: x[i] = x[0] + ... + x[i]. */
void vTWK_vrsumMod (float* x, unsigned n);
void vTWK_vrsumMod (double* x, unsigned n);

/** With m = max (x[i], *t) and w0 = *w on entry: x[i] becomes x[i] − m, y[i]
    becomes x[i] + w0 − 2m, and *w is left holding −w0. y must not be x. */
void vTWK_vWrapGreaterThan (float* x, float* t, float* w, float* y, unsigned n);
void vTWK_vWrapGreaterThan (double* x, double* t, double* w, double* y, unsigned n);
