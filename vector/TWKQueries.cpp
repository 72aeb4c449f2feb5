/*
 * Answers buffer sizing and placement questions from the active kernel object, which vTWK_simd
 * must already hold because each query dereferences it untested.
 */
#include "vector/TWKQueries.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <cstdint>

namespace
{
constexpr unsigned kMinimumFloatsTogether = 16;
constexpr unsigned kMinimumDoublesTogether = 8;

unsigned atLeast (unsigned floor, unsigned lanes)
{
    return lanes > floor ? lanes : floor;
}
} // namespace

unsigned vTWK_getNumParallel (const float* p) { return atLeast (kMinimumFloatsTogether, vTWK_simd->getNumParallel (p)); }

unsigned vTWK_getNumParallel (const double* p) { return atLeast (kMinimumDoublesTogether, vTWK_simd->getNumParallel (p)); }

bool vTWK_isAligned (const void* p)
{
    // Needs a power-of-two unit: 32 gives mask 31, so address 0x1010 leaves 16 and fails, while
    // 0x1020 leaves 0 and passes.
    const std::uintptr_t unitMask = vTWK_simd->getAlignment() - 1u;
    return (reinterpret_cast<std::uintptr_t> (p) & unitMask) == 0;
}
