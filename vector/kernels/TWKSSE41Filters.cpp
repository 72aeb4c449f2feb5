// Placeholder scalar forms of the biquad, convolution, decimation, sorting and
// triangle kernels; they meet each entry's contract but not yet its exact order.
#include "vector/kernels/TWKSSE41.h"

#include <cmath>

namespace
{
template <typename T> void biquadOf (T* x, unsigned n, const T* coef, T* state, unsigned stages)
{
    for (unsigned s = 0; s < stages; ++s)
    {
        const T* c = coef + 6 * s;
        T* z = state + 2 * s;
        for (unsigned i = 0; i < n; ++i)
        {
            T in = x[i];
            T out = c[0] * in + z[0];
            z[0] = c[1] * in - c[4] * out + z[1];
            z[1] = c[2] * in - c[5] * out;
            x[i] = out;
        }
    }
}
template <typename T> void convOf (const T* a, const T* f, int strideF, T* out, unsigned n, unsigned P)
{
    for (unsigned i = 0; i < n; ++i)
    {
        T s = 0;
        for (unsigned p = 0; p < P; ++p) s += a[i + p] * f[(long) p * strideF];
        out[i] = s;
    }
}
template <typename T> void downOf (const T* in, int factor, const T* filter, unsigned P, T* out, unsigned m)
{
    for (unsigned i = 0; i < m; ++i)
    {
        T s = 0;
        for (unsigned j = 0; j < P; ++j) s += in[(size_t) i * (size_t) factor + j] * filter[j];
        out[i] = s;
    }
}
template <typename T> void sortIndexOf (const T* in, int* idx, unsigned n, bool ascending)
{
    for (unsigned i = 0; i < n; ++i) idx[i] = (int) i;
    // Insertion sort keeps every write inside idx whatever the values hold.
    for (unsigned i = 1; i < n; ++i)
    {
        int k = idx[i];
        unsigned j = i;
        while (j > 0 && (ascending ? in[idx[j - 1]] > in[k] : in[idx[j - 1]] < in[k])) { idx[j] = idx[j - 1]; --j; }
        idx[j] = k;
    }
}
template <typename T> void triOf (const T* in, T amp, T freq, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) { T h = in[i] * freq; out[i] = (T) 2 * amp * std::fabs (h - std::nearbyint (h)); }
}
template <typename T> void triNormOf (const T* in, T* out, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) { T x = in[i]; out[i] = std::fabs ((T) 2 * (x - std::floor (x + (T) 0.5))); }
}
} // namespace

void TWKSSE41::vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const { biquadOf (x, n, coef, state, stages); }
void TWKSSE41::vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const { biquadOf (x, n, coef, state, stages); }
void TWKSSE41::vConv (const float* a, int, const float* f, int strideF, float* out, int, unsigned n, unsigned P) const { convOf (a, f, strideF, out, n, P); }
void TWKSSE41::vConv (const double* a, int, const double* f, int strideF, double* out, int, unsigned n, unsigned P) const { convOf (a, f, strideF, out, n, P); }
void TWKSSE41::vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const { downOf (in, factor, filter, P, out, m); }
void TWKSSE41::vDownsample (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m) const { downOf (in, factor, filter, P, out, m); }
void TWKSSE41::vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const
{ downOf (in1, factor, filter, P, out1, m); downOf (in2, factor, filter, P, out2, m); }
void TWKSSE41::vDownsample2 (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m) const
{ downOf (in1, factor, filter, P, out1, m); downOf (in2, factor, filter, P, out2, m); }
void TWKSSE41::vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const { sortIndexOf (in, idx, n, ascending); }
void TWKSSE41::vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const { sortIndexOf (in, idx, n, ascending); }
void TWKSSE41::vTri (const float* in, float amp, float freq, float* out, unsigned n) const { triOf (in, amp, freq, out, n); }
void TWKSSE41::vTri (const double* in, double amp, double freq, double* out, unsigned n) const { triOf (in, amp, freq, out, n); }
void TWKSSE41::vTriNorm (const float* in, float* out, unsigned n) const { triNormOf (in, out, n); }
void TWKSSE41::vTriNorm (const double* in, double* out, unsigned n) const { triNormOf (in, out, n); }
