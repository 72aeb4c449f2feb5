// Throughput of the polynomial, table look-up, convolution and complex multiply-add kernels
// of every kernel class this processor can run, on 64-byte-aligned buffers.
// Names read <kernel><<type>>/<class>/<n>.
#include "bench/vector/KernelClassBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>

namespace
{
// The DSP engine's use: four coefficients over a ramp. (It works in place;
// here the output is separate so that every pass sees the same ramp.)
template <typename T>
void polyCubic (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = (unsigned) state.range (0);
    AlignedBuffer<T> x (n, 0.0, 1.0), out (n);
    const T c[] = { T (0.5), T (-0.25), T (1.5), T (0.125) };
    for (auto _ : state)
    {
        kernel.vPoly (x.data(), c, 4, out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void polyOfDegree (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = 1024u;
    const auto m = (unsigned) state.range (0);
    // |x| near 1 keeps x^63 clear of subnormals, which would time the
    // processor's slow path rather than the kernel.
    AlignedBuffer<T> x (n, 0.9, 1.1), out (n), c (m);
    for (auto _ : state)
    {
        kernel.vPoly (x.data(), c.data(), m, out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void tabi (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = (unsigned) state.range (0);
    constexpr unsigned tableLength = 1024;
    AlignedBuffer<T> x (n), out (n), table (tableLength);
    // x in [-1, 1] maps onto the table with a little below and above it.
    const T scale = T (tableLength / 2 + 8), offset = T (tableLength / 2);
    for (auto _ : state)
    {
        kernel.vTabi (x.data(), scale, offset, table.data(), tableLength, out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

// The zero-latency convolver's time-domain path: a reversed 256-tap filter
// over the short pieces a host delivers at 32 to 128-frame blocks; items are
// outputs.
template <typename T>
void convReversed256 (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = (unsigned) state.range (0);
    constexpr unsigned numTaps = 256;
    AlignedBuffer<T> x (n + numTaps), taps (numTaps), out (n);
    for (auto _ : state)
    {
        kernel.vConv (x.data() + 1, 1, taps.data() + numTaps - 1, -1, out.data(), 1, n, numTaps);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void zvMulAddSplit (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = (unsigned) state.range (0);
    AlignedBuffer<T> aRe (n), aIm (n), bRe (n), bIm (n), ioRe (n), ioIm (n);
    for (auto _ : state)
    {
        kernel.zvMulAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), ioRe.data(), ioIm.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

// The DSP engine's partitioned convolution: two spectra against one shared
// spectrum, accumulated in one pass.
template <typename T>
void zvMulAdd2Split (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = (unsigned) state.range (0);
    AlignedBuffer<T> aRe (n), aIm (n), bRe (n), bIm (n), hRe (n), hIm (n), cRe (n), cIm (n), dRe (n), dIm (n);
    for (auto _ : state)
    {
        kernel.zvMulAdd2 (aRe.data(), aIm.data(), bRe.data(), bIm.data(), hRe.data(), hIm.data(), cRe.data(), cIm.data(), dRe.data(), dIm.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void zvMulAddInterleaved (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = (unsigned) state.range (0);
    AlignedBuffer<T> a (2 * n), b (2 * n), io (2 * n);
    auto* ac = reinterpret_cast<const TWKComplex<T>*> (a.data());
    auto* bc = reinterpret_cast<const TWKComplex<T>*> (b.data());
    auto* ioc = reinterpret_cast<TWKComplex<T>*> (io.data());
    for (auto _ : state)
    {
        kernel.zvMulAdd (ac, bc, ioc, n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

const bool registered = [] {
    registerForEveryKernelClass ("polyCubic<float>", &polyCubic<float>, { 64, 512, 1024, 4096 });
    registerForEveryKernelClass ("polyCubic<double>", &polyCubic<double>, { 512, 1024 });
    registerForEveryKernelClass ("polyOfDegree<float>", &polyOfDegree<float>, { 2, 8, 64 });
    registerForEveryKernelClass ("tabi<float>", &tabi<float>, { 64, 512, 4096 });
    registerForEveryKernelClass ("tabi<double>", &tabi<double>, { 512, 4096 });
    registerForEveryKernelClass ("convReversed256<float>", &convReversed256<float>, { 32, 64, 128 });
    registerForEveryKernelClass ("zvMulAddSplit<float>", &zvMulAddSplit<float>, { 64, 513, 1024, 4096 });
    registerForEveryKernelClass ("zvMulAddSplit<double>", &zvMulAddSplit<double>, { 512 });
    registerForEveryKernelClass ("zvMulAdd2<float>", &zvMulAdd2Split<float>, { 1024 });
    registerForEveryKernelClass ("zvMulAdd2<double>", &zvMulAdd2Split<double>, { 1024 });
    registerForEveryKernelClass ("zvMulAddInterleaved<float>", &zvMulAddInterleaved<float>, { 512, 4096 });
    registerForEveryKernelClass ("zvMulAddInterleaved<double>", &zvMulAddInterleaved<double>, { 512 });
    return true;
}();
} // namespace
