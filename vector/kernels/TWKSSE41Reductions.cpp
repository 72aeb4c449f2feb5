// Placeholder scalar forms of the reduction, comparison, threshold, clipping and
// rounding kernels; they meet each entry's contract but not yet its exact order.
#include "vector/kernels/TWKSSE41.h"

#include <cmath>

namespace
{
template <typename T> void sumSqOf (const T* in, T* out, unsigned n) { T s = 0; for (unsigned i = 0; i < n; ++i) s += in[i] * in[i]; out[0] = s; }
template <typename T> void meanOf (const T* in, T* out, unsigned n) { T s = 0; for (unsigned i = 0; i < n; ++i) s += in[i]; out[0] = s / (T) n; }
template <typename T> void meanSqOf (const T* in, T* out, unsigned n) { sumSqOf (in, out, n); out[0] /= (T) n; }
template <typename T> void dotOf (const T* a, const T* b, T* out, unsigned n) { T s = 0; for (unsigned i = 0; i < n; ++i) s += a[i] * b[i]; out[0] = s; }
template <typename T> void dot2Of (const T* a, const T* b, const T* c, T* o1, T* o2, unsigned n) { T s1 = 0, s2 = 0; for (unsigned i = 0; i < n; ++i) { s1 += a[i] * c[i]; s2 += b[i] * c[i]; } o1[0] = s1; o2[0] = s2; }
template <typename T> void clipOf (const T* in, T lo, T hi, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) { T v = in[i] < lo ? lo : in[i]; out[i] = v > hi ? hi : v; } }
template <typename T> void floorOf (const T* in, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) out[i] = std::floor (in[i]); }
template <typename T> void fracOf (const T* in, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) out[i] = in[i] - std::trunc (in[i]); }
template <typename T> void maxOf (const T* a, const T* b, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) out[i] = a[i] > b[i] ? a[i] : b[i]; }
template <typename T> void maxMagOf (const T* a, const T* b, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) { T x = std::fabs (a[i]), y = std::fabs (b[i]); out[i] = x > y ? x : y; } }
template <typename T> void sumDiffOf (const T* a, const T* b, T* sum, T* diff, unsigned n, bool halve)
{
    for (unsigned i = 0; i < n; ++i)
    {
        T s = a[i] + b[i], d = a[i] - b[i];
        if (halve) { s *= (T) 0.5; d *= (T) 0.5; }
        sum[i] = s; diff[i] = d;
    }
}
template <typename T> void signSplitOf (const T* in, T* pos, T* neg, unsigned n, bool negate)
{
    for (unsigned i = 0; i < n; ++i)
    {
        T v = in[i];
        if (v >= 0) { pos[i] = v; neg[i] = 0; }
        else { pos[i] = 0; neg[i] = negate ? -v : v; }
    }
}
template <typename T> void thresholdOf (const T* in, T t, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) out[i] = in[i] >= t ? in[i] : t; }
template <typename T> void threshSignedConstOf (const T* in, T t, T k, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) out[i] = in[i] >= t ? k : -k; }
template <typename T> void signedThresholdOf (const T* in, T t, T* out, unsigned n) { for (unsigned i = 0; i < n; ++i) { T m = std::fabs (in[i]); out[i] = std::copysign (m > t ? m : t, in[i]); } }
} // namespace

void TWKSSE41::mean (const float* in, float* out, unsigned n) const { meanOf (in, out, n); }
void TWKSSE41::mean (const double* in, double* out, unsigned n) const { meanOf (in, out, n); }
void TWKSSE41::meanSq (const float* in, float* out, unsigned n) const { meanSqOf (in, out, n); }
void TWKSSE41::meanSq (const double* in, double* out, unsigned n) const { meanSqOf (in, out, n); }
void TWKSSE41::sumSq (const float* in, float* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKSSE41::sumSq (const double* in, double* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKSSE41::dotProduct (const float* a, const float* b, float* out, unsigned n) const { dotOf (a, b, out, n); }
void TWKSSE41::dotProduct (const double* a, const double* b, double* out, unsigned n) const { dotOf (a, b, out, n); }
void TWKSSE41::dotProduct2 (const float* a, const float* b, const float* c, float* o1, float* o2, unsigned n) const { dot2Of (a, b, c, o1, o2, n); }
void TWKSSE41::dotProduct2 (const double* a, const double* b, const double* c, double* o1, double* o2, unsigned n) const { dot2Of (a, b, c, o1, o2, n); }
void TWKSSE41::vClip (const float* in, float lo, float hi, float* out, unsigned n) const { clipOf (in, lo, hi, out, n); }
void TWKSSE41::vClip (const double* in, double lo, double hi, double* out, unsigned n) const { clipOf (in, lo, hi, out, n); }
void TWKSSE41::vFloor (const float* in, float* out, unsigned n) const { floorOf (in, out, n); }
void TWKSSE41::vFloor (const double* in, double* out, unsigned n) const { floorOf (in, out, n); }
void TWKSSE41::vFrac (const float* in, float* out, unsigned n) const { fracOf (in, out, n); }
void TWKSSE41::vFrac (const double* in, double* out, unsigned n) const { fracOf (in, out, n); }
void TWKSSE41::vMax (const float* a, const float* b, float* out, unsigned n) const { maxOf (a, b, out, n); }
void TWKSSE41::vMax (const double* a, const double* b, double* out, unsigned n) const { maxOf (a, b, out, n); }
void TWKSSE41::vMaxMag (const float* a, const float* b, float* out, unsigned n) const { maxMagOf (a, b, out, n); }
void TWKSSE41::vMaxMag (const double* a, const double* b, double* out, unsigned n) const { maxMagOf (a, b, out, n); }
void TWKSSE41::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const { sumDiffOf (a, b, sum, diff, n, halve); }
void TWKSSE41::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const { sumDiffOf (a, b, sum, diff, n, halve); }
void TWKSSE41::vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKSSE41::vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const { signSplitOf (in, pos, neg, n, negate); }
void TWKSSE41::vThreshold (const float* in, float t, float* out, unsigned n) const { thresholdOf (in, t, out, n); }
void TWKSSE41::vThreshold (const double* in, double t, double* out, unsigned n) const { thresholdOf (in, t, out, n); }
void TWKSSE41::vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const { threshSignedConstOf (in, t, k, out, n); }
void TWKSSE41::vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const { threshSignedConstOf (in, t, k, out, n); }
void TWKSSE41::vSignedThreshold (const float* in, float t, float* out, unsigned n) const { signedThresholdOf (in, t, out, n); }
void TWKSSE41::vSignedThreshold (const double* in, double t, double* out, unsigned n) const { signedThresholdOf (in, t, out, n); }
