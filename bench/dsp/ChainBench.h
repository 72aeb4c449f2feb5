#pragma once

#include "vector/TWKKernelClass.h"

#include <vector>

/** Registers the DSP chain benchmarks once for each of these kernel classes,
    named <benchmark>/<class>/block:<frames>. */
void registerChainBenchmarks (const std::vector<TWKKernelClass>& kernelClasses);
