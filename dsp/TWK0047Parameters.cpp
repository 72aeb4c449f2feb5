/*
 * Turns the stored parameter values into the gain, pan, flip and gate targets of the product
 * chain, and says which of them a block has to work out again. The changed flags of the parameter
 * states are matched against constant trigger lists, giving a bit mask; the target functions then
 * read only the current values. Nothing is kept between calls. A trigger list therefore has to
 * name each parameter its target reads, or a change of that parameter alone would leave the old
 * target in use.
 */
#include "dsp/TWK0047Parameters.h"

#include "dsp/StereoWidth.h"

#include <cmath>

namespace
{
using namespace TWK0047Param;

// Searched in this order; the search stops at the first changed entry.
constexpr unsigned inputEncodingTriggers[] = { inputMode };
// Mirrors what midGainTarget reads, the side's solo and the mono below listening included, because
// both silence the mid.
constexpr unsigned midGainTriggers[] = { midOnOff, midGain, midMute, stereoWidth, stereoWidthMode,
                                         sideOnOff, sideSolo, monoBelowOnOff, monoBelowListen };
// The strength belongs here because sideGainTarget scales by it while mono below listens.
constexpr unsigned sideGainTriggers[] = { sideOnOff, sideGain, sideMute, stereoWidth, stereoWidthMode,
                                          midOnOff, midSolo, monoBelowOnOff, monoBelowListen, monoBelowStrength };
constexpr unsigned flipTriggers[] = { flip };
constexpr unsigned midPanTriggers[] = { midOnOff, midPan, midSolo };
constexpr unsigned sidePanTriggers[] = { sideOnOff, sidePan, sideSolo };
constexpr unsigned midTiltTriggers[] = { midOnOff, midTiltGain, midTiltRangeLow, midTiltRangeHigh, midTiltLoudnessMode };
constexpr unsigned sideTiltTriggers[] = { sideOnOff, sideTiltGain, sideTiltRangeLow, sideTiltRangeHigh, sideTiltLoudnessMode };
constexpr unsigned widthTriggers[] = { stereoWidth, stereoWidthMode };
constexpr unsigned monoBelowTriggers[] = { monoBelowOnOff, monoBelowFreq, monoBelowStrength, monoBelowBassMakeup,
                                           monoBelowListen };
constexpr unsigned outputFormTriggers[] = { outputMode };
constexpr unsigned soloGateTriggers[] = { sideOnOff, sideSolo, monoBelowOnOff, monoBelowListen };

struct TriggerRow
{
    std::uint32_t bit;
    const unsigned* indices;
    unsigned numIndices;
};

// The count is deduced from the array, so a list can grow without a second number to keep in step.
template <std::size_t N>
constexpr TriggerRow row (std::uint32_t bit, const unsigned (&indices)[N])
{
    return { bit, indices, static_cast<unsigned> (N) };
}

constexpr TriggerRow triggerTable[] = {
    row (TWK0047Recompute::inputEncoding, inputEncodingTriggers),
    row (TWK0047Recompute::midGain, midGainTriggers),
    row (TWK0047Recompute::sideGain, sideGainTriggers),
    row (TWK0047Recompute::flip, flipTriggers),
    row (TWK0047Recompute::midPan, midPanTriggers),
    row (TWK0047Recompute::sidePan, sidePanTriggers),
    row (TWK0047Recompute::midTilt, midTiltTriggers),
    row (TWK0047Recompute::sideTilt, sideTiltTriggers),
    row (TWK0047Recompute::widthCurves, widthTriggers),
    row (TWK0047Recompute::monoBelow, monoBelowTriggers),
    row (TWK0047Recompute::outputForm, outputFormTriggers),
    row (TWK0047Recompute::soloGate, soloGateTriggers),
};

constexpr float bottomOfGainRangeDb = -96.0f; // means silence, not -96 dB

// Reads without a bounds check: the vector must reach past the index. The same holds for valueOf.
bool isSet (const TWK0047Rules::Parameters& p, unsigned index) noexcept
{
    return p[index].value == 1.0f;
}

float valueOf (const TWK0047Rules::Parameters& p, unsigned index) noexcept
{
    return p[index].value;
}
} // namespace

namespace TWK0047Rules
{
// Rows are tested independently, so one change can set several bits: a changed sideSolo alone
// gives midGain, sidePan and soloGate, 2 + 32 + 2048 = 2082.
std::uint32_t triggeredRecomputations (const Parameters& parameters) noexcept
{
    std::uint32_t bits = 0;
    for (const auto& entry : triggerTable)
    {
        for (unsigned i = 0; i < entry.numIndices; ++i)
        {
            // The size test comes first, so an index beyond a shorter vector counts as unchanged
            // and is not read.
            if (entry.indices[i] < parameters.size() && parameters[entry.indices[i]].changed)
            {
                bits |= entry.bit;
                break;
            }
        }
    }
    return bits;
}

// The match is exact: a mask of several bits finds no row and yields null with a count of 0. The
// returned list is static, so the caller never frees it.
const unsigned* triggers (std::uint32_t recomputeBit, unsigned& numIndices) noexcept
{
    for (const auto& entry : triggerTable)
    {
        if (entry.bit == recomputeBit)
        {
            numIndices = entry.numIndices;
            return entry.indices;
        }
    }
    numIndices = 0;
    return nullptr;
}

float decibelsToGain (float gainDb) noexcept
{
    // The factor is ln(10) / 20: 0 dB gives 1, and -20 dB gives exp(-2.3026), about 0.1.
    return std::exp (gainDb * 0.115129255f);
}

double inputEncodingTarget (const Parameters& p) noexcept
{
    return valueOf (p, inputMode) == 0.0f ? 1.0 : 0.0;
}

double midGainTarget (const Parameters& p) noexcept
{
    const bool midOn = isSet (p, midOnOff);
    // The bottom of the range must be caught here, as the formula would still give about 0.000016
    // for -96 dB.
    if ((midOn && isSet (p, midMute))
        || (isSet (p, sideOnOff) && isSet (p, sideSolo))
        || (midOn && valueOf (p, midGain) == bottomOfGainRangeDb)
        || (isSet (p, monoBelowOnOff) && isSet (p, monoBelowListen)))
        return 0.0;

    double gain = StereoWidth::midFactor (valueOf (p, stereoWidth), valueOf (p, stereoWidthMode));
    // With the mid off its own gain and mute are ignored, but the width factor still applies.
    if (midOn)
        gain *= static_cast<double> (decibelsToGain (valueOf (p, midGain)));
    return gain;
}

double sideGainTarget (const Parameters& p) noexcept
{
    const bool sideOn = isSet (p, sideOnOff);
    if ((sideOn && isSet (p, sideMute))
        || (isSet (p, midOnOff) && isSet (p, midSolo))
        || (sideOn && valueOf (p, sideGain) == bottomOfGainRangeDb))
        return 0.0;

    double gain = StereoWidth::sideFactor (valueOf (p, stereoWidth), valueOf (p, stereoWidthMode));
    if (sideOn)
        gain *= static_cast<double> (decibelsToGain (valueOf (p, sideGain)));
    // Listening keeps the side audible in proportion: a strength of 40 multiplies the gain by 0.4,
    // whereas the mid goes to 0.
    if (isSet (p, monoBelowOnOff) && isSet (p, monoBelowListen))
        gain *= static_cast<double> (valueOf (p, monoBelowStrength)) / 100.0;
    return gain;
}

double flipTarget (const Parameters& p) noexcept
{
    return isSet (p, flip) ? -1.0 : 1.0;
}

double midPanTarget (const Parameters& p) noexcept
{
    if (valueOf (p, midOnOff) == 0.0f || isSet (p, midSolo))
        return 0.0;
    // Percent to position: -50 becomes -0.5.
    return static_cast<double> (valueOf (p, midPan)) * 0.01;
}

double sidePanTarget (const Parameters& p) noexcept
{
    if (valueOf (p, sideOnOff) == 0.0f || isSet (p, sideSolo))
        return 0.0;
    return static_cast<double> (valueOf (p, sidePan)) * 0.01;
}

double soloGateTarget (const Parameters& p) noexcept
{
    return ((isSet (p, sideOnOff) && isSet (p, sideSolo)) || (isSet (p, monoBelowOnOff) && isSet (p, monoBelowListen)))
               ? 1.0
               : 0.0;
}

bool midSideOutputRequested (const Parameters& p) noexcept
{
    return isSet (p, outputMode);
}
} // namespace TWK0047Rules
