#pragma once

#include "vector/kernels/TWKSIMD.h"

/** The kernel class for processors with AVX2 and FMA3 (level 8 and above,
    unless the AVX-512 class applies): 256-bit vectors in every hand-vectorised
    kernel, 32-byte alignment, 8 floats or 4 doubles per vector. Products are
    fused only where a kernel's contract says so.

    Its float and integer kernels are compiled with -mavx2 -mfma and nothing
    wider: TWKAVX2FMA.cpp (queries, control register, elementwise, crossfade,
    sum and difference, multiply-add, integer kernels and index sort),
    TWKAVX2FMAComplex.cpp (complex kernels, and the double vComplexToReal),
    TWKAVX2FMAReductions.cpp (reductions, clipping and thresholds, sign and
    triangle kernels, polynomial) and TWKAVX2FMAFilters.cpp (table look-ups,
    quadratic interpolation, biquad cascade, convolution and decimation),
    sharing their helpers through the private TWKAVX2FMALanes.h. Its double
    kernels are the ones TWKAVXFMA runs too: TWKAVXFMADouble*.cpp, compiled
    with -mavx -mfma on TWKAVXFMADoubleLanes.h, so the two classes give the
    same double results by construction.

    No state, no members of its own beyond the interface's: any thread may call
    any kernel at any time. */
class TWKAVX2FMA final : public TWKSIMD
{
public:
#include "vector/kernels/TWKKernelOverrides.h"
};
