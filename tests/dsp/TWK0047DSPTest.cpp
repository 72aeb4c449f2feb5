#include "dsp/TWK0047DSP.h"

#include "dsp/MeterMessaging.h"
#include "dsp/TWK0047Parameters.h"
#include "dsp/TWKPublicDSP.h"
#include "tests/support/DSPTestHost.h"
#include "tests/support/KernelClassTest.h"
#include "tests/support/Pi.h"
#include "tests/support/ReferenceResponses.h"
#include "vector/TWKKernelClass.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace TWK0047Param;

struct Stereo
{
    std::vector<float> left, right;

    std::size_t size() const { return left.size(); }
};

Stereo stereoNoise (std::size_t numFrames, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-0.9f, 0.9f);
    Stereo s;
    for (std::size_t i = 0; i < numFrames; ++i)
    {
        s.left.push_back (uniform (random));
        s.right.push_back (uniform (random));
    }
    return s;
}

/** left = l x sine, right = r x sine. */
Stereo sine (double frequencyHz, double sampleRate, std::size_t numFrames, float l, float r)
{
    Stereo s;
    for (std::size_t i = 0; i < numFrames; ++i)
    {
        const auto v = static_cast<float> (std::sin (2.0 * pi * frequencyHz * static_cast<double> (i) / sampleRate));
        s.left.push_back (l * v);
        s.right.push_back (r * v);
    }
    return s;
}

Stereo stereoConstant (std::size_t numFrames, float l, float r)
{
    return Stereo { std::vector<float> (numFrames, l), std::vector<float> (numFrames, r) };
}

/** Amplitude of the frequency component over the last numFrames samples
    (a whole number of periods). */
double amplitudeAt (const std::vector<float>& x, double frequencyHz, double sampleRate, std::size_t numFrames)
{
    double re = 0.0, im = 0.0;
    const std::size_t start = x.size() - numFrames;
    for (std::size_t i = start; i < x.size(); ++i)
    {
        const double phase = 2.0 * pi * frequencyHz * static_cast<double> (i) / sampleRate;
        re += x[i] * std::cos (phase);
        im += x[i] * std::sin (phase);
    }
    return 2.0 * std::sqrt (re * re + im * im) / static_cast<double> (numFrames);
}

/** Expects actual to equal expected frame by frame within tolerance (0 asks
    for exact equality). */
void expectFramesNear (const Stereo& actual, const Stereo& expected, double tolerance)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_NEAR (actual.left[i], expected.left[i], tolerance) << "frame " << i;
        ASSERT_NEAR (actual.right[i], expected.right[i], tolerance) << "frame " << i;
    }
}

/** One output frame as a law of the input frame gives it. */
struct Frame
{
    double left, right;
};

/** The mid, (l + r) / 2, on both channels. */
Frame midOnBoth (float l, float r)
{
    const float mid = (l + r) / 2.0f;
    return Frame { mid, mid };
}

/** The side, (l - r) / 2, in phase on both channels. */
Frame sideOnBoth (float l, float r)
{
    const float side = (l - r) / 2.0f;
    return Frame { side, side };
}

/** Expects every frame of out to follow the same frame of in by law (l, r)
    -> Frame, within 1e-6. */
template <typename Law>
void expectEachFrame (const Stereo& in, const Stereo& out, Law law)
{
    ASSERT_EQ (out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const Frame expected = law (in.left[i], in.right[i]);
        ASSERT_NEAR (out.left[i], expected.left, 1e-6) << "frame " << i;
        ASSERT_NEAR (out.right[i], expected.right, 1e-6) << "frame " << i;
    }
}

/** The chain driven as the DSP host drives it: setters, updateActiveState,
    process, postProcess, endBlock. */
class Chain
{
public:
    explicit Chain (double rate = 48000.0, int maxBlock = 512)
        : sampleRate (rate), maxBlockSize (maxBlock), dsp (std::make_unique<TWK0047DSP> (stereoHostConfig (rate, maxBlock), 0)),
          input (2), output (2)
    {
        dsp->reset();
    }

    void set (unsigned index, float value) { dsp->setParameter (index, value); }

    /** One block of n frames starting at offset of source into result. */
    void block (const Stereo& source, Stereo& result, std::size_t offset, std::uint32_t n)
    {
        input.allocate (std::max<std::uint32_t> (n, 1));
        output.allocate (std::max<std::uint32_t> (n, 1));
        std::copy_n (source.left.begin() + static_cast<long> (offset), n, input[0]);
        std::copy_n (source.right.begin() + static_cast<long> (offset), n, input[1]);
        dsp->updateActiveState();
        dsp->process (input, output, nullptr, n, false);
        dsp->postProcess (output, n);
        dsp->endBlock();
        result.left.insert (result.left.end(), output[0], output[0] + n);
        result.right.insert (result.right.end(), output[1], output[1] + n);
    }

    /** The whole source in blocks of blockSize (the last may be shorter). */
    Stereo run (const Stereo& source, std::uint32_t blockSize = 0)
    {
        if (blockSize == 0)
            blockSize = static_cast<std::uint32_t> (maxBlockSize);
        Stereo result;
        for (std::size_t offset = 0; offset < source.size(); offset += blockSize)
            block (source, result, offset, static_cast<std::uint32_t> (std::min<std::size_t> (blockSize, source.size() - offset)));
        return result;
    }

    double sampleRate;
    int maxBlockSize;
    std::unique_ptr<TWK0047DSP> dsp;
    TWKMultiBuffer<float> input, output;
};

// ---- Identity and the basic forms ------------------------------------------------

TEST (TWK0047DSPDefaults, OutputEqualsInputFromTheFirstBlock)
{
    for (const auto& [rate, block] : { std::pair { 48000.0, 512u }, std::pair { 44100.0, 37u }, std::pair { 96000.0, 1u } })
    {
        SCOPED_TRACE (testing::Message() << "rate " << rate << " block " << block);
        Chain chain (rate, 512);
        const Stereo in = stereoNoise (9000);
        expectFramesNear (chain.run (in, block), in, 1e-6);
    }
}

TEST (TWK0047DSPDefaults, FirstBlockRecomputesEverythingAndLaterBlocksNothing)
{
    Chain chain;
    const Stereo in = stereoNoise (1024);
    Stereo out;
    chain.block (in, out, 0, 512);
    EXPECT_EQ (chain.dsp->getLastRecomputations(), 0xFFFu);
    chain.block (in, out, 512, 512);
    EXPECT_EQ (chain.dsp->getLastRecomputations(), 0u);
}

TEST (TWK0047DSPDefaults, ChangesRecomputeOnlyWhatDependsOnThem)
{
    namespace R = TWK0047Recompute;
    Chain chain;
    const Stereo in = stereoNoise (4096);
    Stereo out;
    chain.block (in, out, 0, 512);

    const std::pair<unsigned, std::uint32_t> cases[] = {
        { monoBelowListen, R::midGain | R::sideGain | R::monoBelow | R::soloGate },
        { midSolo, R::sideGain | R::midPan },
        { sideSolo, R::midGain | R::sidePan | R::soloGate },
        { stereoWidthMode, R::midGain | R::sideGain | R::widthCurves },
        { midTiltGain, R::midTilt },
    };
    std::size_t offset = 512;
    for (const auto& [index, expected] : cases)
    {
        chain.set (index, 1.0f);
        chain.block (in, out, offset, 256);
        EXPECT_EQ (chain.dsp->getLastRecomputations(), expected) << "parameter " << index;
        offset += 256;
    }
}

TEST (TWK0047DSPDefaults, MidSideInAndOutPassesStraightThrough)
{
    Chain chain;
    chain.set (inputMode, 1.0f);
    chain.set (outputMode, 1.0f);
    const Stereo in = stereoNoise (3000);
    expectFramesNear (chain.run (in), in, 1e-6);
}

TEST (TWK0047DSPFlip, SwapsLeftAndRightExactly)
{
    Chain chain;
    chain.set (flip, 1.0f);
    const Stereo in = stereoNoise (2000);
    expectFramesNear (chain.run (in), Stereo { in.right, in.left }, 0.0);
}

TEST (TWK0047DSPFlip, RampsTheSideThroughZeroInThreeHundredMilliseconds)
{
    Chain chain;
    const Stereo in = stereoConstant (48000, 1.0f, 0.0f);
    Stereo out;
    chain.block (in, out, 0, 480);
    chain.set (flip, 1.0f);
    for (std::size_t offset = 480; offset < 48000; offset += 480)
        chain.block (in, out, offset, 480);

    // M = S = 0.5: the output is M + f S, M - f S with f moving from +1 to -1.
    EXPECT_NEAR (out.left[480 + 7199], 0.5f, 0.01f) << "half-way the side is silent";
    EXPECT_GT (out.left[480 + 3000], 0.5f);
    EXPECT_LT (out.left[480 + 10000], 0.5f);
    EXPECT_EQ (out.left[480 + 14400], 0.0f) << "swapped after 300 ms";
    EXPECT_EQ (out.right[480 + 14400], 1.0f);

    float largestStep = 0.0f;
    for (std::size_t i = 1; i < out.size(); ++i)
        largestStep = std::max (largestStep, std::fabs (out.left[i] - out.left[i - 1]));
    EXPECT_LT (largestStep, 0.001f);
}

TEST (TWK0047DSPSolo, SideSoloGivesTheSideInPhaseOnBothChannels)
{
    Chain chain;
    chain.set (sideSolo, 1.0f);
    const Stereo in = stereoNoise (2000);
    expectEachFrame (in, chain.run (in), sideOnBoth);
}

TEST (TWK0047DSPSolo, MidSoloGivesTheMidOnBothChannels)
{
    Chain chain;
    chain.set (midSolo, 1.0f);
    const Stereo in = stereoNoise (2000);
    expectEachFrame (in, chain.run (in), midOnBoth);
}

TEST (TWK0047DSPGain, OnlyTheBottomOfTheRangeSilencesTheMid)
{
    const Stereo in = stereoConstant (1024, 1.0f, 1.0f); // mid only
    Chain silent;
    silent.set (midGain, -96.0f);
    EXPECT_EQ (silent.run (in).left.back(), 0.0f);

    Chain quiet;
    quiet.set (midGain, -95.9f);
    EXPECT_NEAR (quiet.run (in).left.back(), std::pow (10.0, -95.9 / 20.0), 1e-9);
}

// ---- Width ------------------------------------------------------------------------

TEST (TWK0047DSPWidth, StandardAtZeroPercentIsMono)
{
    Chain chain;
    chain.set (stereoWidth, 0.0f);
    const Stereo in = stereoNoise (3000);
    expectEachFrame (in, chain.run (in), midOnBoth);
}

TEST (TWK0047DSPWidth, BroadbandFactorsOnALeftOnlyInput)
{
    struct Case
    {
        float mode;
        float width;
        double mid;
        double side;
    };
    const Case cases[] = {
        { 0.0f, 50.0f, 1.0, std::sin (pi / 4.0) },
        { 0.0f, 150.0f, 1.0, std::pow (10.0, 3.0 / 20.0) },
        { 0.0f, 200.0f, 1.0, std::pow (10.0, 6.0 / 20.0) },
        { 5.0f, 50.0f, 1.0, 0.5 },
        { 5.0f, 150.0f, 0.5, 1.0 },
        { 5.0f, 200.0f, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        Chain chain;
        chain.set (stereoWidthMode, c.mode);
        chain.set (stereoWidth, c.width);
        // L only: M = S = L / 2, so left = L (m + s) / 2 and right = L (m - s) / 2.
        const Stereo in = stereoNoise (2000);
        const Stereo leftOnly { in.left, std::vector<float> (in.size(), 0.0f) };
        const Stereo out = chain.run (leftOnly);
        for (std::size_t i = 0; i < in.size(); i += 37)
        {
            ASSERT_NEAR (out.left[i], in.left[i] * (c.mid + c.side) / 2.0, 1e-6) << "mode " << c.mode << " width " << c.width;
            ASSERT_NEAR (out.right[i], in.left[i] * (c.mid - c.side) / 2.0, 1e-6) << "mode " << c.mode << " width " << c.width;
        }
    }
}

TEST (TWK0047DSPWidth, ShufflersShelveTheSideAtLowFrequencies)
{
    const double rate = 48000.0;
    const double cornersHz[] = { 320.0, 640.0, 1250.0 };
    for (int shuffler = 0; shuffler < 3; ++shuffler)
    {
        for (float width : { 200.0f, 0.0f })
        {
            for (double f : { 100.0, 1000.0, 10000.0 })
            {
                Chain chain (rate, 512);
                chain.set (stereoWidthMode, static_cast<float> (2 + shuffler));
                chain.set (stereoWidth, width);
                // Side only: left = -right.
                const Stereo out = chain.run (sine (f, rate, 24000, 0.5f, -0.5f));

                const double ratio = f / cornersHz[shuffler];
                const double shelfDb = shufflerShelfDb (ratio);
                const double expectedDb = width > 100.0f ? shelfDb : -shelfDb;
                const double measuredDb = toDb (amplitudeAt (out.left, f, rate, 9600) / 0.5);
                EXPECT_NEAR (measuredDb, expectedDb, 0.2)
                    << "shuffler " << shuffler << " width " << width << " at " << f << " Hz";
                EXPECT_NEAR (amplitudeAt (out.right, f, rate, 9600), amplitudeAt (out.left, f, rate, 9600), 1e-4)
                    << "the mid stays silent";
            }
        }
    }
}

// ---- Mono below ------------------------------------------------------------------------

TEST (TWK0047DSPMonoBelow, TopFrequencyRemovesTheSide)
{
    Chain chain;
    chain.set (monoBelowFreq, 24000.0f);
    const Stereo in = stereoNoise (3000);
    expectEachFrame (in, chain.run (in), midOnBoth);
}

/** Gain in dB of the chain at f for a mid (sideSign = 1) or side (-1) sine,
    measured on the left output. */
double chainGainDb (const std::vector<std::pair<unsigned, float>>& settings, double f, float rightSign)
{
    const double rate = 48000.0;
    Chain chain (rate, 512);
    for (const auto& [index, value] : settings)
        chain.set (index, value);
    const Stereo out = chain.run (sine (f, rate, 48000, 0.5f, 0.5f * rightSign));
    // Whole periods of every test frequency in 24000 samples at 48 kHz.
    return toDb (amplitudeAt (out.left, f, rate, 24000) / 0.5);
}

TEST (TWK0047DSPMonoBelow, SideHighPassAtTheFrequency)
{
    const std::vector<std::pair<unsigned, float>> settings = { { monoBelowFreq, 200.0f } };
    EXPECT_NEAR (chainGainDb (settings, 200.0, -1.0f), -3.01, 0.05) << "half power at the corner";
    EXPECT_NEAR (chainGainDb (settings, 50.0, -1.0f), -12.3, 0.1);
    EXPECT_NEAR (chainGainDb (settings, 2000.0, -1.0f), -0.04, 0.02);
    EXPECT_NEAR (chainGainDb (settings, 50.0, 1.0f), 0.0, 0.001) << "the mid is untouched without makeup";

    const std::vector<std::pair<unsigned, float>> half = { { monoBelowFreq, 200.0f }, { monoBelowStrength, 50.0f } };
    EXPECT_NEAR (chainGainDb (half, 20.0, -1.0f), toDb (0.5), 0.15) << "half strength keeps half the low side";
}

TEST (TWK0047DSPMonoBelow, BassMakeupShelvesTheMid)
{
    const std::vector<std::pair<unsigned, float>> settings = { { monoBelowFreq, 200.0f }, { monoBelowBassMakeup, 200.0f } };
    EXPECT_NEAR (chainGainDb (settings, 20.0, 1.0f), 6.0, 0.1) << "+6 dB well below the shelf";
    EXPECT_NEAR (chainGainDb (settings, 200.0 * std::sqrt (2.0), 1.0f), 3.01, 0.05)
        << "half of it at root two times the frequency";
    EXPECT_NEAR (chainGainDb (settings, 10000.0, 1.0f), 0.0, 0.02);
}

TEST (TWK0047DSPMonoBelow, ListenLetsTheLowSideBeHeardOnBothChannels)
{
    const std::vector<std::pair<unsigned, float>> settings = { { monoBelowFreq, 200.0f }, { monoBelowListen, 1.0f } };
    // Q 0.35 is heavily damped: already -0.44 dB at 20 Hz.
    EXPECT_NEAR (chainGainDb (settings, 20.0, -1.0f), -0.443, 0.05);
    EXPECT_NEAR (chainGainDb (settings, 0.7586232012059443 * 200.0, -1.0f), toDb (0.35), 0.1);
    EXPECT_LT (chainGainDb (settings, 2000.0, -1.0f), -30.0);
    EXPECT_LT (chainGainDb (settings, 20.0, 1.0f), -90.0) << "the mid is silent";

    Chain chain;
    for (const auto& [index, value] : settings)
        chain.set (index, value);
    const Stereo out = chain.run (stereoNoise (4000));
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ (out.left[i], out.right[i]) << i;
}

// ---- Pan and tilt ---------------------------------------------------------------------

TEST (TWK0047DSPPan, HardRightMidLiftsTheRightByThreeDecibels)
{
    Chain chain;
    chain.set (midPan, 100.0f);
    const Stereo in = stereoNoise (2000);
    const Stereo midOnly { in.left, in.left };
    expectEachFrame (midOnly, chain.run (midOnly), [] (float l, float) { return Frame { 0.0, l * 1.4125375446227544 }; });
}

// Resting pans follow the chain's documented arithmetic to the last bit: the
// mid pair (M, M) and the side pair (S, -S) each scaled by their panner's
// gains, added to left and right, and re-encoded to (L + R) / 2, (L - R) / 2.
// The output meters see the re-encoded mid and side in double precision,
// where a different order of the same operations would show.
TEST (TWK0047DSPPan, RestingPansPanLeftAndRightThenReEncode)
{
    const auto restingGains = [] (float pan)
    {
        TWKPanner panner (1, 48000.0);
        panner.position.setTarget (static_cast<double> (pan) * 0.01, 0.25);
        TWKMultiBuffer<double> pair (2);
        pair.allocate (1);
        panner.process (pair, 1);
        return std::pair { panner.staticGainL, panner.staticGainR };
    };
    const auto collect = [] (std::vector<double>& into)
    {
        return [&into] (const MeterData& data) {
            const auto& values = static_cast<const SharedMeterTypes::DataArray<double>&> (data);
            into.insert (into.end(), values.values.data(), values.values.data() + values.count);
        };
    };

    for (const auto& [midPanValue, sidePanValue] : { std::pair { 20.0f, -35.0f }, std::pair { -100.0f, 100.0f },
                                                   std::pair { 0.0f, 60.0f }, std::pair { 45.0f, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << "mid pan " << midPanValue << ", side pan " << sidePanValue);
        Chain chain (48000.0, 256);
        chain.set (midPan, midPanValue);
        chain.set (sidePan, sidePanValue);
        auto hub = chain.dsp->getMeterHub();
        std::vector<double> midAfter, sideAfter;
        hub->registerValuesReceiver (0, 1, collect (midAfter), 256);
        hub->registerValuesReceiver (1, 1, collect (sideAfter), 256);
        hub->enable();

        const Stereo in = stereoNoise (2048, 8);
        Stereo out;
        for (std::size_t offset = 0; offset < in.size(); offset += 256)
        {
            chain.block (in, out, offset, 256);
            hub->dispatch();
        }
        ASSERT_EQ (midAfter.size(), in.size());

        const auto [midL, midR] = restingGains (midPanValue);
        const auto [sideL, sideR] = restingGains (sidePanValue);
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            const double l = in.left[i], r = in.right[i];
            const double m = (l + r) * 0.5, sd = (l - r) * 0.5;
            const double pannedL = m * midL + sd * sideL;
            const double pannedR = m * midR + -sd * sideR;
            ASSERT_EQ (midAfter[i], (pannedL + pannedR) * 0.5) << "frame " << i;
            ASSERT_EQ (sideAfter[i], (pannedL - pannedR) * 0.5) << "frame " << i;
        }
    }
}

TEST (TWK0047DSPTilt, MidTiltActsOnTheMidOnly)
{
    const std::vector<std::pair<unsigned, float>> settings = { { midTiltGain, 6.0f }, { midTiltLoudnessMode, 1.0f } };
    // The Standard loudness mode at +6 dB over 250..20000 Hz: about -3.13 dB
    // at 250 Hz and -1.08 dB at 1 kHz.
    EXPECT_NEAR (chainGainDb (settings, 250.0, 1.0f), -3.13, 0.15);
    EXPECT_NEAR (chainGainDb (settings, 1000.0, 1.0f), -1.08, 0.15);
    EXPECT_NEAR (chainGainDb (settings, 250.0, -1.0f), 0.0, 0.001);
}

// Changes that arrive while an equaliser still crossfades to the last curve
// wait: its curve stays as it was, then follows the latest values in the
// block after the crossfade ends, with the same output as a chain that was
// only ever given those latest values. Tilt and width alike, at 32-frame
// blocks as under per-block automation.
TEST (TWK0047DSPTilt, ChangesDuringACrossfadeWaitAndOnlyTheLatestIsHeard)
{
    struct Case
    {
        const char* name;
        unsigned parameter;
        float first, between, latest;
        const double* (*curve) (const TWK0047DSP&);
    };
    const Case cases[] = {
        { "mid tilt", midTiltGain, 6.0f, -9.0f, 3.0f, [] (const TWK0047DSP& d) { return d.getMidTilt().curve.data(); } },
        { "side tilt", sideTiltGain, -4.0f, 12.0f, 5.0f, [] (const TWK0047DSP& d) { return d.getSideTilt().curve.data(); } },
        { "width", stereoWidth, 180.0f, 20.0f, 140.0f, [] (const TWK0047DSP& d) { return d.getSideWidthCurve(); } },
    };
    constexpr std::uint32_t block = 32;
    const Stereo in = stereoNoise (16384, 9);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Chain automated (48000.0, block), direct (48000.0, block);
        for (Chain* chain : { &automated, &direct })
            chain->set (stereoWidthMode, 2.0f); // a shuffler: the width shapes both curves
        Stereo automatedOut, directOut;
        std::size_t offset = 0;
        const auto both = [&] {
            automated.block (in, automatedOut, offset, block);
            direct.block (in, directOut, offset, block);
            offset += block;
        };
        both();

        // The first change starts a 75 ms crossfade; eight more follow in it.
        automated.set (c.parameter, c.first);
        direct.set (c.parameter, c.first);
        both();
        const std::vector<double> firstCurve (c.curve (*automated.dsp), c.curve (*automated.dsp) + 512);
        for (int i = 0; i < 8; ++i)
        {
            automated.set (c.parameter, i == 7 ? c.latest : c.between + static_cast<float> (i));
            if (i == 7)
                direct.set (c.parameter, c.latest);
            both();
            ASSERT_EQ (std::vector<double> (c.curve (*automated.dsp), c.curve (*automated.dsp) + 512), firstCurve)
                << "the curve waits, change " << i;
        }

        while (offset + block <= in.size())
            both();
        EXPECT_EQ (automatedOut.left, directOut.left);
        EXPECT_EQ (automatedOut.right, directOut.right);
        EXPECT_NE (std::vector<double> (c.curve (*automated.dsp), c.curve (*automated.dsp) + 512), firstCurve)
            << "the latest values were heard";
        for (std::uint32_t k = 0; k < 512; ++k)
            ASSERT_EQ (c.curve (*automated.dsp)[k], c.curve (*direct.dsp)[k]) << "bin " << k;
    }
}

// ---- Output form and gate ---------------------------------------------------------------

TEST (TWK0047DSPOutputForm, ChangeFadesOutSwitchesAtSilenceAndFadesIn)
{
    Chain chain (48000.0, 480);
    const Stereo in = stereoConstant (48000, 1.0f, 0.5f); // M = 0.75, S = 0.25
    Stereo out;
    chain.block (in, out, 0, 480);
    EXPECT_EQ (out.left.back(), 1.0f);
    EXPECT_EQ (out.right.back(), 0.5f);

    chain.set (outputMode, 1.0f);
    for (std::size_t offset = 480; offset < in.size(); offset += 480)
        chain.block (in, out, offset, 480);

    // Fading out in left/right form: 4800 samples to silence.
    for (std::size_t i = 480; i < 480 + 4799; ++i)
    {
        ASSERT_GT (out.left[i], 0.0f) << i;
        ASSERT_NEAR (out.left[i], 2.0f * out.right[i], 1e-6) << "still left/right at " << i;
    }
    EXPECT_EQ (out.left[480 + 4799], 0.0f);
    EXPECT_EQ (out.right[480 + 4799], 0.0f);

    // Fading in in mid/side form, 4800 samples more.
    for (std::size_t i = 480 + 4800; i < 480 + 9599; ++i)
    {
        ASSERT_GT (out.left[i], 0.0f) << i;
        ASSERT_LT (out.left[i], 0.75f) << i;
        ASSERT_NEAR (out.left[i], 3.0f * out.right[i], 1e-6) << "mid/side at " << i;
    }
    EXPECT_EQ (out.left[480 + 9599], 0.75f);
    EXPECT_EQ (out.right[480 + 9599], 0.25f);
    EXPECT_EQ (out.left.back(), 0.75f);
}

TEST (TWK0047DSPOutputForm, ResetDuringTheFadeLeavesItWhereItIs)
{
    Chain chain (48000.0, 480);
    const Stereo in = stereoConstant (4800, 1.0f, 0.5f);
    Stereo out;
    chain.block (in, out, 0, 480);
    chain.set (outputMode, 1.0f);
    chain.block (in, out, 480, 480);
    const float before = out.left.back();
    chain.dsp->reset();
    chain.block (in, out, 960, 480);
    EXPECT_LT (out.left.back(), before);
    EXPECT_GT (out.left.back(), 0.0f);
    EXPECT_EQ (chain.dsp->getOutputFade().state, TWKFadeInFadeOut<double>::fadingOut);
}

TEST (TWK0047DSPOutputForm, GateRampTreatsBothChannelsAlike)
{
    // A side-only input with the side soloed mid-stream: channel 0 carries S
    // and channel 1 -S while the gate moves over 150 ms, so the gated
    // channel 1 must mirror channel 0: -S |1 - 2x| before the dip, S |1 - 2x|
    // after it.
    Chain chain (48000.0, 480);
    const Stereo in = stereoConstant (19200, 0.5f, -0.5f);
    Stereo out;
    chain.block (in, out, 0, 480);
    chain.set (sideSolo, 1.0f);
    for (std::size_t offset = 480; offset < in.size(); offset += 480)
        chain.block (in, out, offset, 480);

    bool sawSecondHalf = false;
    for (std::size_t i = 480; i < out.size(); ++i)
    {
        ASSERT_NEAR (std::fabs (out.right[i]), std::fabs (out.left[i]), 1e-6) << i;
        sawSecondHalf = sawSecondHalf || (out.right[i] > 0.1f && out.left[i] < 0.499f);
    }
    EXPECT_TRUE (sawSecondHalf);
    EXPECT_EQ (out.right.back(), out.left.back());
}

TEST (TWK0047DSPBlocks, AMonoHostFeedsBothChannelsAndTakesTheFirst)
{
    TWKAbstractDSP::HostConfig config = stereoHostConfig (48000.0, 64);
    config.numInputChannels = 1;
    config.numOutputChannels = 1;
    TWK0047DSP dsp (config, 0);
    TWKMultiBuffer<float> in (1), out (1);
    in.allocate (64);
    out.allocate (64);
    for (std::uint32_t i = 0; i < 64; ++i)
        in[0][i] = 0.01f * static_cast<float> (i);
    for (int b = 0; b < 3; ++b)
    {
        dsp.process (in, out, nullptr, 64, false);
        dsp.endBlock();
    }
    for (std::uint32_t i = 0; i < 64; ++i)
        ASSERT_NEAR (out[0][i], in[0][i], 1e-7) << i;
}

// ---- Blocks ----------------------------------------------------------------------------------

TEST (TWK0047DSPBlocks, LongBlocksAreTakenInPiecesOfThePreparedLength)
{
    const auto configure = [] (Chain& chain) {
        chain.set (midTiltGain, 4.0f);
        chain.set (sideTiltGain, -3.0f);
        chain.set (stereoWidthMode, 3.0f);
        chain.set (stereoWidth, 160.0f);
        chain.set (monoBelowFreq, 150.0f);
        chain.set (sidePan, 30.0f);
    };
    const Stereo in = stereoNoise (4096);

    Chain pieces (48000.0, 256);
    configure (pieces);
    const Stereo expected = pieces.run (in, 256);

    Chain whole (48000.0, 256);
    configure (whole);
    expectFramesNear (whole.run (in, 1024), expected, 0.0);
}

TEST (TWK0047DSPBlocks, AnEmptyBlockKeepsItsParameterChanges)
{
    Chain chain;
    const Stereo in = stereoNoise (16384);
    Stereo out;
    chain.block (in, out, 0, 512);
    chain.set (sideSolo, 1.0f);
    chain.block (in, out, 512, 0);
    for (std::size_t offset = 512; offset < in.size(); offset += 512)
        chain.block (in, out, offset, 512);
    EXPECT_NEAR (out.left.back(), (in.left.back() - in.right.back()) / 2.0f, 1e-6);
    EXPECT_NEAR (out.right.back(), (in.left.back() - in.right.back()) / 2.0f, 1e-6);
}

TEST (TWK0047DSPBlocks, FftSizeFollowsTheRate)
{
    EXPECT_EQ (TWK0047DSP::fftSizeForRate (44100.0), 1024u);
    EXPECT_EQ (TWK0047DSP::fftSizeForRate (48000.0), 1024u);
    EXPECT_EQ (TWK0047DSP::fftSizeForRate (88200.0), 2048u);
    EXPECT_EQ (TWK0047DSP::fftSizeForRate (96000.0), 2048u);
    EXPECT_EQ (TWK0047DSP::fftSizeForRate (176400.0), 4096u);
    EXPECT_EQ (TWK0047DSP::fftSizeForRate (192000.0), 4096u);

    TWK0047DSP dsp (stereoHostConfig (96000.0, 64), 0);
    EXPECT_EQ (dsp.getWidthBins(), 1024u);
    EXPECT_EQ (dsp.getMidTilt().bins, 1024u);
    EXPECT_EQ (dsp.getLatencySamples(), 0);
    EXPECT_EQ (dsp.getTailSamples(), 0);
}

TEST (TWK0047DSPBlocks, ResetMakesTheNextChangeTakeEffectAtOnce)
{
    Chain chain;
    const Stereo in = stereoConstant (2048, 1.0f, 1.0f);
    Stereo out;
    chain.block (in, out, 0, 512);
    chain.set (midGain, -6.0f);
    chain.dsp->reset();
    chain.block (in, out, 512, 512);
    EXPECT_NEAR (out.left[512], std::exp (-6.0f * 0.115129255f), 1e-6) << "no ramp after a reset";
}

TEST (TWK0047DSPBlocks, AfterAResetTheChainIsAsSettledAsAFreshOne)
{
    // Gains, curves and filters changed together with a reset sound at once,
    // exactly as in a chain built with those settings.
    const std::pair<unsigned, float> settings[] = {
        { midGain, -6.0f }, { midTiltGain, 6.0f }, { stereoWidthMode, 2.0f }, { stereoWidth, 200.0f },
        { monoBelowFreq, 120.0f }, { monoBelowBassMakeup, 150.0f },
    };
    const Stereo before = stereoNoise (2048, 3);
    const Stereo after = stereoNoise (6000, 4);

    Chain used;
    used.run (before);
    for (const auto& [index, value] : settings)
        used.set (index, value);
    used.dsp->reset();
    const Stereo got = used.run (after);

    Chain fresh;
    for (const auto& [index, value] : settings)
        fresh.set (index, value);
    expectFramesNear (got, fresh.run (after), 1e-6);
}

// ---- Resting blocks ---------------------------------------------------------------------------

/** A sample for the resting-path comparison: any bit pattern (NaNs,
    infinities, denormals, both zeros), a value from the edges of the float
    range, or plain noise. */
float anySample (std::mt19937& random)
{
    static const float edges[] = { 0.0f, -0.0f, 1.0e-40f, -1.0e-40f, std::numeric_limits<float>::min(),
                                   std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1.0f,
                                   -1.0f, 1.0e-30f, 1.0e30f, std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN(), 0.5f, 3.0e-39f };
    switch (random() % 4)
    {
        case 0:
        {
            const std::uint32_t bits = static_cast<std::uint32_t> (random());
            float value;
            std::memcpy (&value, &bits, sizeof value);
            return value;
        }
        case 1: return edges[random() % std::size (edges)];
        default: return std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
    }
}

/** Where the resting host writes its output. */
enum class OutputPlace
{
    apart,   // a buffer of its own
    inPlace  // over its input, as a plug-in host's buffers are
};

/** A resting comparison: where the output goes, and the rounding mode the
    blocks run in (a host's thread may have any). */
struct RestingCase
{
    OutputPlace place;
    int rounding; // FE_TONEAREST or another <cfenv> mode
};

/** Runs the same input and settings through a host whose chain may rest and
    one whose chain takes the whole path in every block, and expects the same
    output bits in every block. */
void expectRestingBlocksGiveTheWholePathsBits (RestingCase restingCase)
{
    const OutputPlace place = restingCase.place;
    using PieceRest = TWK0047DSP::PieceRest;

    // The chain takes its resting path whenever it can, unless the meters
    // read its buffers: an active hub makes the reference take the whole
    // path in every block. Settings leave the rest and come back to it, in
    // blocks of every length, so the transitions into and out of the resting
    // path are compared too.
    constexpr int maxBlock = 64;
    TWKPublicDSP resting (stereoHostConfig (48000.0, maxBlock), 0u);
    TWKPublicDSP whole (stereoHostConfig (48000.0, maxBlock), 0u);
    whole.dsp->getMeterHub()->registerValuesReceiver (0, 0, [] (const MeterData&) {}, maxBlock);
    ASSERT_TRUE (whole.dsp->getMeterHub()->isActive());
    const auto& chain = static_cast<const TWK0047DSP&> (*resting.dsp);
    const auto& reference = static_cast<const TWK0047DSP&> (*whole.dsp);

    const auto defaultOf = [] (unsigned index) { return kParameterRangeSpecs[index].defaultValue; };
    // Each form of input and output rests for a while: left/right through
    // (from 100), mid/side out (to 600), neither step (to 800), mid/side in
    // (to 1200), and left/right through again with brief moves away.
    const std::vector<std::pair<int, std::pair<unsigned, float>>> schedule {
        { 20, { midGain, -2.0f } },          { 30, { midGain, defaultOf (midGain) } },
        { 150, { outputMode, 1.0f } },       { 600, { inputMode, 1.0f } },
        { 800, { outputMode, defaultOf (outputMode) } }, { 1200, { inputMode, defaultOf (inputMode) } },
        { 1500, { flip, 1.0f } },            { 1510, { flip, defaultOf (flip) } },
        { 1650, { midPan, 30.0f } },         { 1660, { midPan, defaultOf (midPan) } },
        { 1800, { monoBelowFreq, 200.0f } }, { 1810, { monoBelowFreq, defaultOf (monoBelowFreq) } },
        { 1950, { midSolo, 1.0f } },         { 1960, { midSolo, defaultOf (midSolo) } },
        { 2100, { stereoWidth, 150.0f } },   { 2110, { stereoWidth, defaultOf (stereoWidth) } },
        { 2250, { inputGain, 3.0f } },       { 2260, { inputGain, defaultOf (inputGain) } },
    };

    std::mt19937 random (69);
    TWKMultiBuffer<float> input (2), restingOutput (2), wholeOutput (2);
    input.allocate (maxBlock);
    restingOutput.allocate (maxBlock);
    wholeOutput.allocate (maxBlock);
    TWKMultiBuffer<float>& restingInput = place == OutputPlace::inPlace ? restingOutput : input;
    std::vector<PieceRest> rests;
    std::size_t nextChange = 0;
    for (int block = 0; block < 2400; ++block)
    {
        for (; nextChange < schedule.size() && schedule[nextChange].first == block; ++nextChange)
        {
            const auto [index, value] = schedule[nextChange].second;
            resting.dsp->setParameter (index, value);
            whole.dsp->setParameter (index, value);
        }
        // A reset while resting: the resting blocks use up the reset as the
        // whole path does, so the flip that follows ramps in both.
        if (block == 1400)
        {
            resting.reset();
            whole.reset();
        }

        // Stretches of 50 blocks in turn: any samples; plain noise, which
        // the resting host mostly keeps as it is; and blocks at the edge of
        // what the encoding and decoding give back: the right channel 2^-k
        // of the left, k from 27 to 31 in a block, with now and then a zero
        // and in some blocks a negative zero; in some blocks only denormals
        // and zeros, in others samples near the float limit with infinities.
        const int stretch = (block / 50) % 3;
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::uniform_real_distribution<float> upperOctave (0.5f, 1.0f);
        const int k = 27 + static_cast<int> (random() % 5);
        const auto edgeFrame = [&] (float& left, float& right) {
            if (block % 11 == 0)
            {
                left = random() % 4 == 0 ? 0.0f : std::ldexp (noise (random), -130);
                right = random() % 4 == 0 ? 0.0f : std::ldexp (noise (random), -128);
                return;
            }
            if (block % 13 == 0)
            {
                left = std::ldexp (std::copysign (upperOctave (random), noise (random)), 127);
                right = random() % 16 == 0 ? std::numeric_limits<float>::infinity()
                                           : std::ldexp (std::copysign (upperOctave (random), noise (random)), 110);
                return;
            }
            left = std::copysign (upperOctave (random), noise (random));
            right = std::ldexp (std::copysign (upperOctave (random), noise (random)), -k);
            switch (random() % 32)
            {
                case 0: left = 0.0f; break;
                case 1: right = 0.0f; break;
                case 2:
                    if (block % 5 == 0)
                        (random() % 2 == 0 ? left : right) = -0.0f;
                    break;
                default: break;
            }
        };
        const auto n = static_cast<std::uint32_t> (1 + random() % maxBlock);
        for (std::uint32_t i = 0; i < n; ++i)
        {
            switch (stretch)
            {
                case 0:
                    input[0][i] = anySample (random);
                    input[1][i] = anySample (random);
                    break;
                case 1:
                    input[0][i] = noise (random);
                    input[1][i] = noise (random);
                    break;
                default: edgeFrame (input[0][i], input[1][i]); break;
            }
        }
        if (place == OutputPlace::inPlace)
            for (unsigned channel = 0; channel < 2; ++channel)
                std::memcpy (restingOutput[channel], input[channel], n * sizeof (float));
        std::fesetround (restingCase.rounding);
        resting.processBlock (restingInput, restingOutput, n, false);
        whole.processBlock (input, wholeOutput, n, false);
        std::fesetround (FE_TONEAREST);
        ASSERT_FALSE (reference.didLastPieceRest());
        rests.push_back (chain.howLastPieceRested());

        for (unsigned channel = 0; channel < 2; ++channel)
            ASSERT_EQ (std::memcmp (restingOutput[channel], wholeOutput[channel], n * sizeof (float)), 0)
                << "block " << block << " channel " << channel << " resting "
                << static_cast<int> (chain.howLastPieceRested());
    }

    // Both paths ran, the resting one in each form, and left/right in and
    // out as the input itself where every frame allows it, when rounding to
    // nearest (in other modes an exact zero can come out negative).
    for (int block : { 10, 590, 1190, 1490, 1640, 2399 })
        EXPECT_NE (rests[static_cast<std::size_t> (block)], PieceRest::no) << "block " << block;
    for (int block : { 0, 25, 790, 1505, 1655, 1805, 1955, 2105 })
        EXPECT_EQ (rests[static_cast<std::size_t> (block)], PieceRest::no) << "block " << block;
    if (restingCase.rounding != FE_TONEAREST)
    {
        EXPECT_EQ (std::count (rests.begin(), rests.end(), PieceRest::kept), 0);
        return;
    }
    for (int block : { 1420, 1440, 2340 })
        EXPECT_EQ (rests[static_cast<std::size_t> (block)], PieceRest::kept) << "block " << block;
    for (int block : { 590, 1190, 1390 })
        EXPECT_EQ (rests[static_cast<std::size_t> (block)], PieceRest::converted) << "block " << block;
    // Frames at the edge: some blocks kept, others converted.
    const auto edgeRests = [&] (PieceRest rest) {
        int count = 0;
        for (int block = 2350; block < 2400; ++block)
            count += rests[static_cast<std::size_t> (block)] == rest ? 1 : 0;
        return count;
    };
    EXPECT_GT (edgeRests (PieceRest::kept), 5);
    EXPECT_GT (edgeRests (PieceRest::converted), 5);
}

/** In every kernel class this processor runs: its pass set runs the resting
    pass, its kernels the whole path. */
class TWK0047DSPRestingInEachClass : public ActiveKernelClassTest
{
};

TEST_P (TWK0047DSPRestingInEachClass, RestingBlocksGiveTheBitsOfTheWholePathAndLeaveTheSameState)
{
    const RestingCase cases[] = {
        { OutputPlace::apart, FE_TONEAREST },
        { OutputPlace::inPlace, FE_TONEAREST },
        { OutputPlace::inPlace, FE_DOWNWARD },
    };
    for (const RestingCase& restingCase : cases)
    {
        SCOPED_TRACE (std::string (restingCase.place == OutputPlace::inPlace ? "in place" : "apart")
                      + (restingCase.rounding == FE_TONEAREST ? "" : ", rounding downward"));
        expectRestingBlocksGiveTheWholePathsBits (restingCase);
    }
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (TWK0047DSPRestingInEachClass);

// ---- Meters -----------------------------------------------------------------------------------

TEST (TWK0047DSPMeters, GoniometerAlwaysReceivesLeftAndRight)
{
    for (float outputForm : { 0.0f, 1.0f })
    {
        Chain chain (48000.0, 256);
        chain.set (outputMode, outputForm);
        auto hub = chain.dsp->getMeterHub();

        std::vector<float> gonioLeft, gonioRight, midBefore, sideAfter;
        hub->registerAudioReceiver (2, 0, [&] (const MeterData& data) {
            const auto& block = static_cast<const SharedMeterTypes::TWKAudioBufferMeter<float>&> (data);
            gonioLeft.insert (gonioLeft.end(), block.buffer[0], block.buffer[0] + block.numFrames);
            gonioRight.insert (gonioRight.end(), block.buffer[1], block.buffer[1] + block.numFrames);
        }, 2, 256);
        hub->registerValuesReceiver (0, 0, [&] (const MeterData& data) {
            const auto& values = static_cast<const SharedMeterTypes::DataArray<double>&> (data);
            midBefore.insert (midBefore.end(), values.values.data(), values.values.data() + values.count);
        }, 256);
        hub->registerValuesReceiver (1, 1, [&] (const MeterData& data) {
            const auto& values = static_cast<const SharedMeterTypes::DataArray<double>&> (data);
            sideAfter.insert (sideAfter.end(), values.values.data(), values.values.data() + values.count);
        }, 256);
        hub->enable();

        const Stereo in = stereoNoise (1024);
        const Stereo out = chain.run (in, 256);
        hub->dispatch();

        ASSERT_EQ (gonioLeft.size(), in.size());
        ASSERT_EQ (midBefore.size(), in.size());
        ASSERT_EQ (sideAfter.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_NEAR (gonioLeft[i], in.left[i], 1e-6) << "output form " << outputForm << " frame " << i;
            ASSERT_NEAR (gonioRight[i], in.right[i], 1e-6) << "output form " << outputForm << " frame " << i;
            ASSERT_NEAR (midBefore[i], (in.left[i] + in.right[i]) / 2.0, 1e-7);
            ASSERT_NEAR (sideAfter[i], (in.left[i] - in.right[i]) / 2.0, 1e-7);
        }
    }
}
} // namespace
