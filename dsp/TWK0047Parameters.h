#pragma once

#include "dsp/TWKAbstractDSP.h"

#include <cstdint>
#include <vector>

/** The product chain's parameter indexes (the order of the parameter table). */
namespace TWK0047Param
{
enum Index : unsigned
{
    power = 0,               // applied by the DSP host, not the chain
    midGain = 1,             // dB, -96 = silence
    midTiltGain = 2,         // dB
    midSolo = 3,
    midMute = 4,
    sideGain = 5,            // dB, -96 = silence
    sideTiltGain = 6,        // dB
    sideSolo = 7,
    sideMute = 8,
    stereoWidth = 9,         // %, 0..200
    stereoWidthMode = 10,    // 0..5
    monoBelowStrength = 11,  // %
    monoBelowFreq = 12,      // Hz, 4..24000
    monoBelowBassMakeup = 13,// %
    monoBelowListen = 14,
    inputMode = 15,          // 0 left/right, 1 mid/side
    outputMode = 16,         // 0 left/right, 1 mid/side
    flip = 17,               // 0 normal, 1 left and right swapped
    advancedPanLink = 18,    // acts on the parameter side only
    midPan = 19,             // -100..100
    sidePan = 20,            // -100..100
    advancedTiltLink = 21,   // acts on the parameter side only
    midTiltRangeLow = 22,    // Hz
    midTiltRangeHigh = 23,   // Hz
    midTiltLoudnessMode = 24,
    sideTiltRangeLow = 25,   // Hz
    sideTiltRangeHigh = 26,  // Hz
    sideTiltLoudnessMode = 27,
    midOnOff = 28,
    sideOnOff = 29,
    monoBelowOnOff = 30,
    inputGain = 31,          // applied by the DSP host
    outputGain = 32,         // applied by the DSP host
    count = 33               // the number of parameters
};
}

/** What a block of the product chain recomputes, as bits: each is triggered
    by a change of any parameter in its set (see TWK0047Rules::triggers). */
namespace TWK0047Recompute
{
enum Bits : std::uint32_t
{
    inputEncoding = 1u << 0,
    midGain = 1u << 1,
    sideGain = 1u << 2,
    flip = 1u << 3,
    midPan = 1u << 4,
    sidePan = 1u << 5,
    midTilt = 1u << 6,
    sideTilt = 1u << 7,
    widthCurves = 1u << 8,
    monoBelow = 1u << 9,
    outputForm = 1u << 10,
    soloGate = 1u << 11
};
}

/** The switch rules of the product chain: how the plain parameter values
    combine into the targets of its gains, pans, flip and gates, and which
    parameter changes trigger which recomputation. Pure functions; any thread;
    nothing allocates, locks or throws.

    Switches compare exactly: "mid on" means the stored value equals 1. */
namespace TWK0047Rules
{
    using Parameters = std::vector<TWKAbstractDSP::ParameterState>;

    /** The recomputations that the parameters' changed flags of this block
        call for (TWK0047Recompute bits). */
    std::uint32_t triggeredRecomputations (const Parameters& parameters) noexcept;

    /** The parameter indexes whose change triggers one recomputation bit, in
        the order they are searched; numIndices receives the count. */
    const unsigned* triggers (std::uint32_t recomputeBit, unsigned& numIndices) noexcept;

    /** 1 while the input is left/right and must be encoded, else 0. */
    double inputEncodingTarget (const Parameters& parameters) noexcept;

    /** Linear mid gain: 0 when the mid is on and muted or at -96 dB, when the
        side is on and soloed, or when mono below is on and listening;
        otherwise the width factor, times the Mid Gain when the mid is on. */
    double midGainTarget (const Parameters& parameters) noexcept;

    /** Linear side gain: 0 when the side is on and muted or at -96 dB, or when
        the mid is on and soloed; otherwise the width factor, times the Side
        Gain when the side is on, times the strength while mono below listens. */
    double sideGainTarget (const Parameters& parameters) noexcept;

    /** -1 while flipped (the side is negated), else +1. */
    double flipTarget (const Parameters& parameters) noexcept;

    /** Pan positions in [-1, 1]: centred when the component is off (mid:
        also when the mid is soloed; side: when the side is soloed). */
    double midPanTarget (const Parameters& parameters) noexcept;
    double sidePanTarget (const Parameters& parameters) noexcept;

    /** 1 when the side is on and soloed or mono below is on and listening:
        the chain then puts channel 0 on both output channels. */
    double soloGateTarget (const Parameters& parameters) noexcept;

    /** True when the output is to be mid/side. */
    bool midSideOutputRequested (const Parameters& parameters) noexcept;

    /** 10^(dB/20) in single precision, as the gain parameters are evaluated. */
    float decibelsToGain (float gainDb) noexcept;
}
