#include "vDSP.h"
#include "vDSPLoops.h"

#include <algorithm>

using vdsp_loops::offset;

namespace
{
// Outputs are made a block at a time in a local accumulator, filter tap by
// filter tap, so the inner loop runs across outputs and vectorises; each
// output still adds its products in order of k. A block is written only after
// all its inputs were read, and later blocks read only inputs past it, which
// keeps the output-equals-input case correct.
template <typename T>
void correlate (const T* a, vDSP_Stride ia, const T* filter, vDSP_Stride ifilter,
                T* c, vDSP_Stride ic, vDSP_Length n, vDSP_Length filterLength) noexcept
{
    constexpr vDSP_Length blockLength = 64;
    T sums[blockLength];

    for (vDSP_Length start = 0; start < n; start += blockLength)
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
