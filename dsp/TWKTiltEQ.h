#pragma once

#include "dsp/TWKAbstractDSP.h"
#include "dsp/TWKFAMEQ.h"
#include "dsp/TWKTiltCurve.h"
#include "vector/TWKArray.h"

#include <cstdint>
#include <memory>
#include <vector>

/** The tilt equaliser of one selection (mid or side): an FFT magnitude
    equaliser with the bins, loudness weights and curve of the tilt law (see
    TWKTiltCurve.h). The owner recomputes the curve in the blocks in which one
    of the selection's five parameters changed and runs `equaliser` on the
    channel.

    Units: bin frequencies in Hz, the curve in dB per bin.

    Threading: construction allocates (while the DSP is built);
    computeTiltCurve and the equaliser run on the audio thread without
    allocating, locking or throwing. */
class TWKTiltEQ
{
public:
    /** The equaliser's length for a rate: 1024 taps up to 48 kHz, doubled for
        every further doubling of the rate begun (2048 up to 96 kHz, 4096 up
        to 192 kHz), at most 2^20 taps. The product chain sizes its width
        equalisers by the same rule. */
    static std::uint32_t fftSizeForRate (double sampleRate) noexcept;

    /** The five values of one selection from the DSP's parameter states:
        mid (true) reads Mid Tilt Gain, Range Low, Range High, Loudness Mode
        and Mid On/Off; side (false) the side's. */
    static TWKTiltSettings settingsFromParameters (const std::vector<TWKAbstractDSP::ParameterState>& parameters, bool mid) noexcept;

    /** Prepares a minimum-phase equaliser for config (normally the DSP's
        one-channel configuration) with a -120 dB partition floor, and fills
        the bin frequencies and loudness weights (allocates; std::bad_alloc on
        failure). The equaliser takes what fits of `work`, which the owner
        shares among equalisers that run one after another. */
    explicit TWKTiltEQ (const TWKAudioConfig& config, const TWKFAMEQ<float, double>::SharedWork& work = {});

    /** Fills `curve` from the selection's parameters and hands it to the
        equaliser. */
    void computeTiltCurve (const std::vector<TWKAbstractDSP::ParameterState>& parameters, bool mid) noexcept;

    /** The same from plain values. */
    void computeTiltCurve (const TWKTiltSettings& settings) noexcept;

    std::uint32_t fftSize;
    std::uint32_t bins;
    std::unique_ptr<TWKFAMEQ<float, double>> equaliser;
    TWKArray<double> binFrequencies;  // Hz
    TWKArray<double> curve;           // dB
    TWKArray<double> loudnessWeight;
    TWKArray<double> weightedScratch; // Auto mode
};
