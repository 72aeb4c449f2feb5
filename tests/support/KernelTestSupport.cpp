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

std::vector<std::vector<unsigned>> layouts (unsigned numArrays, unsigned numOffsets)
{
    std::vector<std::vector<unsigned>> result { std::vector<unsigned> (numArrays, 0) };
    for (unsigned offset = 1; offset < numOffsets; ++offset)
    {
        for (unsigned a = 0; a < numArrays; ++a)
        {
            std::vector<unsigned> one (numArrays, 0);
            one[a] = offset;
            result.push_back (one);
        }
        if (numArrays > 1)
            result.push_back (std::vector<unsigned> (numArrays, offset));
    }
    return result;
}

std::string describe (const std::vector<unsigned>& offsets)
{
    std::string text = "offsets";
    for (auto o : offsets)
        text += " " + std::to_string (o);
    return text;
}
