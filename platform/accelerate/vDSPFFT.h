#pragma once

/** Our stand-in for the vDSP FFT set-ups and transforms and the interleave /
    de-interleave operations between complex layouts. Backed by FFTW3 (float
    and double) in vDSPFFT.cpp; FFTW's headers stay there.

    Layouts and scaling (what callers rely on):
    - Complex data is split: one array of real parts, one of imaginary parts,
      both walked with the same stride (element j at realp[j × stride]).
    - Real transforms of N = 2^log2n points work on N/2 complex elements. The
      signal sits in them as vDSP_ctoz leaves it (x[2j] in realp[j], x[2j + 1]
      in imagp[j]); its spectrum in the packed form: realp[0] = DC,
      imagp[0] = Nyquist (both real), realp[k] + i·imagp[k] = bin k for
      0 < k < N/2. The bins above N/2 are the conjugates and are not stored.
    - For log2n = 0 (one point) a real transform works on one element: the
      sample in realp[0], the spectrum as the DC value in realp[0] with
      imagp[0] = 0 (no Nyquist bin exists).
    - With X[k] = Σ x[t]·e^(−2πikt/N) (no factor): the forward real transform
      gives 2·X; the inverse real transform of a packed spectrum Y gives the
      unscaled sum s[t] = Σ Y[k]·e^(+2πikt/N) over the Hermitian extension of
      Y. The complex transforms give X (forward) and s (inverse), unscaled.
    - Direction: kFFTDirection_Forward (+1) or kFFTDirection_Inverse (−1).
    - Out-of-place transforms (zropt, zopt) leave their input unchanged; the
      output may also be the input (in-place use), with equal strides.
    - Strides are signed element counts and may be any non-zero value.

    A set-up made for log2n serves every transform of log2n or less. It owns
    its FFTW plans (made when it is created, for every size it serves) and its
    scratch memory, and the transforms work through that scratch: the temp
    argument is accepted for the calling convention and never touched, and
    may be null.

    Threading: creating and destroying set-ups allocates and takes the process-
    wide planner lock: never on the audio thread. The transforms allocate
    nothing and take no lock; since they share their set-up's scratch, one
    set-up serves one thread at a time. ctoz and ztoc have no state at all. */

#include "vDSPTypes.h"

//==============================================================================
// Set-ups

/** A set-up for transforms of up to 2^log2n points. Radix kFFTRadix2 only;
    returns null for other radices, for log2n above 30 or when memory or a plan
    cannot be had. Allocates and plans: never on the audio thread. */
FFTSetup vDSP_create_fftsetup (vDSP_Length log2n, FFTRadix radix);
FFTSetupD vDSP_create_fftsetupD (vDSP_Length log2n, FFTRadix radix);

/** Releases a set-up and everything it owns; null is accepted. */
void vDSP_destroy_fftsetup (FFTSetup setup);
void vDSP_destroy_fftsetupD (FFTSetupD setup);

//==============================================================================
// Transforms. log2n must not exceed the set-up's.

/** Real transform in place on the N/2 elements of c (see the layouts above). */
void vDSP_fft_zript (FFTSetup setup, const DSPSplitComplex* c, vDSP_Stride ic,
                     const DSPSplitComplex* temp, vDSP_Length log2n, FFTDirection direction);
void vDSP_fft_zriptD (FFTSetupD setup, const DSPDoubleSplitComplex* c, vDSP_Stride ic,
                      const DSPDoubleSplitComplex* temp, vDSP_Length log2n, FFTDirection direction);

/** Real transform from the N/2 elements of a into those of c; a is unchanged
    unless c is a. */
void vDSP_fft_zropt (FFTSetup setup, const DSPSplitComplex* a, vDSP_Stride ia, const DSPSplitComplex* c, vDSP_Stride ic,
                     const DSPSplitComplex* temp, vDSP_Length log2n, FFTDirection direction);
void vDSP_fft_zroptD (FFTSetupD setup, const DSPDoubleSplitComplex* a, vDSP_Stride ia, const DSPDoubleSplitComplex* c, vDSP_Stride ic,
                      const DSPDoubleSplitComplex* temp, vDSP_Length log2n, FFTDirection direction);

/** Complex transform of N points from a into c; c may be a (in place), and a
    is unchanged unless c overlaps it. */
void vDSP_fft_zopt (FFTSetup setup, const DSPSplitComplex* a, vDSP_Stride ia, const DSPSplitComplex* c, vDSP_Stride ic,
                    const DSPSplitComplex* temp, vDSP_Length log2n, FFTDirection direction);
void vDSP_fft_zoptD (FFTSetupD setup, const DSPDoubleSplitComplex* a, vDSP_Stride ia, const DSPDoubleSplitComplex* c, vDSP_Stride ic,
                     const DSPDoubleSplitComplex* temp, vDSP_Length log2n, FFTDirection direction);

//==============================================================================
// Straight real transforms: our own addition, with no vDSP counterpart. The
// signal is N = 2^log2n plain consecutive values (not vDSP_ctoz's pairs), the
// spectrum is packed as above with unit stride, and both carry a scale, so a
// caller needs no de-interleave, interleave or scaling pass of its own: each
// is one pass into the set-up's scratch, FFTW's half-length complex DFT, and
// one pass out of it that also packs the Nyquist bin and applies the scale.
// The results are, to the bit, those of vDSP_ctoz, vDSP_fft_zript and a
// multiplication by scale / 2 (forward), and of vDSP_fft_zropt, vDSP_ztoc and
// a multiplication by scale (inverse). A forward transform of more than 4096
// points runs on FFTW's own real transform instead, which is faster there, and
// agrees with those steps within rounding. For N = 1 the spectrum is one bin,
// as above.

/** packed = scale·X (X the plain DFT, without the vDSP factor 2) of the N
    values of signal. signal is read completely before packed is written, so
    packed may overlap it. */
void fftRealToPacked (FFTSetup setup, const float* signal, const DSPSplitComplex* packed, vDSP_Length log2n, float scale);
void fftRealToPacked (FFTSetupD setup, const double* signal, const DSPDoubleSplitComplex* packed, vDSP_Length log2n,
                      double scale);

/** signal = scale·s, s the unscaled inverse sum of the packed spectrum
    (extended by its conjugates). packed is unchanged unless signal overlaps
    it: it is read completely before signal is written. */
void fftPackedToReal (FFTSetup setup, const DSPSplitComplex* packed, float* signal, vDSP_Length log2n, float scale);
void fftPackedToReal (FFTSetupD setup, const DSPDoubleSplitComplex* packed, double* signal, vDSP_Length log2n,
                      double scale);

//==============================================================================
// Interleaved <-> split. The interleaved stride counts values of T, not pairs:
// 2 means consecutive pairs (pair j at ((T*) c)[j × ic] and the value after
// it). n pairs are moved; nothing allocates, locks or throws.

/** z.realp[j × iz] = c's pair j real part, z.imagp[j × iz] = its imaginary part. */
void vDSP_ctoz (const DSPComplex* c, vDSP_Stride ic, const DSPSplitComplex* z, vDSP_Stride iz, vDSP_Length n);
void vDSP_ctozD (const DSPDoubleComplex* c, vDSP_Stride ic, const DSPDoubleSplitComplex* z, vDSP_Stride iz, vDSP_Length n);

/** The reverse of vDSP_ctoz. */
void vDSP_ztoc (const DSPSplitComplex* z, vDSP_Stride iz, DSPComplex* c, vDSP_Stride ic, vDSP_Length n);
void vDSP_ztocD (const DSPDoubleSplitComplex* z, vDSP_Stride iz, DSPDoubleComplex* c, vDSP_Stride ic, vDSP_Length n);
