// Provisional selection: always the SSE4.1 class. The full detection and
// selection table replace this.
#include "vector/TWKKernelSelection.h"

#include "vector/kernels/TWKSSE41.h"

std::unique_ptr<TWKSIMD> vTWK_simd { new TWKSSE41() };

unsigned vTWK_alignment() { return vTWK_simd->getAlignment(); }
