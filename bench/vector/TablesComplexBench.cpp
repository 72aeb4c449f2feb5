// Throughput of the polynomial, table look-up and complex multiply-add kernels
// on 16-byte-aligned buffers, the layout the library's own arrays have.
#include "vector/kernels/TWKSSE41.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>

namespace
{
template <typename T>
class AlignedBuffer
{
public:
    explicit AlignedBuffer (std::size_t numElements, double low = -1.0, double high = 1.0)
    {
        if (posix_memalign (reinterpret_cast<void**> (&elements), 64, numElements * sizeof (T) + 64) != 0)
            throw std::bad_alloc();
        std::mt19937 random (1);
        std::uniform_real_distribution<double> value (low, high);
        for (std::size_t i = 0; i < numElements; ++i)
            elements[i] = T (value (random));
    }
    ~AlignedBuffer() { std::free (elements); }
    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    T* data() { return elements; }

private:
    T* elements = nullptr;
};

const TWKSSE41& sse41()
{
    static const TWKSSE41 kernel;
    return kernel;
}

// The DSP engine's use: four coefficients over a ramp. (It works in place;
// here the output is separate so that every pass sees the same ramp.)
template <typename T>
void polyCubic (benchmark::State& state)
{
    const auto n = (unsigned) state.range (0);
    AlignedBuffer<T> x (n, 0.0, 1.0), out (n);
    const T c[] = { T (0.5), T (-0.25), T (1.5), T (0.125) };
    for (auto _ : state)
    {
        sse41().vPoly (x.data(), c, 4, out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void polyOfDegree (benchmark::State& state)
{
    const auto n = 1024u;
    const auto m = (unsigned) state.range (0);
    // |x| near 1 keeps x^63 clear of subnormals, which would time the
    // processor's slow path rather than the kernel.
    AlignedBuffer<T> x (n, 0.9, 1.1), out (n), c (m);
    for (auto _ : state)
    {
        sse41().vPoly (x.data(), c.data(), m, out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void tabi (benchmark::State& state)
{
    const auto n = (unsigned) state.range (0);
    constexpr unsigned tableLength = 1024;
    AlignedBuffer<T> x (n), out (n), table (tableLength);
    // x in [-1, 1] maps onto the table with a little below and above it.
    const T scale = T (tableLength / 2 + 8), offset = T (tableLength / 2);
    for (auto _ : state)
    {
        sse41().vTabi (x.data(), scale, offset, table.data(), tableLength, out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void zvMulAddSplit (benchmark::State& state)
{
    const auto n = (unsigned) state.range (0);
    AlignedBuffer<T> aRe (n), aIm (n), bRe (n), bIm (n), ioRe (n), ioIm (n);
    for (auto _ : state)
    {
        sse41().zvMulAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), ioRe.data(), ioIm.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

template <typename T>
void zvMulAddInterleaved (benchmark::State& state)
{
    const auto n = (unsigned) state.range (0);
    AlignedBuffer<T> a (2 * n), b (2 * n), io (2 * n);
    auto* ac = reinterpret_cast<const TWKComplex<T>*> (a.data());
    auto* bc = reinterpret_cast<const TWKComplex<T>*> (b.data());
    auto* ioc = reinterpret_cast<TWKComplex<T>*> (io.data());
    for (auto _ : state)
    {
        sse41().zvMulAdd (ac, bc, ioc, n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}
} // namespace

BENCHMARK_TEMPLATE (polyCubic, float)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK_TEMPLATE (polyCubic, double)->Arg (512);
BENCHMARK_TEMPLATE (polyOfDegree, float)->Arg (2)->Arg (8)->Arg (64);
BENCHMARK_TEMPLATE (tabi, float)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK_TEMPLATE (tabi, double)->Arg (512)->Arg (4096);
BENCHMARK_TEMPLATE (zvMulAddSplit, float)->Arg (64)->Arg (513)->Arg (4096);
BENCHMARK_TEMPLATE (zvMulAddSplit, double)->Arg (512);
BENCHMARK_TEMPLATE (zvMulAddInterleaved, float)->Arg (512)->Arg (4096);
BENCHMARK_TEMPLATE (zvMulAddInterleaved, double)->Arg (512);
