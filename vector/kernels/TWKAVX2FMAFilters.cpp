// TWKAVX2FMA: the float table look-ups, quadratic interpolation, biquad
// cascade, convolution and decimation (the double ones, shared with
// TWKAVXFMA, are in TWKAVXFMADoubleFilters.cpp), on the shared bodies of
// TWKKernelBodiesFusedFilters.h with 256-bit vectors. Table look-ups and
// interpolation fetch their neighbours one element at a time (the class uses
// no gathers).
//
// TWKAVX512F's convolution and quadratic interpolation keep these loops and
// are defined here too, so the two classes agree bit for bit in them (its
// float convolution hands its leading outputs to a 512-bit loop with the same
// sums first); its table look-ups and decimators run 512-bit vectors, in
// TWKAVX512FFilters.cpp, beside its biquad cascade.
//
// Compiled with -mavx2 -mfma and nothing wider; nothing here is a
// namespace-scope vector.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX512FConv.h"
#include "vector/kernels/TWKAVX2FMALanes.h"
#include "vector/kernels/TWKKernelBodiesFusedFilters.h"
#include "vector/kernels/TWKSharedDoubleBiquad.h"

namespace
{
using F = Lanes<float>;
using D = Lanes<double>;

// ---------------------------------------------------------------------------
// Float vConv's groups of eight outputs, with the shared loop's sums: lane l
// of output n's accumulator takes tap k0 + l times x[n + k0 + l], fused, for
// each step k0 of eight taps, and the eight lanes are summed as H8 before the
// tail taps. Only the way the windows and the sums are formed differs. Of a
// step's eight windows x[n + m + k0 ..], the first is the previous step's
// last load, the fifth is cut from it and the next one by a lane swap and the
// last three by byte shifts; the other three are loaded unaligned (an
// unaligned load for each, the shared loop's way, keeps the load units busy
// with lines crossed; shifts alone the shuffle unit). The H8 sums of the
// group's eight outputs are formed side by side, each addition rounded on its
// own as the shared loop adds them one output at a time.

/** The eight taps F[k0·fs] .. F[(k0 + 7)·fs] of a stride of 1 or −1. */
template <int order>
__m256 stepTaps (const float* f, unsigned k0)
{
    if constexpr (order == 1)
        return _mm256_loadu_ps (f + k0);
    else
        return F::loadReversed (f - static_cast<std::ptrdiff_t> (k0 + 7));
}

/** x[m + s .. m + s + 7] from `low` = x[m ..] and `high` = x[m + 4 ..]. */
template <int s>
__m256 window (__m256 high, __m256 low)
{
    return _mm256_castsi256_ps (_mm256_alignr_epi8 (_mm256_castps_si256 (high), _mm256_castps_si256 (low), 4 * s));
}

/** Per 128-bit half: a's two pair sums, then b's. */
__m256 pairSums (__m256 a, __m256 b)
{
    return _mm256_add_ps (_mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)), _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
}

/** ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)) of each accumulator,
    in accumulator order. */
__m256 acrossEight (const __m256 (&acc)[8])
{
    // Low halves: (l0 + l1) + (l2 + l3) of four accumulators; high halves
    // the same of l4 .. l7.
    const __m256 first = pairSums (pairSums (acc[0], acc[1]), pairSums (acc[2], acc[3]));
    const __m256 second = pairSums (pairSums (acc[4], acc[5]), pairSums (acc[6], acc[7]));
    return _mm256_add_ps (_mm256_permute2f128_ps (first, second, 0x20), _mm256_permute2f128_ps (first, second, 0x31));
}

/** The outputs of the whole groups of eight; returns how many. */
template <int order>
unsigned convGroupsOfEight (const float* x, const float* f, int fs, float* y, unsigned N, unsigned P)
{
    const unsigned grouped = coveredByBlocks (N, 8);
    const unsigned vectorTaps = coveredByBlocks (P, 8);
    const __m256i sevenLanes = _mm256_setr_epi32 (-1, -1, -1, -1, -1, -1, -1, 0);
    for (unsigned n = 0; n < grouped; n += 8)
    {
        __m256 acc[8];
        for (__m256& a : acc)
            a = _mm256_setzero_ps();
        __m256 low = vectorTaps > 0 ? _mm256_loadu_ps (x + n) : _mm256_setzero_ps();
        for (unsigned k0 = 0; k0 < vectorTaps; k0 += 8)
        {
            const float* w = x + n + k0;
            const __m256 taps = stepTaps<order> (f, k0);
            // The shifts take seven lanes of the next window; its eighth is
            // the next step's, and past the last step it may lie beyond the
            // call's last input element, so that one is not read.
            const __m256 high = k0 + 8 < vectorTaps ? _mm256_loadu_ps (w + 8) : _mm256_maskload_ps (w + 8, sevenLanes);
            const __m256 middle = _mm256_permute2f128_ps (low, high, 0x21);
            acc[0] = _mm256_fmadd_ps (taps, low, acc[0]);
            acc[1] = _mm256_fmadd_ps (taps, _mm256_loadu_ps (w + 1), acc[1]);
            acc[2] = _mm256_fmadd_ps (taps, _mm256_loadu_ps (w + 2), acc[2]);
            acc[3] = _mm256_fmadd_ps (taps, _mm256_loadu_ps (w + 3), acc[3]);
            acc[4] = _mm256_fmadd_ps (taps, middle, acc[4]);
            acc[5] = _mm256_fmadd_ps (taps, window<1> (high, middle), acc[5]);
            acc[6] = _mm256_fmadd_ps (taps, window<2> (high, middle), acc[6]);
            acc[7] = _mm256_fmadd_ps (taps, window<3> (high, middle), acc[7]);
            low = high;
        }

        const __m256 sums = acrossEight (acc);
        if (vectorTaps == P)
        {
            _mm256_storeu_ps (y + n, sums);
            continue;
        }
        alignas (32) float s[8];
        _mm256_store_ps (s, sums);
        for (unsigned m = 0; m < 8; ++m)
        {
            float sum = s[m];
            for (unsigned k = vectorTaps; k < P; ++k)
                sum = fused (x[n + m + k], f[static_cast<std::ptrdiff_t> (k) * fs], sum);
            y[n + m] = sum;
        }
    }
    return grouped;
}
} // namespace

void TWKAVX2FMA::vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const { TWKAVXFMADoubleBiquad (x, n, coef, state, stages); }
void TWKAVX2FMA::vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const { fusedBiquad<F> (x, n, coef, state, stages); }

// The input and output strides are part of the interface but unused: unit
// stride.
void TWKAVX2FMA::vConv (const float* a, int, const float* f, int strideF, float* out, int, unsigned n, unsigned P) const
{
    // The whole groups of the filter strides the interface names through
    // their own loop, the rest (and any other stride) through the shared one.
    unsigned done = 0;
    if (strideF == 1)
        done = convGroupsOfEight<1> (a, f, strideF, out, n, P);
    else if (strideF == -1)
        done = convGroupsOfEight<-1> (a, f, strideF, out, n, P);
    if (done < n)
        fusedConv<F> (a + done, f, strideF, out + done, n - done, P);
}

void TWKAVX512F::vConv (const float* a, int, const float* f, int strideF, float* out, int, unsigned n, unsigned P) const
{
    // The leading outputs two to a 512-bit vector, the rest here; every
    // output keeps the sum of this loop.
    const unsigned done = twkAVX512FConvLeadingOutputs (a, f, strideF, out, n, P);
    if (done < n)
        fusedConv<F> (a + done, f, strideF, out + done, n - done, P);
}

void TWKAVX2FMA::vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const
{
    fusedDownsample<F> (in, factor, filter, P, out, m);
}


void TWKAVX2FMA::vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const
{
    fusedDownsample2<F> (in1, in2, factor, filter, P, out1, out2, m);
}


void TWKAVX2FMA::vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabi<F> (x, scale, offset, t, L, out, n);
}


void TWKAVX2FMA::vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const
{
    fusedTabiExtrp<F> (x, scale, offset, t, L, out, n);
}


void TWKAVX2FMA::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { fusedInterpQuad<F> (t, p, out, n); }
void TWKAVX512F::vInterpQuad (const float* t, const float* p, float* out, unsigned n) const { fusedInterpQuad<F> (t, p, out, n); }
