#pragma once

/** Our stand-in for the vDSP vector operations the code calls (everything but
    the FFTs and the interleave/de-interleave, which live in vDSPFFT.h).

    Conventions, the same for every function here:
    - Each array comes with a signed stride in elements: element i of an array
      is at pointer + i × stride, so a negative stride walks backwards from the
      pointer given (the pointer names the first element visited).
    - Counts are unsigned 64-bit; a count of 0 writes nothing (reductions then
      write the value their comment names).
    - Scalars go by pointer; the pointee is read before any output is written,
      so a scalar may live inside an output array.
    - An output may be the same array as an input, with the same stride
      (in-place use); every function reads what it needs of element i before
      it writes element i.
    - The suffix D marks the double twin of a float function.

    Backing: plain loops in this folder, written so the compiler can vectorise
    the unit-stride case. Nothing allocates, locks or throws, so every function
    is safe on the audio thread. */

#include "vDSPTypes.h"

//==============================================================================
// Fill, ramp, reverse, window (vDSPFill.cpp)

/** c[i] = +0. */
void vDSP_vclr (float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vclrD (double* c, vDSP_Stride ic, vDSP_Length n);

/** c[i] = *a. */
void vDSP_vfilli (const int* a, int* c, vDSP_Stride ic, vDSP_Length n);

/** c[i] = *start + i × *step, with c[0] = *start exactly (an infinite step must
    not turn the first point into 0 × inf = NaN). */
void vDSP_vramp (const float* start, const float* step, float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vrampD (const double* start, const double* step, double* c, vDSP_Stride ic, vDSP_Length n);

/** Reverses the order of the n elements in place. */
void vDSP_vrvrs (float* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_vrvrsD (double* c, vDSP_Stride ic, vDSP_Length n);

/** Flags of vDSP_hann_window, combined with |. */
constexpr int vDSP_HANN_DENORM = 0;  ///< peak 1: c[i] = 0.5 × (1 − cos (2π i / n))
constexpr int vDSP_HALF_WINDOW = 1;  ///< write only the first (n + 1) / 2 points
constexpr int vDSP_HANN_NORM = 2;    ///< scaled by sqrt (2/3), so the window's mean square is 1

/** Periodic Hann window of period n into c[0 .. n − 1] (stride 1). The cosine is
    evaluated in double precision for both twins. */
void vDSP_hann_window (float* c, vDSP_Length n, int flags);
void vDSP_hann_windowD (double* c, vDSP_Length n, int flags);
