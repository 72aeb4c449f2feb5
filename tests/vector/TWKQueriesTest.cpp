/*
 * Checks under each active kernel class that the parallel count depends on the element type alone,
 * while the alignment test follows the class's own unit.
 */
#include "vector/TWKQueries.h"

#include "tests/support/KernelClassTest.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

namespace
{
/** Each test runs with one class active. */
class Queries : public ActiveKernelClassTest
{
};
} // namespace

TEST_P (Queries, NumParallelIsSixteenFloatsAndEightDoubles)
{
    alignas (64) float floats[16] = {};
    alignas (64) double doubles[8] = {};
    const float* noFloats = nullptr;
    const double* noDoubles = nullptr;
    // Null and offset pointers give the same count, so the pointer's value plays no part.
    EXPECT_EQ (vTWK_getNumParallel (noFloats), 16u);
    EXPECT_EQ (vTWK_getNumParallel (floats + 1), 16u);
    EXPECT_EQ (vTWK_getNumParallel (noDoubles), 8u);
    EXPECT_EQ (vTWK_getNumParallel (doubles + 3), 8u);
}

TEST_P (Queries, IsAlignedAsksTheActiveClassesAlignmentUnit)
{
    alignas (64) unsigned char buffer[128] = {};
    const unsigned unit = vTWK_alignment();
    EXPECT_TRUE (vTWK_isAligned (buffer));
    EXPECT_TRUE (vTWK_isAligned (buffer + unit));
    EXPECT_FALSE (vTWK_isAligned (buffer + 4));
    // Half a unit catches a fixed check: with a unit of 32, offset 16 would pass a 16-byte test.
    EXPECT_FALSE (vTWK_isAligned (buffer + unit / 2));
    EXPECT_TRUE (vTWK_isAligned (nullptr));
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (Queries);
