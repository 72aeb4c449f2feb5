#include "vector/TWKDenormals.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <emmintrin.h>

void vTWK_setDAZFTZ (bool on) { vTWK_simd->setDAZFTZ (on); }

void vTWK_pause() { _mm_pause(); }

// Both ends look the kernel up afresh: a test hook may replace it in between.
vTWK_dazftzSentry::vTWK_dazftzSentry()
    : saved (vTWK_simd->getCSR()), applied (saved | vTWK_simd->getDAZFTZMask())
{
    if (applied != saved)
        vTWK_simd->setCSR (applied);
}

vTWK_dazftzSentry::~vTWK_dazftzSentry()
{
    if (applied != saved)
        vTWK_simd->setCSR (saved);
}

bool vTWK_dazftzSentry::roundsToNearest() const noexcept
{
    constexpr long roundingControl = 0x6000;
    return (applied & roundingControl) == 0;
}
