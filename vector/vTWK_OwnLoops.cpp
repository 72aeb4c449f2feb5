/*
 * Vector operations that need more than one kernel call: tests on whole arrays, running maxima, a
 * circular shift, packed complex multiply-adds, range-mapped table look-ups and a squared filter
 * response. The float and double overloads share templates in the unnamed namespace. Some of these
 * are complete loops, while others prepare arguments, call the kernel object vTWK_simd and then
 * correct its result. No state is kept here beyond that shared kernel object, which must be in
 * place before a function that uses it is called.
 */
#include "vector/vTWK_OwnLoops.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"
#include "vector/vTWK_Composite.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
// Compares by value and stops at the first miss. −0.0 counts as zero, a NaN does not, and an empty
// array gives true.
template <typename T>
bool isZero (const T* x, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        if (! (x[i] == T (0)))
            return false;
    return true;
}

// Equality is that of the values, not of the bits: +0.0 matches −0.0, while a NaN matches nothing,
// so an array holding one is not even equal to itself. Empty arrays are equal.
template <typename T>
bool equals (const T* a, const T* b, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        if (! (a[i] == b[i]))
            return false;
    return true;
}

template <typename T>
bool containsNaN (const T* x, unsigned n)
{
    // NaN is the one value that differs from itself. The test depends on IEEE comparisons; a build
    // option that lets the compiler assume there are no NaNs may reduce it to false.
    for (unsigned i = 0; i < n; ++i)
        if (x[i] != x[i])
            return true;
    return false;
}

struct Identity
{
    template <typename T>
    T operator() (T v) const { return v; }
};

struct Magnitude
{
    template <typename T>
    T operator() (T v) const { return std::fabs (v); }
};

// The running value is always the previous output element, and x[i] is read
// before y[i] is written, so y may be x.
template <typename T, typename Map>
void runningMax (const T* x, T* y, unsigned n, bool reverse, Map map)
{
    // Without this return, n − 1 would wrap to 4294967295 in the reverse branch, and the forward
    // branch would touch element 0 of an empty array.
    if (n == 0)
        return;

    if (! reverse)
    {
        y[0] = map (x[0]);
        for (unsigned i = 1; i < n; ++i)
        {
            const T v = map (x[i]);
            // For 1, 3, 2 the output is 1, 3, 3 forward and 3, 3, 2 in reverse. A NaN after the
            // start loses the comparison and is skipped, but a NaN in the starting element stays
            // to the end, since nothing compares greater than it.
            y[i] = v > y[i - 1] ? v : y[i - 1];
        }
        return;
    }

    y[n - 1] = map (x[n - 1]);
    // The test comes before the decrement, so the body sees n − 2 down to 0 and i never wraps
    // inside it. With n = 1 the body does not run.
    for (unsigned i = n - 1; i-- > 0;)
    {
        const T v = map (x[i]);
        y[i] = v > y[i + 1] ? v : y[i + 1];
    }
}

// Written without branches so that the compiler turns both loops into vector
// passes (behind its own overlap test); the results are the same either way.
template <typename T>
void undenormalize (const T* x, T* y, unsigned n)
{
    // For floating-point types min() is the smallest positive normal number, not the most negative
    // value.
    const T smallestNormal = std::numeric_limits<T>::min();
    for (unsigned i = 0; i < n; ++i)
    {
        const T v = x[i];
        // The smallest normal number itself is kept. −0.0 comes out as +0.0, and NaN and the
        // infinities pass through because the comparison is false for them.
        y[i] = std::fabs (v) < smallestNormal ? T (0) : v;
    }
}

template <typename T>
void sMin (const T* x, T s, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
    {
        const T v = x[i];
        // When the comparison is false the result is s, so a NaN in x is replaced by s.
        out[i] = v < s ? v : s;
    }
}

// The kernel multiplies element 0 as a complex number; in the packed layout it
// holds two real numbers. Adding aIm × bIm back into the real part leaves
// aRe × bRe there, and the imaginary part is rebuilt from its old value. The
// order of these operations fixes the rounding of element 0.
template <typename T>
void zvMulAdd (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned n, bool packed)
{
    if (! packed)
    {
        vTWK_simd->zvMulAdd (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
        return;
    }
    if (n == 0)
        return;

    // p and q must be taken before the kernel call, which overwrites ioIm[0]. With a = (2, 3), b =
    // (5, 7) and io = (1, 1), p is 21 and q is 22. The kernel leaves −10 in the real part, adding
    // 21 gives 11 = 1 + 2 × 5, and the imaginary part becomes 22 = 1 + 3 × 7.
    const T p = aIm[0] * bIm[0];
    const T q = ioIm[0] + p;
    vTWK_simd->zvMulAdd (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
    ioRe[0] = p + ioRe[0];
    ioIm[0] = q;
}

template <typename T>
void zvMulAdd2 (const T* aRe, const T* aIm, const T* bRe, const T* bIm, const T* cRe, const T* cIm,
                T* o1Re, T* o1Im, T* o2Re, T* o2Im, unsigned n, bool packed)
{
    if (! packed)
    {
        vTWK_simd->zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
        return;
    }
    if (n == 0)
        return;

    // The same correction as in zvMulAdd, done twice: o1 gathers a × c and o2 gathers b × c, with
    // c the shared factor. Here the locals a and b are the products of the imaginary parts, and c
    // and d the finished imaginary results, saved before the kernel changes o1Im[0] and o2Im[0].
    const T a = aIm[0] * cIm[0];
    const T b = cIm[0] * bIm[0];
    const T c = o1Im[0] + a;
    const T d = o2Im[0] + b;
    vTWK_simd->zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
    o1Re[0] = a + o1Re[0];
    o1Im[0] = c;
    o2Re[0] = b + o2Re[0];
    o2Im[0] = d;
}

// The scale and offset that map input.min onto position.min and input.max
// onto position.max; the offset is one fused multiply-add.
template <typename T>
struct PositionMap
{
    // Mapping −1..1 onto 0..256 gives scale = 256 / 2 = 128 and offset = −1 × −128 + 0 = 128, so
    // an input of 0 lands on 128 and an input of 1 on 256. input.min and input.max must differ,
    // because their difference is the divisor.
    PositionMap (TWKRange<T> input, TWKRange<T> position)
        : scale ((position.max - position.min) / (input.max - input.min)),
          offset (std::fma (input.min, -scale, position.min))
    {
    }

    // scale has to stay declared before offset: members are initialised in declaration order, and
    // the offset is computed from the scale.
    T scale;
    T offset;
};

template <typename T>
void linkwitzRileyResp (T cutoff, T order, bool highPass, const T* f, T* out, unsigned n)
{
    // A Linkwitz-Riley filter is two equal Butterworth filters of half the order in series, so its
    // magnitude is the square of theirs. Order 4 asks for a Butterworth of order 2, whose 1/√2 at
    // the cutoff becomes 0.5. The halved order is passed on unrounded: 3 becomes 1.5.
    vTWK_vButterworthResp (cutoff, order * T (0.5), highPass, f, out, n);
    vTWK_simd->vSq (out, n);
}
} // namespace

//==============================================================================
// Predicates

bool vTWK_isZero (const float* x, unsigned n) { return isZero (x, n); }
bool vTWK_isZero (const double* x, unsigned n) { return isZero (x, n); }
bool vTWK_equals (const float* a, const float* b, unsigned n) { return equals (a, b, n); }
bool vTWK_equals (const double* a, const double* b, unsigned n) { return equals (a, b, n); }
bool vTWK_containsNaN (const float* x, unsigned n) { return containsNaN (x, n); }
bool vTWK_containsNaN (const double* x, unsigned n) { return containsNaN (x, n); }

//==============================================================================
// Running maxima

void vTWK_vRunningMax (const float* x, float* y, unsigned n, bool reverse) { runningMax (x, y, n, reverse, Identity()); }
void vTWK_vRunningMax (const double* x, double* y, unsigned n, bool reverse) { runningMax (x, y, n, reverse, Identity()); }
void vTWK_vRunningMaxMag (const float* x, float* y, unsigned n, bool reverse) { runningMax (x, y, n, reverse, Magnitude()); }
void vTWK_vRunningMaxMag (const double* x, double* y, unsigned n, bool reverse) { runningMax (x, y, n, reverse, Magnitude()); }

//==============================================================================

void vTWK_vUndenormalize (const float* x, float* y, unsigned n) { undenormalize (x, y, n); }
void vTWK_vUndenormalize (const double* x, double* y, unsigned n) { undenormalize (x, y, n); }

template <typename T>
void vTWK_vCircShift (const T* src, unsigned shift, T* dst, unsigned n)
{
    // Only arrays with the same start are detected; the caller must rule out partial overlap,
    // which memcpy does not permit. The check comes before the one on the length, so equal
    // pointers throw even when n is 0.
    if (src == dst)
        throw std::runtime_error ("Overlapping arrays in vTWK_vCircShift");

    // Kept as it has always behaved: a shift of a whole turn or more is not
    // reduced modulo n; dst keeps what it held.
    if (n <= shift)
        return;

    // The return above keeps this difference from wrapping. For n = 5 and shift = 2, three
    // elements stay in one piece: a b c d e becomes d e a b c, the last two moving to the front.
    const unsigned numStaying = n - shift;
    std::memcpy (dst + shift, src, static_cast<std::size_t> (numStaying) * sizeof (T));
    std::memcpy (dst, src + numStaying, static_cast<std::size_t> (shift) * sizeof (T));
}

// The template body is visible only in this source file, so these two instantiations are what
// callers elsewhere link against.
template void vTWK_vCircShift<float> (const float*, unsigned, float*, unsigned);
template void vTWK_vCircShift<double> (const double*, unsigned, double*, unsigned);

void vTWK_vsMin (const float* x, float s, float* out, unsigned n) { sMin (x, s, out, n); }
void vTWK_vsMin (const double* x, double s, double* out, unsigned n) { sMin (x, s, out, n); }

//==============================================================================
// Complex multiply-adds

void vTWK_zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n, bool packed)
{
    zvMulAdd (aRe, aIm, bRe, bIm, ioRe, ioIm, n, packed);
}

void vTWK_zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n, bool packed)
{
    zvMulAdd (aRe, aIm, bRe, bIm, ioRe, ioIm, n, packed);
}

void vTWK_zvMulAdd (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, TWKSplitComplex<float>* io, unsigned n, bool packed)
{
    // The records are read only for their pointers; the results go into the arrays that io points
    // to.
    zvMulAdd<float> (a->realp, a->imagp, b->realp, b->imagp, io->realp, io->imagp, n, packed);
}

void vTWK_zvMulAdd (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, TWKSplitComplex<double>* io, unsigned n, bool packed)
{
    zvMulAdd<double> (a->realp, a->imagp, b->realp, b->imagp, io->realp, io->imagp, n, packed);
}

void vTWK_zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm,
                     float* o1Re, float* o1Im, float* o2Re, float* o2Im, unsigned n, bool packed)
{
    zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n, packed);
}

void vTWK_zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                     double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n, bool packed)
{
    zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n, packed);
}

//==============================================================================
// Range-mapped table look-ups

void vTWK_vTabi (const double* a, TWKRange<double> input, TWKRange<double> position, const double* table, unsigned length, double* out, unsigned n)
{
    // The map is worked out once per call, leaving the kernel one scale and one offset to apply to
    // the whole array.
    const PositionMap<double> map (input, position);
    vTWK_simd->vTabi (a, map.scale, map.offset, table, length, out, n);
}

void vTWK_vTabiExtrp (const float* a, TWKRange<float> input, TWKRange<float> position, const float* table, unsigned length, float* out, unsigned n)
{
    const PositionMap<float> map (input, position);
    vTWK_simd->vTabiExtrp (a, map.scale, map.offset, table, length, out, n);
}

void vTWK_vTabiExtrp (const double* a, TWKRange<double> input, TWKRange<double> position, const double* table, unsigned length, double* out, unsigned n)
{
    const PositionMap<double> map (input, position);
    vTWK_simd->vTabiExtrp (a, map.scale, map.offset, table, length, out, n);
}

//==============================================================================

void vTWK_vLinkwitzRileyResp (float cutoff, float order, bool highPass, const float* f, float* out, unsigned n)
{
    linkwitzRileyResp (cutoff, order, highPass, f, out, n);
}

void vTWK_vLinkwitzRileyResp (double cutoff, double order, bool highPass, const double* f, double* out, unsigned n)
{
    linkwitzRileyResp (cutoff, order, highPass, f, out, n);
}
