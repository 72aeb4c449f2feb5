#include "tests/support/KernelTestSupport.h"

#include "vector/kernels/TWKSSE41.h"

std::vector<KernelClassParam> kernelClassesUnderTest()
{
    return {
        { "TWKSSE41", [] { return std::unique_ptr<TWKSIMD> (new TWKSSE41()); }, [] { return __builtin_cpu_supports ("sse4.1") != 0; } },
    };
}
