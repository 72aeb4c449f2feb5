#pragma once

#include "vector/TWKKernelClass.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

/** Base of the suites that run once per kernel class. Each test gets its own
    object of the class; a class that is not built yet or that this processor
    cannot run is skipped with a message saying which.
    Instantiate with LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (Suite). */
class KernelClassTest : public testing::TestWithParam<TWKKernelClass>
{
protected:
    void SetUp() override;
    const TWKSIMD& kernel() const { return *object; }

private:
    std::unique_ptr<TWKSIMD> object;
};

/** GoogleTest prints a class parameter by its printable name. */
void PrintTo (TWKKernelClass kernelClass, std::ostream* os);

/** Test names carry the class's printable name, e.g. .../TWKSSE41. */
std::string kernelClassTestName (const testing::TestParamInfo<TWKKernelClass>& info);

#define LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES(Suite) \
    INSTANTIATE_TEST_SUITE_P (KernelClasses, Suite, testing::ValuesIn (kAllKernelClasses), kernelClassTestName)
