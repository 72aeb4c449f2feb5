// The whole audio path the plug-in runs per host block (the DSP host around
// the product chain: power switch, input and output gains, denormal guard),
// stereo at 48 kHz, for the block lengths hosts use: 32 and 64 frames for live
// work up to 2048 for mixing. Three settings:
// - defaults: every stage at its resting value;
// - all active: tilt on mid and side, a shuffler width mode, mono below with
//   makeup, both pans, all four gains off 0 dB;
// - the heaviest setting, Natural width, and off-centre pans alone, at 512
//   frames only;
// - all active and automated: the same, with every continuous parameter and
//   both loudness modes taking a new random value before every block, as a
//   host automating all of them per block (at 32 frames, every 32 frames).
// The counter "ns_per_frame" is the figure to compare across block lengths;
// "realtime" is seconds of audio per second of CPU on one core.
//
// Each runs once per kernel class this processor can run, named
// <benchmark>/<class>/block:<frames>, with that class made the library's
// active one for the run (the DSP host is built after it), so the classes
// stand side by side; the program's main (DSPBenchMain.cpp) registers them,
// for one class alone with --kernel <class>, and prints the table.
#include "ChainBench.h"

#include "dsp/TWKMultiBuffer.h"
#include "dsp/TWKPublicDSP.h"
#include "product/ParameterIndex.h"
#include "tests/support/DSPTestHost.h"
#include "tests/support/RandomSignals.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

using Setting = std::pair<unsigned, float>;

const std::vector<Setting>& allActiveSettings()
{
    using namespace TWK0047Param;
    static const std::vector<Setting> settings {
        { midGain, -2.0f },
        { sideGain, 1.5f },
        { midTiltGain, 4.0f },
        { sideTiltGain, -3.0f },
        { midTiltLoudnessMode, 0.0f },
        { stereoWidthMode, 3.0f }, // Shuffler B
        { stereoWidth, 160.0f },
        { monoBelowFreq, 120.0f },
        { monoBelowBassMakeup, 100.0f },
        { midPan, 20.0f },
        { sidePan, -15.0f },
        { inputGain, -3.0f },
        { outputGain, 2.0f },
    };
    return settings;
}

/** A parameter the automated setting moves, within a range that keeps its
    stage active. */
struct AutomatedRange
{
    unsigned index;
    float low;
    float high;
    bool whole; // a mode number
};

const std::vector<AutomatedRange>& automatedRanges()
{
    using namespace TWK0047Param;
    static const std::vector<AutomatedRange> ranges {
        { midGain, -12.0f, 6.0f, false },
        { sideGain, -12.0f, 6.0f, false },
        { midTiltGain, -12.0f, 12.0f, false },
        { sideTiltGain, -12.0f, 12.0f, false },
        { midTiltRangeLow, 20.0f, 400.0f, false },
        { midTiltRangeHigh, 2000.0f, 20000.0f, false },
        { sideTiltRangeLow, 20.0f, 400.0f, false },
        { sideTiltRangeHigh, 2000.0f, 20000.0f, false },
        { midTiltLoudnessMode, 0.0f, 3.0f, true },
        { sideTiltLoudnessMode, 0.0f, 3.0f, true },
        { stereoWidth, 0.0f, 200.0f, false },
        { monoBelowStrength, 10.0f, 100.0f, false },
        { monoBelowFreq, 40.0f, 400.0f, false },
        { monoBelowBassMakeup, 10.0f, 200.0f, false },
        { midPan, -100.0f, 100.0f, false },
        { sidePan, -100.0f, 100.0f, false },
        { inputGain, -12.0f, 6.0f, false },
        { outputGain, -12.0f, 6.0f, false },
    };
    return ranges;
}

enum class Scenario
{
    defaults,
    allActive,
    allActiveAutomated,
    allActiveNaturalWidth, // Natural shapes the mid as well: all four equalisers filter
    restingPans            // off-centre pans at rest and nothing else
};

/** Makes a kernel class active for one benchmark and the one before active
    again after it. */
class ActiveKernelClass
{
public:
    explicit ActiveKernelClass (TWKKernelClass kernelClass) : before (vTWK_kernelClassOf (vTWK_simd.get()))
    {
        vTWK_forceKernelClassForTesting (kernelClass);
    }
    ~ActiveKernelClass() { vTWK_forceKernelClassForTesting (before); }
    ActiveKernelClass (const ActiveKernelClass&) = delete;
    ActiveKernelClass& operator= (const ActiveKernelClass&) = delete;

private:
    TWKKernelClass before;
};

void runHost (benchmark::State& state, Scenario scenario, TWKKernelClass kernelClass)
{
    const ActiveKernelClass active (kernelClass);
    if (vTWK_kernelClassOf (vTWK_simd.get()) != kernelClass)
    {
        state.SkipWithError ("this processor cannot run the kernel class");
        return;
    }
    const auto blockSize = static_cast<std::uint32_t> (state.range (0));
    TWKPublicDSP host (stereoHostConfig (sampleRate, static_cast<int> (blockSize)), 0);
    if (scenario == Scenario::restingPans)
    {
        host.dsp->setParameter (TWK0047Param::midPan, 20.0f);
        host.dsp->setParameter (TWK0047Param::sidePan, -35.0f);
    }
    else if (scenario != Scenario::defaults)
    {
        for (const auto& [index, value] : allActiveSettings())
            host.dsp->setParameter (index, value);
    }
    if (scenario == Scenario::allActiveNaturalWidth)
        host.dsp->setParameter (TWK0047Param::stereoWidthMode, 1.0f);

    // Noise blocks of 2048 frames read around in a loop, so the signal
    // neither decays nor grows.
    constexpr std::uint32_t sourceLength = 16 * 2048;
    const auto noise = uniformNoise<float> (2 * sourceLength, 7, -0.5f, 0.5f);
    const float* sourceChannels[2] = { noise.data(), noise.data() + sourceLength };

    TWKMultiBuffer<float> input (2);
    TWKMultiBuffer<float> output (2);
    output.allocate (blockSize);

    std::mt19937 generator (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto automate = [&] {
        for (const auto& range : automatedRanges())
        {
            float value = range.low + unit (generator) * (range.high - range.low);
            if (range.whole)
                value = std::min (range.high, static_cast<float> (static_cast<int> (value)));
            host.dsp->setParameter (range.index, value);
        }
    };

    std::uint32_t position = 0;
    const auto oneBlock = [&] {
        for (std::uint32_t c = 0; c < 2; ++c)
            input.channels[c] = const_cast<float*> (sourceChannels[c]) + position;
        input.stride = blockSize;
        host.processBlock (input, output, blockSize, false);
        position = (position + blockSize) % sourceLength;
    };

    // One second: every ramp and equaliser crossfade of the fixed settings
    // has ended before timing starts.
    for (std::uint32_t frames = 0; frames < static_cast<std::uint32_t> (sampleRate); frames += blockSize)
        oneBlock();

    for (auto _ : state)
    {
        if (scenario == Scenario::allActiveAutomated)
            automate();
        oneBlock();
        benchmark::DoNotOptimize (output[0][0]);
    }

    const double frames = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<std::int64_t> (frames));
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

void blockLengths (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName ("block")->Unit (benchmark::kMicrosecond);
    for (const int blockSize : { 32, 64, 128, 512, 2048 })
        benchmark->Arg (blockSize);
}

void oneBlockLength (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName ("block")->Unit (benchmark::kMicrosecond)->Arg (512);
}
} // namespace

void registerChainBenchmarks (const std::vector<TWKKernelClass>& kernelClasses)
{
    struct Entry
    {
        const char* name;
        Scenario scenario;
        void (*lengths) (benchmark::internal::Benchmark*);
    };
    // The pan step in its documented order (each pair panned left and right,
    // then re-encoded to mid and side) as the only work beside the
    // conversions: BM_ChainRestingPans.
    const Entry entries[] = {
        { "BM_ChainDefaults", Scenario::defaults, blockLengths },
        { "BM_ChainAllActive", Scenario::allActive, blockLengths },
        { "BM_ChainAllActiveAutomated", Scenario::allActiveAutomated, blockLengths },
        { "BM_ChainAllActiveNaturalWidth", Scenario::allActiveNaturalWidth, oneBlockLength },
        { "BM_ChainRestingPans", Scenario::restingPans, oneBlockLength },
    };
    for (const Entry& entry : entries)
    {
        for (TWKKernelClass kernelClass : kernelClasses)
        {
            const Scenario scenario = entry.scenario;
            const std::string name = std::string (entry.name) + "/" + vTWK_kernelClassName (kernelClass);
            entry.lengths (benchmark::RegisterBenchmark (name.c_str(), [scenario, kernelClass] (benchmark::State& state)
                                                         { runHost (state, scenario, kernelClass); }));
        }
    }
}
