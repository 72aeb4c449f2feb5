#pragma once

/** Loop helpers shared by the vDSP stand-in's translation units (not part of
    its interface). Each map runs a plain unit-stride loop when every stride is
    1, so the compiler can vectorise it, and a strided loop otherwise. Element i
    is read completely before element i is written, which is what makes
    in-place use safe. */

#include "vDSPTypes.h"

namespace vdsp_loops
{
/** Offset of element i along a signed stride. The product is formed in signed
    arithmetic: an unsigned product would wrap for negative strides. */
inline vDSP_Stride offset (vDSP_Length i, vDSP_Stride stride) noexcept
{
    return static_cast<vDSP_Stride> (i) * stride;
}

template <typename In, typename Out, typename Op>
inline void mapUnary (const In* a, vDSP_Stride ia, Out* c, vDSP_Stride ic, vDSP_Length n, Op op) noexcept
{
    if (ia == 1 && ic == 1)
    {
        for (vDSP_Length i = 0; i < n; ++i)
            c[i] = op (a[i]);
        return;
    }

    for (vDSP_Length i = 0; i < n; ++i)
        c[offset (i, ic)] = op (a[offset (i, ia)]);
}

template <typename In1, typename In2, typename Out, typename Op>
inline void mapBinary (const In1* a, vDSP_Stride ia, const In2* b, vDSP_Stride ib,
                       Out* c, vDSP_Stride ic, vDSP_Length n, Op op) noexcept
{
    if (ia == 1 && ib == 1 && ic == 1)
    {
        for (vDSP_Length i = 0; i < n; ++i)
            c[i] = op (a[i], b[i]);
        return;
    }

    for (vDSP_Length i = 0; i < n; ++i)
        c[offset (i, ic)] = op (a[offset (i, ia)], b[offset (i, ib)]);
}

template <typename T, typename Op>
inline void mapTernary (const T* a, vDSP_Stride ia, const T* b, vDSP_Stride ib, const T* d, vDSP_Stride id,
                        T* c, vDSP_Stride ic, vDSP_Length n, Op op) noexcept
{
    if (ia == 1 && ib == 1 && id == 1 && ic == 1)
    {
        for (vDSP_Length i = 0; i < n; ++i)
            c[i] = op (a[i], b[i], d[i]);
        return;
    }

    for (vDSP_Length i = 0; i < n; ++i)
        c[offset (i, ic)] = op (a[offset (i, ia)], b[offset (i, ib)], d[offset (i, id)]);
}
} // namespace vdsp_loops
