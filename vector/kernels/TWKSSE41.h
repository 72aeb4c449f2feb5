#pragma once

#include "vector/kernels/TWKSIMD.h"

/** The kernel class for SSE4.1 processors (levels 5 and 6): 128-bit vectors,
    16-byte alignment, 4 floats or 2 doubles per vector, no fused multiply-add.

    The definitions are split by kind of kernel over several translation units,
    all compiled with -msse4.1 and nothing wider: TWKSSE41.cpp (queries, control
    register, elementwise arithmetic), TWKSSE41Reductions.cpp (reductions,
    comparisons, thresholds, clipping, rounding), TWKSSE41Filters.cpp
    (biquads, convolution, decimation, sorting, triangles), TWKSSE41Tables.cpp
    (polynomials, table look-ups, interpolation) and TWKSSE41Complex.cpp. They
    share their lane helpers through the private TWKSSE41Lanes.h and run the
    kernel bodies of TWKKernelBodies*.h with this class's blocks.

    Threading: stateless; any thread may call any kernel at any time. */
class TWKSSE41 final : public TWKSIMD
{
public:
#include "vector/kernels/TWKKernelOverrides.h"

    ~TWKSSE41() override;
};
