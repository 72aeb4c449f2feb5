#pragma once

#include "dsp/TWKAudioBase.h"
#include "dsp/TWKEasingFloat.h"
#include "dsp/TWKMultiBuffer.h"
#include "vector/TWKArray.h"

#include <cstdint>

/** Turns a left/right input into mid and side, M = (L + R) / 2 and
    S = (L - R) / 2, or passes a mid/side input unchanged. A change of input
    form crossfades through silence (a dip crossfade) in 100 ms, so the two
    forms never sound at once.

    Threading: construction allocates (while the DSP is built; the two easing
    values register in the config's resetter). setLeftRightInput and process
    on the audio thread, where nothing allocates, locks or throws. */
class InputEncoder
{
public:
    /** config: block size, rate and the DSP's resetter. */
    explicit InputEncoder (const TWKAudioConfig& config);

    /** True while the input is left/right and must be encoded. */
    void setLeftRightInput (bool leftRight) noexcept;

    /** Encodes n frames of the two channels in place; 1 <= n <= block size. */
    void process (double* channel0, double* channel1, std::uint32_t n) noexcept;

    bool encode = false;
    TWKArray<double> fadeScratch;
    TWKEasingFloat<double> encodeMix; // 0 passes the input, 1 encodes it; 100 ms per unit
    TWKEasingFloat<double> sideScale; // held at 0.5: the side's halving
    TWKMultiBuffer<double> encoded;   // the encoded block, mid and side
};
