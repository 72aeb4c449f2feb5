#pragma once

#include "vector/TWKArray.h"

#include <cstdint>
#include <memory>

/** Turns a magnitude response, one gain per FFT bin, into the taps of a real
    FIR filter of N taps (N a power of two):
    - linear phase: inverse DFT of the zero-phase spectrum, rotated by N/2, so
      the response is symmetric about index N/2 (a delay of N/2 samples);
    - minimum phase: the real-cepstrum method (fold the cepstrum of the log
      magnitude onto positive quefrencies, exponentiate its spectrum), so the
      response starts at index 0. See Oppenheim & Schafer, "Discrete-Time
      Signal Processing", the chapter on the cepstrum.

    Bin k of the numBins = N/2 given values stands for k × sampleRate / N: bin
    0 is DC and the last bin lies one bin below Nyquist (the Nyquist bin
    repeats it). The caller writes the curve into the first numBins entries of
    spectrumRe immediately before each design.

    Threading: construction allocates every array and the FFT set-ups (never
    on the audio thread). design allocates nothing, locks nothing and throws
    nothing, so the equaliser may design on the audio thread; one designer
    serves one thread at a time. */
class TWKFIRDesigner
{
public:
    /** N = the smallest power of two not below length (at least 2). Allocates;
        std::bad_alloc when memory or an FFT set-up cannot be had. */
    TWKFIRDesigner (std::uint32_t length, bool linearPhase);
    ~TWKFIRDesigner();

    TWKFIRDesigner (const TWKFIRDesigner&) = delete;
    TWKFIRDesigner& operator= (const TWKFIRDesigner&) = delete;

    /** Reads the curve from spectrumRe[0 .. numBins) and writes N taps to out.
        inDecibels: the curve is in dB; otherwise it is a linear magnitude
        (which must be positive for minimum phase: ln 0 is −inf). Leaves the
        working arrays changed. */
    void design (double* out, bool inDecibels) noexcept;

    const bool linearPhase;
    const std::uint32_t size;     // N
    const std::uint32_t numBins;  // N/2
    TWKArray<double> spectrumRe;  // N: the curve in, then the working real part
    TWKArray<double> spectrumIm;  // N: working imaginary part
    TWKArray<double> minPhaseRe;  // N, minimum phase only: log magnitude, then real part
    TWKArray<double> minPhaseIm;  // N, minimum phase only: phase, then imaginary part

private:
    void mirrorCurve() noexcept;
    void designLinearPhase (double* out, bool inDecibels) noexcept;
    void designMinimumPhase (double* out, bool inDecibels) noexcept;

    struct Transforms;
    std::unique_ptr<Transforms> transforms;
};
