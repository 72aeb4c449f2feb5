#pragma once

#include "dsp/FilterDesign.h"
#include "dsp/TWKAudioBase.h"
#include "dsp/TWKBiquad.h"
#include "dsp/TWKEasingFloat.h"
#include "vector/TWKArray.h"

#include <cstdint>

/** The five Mono Below parameters, plain. */
struct MonoBelowSettings
{
    bool on = true;
    double frequencyHz = 4.0;        // 4 (the stage rests) .. 24000 (everything)
    double strengthPercent = 100.0;
    double bassMakeupPercent = 0.0;  // 200 % at full strength is +6.02 dB
    bool listening = false;
};

/** The design maths of the mono-below stage. Pure functions; any thread;
    nothing allocates, locks or throws. */
namespace MonoBelow
{
    constexpr double bottomFrequencyHz = 4.0;   // at or below: the stage is off unless listening
    constexpr double topFrequencyHz = 24000.0;  // at or above: the whole band

    /** The mid's low-shelf makeup in dB: (makeup / 200) x strength x 20 log10 (2). */
    double makeupGainDb (double bassMakeupPercent, double strengthPercent) noexcept;

    /** The low shelf's corner: sqrt (2) times the mono-below frequency. */
    double makeupShelfHz (double frequencyHz) noexcept;

    /** The listen low-pass's corner: 0.7586 times the mono-below frequency. */
    double listenLowPassHz (double frequencyHz) noexcept;

    /** The listen low-pass's Q. */
    constexpr double listenLowPassQ = 0.35;

    /** The side filter while not listening, normalised (a0 = 1): a first-order
        Butterworth high-pass H at the frequency (above the top frequency a
        section that passes nothing), blended with the strength s in 0..1 as
        s H + (1 - s), so that full strength removes the side below the
        frequency and zero strength leaves it untouched. Frequencies are
        clamped below Nyquist by the designer. */
    FilterSection blendedHighPass (double sampleRate, double frequencyHz, double strength) noexcept;

    /** The section that passes nothing: {0, 0, 0, 1, 0, 0}. */
    FilterSection silentSection() noexcept;

    /** 1 when the stage should be mixed in: on, and above the bottom frequency
        or listening. */
    double mixTarget (const MonoBelowSettings& settings) noexcept;
}

/** The mono-below stage of the product chain, on mid (channel 0) and side
    (channel 1) in double precision: a low-shelf makeup on the mid, a blended
    first-order high-pass on the side (or, while listening, a low-pass that
    lets the removed band be heard), mixed with the dry channels by a value
    that moves over 150 ms. Filter changes are faded in by the biquads over
    150 ms. A completed fade-out clears the filters once, so the next fade-in
    starts from rest.

    Threading: construction allocates (while the DSP is built; the filters and
    the mix register in the config's resetter, in that order). design, process
    and reset on the audio thread, where nothing allocates, locks or throws. */
class MonoBelowStage
{
public:
    /** A one-channel config: block size, rate and the DSP's resetter. */
    explicit MonoBelowStage (const TWKAudioConfig& monoConfig);

    /** Redesigns both filters and retargets the mix for the settings. */
    void design (const MonoBelowSettings& settings) noexcept;

    /** Forgets that the filters ran, so the next fade-out to rest does not
        clear them again. (The filters and the mix are reset through the
        DSP's resetter.) */
    void reset() noexcept;

    /** Filters n frames of mid and side in place; 1 <= n <= the block size.
        Resting at 0 costs nothing. */
    void process (double* mid, double* side, std::uint32_t n) noexcept;

    bool isActive() const noexcept { return active; }

    TWKBiquad<double> bassMakeupFilter;
    TWKBiquad<double> sideFilter;
    TWKEasingFloat<double> mix;
    bool active = false;

private:
    /** Both channels mixed with their filtered selves by the moving or
        partial mix. */
    void mixFiltered (double* mid, double* side, std::uint32_t n) noexcept;

    double sampleRate;
    TWKArray<double> mixRoot;        // sqrt of the mix, per sample
    TWKArray<double> filtered;       // the wet path of the mid
    TWKArray<double> filteredSide;   // the wet path of the side
    FilterSection firstOrderDesign;  // the latest side design, normalised
};
