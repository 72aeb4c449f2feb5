/*
 * Turns calls on a TWKSIMD object into a table of named entries with one common signature, so a
 * single loop can run them on different kernel classes. kernelSlotCalls builds the table for an
 * element type. An entry's lambda picks its operands from a KernelArrays, which is where results
 * land too. The caller allocates lengthFor (n) elements per array, fills in[0] with
 * drawKernelInput under the entry's input rule, then sets n and the pointers before calling run.
 * The lambdas hold no state, so whatever a call depends on is in the kernel object and the
 * KernelArrays.
 */
#pragma once

// Header-only, so a one-off comparison program can use it without the test
// library.

#include "vector/kernels/TWKSIMD.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

/** The arrays and scalars one kernel call works on. Every array is far longer
    than any call reads or writes (4n + 64 elements), so one set serves every
    kernel: decimators, convolutions and interleaved complex arrays included.
    The caller fills them, runs the call on two kernel objects with equal
    copies, and compares everything: what a kernel leaves alone compares equal
    too. */
template <typename T>
struct KernelArrays
{
    // The counts follow the widest entry, zvMulAdd2, which alone uses in[4], in[5], out[2] and
    // out[3].
    static constexpr unsigned numInputs = 6, numOutputs = 4;
    // For n = 10 this gives 104 elements, while an interleaved complex array needs 20. The
    // constant part matters at small n: with n = 0 there are still 64 elements, just enough for
    // the coefficients handed to the 64-coefficient vPoly.
    static unsigned lengthFor (unsigned n) { return 4 * n + 64; }

    // Count passed to the kernels. The interleaved complex entries count pairs, so they cover 2n
    // values of T.
    unsigned n = 0;
    // Borrowed pointers, null until the caller sets them; nothing here allocates or frees.
    T* in[numInputs] {};
    T* out[numOutputs] {};
    int* ints = nullptr;  // integer input
    // Receives the sort order of vSortIndex and the results of the integer kernels.
    int* index = nullptr; // integer output
    // vClip takes t and then s as its bounds, so t must stay below s. s is also the divisor of
    // vsDiv and must not be zero. Both values are exact in binary, hence equal in float and
    // double.
    T s = T (0.75), t = T (-0.25);
    // Written by the getIsAligned and getNumParallel entries alone; after other calls it keeps its
    // old value. Alignment is a property of the address, so copies being compared need the same
    // offset from a vector boundary.
    long query = 0; // what a query kernel returned
};

/** What a kernel's first input must hold for the call to stay inside its
    contract. */
enum class KernelInput
{
    anyValues,   // random values with NaNs, infinities, signed zeros, denormals
    positions,   // in[0]: quadratic interpolation positions inside a 32-entry table (or NaN, ±inf)
    orderedKeys  // in[0]: repeated values and no NaN, for the index sort
};

template <typename T>
struct KernelCall
{
    const char* name;
    // Governs in[0] alone.
    KernelInput input;
    // A plain function pointer, so an entry's lambda cannot capture; any further parameter has to
    // be a literal or a field of KernelArrays.
    void (*run) (const TWKSIMD&, KernelArrays<T>&);
};

/** One call per kernel slot of element type T (the queries, the integer
    kernels of the float half, the in-place forms, and each convolution
    stride and decimation form). */
template <typename T>
std::vector<KernelCall<T>> kernelSlotCalls()
{
    using A = KernelArrays<T>;
    using K = TWKSIMD;
    using C = TWKComplex<T>;
    using S = TWKSplitComplex<T>;
    constexpr KernelInput any = KernelInput::anyValues;
    // Fixed counts in the entries must fit lengthFor (0) = 64 elements. The stride 3 convolution,
    // for example, steps through 9 coefficients and reaches index 8 * 3 = 24. The stride -1 form
    // starts at in[1] + 12 because its 13 coefficients are read downwards, ending at in[1][0].
    // Several entries read out as well as write it (vSwap, "vSq in place", "vSumDiff in place"),
    // so the output arrays need defined values before the call, the same in both copies.
    std::vector<KernelCall<T>> calls {
        { "vBiquadProcess 1 stage", any, [] (const K& k, A& a) { k.vBiquadProcess (a.out[0], a.n, a.in[1], a.out[1], 1); } },
        { "vBiquadProcess 3 stages", any, [] (const K& k, A& a) { k.vBiquadProcess (a.out[0], a.n, a.in[1], a.out[1], 3); } },
        { "getIsAligned", any, [] (const K& k, A& a) { a.query = k.getIsAligned (static_cast<const T*> (a.in[0])); } },
        { "getNumParallel", any, [] (const K& k, A& a) { a.query = k.getNumParallel (static_cast<const T*> (a.in[0])); } },
        { "mean", any, [] (const K& k, A& a) { k.mean (a.in[0], a.out[0], a.n); } },
        { "meanSq", any, [] (const K& k, A& a) { k.meanSq (a.in[0], a.out[0], a.n); } },
        { "sumSq", any, [] (const K& k, A& a) { k.sumSq (a.in[0], a.out[0], a.n); } },
        { "svDiv", any, [] (const K& k, A& a) { k.svDiv (a.s, a.in[0], a.out[0], a.n); } },
        { "vAbs", any, [] (const K& k, A& a) { k.vAbs (a.in[0], a.out[0], a.n); } },
        { "vAdd in place", any, [] (const K& k, A& a) { k.vAdd (a.in[0], a.out[0], a.n); } },
        { "vAdd", any, [] (const K& k, A& a) { k.vAdd (a.in[0], a.in[1], a.out[0], a.n); } },
        { "vAddMul", any, [] (const K& k, A& a) { k.vAddMul (a.in[0], a.in[1], a.in[2], a.out[0], a.n); } },
        { "vComplexToReal", any, [] (const K& k, A& a) { k.vComplexToReal (static_cast<const T*> (a.in[0]), a.out[0], a.out[1], a.n); } },
        { "vComplexToReal TWKComplex", any, [] (const K& k, A& a) { k.vComplexToReal (reinterpret_cast<const C*> (a.in[0]), a.out[0], a.out[1], a.n); } },
        { "vConv stride 1", any, [] (const K& k, A& a) { k.vConv (a.in[0], 1, a.in[1], 1, a.out[0], 1, a.n, 13); } },
        { "vConv stride -1", any, [] (const K& k, A& a) { k.vConv (a.in[0], 1, a.in[1] + 12, -1, a.out[0], 1, a.n, 13); } },
        { "vConv stride 3", any, [] (const K& k, A& a) { k.vConv (a.in[0], 1, a.in[1], 3, a.out[0], 1, a.n, 9); } },
        { "vCopySign", any, [] (const K& k, A& a) { k.vCopySign (a.in[0], a.in[1], a.out[0], a.n); } },
        { "vCrossfade", any, [] (const K& k, A& a) { k.vCrossfade (a.in[0], a.in[1], a.in[2], a.out[0], a.n); } },
        { "vDiv", any, [] (const K& k, A& a) { k.vDiv (a.in[0], a.in[1], a.out[0], a.n); } },
        { "dotProduct", any, [] (const K& k, A& a) { k.dotProduct (a.in[0], a.in[1], a.out[0], a.n); } },
        { "dotProduct2", any, [] (const K& k, A& a) { k.dotProduct2 (a.in[0], a.in[1], a.in[2], a.out[0], a.out[1], a.n); } },
        { "vClip", any, [] (const K& k, A& a) { k.vClip (a.in[0], a.t, a.s, a.out[0], a.n); } },
        { "vClr", any, [] (const K& k, A& a) { k.vClr (a.out[0], a.n); } },
        { "vDownsample", any, [] (const K& k, A& a) { k.vDownsample (a.in[0], 2, a.in[1], 11, a.out[0], a.n); } },
        { "vDownsample2", any, [] (const K& k, A& a) { k.vDownsample2 (a.in[0], a.in[2], 3, a.in[1], 9, a.out[0], a.out[1], a.n); } },
        { "vFill", any, [] (const K& k, A& a) { k.vFill (a.out[0], a.s, a.n); } },
        { "vFloor", any, [] (const K& k, A& a) { k.vFloor (a.in[0], a.out[0], a.n); } },
        { "vFrac", any, [] (const K& k, A& a) { k.vFrac (a.in[0], a.out[0], a.n); } },
        { "vInterpQuad", KernelInput::positions, [] (const K& k, A& a) { k.vInterpQuad (a.in[1], a.in[0], a.out[0], a.n); } },
        { "vMax", any, [] (const K& k, A& a) { k.vMax (a.in[0], a.in[1], a.out[0], a.n); } },
        { "vMaxMag", any, [] (const K& k, A& a) { k.vMaxMag (a.in[0], a.in[1], a.out[0], a.n); } },
        { "vSumDiff", any, [] (const K& k, A& a) { k.vSumDiff (a.in[0], a.in[1], a.out[0], a.out[1], a.n, false); } },
        { "vSumDiff halved", any, [] (const K& k, A& a) { k.vSumDiff (a.in[0], a.in[1], a.out[0], a.out[1], a.n, true); } },
        { "vSumDiff in place", any, [] (const K& k, A& a) { k.vSumDiff (a.out[0], a.out[1], a.out[0], a.out[1], a.n, true); } },
        { "vMul in place", any, [] (const K& k, A& a) { k.vMul (a.in[0], a.out[0], a.n); } },
        { "vMul", any, [] (const K& k, A& a) { k.vMul (a.in[0], a.in[1], a.out[0], a.n); } },
        { "vMul integer by real", any, [] (const K& k, A& a) { k.vMul (a.ints, a.in[0], a.index, a.n); } },
        { "vMulAdd", any, [] (const K& k, A& a) { k.vMulAdd (a.in[0], a.in[1], a.in[2], a.out[0], a.n); } },
        { "vMulMul", any, [] (const K& k, A& a) { k.vMulMul (a.in[0], a.in[1], a.in[2], a.out[0], a.n); } },
        { "vMulMulAdd", any, [] (const K& k, A& a) { k.vMulMulAdd (a.in[0], a.in[1], a.in[2], a.in[3], a.out[0], a.n); } },
        { "vMulMulSub", any, [] (const K& k, A& a) { k.vMulMulSub (a.in[0], a.in[1], a.in[2], a.in[3], a.out[0], a.n); } },
        { "vMulSub", any, [] (const K& k, A& a) { k.vMulSub (a.in[0], a.in[1], a.in[2], a.out[0], a.n); } },
        { "vNeg", any, [] (const K& k, A& a) { k.vNeg (a.in[0], a.out[0], a.n); } },
        { "vPoly 7 coefficients", any, [] (const K& k, A& a) { k.vPoly (a.in[0], a.in[1], 7, a.out[0], a.n); } },
        { "vPoly 64 coefficients", any, [] (const K& k, A& a) { k.vPoly (a.in[0], a.in[1], 64, a.out[0], a.n); } },
        { "vRec", any, [] (const K& k, A& a) { k.vRec (a.in[0], a.out[0], a.n); } },
        { "vsDiv", any, [] (const K& k, A& a) { k.vsDiv (a.in[0], a.s, a.out[0], a.n); } },
        { "vSignSplit", any, [] (const K& k, A& a) { k.vSignSplit (a.in[0], a.out[0], a.out[1], a.n, false); } },
        { "vSignSplit negated", any, [] (const K& k, A& a) { k.vSignSplit (a.in[0], a.out[0], a.out[1], a.n, true); } },
        { "vSortIndex ascending", KernelInput::orderedKeys, [] (const K& k, A& a) { k.vSortIndex (a.in[0], a.index, a.n, true); } },
        { "vSortIndex descending", KernelInput::orderedKeys, [] (const K& k, A& a) { k.vSortIndex (a.in[0], a.index, a.n, false); } },
        { "vSub", any, [] (const K& k, A& a) { k.vSub (a.in[0], a.in[1], a.out[0], a.n); } },
        { "vsAdd", any, [] (const K& k, A& a) { k.vsAdd (a.in[0], a.s, a.out[0], a.n); } },
        { "vsMul", any, [] (const K& k, A& a) { k.vsMul (a.in[0], a.s, a.out[0], a.n); } },
        { "vsMulAdd", any, [] (const K& k, A& a) { k.vsMulAdd (a.in[0], a.s, a.in[1], a.out[0], a.n); } },
        { "vsMulsAdd", any, [] (const K& k, A& a) { k.vsMulsAdd (a.in[0], a.s, a.t, a.out[0], a.n); } },
        { "vsMulsMulAdd", any, [] (const K& k, A& a) { k.vsMulsMulAdd (a.in[0], a.s, a.in[1], a.t, a.out[0], a.n); } },
        { "vSubMul", any, [] (const K& k, A& a) { k.vSubMul (a.in[0], a.in[1], a.in[2], a.out[0], a.n); } },
        { "vSubsMul", any, [] (const K& k, A& a) { k.vSubsMul (a.in[0], a.in[1], a.s, a.out[0], a.n); } },
        { "vSq in place", any, [] (const K& k, A& a) { k.vSq (a.out[0], a.n); } },
        { "vSq", any, [] (const K& k, A& a) { k.vSq (a.in[0], a.out[0], a.n); } },
        { "vSwap", any, [] (const K& k, A& a) { k.vSwap (a.out[0], a.out[1], a.n); } },
        { "vTabi", any, [] (const K& k, A& a) { k.vTabi (a.in[0], T (12), T (9), a.in[1], 25, a.out[0], a.n); } },
        { "vTabiExtrp", any, [] (const K& k, A& a) { k.vTabiExtrp (a.in[0], T (12), T (9), a.in[1], 25, a.out[0], a.n); } },
        { "vThreshold", any, [] (const K& k, A& a) { k.vThreshold (a.in[0], a.t, a.out[0], a.n); } },
        { "vThreshSignedConst", any, [] (const K& k, A& a) { k.vThreshSignedConst (a.in[0], a.t, a.s, a.out[0], a.n); } },
        { "vSignedThreshold", any, [] (const K& k, A& a) { k.vSignedThreshold (a.in[0], a.s, a.out[0], a.n); } },
        { "vTri", any, [] (const K& k, A& a) { k.vTri (a.in[0], a.s, T (3.3), a.out[0], a.n); } },
        { "vTriNorm", any, [] (const K& k, A& a) { k.vTriNorm (a.in[0], a.out[0], a.n); } },
        { "zvAdd", any, [] (const K& k, A& a) { k.zvAdd (a.in[0], a.in[1], a.in[2], a.in[3], a.out[0], a.out[1], a.n); } },
        { "zvMul interleaved", any, [] (const K& k, A& a) { k.zvMul (reinterpret_cast<const C*> (a.in[0]), reinterpret_cast<const C*> (a.in[1]), reinterpret_cast<C*> (a.out[0]), a.n); } },
        { "zvMul split", any, [] (const K& k, A& a) {
              // The const covers the pair of pointers, not the elements, so the kernel can still
              // write its product through z.
              const S x { a.in[0], a.in[1] }, y { a.in[2], a.in[3] }, z { a.out[0], a.out[1] };
              k.zvMul (&x, &y, &z, a.n);
          } },
        { "zvMul split in place", any, [] (const K& k, A& a) {
              // The operand that gets overwritten is laid over out, not in, so the inputs stay
              // intact and the result is found where the other entries leave theirs.
              S x { a.out[0], a.out[1] };
              const S y { a.in[2], a.in[3] };
              k.zvMul (&x, &y, a.n);
          } },
        { "zvMulAdd interleaved", any, [] (const K& k, A& a) { k.zvMulAdd (reinterpret_cast<const C*> (a.in[0]), reinterpret_cast<const C*> (a.in[1]), reinterpret_cast<C*> (a.out[0]), a.n); } },
        { "zvMulAdd split", any, [] (const K& k, A& a) { k.zvMulAdd (a.in[0], a.in[1], a.in[2], a.in[3], a.out[0], a.out[1], a.n); } },
        { "zvMulAdd2", any, [] (const K& k, A& a) { k.zvMulAdd2 (a.in[0], a.in[1], a.in[2], a.in[3], a.in[4], a.in[5], a.out[0], a.out[1], a.out[2], a.out[3], a.n); } },
    };
    // These calls work on int arrays whatever T is, so listing them for float alone avoids running
    // them twice. "vMul integer by real" stays in the common list because its second factor has
    // type T.
    if constexpr (std::is_same<T, float>::value)
    {
        // The integer kernels live in the float half of the interface.
        calls.push_back ({ "vsAdd integer", any, [] (const K& k, A& a) { k.vsAdd (a.ints, 7, a.index, a.n); } });
        calls.push_back ({ "vsMul integer", any, [] (const K& k, A& a) { k.vsMul (a.ints, -3, a.index, a.n); } });
    }
    return calls;
}

/** The values a kernel input is drawn from: mostly uniform in [-2, 2), with
    about one element in eight a special value (NaN of either sign, infinity,
    signed zero, denormal, the largest finite value). */
template <typename T>
T drawKernelInput (std::mt19937& random, KernelInput input)
{
    using Limits = std::numeric_limits<T>;
    std::uniform_real_distribution<T> uniform (T (-2), T (2));
    std::uniform_int_distribution<int> pick (0, 79);
    // Drawn before the switch for every kind of input, even orderedKeys, which ignores it. Moving
    // it would change the values a given seed produces.
    const int p = pick (random);
    switch (input)
    {
        case KernelInput::positions:
        {
            // Three of the 80 picks give a non-finite position.
            if (p == 0)
                return Limits::quiet_NaN();
            if (p == 1)
                return Limits::infinity();
            if (p == 2)
                return -Limits::infinity();
            // Below 30, a position such as 29.9 truncates to 29, and the two entries after it, 30
            // and 31, are the last of the 32-entry table.
            return std::uniform_real_distribution<T> (T (0), T (30)) (random);
        }
        case KernelInput::orderedKeys:
            // Scaling by 4 and truncating leaves few distinct quarter steps, so ties are frequent:
            // 0.6 becomes 2.4, then 2, then 0.5, and 0.7 ends at 0.5 too. Quarters are exact in
            // binary, so tied keys are truly equal. Passing through int also rules out negative
            // zero.
            return T (static_cast<int> (uniform (random) * T (4))) / T (4);
        case KernelInput::anyValues:
            break;
    }
    // Limits::min() is the smallest normal value, so a third of it is a denormal, here a negative
    // one.
    const T specials[] = { Limits::quiet_NaN(), -Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(), T (0), -T (0),
                           Limits::denorm_min(), -Limits::min() / T (3), Limits::max(), Limits::min() };
    // The bound equals the number of specials and p indexes them directly, so both change
    // together; 10 of 80 picks make the one in eight.
    if (p < 10)
        return specials[p];
    return uniform (random);
}
