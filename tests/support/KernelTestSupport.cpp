#include "tests/support/KernelTestSupport.h"

#include "vector/TWKKernelClass.h"

namespace
{
template <TWKKernelClass kernelClass>
KernelClassParam paramFor()
{
    return { vTWK_kernelClassName (kernelClass), [] { return vTWK_createKernel (kernelClass); },
             [] { return vTWK_isKernelClassBuilt (kernelClass) && vTWK_canRunKernelClass (kernelClass); } };
}
} // namespace

std::vector<KernelClassParam> kernelClassesUnderTest()
{
    return { paramFor<TWKKernelClass::SSE41>(), paramFor<TWKKernelClass::AVX>(), paramFor<TWKKernelClass::AVXFMA>(),
             paramFor<TWKKernelClass::AVX2FMA>(), paramFor<TWKKernelClass::AVX512F>() };
}
