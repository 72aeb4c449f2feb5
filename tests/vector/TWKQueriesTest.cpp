#include "vector/TWKQueries.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

namespace
{
/** Runs under each class this build and processor offer, then restores the loaded class. */
class Queries : public testing::Test
{
protected:
    void TearDown() override { EXPECT_TRUE (vTWK_wrapperReset()); }
};
} // namespace

TEST_F (Queries, NumParallelIsSixteenFloatsAndEightDoublesUnderEveryClass)
{
    alignas (64) float floats[16] = {};
    alignas (64) double doubles[8] = {};
    for (TWKKernelClass kernelClass : kAllKernelClasses)
    {
        if (! vTWK_forceKernelClassForTesting (kernelClass))
            continue;
        const float* noFloats = nullptr;
        const double* noDoubles = nullptr;
        EXPECT_EQ (vTWK_getNumParallel (noFloats), 16u) << vTWK_kernelClassName (kernelClass);
        EXPECT_EQ (vTWK_getNumParallel (floats + 1), 16u) << vTWK_kernelClassName (kernelClass);
        EXPECT_EQ (vTWK_getNumParallel (noDoubles), 8u) << vTWK_kernelClassName (kernelClass);
        EXPECT_EQ (vTWK_getNumParallel (doubles + 3), 8u) << vTWK_kernelClassName (kernelClass);
    }
}

TEST_F (Queries, IsAlignedAsksTheActiveClassesAlignmentUnit)
{
    alignas (64) unsigned char buffer[128] = {};
    for (TWKKernelClass kernelClass : kAllKernelClasses)
    {
        if (! vTWK_forceKernelClassForTesting (kernelClass))
            continue;
        const unsigned unit = vTWK_alignment();
        EXPECT_TRUE (vTWK_isAligned (buffer)) << vTWK_kernelClassName (kernelClass);
        EXPECT_TRUE (vTWK_isAligned (buffer + unit)) << vTWK_kernelClassName (kernelClass);
        EXPECT_FALSE (vTWK_isAligned (buffer + 4)) << vTWK_kernelClassName (kernelClass);
        EXPECT_FALSE (vTWK_isAligned (buffer + unit / 2)) << vTWK_kernelClassName (kernelClass);
        EXPECT_TRUE (vTWK_isAligned (nullptr)) << vTWK_kernelClassName (kernelClass);
    }
}
