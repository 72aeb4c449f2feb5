#include "product/ParameterConversions.h"

#include "product/ParameterIndex.h"

#include <math.h>

// Each constant is the single-precision value of the closed form beside it, and
// each law keeps its order of steps: a division stays a division, so every user
// gets the same bits. The compiler may not fuse or reorder (-ffp-contract=off,
// no fast-math), which keeps it that way.
namespace
{
// Gain law of the mid and side gains (-96..+12 dB): a power law on the linear
// amplitude relative to +12 dB, offset so that -96 dB lands on 0 and +12 dB on 1.
constexpr float ln10Over20 = 0.115129255f;        // 10^(v/20) = exp (v * ln 10 / 20)
constexpr float twentyOverLn10 = 8.685889f;       // 20 / ln 10
constexpr float amplitudeAt12Db = 3.9810717f;     // 10^(12/20); also 1 / gainLawExponent
constexpr float gainLawExponent = 0.25118864f;    // 10^(-12/20)
constexpr float powerAtMinus96Db = 0.044013035f;  // (10^(-108/20))^gainLawExponent
constexpr float gainLawSpan = 0.955987f;          // 1 - powerAtMinus96Db
constexpr float gainLawOffset = 0.046039365f;     // powerAtMinus96Db / gainLawSpan

// Mono-below frequency, 4..24000 Hz: 4 * 6000^n.
constexpr float ln4 = 1.3862944f;
constexpr float ln6000 = 8.699514f;
constexpr float oneOverLn6000 = 0.11494894f;

// Tilt range limits, 10..24000 Hz: 10 * 2400^n.
constexpr float ln10 = 2.3025851f;
constexpr float ln2400 = 7.783224f;
constexpr float oneOverLn2400 = 0.12848146f;

float gainToNormalised (float gainDb) noexcept
{
    const float amplitude = expf (gainDb * ln10Over20);
    const float relative = amplitude / amplitudeAt12Db;
    const float power = powf (relative, gainLawExponent);
    return (power + (-powerAtMinus96Db)) / gainLawSpan;
}

float gainFromNormalised (float normalised) noexcept
{
    const float power = (normalised + gainLawOffset) * gainLawSpan;
    const float relative = powf (power, amplitudeAt12Db);
    const float amplitude = relative * amplitudeAt12Db;
    return logf (amplitude) * twentyOverLn10;
}
} // namespace

float toNormalised (std::uint32_t index, float v) noexcept
{
    using namespace TWK0047Param;
    switch (index)
    {
        case power: case midSolo: case midMute: case sideSolo: case sideMute: case monoBelowListen:
        case inputMode: case outputMode: case flip: case advancedPanLink: case advancedTiltLink:
        case midOnOff: case sideOnOff: case monoBelowOnOff:
            return v;
        case midGain: case sideGain:
            return gainToNormalised (v);
        case midTiltGain: case sideTiltGain:
            return (v + 12.0f) / 24.0f;
        case stereoWidth: case monoBelowBassMakeup:
            return v / 200.0f;
        case stereoWidthMode:
            return v / 5.0f;
        case monoBelowStrength:
            return v / 100.0f;
        case monoBelowFreq:
            return (logf (v) - ln4) * oneOverLn6000;
        case midPan: case sidePan:
            return (v + 100.0f) / 200.0f;
        case midTiltRangeLow: case midTiltRangeHigh: case sideTiltRangeLow: case sideTiltRangeHigh:
            return (logf (v) - ln10) * oneOverLn2400;
        case midTiltLoudnessMode: case sideTiltLoudnessMode:
            return v / 3.0f;
        case inputGain: case outputGain:
            return (v + 30.0f) / 60.0f;
        default:
            return 0.0f;
    }
}

// The linear laws add their offset after the multiplication even where it is
// zero: adding +0 turns a -0 product into +0, and a caller comparing bits
// against the law must get exactly that.
float fromNormalised (std::uint32_t index, float n) noexcept
{
    using namespace TWK0047Param;
    switch (index)
    {
        case power: case midSolo: case midMute: case sideSolo: case sideMute: case monoBelowListen:
        case inputMode: case outputMode: case flip: case advancedPanLink: case advancedTiltLink:
        case midOnOff: case sideOnOff: case monoBelowOnOff:
            return n;
        case midGain: case sideGain:
            return gainFromNormalised (n);
        case midTiltGain: case sideTiltGain:
            return n * 24.0f - 12.0f;
        case stereoWidth: case monoBelowBassMakeup:
            return n * 200.0f + 0.0f;
        case stereoWidthMode:
            return n * 5.0f + 0.0f;
        case monoBelowStrength:
            return n * 100.0f + 0.0f;
        case monoBelowFreq:
            return expf (n * ln6000 + ln4);
        case midPan: case sidePan:
            return n * 200.0f - 100.0f;
        case midTiltRangeLow: case midTiltRangeHigh: case sideTiltRangeLow: case sideTiltRangeHigh:
            return expf (n * ln2400 + ln10);
        case midTiltLoudnessMode: case sideTiltLoudnessMode:
            return n * 3.0f + 0.0f;
        case inputGain: case outputGain:
            return n * 60.0f - 30.0f;
        default:
            return 0.0f;
    }
}
