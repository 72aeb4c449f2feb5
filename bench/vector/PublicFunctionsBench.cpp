// Cost per element of the heavier public vector functions: the level
// conversions, the Hann window and the polar conversions, each a chain of
// several Accelerate and kernel passes. Items per second count elements.
#include "tests/support/RandomSignals.h"
#include "vector/vTWK_Composite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// The input is drawn once before the loop and only read inside it, so every pass converts the same
// values and the timing covers the conversion alone.
template <typename T>
void ampToDecibels (benchmark::State& state)
{
    const auto n = static_cast<unsigned> (state.range (0));
    // The low end of 1e-4 keeps the inputs above zero, where a logarithm is finite; the range
    // spans about -80 to +6 dB.
    const auto x = roundedUniformNoise<T> (n, 1, 1e-4, 2.0);
    std::vector<T> out (n);
    for (auto _ : state)
    {
        vTWK_vAmpToDecibels (x.data(), out.data(), n);
        benchmark::DoNotOptimize (out.data());
    }
    // Iterations times n makes the rate one per element: 1000 passes over 256 elements count as
    // 256000 items, so the two lengths compare directly.
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void decibelsToAmp (benchmark::State& state)
{
    const auto n = static_cast<unsigned> (state.range (0));
    // -90 to 12 dB corresponds to amplitudes from about 0.00003 to 4.
    const auto x = roundedUniformNoise<T> (n, 2, -90.0, 12.0);
    std::vector<T> out (n);
    for (auto _ : state)
    {
        vTWK_vDecibelsToAmp (x.data(), out.data(), n);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * n);
}

// There is no input array: the window follows from its length and type, so each pass rebuilds all
// n values into the same storage.
template <typename T>
void hannWindow (benchmark::State& state)
{
    const auto n = static_cast<unsigned> (state.range (0));
    std::vector<T> w (n);
    for (auto _ : state)
    {
        vTWK_vHann (w.data(), n, vTWK_vHann_Type::PeakTwo);
        benchmark::DoNotOptimize (w.data());
    }
    state.SetItemsProcessed (state.iterations() * n);
}

// Separate outputs take the vectorised path.
template <typename T>
void cartToPolar (benchmark::State& state)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto re = roundedUniformNoise<T> (n, 3, -1.0, 1.0);
    // A different seed from the real parts; the same one would make both parts equal and put every
    // point on one diagonal, at phase pi/4 or -3pi/4.
    const auto im = roundedUniformNoise<T> (n, 4, -1.0, 1.0);
    std::vector<T> magnitude (n), phase (n);
    for (auto _ : state)
    {
        vTWK_vCartToPolar (re.data(), im.data(), magnitude.data(), phase.data(), n);
        benchmark::DoNotOptimize (magnitude.data());
        benchmark::DoNotOptimize (phase.data());
    }
    state.SetItemsProcessed (state.iterations() * n);
}

// The magnitude replacing the real parts takes the element-by-element path.
template <typename T>
void cartToPolarInPlace (benchmark::State& state)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto re = roundedUniformNoise<T> (n, 3, -1.0, 1.0);
    const auto im = roundedUniformNoise<T> (n, 4, -1.0, 1.0);
    std::vector<T> work (n), phase (n);
    for (auto _ : state)
    {
        // The call overwrites work with magnitudes, so the real parts are restored before each
        // pass, with the clock stopped for the copy. Without that, (-0.6, 0.8) would give
        // magnitude 1 and the next pass would start from (1, 0.8).
        state.PauseTiming();
        work = re;
        state.ResumeTiming();
        vTWK_vCartToPolar (work.data(), im.data(), work.data(), phase.data(), n);
        benchmark::DoNotOptimize (work.data());
        benchmark::DoNotOptimize (phase.data());
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void polarToCart (benchmark::State& state)
{
    const auto n = static_cast<unsigned> (state.range (0));
    const auto magnitude = roundedUniformNoise<T> (n, 5, 0.0, 1.0);
    // Just inside -pi to pi, so the angles cover nearly one full turn without wrapping.
    const auto phase = roundedUniformNoise<T> (n, 6, -3.14, 3.14);
    std::vector<T> re (n), im (n);
    for (auto _ : state)
    {
        vTWK_vPolarToCart (magnitude.data(), phase.data(), re.data(), im.data(), n);
        benchmark::DoNotOptimize (re.data());
        benchmark::DoNotOptimize (im.data());
    }
    state.SetItemsProcessed (state.iterations() * n);
}
} // namespace

// 256: a typical audio block; 4096: an analysis frame.
BENCHMARK_TEMPLATE (ampToDecibels, float)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (ampToDecibels, double)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (decibelsToAmp, float)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (decibelsToAmp, double)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (hannWindow, float)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (hannWindow, double)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (cartToPolar, float)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (cartToPolar, double)->Arg (256)->Arg (4096);
// Registered at the longer length only: stopping and restarting the clock in every pass has a cost
// of its own, which weighs more on a short call.
BENCHMARK_TEMPLATE (cartToPolarInPlace, float)->Arg (4096);
BENCHMARK_TEMPLATE (polarToCart, float)->Arg (256)->Arg (4096);
BENCHMARK_TEMPLATE (polarToCart, double)->Arg (256)->Arg (4096);
