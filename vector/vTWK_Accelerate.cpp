/*
 * Carries out whole-array operations by handing them to Accelerate: vDSP for arithmetic, searches
 * and conversions, vForce for functions such as exp and sin, and CBLAS for strided copies. A
 * wrapper mainly adapts arguments, because vDSP takes scalars by address and a stride after each
 * array, vForce wants the output first and the count by address, and CBLAS wants the count first.
 * Overloads on the element type choose the float or the double routine. The position searches and
 * the interpolation add logic of their own through the templates below. No state is kept between
 * calls.
 */
#include "vector/vTWK_Accelerate.h"

#include "platform/accelerate/cblas.h"
#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vDSPFFT.h"
#include "platform/accelerate/vForce.h"

#include <stdexcept>

namespace
{
// vForce takes its count as an int by pointer; counts stay below 2^31.
int forceCount (unsigned n) { return static_cast<int> (n); }

//------------------------------------------------------------------------------
// Extremes with position. Walking backwards from the last element makes
// Accelerate's "first extreme met" the one with the highest index.

using IndexSearchF = void (*) (const float*, vDSP_Stride, float*, vDSP_Length*, vDSP_Length);
using IndexSearchD = void (*) (const double*, vDSP_Stride, double*, vDSP_Length*, vDSP_Length);

// Runs one Accelerate search in either direction and converts its result to an element index.
// Search is a plain function pointer, so the maximum, magnitude and minimum searches share this
// code. On an empty array result and index keep whatever the caller had in them.
template <typename T, typename Search>
void searchExtreme (Search search, const T* x, T* result, unsigned* index, vTWK_Index_Location location, unsigned n)
{
    // With no element there is neither a value nor a position to report, and
    // the backward start n − 1 would point before the array.
    if (n == 0)
        return;

    // For x = {1, 7, 3, 7, 2} the first search starts at element 0 and meets the 7 at index 1. The
    // last search starts at element 4 with stride -1 and meets the 7 at index 3, one stride away.
    const bool forwards = location == vTWK_Index_Location::First;
    const unsigned start = forwards ? 0u : n - 1u;
    const vDSP_Stride stride = forwards ? 1 : -1;

    // The zero is a fallback: if the search stores no position, the reported index is the start
    // element, which is still inside the array.
    vDSP_Length position = 0;
    // In the backward example above, position comes back as -1 in an unsigned type. Cut to 32 bits
    // it is 4294967295, and 4 plus that wraps around to 3.
    search (x + start, stride, result, &position, n);

    // The position counts strides from the start (0, −1, −2, ... backwards),
    // so adding it in 32-bit arithmetic gives the element index.
    *index = start + static_cast<unsigned> (position);
}

//------------------------------------------------------------------------------
// Interpolation. Accelerate is handed the largest length so that it never
// clamps a position: the caller keeps positions inside the table. A position
// on a whole number is that entry exactly and needs no neighbour, and reading
// the neighbour there would step past the table at its last index; such
// positions are answered here and the runs between them go to Accelerate.

constexpr vDSP_Length kUnlimitedTableLength = 2147483647u;

// Tells whether p can be used directly as a table index: 2.0 can, 2.5 cannot, because it converts
// to 2 and no longer compares equal.
template <typename T>
bool isWholeTablePosition (T p)
{
    // The range tests must come before the conversion, since converting a negative, huge or NaN
    // value to an unsigned integer is undefined. NaN already fails the first comparison. -0.0
    // passes and selects entry 0.
    return p >= T (0) && p < static_cast<T> (kUnlimitedTableLength) && p == static_cast<T> (static_cast<vDSP_Length> (p));
}

// Splits the positions into single whole numbers, copied straight from the table, and runs of
// fractional ones, each given to Accelerate in one call. Positions {2, 0.5, 1.25, 3, 4.5} become a
// copy of table[2], a run of two, a copy of table[3] and a run of one.
template <typename T, typename Interpolate>
void interpolateWithoutReadingPastWholePositions (Interpolate interpolate, const T* table, const T* positions, T* out, unsigned n)
{
    unsigned i = 0;
    while (i < n)
    {
        if (isWholeTablePosition (positions[i]))
        {
            // The index is not checked against the table's size, which this function does not
            // know. An entry outside the table would be read as it stands.
            out[i] = table[static_cast<vDSP_Length> (positions[i])];
            ++i;
            continue;
        }

        // Position i is already known to be fractional, so the run holds at least one element and
        // the outer loop always moves forward.
        unsigned end = i + 1;
        while (end < n && ! isWholeTablePosition (positions[end]))
            ++end;
        // positions and out advance together by i, while table stays at its start because
        // positions are absolute. The count is end - i, since end is one past the run.
        interpolate (table, positions + i, 1, out + i, 1, end - i, kUnlimitedTableLength);
        i = end;
    }
}

// Chooses between two routines of the same shape. Callers pass the linear one first; the quadratic
// one fits the same parameter, so exchanging them would compile and give wrong curves.
template <typename T, typename Linear, typename Quadratic>
void interpolate (Linear linear, Quadratic quadratic, const T* table, const T* positions, T* out, unsigned n, vTWK_Interp_Type type)
{
    switch (type)
    {
        case vTWK_Interp_Type::Linear:
            interpolateWithoutReadingPastWholePositions (linear, table, positions, out, n);
            return;
        case vTWK_Interp_Type::Quadratic:
            interpolateWithoutReadingPastWholePositions (quadratic, table, positions, out, n);
            return;
    }
    // Both listed types return from the switch, so this is reached only by a value outside them,
    // such as one cast from an integer. It throws even when n is 0.
    throw std::runtime_error ("vTWK_vInterp: Unsupported Type");
}
} // namespace

//==============================================================================
// Reductions

void vTWK_max (const float* x, float* result, unsigned n) { vDSP_maxv (x, 1, result, n); }
// An empty array gives minus infinity here, whereas vTWK_maxIndex leaves its result untouched.
void vTWK_max (const double* x, double* result, unsigned n) { vDSP_maxvD (x, 1, result, n); }
// The result is the largest absolute value, without its sign: {-5, 3} gives 5.
void vTWK_maxMag (const float* x, float* result, unsigned n) { vDSP_maxmgv (x, 1, result, n); }
void vTWK_maxMag (const double* x, double* result, unsigned n) { vDSP_maxmgvD (x, 1, result, n); }
void vTWK_min (const float* x, float* result, unsigned n) { vDSP_minv (x, 1, result, n); }
void vTWK_min (const double* x, double* result, unsigned n) { vDSP_minvD (x, 1, result, n); }
void vTWK_mean (const float* x, float* result, unsigned n) { vDSP_meanv (x, 1, result, n); }
void vTWK_mean (const double* x, double* result, unsigned n) { vDSP_meanvD (x, 1, result, n); }
// Square root of the mean of the squares: {3, 4} gives the root of 12.5, about 3.54.
void vTWK_rms (const float* x, float* result, unsigned n) { vDSP_rmsqv (x, 1, result, n); }
void vTWK_rms (const double* x, double* result, unsigned n) { vDSP_rmsqvD (x, 1, result, n); }
void vTWK_sum (const float* x, float* result, unsigned n) { vDSP_sve (x, 1, result, n); }
void vTWK_sum (const double* x, double* result, unsigned n) { vDSP_sveD (x, 1, result, n); }

void vTWK_maxIndex (const float* x, float* result, unsigned* index, vTWK_Index_Location location, unsigned n)
{
    // The cast names the exact pointer type, so all the float searches use one instantiation of
    // searchExtreme, and a routine with a different signature is rejected at compile time.
    searchExtreme (static_cast<IndexSearchF> (vDSP_maxvi), x, result, index, location, n);
}

void vTWK_maxIndex (const double* x, double* result, unsigned* index, vTWK_Index_Location location, unsigned n)
{
    searchExtreme (static_cast<IndexSearchD> (vDSP_maxviD), x, result, index, location, n);
}

void vTWK_maxMagIndex (const float* x, float* result, unsigned* index, vTWK_Index_Location location, unsigned n)
{
    // The value stored is the magnitude, so the sign has to be read back through the index: {-5,
    // 3} gives 5 and index 0.
    searchExtreme (static_cast<IndexSearchF> (vDSP_maxmgvi), x, result, index, location, n);
}

void vTWK_maxMagIndex (const double* x, double* result, unsigned* index, vTWK_Index_Location location, unsigned n)
{
    searchExtreme (static_cast<IndexSearchD> (vDSP_maxmgviD), x, result, index, location, n);
}

void vTWK_minIndex (const float* x, float* result, unsigned* index, unsigned n)
{
    // There is no location argument for minima: among equal smallest values the lowest index is
    // reported.
    searchExtreme (static_cast<IndexSearchF> (vDSP_minvi), x, result, index, vTWK_Index_Location::First, n);
}

void vTWK_minIndex (const double* x, double* result, unsigned* index, unsigned n)
{
    searchExtreme (static_cast<IndexSearchD> (vDSP_minviD), x, result, index, vTWK_Index_Location::First, n);
}

//==============================================================================
// Elementwise on one array

void vTWK_vAbs (const float* x, float* out, unsigned n) { vDSP_vabs (x, 1, out, 1, n); }
void vTWK_vAbs (const double* x, double* out, unsigned n) { vDSP_vabsD (x, 1, out, 1, n); }
void vTWK_vNeg (const float* x, float* out, unsigned n) { vDSP_vneg (x, 1, out, 1, n); }
void vTWK_vNeg (const double* x, double* out, unsigned n) { vDSP_vnegD (x, 1, out, 1, n); }
// The whole part is cut toward zero, so the fraction keeps the sign of x: 2.25 gives 0.25 and
// -2.25 gives -0.25.
void vTWK_vFrac (const float* x, float* out, unsigned n) { vDSP_vfrac (x, 1, out, 1, n); }
void vTWK_vFrac (const double* x, double* out, unsigned n) { vDSP_vfracD (x, 1, out, 1, n); }
void vTWK_vClipWrapI (const float* x, float* out, unsigned n) { vDSP_vfrac (x, 1, out, 1, n); }
void vTWK_vClipWrapI (const double* x, double* out, unsigned n) { vDSP_vfracD (x, 1, out, 1, n); }

void vTWK_vOneMinus (const float* x, float* out, unsigned n)
{
    // 1 - x is computed as x * -1 + 1 in a single pass, so 0.25 gives 0.75. The two constants need
    // names because vDSP reads its scalars through pointers.
    const float multiplier = -1.0f, addend = 1.0f;
    vDSP_vsmsa (x, 1, &multiplier, &addend, out, 1, n);
}

void vTWK_vOneMinus (const double* x, double* out, unsigned n)
{
    const double multiplier = -1.0, addend = 1.0;
    vDSP_vsmsaD (x, 1, &multiplier, &addend, out, 1, n);
}

void vTWK_vClip (const float* x, float* out, unsigned n)
{
    // This overload has the fixed range -1 to 1: 1.5 becomes 1 and -3 becomes -1. The one taking
    // low and high further down lets the caller choose.
    const float low = -1.0f, high = 1.0f;
    vDSP_vclip (x, 1, &low, &high, out, 1, n);
}

void vTWK_vClip (const double* x, double* out, unsigned n)
{
    const double low = -1.0, high = 1.0;
    vDSP_vclipD (x, 1, &low, &high, out, 1, n);
}

// vForce takes the output before the input, the reverse of vDSP and of these wrappers. Both are
// float pointers, but x is const, so a swap would not compile. count must be a variable because
// its address is passed.
void vTWK_vRound (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvnintf (out, x, &count); }
void vTWK_vRound (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvnint (out, x, &count); }
// Rounds toward minus infinity, so -1.5 gives -2, not the -1 that cutting off the fraction would
// give.
void vTWK_vFloor (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvfloorf (out, x, &count); }
void vTWK_vFloor (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvfloor (out, x, &count); }
void vTWK_vSqrt (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvsqrtf (out, x, &count); }
void vTWK_vSqrt (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvsqrt (out, x, &count); }
// Computes 1 / sqrt (x) in one call: 4 gives 0.5, 0 gives infinity and a negative value gives NaN.
void vTWK_vInvSqrt (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvrsqrtf (out, x, &count); }
void vTWK_vInvSqrt (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvrsqrt (out, x, &count); }
void vTWK_vExp (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvexpf (out, x, &count); }
void vTWK_vExp (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvexp (out, x, &count); }
// Natural logarithm: 0 gives minus infinity and a negative value gives NaN; nothing is clamped
// beforehand.
void vTWK_vLog (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvlogf (out, x, &count); }
void vTWK_vLog (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvlog (out, x, &count); }
void vTWK_vSin (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvsinf (out, x, &count); }
void vTWK_vSin (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvsin (out, x, &count); }
void vTWK_vCos (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvcosf (out, x, &count); }
void vTWK_vCos (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvcos (out, x, &count); }
// Takes a single ratio, so results lie between -pi/2 and pi/2. Use vTWK_vAtan2 where the quadrant
// matters.
void vTWK_vAtan (const float* x, float* out, unsigned n) { const int count = forceCount (n); vvatanf (out, x, &count); }
void vTWK_vAtan (const double* x, double* out, unsigned n) { const int count = forceCount (n); vvatan (out, x, &count); }

void vTWK_vSinCos (const float* x, float* sines, float* cosines, unsigned n)
{
    const int count = forceCount (n);
    // One call fills both arrays, sines first. The two outputs have the same type, so exchanging
    // them would compile and swap the results.
    vvsincosf (sines, cosines, x, &count);
}

void vTWK_vSinCos (const double* x, double* sines, double* cosines, unsigned n)
{
    const int count = forceCount (n);
    vvsincos (sines, cosines, x, &count);
}

//==============================================================================
// Elementwise on two arrays

void vTWK_vDiv (const float* a, const float* b, float* out, unsigned n) { vDSP_vdiv (b, 1, a, 1, out, 1, n); }
// vDSP's division takes the divisor first, which is why b precedes a in both overloads: a = 6 and
// b = 3 give 2. Putting them in the usual order would return 0.5.
void vTWK_vDiv (const double* a, const double* b, double* out, unsigned n) { vDSP_vdivD (b, 1, a, 1, out, 1, n); }

// vForce expects the exponents before the bases, so b goes first and the result is a to the power
// b: a = 2 and b = 3 give 8. The atan2 and copysign calls below keep the caller's order.
void vTWK_vPow (const float* a, const float* b, float* out, unsigned n) { const int count = forceCount (n); vvpowf (out, b, a, &count); }
void vTWK_vPow (const double* a, const double* b, double* out, unsigned n) { const int count = forceCount (n); vvpow (out, b, a, &count); }
// a is the vertical and b the horizontal coordinate, and both signs count: a = 1 and b = -1 give 3
// pi / 4, where the ratio alone would give -pi / 4.
void vTWK_vAtan2 (const float* a, const float* b, float* out, unsigned n) { const int count = forceCount (n); vvatan2f (out, a, b, &count); }
void vTWK_vAtan2 (const double* a, const double* b, double* out, unsigned n) { const int count = forceCount (n); vvatan2 (out, a, b, &count); }
void vTWK_vCopySign (const float* a, const float* b, float* out, unsigned n) { const int count = forceCount (n); vvcopysignf (out, a, b, &count); }
void vTWK_vCopySign (const double* a, const double* b, double* out, unsigned n) { const int count = forceCount (n); vvcopysign (out, a, b, &count); }

// The distance is that of the point (a, b) from the origin, sqrt (a * a + b * b), not the
// difference of a and b: 3 and 4 give 5.
void vTWK_vDist (const float* a, const float* b, float* out, unsigned n) { vDSP_vdist (a, 1, b, 1, out, 1, n); }
void vTWK_vDist (const double* a, const double* b, double* out, unsigned n) { vDSP_vdistD (a, 1, b, 1, out, 1, n); }
void vTWK_vMax (const float* a, const float* b, float* out, unsigned n) { vDSP_vmax (a, 1, b, 1, out, 1, n); }
void vTWK_vMax (const double* a, const double* b, double* out, unsigned n) { vDSP_vmaxD (a, 1, b, 1, out, 1, n); }
// Compares absolute values and stores the larger one without its sign: -5 and 3 give 5.
void vTWK_vMaxMag (const float* a, const float* b, float* out, unsigned n) { vDSP_vmaxmg (a, 1, b, 1, out, 1, n); }
void vTWK_vMaxMag (const double* a, const double* b, double* out, unsigned n) { vDSP_vmaxmgD (a, 1, b, 1, out, 1, n); }
void vTWK_vMin (const float* a, const float* b, float* out, unsigned n) { vDSP_vmin (a, 1, b, 1, out, 1, n); }
void vTWK_vMin (const double* a, const double* b, double* out, unsigned n) { vDSP_vminD (a, 1, b, 1, out, 1, n); }

// Positions are cut to whole numbers with no interpolation, so 2.9 reads table[2]. No table length
// is passed, so the caller must keep positions inside the table.
void vTWK_vIndex (const float* table, const float* positions, float* out, unsigned n) { vDSP_vindex (table, positions, 1, out, 1, n); }
void vTWK_vIndex (const double* table, const double* positions, double* out, unsigned n) { vDSP_vindexD (table, positions, 1, out, 1, n); }

void vTWK_vAdd (const int* a, const int* b, int* out, unsigned n) { vDSP_vaddi (a, 1, b, 1, out, 1, n); }

//==============================================================================
// With scalars

void vTWK_vsDiv (const float* x, float s, float* out, unsigned n) { vDSP_vsdiv (x, 1, &s, out, 1, n); }
void vTWK_vsDiv (const double* x, double s, double* out, unsigned n) { vDSP_vsdivD (x, 1, &s, out, 1, n); }
// A threshold that replaces smaller values by s is the same as the larger of x and s, hence the
// call to vthr: with s = 0.5, 0.2 gives 0.5 and 0.7 stays.
void vTWK_vsMax (const float* x, float s, float* out, unsigned n) { vDSP_vthr (x, 1, &s, out, 1, n); }
void vTWK_vsMax (const double* x, double s, double* out, unsigned n) { vDSP_vthrD (x, 1, &s, out, 1, n); }

void vTWK_vThreshold (const float* x, float t, float* out, unsigned n, bool zeroFill)
{
    // The flag decides what values below t become. With t = 0.5, an input of 0.2 gives 0 when
    // zeroFill is set and 0.5 otherwise; 0.7 is kept either way. Without zeroFill this equals
    // vTWK_vsMax.
    if (zeroFill)
        vDSP_vthres (x, 1, &t, out, 1, n);
    else
        vDSP_vthr (x, 1, &t, out, 1, n);
}

void vTWK_vThreshold (const double* x, double t, double* out, unsigned n, bool zeroFill)
{
    if (zeroFill)
        vDSP_vthresD (x, 1, &t, out, 1, n);
    else
        vDSP_vthrD (x, 1, &t, out, 1, n);
}

// The output is c or -c and never x itself: with t = 0.5 and c = 1, 0.7 gives 1 and 0.2 gives -1.
// A value equal to t gives c.
void vTWK_vThreshSignedConst (const float* x, float t, float c, float* out, unsigned n) { vDSP_vthrsc (x, 1, &t, &c, out, 1, n); }

// low must not exceed high, since the two are passed on without being ordered.
void vTWK_vClip (const float* x, float low, float high, float* out, unsigned n) { vDSP_vclip (x, 1, &low, &high, out, 1, n); }
void vTWK_vClip (const double* x, double low, double high, double* out, unsigned n) { vDSP_vclipD (x, 1, &low, &high, out, 1, n); }
// Multiplies before adding: x = 3, a = 2, b = 1 gives 7.
void vTWK_vsMulsAdd (const float* x, float a, float b, float* out, unsigned n) { vDSP_vsmsa (x, 1, &a, &b, out, 1, n); }
void vTWK_vsMulsAdd (const double* x, double a, double b, double* out, unsigned n) { vDSP_vsmsaD (x, 1, &a, &b, out, 1, n); }
// Adds before multiplying, the opposite of vTWK_vsMulsAdd: a = 1, b = 2, s = 3 gives 9.
void vTWK_vAddsMul (const float* a, const float* b, float s, float* out, unsigned n) { vDSP_vasm (a, 1, b, 1, &s, out, 1, n); }
void vTWK_vAddsMul (const double* a, const double* b, double s, double* out, unsigned n) { vDSP_vasmD (a, 1, b, 1, &s, out, 1, n); }

// Accelerate interpolates from its first operand towards its second, so b
// goes first: t weights a.
void vTWK_vsCrossfade (const float* a, const float* b, float t, float* out, unsigned n) { vDSP_vintb (b, 1, a, 1, &t, out, 1, n); }
// The result is b + t * (a - b): a = 10, b = 2 and t = 0.25 give 4. t = 0 returns b and t = 1
// returns a.
void vTWK_vsCrossfade (const double* a, const double* b, double t, double* out, unsigned n) { vDSP_vintbD (b, 1, a, 1, &t, out, 1, n); }

// The first output is 0 and x[0] is not part of the sum; each later output adds s * x[i] to the
// one before. x = {5, 1, 2} with s = 2 gives {0, 2, 6}.
void vTWK_vRunningSum (const float* x, float s, float* out, unsigned n) { vDSP_vrsum (x, 1, &s, out, 1, n); }
void vTWK_vRunningSum (const double* x, double s, double* out, unsigned n) { vDSP_vrsumD (x, 1, &s, out, 1, n); }
// n counts the outputs, not the inputs: x must hold n + width - 1 elements. x = {1, 2, 3, 4} with
// width = 2 and n = 3 gives {3, 5, 7}.
void vTWK_vSlideWinSum (const float* x, float* out, unsigned n, unsigned width) { vDSP_vswsum (x, 1, out, 1, n, width); }
void vTWK_vSlideWinSum (const double* x, double* out, unsigned n, unsigned width) { vDSP_vswsumD (x, 1, out, 1, n, width); }

//==============================================================================
// Generators and whole-array operations

void vTWK_vRamp (float start, float step, float* out, unsigned n) { vDSP_vramp (&start, &step, out, 1, n); }
// Element i is start + i * step, so the end value is not given directly: start 1, step 0.5 and n =
// 3 give 1, 1.5, 2.
void vTWK_vRamp (double start, double step, double* out, unsigned n) { vDSP_vrampD (&start, &step, out, 1, n); }

// n − 1 is formed as an unsigned 32-bit number before the conversion: n = 1
// divides by 0 (the ramp then writes its start alone), n = 0 writes nothing.
void vTWK_vLinSpace (float* out, TWKRange<float> range, unsigned n)
{
    // n points have n - 1 gaps, so both ends of the range are included: 0 to 1 with n = 5 gives a
    // step of 0.25 and a last value of 1. Other ranges may miss max by rounding.
    const float step = (range.max - range.min) / static_cast<float> (n - 1u);
    vDSP_vramp (&range.min, &step, out, 1, n);
}

void vTWK_vLinSpace (double* out, TWKRange<double> range, unsigned n)
{
    const double step = (range.max - range.min) / static_cast<double> (n - 1u);
    vDSP_vrampD (&range.min, &step, out, 1, n);
}

void vTWK_vFill (int* out, int value, unsigned n) { vDSP_vfilli (&value, out, 1, n); }
// n counts the cleared elements, not the length of the array: stride 2 with n = 3 clears elements
// 0, 2 and 4 and leaves those between them.
void vTWK_vClr (float* x, int stride, unsigned n) { vDSP_vclr (x, stride, n); }
void vTWK_vClr (double* x, int stride, unsigned n) { vDSP_vclrD (x, stride, n); }
// Works in place, so the original order is lost: {1, 2, 3} becomes {3, 2, 1}.
void vTWK_vReverse (float* x, unsigned n) { vDSP_vrvrs (x, 1, n); }
void vTWK_vReverse (double* x, unsigned n) { vDSP_vrvrsD (x, 1, n); }

//==============================================================================
// Conversions

void vTWK_vCopy (const int* x, float* out, unsigned n) { vDSP_vflt32 (x, 1, out, 1, n); }
// A double holds every 32-bit int exactly. The float overloads round once the magnitude passes
// 2^24: 16777217 becomes 16777216.
void vTWK_vCopy (const int* x, double* out, unsigned n) { vDSP_vflt32D (x, 1, out, 1, n); }
void vTWK_vCopy (const int* x, int strideX, float* out, int strideOut, unsigned n) { vDSP_vflt32 (x, strideX, out, strideOut, n); }
void vTWK_vCopy (const int* x, int strideX, double* out, int strideOut, unsigned n) { vDSP_vflt32D (x, strideX, out, strideOut, n); }
// The strided conversions to int have no rounding mode and always cut toward zero: 2.7 gives 2 and
// -2.7 gives -2.
void vTWK_vCopy (const float* x, int strideX, int* out, int strideOut, unsigned n) { vDSP_vfix32 (x, strideX, out, strideOut, n); }
void vTWK_vCopy (const double* x, int strideX, int* out, int strideOut, unsigned n) { vDSP_vfix32D (x, strideX, out, strideOut, n); }

void vTWK_vCopy (const float* x, int* out, unsigned n, vTWK_RoundingMode mode)
{
    // Any mode other than TowardZero takes the rounding branch, so a mode added to the enumeration
    // would round to nearest until it is handled here. 1.7 gives 1 when cut and 2 when rounded.
    if (mode == vTWK_RoundingMode::TowardZero)
        vDSP_vfix32 (x, 1, out, 1, n);
    else
        vDSP_vfixr32 (x, 1, out, 1, n);
}

void vTWK_vCopy (const double* x, int* out, unsigned n, vTWK_RoundingMode mode)
{
    if (mode == vTWK_RoundingMode::TowardZero)
        vDSP_vfix32D (x, 1, out, 1, n);
    else
        vDSP_vfixr32D (x, 1, out, 1, n);
}

void vTWK_vCopy (const float* x, short* out, unsigned n, vTWK_RoundingMode mode)
{
    // The values must fit a short, -32768 to 32767, after conversion. They are not clipped here,
    // so scale or clip them beforehand.
    if (mode == vTWK_RoundingMode::TowardZero)
        vDSP_vfix16 (x, 1, out, 1, n);
    else
        vDSP_vfixr16 (x, 1, out, 1, n);
}

void vTWK_vCopy (const double* x, short* out, unsigned n, vTWK_RoundingMode mode)
{
    if (mode == vTWK_RoundingMode::TowardZero)
        vDSP_vfix16D (x, 1, out, 1, n);
    else
        vDSP_vfixr16D (x, 1, out, 1, n);
}

// Narrowing rounds each value to the nearest float, whereas the widening overload below is exact;
// a round trip from double therefore loses digits.
void vTWK_vCopy (const double* x, float* out, unsigned n) { vDSP_vdpsp (x, 1, out, 1, n); }
void vTWK_vCopy (const float* x, double* out, unsigned n) { vDSP_vspdp (x, 1, out, 1, n); }

void vTWK_vCopy (const float* x, unsigned strideX, float* out, unsigned strideOut, unsigned n)
{
    // CBLAS takes the count first and uses int for count and strides, so all three must stay below
    // 2^31; a larger unsigned value would turn negative. With n = 0 nothing is copied.
    cblas_scopy (static_cast<int> (n), x, static_cast<int> (strideX), out, static_cast<int> (strideOut));
}

void vTWK_vCopy (const double* x, unsigned strideX, double* out, unsigned strideOut, unsigned n)
{
    cblas_dcopy (static_cast<int> (n), x, static_cast<int> (strideX), out, static_cast<int> (strideOut));
}

//==============================================================================
// Strided arithmetic and convolution

void vTWK_vAdd (const float* a, int strideA, const float* b, int strideB, float* out, int strideOut, unsigned n)
{
    // Strides count elements, not bytes, and each array has its own: strideA = 2 takes every
    // second element of a while strideOut = 1 packs the sums.
    vDSP_vadd (a, strideA, b, strideB, out, strideOut, n);
}

void vTWK_vAdd (const double* a, int strideA, const double* b, int strideB, double* out, int strideOut, unsigned n)
{
    vDSP_vaddD (a, strideA, b, strideB, out, strideOut, n);
}

void vTWK_vConv (const float* signal, int strideSignal, const float* filter, int strideFilter, float* out, int strideOut, unsigned n, unsigned length)
{
    // With a positive filter stride this is a correlation: signal {1, 2, 3} and filter {10, 1}
    // give {12, 23} for n = 2. For a true convolution pass the last coefficient's address and
    // stride -1, which gives {21, 32}. At unit stride the signal must hold n + length - 1
    // elements.
    vDSP_conv (signal, strideSignal, filter, strideFilter, out, strideOut, n, length);
}

void vTWK_vConv (const double* signal, int strideSignal, const double* filter, int strideFilter, double* out, int strideOut, unsigned n, unsigned length)
{
    vDSP_convD (signal, strideSignal, filter, strideFilter, out, strideOut, n, length);
}

//==============================================================================
// Complex arrays

void vTWK_vRealToComplex (const float* re, const float* im, TWKComplex<float>* out, unsigned n)
{
    // The split structure has only non-const members, so the casts are needed to pass the inputs.
    // They are read and not written by the call below.
    const DSPSplitComplex split { const_cast<float*> (re), const_cast<float*> (im) };
    // vDSP counts the stride of interleaved data in real numbers, so 2 means adjacent complex
    // values. The cast relies on TWKComplex being laid out as the real part followed directly by
    // the imaginary part.
    vDSP_ztoc (&split, 1, reinterpret_cast<DSPComplex*> (out), 2, n);
}

void vTWK_vRealToComplex (const double* re, const double* im, TWKComplex<double>* out, unsigned n)
{
    const DSPDoubleSplitComplex split { const_cast<double*> (re), const_cast<double*> (im) };
    vDSP_ztocD (&split, 1, reinterpret_cast<DSPDoubleComplex*> (out), 2, n);
}

void vTWK_zvAbs (const float* re, const float* im, float* out, unsigned n)
{
    const DSPSplitComplex split { const_cast<float*> (re), const_cast<float*> (im) };
    // Computes sqrt (re * re + im * im) for each pair, so 3 and 4 give 5.
    vDSP_zvabs (&split, 1, out, 1, n);
}

void vTWK_zvAbs (const double* re, const double* im, double* out, unsigned n)
{
    const DSPDoubleSplitComplex split { const_cast<double*> (re), const_cast<double*> (im) };
    vDSP_zvabsD (&split, 1, out, 1, n);
}

namespace
{
constexpr int kPlainProduct = 1; // vDSP_zvmul's flag for a × b, not conj (a) × b
} // namespace

// out points to a const structure, but that protects only the two pointers in it; the arrays they
// point to are written.
void vTWK_zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n)
{
    const DSPSplitComplex splitA { a->realp, a->imagp }, splitB { b->realp, b->imagp }, splitOut { out->realp, out->imagp };
    // Multiplies element by element: (1 + 2i) * (3 + 4i) gives -5 + 10i. With the conjugating flag
    // the same input would give 11 - 2i.
    vDSP_zvmul (&splitA, 1, &splitB, 1, &splitOut, 1, n, kPlainProduct);
}

void vTWK_zvMul (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n)
{
    // The casts drop const for a and b only because the structure demands it; outRe and outIm need
    // none, as they are written.
    const DSPSplitComplex splitA { const_cast<float*> (aRe), const_cast<float*> (aIm) };
    const DSPSplitComplex splitB { const_cast<float*> (bRe), const_cast<float*> (bIm) };
    const DSPSplitComplex splitOut { outRe, outIm };
    vDSP_zvmul (&splitA, 1, &splitB, 1, &splitOut, 1, n, kPlainProduct);
}

//==============================================================================
// Table look-up

void vTWK_vInterp (const float* table, const float* positions, float* out, unsigned n, vTWK_Interp_Type type)
{
    // For table {0, 10, 40} and position 1.5, linear gives 25, halfway between entries 1 and 2.
    // Quadratic fits a curve through entries 0, 1 and 2 and gives 22.5, so it needs three entries
    // around the position.
    interpolate (vDSP_vlint, vDSP_vqint, table, positions, out, n, type);
}

void vTWK_vInterp (const double* table, const double* positions, double* out, unsigned n, vTWK_Interp_Type type)
{
    interpolate (vDSP_vlintD, vDSP_vqintD, table, positions, out, n, type);
}

void vTWK_vTabi (const float* x, float scale, float offset, const float* table, unsigned length, float* out, unsigned n)
{
    // Each x becomes the position x * scale + offset, which is then interpolated linearly. With
    // scale 2, offset 1 and table {0, 10, 40}, x = 0.25 lands on 1.5 and gives 25. The real length
    // is passed here, unlike in vTWK_vInterp, so positions off either end give the first or last
    // entry: x = 5 gives 40.
    vDSP_vtabi (x, 1, &scale, &offset, table, length, out, 1, n);
}
