// TWKSSE41: reductions, comparisons, thresholds, clips, roundings and the
// sum-and-difference kernel, on the shared bodies of
// TWKKernelBodiesReductions.h. Compiled with -msse4.1.
#include "vector/kernels/TWKSSE41.h"
#include "vector/kernels/TWKSSE41Lanes.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

// The helper needs a name other than mean: inside a member function an unqualified call finds the
// class's own members first, which would hide a namespace-scope function of the same name.
void TWKSSE41::mean (const float* in, float* out, unsigned n) const { meanOf (in, out, n); }
void TWKSSE41::mean (const double* in, double* out, unsigned n) const { meanOf (in, out, n); }

// Through the interface, so a class that overrides sumSq also changes meanSq.
void TWKSSE41::meanSq (const float* in, float* out, unsigned n) const
{
    // out[0] holds the plain sum until the next line divides it, so the order is fixed. For in =
    // {1, 2, 3} the sum of squares is 14 and the mean is 14 / 3, about 4.67.
    sumSq (in, out, n);
    // n must be above zero: with n = 0 this divides by zero, and a sum of 0 would become NaN. The
    // cast keeps the division in float; counts above 2^24 may be rounded by it.
    out[0] = out[0] / static_cast<float> (n);
}

void TWKSSE41::meanSq (const double* in, double* out, unsigned n) const
{
    // Overload resolution on the double pointers picks the double sumSq, so the sum is never
    // narrowed to float on its way to the division.
    sumSq (in, out, n);
    out[0] = out[0] / static_cast<double> (n);
}

void TWKSSE41::sumSq (const float* in, float* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKSSE41::sumSq (const double* in, double* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKSSE41::dotProduct (const float* a, const float* b, float* out, unsigned n) const { dotProductOf (a, b, out, n); }
void TWKSSE41::dotProduct (const double* a, const double* b, double* out, unsigned n) const { dotProductOf (a, b, out, n); }

void TWKSSE41::dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const
{
    // One call serves both products and takes a separate destination for each, out1 and out2, in
    // that order.
    dotProduct2Of (a, b, c, out1, out2, n);
}

void TWKSSE41::dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n) const
{
    dotProduct2Of (a, b, c, out1, out2, n);
}

// ClipOp takes the lower bound first. Both bounds have the same type, so exchanging them would
// still compile.
void TWKSSE41::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { runUnary<float, 4> (in, out, n, ClipOp<float> (lo, hi)); }
void TWKSSE41::vClip (const double* in, double lo, double hi, double* out, unsigned n) const { runUnary<double, 4> (in, out, n, ClipOp<double> (lo, hi)); }
void TWKSSE41::vFloor (const float* in, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, FloorOp<float>()); }
void TWKSSE41::vFloor (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FloorOp<double>()); }
void TWKSSE41::vFrac (const float* in, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, FracOp<float>()); }
void TWKSSE41::vFrac (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FracOp<double>()); }
// a and b keep the caller's order. Lanes max is not symmetric for NaN or for +0 against -0, where
// it returns its second operand, so exchanging them here could change such results.
void TWKSSE41::vMax (const float* a, const float* b, float* out, unsigned n) const { runBinary (a, b, out, n, MaxOp<float>()); }
void TWKSSE41::vMax (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxOp<double>()); }
void TWKSSE41::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { runBinary (a, b, out, n, MaxMagOp<float>()); }
void TWKSSE41::vMaxMag (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxMagOp<double>()); }

void TWKSSE41::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const
{
    // halve is handed on as a run-time flag, so one body covers both the halved and the unhalved
    // results.
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKSSE41::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

// One pass over in fills two arrays, pos and neg, and negate is decided once for the whole call.
void TWKSSE41::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKSSE41::vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKSSE41::vThreshold (const float* in, float t, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, ThresholdOp<float> (t)); }
void TWKSSE41::vThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, ThresholdOp<double> (t)); }

void TWKSSE41::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const
{
    // The threshold t comes before the constant k. They share a type, so only their order tells
    // the operation which is which.
    runUnary<float, 4> (in, out, n, ThreshSignedConstOp<float> (t, k));
}

void TWKSSE41::vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const
{
    runUnary<double, 4> (in, out, n, ThreshSignedConstOp<double> (t, k));
}

// This uses an operation of its own, not ThresholdOp, so a change to vThreshold does not carry
// over to it.
void TWKSSE41::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, SignedThresholdOp<float> (t)); }
void TWKSSE41::vSignedThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, SignedThresholdOp<double> (t)); }
