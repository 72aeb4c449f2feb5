/*
 * Turns vForce, vDSP and vTWK_simd kernel operations into longer array computations. The public
 * float and double overloads mostly hand over to one template, which reaches the Accelerate call
 * of its precision through Precision<T>. A typical chain writes its first step into the output and
 * then works in place there, so it needs no scratch memory; the price is that an input read again
 * after that first step must not share the output's array. vTWK_simd is dereferenced without a
 * test, so it has to point at a kernel set before the first call. Results travel through the
 * output pointers, and a few chains also overwrite their inputs.
 */
#include "vector/vTWK_Composite.h"

#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vForce.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"
#include "vector/vTWK_Memory.h"

#include <cmath>

namespace
{
/** The constants and the Accelerate operations of one precision. The float
    constants are the floats nearest to the values, not the double values
    rounded later: each chain multiplies in its own precision. */
template <typename T>
struct Precision;

// Gives the two Accelerate libraries one calling style: strides are fixed at 1, vForce keeps its
// count by pointer and vDSP its count by value. The double specialization has to offer the same
// member names and argument orders, since the templates below are compiled against both.
template <>
struct Precision<float>
{
    // An amplitude of 10 has ln 10 = 2.302585, and 2.302585 × 8.685889 = 20 dB.
    static constexpr float ampToDecibels = 8.68588924407959f;      // 20 / ln 10
    static constexpr float decibelsToAmp = 0.115129254758358f;     // ln 10 / 20
    static constexpr float ln2 = 0.6931471824645996f;
    static constexpr float pi = 3.1415927410125732f;
    static constexpr float twoPi = 6.2831854820251465f;

    static float log (float x) { return std::log (x); }

    static void exp (float* y, const float* x, const int* n) { vvexpf (y, x, n); }
    static void ln (float* y, const float* x, const int* n) { vvlogf (y, x, n); }
    // vForce expects the exponents before the bases, so exponent 3 and base 2 give 8; swapped,
    // they would give 9.
    static void pow (float* z, const float* exponents, const float* bases, const int* n) { vvpowf (z, exponents, bases, n); }
    static void rsqrt (float* y, const float* x, const int* n) { vvrsqrtf (y, x, n); }
    static void sin (float* y, const float* x, const int* n) { vvsinf (y, x, n); }
    static void cos (float* y, const float* x, const int* n) { vvcosf (y, x, n); }
    // The sine array comes first. Callers therefore pass the imaginary part before the real part.
    static void sincos (float* s, float* c, const float* x, const int* n) { vvsincosf (s, c, x, n); }
    static void atan2 (float* z, const float* y, const float* x, const int* n) { vvatan2f (z, y, x, n); }
    static void nint (float* y, const float* x, const int* n) { vvnintf (y, x, n); }
    static void copysign (float* z, const float* m, const float* s, const int* n) { vvcopysignf (z, m, s, n); }

    static void vsdiv (const float* a, const float* d, float* c, vDSP_Length n) { vDSP_vsdiv (a, 1, d, c, 1, n); }
    static void vsmsa (const float* a, const float* m, const float* s, float* c, vDSP_Length n) { vDSP_vsmsa (a, 1, m, s, c, 1, n); }
    // The fraction is what remains after truncation towards zero, so it keeps the sign of the
    // input: 1.25 gives 0.25 and −1.25 gives −0.25. The wrapping chains inherit their sign
    // behaviour from this.
    static void vfrac (const float* a, float* c, vDSP_Length n) { vDSP_vfrac (a, 1, c, 1, n); }
    // vDSP_vdiv takes the divisor as its first array, the reverse of how a division is written;
    // the parameter names here keep that visible.
    static void vdiv (const float* divisor, const float* a, float* c, vDSP_Length n) { vDSP_vdiv (divisor, 1, a, 1, c, 1, n); }
    static void vabs (const float* a, float* c, vDSP_Length n) { vDSP_vabs (a, 1, c, 1, n); }
    static void vneg (const float* a, float* c, vDSP_Length n) { vDSP_vneg (a, 1, c, 1, n); }
    // Computes a × b − d in one pass.
    static void vmsb (const float* a, const float* b, const float* d, float* c, vDSP_Length n) { vDSP_vmsb (a, 1, b, 1, d, 1, c, 1, n); }
    static void vdist (const float* a, const float* b, float* c, vDSP_Length n) { vDSP_vdist (a, 1, b, 1, c, 1, n); }
    // Yields the larger of a[i] and the threshold, so values below *t are raised to *t.
    static void vthr (const float* a, const float* t, float* c, vDSP_Length n) { vDSP_vthr (a, 1, t, c, 1, n); }
    // The sum starts from a[1]: c[0] is set to 0 and a[0] is never added. rsumMod is built around
    // this.
    static void vrsum (const float* a, const float* s, float* c, vDSP_Length n) { vDSP_vrsum (a, 1, s, c, 1, n); }
    // The denormalized form peaks at 1, which is why the template hann doubles it for the other
    // type.
    static void hann (float* c, vDSP_Length n) { vDSP_hann_window (c, n, vDSP_HANN_DENORM); }
};

// The double counterpart: vDSP names gain a D suffix while vForce names lose their f. A member
// added to one specialization and used by a template is needed in the other as well.
template <>
struct Precision<double>
{
    static constexpr double ampToDecibels = 8.685889638065037;
    static constexpr double decibelsToAmp = 0.11512925464970228;
    static constexpr double ln2 = 0.6931471805599453;
    static constexpr double pi = 3.141592653589793;
    static constexpr double twoPi = 6.283185307179586;

    static double log (double x) { return std::log (x); }

    static void exp (double* y, const double* x, const int* n) { vvexp (y, x, n); }
    static void ln (double* y, const double* x, const int* n) { vvlog (y, x, n); }
    static void pow (double* z, const double* exponents, const double* bases, const int* n) { vvpow (z, exponents, bases, n); }
    static void rsqrt (double* y, const double* x, const int* n) { vvrsqrt (y, x, n); }
    static void sin (double* y, const double* x, const int* n) { vvsin (y, x, n); }
    static void cos (double* y, const double* x, const int* n) { vvcos (y, x, n); }
    static void sincos (double* s, double* c, const double* x, const int* n) { vvsincos (s, c, x, n); }
    static void atan2 (double* z, const double* y, const double* x, const int* n) { vvatan2 (z, y, x, n); }
    static void nint (double* y, const double* x, const int* n) { vvnint (y, x, n); }
    static void copysign (double* z, const double* m, const double* s, const int* n) { vvcopysign (z, m, s, n); }

    static void vsdiv (const double* a, const double* d, double* c, vDSP_Length n) { vDSP_vsdivD (a, 1, d, c, 1, n); }
    static void vsmsa (const double* a, const double* m, const double* s, double* c, vDSP_Length n) { vDSP_vsmsaD (a, 1, m, s, c, 1, n); }
    static void vfrac (const double* a, double* c, vDSP_Length n) { vDSP_vfracD (a, 1, c, 1, n); }
    static void vdiv (const double* divisor, const double* a, double* c, vDSP_Length n) { vDSP_vdivD (divisor, 1, a, 1, c, 1, n); }
    static void vabs (const double* a, double* c, vDSP_Length n) { vDSP_vabsD (a, 1, c, 1, n); }
    static void vneg (const double* a, double* c, vDSP_Length n) { vDSP_vnegD (a, 1, c, 1, n); }
    static void vmsb (const double* a, const double* b, const double* d, double* c, vDSP_Length n) { vDSP_vmsbD (a, 1, b, 1, d, 1, c, 1, n); }
    static void vdist (const double* a, const double* b, double* c, vDSP_Length n) { vDSP_vdistD (a, 1, b, 1, c, 1, n); }
    static void vthr (const double* a, const double* t, double* c, vDSP_Length n) { vDSP_vthrD (a, 1, t, c, 1, n); }
    static void vrsum (const double* a, const double* s, double* c, vDSP_Length n) { vDSP_vrsumD (a, 1, s, c, 1, n); }
    static void hann (double* c, vDSP_Length n) { vDSP_hann_windowD (c, n, vDSP_HANN_DENORM); }
};

// vForce takes its count as an int by pointer; counts stay below 2^31.
int forceCount (unsigned n) { return static_cast<int> (n); }

// Takes the logarithm first and scales it in place: 0.5 becomes −0.693147 and then −6.0206 dB. An
// infinite logarithm stays infinite through the multiplication.
template <typename T>
void ampToDecibels (const T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    Precision<T>::ln (out, x, &count);
    vTWK_simd->vsMul (out, Precision<T>::ampToDecibels, out, n);
}

// The inverse order of ampToDecibels: scaling first brings the level into natural-log units for
// exp. −6.0206 becomes −0.693147 and then 0.5, and −inf comes back as 0.
template <typename T>
void decibelsToAmp (const T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    vTWK_simd->vsMul (x, Precision<T>::decibelsToAmp, out, n);
    Precision<T>::exp (out, out, &count);
}

template <typename T>
void log2 (const T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    // vDSP reads its scalar operands through pointers, so the constant is given a local with an
    // address. Dividing by ln 2 instead of multiplying by its reciprocal also settles the last-bit
    // rounding: 8 gives 2.079442 / 0.693147 = 3.
    const T ln2 = Precision<T>::ln2;
    Precision<T>::ln (out, x, &count);
    Precision<T>::vsdiv (out, &ln2, out, n);
}

// The exponentials with a constant base share one chain: out = exp (x × k).
template <typename T>
void expScaled (const T* x, T k, T* out, unsigned n)
{
    const int count = forceCount (n);
    // k is the natural logarithm of the base. Base 2 with x = 3 gives 3 × 0.693147 = 2.079442, and
    // exp turns that into 8.
    vTWK_simd->vsMul (x, k, out, n);
    Precision<T>::exp (out, out, &count);
}

template <typename T>
void constantPow (const T* x, T p, T* out, unsigned n)
{
    // The general chain would form 0 × ln x, which is NaN for x = 0 because ln 0 is −inf. Filling
    // with ones avoids that and never reads x.
    if (p == T (0))
    {
        vTWK_simd->vFill (out, T (1), n);
        return;
    }
    // A copy keeps the values exact and lets negative inputs through, whereas the logarithm below
    // would round the former and turn the latter into NaN.
    if (p == T (1))
    {
        // In place the values are already where they belong.
        if (out != x)
            vTWK_vMove (x, out, n);
        return;
    }

    // For x = 9 and p = 0.5 the steps are 2.197225, 1.098612 and 3. A zero input becomes −inf and
    // ends as 0 for positive p or infinity for negative p. Negative inputs give NaN even for a
    // whole exponent such as 2.
    const int count = forceCount (n);
    Precision<T>::ln (out, x, &count);
    vTWK_simd->vsMul (out, p, out, n);
    Precision<T>::exp (out, out, &count);
}

// Raised cosine with period 1. x = 0.25 gives the angle π/2, a cosine of 0 and a result of 0.5; x
// = 0.5 gives a cosine of −1 and a result of 1.
template <typename T>
void sineNorm (const T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    const T multiplier = T (-0.5), addend = T (0.5);
    vTWK_simd->vsMul (x, Precision<T>::twoPi, out, n);
    Precision<T>::cos (out, out, &count);
    Precision<T>::vsmsa (out, &multiplier, &addend, out, n);
}

template <typename T>
void squareNorm (const T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    vTWK_simd->vsAdd (x, T (0.25), out, n);
    // The whole periods have to go before rounding. Without this step 2.3 would round from 2.55 to
    // 3 instead of from 0.55 to 1.
    Precision<T>::vfrac (out, out, n);
    Precision<T>::nint (out, out, &count);
}

// Shapes a triangle with a power and then rounds it, so the exponent moves the point where the
// pulse switches. A triangle value of 0.6 rounds to 1 with exponent 1, but with exponent 2 it
// becomes 0.36 and rounds to 0.
template <typename T>
void squareNormBiased (const T* x, T* out, const T* exponents, unsigned n)
{
    const int count = forceCount (n);
    vTWK_simd->vTriNorm (x, out, n);
    // The exponents are first read here, after out already holds the triangle, which is why they
    // need an array of their own.
    Precision<T>::pow (out, exponents, out, &count);
    Precision<T>::nint (out, out, &count);
}

template <typename T>
void sincD (T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    vTWK_simd->vsMul (x, Precision<T>::pi, x, n);
    // Both arrays are needed from here on: a sine written over x would destroy the divisor of the
    // last step.
    Precision<T>::sin (out, x, &count);

    // The removable singularity: sin 0 / 0 is taken as 1 / 1, which is why x
    // is written too.
    for (unsigned i = 0; i < n; ++i)
    {
        // The test sees π × x, so −0 matches as well, and so does a product that underflowed to 0.
        // Other small values need no special case, as their sine divided by themselves is close to
        // 1.
        if (x[i] == T (0))
        {
            out[i] = T (1);
            x[i] = T (1);
        }
    }

    Precision<T>::vdiv (x, out, out, n);
}

// For n = 4 vDSP writes 0, 0.5, 1, 0.5, and PeakTwo doubles this to 0, 1, 2, 1.
template <typename T>
void hann (T* w, unsigned n, vTWK_vHann_Type type)
{
    Precision<T>::hann (w, n);
    if (type == vTWK_vHann_Type::PeakTwo)
        vTWK_simd->vsMul (w, T (2), w, n);
}

// Splits the exponential into a length e^re and a direction (cos im, sin im), then multiplies them
// together. re = 0 and im = π/2 give length 1 and a result of about 0 + 1i.
template <typename T>
void expComplex (const T* re, const T* im, T* magnitude, T* outRe, T* outIm, unsigned n)
{
    const int count = forceCount (n);
    Precision<T>::exp (magnitude, re, &count);
    // im is read only after magnitude has been written, so sharing those two arrays would feed
    // e^re to the sine and cosine.
    Precision<T>::sincos (outIm, outRe, im, &count);
    vTWK_simd->vMul (magnitude, outRe, n);
    vTWK_simd->vMul (magnitude, outIm, n);
}

template <typename T>
void cartToPolar (const T* re, const T* im, T* magnitude, T* phase, unsigned n)
{
    // The block path writes all magnitudes before atan2 reads re and im again, so it is closed to
    // a magnitude array that replaces either of them. On both paths 3 + 4i gives magnitude 5 and
    // phase 0.927295.
    if (magnitude != re && magnitude != im)
    {
        const int count = forceCount (n);
        Precision<T>::vdist (re, im, magnitude, n);
        Precision<T>::atan2 (phase, im, re, &count);
        return;
    }

    // The magnitude replaces an input, so each element is read whole before
    // either of its outputs is written.
    for (unsigned i = 0; i < n; ++i)
    {
        const T a = re[i], b = im[i];
        // The explicit test also covers signed zeros: atan2 of 0 and −0 would return π rather than
        // 0.
        phase[i] = (a == T (0) && b == T (0)) ? T (0) : std::atan2 (b, a);
        magnitude[i] = std::sqrt (b * b + a * a);
    }
}

template <typename T>
void polarToCart (const T* magnitude, const T* phase, T* re, T* im, unsigned n)
{
    const int count = forceCount (n);
    // This fills re and im with the unit direction before magnitude is read, so a magnitude stored
    // in either array would be lost. Magnitude 2 at phase π/2 becomes sine 1 and cosine about 0,
    // then im = 2 and re about 0.
    Precision<T>::sincos (im, re, phase, &count);
    vTWK_simd->vMul (magnitude, re, n);
    vTWK_simd->vMul (magnitude, im, n);
}

// Halving, rounding and doubling finds the nearest even integer, and the distance to it is the
// folded value. For 2.25 the steps are 1.125, 1, 2 and a distance of 0.25.
template <typename T>
void clipMirror (const T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    vTWK_simd->vsMul (x, T (0.5), out, n);
    Precision<T>::nint (out, out, &count);
    vTWK_simd->vsMul (out, T (2), out, n);
    // x is needed again here and in the last step, so it must survive the writes to out. The sign
    // of this difference does not matter because the absolute value follows.
    vTWK_simd->vSub (out, x, out, n);
    Precision<T>::vabs (out, out, n);
    // Puts the sign of x back on the distance, which keeps the fold symmetric about 0: −1.5 has
    // distance 0.5 and ends as −0.5.
    Precision<T>::copysign (out, out, x, &count);
}

template <typename T>
void clipWrapII (const T* x, T* out, unsigned n)
{
    const int count = forceCount (n);
    vTWK_simd->vsMul (x, T (0.5), out, n);
    Precision<T>::nint (out, out, &count);
    // The factor is −2 so that the nearest even integer can be removed with an addition. 1.5 gives
    // 0.75, 1, −2 and finally −0.5; −1.3 gives −0.65, −1, 2 and finally 0.7. The addition reads
    // the original x once more.
    vTWK_simd->vsMul (out, T (-2), out, n);
    vTWK_simd->vAdd (out, x, out, n);
}

template <typename T>
void phaseWrap (const T* x, T p, T* out, unsigned n)
{
    // One division serves the whole array, and p must not be 0. With p = 360, 450 becomes 1.25,
    // 0.25 and 90, and −450 ends as −90.
    const T reciprocal = T (1) / p;
    vTWK_simd->vsMul (x, reciprocal, out, n);
    Precision<T>::vfrac (out, out, n);
    vTWK_simd->vsMul (out, p, out, n);
}

template <typename T>
void mulOneMinus (const T* a, const T* b, T* out, unsigned n)
{
    // a is both factor and subtrahend of a single pass, so no intermediate copy is needed. a = 4
    // and b = 0.25 give 1 − 4 = −3, negated to 3. With b = 1 the negation yields −0, which still
    // compares equal to 0.
    Precision<T>::vmsb (a, b, a, out, n);
    Precision<T>::vneg (out, out, n);
}

template <typename T>
void scale (const T* x, TWKRange<T> from, T* out, TWKRange<T> to, unsigned n)
{
    vTWK_simd->vsAdd (x, -from.min, out, n);
    // The ends of from must differ, since their distance is the divisor. Mapping 0..10 onto
    // 100..200 gives factor 10, so 2.5 becomes 125. Nothing is clamped: 12 extrapolates to 220.
    const T factor = (to.max - to.min) / (from.max - from.min);
    Precision<T>::vsmsa (out, &factor, &to.min, out, n);
}

// Builds the response in stages inside out: ratio, power, plus one, reciprocal root. With cutoff
// 1000, order 2 and f = 2000 the low-pass ratio is 2, its fourth power 16 and the result 1/√17 =
// 0.2425. The high-pass ratio is 0.5, giving 1/√1.0625 = 0.9701.
template <typename T>
void butterworthResp (T cutoff, T order, bool highPass, const T* f, T* out, unsigned n)
{
    if (highPass)
        vTWK_simd->svDiv (cutoff, f, out, n);
    else
        vTWK_simd->vsMul (f, T (1) / cutoff, out, n);

    const int count = forceCount (n);
    const T exponent = T (2) * order;
    // As in constantPow, a zero exponent is kept away from the logarithm, where a ratio of 0 would
    // produce 0 × −inf = NaN.
    if (exponent == T (0))
    {
        vTWK_simd->vFill (out, T (1), n);
    }
    else if (exponent != T (1))
    {
        // Order 0.5 makes the exponent 1 and skips this power, as the ratio is already the wanted
        // term. For positive orders a low-pass ratio of 0 goes through −inf back to 0, so the
        // magnitude at frequency 0 is 1.
        Precision<T>::ln (out, out, &count);
        vTWK_simd->vsMul (out, exponent, out, n);
        Precision<T>::exp (out, out, &count);
    }

    vTWK_simd->vsAdd (out, T (1), out, n);
    Precision<T>::rsqrt (out, out, &count);
}

template <typename T>
void rsumMod (T* x, unsigned n)
{
    // One element is its own running sum; fewer than two need no work and
    // the steps below would touch x[1].
    if (n < 2)
        return;

    // vrsum is about to write 0 over this element, so its value is kept for the last step.
    const T first = x[0];
    const T one = T (1);
    // vrsum leaves x[0] out, so it is folded into x[1] and reaches the later sums from there. For
    // 1, 2, 3, 4 the array becomes 1, 3, 3, 4, then 0, 3, 6, 10, and finally 1, 3, 6, 10.
    x[1] = x[1] + x[0];
    Precision<T>::vrsum (x, &one, x, n); // leaves x[0] out and writes 0 there
    x[0] = first;
}

// Uses y for w0 − m while x is updated twice. With x = 5, *t = 3 and *w = 10, m is 5, y becomes −5
// and then 5, x becomes 10 and then 0, and y ends as 0 + 5 = 5. For x = 2 in the same call m is 3,
// and the results are x = −1 and y = 6.
template <typename T>
void wrapGreaterThan (T* x, T* t, T* w, T* y, unsigned n)
{
    Precision<T>::vthr (x, t, y, n);
    Precision<T>::vneg (y, y, n);
    vTWK_simd->vsAdd (y, *w, y, n);
    vTWK_simd->vAdd (x, y, x, n);
    *w = -*w;
    // *w has already changed sign, so this addition takes w0 out of x again and leaves x − m. The
    // order matters because y below is built from this reduced x. A second call with the same w
    // starts from the negated value.
    vTWK_simd->vsAdd (x, *w, x, n);
    vTWK_simd->vAdd (x, y, y, n);
}
} // namespace

//==============================================================================
// Levels and exponentials

void vTWK_vAmpToDecibels (const float* x, float* out, unsigned n) { ampToDecibels (x, out, n); }
void vTWK_vAmpToDecibels (const double* x, double* out, unsigned n) { ampToDecibels (x, out, n); }
void vTWK_vDecibelsToAmp (const float* x, float* out, unsigned n) { decibelsToAmp (x, out, n); }
void vTWK_vDecibelsToAmp (const double* x, double* out, unsigned n) { decibelsToAmp (x, out, n); }
void vTWK_vLog2 (const float* x, float* out, unsigned n) { log2 (x, out, n); }
void vTWK_vLog2 (const double* x, double* out, unsigned n) { log2 (x, out, n); }
void vTWK_vExp2 (const float* x, float* out, unsigned n) { expScaled (x, Precision<float>::ln2, out, n); }
void vTWK_vExp2 (const double* x, double* out, unsigned n) { expScaled (x, Precision<double>::ln2, out, n); }
// The base's logarithm is taken once per call, in the precision of the overload. Base 1 gives a
// factor of 0; a negative base gives NaN, which spreads to the whole output.
void vTWK_vExpConstBase (float base, const float* x, float* out, unsigned n) { expScaled (x, Precision<float>::log (base), out, n); }
void vTWK_vExpConstBase (double base, const double* x, double* out, unsigned n) { expScaled (x, Precision<double>::log (base), out, n); }
void vTWK_vConstantPow (const float* x, float p, float* out, unsigned n) { constantPow (x, p, out, n); }
void vTWK_vConstantPow (const double* x, double p, double* out, unsigned n) { constantPow (x, p, out, n); }

//==============================================================================
// Wave shapes

void vTWK_vWaveshapeAtan (const double* x, double ceiling, double* out, unsigned n)
{
    const int count = forceCount (n);
    // The same k divides before the arctangent and multiplies after it, which makes the slope 1 at
    // zero; the limit is k × π/2 = ceiling. For ceiling 1 and x = 1 the steps are 1.570796,
    // 1.003885 and 0.639093.
    const double k = ceiling * 0.6366197723675814; // 2/π
    vDSP_vsdivD (x, 1, &k, out, 1, n);
    vvatan (out, out, &count);
    vTWK_simd->vsMul (out, k, out, n);
}

void vTWK_vSineNorm (const float* x, float* out, unsigned n) { sineNorm (x, out, n); }
void vTWK_vSineNorm (const double* x, double* out, unsigned n) { sineNorm (x, out, n); }
void vTWK_vSquareNorm (const float* x, float* out, unsigned n) { squareNorm (x, out, n); }
void vTWK_vSquareNorm (const double* x, double* out, unsigned n) { squareNorm (x, out, n); }
void vTWK_vSquareNormBiased (const float* x, float* out, const float* exponents, unsigned n) { squareNormBiased (x, out, exponents, n); }
void vTWK_vSquareNormBiased (const double* x, double* out, const double* exponents, unsigned n) { squareNormBiased (x, out, exponents, n); }
void vTWK_vSincD (float* x, float* out, unsigned n) { sincD (x, out, n); }
void vTWK_vSincD (double* x, double* out, unsigned n) { sincD (x, out, n); }
void vTWK_vHann (float* w, unsigned n, vTWK_vHann_Type type) { hann (w, n, type); }
void vTWK_vHann (double* w, unsigned n, vTWK_vHann_Type type) { hann (w, n, type); }

//==============================================================================
// Complex and polar

void vTWK_vExpComplex (const float* re, const float* im, float* magnitude, float* outRe, float* outIm, unsigned n) { expComplex (re, im, magnitude, outRe, outIm, n); }
void vTWK_vExpComplex (const double* re, const double* im, double* magnitude, double* outRe, double* outIm, unsigned n) { expComplex (re, im, magnitude, outRe, outIm, n); }
void vTWK_vCartToPolar (const float* re, const float* im, float* magnitude, float* phase, unsigned n) { cartToPolar (re, im, magnitude, phase, n); }
void vTWK_vCartToPolar (const double* re, const double* im, double* magnitude, double* phase, unsigned n) { cartToPolar (re, im, magnitude, phase, n); }
// Runs the same template as vTWK_vCartToPolar, so accuracy and aliasing rules are identical; a
// change to cartToPolar affects both.
void vTWK_vCartToPolarFast (const float* re, const float* im, float* magnitude, float* phase, unsigned n) { cartToPolar (re, im, magnitude, phase, n); }
void vTWK_vPolarToCart (const float* magnitude, const float* phase, float* re, float* im, unsigned n) { polarToCart (magnitude, phase, re, im, n); }
void vTWK_vPolarToCart (const double* magnitude, const double* phase, double* re, double* im, unsigned n) { polarToCart (magnitude, phase, re, im, n); }
void vTWK_vRect (const float* magnitude, const float* phase, float* re, float* im, unsigned n) { polarToCart (magnitude, phase, re, im, n); }
void vTWK_vRectFast (const float* magnitude, const float* phase, float* re, float* im, unsigned n) { polarToCart (magnitude, phase, re, im, n); }

//==============================================================================
// Wrapping and folding

void vTWK_vClipMirror (const float* x, float* out, unsigned n) { clipMirror (x, out, n); }
void vTWK_vClipMirror (const double* x, double* out, unsigned n) { clipMirror (x, out, n); }
void vTWK_vClipWrapII (const float* x, float* out, unsigned n) { clipWrapII (x, out, n); }
void vTWK_vClipWrapII (const double* x, double* out, unsigned n) { clipWrapII (x, out, n); }
void vTWK_vPhaseWrap (const float* x, float p, float* out, unsigned n) { phaseWrap (x, p, out, n); }
void vTWK_vPhaseWrap (const double* x, double p, double* out, unsigned n) { phaseWrap (x, p, out, n); }
// Shares phaseWrap, so the result follows the sign of x: −7 with p = 3 gives −1, not 2.
void vTWK_vConstantMod (const float* x, float p, float* out, unsigned n) { phaseWrap (x, p, out, n); }
void vTWK_vConstantMod (const double* x, double p, double* out, unsigned n) { phaseWrap (x, p, out, n); }

//==============================================================================
// Arithmetic and mapping

void vTWK_vMulOneMinus (const float* a, const float* b, float* out, unsigned n) { mulOneMinus (a, b, out, n); }
void vTWK_vMulOneMinus (const double* a, const double* b, double* out, unsigned n) { mulOneMinus (a, b, out, n); }
void vTWK_vScale (const float* x, TWKRange<float> from, float* out, TWKRange<float> to, unsigned n) { scale (x, from, out, to, n); }
void vTWK_vScale (const double* x, TWKRange<double> from, double* out, TWKRange<double> to, unsigned n) { scale (x, from, out, to, n); }

void vTWK_vButterworthResp (float cutoff, float order, bool highPass, const float* f, float* out, unsigned n)
{
    butterworthResp (cutoff, order, highPass, f, out, n);
}

void vTWK_vButterworthResp (double cutoff, double order, bool highPass, const double* f, double* out, unsigned n)
{
    butterworthResp (cutoff, order, highPass, f, out, n);
}

void vTWK_vTabi (const float* x, TWKRange<float> input, TWKRange<float> position, const float* table, unsigned length, float* out, unsigned n)
{
    // Reduces the two ranges to the scale and offset that vDSP_vtabi applies to x. Input −1..1 on
    // positions 0..8 gives scale 4 and offset 4, so x = 0.5 reads position 6. The input ends must
    // differ.
    const float scale = (position.max - position.min) / (input.max - input.min);
    // fma rounds once, after both the product and the sum, so the offset carries less rounding
    // error than two separate operations would give.
    const float offset = std::fma (input.min, -scale, position.min);
    vDSP_vtabi (x, 1, &scale, &offset, table, length, out, 1, n);
}

void vTWK_vrsumMod (float* x, unsigned n) { rsumMod (x, n); }
void vTWK_vrsumMod (double* x, unsigned n) { rsumMod (x, n); }
void vTWK_vWrapGreaterThan (float* x, float* t, float* w, float* y, unsigned n) { wrapGreaterThan (x, t, w, y, n); }
void vTWK_vWrapGreaterThan (double* x, double* t, double* w, double* y, unsigned n) { wrapGreaterThan (x, t, w, y, n); }
