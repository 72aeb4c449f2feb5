/*
 * Exposes the kernels behind vTWK_simd as free functions, so that callers need not know about the
 * kernel object. Most bodies are a single call with the arguments in the same order, and the rules
 * on overlap, rounding and empty input are those of the kernel that receives them. A smaller group
 * adapts first: it turns mode enums into flags, unpacks or builds split-complex records, skips an
 * empty filter cascade or supplies a constant. vTWK_simd is dereferenced on every kernel call
 * without a test, so it must point at a kernel set by then.
 */
#include "vector/vTWK_Kernels.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

//==============================================================================
// Plain forwarders.

void vTWK_vAdd (const float* a, float* io, unsigned n) { vTWK_simd->vAdd (a, io, n); }
// In the two-array form the second array is both operand and destination, so its old contents are
// replaced.
void vTWK_vAdd (const double* a, double* io, unsigned n) { vTWK_simd->vAdd (a, io, n); }
// The three-array form leaves both inputs const and writes elsewhere. Overload resolution tells it
// from the in-place form by the number of pointers alone.
void vTWK_vAdd (const float* a, const float* b, float* out, unsigned n) { vTWK_simd->vAdd (a, b, out, n); }
void vTWK_vAdd (const double* a, const double* b, double* out, unsigned n) { vTWK_simd->vAdd (a, b, out, n); }
void vTWK_vSub (const float* a, const float* b, float* out, unsigned n) { vTWK_simd->vSub (a, b, out, n); }
void vTWK_vSub (const double* a, const double* b, double* out, unsigned n) { vTWK_simd->vSub (a, b, out, n); }
void vTWK_vMul (const float* a, float* io, unsigned n) { vTWK_simd->vMul (a, io, n); }
void vTWK_vMul (const double* a, double* io, unsigned n) { vTWK_simd->vMul (a, io, n); }
void vTWK_vMul (const float* a, const float* b, float* out, unsigned n) { vTWK_simd->vMul (a, b, out, n); }
void vTWK_vMul (const double* a, const double* b, double* out, unsigned n) { vTWK_simd->vMul (a, b, out, n); }
// Integers are multiplied by floating-point factors and stored as integers. The conversion back
// happens inside the kernel; this layer adds no rounding or range check of its own.
void vTWK_vMul (const int* a, const float* b, int* out, unsigned n) { vTWK_simd->vMul (a, b, out, n); }
void vTWK_vMul (const int* a, const double* b, int* out, unsigned n) { vTWK_simd->vMul (a, b, out, n); }
void vTWK_vsAdd (const float* a, float s, float* out, unsigned n) { vTWK_simd->vsAdd (a, s, out, n); }
void vTWK_vsAdd (const double* a, double s, double* out, unsigned n) { vTWK_simd->vsAdd (a, s, out, n); }
// The scalar is an int here too, so a fractional argument would be truncated by the call itself
// before the kernel sees it.
void vTWK_vsAdd (const int* a, int s, int* out, unsigned n) { vTWK_simd->vsAdd (a, s, out, n); }
void vTWK_vsMul (const float* a, float s, float* out, unsigned n) { vTWK_simd->vsMul (a, s, out, n); }
void vTWK_vsMul (const double* a, double s, double* out, unsigned n) { vTWK_simd->vsMul (a, s, out, n); }
void vTWK_vsMul (const int* a, int s, int* out, unsigned n) { vTWK_simd->vsMul (a, s, out, n); }
// The scalar is the numerator and comes before the array, unlike in the other scalar forms above.
// The high-pass branch of butterworthResp relies on this to form cutoff / f.
void vTWK_svDiv (float s, const float* a, float* out, unsigned n) { vTWK_simd->svDiv (s, a, out, n); }
void vTWK_svDiv (double s, const double* a, double* out, unsigned n) { vTWK_simd->svDiv (s, a, out, n); }
void vTWK_vRec (const float* a, float* out, unsigned n) { vTWK_simd->vRec (a, out, n); }
void vTWK_vRec (const double* a, double* out, unsigned n) { vTWK_simd->vRec (a, out, n); }
// The single-pointer form overwrites its input; the form with a const source keeps it.
void vTWK_vSq (float* io, unsigned n) { vTWK_simd->vSq (io, n); }
void vTWK_vSq (double* io, unsigned n) { vTWK_simd->vSq (io, n); }
void vTWK_vSq (const float* a, float* out, unsigned n) { vTWK_simd->vSq (a, out, n); }
void vTWK_vSq (const double* a, double* out, unsigned n) { vTWK_simd->vSq (a, out, n); }
// From here to vTWK_vMulMul the functions share one signature: three const inputs, then the
// output. A call to the wrong one therefore still compiles, and the order of a, b and c has to be
// checked by hand.
void vTWK_vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) { vTWK_simd->vMulAdd (a, b, c, out, n); }
void vTWK_vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) { vTWK_simd->vMulAdd (a, b, c, out, n); }
void vTWK_vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) { vTWK_simd->vMulSub (a, b, c, out, n); }
void vTWK_vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) { vTWK_simd->vMulSub (a, b, c, out, n); }
void vTWK_vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) { vTWK_simd->vAddMul (a, b, c, out, n); }
void vTWK_vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) { vTWK_simd->vAddMul (a, b, c, out, n); }
void vTWK_vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) { vTWK_simd->vSubMul (a, b, c, out, n); }
void vTWK_vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) { vTWK_simd->vSubMul (a, b, c, out, n); }
void vTWK_vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) { vTWK_simd->vMulMul (a, b, c, out, n); }
void vTWK_vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) { vTWK_simd->vMulMul (a, b, c, out, n); }
// The four inputs have the same type, so the compiler cannot notice an exchange; the order here
// must stay that of the kernel.
void vTWK_vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n)
{
    vTWK_simd->vMulMulAdd (a, b, c, d, out, n);
}
void vTWK_vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n)
{
    vTWK_simd->vMulMulAdd (a, b, c, d, out, n);
}
void vTWK_vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n)
{
    vTWK_simd->vMulMulSub (a, b, c, d, out, n);
}
void vTWK_vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n)
{
    vTWK_simd->vMulMulSub (a, b, c, d, out, n);
}
// The scalar follows both arrays here, whereas vTWK_vsMulAdd below takes it between them. The
// positions mirror the kernel signatures.
void vTWK_vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) { vTWK_simd->vSubsMul (a, b, s, out, n); }
void vTWK_vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) { vTWK_simd->vSubsMul (a, b, s, out, n); }
void vTWK_vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) { vTWK_simd->vsMulAdd (a, s, b, out, n); }
void vTWK_vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) { vTWK_simd->vsMulAdd (a, s, b, out, n); }
// Each scalar stands directly after the array it is paired with in the argument list: a with s1, b
// with s2.
void vTWK_vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n)
{
    vTWK_simd->vsMulsMulAdd (a, s1, b, s2, out, n);
}
void vTWK_vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n)
{
    vTWK_simd->vsMulsMulAdd (a, s1, b, s2, out, n);
}
void vTWK_vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n) { vTWK_simd->vCrossfade (a, b, c, out, n); }
void vTWK_vCrossfade (const double* a, const double* b, const double* c, double* out, unsigned n) { vTWK_simd->vCrossfade (a, b, c, out, n); }
// The destination comes first and the value second, the opposite of the array functions, where the
// output is close to the end.
void vTWK_vFill (float* out, float s, unsigned n) { vTWK_simd->vFill (out, s, n); }
void vTWK_vFill (double* out, double s, unsigned n) { vTWK_simd->vFill (out, s, n); }
// Both arrays are written, so neither parameter is const.
void vTWK_vSwap (float* io1, float* io2, unsigned n) { vTWK_simd->vSwap (io1, io2, n); }
void vTWK_vSwap (double* io1, double* io2, unsigned n) { vTWK_simd->vSwap (io1, io2, n); }
// The reductions return nothing and deliver their result through out, which must therefore point
// at writable storage even when a single number is wanted.
void vTWK_sumSq (const float* a, float* out, unsigned n) { vTWK_simd->sumSq (a, out, n); }
void vTWK_sumSq (const double* a, double* out, unsigned n) { vTWK_simd->sumSq (a, out, n); }
void vTWK_meanSq (const float* a, float* out, unsigned n) { vTWK_simd->meanSq (a, out, n); }
void vTWK_meanSq (const double* a, double* out, unsigned n) { vTWK_simd->meanSq (a, out, n); }
void vTWK_dotProduct (const float* a, const float* b, float* out, unsigned n) { vTWK_simd->dotProduct (a, b, out, n); }
void vTWK_dotProduct (const double* a, const double* b, double* out, unsigned n) { vTWK_simd->dotProduct (a, b, out, n); }
// Two results come from one kernel call, with three inputs and separate destinations out1 and
// out2.
void vTWK_dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n)
{
    vTWK_simd->dotProduct2 (a, b, c, out1, out2, n);
}
void vTWK_dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n)
{
    vTWK_simd->dotProduct2 (a, b, c, out1, out2, n);
}
// negate comes after the count, so it is the last argument here and in the kernel; it is passed on
// as it is.
void vTWK_vSignSplit (const float* a, float* out1, float* out2, unsigned n, bool negate) { vTWK_simd->vSignSplit (a, out1, out2, n, negate); }
void vTWK_vSignSplit (const double* a, double* out1, double* out2, unsigned n, bool negate) { vTWK_simd->vSignSplit (a, out1, out2, n, negate); }
void vTWK_vSignedThreshold (const float* a, float t, float* out, unsigned n) { vTWK_simd->vSignedThreshold (a, t, out, n); }
void vTWK_vSignedThreshold (const double* a, double t, double* out, unsigned n) { vTWK_simd->vSignedThreshold (a, t, out, n); }
// Takes two scalars, t and then k. Both are double, so exchanging them would go unnoticed by the
// compiler.
void vTWK_vThreshSignedConst (const double* a, double t, double k, double* out, unsigned n) { vTWK_simd->vThreshSignedConst (a, t, k, out, n); }
void vTWK_vTri (const float* a, float s1, float s2, float* out, unsigned n) { vTWK_simd->vTri (a, s1, s2, out, n); }
void vTWK_vTri (const double* a, double s1, double s2, double* out, unsigned n) { vTWK_simd->vTri (a, s1, s2, out, n); }
// Unlike vTWK_vTri this takes no scalars. squareNormBiased uses the same kernel but calls it
// through vTWK_simd directly, so a change made in this wrapper would not reach it.
void vTWK_vTriNorm (const float* a, float* out, unsigned n) { vTWK_simd->vTriNorm (a, out, n); }
void vTWK_vTriNorm (const double* a, double* out, unsigned n) { vTWK_simd->vTriNorm (a, out, n); }
// filterLength belongs to filter and n is the separate count of the call; both are unsigned and
// easy to exchange. factor is signed and is passed on without a range check.
void vTWK_vDownsample (const float* a, int factor, const float* filter, unsigned filterLength, float* out, unsigned n)
{
    vTWK_simd->vDownsample (a, factor, filter, filterLength, out, n);
}
void vTWK_vDownsample (const double* a, int factor, const double* filter, unsigned filterLength, double* out, unsigned n)
{
    vTWK_simd->vDownsample (a, factor, filter, filterLength, out, n);
}
// Both inputs go through one call with a common factor and filter, so they cannot be given
// different filters here.
void vTWK_vDownsample2 (const float* a, const float* b, int factor, const float* filter,
                        unsigned filterLength, float* out1, float* out2, unsigned n)
{
    vTWK_simd->vDownsample2 (a, b, factor, filter, filterLength, out1, out2, n);
}
void vTWK_vDownsample2 (const double* a, const double* b, int factor, const double* filter,
                        unsigned filterLength, double* out1, double* out2, unsigned n)
{
    vTWK_simd->vDownsample2 (a, b, factor, filter, filterLength, out1, out2, n);
}
// The number of coefficients is passed on unchanged, including 0, and their order in the array is
// the one the kernel expects.
void vTWK_vPoly (const float* a, const float* coefficients, unsigned numCoefficients, float* out, unsigned n)
{
    vTWK_simd->vPoly (a, coefficients, numCoefficients, out, n);
}
void vTWK_vPoly (const double* a, const double* coefficients, unsigned numCoefficients, double* out, unsigned n)
{
    vTWK_simd->vPoly (a, coefficients, numCoefficients, out, n);
}
// Expects scale and offset ready-made. The float overload that takes TWKRange arguments derives
// them from two ranges, so the two precisions are not called the same way.
void vTWK_vTabi (const double* a, double scale, double offset, const double* table, unsigned tableLength, double* out, unsigned n)
{
    vTWK_simd->vTabi (a, scale, offset, table, tableLength, out, n);
}
// The type of src picks the kernel overload: plain scalars here, TWKComplex elements further down.
// Both forms write the parts to two separate arrays.
void vTWK_vComplexToReal (const float* src, float* re, float* im, unsigned n) { vTWK_simd->vComplexToReal (src, re, im, n); }
void vTWK_vComplexToReal (const double* src, double* re, double* im, unsigned n) { vTWK_simd->vComplexToReal (src, re, im, n); }
void vTWK_vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) { vTWK_simd->vComplexToReal (src, re, im, n); }
void vTWK_vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) { vTWK_simd->vComplexToReal (src, re, im, n); }
void vTWK_zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n)
{
    vTWK_simd->zvAdd (aRe, aIm, bRe, bIm, outRe, outIm, n);
}
void vTWK_zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n)
{
    vTWK_simd->zvAdd (aRe, aIm, bRe, bIm, outRe, outIm, n);
}
void vTWK_zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) { vTWK_simd->zvMul (a, b, out, n); }
void vTWK_zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) { vTWK_simd->zvMul (a, b, out, n); }
// const applies to the out record, not to the numbers it points at: the kernel writes through its
// pointers while the pointers themselves stay fixed.
void vTWK_zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n)
{
    vTWK_simd->zvMul (a, b, out, n);
}
// The in-place operand comes first here, whereas the in-place vTWK_vAdd and vTWK_vMul take it
// second. Moving a call between the two families means swapping the arguments.
void vTWK_zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) { vTWK_simd->zvMul (io, b, n); }
void vTWK_zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) { vTWK_simd->zvMul (io, b, n); }
// io is the one non-const array and stands third, after both const inputs, in contrast to the
// in-place product above.
void vTWK_zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) { vTWK_simd->zvMulAdd (a, b, io, n); }
void vTWK_zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n)
{
    vTWK_simd->zvMulAdd (a, b, io, n);
}

//==============================================================================
// Adapting forwarders.

void vTWK_vSumDiff (const float* a, const float* b, float* out1, float* out2, unsigned n, vTWK_vSumDiff_Mode mode)
{
    // The kernel takes a flag instead of the enum: Halved becomes true and whatever else mode
    // holds becomes false. A further mode would silently act as the unhalved one until this
    // comparison is extended.
    vTWK_simd->vSumDiff (a, b, out1, out2, n, mode == vTWK_vSumDiff_Mode::Halved);
}

void vTWK_vSumDiff (const double* a, const double* b, double* out1, double* out2, unsigned n, vTWK_vSumDiff_Mode mode)
{
    // The mapping has to stay the same as in the float overload, or the mode would mean different
    // things in the two precisions.
    vTWK_simd->vSumDiff (a, b, out1, out2, n, mode == vTWK_vSumDiff_Mode::Halved);
}

void vTWK_vSortIndex (const float* in, int* idx, unsigned n, vTWK_vSortIndex_Type type)
{
    // Ascending becomes true and any other value false. The input is const, so the order is
    // reported through idx and the values stay where they are.
    vTWK_simd->vSortIndex (in, idx, n, type == vTWK_vSortIndex_Type::Ascending);
}

void vTWK_vSortIndex (const double* in, int* idx, unsigned n, vTWK_vSortIndex_Type type)
{
    vTWK_simd->vSortIndex (in, idx, n, type == vTWK_vSortIndex_Type::Ascending);
}

void vTWK_vBiquadProcess (float* io, unsigned n, const float* coefficients, float* state, unsigned stages)
{
    // A cascade without stages changes nothing, so io and state are left untouched and the kernel
    // never has to deal with a stage count of 0. An n of 0 is not filtered out here and does reach
    // the kernel.
    if (stages != 0)
        vTWK_simd->vBiquadProcess (io, n, coefficients, state, stages);
}

void vTWK_vBiquadProcess (double* io, unsigned n, const double* coefficients, double* state, unsigned stages)
{
    // The same guard as for float: with stages at 0, neither coefficients nor state is passed on
    // or read.
    if (stages != 0)
        vTWK_simd->vBiquadProcess (io, n, coefficients, state, stages);
}

void vTWK_vComplexToReal (const TWKComplex<float>* src, TWKSplitComplex<float>* out, unsigned n)
{
    // Unpacks the record into the two pointers of the separate-array kernel. out is dereferenced,
    // so it must not be null, and realp and imagp must already point at storage for the results;
    // the record itself is not changed.
    vTWK_simd->vComplexToReal (src, out->realp, out->imagp, n);
}

void vTWK_vComplexToReal (const TWKComplex<double>* src, TWKSplitComplex<double>* out, unsigned n)
{
    vTWK_simd->vComplexToReal (src, out->realp, out->imagp, n);
}

void vTWK_zvMul (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n)
{
    // The kernel reads its inputs through non-const records; it never writes them.
    const TWKSplitComplex<double> a { const_cast<double*> (aRe), const_cast<double*> (aIm) };
    // The record type holds non-const pointers, so const has to be cast away to fill it. This
    // stays valid as long as the kernel treats a and b as read-only: a write through them into
    // truly const arrays would be undefined behaviour.
    const TWKSplitComplex<double> b { const_cast<double*> (bRe), const_cast<double*> (bIm) };
    // A const record is enough for the output, because only its pointers are frozen and the
    // doubles behind them remain writable.
    const TWKSplitComplex<double> out { outRe, outIm };
    // The three records are locals whose addresses are valid only during this call; the sample
    // arrays they describe belong to the caller.
    vTWK_simd->zvMul (&a, &b, &out, n);
}

void vTWK_vRad2Deg (const float* a, float* out, unsigned n)
{
    // The factor is 180/π in single precision, so an angle of 1.570796 becomes about 90.
    vTWK_simd->vsMul (a, 57.2957802f, out, n);
}

void vTWK_vRad2Deg (const double* a, double* out, unsigned n)
{
    // The same factor with double digits; reusing the float constant would limit the result to
    // single precision.
    vTWK_simd->vsMul (a, 57.29577951308232, out, n);
}

// Takes no arguments and answers true for whichever T is named. As T cannot be deduced from a
// call, it has to be written out, as in vTWK_vsMulsMulAdd<float>(), which also keeps it apart from
// the array functions of the same name.
template <typename T>
bool vTWK_vsMulsMulAdd()
{
    return true;
}

// The template body sits in a source file, so these instantiations provide the symbols that other
// translation units link to. Using a further type from elsewhere would need another line here.
template bool vTWK_vsMulsMulAdd<float>();
template bool vTWK_vsMulsMulAdd<double>();
