// Cost per sample of the zero-latency partitioned convolver beside a plain
// direct convolution of the same filter, one channel, for the filter lengths
// the equaliser uses and blocks from small to large. The counter
// "per_sample" (seconds per sample) is the figure to compare.
#include "dsp/TWKDirectConvolver.h"
#include "dsp/TWKMultiBuffer.h"
#include "dsp/TWKPartitionedConvolver.h"
#include "tests/support/RandomSignals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// A decaying random response, like a designed equaliser filter.
std::vector<float> filterTaps (std::uint32_t numTaps)
{
    auto taps = uniformNoise<float> (numTaps, 1);
    for (std::uint32_t k = 0; k < numTaps; ++k)
        taps[k] *= std::exp (-6.0f * static_cast<float> (k) / static_cast<float> (numTaps));
    return taps;
}

// Fresh input every call, so the signal never decays into denormals or grows.
template <typename Convolver>
void runBlocks (benchmark::State& state, Convolver& convolver, std::uint32_t blockSize)
{
    const auto input = uniformNoise<float> (blockSize * 64, 2);
    TWKMultiBuffer<float> io (1);
    io.allocate (blockSize);

    std::size_t position = 0;
    for (auto _ : state)
    {
        std::copy_n (input.begin() + static_cast<long> (position), blockSize, io[0]);
        convolver.process (io, blockSize);
        benchmark::DoNotOptimize (io[0][0]);
        position = (position + blockSize) % input.size();
    }

    const auto samples = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<std::int64_t> (samples));
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PartitionedConvolver (benchmark::State& state)
{
    const auto numTaps = static_cast<std::uint32_t> (state.range (0));
    const auto blockSize = static_cast<std::uint32_t> (state.range (1));
    const auto taps = filterTaps (numTaps);

    TWKPartitionedConvolver convolver (1, numTaps);
    convolver.loadFilter (taps.data(), numTaps, -144.4944f);
    runBlocks (state, convolver, blockSize);
}

void BM_DirectConvolution (benchmark::State& state)
{
    const auto numTaps = static_cast<std::uint32_t> (state.range (0));
    const auto blockSize = static_cast<std::uint32_t> (state.range (1));
    const auto taps = filterTaps (numTaps);

    TWKDirectConvolver convolver (1, blockSize, numTaps);
    std::copy (taps.begin(), taps.end(), convolver.kernel->taps.data());
    convolver.kernel->isIdentity = false;
    runBlocks (state, convolver, blockSize);
}

void filterLengthsAndBlocks (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames ({ "taps", "block" });
    for (const int numTaps : { 1024, 2048, 4096 })
        for (const int blockSize : { 32, 128, 512 })
            benchmark->Args ({ numTaps, blockSize });
}
} // namespace

BENCHMARK (BM_PartitionedConvolver)->Apply (filterLengthsAndBlocks);
BENCHMARK (BM_DirectConvolution)->Apply (filterLengthsAndBlocks);
