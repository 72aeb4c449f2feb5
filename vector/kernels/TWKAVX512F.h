#pragma once

#include "vector/kernels/TWKSIMD.h"

/** The kernel class for processors with AVX-512 Foundation and FMA3 (level 9
    and above): it reports 64-byte alignment and 16 floats or 8 doubles per
    vector, but only some kernels run 512-bit vectors (and test 64-byte
    alignment); the others run TWKAVX2FMA's 256-bit loops, bit for bit.

    TWKAVX512F.cpp, TWKAVX512FComplex.cpp, TWKAVX512FReductions.cpp (dot
    products, polynomial) and TWKAVX512FFilters.cpp (table look-ups,
    decimation) hold the 512-bit kernels and are compiled with
    -mavx2 -mfma -mavx512f (Foundation only: no VL, DQ, BW or CD). The slots
    that keep the 256-bit loops are defined in TWKAVX2FMA.cpp,
    TWKAVX2FMAComplex.cpp, TWKAVX2FMAReductions.cpp and TWKAVX2FMAFilters.cpp,
    beside the loops they share, so that code is compiled once and never with
    AVX-512.

    No state, no members of its own beyond the interface's: any thread may call
    any kernel at any time. */
class TWKAVX512F final : public TWKSIMD
{
public:
#include "vector/kernels/TWKKernelOverrides.h"
};
