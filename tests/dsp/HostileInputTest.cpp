// What hosts may hand the plug-in that no sound can contain: NaN and infinite
// samples, samples of absurd size, and NaN, infinite or absurd parameter
// values. None of it may poison a filter or a smoothed value, and the audio
// must come back as soon as the input is sane again.
#include "dsp/TWK0047DSP.h"
#include "dsp/TWK0047Parameters.h"
#include "dsp/TWKPublicDSP.h"
#include "product/ParameterRangeSpec.h"
#include "tests/support/DSPTestHost.h"
#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace TWK0047Param;

using Signal = std::vector<std::vector<float>>; // [channel][frame]

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr int maxBlockSize = 512;

struct Setting
{
    unsigned parameter;
    float value;
};

/** Parameter settings that put one stage (or several) to work. */
struct StageCase
{
    const char* name;
    std::vector<Setting> settings;
};

const std::vector<StageCase> stageCases {
    { "EveryStageAtRest", {} },
    { "InputAndOutputGains", { { inputGain, 30.0f }, { outputGain, -12.0f } } },
    { "MidAndSideGains", { { midGain, 9.0f }, { sideGain, -20.0f } } },
    { "LeftRightFlip", { { flip, 1.0f } } },
    { "Pans", { { midPan, -40.0f }, { sidePan, 70.0f } } },
    { "MidAndSideTilt", { { midTiltGain, 6.0f }, { sideTiltGain, -9.0f }, { sideTiltLoudnessMode, 0.0f } } },
    { "NaturalWidth", { { stereoWidthMode, 1.0f }, { stereoWidth, 160.0f } } },
    { "ShufflerWidth", { { stereoWidthMode, 3.0f }, { stereoWidth, 40.0f } } },
    { "MonoBelowWithMakeup", { { monoBelowFreq, 150.0f }, { monoBelowBassMakeup, 150.0f }, { monoBelowStrength, 80.0f } } },
    { "MonoBelowListen", { { monoBelowFreq, 150.0f }, { monoBelowListen, 1.0f } } },
    { "MidSideInAndOut", { { inputMode, 1.0f }, { outputMode, 1.0f } } },
    { "SideSolo", { { sideSolo, 1.0f } } },
    { "PowerOff", { { power, 0.0f } } },
    { "Everything",
      { { inputGain, 6.0f }, { midGain, 3.0f }, { flip, 1.0f }, { midPan, 25.0f }, { midTiltGain, -5.0f },
        { stereoWidthMode, 2.0f }, { stereoWidth, 130.0f }, { monoBelowFreq, 200.0f },
        { monoBelowBassMakeup, 100.0f }, { outputGain, 3.0f } } },
};

Signal noiseSignal (std::size_t numFrames, std::uint32_t seed)
{
    return { uniformNoise<float> (numFrames, seed, -0.5f, 0.5f), uniformNoise<float> (numFrames, seed + 1, -0.5f, 0.5f) };
}

/** A run of values written over both channels from a frame on: each channel
    gets them in turn, the right one shifted by one. */
void writeBurst (Signal& signal, std::size_t firstFrame, std::size_t numFrames, const std::vector<float>& values)
{
    for (std::size_t c = 0; c < signal.size(); ++c)
        for (std::size_t i = 0; i < numFrames; ++i)
            signal[c][firstFrame + i] = values[(i + c) % values.size()];
}

bool allFinite (const Signal& signal, std::size_t from = 0)
{
    for (const auto& channel : signal)
        for (std::size_t i = from; i < channel.size(); ++i)
            if (! std::isfinite (channel[i]))
                return false;
    return true;
}

std::size_t firstNonFinite (const Signal& signal, std::size_t from = 0)
{
    std::size_t first = signal.empty() ? 0 : signal[0].size();
    for (const auto& channel : signal)
        for (std::size_t i = from; i < channel.size(); ++i)
            if (! std::isfinite (channel[i]))
            {
                first = std::min (first, i);
                break;
            }
    return first;
}

bool sameFloatBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

void expectSameBits (const Signal& actual, const Signal& expected, const std::string& what)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c)
        for (std::size_t i = 0; i < expected[c].size(); ++i)
            if (! sameFloatBits (actual[c][i], expected[c][i]))
            {
                ADD_FAILURE() << what << ": channel " << c << " frame " << i << " is " << actual[c][i] << ", expected "
                              << expected[c][i];
                return;
            }
}

/** The largest difference from frame from on. */
double largestDifference (const Signal& a, const Signal& b, std::size_t from)
{
    double largest = 0.0;
    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t i = from; i < a[c].size(); ++i)
            largest = std::max (largest, std::fabs (static_cast<double> (a[c][i]) - static_cast<double> (b[c][i])));
    return largest;
}

/** Something that processes stereo blocks: the DSP host, or the chain driven
    as the host drives it. */
class Path
{
public:
    virtual ~Path() = default;
    virtual TWKAbstractDSP& chain() = 0;
    virtual void process (TWKMultiBuffer<float>& in, TWKMultiBuffer<float>& out, std::uint32_t n) = 0;

    void apply (const std::vector<Setting>& settings)
    {
        for (const Setting& s : settings)
            chain().setParameter (s.parameter, s.value);
    }

    /** Runs frames [from, to) of input into output in blocks of blockSize,
        the settings given to the chain before the first of them. */
    void run (const Signal& input, Signal& output, std::size_t from, std::size_t to, std::uint32_t blockSize)
    {
        TWKMultiBuffer<float> in (2), out (2);
        for (std::size_t frame = from; frame < to;)
        {
            const auto n = static_cast<std::uint32_t> (std::min<std::size_t> (blockSize, to - frame));
            for (std::uint32_t c = 0; c < 2; ++c)
            {
                in.channels[c] = const_cast<float*> (input[c].data()) + frame;
                out.channels[c] = output[c].data() + frame;
            }
            in.stride = out.stride = n;
            process (in, out, n);
            frame += n;
        }
    }

    Signal run (const Signal& input, std::uint32_t blockSize)
    {
        Signal output (2, std::vector<float> (input[0].size(), -99.0f));
        run (input, output, 0, input[0].size(), blockSize);
        return output;
    }
};

class HostPath : public Path
{
public:
    explicit HostPath (double sampleRate = 48000.0, int maxBlock = maxBlockSize)
        : host (stereoHostConfig (sampleRate, maxBlock), 0u)
    {
    }

    TWKAbstractDSP& chain() override { return *host.dsp; }
    void process (TWKMultiBuffer<float>& in, TWKMultiBuffer<float>& out, std::uint32_t n) override
    {
        host.processBlock (in, out, n, false);
    }

    TWKPublicDSP host;
};

class ChainPath : public Path
{
public:
    explicit ChainPath (double sampleRate = 48000.0)
        : dsp (std::make_unique<TWK0047DSP> (stereoHostConfig (sampleRate, maxBlockSize), 0u))
    {
        dsp->reset();
    }

    TWKAbstractDSP& chain() override { return *dsp; }
    void process (TWKMultiBuffer<float>& in, TWKMultiBuffer<float>& out, std::uint32_t n) override
    {
        dsp->updateActiveState();
        dsp->process (in, out, nullptr, n, false);
        dsp->postProcess (out, n);
        dsp->endBlock();
    }

    std::unique_ptr<TWK0047DSP> dsp;
};

const std::vector<float> nonFiniteValues { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity,
                                           -std::numeric_limits<float>::quiet_NaN() };

struct Burst
{
    std::size_t firstFrame, numFrames;
};

/** Noise with the values written over it in the bursts, and the same noise
    with zeros there instead. */
struct DisturbedNoise
{
    DisturbedNoise (std::size_t numFrames, std::uint32_t seed, const std::vector<Burst>& bursts,
                    const std::vector<float>& values)
        : disturbed (noiseSignal (numFrames, seed)), undisturbed (disturbed)
    {
        for (const Burst& burst : bursts)
        {
            writeBurst (disturbed, burst.firstFrame, burst.numFrames, values);
            writeBurst (undisturbed, burst.firstFrame, burst.numFrames, { 0.0f });
        }
    }

    Signal disturbed, undisturbed;
};

/** The outputs of two fresh paths given the same settings, one fed the
    disturbed signal and the other the undisturbed one. */
template <typename PathType>
std::pair<Signal, Signal> runBoth (const std::vector<Setting>& settings, const DisturbedNoise& input,
                                   std::uint32_t blockSize)
{
    PathType path, reference;
    path.apply (settings);
    reference.apply (settings);
    return { path.run (input.disturbed, blockSize), reference.run (input.undisturbed, blockSize) };
}
} // namespace

// ---- Samples ----------------------------------------------------------------------

// The host turns every NaN and infinity into 0 before the dry path or the
// chain sees it: its output is then exactly what the same input with zeros
// in their place gives, before, during and after the bursts, in every stage.
TEST (HostileSamples, TheHostHearsNonFiniteSamplesAsSilenceInEveryStage)
{
    constexpr std::size_t numFrames = 24000;
    for (const StageCase& stage : stageCases)
        for (std::uint32_t blockSize : { 512u, 37u, 1500u })
        {
            SCOPED_TRACE (testing::Message() << stage.name << ", blocks of " << blockSize);
            const DisturbedNoise input (numFrames, 7, { { 3000, 1 }, { 6100, 200 }, { 9000, 2000 }, { 15359, 3 } },
                                        nonFiniteValues);
            const auto [out, reference] = runBoth<HostPath> (stage.settings, input, blockSize);

            EXPECT_TRUE (allFinite (out)) << "first non-finite output at frame " << firstNonFinite (out);
            expectSameBits (out, reference, "hostile input");
        }
}

// A mono host input feeds both channels: a NaN there is silenced once for both.
TEST (HostileSamples, AMonoHostInputIsSilencedForBothChannels)
{
    auto config = stereoHostConfig();
    config.numInputChannels = 1;
    config.inputChannelTypes = { 1 };
    TWKPublicDSP host (config, 0u);
    host.dsp->setParameter (monoBelowFreq, 300.0f);

    std::vector<float> in (4096, 0.25f);
    std::fill (in.begin() + 1000, in.begin() + 1100, std::numeric_limits<float>::quiet_NaN());
    Signal out (2, std::vector<float> (in.size()));
    TWKMultiBuffer<float> input (1), output (2);
    for (std::size_t frame = 0; frame < in.size(); frame += 512)
    {
        input.channels[0] = in.data() + frame;
        output.channels[0] = out[0].data() + frame;
        output.channels[1] = out[1].data() + frame;
        host.processBlock (input, output, 512, false);
    }
    EXPECT_TRUE (allFinite (out)) << "first non-finite output at frame " << firstNonFinite (out);
    EXPECT_EQ (out[0][1050], out[1][1050]);
    EXPECT_NEAR (out[0][4095], 0.25f, 1e-3f);
}

// Without the host in front, the chain's stages with memory (equalisers,
// filters) clear themselves when a NaN or an infinity gets in: the block it
// arrives in may be lost, but from the next block on the output is finite,
// and once the stages' memory has moved past the burst it is the output of
// the undisturbed signal again.
TEST (HostileSamples, EveryStageOfTheChainRecoversByItselfWithinOneBlock)
{
    constexpr std::size_t numFrames = 48000;
    constexpr std::size_t burstStart = 10000, burstLength = 300;
    constexpr std::uint32_t blockSize = 512;
    const std::size_t firstCleanBlock = (burstStart + burstLength + blockSize - 1) / blockSize * blockSize;
    const std::size_t settled = 36000; // 0.5 s after the burst

    for (const StageCase& stage : stageCases)
        for (float value : nonFiniteValues)
        {
            SCOPED_TRACE (testing::Message() << stage.name << ", burst of " << value);
            const DisturbedNoise input (numFrames, 3, { { burstStart, burstLength } }, { value });
            const auto [out, expected] = runBoth<ChainPath> (stage.settings, input, blockSize);

            EXPECT_TRUE (allFinite (out, firstCleanBlock)) << "non-finite at frame " << firstNonFinite (out, firstCleanBlock);
            EXPECT_LT (largestDifference (out, expected, settled), 1e-5);
        }
}

// Absurd but finite samples are sound to the chain: nothing overflows, and
// once the filters have rung out the output is that of the undisturbed signal.
TEST (HostileSamples, HugeFiniteBurstsPassWithoutOverflowAndRingOut)
{
    constexpr std::size_t numFrames = 48000;
    constexpr std::size_t burstStart = 10000, burstLength = 200;
    const std::size_t settled = 34000;

    for (const StageCase& stage : stageCases)
    {
        SCOPED_TRACE (stage.name);
        const DisturbedNoise input (numFrames, 5, { { burstStart, burstLength } }, { 1e30f, -1e30f, 3e30f });
        const auto [out, expected] = runBoth<HostPath> (stage.settings, input, 512);

        EXPECT_TRUE (allFinite (out)) << "first non-finite output at frame " << firstNonFinite (out);
        EXPECT_LT (largestDifference (out, expected, settled), 1e-5);
    }
}

// Samples at the float limit overflow on the way through a +30 dB input gain;
// the stages that take in the overflow clear themselves, and the host never
// passes a non-finite sample on.
TEST (HostileSamples, OverflowInsideTheHostNeverReachesItsOutput)
{
    constexpr std::size_t numFrames = 48000;
    for (const StageCase& stage : stageCases)
    {
        SCOPED_TRACE (stage.name);
        const DisturbedNoise input (numFrames, 9, { { 8000, 700 } },
                                    { std::numeric_limits<float>::max(), -std::numeric_limits<float>::max() });
        std::vector<Setting> settings = stage.settings;
        settings.push_back ({ inputGain, 30.0f });
        settings.push_back ({ outputGain, 30.0f });
        const auto [out, reference] = runBoth<HostPath> (settings, input, 512);

        EXPECT_TRUE (allFinite (out)) << "first non-finite output at frame " << firstNonFinite (out);
        // And the chain works on afterwards: the end of the output follows the input.
        EXPECT_LT (largestDifference (out, reference, 40000), 1e-3);
    }
}

// ---- Parameter values -----------------------------------------------------------

namespace
{
struct RateAndBlocks
{
    double sampleRate;
    int maxBlockSize;
    std::uint32_t blockSize;
};

const std::vector<RateAndBlocks> rateAndBlocks {
    { 44100.0, 512, 37 },
    { 96000.0, 512, 512 },
    { 48000.0, 256, 1000 }, // blocks longer than the prepared size come in pieces
};

/** Runs a host over noise with each parameter's hostile value in force
    between two points in time, and a reference host without it. */
struct ParameterRun
{
    Signal out, reference;
    bool gainsSettled = false; // neither host gain still ramping at the end
};

ParameterRun runWithHostileValue (const RateAndBlocks& rb, unsigned parameter, float hostile, double seconds)
{
    const auto frames = [&rb] (double s) { return static_cast<std::size_t> (s * rb.sampleRate); };
    const std::size_t numFrames = frames (seconds);
    const std::size_t hostileFrom = frames (0.1), hostileTo = frames (0.3);
    const Signal input = noiseSignal (numFrames, 11);

    HostPath path (rb.sampleRate, rb.maxBlockSize), reference (rb.sampleRate, rb.maxBlockSize);
    ParameterRun run;
    run.out = Signal (2, std::vector<float> (numFrames));
    run.reference = run.out;

    // Both cut the stream at the same frames: the equalisers' rounding
    // depends on where the blocks begin.
    const float sane = kParameterRangeSpecs[parameter].defaultValue;
    path.run (input, run.out, 0, hostileFrom, rb.blockSize);
    reference.run (input, run.reference, 0, hostileFrom, rb.blockSize);
    path.chain().setParameter (parameter, hostile);
    path.run (input, run.out, hostileFrom, hostileTo, rb.blockSize);
    reference.run (input, run.reference, hostileFrom, hostileTo, rb.blockSize);
    path.chain().setParameter (parameter, sane);
    path.run (input, run.out, hostileTo, numFrames, rb.blockSize);
    reference.run (input, run.reference, hostileTo, numFrames, rb.blockSize);

    run.gainsSettled = ! path.host.getInputGain().isMoving() && ! path.host.getOutputGain().isMoving();
    return run;
}
} // namespace

// A NaN or an infinity is ignored: the output is exactly that of a host that
// never received it.
TEST (HostileParameters, NonFiniteValuesChangeNothingForAnyParameter)
{
    for (const RateAndBlocks& rb : rateAndBlocks)
        for (unsigned parameter = 0; parameter < count; ++parameter)
            for (float hostile : { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity })
            {
                SCOPED_TRACE (testing::Message() << "parameter " << parameter << " = " << hostile << " at "
                                                 << rb.sampleRate << " Hz, blocks of " << rb.blockSize);
                const ParameterRun run = runWithHostileValue (rb, parameter, hostile, 0.4);
                expectSameBits (run.out, run.reference, "hostile value");
            }
}

// ±1e30 acts as the end of the parameter's range: the output stays finite,
// no smoothing ramp outlasts its slope over the full range (the host gains:
// 60 dB at 240 dB/s, a quarter of a second), and once the value is sane
// again and every fade has run, the output is that of the undisturbed host.
TEST (HostileParameters, AbsurdValuesActAsTheRangeEndsAndTheOutputRecovers)
{
    for (const RateAndBlocks& rb : rateAndBlocks)
        for (unsigned parameter = 0; parameter < count; ++parameter)
            for (float hostile : { 1e30f, -1e30f })
            {
                SCOPED_TRACE (testing::Message() << "parameter " << parameter << " = " << hostile << " at "
                                                 << rb.sampleRate << " Hz, blocks of " << rb.blockSize);
                const ParameterRun run = runWithHostileValue (rb, parameter, hostile, 2.0);
                EXPECT_TRUE (allFinite (run.out)) << "first non-finite output at frame " << firstNonFinite (run.out);
                EXPECT_TRUE (run.gainsSettled);
                const auto settled = static_cast<std::size_t> (1.8 * rb.sampleRate);
                EXPECT_LT (largestDifference (run.out, run.reference, settled), 1e-5);
            }
}
