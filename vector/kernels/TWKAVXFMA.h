#pragma once

#include "vector/kernels/TWKSIMD.h"

/** The kernel class for processors with AVX and FMA3 but without AVX2
    (level 7 with FMA3): 256-bit vectors, 32-byte alignment, 8 floats or 4
    doubles per vector, and nothing beyond AVX and FMA3 in any kernel.

    Its float kernels are TWKAVX's with listed products fused: where TWKAVX
    adds or subtracts a product, the 25 kernels whose contract says so fuse
    it into one rounding (and where two products meet, fuse one and round the
    other first); every other float kernel, the integer kernels and the
    class's queries are TWKAVX's own code, defined in TWKAVX's files and
    compiled with -mavx alone, so they give TWKAVX's bits by construction.
    The fused ones are in TWKAVXFMA.cpp (elementwise multiply-adds and the
    crossfade), TWKAVXFMAReductions.cpp, TWKAVXFMAFilters.cpp,
    TWKAVXFMATables.cpp and TWKAVXFMAComplex.cpp: TWKAVX's kernel bodies on
    TWKAVXFMALanes.h, compiled with -mavx -mfma.

    Its double kernels are TWKAVX2FMA's, written once in TWKAVXFMADouble*.cpp
    with AVX and FMA3 only, and run by both classes, so the two give the same
    double results on every input.

    No state, no members of its own beyond the interface's: any thread may
    call any kernel at any time. */
class TWKAVXFMA final : public TWKSIMD
{
public:
#include "vector/kernels/TWKKernelOverrides.h"
};
