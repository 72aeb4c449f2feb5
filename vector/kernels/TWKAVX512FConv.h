#pragma once

/** The part of TWKAVX512F's float vConv that runs 512-bit vectors: the
    leading outputs of the blocked part, in passes of 32 and then 16 outputs,
    each output summed exactly as TWKAVX2FMA's 8-output passes sum it. Returns
    how many leading outputs it wrote (a multiple of 16, never more than the
    blocked part); the caller finishes the rest with the 256-bit loop.
    Defined in TWKAVX512FFilters.cpp (compiled with AVX-512), called from
    TWKAVX2FMAFilters.cpp, where the 256-bit loop lives. */
unsigned twkAVX512FConvLeadingOutputs (const float* x, const float* f, int fs, float* y, unsigned N, unsigned P);
