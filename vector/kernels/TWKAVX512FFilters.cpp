// TWKAVX512F: table look-ups and decimation on 512-bit vectors, on the
// shared bodies of TWKKernelBodiesFusedFilters.h. The float look-ups gather
// their neighbours (16 lanes for the entries, two 8-lane gathers for the
// upper neighbours), the double ones fetch them one element at a time. The
// decimators' blocks hold 16 floats or 8 doubles, twice TWKAVX2FMA's, so the
// two classes sum in different orders once a filter fills a vector. The
// class's convolution and quadratic interpolation keep the 256-bit loops, in
// TWKAVX2FMAFilters.cpp, apart from the float convolution's leading outputs,
// which run here two to a vector with the 256-bit loop's sums.
//
// The biquad cascade is scalar, the same fused steps as TWKAVX2FMA's. It is
// defined here because it is the class's first virtual function: its object
// holds the class's virtual table and type information, which belong in the
// class's own files.
//
// Compiled with -mavx2 -mfma -mavx512f (Foundation only); nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX512FConv.h"
#include "vector/kernels/TWKAVX512FLanes.h"
#include "vector/kernels/TWKKernelBodiesFusedFilters.h"

namespace
{
using F = Lanes<float>;
using D = Lanes<double>;
} // namespace

void TWKAVX512F::vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const { fusedBiquad<D> (x, n, coef, state, stages); }
void TWKAVX512F::vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const { fusedBiquad<F> (x, n, coef, state, stages); }
void TWKAVX512F::vBiquadProcess2 (double* x, double* y, unsigned n, const double* coefX, double* stateX, const double* coefY,
                                  double* stateY) const
{
    fusedBiquadPair (x, y, n, coefX, stateX, coefY, stateY);
}

void TWKAVX512F::vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const
{
    fusedDownsample<F> (in, factor, filter, P, out, m);
}

void TWKAVX512F::vDownsample (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m) const
{
    fusedDownsample<D> (in, factor, filter, P, out, m);
}

void TWKAVX512F::vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const
{
    fusedDownsample2<F> (in1, in2, factor, filter, P, out1, out2, m);
}

void TWKAVX512F::vDownsample2 (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m) const
{
    fusedDownsample2<D> (in1, in2, factor, filter, P, out1, out2, m);
}

void TWKAVX512F::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabi<F> (x, scale, offset, t, L, out, n);
}

void TWKAVX512F::vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    fusedTabi<D> (x, scale, offset, t, L, out, n);
}

void TWKAVX512F::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabiExtrp<F> (x, scale, offset, t, L, out, n);
}

void TWKAVX512F::vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const
{
    fusedTabiExtrp<D> (x, scale, offset, t, L, out, n);
}

// ---------------------------------------------------------------------------
// Float vConv's leading outputs. The 256-bit loop's sums, unchanged: lane l of
// output n's accumulator takes tap k0 + l times x[n + k0 + l], fused, for each
// step k0 of eight taps, and the eight lanes are summed as H8 before the tail
// taps. Here one 512-bit accumulator carries two outputs, n in its low eight
// lanes and n + 8 in its high eight, against the step's eight taps in both
// halves, so a single window x[n + k0 .. n + k0 + 15] feeds both. Of the
// windows of a group's eight accumulators, the first is a load, the last four
// are cut from it and the next one by lane shifts, and the other three are
// loaded unaligned: an
// unaligned load for each (the 256-bit loop's way) keeps the load units
// busy with lines crossed, shifts alone the shuffle unit, and the split
// keeps both below the multiply-adds. The last load of a step is masked to
// the seven lanes the shifts use, so nothing past the call's last input
// element is read.
namespace
{
// The intrinsics without a mask leave their unused source undefined, which
// this compiler's headers warn of; the masked forms with every lane set are
// the same instructions.

/** The eight taps F[k0·fs] .. F[(k0+7)·fs] in lanes 0..7 and again in 8..15. */
template <int order> // 1 forwards, −1 backwards, 0 any other stride
__m512 stepTaps (const float* f, int fs, unsigned k0)
{
    if constexpr (order == 1)
        return _mm512_castpd_ps (_mm512_maskz_broadcast_f64x4 (0xFF, _mm256_castps_pd (_mm256_loadu_ps (f + k0))));
    else if constexpr (order == -1)
    {
        const __m512 stored = _mm512_castpd_ps (_mm512_maskz_broadcast_f64x4 (0xFF, _mm256_castps_pd (_mm256_loadu_ps (f - static_cast<std::ptrdiff_t> (k0 + 7)))));
        return _mm512_maskz_permutexvar_ps (0xFFFF, _mm512_setr_epi32 (7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8), stored);
    }
    else
    {
        alignas (32) float taps[8];
        for (unsigned l = 0; l < 8; ++l)
            taps[l] = f[static_cast<std::ptrdiff_t> (k0 + l) * fs];
        return _mm512_castpd_ps (_mm512_maskz_broadcast_f64x4 (0xFF, _mm256_castps_pd (_mm256_load_ps (taps))));
    }
}

template <int shift>
__m512 window (__m512 low, __m512 high)
{
    return _mm512_castsi512_ps (_mm512_maskz_alignr_epi32 (0xFFFF, _mm512_castps_si512 (high), _mm512_castps_si512 (low), shift));
}

/** Accumulates one step into the eight accumulators of a group whose windows
    start at w: `low` holds w[0..15], `high` w[16..22] at least. */
inline void accumulateGroup (__m512 (&acc)[8], __m512 taps, __m512 low, __m512 high, const float* w)
{
    acc[0] = _mm512_fmadd_ps (taps, low, acc[0]);
    acc[1] = _mm512_fmadd_ps (taps, _mm512_loadu_ps (w + 1), acc[1]);
    acc[2] = _mm512_fmadd_ps (taps, _mm512_loadu_ps (w + 2), acc[2]);
    acc[3] = _mm512_fmadd_ps (taps, _mm512_loadu_ps (w + 3), acc[3]);
    acc[4] = _mm512_fmadd_ps (taps, window<4> (low, high), acc[4]);
    acc[5] = _mm512_fmadd_ps (taps, window<5> (low, high), acc[5]);
    acc[6] = _mm512_fmadd_ps (taps, window<6> (low, high), acc[6]);
    acc[7] = _mm512_fmadd_ps (taps, window<7> (low, high), acc[7]);
}

/** The H8 sums of a group's sixteen outputs, in output order: for each
    output ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)), each addition
    rounded on its own, as the 256-bit loop adds them one output at a time.
    Here the additions of each level run for eight or sixteen outputs at once,
    taking the lanes of two accumulators side by side. */
__m512 acrossEightInGroup (const __m512 (&acc)[8])
{
    constexpr __mmask16 all = 0xFFFF;
    // Per 128-bit quarter: a's two pair sums, then b's.
    const auto pairSums = [] (__m512 a, __m512 b) {
        return _mm512_add_ps (_mm512_maskz_shuffle_ps (all, a, b, _MM_SHUFFLE (2, 0, 2, 0)),
                              _mm512_maskz_shuffle_ps (all, a, b, _MM_SHUFFLE (3, 1, 3, 1)));
    };
    // Quarter 0: (l0 + l1) + (l2 + l3) of outputs m .. m + 3; quarter 1 the
    // same of l4 .. l7; quarters 2 and 3 the same of outputs m + 8 .. m + 11.
    const __m512 low = pairSums (pairSums (acc[0], acc[1]), pairSums (acc[2], acc[3]));
    const __m512 high = pairSums (pairSums (acc[4], acc[5]), pairSums (acc[6], acc[7]));
    const __m512 firstHalves = _mm512_maskz_shuffle_f32x4 (all, low, high, _MM_SHUFFLE (2, 0, 2, 0));
    const __m512 secondHalves = _mm512_maskz_shuffle_f32x4 (all, low, high, _MM_SHUFFLE (3, 1, 3, 1));
    // Outputs 0..3, 8..11, 4..7, 12..15 of the group, put in order.
    const __m512 sums = _mm512_add_ps (firstHalves, secondHalves);
    return _mm512_maskz_shuffle_f32x4 (all, sums, sums, _MM_SHUFFLE (3, 1, 2, 0));
}

/** Outputs n .. n + 15 of a group from its accumulators: their H8 sums, then
    the tail taps one fused step at a time. */
void finishGroup (const __m512 (&acc)[8], const float* x, const float* f, int fs, float* y, unsigned n, unsigned vectorTaps,
                  unsigned P)
{
    const __m512 sums = acrossEightInGroup (acc);
    if (vectorTaps == P)
    {
        _mm512_storeu_ps (y + n, sums);
        return;
    }
    alignas (64) float s[16];
    _mm512_store_ps (s, sums);
    for (unsigned m = 0; m < 16; ++m)
    {
        float sum = s[m];
        for (unsigned k = vectorTaps; k < P; ++k)
            sum = fused (x[n + m + k], f[static_cast<std::ptrdiff_t> (k) * fs], sum);
        y[n + m] = sum;
    }
}

template <int order>
unsigned convLeadingOutputs (const float* x, const float* f, int fs, float* y, unsigned N, unsigned P)
{
    const unsigned blocked = coveredByBlocks (N, 8);
    const unsigned vectorTaps = coveredByBlocks (P, 8);
    const __mmask16 sevenLanes = 0x7F;
    unsigned n = 0;

    for (; n + 32 <= blocked; n += 32)
    {
        __m512 first[8], second[8];
        for (unsigned m = 0; m < 8; ++m)
            first[m] = second[m] = _mm512_setzero_ps();
        for (unsigned k0 = 0; k0 < vectorTaps; k0 += 8)
        {
            const __m512 taps = stepTaps<order> (f, fs, k0);
            const float* w = x + n + k0;
            const __m512 z0 = _mm512_loadu_ps (w);
            const __m512 z1 = _mm512_loadu_ps (w + 16);
            const __m512 z2 = _mm512_maskz_loadu_ps (sevenLanes, w + 32);
            accumulateGroup (first, taps, z0, z1, w);
            accumulateGroup (second, taps, z1, z2, w + 16);
        }
        finishGroup (first, x, f, fs, y, n, vectorTaps, P);
        finishGroup (second, x, f, fs, y, n + 16, vectorTaps, P);
    }

    for (; n + 16 <= blocked; n += 16)
    {
        __m512 acc[8];
        for (unsigned m = 0; m < 8; ++m)
            acc[m] = _mm512_setzero_ps();
        for (unsigned k0 = 0; k0 < vectorTaps; k0 += 8)
        {
            const __m512 taps = stepTaps<order> (f, fs, k0);
            const float* w = x + n + k0;
            accumulateGroup (acc, taps, _mm512_loadu_ps (w), _mm512_maskz_loadu_ps (sevenLanes, w + 16), w);
        }
        finishGroup (acc, x, f, fs, y, n, vectorTaps, P);
    }
    return n;
}
} // namespace

unsigned twkAVX512FConvLeadingOutputs (const float* x, const float* f, int fs, float* y, unsigned N, unsigned P)
{
    if (fs == 1)
        return convLeadingOutputs<1> (x, f, fs, y, N, P);
    if (fs == -1)
        return convLeadingOutputs<-1> (x, f, fs, y, N, P);
    return convLeadingOutputs<0> (x, f, fs, y, N, P);
}
