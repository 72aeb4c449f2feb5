// Prints what the vector library chose for this processor.
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <cstdio>

int main()
{
    if (vTWK_simd == nullptr)
    {
        std::puts ("no kernel: this processor lacks SSE4.1");
        return 1;
    }
    const float* f = nullptr;
    const double* d = nullptr;
    std::printf ("alignment: %u bytes\nlanes: %u float, %u double\n", vTWK_alignment(), vTWK_simd->getNumParallel (f), vTWK_simd->getNumParallel (d));
    return 0;
}
