/*
 * Declares the abstract class through which callers reach the vector kernels without knowing which
 * instruction set runs them. The entries are pure virtual apart from the destructor, so a concrete
 * class has to define the rest before an object of it can exist. The pointer type of the arguments
 * picks among the overloads of one name. What has to survive from one call to the next, such as
 * filter state, sits in arrays the caller owns and passes in again. The MXCSR entries differ from
 * the others in acting on the calling thread instead of on arrays.
 */
#pragma once

#include "vector/TWKValueTypes.h"

/** The kernel interface: every vectorised operation of the vector library runs
    through one object of a class implementing it, chosen once at load for the
    processor's instruction-set level (see TWKKernelSelection.h).

    Conventions: arrays by plain pointer, inputs before outputs, the element
    count n after the arrays and flags after n. Kernels keep no state, check
    nothing, throw nothing, allocate nothing and lock nothing, so any number of
    threads may call the one object at once. Results are bit-exact per class:
    each kernel's summation and evaluation order is part of its contract.

    The order of the declarations below is part of the interface (other code
    counts the entries): append nothing in the middle. */
class TWKSIMD
{
public:
    // 1, 2: in-place cascade of `stages` second-order sections, 6 coefficients
    // (b0 b1 b2 a0 a1 a2, a0 unread) and 2 state values per stage.
    virtual void vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const = 0;
    // Stage k uses the six coefficients from coef + 6k and the two values from state + 2k, so
    // three stages need 18 coefficients and 6 state values. As a0 is unread, the other five must
    // already be divided by it, yet its place has to be kept. State is read and written: pass the
    // same array with the next block to continue a signal, or zero it to start a new one.
    virtual void vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const = 0;

    // 3-7: queries about the class itself.
    virtual unsigned getAlignment() const = 0;
    // The pointer type selects the overload, so a bare nullptr is ambiguous between float and
    // double and does not compile. Pass a typed pointer.
    virtual bool getIsAligned (const float* p) const = 0;
    virtual bool getIsAligned (const double* p) const = 0;
    // The argument's type says which precision is being asked about, so a template can pass its
    // own data pointer and get the count that matches its element type.
    virtual unsigned getNumParallel (const float* p) const = 0;
    virtual unsigned getNumParallel (const double* p) const = 0;

    // 8-13: reductions into one element.
    virtual void mean (const float* in, float* out, unsigned n) const = 0;
    // The result comes back through out, which needs room for one element, not n. Nothing checks
    // n, and a mean of zero elements has no defined value, so callers should handle an empty block
    // themselves.
    virtual void mean (const double* in, double* out, unsigned n) const = 0;
    virtual void meanSq (const float* in, float* out, unsigned n) const = 0;
    virtual void meanSq (const double* in, double* out, unsigned n) const = 0;
    virtual void sumSq (const float* in, float* out, unsigned n) const = 0;
    virtual void sumSq (const double* in, double* out, unsigned n) const = 0;

    // 14-23
    virtual void svDiv (float s, const float* a, float* out, unsigned n) const = 0;
    // The scalar comes first here and second in vsDiv, so arguments cannot be carried from one to
    // the other unchanged.
    virtual void svDiv (double s, const double* a, double* out, unsigned n) const = 0;
    virtual void vAbs (const float* a, float* out, unsigned n) const = 0;
    virtual void vAbs (const double* a, double* out, unsigned n) const = 0;
    // io is an operand and the destination, so its old contents are lost. Use the form with a
    // separate out when both inputs are still needed. The argument count alone tells the two forms
    // apart.
    virtual void vAdd (const float* a, float* io, unsigned n) const = 0;
    virtual void vAdd (const double* a, double* io, unsigned n) const = 0;
    virtual void vAdd (const float* a, const float* b, float* out, unsigned n) const = 0;
    virtual void vAdd (const double* a, const double* b, double* out, unsigned n) const = 0;
    virtual void vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const = 0;
    virtual void vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const = 0;

    // 24-27: interleaved to split complex.
    virtual void vComplexToReal (const float* src, float* re, float* im, unsigned n) const = 0;
    virtual void vComplexToReal (const double* src, double* re, double* im, unsigned n) const = 0;
    // Takes complex elements directly, which spares the caller a cast to a scalar pointer.
    // Interleaved values 1 2 3 4 become re 1 3 and im 2 4.
    virtual void vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const = 0;
    virtual void vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const = 0;

    // 28, 29: strideF is 1 or -1 (with -1, f points at the filter's last
    // element); strideA and strideOut are unused (unit stride).
    virtual void vConv (const float* a, int strideA, const float* f, int strideF, float* out, int strideOut, unsigned n, unsigned P) const = 0;
    // With a four-element filter and strideF -1, pass filter + 3; the kernel then steps back
    // through elements 3, 2, 1 and 0. Passing the start of the filter with -1 would read memory
    // before it.
    virtual void vConv (const double* a, int strideA, const double* f, int strideF, double* out, int strideOut, unsigned n, unsigned P) const = 0;

    // 30-39
    virtual void vCopySign (const float* a, const float* b, float* out, unsigned n) const = 0;
    virtual void vCopySign (const double* a, const double* b, double* out, unsigned n) const = 0;
    // c is an array like a and b, so a constant third operand has to be written out to n elements
    // first, for instance with vFill.
    virtual void vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n) const = 0;
    virtual void vCrossfade (const double* a, const double* b, const double* c, double* out, unsigned n) const = 0;
    virtual void vDiv (const float* a, const float* b, float* out, unsigned n) const = 0;
    virtual void vDiv (const double* a, const double* b, double* out, unsigned n) const = 0;
    virtual void dotProduct (const float* a, const float* b, float* out, unsigned n) const = 0;
    // Two classes may give slightly different results for the same data, because order matters in
    // floating point. In float, (1e8 + 1) - 1e8 is 0, since the 1 is lost in rounding, while (1e8
    // - 1e8) + 1 is 1. Do not compare results across classes for exact equality.
    virtual void dotProduct (const double* a, const double* b, double* out, unsigned n) const = 0;
    virtual void dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const = 0;
    virtual void dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n) const = 0;

    // 40-43: the calling thread's MXCSR.
    virtual long getDAZFTZMask() const = 0;
    // Read this before changing the register and hand the value to setCSR afterwards, so that the
    // caller's rounding and denormal settings come back as they were.
    virtual long getCSR() const = 0;
    virtual void setCSR (long value) const = 0;
    // In MXCSR, flush-to-zero is bit 15 and denormals-are-zero is bit 6, together 0x8040. The
    // setting is per thread, so switching it on in one thread leaves the others as they are. It
    // matters for recursive filters, whose decaying state can reach denormal values that many
    // processors handle slowly.
    virtual void setDAZFTZ (bool on) const = 0;

    // 44-59
    virtual void vClip (const float* in, float lo, float hi, float* out, unsigned n) const = 0;
    // lo comes before hi and the pair is not checked, so the caller has to make sure that lo is
    // not above hi.
    virtual void vClip (const double* in, double lo, double hi, double* out, unsigned n) const = 0;
    virtual void vClr (float* out, unsigned n) const = 0;
    virtual void vClr (double* out, unsigned n) const = 0;
    virtual void vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const = 0;
    virtual void vDownsample (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m) const = 0;
    virtual void vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const = 0;
    virtual void vDownsample2 (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m) const = 0;
    // The destination comes first here, unlike the inputs-before-outputs order of the other array
    // kernels around it. The pointer decides the overload, so a double constant passed with a
    // float array is rounded to float.
    virtual void vFill (float* out, float x, unsigned n) const = 0;
    virtual void vFill (double* out, double x, unsigned n) const = 0;
    virtual void vFloor (const float* in, float* out, unsigned n) const = 0;
    virtual void vFloor (const double* in, double* out, unsigned n) const = 0;
    virtual void vFrac (const float* in, float* out, unsigned n) const = 0;
    virtual void vFrac (const double* in, double* out, unsigned n) const = 0;
    virtual void vInterpQuad (const float* t, const float* p, float* out, unsigned n) const = 0;
    virtual void vInterpQuad (const double* t, const double* p, double* out, unsigned n) const = 0;

    // 60-65
    virtual void vMax (const float* a, const float* b, float* out, unsigned n) const = 0;
    virtual void vMax (const double* a, const double* b, double* out, unsigned n) const = 0;
    virtual void vMaxMag (const float* a, const float* b, float* out, unsigned n) const = 0;
    virtual void vMaxMag (const double* a, const double* b, double* out, unsigned n) const = 0;
    // n and halve convert into each other silently. Written in the wrong order, a call still
    // compiles: halve true becomes a count of 1, and a nonzero count becomes true. The same holds
    // for vSignSplit and vSortIndex.
    virtual void vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const = 0;
    virtual void vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const = 0;

    // 66-83
    virtual void vMul (const float* a, float* io, unsigned n) const = 0;
    virtual void vMul (const double* a, double* io, unsigned n) const = 0;
    virtual void vMul (const float* a, const float* b, float* out, unsigned n) const = 0;
    virtual void vMul (const double* a, const double* b, double* out, unsigned n) const = 0;
    // 70, 71: a converted to T, times b, truncated toward zero to int.
    virtual void vMul (const int* a, const float* b, int* out, unsigned n) const = 0;
    // Truncation drops the fraction on both sides of zero: 3 times 0.5 gives 1 and -3 times 0.5
    // gives -1. A product outside the int range has no defined conversion in C++, so keep the
    // factors small enough.
    virtual void vMul (const int* a, const double* b, int* out, unsigned n) const = 0;
    virtual void vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const = 0;
    virtual void vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const = 0;
    virtual void vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const = 0;
    virtual void vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const = 0;
    virtual void vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const = 0;
    virtual void vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const = 0;
    virtual void vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const = 0;
    virtual void vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const = 0;
    virtual void vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const = 0;
    virtual void vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const = 0;
    virtual void vNeg (const float* a, float* out, unsigned n) const = 0;
    virtual void vNeg (const double* a, double* out, unsigned n) const = 0;

    // 84, 85: c[0] is the highest power; m is at most 64.
    virtual void vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const = 0;
    // The order of c matters: coefficients 2, 3, 4 stand for 2x^2 + 3x + 4, which is 18 at x = 2.
    // Listed the other way round they would give 4 * 4 + 3 * 2 + 2 = 24.
    virtual void vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const = 0;

    // 86-95
    virtual void vRec (const float* a, float* out, unsigned n) const = 0;
    virtual void vRec (const double* a, double* out, unsigned n) const = 0;
    virtual void vsDiv (const float* a, float s, float* out, unsigned n) const = 0;
    virtual void vsDiv (const double* a, double s, double* out, unsigned n) const = 0;
    virtual void vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const = 0;
    virtual void vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const = 0;
    virtual void vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const = 0;
    // Positions are stored as int while n is unsigned, so an array with more than 2147483648
    // elements has positions that idx cannot hold. idx needs room for n entries.
    virtual void vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const = 0;
    virtual void vSub (const float* a, const float* b, float* out, unsigned n) const = 0;
    virtual void vSub (const double* a, const double* b, double* out, unsigned n) const = 0;

    // 96-101: the int forms wrap modulo 2^32.
    virtual void vsAdd (const float* a, float s, float* out, unsigned n) const = 0;
    virtual void vsAdd (const double* a, double s, double* out, unsigned n) const = 0;
    // With int arrays, a fractional s is converted to int before the call, so 2.9 arrives as 2.
    // Convert the data to float or double first if the fraction matters.
    virtual void vsAdd (const int* a, int s, int* out, unsigned n) const = 0;
    virtual void vsMul (const float* a, float s, float* out, unsigned n) const = 0;
    virtual void vsMul (const double* a, double s, double* out, unsigned n) const = 0;
    // The same conversion is harsher here: a gain of 0.5 arrives as 0 and clears the result. To
    // scale ints by a fraction, use the int vMul forms, which take a floating-point array of
    // factors.
    virtual void vsMul (const int* a, int s, int* out, unsigned n) const = 0;

    // 102-117
    virtual void vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const = 0;
    virtual void vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const = 0;
    virtual void vsMulsAdd (const float* a, float s1, float s2, float* out, unsigned n) const = 0;
    // s1 and s2 are neighbours of the same type, so exchanging them compiles without a warning.
    virtual void vsMulsAdd (const double* a, double s1, double s2, double* out, unsigned n) const = 0;
    virtual void vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n) const = 0;
    // Each scalar follows the array it is listed with, so exchanging a scalar with an array is a
    // compile error, but exchanging s1 and s2 is not.
    virtual void vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n) const = 0;
    virtual void vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const = 0;
    virtual void vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const = 0;
    virtual void vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const = 0;
    virtual void vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const = 0;
    virtual void vSq (float* io, unsigned n) const = 0;
    virtual void vSq (double* io, unsigned n) const = 0;
    virtual void vSq (const float* a, float* out, unsigned n) const = 0;
    virtual void vSq (const double* a, double* out, unsigned n) const = 0;
    // Neither array is const: both hold changed contents afterwards, so read-only data cannot be
    // passed on either side.
    virtual void vSwap (float* a, float* b, unsigned n) const = 0;
    virtual void vSwap (double* a, double* b, unsigned n) const = 0;

    // 118-121: table look-ups at x[i] * scale + offset in a table of L entries.
    virtual void vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const = 0;
    // scale and offset map the input's range to table positions. For inputs from -1 to 1 and a
    // table of 5 entries, scale 2 and offset 2 send -1 to position 0, 1 to position 4, and 0.25 to
    // 2.5, halfway between entries 2 and 3.
    virtual void vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const = 0;
    virtual void vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const = 0;
    // The parameters match those of vTabi, so a caller can switch between the two look-ups by
    // changing the name alone.
    virtual void vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const = 0;

    // 122-131
    virtual void vThreshold (const float* in, float t, float* out, unsigned n) const = 0;
    virtual void vThreshold (const double* in, double t, double* out, unsigned n) const = 0;
    virtual void vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const = 0;
    // t comes before k, and both are plain scalars of one type, so a reversed pair is not caught
    // by the compiler.
    virtual void vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const = 0;
    virtual void vSignedThreshold (const float* in, float t, float* out, unsigned n) const = 0;
    virtual void vSignedThreshold (const double* in, double t, double* out, unsigned n) const = 0;
    virtual void vTri (const float* in, float amp, float freq, float* out, unsigned n) const = 0;
    virtual void vTri (const double* in, double amp, double freq, double* out, unsigned n) const = 0;
    virtual void vTriNorm (const float* in, float* out, unsigned n) const = 0;
    virtual void vTriNorm (const double* in, double* out, unsigned n) const = 0;

    // 132-145: complex arithmetic, interleaved and split.
    virtual void zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) const = 0;
    virtual void zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n) const = 0;
    virtual void zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const = 0;
    virtual void zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const = 0;
    virtual void zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const = 0;
    virtual void zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const = 0;
    // In this in-place form the destination is the first argument, whereas the in-place vAdd and
    // vMul take it last. If both structs are non-const, a call with the two reversed compiles and
    // overwrites the wrong operand.
    virtual void zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const = 0;
    virtual void zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const = 0;
    virtual void zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const = 0;
    virtual void zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const = 0;
    // io must hold valid values before the call. To start a running total, clear ioRe and ioIm
    // first with one vClr call each, since vClr takes a single scalar array.
    virtual void zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const = 0;
    virtual void zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const = 0;
    virtual void zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm,
                            float* o1Re, float* o1Im, float* o2Re, float* o2Im, unsigned n) const = 0;
    // Real and imaginary pointers alternate through the list, a, b and c first and then the two
    // outputs. With ten pointers in two type groups, a misplaced one within its group compiles, so
    // check calls pair by pair.
    virtual void zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                            double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const = 0;

    // 146: defined in a baseline translation unit so the vtable is emitted there.
    virtual ~TWKSIMD();

    // 147: two one-section double cascades side by side, x through coefX and
    // stateX, y through coefY and stateY (6 coefficients, a0 unread, and 2
    // state values each): each array and state ends as a one-section
    // vBiquadProcess call would leave it, and the two recursions, each a
    // chain of dependent steps, share one vector instead of following each
    // other. The arrays must not overlap.
    virtual void vBiquadProcess2 (double* x, double* y, unsigned n, const double* coefX, double* stateX,
                                  const double* coefY, double* stateY) const = 0;
};
