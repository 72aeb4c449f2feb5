#pragma once

/** Our stand-in for the vDSP vector operations the code calls (everything but
    the FFTs and the interleave/de-interleave, which live in vDSPFFT.h).

    Conventions, the same for every function here:
    - Each array comes with a signed stride in elements: element i of an array
      is at pointer + i × stride, so a negative stride walks backwards from the
      pointer given (the pointer names the first element visited).
    - Counts are unsigned 64-bit; a count of 0 writes nothing (reductions then
      write the value their comment names).
    - Scalars go by pointer; the pointee is read before any output is written,
      so a scalar may live inside an output array.
    - An output may be the same array as an input, with the same stride
      (in-place use); every function reads what it needs of element i before
      it writes element i.
    - The suffix D marks the double twin of a float function.

    Backing: plain loops in this folder, written so the compiler can vectorise
    the unit-stride case. Nothing allocates, locks or throws, so every function
    is safe on the audio thread. */

#include "vDSPTypes.h"

//==============================================================================
// Arithmetic (vDSPArithmetic.cpp)

/** c = a + b. */
void vDSP_vadd (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vaddD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a + b in 32-bit two's complement: an overflowing sum wraps around. */
void vDSP_vaddi (const int* a, vDSP_Stride ia, const int* b, vDSP_Stride ib, int* c, vDSP_Stride ic, vDSP_Length n);

/** c = (a + b) × *s. */
void vDSP_vasm (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, const float* s, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vasmD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, const double* s, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a × *multiplier + *addend (two roundings: no fused multiply-add). */
void vDSP_vsmsa (const float* a, vDSP_Stride ia, const float* multiplier, const float* addend, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vsmsaD (const double* a, vDSP_Stride ia, const double* multiplier, const double* addend, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a × b − d (two roundings). */
void vDSP_vmsb (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, const float* d, vDSP_Stride id, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vmsbD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, const double* d, vDSP_Stride id, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a / divisor. The divisor comes first. */
void vDSP_vdiv (const float* divisor, vDSP_Stride idivisor, const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vdivD (const double* divisor, vDSP_Stride idivisor, const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a / *divisor (a true division per element, not a multiplication by the reciprocal). */
void vDSP_vsdiv (const float* a, vDSP_Stride ia, const float* divisor, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vsdivD (const double* a, vDSP_Stride ia, const double* divisor, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = −a (sign flip: −0 from +0, NaN stays NaN). */
void vDSP_vneg (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vnegD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = |a|. */
void vDSP_vabs (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vabsD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a + *t × (b − a): t = 0 gives a, t = 1 gives b within rounding. */
void vDSP_vintb (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, const float* t, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vintbD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, const double* t, double* c, vDSP_Stride ic, vDSP_Length n);

//==============================================================================
// Reductions and running sums (vDSPReductions.cpp)
//
// Extremes: a NaN element wins (the result is NaN and the index that of the
// first NaN met), so a fault upstream shows instead of hiding. Ties keep the
// first extreme met along the stride. The index written is the element offset
// from the pointer, i × stride, so a walk with stride −1 reports 0, −1, −2, ...
// (as an unsigned 64-bit number). For n = 0 nothing is read; the index is 0 and
// the value is −inf (maxv), +inf (minv) or 0 (maxmgv).
//
// Sums (sve, meanv, rmsqv) add in index order, the float twins in a double
// accumulator rounded once at the end; for n = 0 they give 0.

void vDSP_maxv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n);
void vDSP_maxvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n);
void vDSP_maxvi (const float* a, vDSP_Stride ia, float* c, vDSP_Length* index, vDSP_Length n);
void vDSP_maxviD (const double* a, vDSP_Stride ia, double* c, vDSP_Length* index, vDSP_Length n);

/** Largest magnitude |a[i]| (the magnitude is what is written). */
void vDSP_maxmgv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n);
void vDSP_maxmgvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n);
void vDSP_maxmgvi (const float* a, vDSP_Stride ia, float* c, vDSP_Length* index, vDSP_Length n);
void vDSP_maxmgviD (const double* a, vDSP_Stride ia, double* c, vDSP_Length* index, vDSP_Length n);

void vDSP_minv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n);
void vDSP_minvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n);
void vDSP_minvi (const float* a, vDSP_Stride ia, float* c, vDSP_Length* index, vDSP_Length n);
void vDSP_minviD (const double* a, vDSP_Stride ia, double* c, vDSP_Length* index, vDSP_Length n);

/** Sum / n. */
void vDSP_meanv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n);
void vDSP_meanvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n);

/** sqrt (sum of squares / n). */
void vDSP_rmsqv (const float* a, vDSP_Stride ia, float* c, vDSP_Length n);
void vDSP_rmsqvD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n);

/** Sum. */
void vDSP_sve (const float* a, vDSP_Stride ia, float* c, vDSP_Length n);
void vDSP_sveD (const double* a, vDSP_Stride ia, double* c, vDSP_Length n);

/** Running sum that leaves a[0] out: c[0] = 0, c[i] = c[i − 1] + *s × a[i],
    each step rounded to the element type. */
void vDSP_vrsum (const float* a, vDSP_Stride ia, const float* s, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vrsumD (const double* a, vDSP_Stride ia, const double* s, double* c, vDSP_Stride ic, vDSP_Length n);

/** Sliding-window sum: c[i] = a[i] + ... + a[i + windowLength − 1]; a holds
    n + windowLength − 1 elements. The window slides as a running sum (add the
    entering element, subtract the leaving one) in a double accumulator. A
    window of length 0 gives zeros. */
void vDSP_vswsum (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length windowLength);
void vDSP_vswsumD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length windowLength);

//==============================================================================
// Compare, clip, threshold (vDSPCompare.cpp)
//
// NaN: the elementwise extremes and the clip pass a NaN operand through (the
// result is NaN). The thresholds apply their "a ≥ threshold" test literally, so
// a NaN element counts as below the threshold.

/** c = the larger of a and b. */
void vDSP_vmax (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vmaxD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = the larger of |a| and |b|. */
void vDSP_vmaxmg (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vmaxmgD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = the smaller of a and b. */
void vDSP_vmin (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vminD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a limited to *low .. *high. */
void vDSP_vclip (const float* a, vDSP_Stride ia, const float* low, const float* high, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vclipD (const double* a, vDSP_Stride ia, const double* low, const double* high, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a where a ≥ *threshold, else *threshold. */
void vDSP_vthr (const float* a, vDSP_Stride ia, const float* threshold, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vthrD (const double* a, vDSP_Stride ia, const double* threshold, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a where a ≥ *threshold, else 0. */
void vDSP_vthres (const float* a, vDSP_Stride ia, const float* threshold, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vthresD (const double* a, vDSP_Stride ia, const double* threshold, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = +*value where a ≥ *threshold, else −*value. */
void vDSP_vthrsc (const float* a, vDSP_Stride ia, const float* threshold, const float* value, float* c, vDSP_Stride ic, vDSP_Length n);

//==============================================================================
// Fill, ramp, reverse, window (vDSPFill.cpp)

/** c[i] = +0. */
void vDSP_vclr (float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vclrD (double* c, vDSP_Stride ic, vDSP_Length n);

/** c[i] = *a. */
void vDSP_vfilli (const int* a, int* c, vDSP_Stride ic, vDSP_Length n);

/** c[i] = *start + i × *step, with c[0] = *start exactly (an infinite step must
    not turn the first point into 0 × inf = NaN). */
void vDSP_vramp (const float* start, const float* step, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vrampD (const double* start, const double* step, double* c, vDSP_Stride ic, vDSP_Length n);

/** Reverses the order of the n elements in place. */
void vDSP_vrvrs (float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vrvrsD (double* c, vDSP_Stride ic, vDSP_Length n);

/** Flags of vDSP_hann_window, combined with |. */
constexpr int vDSP_HANN_DENORM = 0;  ///< peak 1: c[i] = 0.5 × (1 − cos (2π i / n))
constexpr int vDSP_HALF_WINDOW = 1;  ///< write only the first (n + 1) / 2 points
constexpr int vDSP_HANN_NORM = 2;    ///< scaled by sqrt (2/3), so the window's mean square is 1

/** Periodic Hann window of period n into c[0 .. n − 1] (stride 1). The cosine is
    evaluated in double precision for both twins. */
void vDSP_hann_window (float* c, vDSP_Length n, int flags);
void vDSP_hann_windowD (double* c, vDSP_Length n, int flags);

//==============================================================================
// Conversion (vDSPConversion.cpp)
//
// To integers: NaN gives 0 and values beyond the target's range saturate to its
// ends (the 16-bit conversions to −32768 and 32767). The rounding forms round to
// nearest with exact halves to the even integer (2.5 → 2, −2.5 → −2, 3.5 → 4),
// whatever the processor's rounding mode. Conversions between types of
// different sizes need separate input and output arrays.

/** Integers to floating point, rounded to nearest. */
void vDSP_vflt32 (const int* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vflt32D (const int* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n);

/** To 32-bit integers, truncated toward zero. */
void vDSP_vfix32 (const float* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vfix32D (const double* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n);

/** To 32-bit integers, rounded to nearest (halves to even). */
void vDSP_vfixr32 (const float* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vfixr32D (const double* a, vDSP_Stride ia, int* c, vDSP_Stride ic, vDSP_Length n);

/** To 16-bit integers, truncated toward zero. */
void vDSP_vfix16 (const float* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vfix16D (const double* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n);

/** To 16-bit integers, rounded to nearest (halves to even). */
void vDSP_vfixr16 (const float* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vfixr16D (const double* a, vDSP_Stride ia, short* c, vDSP_Stride ic, vDSP_Length n);

/** c = a − trunc (a): the fractional part with the sign of a (−1.25 → −0.25);
    ±inf gives NaN (inf − inf). */
void vDSP_vfrac (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vfracD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n);

/** Double to float, rounded to nearest. */
void vDSP_vdpsp (const double* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n);

/** Float to double (exact). */
void vDSP_vspdp (const float* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n);

//==============================================================================
// Table look-up (vDSPLookup.cpp)
//
// A position p reads the table at trunc (p). Positions are clamped to the
// table: below 0 reads table[0], at or beyond tableLength − 1 reads the last
// entry, so no position reads outside the table. A NaN position gives NaN; an
// empty table (length 0) gives 0.

/** Linear: table[k] + f × (table[k + 1] − table[k]), k = trunc (p), f = p − k. */
void vDSP_vlint (const float* table, const float* positions, vDSP_Stride ipositions, float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength);
void vDSP_vlintD (const double* table, const double* positions, vDSP_Stride ipositions, double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength);

/** Quadratic: the parabola through the three entries k − 1, k, k + 1, evaluated
    at p: with f = p − k,
        table[k] + f × ((table[k + 1] − table[k − 1]) / 2 + f × ((table[k + 1] + table[k − 1]) / 2 − table[k])).
    Below 1 the three entries shift inward to 0, 1, 2 (k = 1, f = p − 1), so the
    parabola always passes through three real entries and a quadratic table is
    reproduced exactly everywhere. A two-entry table interpolates linearly. */
void vDSP_vqint (const float* table, const float* positions, vDSP_Stride ipositions, float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength);
void vDSP_vqintD (const double* table, const double* positions, vDSP_Stride ipositions, double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length tableLength);

/** c = table[trunc (p)] with no table length: the caller keeps positions below
    the length. Negative positions read table[0]; NaN gives NaN. */
void vDSP_vindex (const float* table, const float* positions, vDSP_Stride ipositions, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vindexD (const double* table, const double* positions, vDSP_Stride ipositions, double* c, vDSP_Stride ic, vDSP_Length n);

/** Linear look-up at p = *scale × a + *offset (two roundings): table[0] below
    0, the last entry at or beyond tableLength − 1, linear between. */
void vDSP_vtabi (const float* a, vDSP_Stride ia, const float* scale, const float* offset,
                 const float* table, vDSP_Length tableLength, float* c, vDSP_Stride ic, vDSP_Length n);

//==============================================================================
// Complex, distance, convolution (vDSPComplex.cpp, vDSPConvolution.cpp)

/** c = sqrt (a² + b²), without guarding against overflow of the squares. */
void vDSP_vdist (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vdistD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = |a| = sqrt (re² + im²), the stride applying to both parts of a. */
void vDSP_zvabs (const DSPSplitComplex* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_zvabsD (const DSPDoubleSplitComplex* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n);

/** c = a × b for conjugate = 1, c = conj (a) × b for conjugate = −1 (any other
    value counts as 1). The output may be a or b. */
void vDSP_zvmul (const DSPSplitComplex* a, vDSP_Stride ia, const DSPSplitComplex* b, vDSP_Stride ib,
                 const DSPSplitComplex* c, vDSP_Stride ic, vDSP_Length n, int conjugate);

/** Correlation: c[i] = sum over k = 0 .. filterLength − 1 of a[i + k] × filter[k],
    added in order of k in the element type; a holds n + filterLength − 1
    elements. A filter stride of −1 with the pointer on the filter's last element
    makes it a convolution. The output may be a (same stride). */
void vDSP_conv (const float* a, vDSP_Stride ia, const float* filter, vDSP_Stride ifilter,
                float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length filterLength);
void vDSP_convD (const double* a, vDSP_Stride ia, const double* filter, vDSP_Stride ifilter,
                 double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length filterLength);
