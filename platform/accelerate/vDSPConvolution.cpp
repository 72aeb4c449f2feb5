#include "vDSP.h"
#include "vDSPLoops.h"

#include <emmintrin.h>

#include <algorithm>

using vdsp_loops::offset;

namespace
{
// SSE2 is part of x86-64 itself, so this baseline file may use it directly.
template <typename T>
struct Sse2;

template <>
struct Sse2<float>
{
    using Vector = __m128;
    static constexpr vDSP_Length numLanes = 4;
    static Vector zero() { return _mm_setzero_ps(); }
    static Vector broadcast (float s) { return _mm_set1_ps (s); }
    static Vector load (const float* p) { return _mm_loadu_ps (p); }
    static void store (float* p, Vector v) { _mm_storeu_ps (p, v); }
    static Vector multiplyAdd (Vector sum, Vector a, Vector b) { return _mm_add_ps (sum, _mm_mul_ps (a, b)); }
};

template <>
struct Sse2<double>
{
    using Vector = __m128d;
    static constexpr vDSP_Length numLanes = 2;
    static Vector zero() { return _mm_setzero_pd(); }
    static Vector broadcast (double s) { return _mm_set1_pd (s); }
    static Vector load (const double* p) { return _mm_loadu_pd (p); }
    static void store (double* p, Vector v) { _mm_storeu_pd (p, v); }
    static Vector multiplyAdd (Vector sum, Vector a, Vector b) { return _mm_add_pd (sum, _mm_mul_pd (a, b)); }
};

// Outputs are made a block at a time, filter tap by filter tap, so the inner
// loop runs across outputs and vectorises; each output still adds its
// products in order of k. The unit-stride blocks keep their sums in registers
// for the whole filter (eight vectors: a load and a multiply-add per vector
// and tap, where sums on the stack cost a load and a store more); the rest
// keep them on the stack. A block is written only after all its inputs were
// read, and later blocks read only inputs past it, which keeps the
// output-equals-input case correct.
template <typename T>
void correlateInRegisters (const T* a, const T* filter, vDSP_Stride ifilter, T* c, vDSP_Length numBlocks,
                           vDSP_Length filterLength) noexcept
{
    using V = Sse2<T>;
    constexpr vDSP_Length numVectors = 8;
    constexpr vDSP_Length blockLength = numVectors * V::numLanes;

    for (vDSP_Length block = 0; block < numBlocks; ++block)
    {
        const T* in = a + block * blockLength;
        typename V::Vector sums[numVectors];
        for (auto& sum : sums)
            sum = V::zero();

        for (vDSP_Length k = 0; k < filterLength; ++k)
        {
            const typename V::Vector tap = V::broadcast (filter[offset (k, ifilter)]);
            for (vDSP_Length v = 0; v < numVectors; ++v)
                sums[v] = V::multiplyAdd (sums[v], V::load (in + k + v * V::numLanes), tap);
        }

        for (vDSP_Length v = 0; v < numVectors; ++v)
            V::store (c + block * blockLength + v * V::numLanes, sums[v]);
    }
}

template <typename T>
void correlate (const T* a, vDSP_Stride ia, const T* filter, vDSP_Stride ifilter,
                T* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length filterLength) noexcept
{
    vDSP_Length start = 0;
    if (ia == 1 && ic == 1)
    {
        constexpr vDSP_Length registerBlock = 8 * Sse2<T>::numLanes;
        correlateInRegisters (a, filter, ifilter, c, n / registerBlock, filterLength);
        start = n - n % registerBlock;
    }

    constexpr vDSP_Length blockLength = 64;
    T sums[blockLength];

    for (; start < n; start += blockLength)
    {
        const vDSP_Length numOutputs = std::min (blockLength, n - start);
        std::fill (sums, sums + numOutputs, T (0));

        for (vDSP_Length k = 0; k < filterLength; ++k)
        {
            const T tap = filter[offset (k, ifilter)];

            if (ia == 1)
            {
                const T* in = a + start + k;
                for (vDSP_Length j = 0; j < numOutputs; ++j)
                    sums[j] += in[j] * tap;
            }
            else
            {
                for (vDSP_Length j = 0; j < numOutputs; ++j)
                    sums[j] += a[offset (start + j + k, ia)] * tap;
            }
        }

        for (vDSP_Length j = 0; j < numOutputs; ++j)
            c[offset (start + j, ic)] = sums[j];
    }
}
} // namespace

void vDSP_conv (const float* a, vDSP_Stride ia, const float* filter, vDSP_Stride ifilter,
                float* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length filterLength)
{
    correlate (a, ia, filter, ifilter, c, ic, n, filterLength);
}

void vDSP_convD (const double* a, vDSP_Stride ia, const double* filter, vDSP_Stride ifilter,
                 double* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length filterLength)
{
    correlate (a, ia, filter, ifilter, c, ic, n, filterLength);
}
