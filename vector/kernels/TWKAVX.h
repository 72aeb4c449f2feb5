#pragma once

#include "vector/kernels/TWKSIMD.h"

/** The kernel class for processors with AVX but without FMA3 (level 7 and
    up, AVX2 and AVX-512 included when FMA3 is missing): 256-bit vectors,
    32-byte alignment, 8 floats or 4 doubles per vector, integer arithmetic on
    128-bit halves, and no fused multiply-add, so every product and sum is
    rounded on its own.

    The definitions are split by kind of kernel over several translation units,
    all compiled with -mavx and nothing wider: TWKAVX.cpp (queries, control
    register, elementwise arithmetic), TWKAVXReductions.cpp (reductions,
    comparisons, thresholds, clipping, rounding), TWKAVXFilters.cpp
    (biquads, convolution, decimation, sorting, triangles), TWKAVXTables.cpp
    (polynomials, table look-ups, interpolation) and TWKAVXComplex.cpp. They
    share their lane helpers through the private TWKAVXLanes.h and run the
    kernel bodies of TWKKernelBodies*.h with this class's blocks, which hold
    as many vectors per pass as TWKSSE41's except in zvAdd (two here).

    Threading: stateless; any thread may call any kernel at any time. */
class TWKAVX final : public TWKSIMD
{
public:
#include "vector/kernels/TWKKernelOverrides.h"

    ~TWKAVX() override;
};
