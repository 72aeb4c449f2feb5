#pragma once

#include "vector/TWKValueTypes.h"

/** Public vector functions whose whole work is one Accelerate operation
    (platform/accelerate), sometimes chosen by an argument: reductions,
    elementwise maths, comparisons, conversions, ramps, look-ups and a few
    complex-array operations.

    Common rules: arguments are inputs, scalars, outputs, then the element
    count n (0 to 2^31 − 1); arrays are walked with stride 1 except in the
    overloads that take strides; an output may be the same array as an input.
    Nothing checks its arguments, allocates or locks, so every function may run
    on the audio thread. Only vTWK_vInterp throws, for an unknown type.

    Threading: no state; any thread, at once, on separate output arrays. */

/** Which of several equal extremes vTWK_maxIndex and vTWK_maxMagIndex report. */
enum class vTWK_Index_Location : int
{
    First = 0, ///< the lowest index; any other value acts as Last
    Last = 1   ///< the highest index
};

/** How the float-to-integer vTWK_vCopy overloads round. */
enum class vTWK_RoundingMode : int
{
    TowardZero = 0, ///< truncate; any other value acts as ToNearest
    ToNearest = 1   ///< nearest integer, exact halves to the even one
};

/** The interpolation of vTWK_vInterp. */
enum class vTWK_Interp_Type : int
{
    Linear = 0,   ///< between table[k] and table[k + 1], k = trunc (p)
    Quadratic = 1 ///< the parabola through table[k − 1], table[k], table[k + 1]
};

//==============================================================================
// Reductions: one value through `result`.

void vTWK_max (const float* x, float* result, unsigned n);
void vTWK_max (const double* x, double* result, unsigned n);
void vTWK_maxMag (const float* x, float* result, unsigned n);   // largest |x|
void vTWK_maxMag (const double* x, double* result, unsigned n);
void vTWK_min (const float* x, float* result, unsigned n);
void vTWK_min (const double* x, double* result, unsigned n);
void vTWK_mean (const float* x, float* result, unsigned n);
void vTWK_mean (const double* x, double* result, unsigned n);
void vTWK_rms (const float* x, float* result, unsigned n);
void vTWK_rms (const double* x, double* result, unsigned n);
void vTWK_sum (const float* x, float* result, unsigned n);
void vTWK_sum (const double* x, double* result, unsigned n);

/** The extreme and its index. Ties report the lowest index for First and the
    highest for any other location (the search then walks backwards). With
    n = 0 neither result nor index is written. */
void vTWK_maxIndex (const float* x, float* result, unsigned* index, vTWK_Index_Location location, unsigned n);
void vTWK_maxIndex (const double* x, double* result, unsigned* index, vTWK_Index_Location location, unsigned n);
void vTWK_maxMagIndex (const float* x, float* result, unsigned* index, vTWK_Index_Location location, unsigned n);
void vTWK_maxMagIndex (const double* x, double* result, unsigned* index, vTWK_Index_Location location, unsigned n);

/** The smallest value and the lowest index holding it; n = 0 writes nothing. */
void vTWK_minIndex (const float* x, float* result, unsigned* index, unsigned n);
void vTWK_minIndex (const double* x, double* result, unsigned* index, unsigned n);

//==============================================================================
// Elementwise on one array.

void vTWK_vAbs (const float* x, float* out, unsigned n);
void vTWK_vAbs (const double* x, double* out, unsigned n);
void vTWK_vNeg (const float* x, float* out, unsigned n);
void vTWK_vNeg (const double* x, double* out, unsigned n);

/** x − trunc (x): the fraction keeps the sign of x (−1.25 → −0.25). */
void vTWK_vFrac (const float* x, float* out, unsigned n);
void vTWK_vFrac (const double* x, double* out, unsigned n);

/** The same as vTWK_vFrac. */
void vTWK_vClipWrapI (const float* x, float* out, unsigned n);
void vTWK_vClipWrapI (const double* x, double* out, unsigned n);

/** x × (−1) + 1. */
void vTWK_vOneMinus (const float* x, float* out, unsigned n);
void vTWK_vOneMinus (const double* x, double* out, unsigned n);

/** x limited to −1 .. 1. */
void vTWK_vClip (const float* x, float* out, unsigned n);
void vTWK_vClip (const double* x, double* out, unsigned n);

/** Nearest integer, exact halves to the even one. */
void vTWK_vRound (const float* x, float* out, unsigned n);
void vTWK_vRound (const double* x, double* out, unsigned n);
void vTWK_vFloor (const float* x, float* out, unsigned n);
void vTWK_vFloor (const double* x, double* out, unsigned n);
void vTWK_vSqrt (const float* x, float* out, unsigned n);
void vTWK_vSqrt (const double* x, double* out, unsigned n);
void vTWK_vInvSqrt (const float* x, float* out, unsigned n);
void vTWK_vInvSqrt (const double* x, double* out, unsigned n);
void vTWK_vExp (const float* x, float* out, unsigned n);
void vTWK_vExp (const double* x, double* out, unsigned n);
void vTWK_vLog (const float* x, float* out, unsigned n);
void vTWK_vLog (const double* x, double* out, unsigned n);

/** Radians. */
void vTWK_vSin (const float* x, float* out, unsigned n);
void vTWK_vSin (const double* x, double* out, unsigned n);
void vTWK_vCos (const float* x, float* out, unsigned n);
void vTWK_vCos (const double* x, double* out, unsigned n);
void vTWK_vAtan (const float* x, float* out, unsigned n);
void vTWK_vAtan (const double* x, double* out, unsigned n);
void vTWK_vSinCos (const float* x, float* sines, float* cosines, unsigned n);
void vTWK_vSinCos (const double* x, double* sines, double* cosines, unsigned n);

//==============================================================================
// Elementwise on two arrays.

/** a / b (b is the divisor). */
void vTWK_vDiv (const float* a, const float* b, float* out, unsigned n);
void vTWK_vDiv (const double* a, const double* b, double* out, unsigned n);

/** a raised to b. */
void vTWK_vPow (const float* a, const float* b, float* out, unsigned n);
void vTWK_vPow (const double* a, const double* b, double* out, unsigned n);

/** atan2 (a, b): a is y, b is x. */
void vTWK_vAtan2 (const float* a, const float* b, float* out, unsigned n);
void vTWK_vAtan2 (const double* a, const double* b, double* out, unsigned n);

/** The magnitude of a with the sign of b. */
void vTWK_vCopySign (const float* a, const float* b, float* out, unsigned n);
void vTWK_vCopySign (const double* a, const double* b, double* out, unsigned n);

/** sqrt (a² + b²). */
void vTWK_vDist (const float* a, const float* b, float* out, unsigned n);
void vTWK_vDist (const double* a, const double* b, double* out, unsigned n);
void vTWK_vMax (const float* a, const float* b, float* out, unsigned n);
void vTWK_vMax (const double* a, const double* b, double* out, unsigned n);
void vTWK_vMaxMag (const float* a, const float* b, float* out, unsigned n);
void vTWK_vMaxMag (const double* a, const double* b, double* out, unsigned n);
void vTWK_vMin (const float* a, const float* b, float* out, unsigned n);
void vTWK_vMin (const double* a, const double* b, double* out, unsigned n);

/** table[trunc (positions[i])]; the caller keeps positions inside the table. */
void vTWK_vIndex (const float* table, const float* positions, float* out, unsigned n);
void vTWK_vIndex (const double* table, const double* positions, double* out, unsigned n);

/** a + b in 32-bit two's complement (wraps on overflow). */
void vTWK_vAdd (const int* a, const int* b, int* out, unsigned n);

//==============================================================================
// With scalars.

void vTWK_vsDiv (const float* x, float s, float* out, unsigned n);
void vTWK_vsDiv (const double* x, double s, double* out, unsigned n);

/** x where x ≥ s, else s. */
void vTWK_vsMax (const float* x, float s, float* out, unsigned n);
void vTWK_vsMax (const double* x, double s, double* out, unsigned n);

/** x where x ≥ t, else 0 (zeroFill) or t. */
void vTWK_vThreshold (const float* x, float t, float* out, unsigned n, bool zeroFill);
void vTWK_vThreshold (const double* x, double t, double* out, unsigned n, bool zeroFill);

/** +c where x ≥ t, else −c. (The double overload runs on the kernel.) */
void vTWK_vThreshSignedConst (const float* x, float t, float c, float* out, unsigned n);

void vTWK_vClip (const float* x, float low, float high, float* out, unsigned n);
void vTWK_vClip (const double* x, double low, double high, double* out, unsigned n);

/** x × a + b. */
void vTWK_vsMulsAdd (const float* x, float a, float b, float* out, unsigned n);
void vTWK_vsMulsAdd (const double* x, double a, double b, double* out, unsigned n);

/** (a + b) × s. */
void vTWK_vAddsMul (const float* a, const float* b, float s, float* out, unsigned n);
void vTWK_vAddsMul (const double* a, const double* b, double s, double* out, unsigned n);

/** b + t × (a − b): t = 1 gives a, t = 0 gives b. */
void vTWK_vsCrossfade (const float* a, const float* b, float t, float* out, unsigned n);
void vTWK_vsCrossfade (const double* a, const double* b, double t, double* out, unsigned n);

/** out[0] = 0, out[i] = out[i − 1] + s × x[i]: x[0] is not summed. */
void vTWK_vRunningSum (const float* x, float s, float* out, unsigned n);
void vTWK_vRunningSum (const double* x, double s, double* out, unsigned n);

/** out[i] = x[i] + ... + x[i + width − 1]; x holds n + width − 1 elements. */
void vTWK_vSlideWinSum (const float* x, float* out, unsigned n, unsigned width);
void vTWK_vSlideWinSum (const double* x, double* out, unsigned n, unsigned width);

//==============================================================================
// Generators and whole-array operations.

/** out[i] = start + i × step. */
void vTWK_vRamp (float start, float step, float* out, unsigned n);
void vTWK_vRamp (double start, double step, double* out, unsigned n);

/** n points from range.min to range.max (within rounding); n = 1 writes the
    minimum alone. */
void vTWK_vLinSpace (float* out, TWKRange<float> range, unsigned n);
void vTWK_vLinSpace (double* out, TWKRange<double> range, unsigned n);

void vTWK_vFill (int* out, int value, unsigned n);

/** n elements, `stride` apart, set to +0. */
void vTWK_vClr (float* x, int stride, unsigned n);
void vTWK_vClr (double* x, int stride, unsigned n);

/** Reverses the n elements in place. */
void vTWK_vReverse (float* x, unsigned n);
void vTWK_vReverse (double* x, unsigned n);

//==============================================================================
// Conversions. Float to integer saturates at the target's ends and turns NaN
// into 0. Conversions between element types need separate arrays.

void vTWK_vCopy (const int* x, float* out, unsigned n);
void vTWK_vCopy (const int* x, double* out, unsigned n);
void vTWK_vCopy (const int* x, int strideX, float* out, int strideOut, unsigned n);
void vTWK_vCopy (const int* x, int strideX, double* out, int strideOut, unsigned n);

/** Truncated toward zero, along the strides. */
void vTWK_vCopy (const float* x, int strideX, int* out, int strideOut, unsigned n);
void vTWK_vCopy (const double* x, int strideX, int* out, int strideOut, unsigned n);

void vTWK_vCopy (const float* x, int* out, unsigned n, vTWK_RoundingMode mode);
void vTWK_vCopy (const double* x, int* out, unsigned n, vTWK_RoundingMode mode);
void vTWK_vCopy (const float* x, short* out, unsigned n, vTWK_RoundingMode mode);
void vTWK_vCopy (const double* x, short* out, unsigned n, vTWK_RoundingMode mode);

/** Double to float rounds to nearest; float to double is exact. */
void vTWK_vCopy (const double* x, float* out, unsigned n);
void vTWK_vCopy (const float* x, double* out, unsigned n);

/** Strided copies with BLAS increments. */
void vTWK_vCopy (const float* x, unsigned strideX, float* out, unsigned strideOut, unsigned n);
void vTWK_vCopy (const double* x, unsigned strideX, double* out, unsigned strideOut, unsigned n);

//==============================================================================
// Strided arithmetic and convolution (strides in elements, may be negative:
// the pointer then names the first element visited).

void vTWK_vAdd (const float* a, int strideA, const float* b, int strideB, float* out, int strideOut, unsigned n);
void vTWK_vAdd (const double* a, int strideA, const double* b, int strideB, double* out, int strideOut, unsigned n);

/** out[i] = sum over k < length of signal[i + k] × filter[k] (a correlation;
    a filter stride of −1 with the pointer on the filter's last element makes
    it a convolution). The signal holds n + length − 1 elements. */
void vTWK_vConv (const float* signal, int strideSignal, const float* filter, int strideFilter, float* out, int strideOut, unsigned n, unsigned length);
void vTWK_vConv (const double* signal, int strideSignal, const double* filter, int strideFilter, double* out, int strideOut, unsigned n, unsigned length);

//==============================================================================
// Complex arrays.

/** out[i] = (re[i], im[i]). */
void vTWK_vRealToComplex (const float* re, const float* im, TWKComplex<float>* out, unsigned n);
void vTWK_vRealToComplex (const double* re, const double* im, TWKComplex<double>* out, unsigned n);

/** out[i] = sqrt (re[i]² + im[i]²). */
void vTWK_zvAbs (const float* re, const float* im, float* out, unsigned n);
void vTWK_zvAbs (const double* re, const double* im, double* out, unsigned n);

/** out = a × b (no conjugate). The record of out is not changed; its arrays
    are written. The double forms run on the kernel and give the same product. */
void vTWK_zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n);
void vTWK_zvMul (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n);

//==============================================================================
// Table look-up.

/** Interpolates the table at each position. The table length is not given:
    the caller keeps every position inside the table, from 0 to its last index
    (a whole-number position reads that entry alone, so the last index itself
    never reads a neighbour past the table). Throws std::runtime_error
    "vTWK_vInterp: Unsupported Type" for a type other than Linear and
    Quadratic, before anything is written. */
void vTWK_vInterp (const float* table, const float* positions, float* out, unsigned n, vTWK_Interp_Type type);
void vTWK_vInterp (const double* table, const double* positions, double* out, unsigned n, vTWK_Interp_Type type);

/** Linear look-up at p = scale × x + offset in a table of `length` entries:
    table[0] below 0, the last entry at or above length − 1. (The double
    overload runs on the kernel; the range forms map positions from ranges.) */
void vTWK_vTabi (const float* x, float scale, float offset, const float* table, unsigned length, float* out, unsigned n);
