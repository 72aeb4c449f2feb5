// The product chain's real-time factor at 48 kHz, stereo, 512-frame blocks:
// with default parameters, with only the pans off centre (at rest), with
// every stage active (tilt on mid and side, a shuffler width mode, mono below
// with makeup, an off-centre pan), and the same with the Natural width mode.
// The counter "realtime" is seconds of audio per second of CPU on one core.
// The chain is settled first, so no crossfade is running while it is timed.
#include "dsp/TWK0047DSP.h"
#include "dsp/TWK0047Parameters.h"
#include "dsp/TWKMultiBuffer.h"
#include "tests/support/DSPTestHost.h"
#include "tests/support/RandomSignals.h"
#include "vector/TWKDenormals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr std::uint32_t blockSize = 512;

void runChain (benchmark::State& state, const std::vector<std::pair<unsigned, float>>& settings)
{
    vTWK_dazftzSentry denormalGuard;
    TWK0047DSP chain (stereoHostConfig (sampleRate, static_cast<int> (blockSize)), 0);
    chain.reset();
    for (const auto& [index, value] : settings)
        chain.setParameter (index, value);

    // A loop of noise blocks, fresh every call so nothing decays or grows.
    constexpr std::uint32_t numSourceBlocks = 16;
    const auto noise = uniformNoise<float> (numSourceBlocks * 2 * blockSize, 7, -0.5f, 0.5f);
    std::vector<TWKMultiBuffer<float>> inputs;
    for (std::uint32_t b = 0; b < numSourceBlocks; ++b)
    {
        inputs.emplace_back (2);
        inputs.back().allocate (blockSize);
        for (std::uint32_t c = 0; c < 2; ++c)
            std::copy_n (noise.begin() + (2 * b + c) * blockSize, blockSize, inputs.back()[c]);
    }
    TWKMultiBuffer<float> output (2);
    output.allocate (blockSize);

    std::uint32_t next = 0;
    const auto oneBlock = [&] {
        chain.updateActiveState();
        chain.process (inputs[next], output, nullptr, blockSize, false);
        chain.postProcess (output, blockSize);
        chain.endBlock();
        next = (next + 1) % numSourceBlocks;
    };

    // One second: every ramp and equaliser crossfade has ended.
    for (int b = 0; b < 100; ++b)
        oneBlock();

    for (auto _ : state)
    {
        oneBlock();
        benchmark::DoNotOptimize (output[0][0]);
    }

    const double frames = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<std::int64_t> (frames));
    state.counters["realtime"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

void BM_ChainDefaults (benchmark::State& state)
{
    runChain (state, {});
}

void BM_ChainEveryStageActive (benchmark::State& state)
{
    using namespace TWK0047Param;
    runChain (state, {
                         { midTiltGain, 4.0f },
                         { sideTiltGain, -3.0f },
                         { midTiltLoudnessMode, 0.0f },
                         { stereoWidthMode, 3.0f }, // Shuffler B
                         { stereoWidth, 160.0f },
                         { monoBelowFreq, 120.0f },
                         { monoBelowBassMakeup, 100.0f },
                         { midPan, 20.0f },
                     });
}

// The heaviest setting: Natural width shapes the mid as well as the side, so
// all four FFT equalisers filter.
void BM_ChainEveryStageNaturalWidth (benchmark::State& state)
{
    using namespace TWK0047Param;
    runChain (state, {
                         { midTiltGain, 4.0f },
                         { sideTiltGain, -3.0f },
                         { stereoWidthMode, 1.0f },
                         { stereoWidth, 160.0f },
                         { monoBelowFreq, 120.0f },
                         { monoBelowBassMakeup, 100.0f },
                         { midPan, 20.0f },
                     });
}

// Off-centre pans at rest and nothing else: the pan step in its documented
// order (each pair panned left and right, then re-encoded to mid and side)
// is the only work beside the conversions.
void BM_ChainRestingPans (benchmark::State& state)
{
    using namespace TWK0047Param;
    runChain (state, { { midPan, 20.0f }, { sidePan, -35.0f } });
}

BENCHMARK (BM_ChainDefaults)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ChainRestingPans)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ChainEveryStageActive)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ChainEveryStageNaturalWidth)->Unit (benchmark::kMicrosecond);
} // namespace
