// TWKAVX: reductions, comparisons, thresholds, clips, roundings and the
// sum-and-difference kernel, on the shared bodies of
// TWKKernelBodiesReductions.h. Compiled with -mavx (no FMA, no AVX2).
#include "vector/kernels/TWKAVX.h"
#include "vector/kernels/TWKAVXLanes.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

namespace
{
// The float and integer kernels of this file that TWKAVXFMA takes unchanged:
// written once, run by both classes' member functions below.
namespace shared
{
// Gives TWKAVX its float and double reductions and elementwise kernels, and TWKAVXFMA its float
// ones, from a single set of loops. A float call that both classes compute alike goes from the
// member to a free function in shared and on to a template body. The double calls, and TWKAVX's
// float sum of squares and dot products, reach the bodies without that step. The mean of squares
// goes back through the object instead, because its sum differs between the classes. The members
// here keep nothing between calls: results leave through the output pointers.
void mean (const float* in, float* out, unsigned n) { meanOf (in, out, n); }
// The limits are bound into the operation before the loop starts, since runUnary takes only
// arrays, a count and an operation. Nothing here checks that lo is not above hi. The second
// template argument agrees with the double overload's, here and in the other runUnary kernels.
void vClip (const float* in, float lo, float hi, float* out, unsigned n) { runUnary<float, 4> (in, out, n, ClipOp<float> (lo, hi)); }
void vFloor (const float* in, float* out, unsigned n) { runUnary<float, 1> (in, out, n, FloorOp<float>()); }
void vFrac (const float* in, float* out, unsigned n) { runUnary<float, 1> (in, out, n, FracOp<float>()); }
// The operands keep the caller's order: the lanes' packed maximum returns its second operand for a
// NaN or for +0 against -0, so it is not commutative.
void vMax (const float* a, const float* b, float* out, unsigned n) { runBinary (a, b, out, n, MaxOp<float>()); }
void vMaxMag (const float* a, const float* b, float* out, unsigned n) { runBinary (a, b, out, n, MaxMagOp<float>()); }
void vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) { sumDiffOf (a, b, sum, diff, n, halve); }
void vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) { signSplitOf (in, pos, neg, n, negate); }
void vThreshold (const float* in, float t, float* out, unsigned n) { runUnary<float, 1> (in, out, n, ThresholdOp<float> (t)); }
// t comes before k in the operation's constructor too; both are floats, so a swap would still
// compile.
void vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) { runUnary<float, 4> (in, out, n, ThreshSignedConstOp<float> (t, k)); }
void vSignedThreshold (const float* in, float t, float* out, unsigned n) { runUnary<float, 1> (in, out, n, SignedThresholdOp<float> (t)); }

// Through the interface, so the object's own sumSq decides: TWKAVXFMA's mean
// of squares divides its fused sum.
void meanSq (const TWKSIMD& kernel, const float* in, float* out, unsigned n)
{
    // out[0] holds the undivided sum until the next statement, so out must be writable even though
    // the caller wants only the mean.
    kernel.sumSq (in, out, n);
    // For inputs 1, 2, 3 the sum 14 becomes 14 / 3, about 4.667. The cast rounds counts above
    // 2^24, so 16777217 divides as 16777216. n is not tested: zero gives a division by 0.0f.
    out[0] = out[0] / static_cast<float> (n);
}
} // namespace shared
} // namespace

// The shared:: qualifier is required: inside the member, a plain mean would find the member itself
// and recurse without end. The same holds for the other forwarders here.
void TWKAVX::mean (const float* in, float* out, unsigned n) const { shared::mean (in, out, n); }
void TWKAVX::mean (const double* in, double* out, unsigned n) const { meanOf (in, out, n); }

// Through the interface, so a class that overrides sumSq also changes meanSq.
void TWKAVX::meanSq (const float* in, float* out, unsigned n) const { shared::meanSq (*this, in, out, n); }

void TWKAVX::meanSq (const double* in, double* out, unsigned n) const
{
    // The double pointers select the double overload, and the call is made on this object, so an
    // override of that overload is used here too.
    sumSq (in, out, n);
    // Unlike the float version, a 32-bit count converts to double exactly.
    out[0] = out[0] / static_cast<double> (n);
}

// Kept out of shared because TWKAVXFMA defines its own sumSq, dotProduct and dotProduct2 with
// fused products. With the lanes included here, each square is rounded before it is added, so the
// two classes can differ in the last bits.
void TWKAVX::sumSq (const float* in, float* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKAVX::sumSq (const double* in, double* out, unsigned n) const { sumSqOf (in, out, n); }
// Take both factors as 1 + 2^-12. The product rounds to 1 + 2^-11, so a lane whose running sum is
// -(1 + 2^-11) becomes 0; a fused addition would leave 2^-24.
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

void TWKAVX::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { shared::vClip (in, lo, hi, out, n); }
void TWKAVX::vClip (const double* in, double lo, double hi, double* out, unsigned n) const { runUnary<double, 4> (in, out, n, ClipOp<double> (lo, hi)); }
void TWKAVX::vFloor (const float* in, float* out, unsigned n) const { shared::vFloor (in, out, n); }
void TWKAVX::vFloor (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FloorOp<double>()); }
void TWKAVX::vFrac (const float* in, float* out, unsigned n) const { shared::vFrac (in, out, n); }
void TWKAVX::vFrac (const double* in, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, FracOp<double>()); }
void TWKAVX::vMax (const float* a, const float* b, float* out, unsigned n) const { shared::vMax (a, b, out, n); }
void TWKAVX::vMax (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxOp<double>()); }
void TWKAVX::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { shared::vMaxMag (a, b, out, n); }
void TWKAVX::vMaxMag (const double* a, const double* b, double* out, unsigned n) const { runBinary (a, b, out, n, MaxMagOp<double>()); }

void TWKAVX::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const { shared::vSumDiff (a, b, sum, diff, n, halve); }

void TWKAVX::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKAVX::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { shared::vSignSplit (in, pos, neg, n, negate); }
void TWKAVX::vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKAVX::vThreshold (const float* in, float t, float* out, unsigned n) const { shared::vThreshold (in, t, out, n); }
void TWKAVX::vThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, ThresholdOp<double> (t)); }

void TWKAVX::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const { shared::vThreshSignedConst (in, t, k, out, n); }

void TWKAVX::vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const
{
    runUnary<double, 4> (in, out, n, ThreshSignedConstOp<double> (t, k));
}

void TWKAVX::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { shared::vSignedThreshold (in, t, out, n); }
void TWKAVX::vSignedThreshold (const double* in, double t, double* out, unsigned n) const { runUnary<double, 1> (in, out, n, SignedThresholdOp<double> (t)); }

// TWKAVXFMA: the same kernels, unchanged (compiled here, with -mavx alone).

void TWKAVXFMA::mean (const float* in, float* out, unsigned n) const { shared::mean (in, out, n); }
// Passing *this leads the sum to TWKAVXFMA::sumSq, which is compiled with -mfma; only the division
// runs in this file's code.
void TWKAVXFMA::meanSq (const float* in, float* out, unsigned n) const { shared::meanSq (*this, in, out, n); }
// From here on both classes run the same machine code, so a change to a function in shared changes
// the results of both. If one class is to differ, give its member a body of its own and leave the
// shared function alone.
void TWKAVXFMA::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { shared::vClip (in, lo, hi, out, n); }
void TWKAVXFMA::vFloor (const float* in, float* out, unsigned n) const { shared::vFloor (in, out, n); }
void TWKAVXFMA::vFrac (const float* in, float* out, unsigned n) const { shared::vFrac (in, out, n); }
void TWKAVXFMA::vMax (const float* a, const float* b, float* out, unsigned n) const { shared::vMax (a, b, out, n); }
void TWKAVXFMA::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { shared::vMaxMag (a, b, out, n); }
void TWKAVXFMA::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const { shared::vSumDiff (a, b, sum, diff, n, halve); }
void TWKAVXFMA::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { shared::vSignSplit (in, pos, neg, n, negate); }
void TWKAVXFMA::vThreshold (const float* in, float t, float* out, unsigned n) const { shared::vThreshold (in, t, out, n); }
void TWKAVXFMA::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const { shared::vThreshSignedConst (in, t, k, out, n); }
void TWKAVXFMA::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { shared::vSignedThreshold (in, t, out, n); }
