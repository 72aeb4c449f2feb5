/*
 * Runs tests once per kernel class and skips those this build or processor cannot run. One fixture
 * creates a kernel object of the class for the test; the other makes the class the active one and
 * reselects the load-time class afterwards.
 */
#include "tests/support/KernelClassTest.h"

#include "vector/TWKKernelSelection.h"

// An empty result means the class can run.
std::string whyKernelClassCannotRun (TWKKernelClass kernelClass)
{
    if (! vTWK_isKernelClassBuilt (kernelClass))
        return std::string (vTWK_kernelClassName (kernelClass)) + " is not built yet";
    if (! vTWK_canRunKernelClass (kernelClass))
        return std::string ("this processor cannot run ") + vTWK_kernelClassName (kernelClass);
    return {};
}

void KernelClassTest::SetUp()
{
    if (const std::string why = whyKernelClassCannotRun (GetParam()); ! why.empty())
        GTEST_SKIP() << why;
    object = vTWK_createKernel (GetParam());
    ASSERT_NE (object, nullptr);
}

void ActiveKernelClassTest::SetUp()
{
    if (const std::string why = whyKernelClassCannotRun (GetParam()); ! why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE (vTWK_forceKernelClassForTesting (GetParam()));
    // Checks the object actually in use, not just the reported success.
    ASSERT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), GetParam());
}

void ActiveKernelClassTest::TearDown()
{
    // Also runs after a skip.
    EXPECT_TRUE (vTWK_initialiseAtLoad()) << "the class selected at load could not be made active again";
}

std::string kernelClassTestName (const testing::TestParamInfo<TWKKernelClass>& info)
{
    return vTWK_kernelClassName (info.param);
}

void PrintTo (TWKKernelClass kernelClass, std::ostream* os) { *os << vTWK_kernelClassName (kernelClass); }
