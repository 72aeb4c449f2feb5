/*
 * Applies one arithmetic formula per element to strided float, double or int arrays, leaving the
 * looping to the map helpers and giving them a lambda that holds just the formula. The order in
 * which the arrays are handed over decides which lambda parameter each one feeds, which matters
 * for subtraction, division and interpolation. Scalar operands arrive by pointer and are copied to
 * locals before the loop starts, so one value serves the whole run even if the output covers its
 * address. No state is kept between calls.
 */
#include "vDSP.h"
#include "vDSPLoops.h"

#include <cmath>

using vdsp_loops::mapBinary;
using vdsp_loops::mapTernary;
using vdsp_loops::mapUnary;

void vDSP_vadd (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, float* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, [] (float x, float y) { return x + y; });
}

void vDSP_vaddD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, b, ib, c, ic, n, [] (double x, double y) { return x + y; });
}

void vDSP_vaddi (const int* a, vDSP_Stride ia, const int* b, vDSP_Stride ib, int* c, vDSP_Stride ic, vDSP_Length n)
{
    // Added as unsigned so an overflow wraps instead of being undefined.
    mapBinary (a, ia, b, ib, c, ic, n, [] (int x, int y) { return static_cast<int> (static_cast<unsigned> (x) + static_cast<unsigned> (y)); });
}

void vDSP_vasm (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, const float* s, float* c, vDSP_Stride ic, vDSP_Length n)
{
    // Read before n is looked at, so s must point to a value even for an empty run.
    const float scale = *s;
    mapBinary (a, ia, b, ib, c, ic, n, [scale] (float x, float y) { return (x + y) * scale; });
}

void vDSP_vasmD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, const double* s, double* c, vDSP_Stride ic, vDSP_Length n)
{
    const double scale = *s;
    mapBinary (a, ia, b, ib, c, ic, n, [scale] (double x, double y) { return (x + y) * scale; });
}

void vDSP_vsmsa (const float* a, vDSP_Stride ia, const float* multiplier, const float* addend, float* c, vDSP_Stride ic, vDSP_Length n)
{
    const float m = *multiplier, d = *addend;
    // The product comes first and the addend is not scaled: x = 3, m = 2, d = 1 gives 7.
    mapUnary (a, ia, c, ic, n, [m, d] (float x) { return x * m + d; });
}

void vDSP_vsmsaD (const double* a, vDSP_Stride ia, const double* multiplier, const double* addend, double* c, vDSP_Stride ic, vDSP_Length n)
{
    const double m = *multiplier, d = *addend;
    mapUnary (a, ia, c, ic, n, [m, d] (double x) { return x * m + d; });
}

void vDSP_vmsb (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, const float* d, vDSP_Stride id, float* c, vDSP_Stride ic, vDSP_Length n)
{
    // The third array is subtracted from the product: 2, 3 and 4 give 2 * 3 - 4 = 2.
    mapTernary (a, ia, b, ib, d, id, c, ic, n, [] (float x, float y, float z) { return x * y - z; });
}

void vDSP_vmsbD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, const double* d, vDSP_Stride id, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapTernary (a, ia, b, ib, d, id, c, ic, n, [] (double x, double y, double z) { return x * y - z; });
}

void vDSP_vdiv (const float* divisor, vDSP_Stride idivisor, const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n)
{
    // The divisor is the first argument of this function but the second input of the loop, so x is
    // the dividend: divisor 2 and a 6 give 3. Swapping the arrays here would invert every
    // quotient.
    mapBinary (a, ia, divisor, idivisor, c, ic, n, [] (float x, float y) { return x / y; });
}

void vDSP_vdivD (const double* divisor, vDSP_Stride idivisor, const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapBinary (a, ia, divisor, idivisor, c, ic, n, [] (double x, double y) { return x / y; });
}

void vDSP_vsdiv (const float* a, vDSP_Stride ia, const float* divisor, float* c, vDSP_Stride ic, vDSP_Length n)
{
    const float s = *divisor;
    // Divides each element instead of multiplying by 1 / s, which would round twice and could
    // differ in the last bit.
    mapUnary (a, ia, c, ic, n, [s] (float x) { return x / s; });
}

void vDSP_vsdivD (const double* a, vDSP_Stride ia, const double* divisor, double* c, vDSP_Stride ic, vDSP_Length n)
{
    const double s = *divisor;
    mapUnary (a, ia, c, ic, n, [s] (double x) { return x / s; });
}

void vDSP_vneg (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n)
{
    // Negation also flips the sign of a zero; 0 - x would turn +0 into +0 instead of -0.
    mapUnary (a, ia, c, ic, n, [] (float x) { return -x; });
}

void vDSP_vnegD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapUnary (a, ia, c, ic, n, [] (double x) { return -x; });
}

void vDSP_vabs (const float* a, vDSP_Stride ia, float* c, vDSP_Stride ic, vDSP_Length n)
{
    mapUnary (a, ia, c, ic, n, [] (float x) { return std::fabs (x); });
}

void vDSP_vabsD (const double* a, vDSP_Stride ia, double* c, vDSP_Stride ic, vDSP_Length n)
{
    mapUnary (a, ia, c, ic, n, [] (double x) { return std::fabs (x); });
}

void vDSP_vintb (const float* a, vDSP_Stride ia, const float* b, vDSP_Stride ib, const float* t, float* c, vDSP_Stride ic, vDSP_Length n)
{
    const float amount = *t;
    // Moves from x towards y: x = 2, y = 10 and amount 0.25 give 4. The amount is not limited to
    // 0..1, so 1.5 runs past y to 14.
    mapBinary (a, ia, b, ib, c, ic, n, [amount] (float x, float y) { return x + amount * (y - x); });
}

void vDSP_vintbD (const double* a, vDSP_Stride ia, const double* b, vDSP_Stride ib, const double* t, double* c, vDSP_Stride ic, vDSP_Length n)
{
    const double amount = *t;
    mapBinary (a, ia, b, ib, c, ic, n, [amount] (double x, double y) { return x + amount * (y - x); });
}
