#pragma once

#include "vector/TWKKernelClass.h"
#include "vector/kernels/TWKSIMD.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

/** Registers `run (state, kernel)` as "<name>/<class>" once for every kernel
    class that is built and that this processor can run, each with an object
    of its own, so the classes' figures stand side by side. Returns the
    registered benchmarks for the caller's arguments. */
inline std::vector<benchmark::internal::Benchmark*> registerForEveryKernelClass (const std::string& name,
                                                                                 void (*run) (benchmark::State&, const TWKSIMD&))
{
    std::vector<benchmark::internal::Benchmark*> registered;
    for (TWKKernelClass kernelClass : kAllKernelClasses)
    {
        if (! vTWK_isKernelClassBuilt (kernelClass) || ! vTWK_canRunKernelClass (kernelClass))
            continue;
        const std::shared_ptr<const TWKSIMD> kernel (vTWK_createKernel (kernelClass));
        registered.push_back (benchmark::RegisterBenchmark ((name + "/" + vTWK_kernelClassName (kernelClass)).c_str(),
                                                            [kernel, run] (benchmark::State& state) { run (state, *kernel); }));
    }
    return registered;
}

/** The same with one argument list for every class. */
inline void registerForEveryKernelClass (const std::string& name, void (*run) (benchmark::State&, const TWKSIMD&), std::initializer_list<int64_t> lengths)
{
    for (benchmark::internal::Benchmark* b : registerForEveryKernelClass (name, run))
        for (int64_t n : lengths)
            b->Arg (n);
}

/** An array of numElements values of T uniform in [low, high) (the same on
    every run), 64-byte aligned: aligned for every kernel class. */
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
