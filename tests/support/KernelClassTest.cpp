#include "tests/support/KernelClassTest.h"

void KernelClassTest::SetUp()
{
    const TWKKernelClass kernelClass = GetParam();
    if (! vTWK_isKernelClassBuilt (kernelClass))
        GTEST_SKIP() << vTWK_kernelClassName (kernelClass) << " is not built yet";
    if (! vTWK_canRunKernelClass (kernelClass))
        GTEST_SKIP() << "this processor cannot run " << vTWK_kernelClassName (kernelClass);
    object = vTWK_createKernel (kernelClass);
    ASSERT_NE (object, nullptr);
}

std::string kernelClassTestName (const testing::TestParamInfo<TWKKernelClass>& info)
{
    return vTWK_kernelClassName (info.param);
}

void PrintTo (TWKKernelClass kernelClass, std::ostream* os) { *os << vTWK_kernelClassName (kernelClass); }
