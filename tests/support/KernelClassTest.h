#pragma once

#include "tests/support/KernelTestSupport.h"
#include "vector/TWKKernelClass.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

/** Base of the suites that run once per kernel class. Each test gets its own
    object of the class; a class that is not built yet or that this processor
    cannot run is skipped with a message saying which.
    Instantiate with LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (Suite). */
class KernelClassTest : public testing::TestWithParam<TWKKernelClass>
{
protected:
    void SetUp() override;
    const TWKSIMD& kernel() const { return *object; }

    /** Elements of T in one vector of the class. */
    template <typename T>
    unsigned lanes() const
    {
        return kernel().getNumParallel (static_cast<const T*> (nullptr));
    }

    /** The distinct misalignments of a T array against the class's vectors. */
    template <typename T>
    unsigned numOffsets() const
    {
        return kernel().getAlignment() / sizeof (T);
    }

    /** Compares the outputs with the model's, element by element (sameValue);
        reports the first difference with the class, the type and context, and
        returns whether all matched. */
    template <typename T>
    bool expectSame (const std::vector<T>& expected, const T* actual, const std::string& context)
    {
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            if (! sameValue (expected[i], actual[i]))
            {
                ADD_FAILURE() << vTWK_kernelClassName (GetParam()) << " " << typeName<T>() << " " << context << ": element " << i
                              << " of " << expected.size() << " is " << show (actual[i]) << ", expected " << show (expected[i]);
                return false;
            }
        }
        return true;
    }

private:
    std::unique_ptr<TWKSIMD> object;
};

/** Base of the suites that run once per kernel class with that class as the
    process's active kernel (vTWK_simd, and with it the platform's pass set),
    for code that calls the vTWK_* functions rather than a kernel object. A
    class that is not built yet or that this processor cannot run is skipped
    with a message saying which; after each test the class selected at load
    is active again. Instantiate with LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES
    (Suite). */
class ActiveKernelClassTest : public testing::TestWithParam<TWKKernelClass>
{
protected:
    void SetUp() override;
    void TearDown() override;
};

/** Why a test of the class cannot run here ("TWKAVX512F is not built yet",
    "this processor cannot run TWKAVX512F"), or an empty text when it can. */
std::string whyKernelClassCannotRun (TWKKernelClass kernelClass);

/** GoogleTest prints a class parameter by its printable name. */
void PrintTo (TWKKernelClass kernelClass, std::ostream* os);

/** Test names carry the class's printable name, e.g. .../TWKSSE41. */
std::string kernelClassTestName (const testing::TestParamInfo<TWKKernelClass>& info);

/** In a test whose models hold for the classes that round every product and
    share one sign-split and polynomial rule between blocks and tail: skips
    TWKAVX2FMA and TWKAVX512F, which fuse their products and keep their own
    block and tail rules, and names the suite that checks them instead; and
    skips TWKAVXFMA, whose double kernels are TWKAVX2FMA's and whose float
    kernels fuse listed products, all checked in AVXFMAKernelsTest.cpp. */
#define LUMENFOLD_SKIP_FUSED_CLASSES(checkedIn)                                                                              \
    if (GetParam() == TWKKernelClass::AVX2FMA || GetParam() == TWKKernelClass::AVX512F || GetParam() == TWKKernelClass::AVXFMA) \
    GTEST_SKIP() << vTWK_kernelClassName (GetParam()) << " follows its own rules here, checked in "                          \
                 << (GetParam() == TWKKernelClass::AVXFMA ? "AVXFMAKernelsTest.cpp" : checkedIn)

#define LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES(Suite) \
    INSTANTIATE_TEST_SUITE_P (KernelClasses, Suite, testing::ValuesIn (kAllKernelClasses), kernelClassTestName)
