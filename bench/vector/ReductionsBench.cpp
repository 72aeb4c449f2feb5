// Samples per second of the reduction kernels of every kernel class this
// processor can run, and of the biquad cascade on the class the selection
// chose for this machine. Items are samples: read the "items_per_second"
// column.
#include "bench/vector/KernelClassBench.h"
#include "vector/TWKArray.h"
#include "vector/TWKBiquad.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// The seed is fixed by the caller, so every run and every kernel class gets the same input. Draws
// are made in double and then cast, so float and double arrays of one seed differ only by
// rounding.
template <typename T>
TWKArray<T> noise (unsigned n, unsigned seed)
{
    TWKArray<T> values (n, false);
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    for (unsigned i = 0; i < n; ++i)
        values[i] = static_cast<T> (dist (rng));
    return values;
}

// Call it after the timing loop, when iterations() holds the final count. The cast comes before
// the product so that it is formed in 64 bits: 300000 passes over 16384 samples make about 4.9e9,
// beyond 32 bits.
void countSamples (benchmark::State& state, unsigned numSamples)
{
    state.SetItemsProcessed (static_cast<int64_t> (state.iterations()) * numSamples);
}

template <typename T>
void BM_sumSq (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto a = noise<T> (n, 1);
    T result = 0;
    for (auto _ : state)
    {
        kernel.sumSq (a.data(), &result, n);
        // Marks the result as used, so the compiler cannot drop work whose only outcome is this
        // number.
        benchmark::DoNotOptimize (result);
    }
    countSamples (state, n);
}

template <typename T>
void BM_mean (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto a = noise<T> (n, 2);
    T result = 0;
    for (auto _ : state)
    {
        kernel.mean (a.data(), &result, n);
        benchmark::DoNotOptimize (result);
    }
    countSamples (state, n);
}

template <typename T>
void BM_dotProduct (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto a = noise<T> (n, 3), b = noise<T> (n, 4);
    T result = 0;
    for (auto _ : state)
    {
        kernel.dotProduct (a.data(), b.data(), &result, n);
        benchmark::DoNotOptimize (result);
    }
    countSamples (state, n);
}

// One call fills two results but still counts n items, so two separate dot products compare with
// it at half the BM_dotProduct rate.
template <typename T>
void BM_dotProduct2 (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto a = noise<T> (n, 5), b = noise<T> (n, 6), c = noise<T> (n, 7);
    T result1 = 0, result2 = 0;
    for (auto _ : state)
    {
        kernel.dotProduct2 (a.data(), b.data(), c.data(), &result1, &result2, n);
        benchmark::DoNotOptimize (result1);
        benchmark::DoNotOptimize (result2);
    }
    countSamples (state, n);
}

// One audio block per iteration through a cascade of range(1) stages; the
// delays carry over, as they do on the audio thread.
template <typename T>
void BM_biquadCascade (benchmark::State& state)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto numStages = static_cast<unsigned> (state.range (1));
    vTWK_biquad::Vectorized<T> cascade (numStages);
    // Room for eight stages of five coefficients, the longest cascade biquadShapes asks for; a
    // longer one there needs a larger array here.
    double coefficients[5 * 8];
    for (unsigned k = 0; k < numStages; ++k)
    {
        const double stage[5] = { 0.2, 0.4, 0.2, -0.6, 0.2 };
        // Stages lie one after another: k = 2, i = 3 writes index 13, the -0.6 of the third stage.
        for (unsigned i = 0; i < 5; ++i)
            coefficients[5 * k + i] = stage[i];
    }
    cascade.setCoefficients (numStages, coefficients);
    auto block = noise<T> (n, 8);
    for (auto _ : state)
    {
        cascade.process (block.data(), n);
        benchmark::ClobberMemory();
    }
    countSamples (state, n);
}

// Initialising this constant runs the registrations before main starts the benchmarks; its value
// carries no information. The type in each name is plain text, so it must be kept in step with the
// template argument by hand.
const bool registered = [] {
    const std::initializer_list<int64_t> lengths = { 64, 1024, 16384 };
    registerForEveryKernelClass ("BM_sumSq<float>", &BM_sumSq<float>, lengths);
    registerForEveryKernelClass ("BM_sumSq<double>", &BM_sumSq<double>, lengths);
    registerForEveryKernelClass ("BM_mean<float>", &BM_mean<float>, lengths);
    registerForEveryKernelClass ("BM_mean<double>", &BM_mean<double>, lengths);
    registerForEveryKernelClass ("BM_dotProduct<float>", &BM_dotProduct<float>, lengths);
    registerForEveryKernelClass ("BM_dotProduct<double>", &BM_dotProduct<double>, lengths);
    registerForEveryKernelClass ("BM_dotProduct2<float>", &BM_dotProduct2<float>, lengths);
    registerForEveryKernelClass ("BM_dotProduct2<double>", &BM_dotProduct2<double>, lengths);
    return true;
}();

// Each pair reaches BM_biquadCascade as range(0), the block length, and range(1), the number of
// stages, giving four runs per sample type.
void biquadShapes (benchmark::internal::Benchmark* b)
{
    for (const int numStages : { 1, 2, 4, 8 })
        b->Args ({ 512, numStages });
}
} // namespace

// These take no kernel argument, so names such as BM_biquadCascade<float>/512/4 have no class part
// and do not match the pattern for the per-class tables in VectorBenchMain.cpp.
BENCHMARK_TEMPLATE (BM_biquadCascade, float)->Apply (biquadShapes);
BENCHMARK_TEMPLATE (BM_biquadCascade, double)->Apply (biquadShapes);
