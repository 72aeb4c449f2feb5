#pragma once

#include "vector/TWKValueTypes.h"

/** Public vector functions that compute something themselves around (or
    without) the kernel: whole-array predicates, running maxima, denormal
    flushing, circular shift, the scalar minimum, the packed-spectrum
    correction of the complex multiply-adds, the range-mapped table look-ups
    and the Linkwitz-Riley magnitude response.

    Comparisons are IEEE comparisons: a NaN equals nothing, +0 equals −0.
    Nothing allocates or locks; only vTWK_vCircShift throws.

    Threading: no state; any thread, at once, on separate output arrays. */

//==============================================================================
// Predicates: each scans upwards and stops at the first deciding element.

/** Every x[i] equals 0 (+0 or −0); true for n = 0. */
bool vTWK_isZero (const float* x, unsigned n);
bool vTWK_isZero (const double* x, unsigned n);

/** a[i] equals b[i] for every i (so a NaN makes the arrays unequal); true for n = 0. */
bool vTWK_equals (const float* a, const float* b, unsigned n);
bool vTWK_equals (const double* a, const double* b, unsigned n);

/** Some x[i] is a NaN (infinities are not); false for n = 0. */
bool vTWK_containsNaN (const float* x, unsigned n);
bool vTWK_containsNaN (const double* x, unsigned n);

//==============================================================================
// Running maxima. A later element wins only when it is strictly greater than
// the running value, so a NaN there is skipped, while a NaN first element
// makes every output NaN. Forwards y[i] is the maximum of x[0 .. i]; with
// reverse it is the maximum of x[i .. n − 1]. y may be x; n = 0 writes nothing.

void vTWK_vRunningMax (const float* x, float* y, unsigned n, bool reverse);
void vTWK_vRunningMax (const double* x, double* y, unsigned n, bool reverse);

/** The same over the magnitudes: every output has its sign bit clear. */
void vTWK_vRunningMaxMag (const float* x, float* y, unsigned n, bool reverse);
void vTWK_vRunningMaxMag (const double* x, double* y, unsigned n, bool reverse);

//==============================================================================

/** y = x with ±0 and subnormals replaced by +0; the smallest normal number,
    NaN and the infinities pass unchanged. y may be x. */
void vTWK_vUndenormalize (const float* x, float* y, unsigned n);
void vTWK_vUndenormalize (const double* x, double* y, unsigned n);

/** dst[(i + shift) mod n] = src[i]. Throws std::runtime_error "Overlapping
    arrays in vTWK_vCircShift" when dst is src, before writing; a shift of n
    or more (n = 0 included) writes nothing at all. The arrays must not
    overlap in any other way. Instantiated for float and double. */
template <typename T>
void vTWK_vCircShift (const T* src, unsigned shift, T* dst, unsigned n);

/** out[i] = x[i] if x[i] < s, else s (so a NaN in x gives s, equal values s). */
void vTWK_vsMin (const float* x, float s, float* out, unsigned n);
void vTWK_vsMin (const double* x, double s, double* out, unsigned n);

//==============================================================================
// Complex multiply-adds on split arrays. With `packed`, element 0 holds two
// real numbers (DC in the real part, Nyquist in the imaginary part, the
// real-input FFT layout) and is multiplied part by part; the other elements
// are complex products. The packed forms need n ≥ 1 (n = 0 writes nothing).

/** io += a × b. */
void vTWK_zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n, bool packed);
void vTWK_zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n, bool packed);
void vTWK_zvMulAdd (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, TWKSplitComplex<float>* io, unsigned n, bool packed);
void vTWK_zvMulAdd (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, TWKSplitComplex<double>* io, unsigned n, bool packed);

/** o1 += a × c and o2 += b × c; the four outputs must be distinct from the
    inputs and from each other. */
void vTWK_zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm,
                     float* o1Re, float* o1Im, float* o2Re, float* o2Im, unsigned n, bool packed);
void vTWK_zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                     double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n, bool packed);

//==============================================================================
// Range-mapped table look-ups: input.min reads table position position.min
// and input.max position position.max, through the kernel's look-ups. Equal
// input ends give an infinite scale, handled by the kernel's rules.

/** Linear, held at the end entries outside the table. (The float overload is
    in vTWK_Composite.h.) */
void vTWK_vTabi (const double* a, TWKRange<double> input, TWKRange<double> position, const double* table, unsigned length, double* out, unsigned n);

/** Linear, continuing the first or last segment outside the table (length ≥ 2). */
void vTWK_vTabiExtrp (const float* a, TWKRange<float> input, TWKRange<float> position, const float* table, unsigned length, float* out, unsigned n);
void vTWK_vTabiExtrp (const double* a, TWKRange<double> input, TWKRange<double> position, const double* table, unsigned length, double* out, unsigned n);

//==============================================================================

/** Linkwitz-Riley magnitude 1 / (1 + r^order) at frequencies f, r = f / cutoff
    (low-pass) or cutoff / f (high-pass): the square of a Butterworth response
    of half the order. 0.5 at the cutoff for any order. */
void vTWK_vLinkwitzRileyResp (float cutoff, float order, bool highPass, const float* f, float* out, unsigned n);
void vTWK_vLinkwitzRileyResp (double cutoff, double order, bool highPass, const double* f, double* out, unsigned n);
