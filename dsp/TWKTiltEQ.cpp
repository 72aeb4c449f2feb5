/*
 * Binds the tilt law to an FFT equaliser: the sample rate fixes the transform length and the
 * number of bins, and construction computes whatever depends on those alone. Later parameter
 * changes only need computeTiltCurve, which picks the mid or side values, refills the curve in
 * place and passes it to the equaliser. The bin frequencies and weights are reused for every
 * curve, so a different rate needs a new object.
 */
#include "dsp/TWKTiltEQ.h"

#include "dsp/TWK0047Parameters.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
struct TiltParameterIndexes
{
    // The two tables below fill these by position. All five are plain unsigned numbers, so a
    // changed order here would compile and read the wrong parameters.
    unsigned gain, rangeLow, rangeHigh, loudnessMode, onOff;
};

constexpr TiltParameterIndexes midIndexes { TWK0047Param::midTiltGain, TWK0047Param::midTiltRangeLow,
                                            TWK0047Param::midTiltRangeHigh, TWK0047Param::midTiltLoudnessMode,
                                            TWK0047Param::midOnOff };
constexpr TiltParameterIndexes sideIndexes { TWK0047Param::sideTiltGain, TWK0047Param::sideTiltRangeLow,
                                             TWK0047Param::sideTiltRangeHigh, TWK0047Param::sideTiltLoudnessMode,
                                             TWK0047Param::sideOnOff };

constexpr std::uint32_t baseFftSize = 1024;
constexpr double baseRate = 48000.0;
// Rates beyond any real host would overflow the shift; 2^20 taps is the cap.
constexpr double largestShift = 10.0;
} // namespace

std::uint32_t TWKTiltEQ::fftSizeForRate (double sampleRate) noexcept
{
    const double octavesAbove = std::log2 (sampleRate / baseRate);
    // Rates at or below 48 kHz (and nonsense rates) keep the base length.
    if (! (octavesAbove > 0.0))
        return baseFftSize;
    // The cap is applied while the value is still a double, so even an infinite rate gives a valid
    // shift. 88.2 kHz is 0.88 octaves up, rounds to 1 and gives 2048.
    return baseFftSize << static_cast<unsigned> (std::min (std::ceil (octavesAbove), largestShift));
}

TWKTiltSettings TWKTiltEQ::settingsFromParameters (const std::vector<TWKAbstractDSP::ParameterState>& parameters, bool mid) noexcept
{
    const TiltParameterIndexes& index = mid ? midIndexes : sideIndexes;
    // Checks one index, in debug builds only; the caller must pass a vector that reaches all five.
    assert (parameters.size() > index.onOff);
    TWKTiltSettings settings;
    settings.tiltGainDb = parameters[index.gain].value;
    settings.rangeLowHz = parameters[index.rangeLow].value;
    settings.rangeHighHz = parameters[index.rangeHigh].value;
    settings.loudnessMode = parameters[index.loudnessMode].value;
    settings.on = parameters[index.onOff].value != 0.0f;
    return settings;
}

TWKTiltEQ::TWKTiltEQ (const TWKAudioConfig& config, const TWKFAMEQ<float, double>::SharedWork& work)
    : fftSize (fftSizeForRate (config.sampleRate)),
      bins (fftSize / 2),
      equaliser (std::make_unique<TWKFAMEQ<float, double>>()),
      binFrequencies (bins, true),
      curve (bins, true),
      loudnessWeight (bins, true),
      weightedScratch (bins, true)
{
    equaliser->sharedWork = work;
    equaliser->prepare (config, fftSize, false, 1.0);
    equaliser->floorDb = -120.0f;
    // Must come before the loop below, which derives each weight from these frequencies.
    equaliser->getBinFrequencies (binFrequencies.data());

    for (std::uint32_t k = 0; k < bins; ++k)
        loudnessWeight[k] = tiltLoudnessWeight (binFrequencies[k]);
}

void TWKTiltEQ::computeTiltCurve (const std::vector<TWKAbstractDSP::ParameterState>& parameters, bool mid) noexcept
{
    computeTiltCurve (settingsFromParameters (parameters, mid));
}

void TWKTiltEQ::computeTiltCurve (const TWKTiltSettings& settings) noexcept
{
    computeTiltCurveDb (settings, binFrequencies.data(), loudnessWeight.data(), weightedScratch.data(), curve.data(), bins);
    equaliser->setCurve (curve.data());
}
