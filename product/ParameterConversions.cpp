#include "product/ParameterConversions.h"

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
    switch (index)
    {
        case 0: case 3: case 4: case 7: case 8: case 14: case 15: case 16:
        case 17: case 18: case 21: case 28: case 29: case 30:
            return v;
        case 1: case 5:
            return gainToNormalised (v);
        case 2: case 6:
            return (v + 12.0f) / 24.0f;
        case 9: case 13:
            return v / 200.0f;
        case 10:
            return v / 5.0f;
        case 11:
            return v / 100.0f;
        case 12:
            return (logf (v) - ln4) * oneOverLn6000;
        case 19: case 20:
            return (v + 100.0f) / 200.0f;
        case 22: case 23: case 25: case 26:
            return (logf (v) - ln10) * oneOverLn2400;
        case 24: case 27:
            return v / 3.0f;
        case 31: case 32:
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
    switch (index)
    {
        case 0: case 3: case 4: case 7: case 8: case 14: case 15: case 16:
        case 17: case 18: case 21: case 28: case 29: case 30:
            return n;
        case 1: case 5:
            return gainFromNormalised (n);
        case 2: case 6:
            return n * 24.0f - 12.0f;
        case 9: case 13:
            return n * 200.0f + 0.0f;
        case 10:
            return n * 5.0f + 0.0f;
        case 11:
            return n * 100.0f + 0.0f;
        case 12:
            return expf (n * ln6000 + ln4);
        case 19: case 20:
            return n * 200.0f - 100.0f;
        case 22: case 23: case 25: case 26:
            return expf (n * ln2400 + ln10);
        case 24: case 27:
            return n * 3.0f + 0.0f;
        case 31: case 32:
            return n * 60.0f - 30.0f;
        default:
            return 0.0f;
    }
}
