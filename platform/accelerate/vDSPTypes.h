#pragma once

/** The value types of our vDSP stand-in, shared by its arithmetic and its FFT
    halves. Strides are signed 64-bit element counts (negative strides walk
    backwards from the pointer given); lengths are unsigned 64-bit. */

#include <cstdint>

using vDSP_Stride = long;
using vDSP_Length = unsigned long;

/** Split complex record: a pointer to the real parts, then one to the imaginary parts. */
struct DSPSplitComplex
{
    float* realp;
    float* imagp;
};

struct DSPDoubleSplitComplex
{
    double* realp;
    double* imagp;
};

/** One interleaved complex value. */
struct DSPComplex
{
    float real;
    float imag;
};

struct DSPDoubleComplex
{
    double real;
    double imag;
};

using FFTDirection = int;
using FFTRadix = int;

constexpr FFTDirection kFFTDirection_Forward = 1;
constexpr FFTDirection kFFTDirection_Inverse = -1;
constexpr FFTRadix kFFTRadix2 = 0;

/** Opaque FFT set-ups, made by vDSP_create_fftsetup[D] and owned by the caller
    until vDSP_destroy_fftsetup[D]. */
struct OpaqueFFTSetup;
struct OpaqueFFTSetupD;
using FFTSetup = OpaqueFFTSetup*;
using FFTSetupD = OpaqueFFTSetupD*;
