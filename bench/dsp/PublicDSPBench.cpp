// Per-block cost of the DSP host around a chain that only copies, so the
// figures are the host's own: settled with power on (the dry copy is the only
// work the power switch adds), with both gains ramping, during the power fade,
// and settled with power off. A last case runs the product chain.
#include "dsp/TWKPublicDSP.h"

#include "tests/support/DSPTestHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kBlockSize = 512;
// These indices go straight to setParameter, so they must agree with the parameter table of the
// chain in use.
constexpr unsigned kPower = 0;
constexpr unsigned kInputGain = 31;
constexpr unsigned kOutputGain = 32;

// Takes its parameters from ProductTableDSP but replaces the processing with a plain copy, so
// power and gain changes still reach the host while the chain itself costs almost nothing.
class CopyChain : public ProductTableDSP
{
public:
    explicit CopyChain (const HostConfig& config)
        : ProductTableDSP (config)
    {
    }

    using TWKAbstractDSP::process;

    void process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output, const TWKMultiBuffer<float>*,
                  unsigned numSamples, bool) override
    {
        TWKMultiBuffer<float>::copyChannels (input, output, numSamples);
    }
};

/** Host buffers of kBlockSize frames wrapped the way the processor wraps them. */
struct HostBuffers
{
    HostBuffers()
    {
        for (std::uint32_t c = 0; c < 2; ++c)
        {
            // The remainder lies in 0 to 2000, which scales to 0 to 0.5 and shifts to -0.25 to
            // 0.25. For c = 0, i = 1: 7919 % 2001 = 1916, giving 0.479 - 0.25 = 0.229. The signal
            // is the same on every run.
            for (std::uint32_t i = 0; i < kBlockSize; ++i)
                inputData[c][i] = 0.25f * static_cast<float> ((i * 7919u + c * 104729u) % 2001u) / 1000.0f - 0.25f;
            // The buffers point into the vectors, which must therefore keep their size for as long
            // as the buffers are used.
            input.channels[c] = inputData[c].data();
            output.channels[c] = outputData[c].data();
        }
        input.stride = output.stride = kBlockSize;
    }

    std::vector<float> inputData[2] = { std::vector<float> (kBlockSize), std::vector<float> (kBlockSize) };
    std::vector<float> outputData[2] = { std::vector<float> (kBlockSize), std::vector<float> (kBlockSize) };
    TWKMultiBuffer<float> input { 2 };
    TWKMultiBuffer<float> output { 2 };
};

// The values travel as benchmark arguments and are cast back, so their order decides the number
// shown in a row's name: scenario:2 is powerFading.
enum class Scenario
{
    powerOnSettled,
    gainsRamping,
    powerFading,
    powerOffSettled
};

void runHost (benchmark::State& state, TWKPublicDSP& host, Scenario scenario)
{
    HostBuffers buffers;
    if (scenario == Scenario::powerOffSettled)
        host.dsp->setParameter (kPower, 0.0f);
    // Four blocks are 2048 frames, about 43 ms at 48 kHz, run untimed so that switching the power
    // off is not counted in the settled figure.
    for (int warmUp = 0; warmUp < 4; ++warmUp)
        host.processBlock (buffers.input, buffers.output, kBlockSize, false);

    bool flip = false;
    for (auto _ : state)
    {
        // Only the input gain is asked whether it still moves; both gains then get new targets
        // together, first -24 and 6, next 0 and 0.
        if (scenario == Scenario::gainsRamping && ! host.getInputGain().isMoving())
        {
            host.dsp->setParameter (kInputGain, flip ? 0.0f : -24.0f);
            host.dsp->setParameter (kOutputGain, flip ? 0.0f : 6.0f);
            flip = ! flip;
        }
        // Power is toggled again as soon as the previous fade ends, off first, so the timed blocks
        // stay inside a fade.
        if (scenario == Scenario::powerFading && ! host.getBypassSwitch().crossfader.fading)
        {
            host.dsp->setParameter (kPower, flip ? 1.0f : 0.0f);
            flip = ! flip;
        }
        host.processBlock (buffers.input, buffers.output, kBlockSize, false);
        benchmark::DoNotOptimize (buffers.outputData[0].data());
    }
    // Items are frames, not samples summed over both channels.
    state.SetItemsProcessed (state.iterations() * kBlockSize);
}

void BM_PublicDSPHostOnly (benchmark::State& state)
{
    const auto config = stereoHostConfig (48000.0, static_cast<int> (kBlockSize));
    TWKPublicDSP host (config, std::make_shared<CopyChain> (config));
    runHost (state, host, static_cast<Scenario> (state.range (0)));
}
BENCHMARK (BM_PublicDSPHostOnly)
    ->ArgName ("scenario")
    ->Arg (static_cast<int> (Scenario::powerOnSettled))
    ->Arg (static_cast<int> (Scenario::gainsRamping))
    ->Arg (static_cast<int> (Scenario::powerFading))
    ->Arg (static_cast<int> (Scenario::powerOffSettled));

// Runs under the same conditions as powerOnSettled above, so the difference between the two is the
// product chain's cost over a plain copy.
void BM_PublicDSPProductChain (benchmark::State& state)
{
    TWKPublicDSP host (stereoHostConfig (48000.0, static_cast<int> (kBlockSize)), 0);
    runHost (state, host, Scenario::powerOnSettled);
}
BENCHMARK (BM_PublicDSPProductChain);
} // namespace
