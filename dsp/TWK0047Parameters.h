#pragma once

#include "dsp/TWKAbstractDSP.h"
#include "product/ParameterIndex.h"

#include <cstdint>
#include <vector>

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
