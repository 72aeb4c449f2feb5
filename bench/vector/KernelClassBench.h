#pragma once

#include "vector/TWKKernelClass.h"
#include "vector/kernels/TWKSIMD.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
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
