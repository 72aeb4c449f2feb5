/*
 * Checks the tilt equaliser's transform length, per-bin tables, choice of parameters and curve.
 * The tests process no audio: a config supplies the sample rate, a parameter vector supplies the
 * settings, and results are read straight from the object's fields. Settings pass through
 * computeTiltCurve into the curve, which goes on to the inner equaliser and its kernel.
 */
#include "dsp/TWKTiltEQ.h"

#include "dsp/TWKFIRKernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
TWKAudioConfig monoConfig (double sampleRate)
{
    return TWKAudioConfig { 512, sampleRate, nullptr, 1 };
}

/** Parameter states at the table's defaults for the tilt: gains 0 dB, range
    250 Hz to 20 kHz, loudness mode Treble, both selections on. */
std::vector<TWKAbstractDSP::ParameterState> defaultTiltParameters()
{
    // Indexes 0 to 32. The tilt gains at 2 and 6 are not assigned here, so they keep the value of
    // a default-constructed state.
    std::vector<TWKAbstractDSP::ParameterState> parameters (33);
    parameters[22].value = parameters[25].value = 250.0f;
    parameters[23].value = parameters[26].value = 20000.0f;
    parameters[24].value = parameters[27].value = 2.0f;
    parameters[28].value = parameters[29].value = 1.0f;
    return parameters;
}
} // namespace

TEST (TWKTiltEQ, TheLengthDoublesWithEveryDoublingOfTheRateBegun)
{
    const struct
    {
        double rate;
        std::uint32_t fftSize;
    } cases[] = { { 22050, 1024 }, { 44100, 1024 }, { 48000, 1024 }, { 48001, 2048 }, { 88200, 2048 },
                  { 96000, 2048 }, { 176400, 4096 }, { 192000, 4096 }, { 384000, 8192 },
                  { 48000.0 * 1024, 1u << 20 }, { 48000.0 * 4096, 1u << 20 } }; // the cap: 2^20 taps
    // The step comes just above 48 kHz times a power of two: 48000 keeps 1024, while 48001 needs
    // 2048, which still serves 96000. 48000 * 4096 would ask for 2^22 and is held at 2^20.
    for (const auto& testCase : cases)
        EXPECT_EQ (TWKTiltEQ::fftSizeForRate (testCase.rate), testCase.fftSize) << testCase.rate;
}

TEST (TWKTiltEQ, ConstructionPreparesTheEqualiserAndTheBinTables)
{
    TWKTiltEQ tilt (monoConfig (96000.0));
    EXPECT_EQ (tilt.fftSize, 2048u);
    EXPECT_EQ (tilt.bins, 1024u);
    EXPECT_EQ (tilt.equaliser->getNumBins(), 1024u);
    EXPECT_EQ (tilt.equaliser->floorDb, -120.0f);
    EXPECT_FALSE (tilt.equaliser->linearPhase);
    // Bins are 96000 / 2048 = 46.875 Hz apart, a value a double holds exactly, so equality is
    // fair.
    EXPECT_EQ (tilt.binFrequencies[1], 46.875);
    // Bin 0 lies at 0 Hz but takes the weight of 1 Hz.
    EXPECT_EQ (tilt.loudnessWeight[0], tiltLoudnessWeight (1.0));
    EXPECT_EQ (tilt.loudnessWeight[100], tiltLoudnessWeight (4687.5));
}

TEST (TWKTiltEQ, EachSelectionReadsItsOwnParameters)
{
    // Only one side of each pair is changed, so a setting read from the other selection's index
    // would show.
    auto parameters = defaultTiltParameters();
    parameters[2].value = 6.0f;   // mid tilt gain
    parameters[24].value = 1.0f;  // mid: Standard
    parameters[6].value = -4.0f;  // side tilt gain
    parameters[25].value = 100.0f;
    parameters[26].value = 1000.0f;
    parameters[29].value = 0.0f;  // side off

    const TWKTiltSettings mid = TWKTiltEQ::settingsFromParameters (parameters, true);
    EXPECT_EQ (mid.tiltGainDb, 6.0);
    EXPECT_EQ (mid.rangeLowHz, 250.0);
    EXPECT_EQ (mid.rangeHighHz, 20000.0);
    EXPECT_EQ (mid.loudnessMode, 1.0);
    EXPECT_TRUE (mid.on);

    const TWKTiltSettings side = TWKTiltEQ::settingsFromParameters (parameters, false);
    EXPECT_EQ (side.tiltGainDb, -4.0);
    EXPECT_EQ (side.rangeLowHz, 100.0);
    EXPECT_EQ (side.rangeHighHz, 1000.0);
    EXPECT_EQ (side.loudnessMode, 2.0);
    EXPECT_FALSE (side.on);
}

TEST (TWKTiltEQ, TheCurveGoesToTheEqualiser)
{
    TWKTiltEQ tilt (monoConfig (48000.0));
    auto parameters = defaultTiltParameters();
    parameters[2].value = 6.0f;
    parameters[24].value = 1.0f;

    tilt.computeTiltCurve (parameters, true);
    // Standard mode, +6 dB over 250 Hz to 20 kHz, at 984.375 Hz and 20015.625 Hz.
    EXPECT_NEAR (tilt.curve[21], -1.104747954032, 1e-9);
    // With bins 48000 / 1024 = 46.875 Hz apart, bin 427 is the first one past the 20 kHz end of
    // the range.
    EXPECT_NEAR (tilt.curve[427], 3.678322788881, 1e-9);
    for (std::uint32_t k = 0; k < tilt.bins; ++k)
        ASSERT_EQ (tilt.equaliser->curveDb[k], tilt.curve[k]);
    EXPECT_FALSE (tilt.equaliser->kernel->isIdentity);

    // Switched off: flat, so the equaliser designs the identity.
    parameters[28].value = 0.0f;
    // The same object is used again, so this call must replace the kernel left by the first.
    tilt.computeTiltCurve (parameters, true);
    EXPECT_TRUE (tilt.equaliser->kernel->isIdentity);
}
