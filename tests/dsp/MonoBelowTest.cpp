/*
 * Checks a stage that narrows the low end of a signal held as mid and side: a high-pass thins the
 * side, a shelf can lift the mid in return, and a listen filter plays the removed band. The static
 * design functions are checked by evaluating their coefficients at chosen frequencies. The fixture
 * drives the stage itself: design takes the settings, then process filters mid and side in place
 * and moves the mix between dry and filtered. Where a test wants settled values at once, it calls
 * resetAll on the shared resetter before design.
 */
#include "dsp/MonoBelow.h"

#include "tests/support/ReferenceResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** |H| in dB of a section at a frequency. */
double responseDb (const FilterSection& s, double frequencyHz)
{
    return toDb (std::abs (sectionResponse (s, sampleRate, frequencyHz)));
}

/** |H| in dB of normalised coefficients {b0, b1, b2, a1, a2} at a frequency. */
double responseDb (const double* c, double frequencyHz)
{
    // The five numbers have a0 already divided out, so a0 goes in as 1.0 between b2 and a1.
    return responseDb (FilterSection { c[0], c[1], c[2], 1.0, c[3], c[4] }, frequencyHz);
}

/** The pending design of a biquad; an empty cascade passes everything. */
double pendingResponseDb (const TWKBiquad<double>& filter, double frequencyHz)
{
    if (filter.activeStages == 0)
        return 0.0;
    // Only the first stage's coefficients are read, so the result holds for designs of one stage.
    return responseDb (filter.coefficients.data(), frequencyHz);
}

TEST (MonoBelowDesign, MakeupIsSixDecibelsAtFullMakeupAndStrength)
{
    EXPECT_NEAR (MonoBelow::makeupGainDb (200.0, 100.0), 6.020599913279627, 1e-12);
    EXPECT_NEAR (MonoBelow::makeupGainDb (200.0, 50.0), 3.0102999566398134, 1e-12);
    EXPECT_EQ (MonoBelow::makeupGainDb (0.0, 100.0), 0.0);
    EXPECT_EQ (MonoBelow::makeupGainDb (200.0, 0.0), 0.0);
}

TEST (MonoBelowDesign, FullStrengthHighPassIsFirstOrderButterworth)
{
    const FilterSection s = MonoBelow::blendedHighPass (sampleRate, 200.0, 1.0);
    EXPECT_EQ (s.b2, 0.0);
    EXPECT_EQ (s.a2, 0.0);
    EXPECT_NEAR (responseDb (s, 200.0), -3.0103, 0.01) << "half power at the corner";
    EXPECT_NEAR (responseDb (s, 20.0), -20.04, 0.05) << "6 dB per octave below it";
    EXPECT_NEAR (responseDb (s, 2000.0), -0.0432, 0.005);
    EXPECT_LT (responseDb (s, 0.001), -100.0);
}

// The expected blend is (1 - strength) of the plain side plus strength times the high-pass. The
// high-pass gives nothing at DC, so at 0.5 the plain half remains, -6.02 dB.
TEST (MonoBelowDesign, StrengthBlendsTheHighPassWithThePlainSide)
{
    const FilterSection half = MonoBelow::blendedHighPass (sampleRate, 200.0, 0.5);
    EXPECT_NEAR (responseDb (half, 0.001), 20.0 * std::log10 (0.5), 1e-6) << "half the side remains at DC";
    EXPECT_NEAR (responseDb (half, 20000.0), 0.0, 0.01);

    const FilterSection none = MonoBelow::blendedHighPass (sampleRate, 200.0, 0.0);
    EXPECT_NEAR (none.b0, 1.0, 1e-15);
    // With b0 = 1 and b1 = a1 the numerator equals the denominator and cancels it, whatever value
    // a1 has.
    EXPECT_NEAR (none.b1, none.a1, 1e-15) << "zero strength is the identity";
}

// 24000 Hz is half the sample rate, where the high-pass part becomes zero. Strength 0.5 therefore
// leaves a flat half of the side, -6.02 dB at 1000 Hz too.
TEST (MonoBelowDesign, TopFrequencyRemovesTheWholeSide)
{
    const FilterSection s = MonoBelow::blendedHighPass (sampleRate, 24000.0, 1.0);
    EXPECT_EQ (s.b0, 0.0);
    EXPECT_EQ (s.b1, 0.0);
    const FilterSection half = MonoBelow::blendedHighPass (sampleRate, 24000.0, 0.5);
    EXPECT_NEAR (responseDb (half, 1000.0), 20.0 * std::log10 (0.5), 1e-9);
}

TEST (MonoBelowDesign, MixIsOnAboveTheBottomFrequencyOrWhileListening)
{
    MonoBelowSettings s;
    EXPECT_EQ (MonoBelow::mixTarget (s), 0.0) << "4 Hz, the default, rests";
    s.listening = true;
    EXPECT_EQ (MonoBelow::mixTarget (s), 1.0);
    s.listening = false;
    s.frequencyHz = 4.5;
    EXPECT_EQ (MonoBelow::mixTarget (s), 1.0);
    // The off switch wins over a frequency that would otherwise turn the mix on.
    s.on = false;
    EXPECT_EQ (MonoBelow::mixTarget (s), 0.0);
}

class MonoBelowStageTest : public testing::Test
{
protected:
    MonoBelowStageTest()
    {
        resetter = std::make_shared<TWKResetter>();
        stage = std::make_unique<MonoBelowStage> (TWKAudioConfig { blockSize, sampleRate, resetter, 1 });
    }

    void run (double midValue, double sideValue, std::uint32_t numBlocks)
    {
        // The stage writes over its input, so both buffers are refilled for each block; otherwise
        // the filters would run on their own output. Afterwards mid and side hold the last block's
        // output alone.
        for (std::uint32_t b = 0; b < numBlocks; ++b)
        {
            mid.assign (blockSize, midValue);
            side.assign (blockSize, sideValue);
            stage->process (mid.data(), side.data(), blockSize);
        }
    }

    static constexpr std::int32_t blockSize = 256;
    std::shared_ptr<TWKResetter> resetter;
    std::unique_ptr<MonoBelowStage> stage;
    std::vector<double> mid, side;
};

TEST_F (MonoBelowStageTest, MakeupShelfSitsAtRootTwoTimesTheFrequency)
{
    MonoBelowSettings s;
    s.frequencyHz = 200.0;
    s.bassMakeupPercent = 200.0;
    stage->design (s);

    // This is a reference, so the second design below is seen through it; a pending design can be
    // read without calling process.
    const auto& shelf = stage->bassMakeupFilter;
    EXPECT_NEAR (pendingResponseDb (shelf, 10.0), 6.02, 0.05) << "full makeup well below";
    EXPECT_NEAR (pendingResponseDb (shelf, 200.0 * std::sqrt (2.0)), 3.01, 0.01) << "half of it at the shelf corner";
    EXPECT_NEAR (pendingResponseDb (shelf, 15000.0), 0.0, 0.05) << "nothing far above";

    s.strengthPercent = 50.0;
    stage->design (s);
    EXPECT_NEAR (pendingResponseDb (shelf, 10.0), 3.01, 0.05) << "strength scales the makeup";
}

TEST_F (MonoBelowStageTest, ListenLowPassLetsTheRemovedBandBeHeard)
{
    MonoBelowSettings s;
    s.frequencyHz = 200.0;
    s.listening = true;
    stage->design (s);

    const auto& listen = stage->sideFilter;
    // The listen corner lies below the set frequency, at 151.7 Hz for 200 Hz. A second-order
    // low-pass has gain Q at its corner, here 0.35 or -9.12 dB.
    const double cornerHz = 0.7586232012059443 * 200.0;
    EXPECT_NEAR (pendingResponseDb (listen, 1.0), 0.0, 0.01) << "passes the low end";
    EXPECT_NEAR (pendingResponseDb (listen, cornerHz), 20.0 * std::log10 (0.35), 0.01) << "|H| = Q at its corner";
    EXPECT_LT (pendingResponseDb (listen, 4000.0), -35.0) << "12 dB per octave above";
}

// The ends are special cases: at 4 Hz one stage with a zero b0 stays in place to mute the side,
// while at 24000 Hz no stage is left and the side passes unfiltered.
TEST_F (MonoBelowStageTest, ListeningAtTheEndsOfTheRange)
{
    MonoBelowSettings s;
    s.listening = true;
    s.frequencyHz = 4.0;
    stage->design (s);
    EXPECT_EQ (stage->sideFilter.activeStages, 1u);
    EXPECT_EQ (stage->sideFilter.coefficients[0], 0.0) << "silence at the bottom";

    s.frequencyHz = 24000.0;
    stage->design (s);
    EXPECT_EQ (stage->sideFilter.activeStages, 0u) << "the whole side at the top";
}

TEST_F (MonoBelowStageTest, RestingAtTheBottomFrequencyPassesEverything)
{
    stage->design (MonoBelowSettings {});
    run (0.25, -0.5, 4);
    EXPECT_FALSE (stage->isActive());
    EXPECT_EQ (mid.back(), 0.25);
    EXPECT_EQ (side.back(), -0.5);
}

TEST_F (MonoBelowStageTest, FullStrengthAtTheTopFrequencyRemovesTheSide)
{
    MonoBelowSettings s;
    s.frequencyHz = 24000.0;
    // Without the reset the mix would still be fading: the two blocks last 512 samples, about 10.7
    // ms, against a 150 ms fade, and the side could not be exactly zero.
    resetter->resetAll();
    stage->design (s);
    run (0.25, -0.5, 2);
    EXPECT_TRUE (stage->isActive());
    for (std::uint32_t i = 0; i < blockSize; ++i)
    {
        ASSERT_EQ (side[i], 0.0) << i;
        ASSERT_NEAR (mid[i], 0.25, 1e-15) << i;
    }
}

TEST_F (MonoBelowStageTest, TurningOffFadesOutThenClearsTheFiltersOnce)
{
    MonoBelowSettings s;
    s.frequencyHz = 300.0;
    resetter->resetAll();
    stage->design (s);
    run (1.0, 1.0, 2);
    EXPECT_TRUE (stage->isActive());

    s.on = false;
    stage->design (s);
    // One block is 256 samples, 5.3 ms, so the fade has barely begun. The 40 blocks further down
    // add 10240 samples, 213 ms, which outlasts it.
    run (1.0, 1.0, 1);
    EXPECT_TRUE (stage->mix.isMoving()) << "a 150 ms fade, not a jump";
    EXPECT_TRUE (stage->isActive());

    run (1.0, 1.0, 40); // well beyond 150 ms at 48 kHz
    EXPECT_FALSE (stage->isActive());
    // The high-pass would take a constant side down to about 0, so exactly 1.0 shows the
    // unfiltered signal.
    EXPECT_EQ (side.back(), 1.0);
}

TEST_F (MonoBelowStageTest, OnOffMixDoesNotClick)
{
    // A DC side through a high-pass at 300 Hz: switching on and off, the
    // largest step between two samples stays far below the signal's 1.
    MonoBelowSettings s;
    s.frequencyHz = 300.0;
    stage->design (s);

    // Starts at the dry value and carries over from block to block, so the first sample and the
    // block joins are measured as well.
    double previous = 1.0;
    double largestStep = 0.0;
    for (int b = 0; b < 120; ++b)
    {
        // 60 blocks last 320 ms, longer than the fade, so the output has settled near 0 before
        // switching off. A hard switch back would be a step of nearly 1.
        if (b == 60)
        {
            s.on = false;
            stage->design (s);
        }
        mid.assign (blockSize, 0.0);
        side.assign (blockSize, 1.0);
        stage->process (mid.data(), side.data(), blockSize);
        for (double v : side)
        {
            largestStep = std::max (largestStep, std::fabs (v - previous));
            previous = v;
        }
    }
    EXPECT_LT (largestStep, 0.01);
}
} // namespace
