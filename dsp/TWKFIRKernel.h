#pragma once

#include "vector/TWKArray.h"

#include <cstdint>

/** One set of single-precision FIR taps, carried from the equaliser's designer
    to its convolvers. Starts as a unit impulse (taps[0] = 1) with isIdentity
    set; whoever writes the taps sets or clears isIdentity to match.

    Threading: constructed while the DSP is prepared (allocates); afterwards
    read and written by the one thread that owns it, without allocating. */
struct TWKFIRKernel
{
    /** length zeroed taps with taps[0] = 1 (allocates; std::bad_alloc on
        failure). */
    explicit TWKFIRKernel (std::uint32_t numTaps);

    std::uint32_t length;       // taps, fixed at construction
    bool isIdentity = true;     // the taps are a unit impulse
    TWKArray<float> taps;
};
