// TWKAVX: reductions, comparisons, thresholds, clips, roundings and the
// sum-and-difference kernel, on the shared bodies of
// TWKKernelBodiesReductions.h. Compiled with -mavx (no FMA, no AVX2).
#include "vector/kernels/TWKAVX.h"
#include "vector/kernels/TWKAVXLanes.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

void TWKAVX::mean (const float* in, float* out, unsigned n) const { meanOf (in, out, n); }
void TWKAVX::mean (const double* in, double* out, unsigned n) const { meanOf (in, out, n); }

// Through the interface, so a class that overrides sumSq also changes meanSq.
void TWKAVX::meanSq (const float* in, float* out, unsigned n) const
{
    sumSq (in, out, n);
    out[0] = out[0] / static_cast<float> (n);
}

void TWKAVX::meanSq (const double* in, double* out, unsigned n) const
{
    sumSq (in, out, n);
    out[0] = out[0] / static_cast<double> (n);
}

void TWKAVX::sumSq (const float* in, float* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKAVX::sumSq (const double* in, double* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKAVX::dotProduct (const float* a, const float* b, float* out, unsigned n) const { dotProductOf (a, b, out, n); }
void TWKAVX::dotProduct (const double* a, const double* b, double* out, unsigned n) const { dotProductOf (a, b, out, n); }

void TWKAVX::dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const
{
    dotProduct2Of (a, b, c, out1, out2, n);
}

void TWKAVX::dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n) const
{
    dotProduct2Of (a, b, c, out1, out2, n);
}

void TWKAVX::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { runUnary<float, 4> (in, out, n, ClipOp<float> (lo, hi)); }
void TWKAVX::vClip (const double* in, double lo, double hi, double* out, unsigned n) const { runUnary<double, 4> (in, out, n, ClipOp<double> (lo, hi)); }
void TWKAVX::vFloor (const float* in, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, FloorOp<float>()); }
void TWKAVX::vFloor (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FloorOp<double>()); }
void TWKAVX::vFrac (const float* in, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, FracOp<float>()); }
void TWKAVX::vFrac (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FracOp<double>()); }
void TWKAVX::vMax (const float* a, const float* b, float* out, unsigned n) const { runBinary (a, b, out, n, MaxOp<float>()); }
void TWKAVX::vMax (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxOp<double>()); }
void TWKAVX::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { runBinary (a, b, out, n, MaxMagOp<float>()); }
void TWKAVX::vMaxMag (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxMagOp<double>()); }

void TWKAVX::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKAVX::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKAVX::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKAVX::vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKAVX::vThreshold (const float* in, float t, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, ThresholdOp<float> (t)); }
void TWKAVX::vThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, ThresholdOp<double> (t)); }

void TWKAVX::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const
{
    runUnary<float, 4> (in, out, n, ThreshSignedConstOp<float> (t, k));
}

void TWKAVX::vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const
{
    runUnary<double, 4> (in, out, n, ThreshSignedConstOp<double> (t, k));
}

void TWKAVX::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { runUnary<float, 1> (in, out, n, SignedThresholdOp<float> (t)); }
void TWKAVX::vSignedThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, SignedThresholdOp<double> (t)); }
