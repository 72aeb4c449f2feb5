#pragma once

#include <cstdint>

/** The six ways the Stereo Width parameter reshapes the stereo image. */
enum class StereoWidthMode : int
{
    standard = 0,  // side gain only: sine law below 100 %, up to +6 dB above
    natural = 1,   // narrows and widens mostly above ~3 kHz, with a mid trim that keeps the power
    shufflerA = 2, // low-frequency side shelf around 320 Hz, up to about 7.5 dB
    shufflerB = 3, // the same around 640 Hz
    shufflerC = 4, // the same around 1250 Hz
    msBlend = 5    // below 100 % fades the side out, above 100 % fades the mid out
};

/** The stereo-width laws of the product chain: broadband factors that
    multiply the mid and side gain targets, and per-bin curves (dB) for the
    two FFT width equalisers. Pure functions of the Stereo Width value
    (percent, 0..200, 100 = unchanged) and the mode number; any thread,
    nothing allocates, locks or throws.

    Mode numbers are plain parameter values: they are truncated to an integer,
    and anything outside 0..5 (or NaN) is not a mode. */
namespace StereoWidth
{
    /** The mode for a plain parameter value, or false when it names none. */
    bool modeFromValue (float modeValue, StereoWidthMode& mode) noexcept;

    /** Factor on the mid gain: 2 - x for M/S Blend above 100 % (x = width /
        100), else 1. */
    double midFactor (float widthPercent, float modeValue) noexcept;

    /** Factor on the side gain: Standard sin (x pi/2) up to 100 % and
        +6 dB x (x - 1) above; Natural 2 sin (x pi/2) while that is below 1
        (else 1) and +3 dB x (x - 1) above; M/S Blend x below 100 %; the
        shufflers (and an unknown mode) 1. */
    double sideFactor (float widthPercent, float modeValue) noexcept;

    /** The corner of a shuffler's side shelf in Hz (320, 640, 1250), 0 for the
        other modes. */
    double shufflerCornerHz (StereoWidthMode mode) noexcept;

    /** The Natural mode's weighting at a bin frequency: a gentle high-pass
        sqrt (1 / ((3000 / f)^1.2 + 1)) with its half-power point at 3 kHz,
        floored at -108 dB; below 1 Hz it equals its value at 1 Hz. */
    double naturalWeight (double frequencyHz) noexcept;

    /** Fills the mid and side curves (dB, numBins each) for the width and
        mode, from the Natural weights and centre frequencies of the same bins.
        Standard and M/S Blend are flat (0 dB); at 100 % every mode is flat
        apart from Natural's mid trim of -0.0103 dB. Returns false, leaving the
        curves as they were, when the mode value names no mode. */
    bool computeCurves (float widthPercent, float modeValue, const double* naturalWeights,
                        const double* binFrequenciesHz, double* midCurveDb, double* sideCurveDb,
                        std::uint32_t numBins) noexcept;
}
