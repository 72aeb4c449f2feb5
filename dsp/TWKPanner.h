#pragma once

#include "dsp/TWKEasingFloat.h"
#include "dsp/TWKMultiBuffer.h"
#include "vector/TWKArray.h"

#include <cstdint>

/** The equal-power panner of one left/right pair (the mid pair or the side
    pair of the product chain). A smoothed position between -1 (hard left)
    and +1 (hard right) sets a left and a right gain by a sine/cosine law,
    raised to `exponent` and lifted by `makeupGain`, so that the centre has
    unity gain on both sides and a hard pan gives +3 dB on the near side and
    silence on the far side:

        theta = (x + 1) * pi/4,  left = cos (theta)^exponent * makeup,
                                 right = sin (theta)^exponent * makeup

    Centre 1 and 1; x = 0.5 gives 0.5423 and 1.3054; hard right 0 and 1.4125.

    While the position moves the gains are computed per sample; at rest they
    are computed once (gains within 0.0001 of 1 snap to exactly 1) and a side
    whose gain is exactly 1 is not touched at all.

    Units: position in [-1, 1] (the pan parameter times 0.01); gains linear.

    Threading: construction allocates (while the DSP is built). The owner
    sets the position's target and calls process on the audio thread, where
    nothing allocates, locks or throws. */
class TWKPanner
{
public:
    /** Allocates the scratch and gain buffers for blocks of up to blockSize
        frames and builds the position (std::bad_alloc on failure). */
    TWKPanner (std::uint32_t blockSize, double sampleRate);

    /** Advances the position by n samples and scales channel 0 of pair by the
        left gain and channel 1 by the right gain, in place. pair has two
        channels of at least n frames; 1 <= n <= blockSize. */
    void process (TWKMultiBuffer<double>& pair, std::uint32_t n) noexcept;

    /** True when the next process would only scale the pair by staticGainL
        and staticGainR and change no state: the position rests, no reset of
        it is pending and the gains are computed. With both gains at 1 an
        owner may then skip the pair altogether. */
    bool restsAtStaticGains() const noexcept;

    // staticGainL and staticGainR hold the gains of the resting position.
    bool gainsValid = false;
    // cos (pi/4)^exponent * makeupGain = 1: ln (10^(-3/20)) / ln (cos (pi/4)).
    double exponent = 0.9965784284662087;
    double makeupGain = 1.4125375446227544; // +3 dB
    double staticGainL = 1.0;
    double staticGainR = 1.0;
    TWKArray<double> scratch;
    TWKMultiBuffer<double> gains;     // per-sample left (0) and right (1) gain while moving
    TWKEasingFloat<double> position;  // -1 .. +1; a sweep across the whole range lasts 300 ms

private:
    void computeMovingGains (std::uint32_t n) noexcept;
    void computeStaticGains() noexcept;
};
