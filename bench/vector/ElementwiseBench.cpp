// Elementwise kernels of every kernel class this processor can run, from 64
// to 65536 elements on aligned arrays, and once on arrays far larger than the
// caches (where memory bandwidth, not the class, should set the pace), in
// elements per second. Names read <kernel><<type>>/<class>/<n>; the program
// ends with each class's speed relative to TWKSSE41 (VectorBenchMain.cpp).
#include "bench/vector/KernelClassBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
constexpr std::int64_t kMinLength = 64;
constexpr std::int64_t kMaxLength = 65536;
constexpr std::int64_t kDramLength = std::int64_t (1) << 24;  // 64 MB of floats per array
constexpr std::size_t kBufferAlignment = 64;

/** An array aligned for every kernel class, filled with values in [0.25, 0.75).
    The arrays of one call start at different offsets within a 4 KiB page
    (`slot` picks one): arrays at the same offset make each load wait on the
    store to the same place in another page (4K aliasing), which measures
    the allocator rather than the kernel. */
template <typename T>
class BenchArray
{
public:
    BenchArray (std::size_t n, unsigned slot)
    {
        const std::size_t offset = (slot % kPageSlots) * kSlotBytes;
        if (posix_memalign (&block, kPageBytes, n * sizeof (T) + offset) != 0)
            throw std::bad_alloc();
        elements = reinterpret_cast<T*> (static_cast<unsigned char*> (block) + offset);
        for (std::size_t i = 0; i < n; ++i)
            elements[i] = T (0.25) + T (i % 1000) / T (2000);
    }

    ~BenchArray() { std::free (block); }
    BenchArray (const BenchArray&) = delete;
    BenchArray& operator= (const BenchArray&) = delete;

    T* data() { return elements; }

private:
    static constexpr std::size_t kPageBytes = 4096;
    static constexpr std::size_t kSlotBytes = 5 * kBufferAlignment;  // aligned, and apart in the page
    static constexpr unsigned kPageSlots = 8;
    void* block = nullptr;
    T* elements = nullptr;
};

template <typename T>
void runVAdd (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    BenchArray<T> a (n, 0), b (n, 1), out (n, 2);
    for (auto _ : state)
    {
        kernel.vAdd (a.data(), b.data(), out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

template <typename T>
void runVMul (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    BenchArray<T> a (n, 0), b (n, 1), out (n, 2);
    for (auto _ : state)
    {
        kernel.vMul (a.data(), b.data(), out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

template <typename T>
void runVMulAdd (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    BenchArray<T> a (n, 0), b (n, 1), c (n, 2), out (n, 3);
    for (auto _ : state)
    {
        kernel.vMulAdd (a.data(), b.data(), c.data(), out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

template <typename T>
void runVsMulAdd (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    BenchArray<T> a (n, 0), b (n, 1), out (n, 2);
    for (auto _ : state)
    {
        kernel.vsMulAdd (a.data(), T (0.5), b.data(), out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

template <typename T>
void runVCrossfade (benchmark::State& state, const TWKSIMD& kernel)
{
    const auto n = static_cast<unsigned> (state.range (0));
    BenchArray<T> a (n, 0), b (n, 1), fade (n, 2), out (n, 3);
    for (auto _ : state)
    {
        kernel.vCrossfade (a.data(), b.data(), fade.data(), out.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

const bool registered = [] {
    struct Entry
    {
        const char* name;
        void (*run) (benchmark::State&, const TWKSIMD&);
    };
    const Entry entries[] = {
        { "vAdd<float>", &runVAdd<float> },
        { "vAdd<double>", &runVAdd<double> },
        { "vMul<float>", &runVMul<float> },
        { "vMul<double>", &runVMul<double> },
        { "vMulAdd<float>", &runVMulAdd<float> },
        { "vMulAdd<double>", &runVMulAdd<double> },
        { "vsMulAdd<float>", &runVsMulAdd<float> },
        { "vsMulAdd<double>", &runVsMulAdd<double> },
        { "vCrossfade<float>", &runVCrossfade<float> },
        { "vCrossfade<double>", &runVCrossfade<double> },
    };
    for (const Entry& entry : entries)
        for (benchmark::internal::Benchmark* b : registerForEveryKernelClass (entry.name, entry.run))
            b->RangeMultiplier (4)->Range (kMinLength, kMaxLength)->Arg (kDramLength);
    return true;
}();
} // namespace
