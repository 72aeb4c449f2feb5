#pragma once

#include "vector/TWKValueTypes.h"

#include <cstdint>

/** Public vector functions that forward to one operation of the active kernel
    object (vTWK_simd, see vector/kernels/TWKSIMD.h for each operation's exact
    arithmetic). Most hand their arguments on unchanged; the few under
    "Adapting forwarders" first turn an enumeration into the kernel's flag,
    unpack or build split-complex records, supply a fixed scalar or answer a
    zero stage count at once.

    Common rules: inputs, scalars, outputs, then the element count n (0 to
    2^31 − 1, passed on like any other count), then flags. Nothing checks its
    arguments, allocates, locks or throws, so every function may run on the
    audio thread.

    Threading: no state; any thread, at once, on separate output arrays, but
    never while a test hook replaces the kernel object. */

/** How vTWK_vSumDiff scales its results. */
enum class vTWK_vSumDiff_Mode : std::int32_t
{
    Halved = 0, ///< (a + b) × 0.5 and (a − b) × 0.5, the mid/side convention
    Plain = 1   ///< a + b and a − b; every value other than 0 acts so
};

/** The order of vTWK_vSortIndex. */
enum class vTWK_vSortIndex_Type : std::int32_t
{
    Ascending = 0, ///< rising values
    Descending = 1 ///< falling values; every value other than 0 acts so
};

//==============================================================================
// Plain forwarders: each calls the kernel operation of its own name.

/** io = a + io. */
void vTWK_vAdd (const float* a, float* io, unsigned n);
void vTWK_vAdd (const double* a, double* io, unsigned n);
void vTWK_vAdd (const float* a, const float* b, float* out, unsigned n);
void vTWK_vAdd (const double* a, const double* b, double* out, unsigned n);

/** a − b. */
void vTWK_vSub (const float* a, const float* b, float* out, unsigned n);
void vTWK_vSub (const double* a, const double* b, double* out, unsigned n);

/** io = a × io. */
void vTWK_vMul (const float* a, float* io, unsigned n);
void vTWK_vMul (const double* a, double* io, unsigned n);
void vTWK_vMul (const float* a, const float* b, float* out, unsigned n);
void vTWK_vMul (const double* a, const double* b, double* out, unsigned n);
/** a converted to the type of b, times b, truncated toward zero. */
void vTWK_vMul (const int* a, const float* b, int* out, unsigned n);
void vTWK_vMul (const int* a, const double* b, int* out, unsigned n);

/** a + s; the int form wraps modulo 2^32. */
void vTWK_vsAdd (const float* a, float s, float* out, unsigned n);
void vTWK_vsAdd (const double* a, double s, double* out, unsigned n);
void vTWK_vsAdd (const int* a, int s, int* out, unsigned n);

/** a × s; the int form wraps modulo 2^32. */
void vTWK_vsMul (const float* a, float s, float* out, unsigned n);
void vTWK_vsMul (const double* a, double s, double* out, unsigned n);
void vTWK_vsMul (const int* a, int s, int* out, unsigned n);

/** s / a. */
void vTWK_svDiv (float s, const float* a, float* out, unsigned n);
void vTWK_svDiv (double s, const double* a, double* out, unsigned n);

/** 1 / a. */
void vTWK_vRec (const float* a, float* out, unsigned n);
void vTWK_vRec (const double* a, double* out, unsigned n);

/** a × a, in place or into out. */
void vTWK_vSq (float* io, unsigned n);
void vTWK_vSq (double* io, unsigned n);
void vTWK_vSq (const float* a, float* out, unsigned n);
void vTWK_vSq (const double* a, double* out, unsigned n);

/** a × b + c. */
void vTWK_vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n);
void vTWK_vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n);
/** a × b − c. */
void vTWK_vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n);
void vTWK_vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n);
/** (a + b) × c. */
void vTWK_vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n);
void vTWK_vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n);
/** (a − b) × c. */
void vTWK_vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n);
void vTWK_vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n);
/** a × b × c. */
void vTWK_vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n);
void vTWK_vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n);
/** a × b + c × d. */
void vTWK_vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n);
void vTWK_vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n);
/** a × b − c × d. */
void vTWK_vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n);
void vTWK_vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n);
/** (a − b) × s. */
void vTWK_vSubsMul (const float* a, const float* b, float s, float* out, unsigned n);
void vTWK_vSubsMul (const double* a, const double* b, double s, double* out, unsigned n);
/** a × s + b. */
void vTWK_vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n);
void vTWK_vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n);
/** a × s1 + b × s2. */
void vTWK_vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n);
void vTWK_vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n);
/** c weights a against b: a × c + b × (1 − c). */
void vTWK_vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n);
void vTWK_vCrossfade (const double* a, const double* b, const double* c, double* out, unsigned n);

/** Every element = s. */
void vTWK_vFill (float* out, float s, unsigned n);
void vTWK_vFill (double* out, double s, unsigned n);

/** Exchanges the contents of the two arrays. */
void vTWK_vSwap (float* io1, float* io2, unsigned n);
void vTWK_vSwap (double* io1, double* io2, unsigned n);

/** Reductions into *out. */
void vTWK_sumSq (const float* a, float* out, unsigned n);
void vTWK_sumSq (const double* a, double* out, unsigned n);
void vTWK_meanSq (const float* a, float* out, unsigned n);
void vTWK_meanSq (const double* a, double* out, unsigned n);
void vTWK_dotProduct (const float* a, const float* b, float* out, unsigned n);
void vTWK_dotProduct (const double* a, const double* b, double* out, unsigned n);
/** *out1 = a·c and *out2 = b·c. */
void vTWK_dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n);
void vTWK_dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n);

/** The positive parts of a into out1, the negative parts (negated when
    negate is set) into out2. */
void vTWK_vSignSplit (const float* a, float* out1, float* out2, unsigned n, bool negate);
void vTWK_vSignSplit (const double* a, double* out1, double* out2, unsigned n, bool negate);

void vTWK_vSignedThreshold (const float* a, float t, float* out, unsigned n);
void vTWK_vSignedThreshold (const double* a, double t, double* out, unsigned n);
/** +k where a ≥ t, −k elsewhere (the float form is among the Accelerate ones). */
void vTWK_vThreshSignedConst (const double* a, double t, double k, double* out, unsigned n);

void vTWK_vTri (const float* a, float s1, float s2, float* out, unsigned n);
void vTWK_vTri (const double* a, double s1, double s2, double* out, unsigned n);
void vTWK_vTriNorm (const float* a, float* out, unsigned n);
void vTWK_vTriNorm (const double* a, double* out, unsigned n);

void vTWK_vDownsample (const float* a, int factor, const float* filter, unsigned filterLength, float* out, unsigned n);
void vTWK_vDownsample (const double* a, int factor, const double* filter, unsigned filterLength, double* out, unsigned n);
void vTWK_vDownsample2 (const float* a, const float* b, int factor, const float* filter, unsigned filterLength,
                        float* out1, float* out2, unsigned n);
void vTWK_vDownsample2 (const double* a, const double* b, int factor, const double* filter, unsigned filterLength,
                        double* out1, double* out2, unsigned n);

/** The polynomial with coefficients[0] the highest power, at most 64 of them. */
void vTWK_vPoly (const float* a, const float* coefficients, unsigned numCoefficients, float* out, unsigned n);
void vTWK_vPoly (const double* a, const double* coefficients, unsigned numCoefficients, double* out, unsigned n);

/** Table look-up at a × scale + offset (the float form is among the
    Accelerate ones). */
void vTWK_vTabi (const double* a, double scale, double offset, const double* table, unsigned tableLength, double* out, unsigned n);

/** Interleaved complex (2n values, real and imaginary alternating) to split. */
void vTWK_vComplexToReal (const float* src, float* re, float* im, unsigned n);
void vTWK_vComplexToReal (const double* src, double* re, double* im, unsigned n);
void vTWK_vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n);
void vTWK_vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n);

/** Complex a + b on split arrays. */
void vTWK_zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n);
void vTWK_zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n);

/** Complex a × b. The three-record form writes the arrays out points to; the
    record itself stays as it is. */
void vTWK_zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n);
void vTWK_zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n);
void vTWK_zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n);
/** io = io × b. */
void vTWK_zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n);
void vTWK_zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n);

/** io += a × b, complex, interleaved. */
void vTWK_zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n);
void vTWK_zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n);

//==============================================================================
// Adapting forwarders.

/** out1 = a + b, out2 = a − b, both halved when mode is Halved (0). */
void vTWK_vSumDiff (const float* a, const float* b, float* out1, float* out2, unsigned n, vTWK_vSumDiff_Mode mode);
void vTWK_vSumDiff (const double* a, const double* b, double* out1, double* out2, unsigned n, vTWK_vSumDiff_Mode mode);

/** idx = 0 .. n − 1 ordered by the values of in: rising for Ascending (0),
    falling otherwise. */
void vTWK_vSortIndex (const float* in, int* idx, unsigned n, vTWK_vSortIndex_Type type);
void vTWK_vSortIndex (const double* in, int* idx, unsigned n, vTWK_vSortIndex_Type type);

/** Filters io in place through `stages` sections (6 coefficients and 2 state
    values each); with 0 stages neither io nor state is touched. */
void vTWK_vBiquadProcess (float* io, unsigned n, const float* coefficients, float* state, unsigned stages);
void vTWK_vBiquadProcess (double* io, unsigned n, const double* coefficients, double* state, unsigned stages);

/** Interleaved to the two arrays of a split record (the record is not written). */
void vTWK_vComplexToReal (const TWKComplex<float>* src, TWKSplitComplex<float>* out, unsigned n);
void vTWK_vComplexToReal (const TWKComplex<double>* src, TWKSplitComplex<double>* out, unsigned n);

/** Complex a × b on six arrays (the float form is among the Accelerate ones). */
void vTWK_zvMul (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n);

/** Radians to degrees: a × the T nearest to 180/π. */
void vTWK_vRad2Deg (const float* a, float* out, unsigned n);
void vTWK_vRad2Deg (const double* a, double* out, unsigned n);

/** Whether vTWK_vsMulsMulAdd exists for T: true, for float and double only. */
template <typename T>
bool vTWK_vsMulsMulAdd();

extern template bool vTWK_vsMulsMulAdd<float>();
extern template bool vTWK_vsMulsMulAdd<double>();
