/*
 * Adds two short arrays through vTWK_simd and checks the last sum, 3 + 6 = 9.
 */
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

TEST (KernelSmoke, ActiveKernelExistsAndAdds)
{
    ASSERT_NE (vTWK_simd, nullptr);
    const float a[3] = { 1, 2, 3 }, b[3] = { 4, 5, 6 };
    float out[3] = {};
    vTWK_simd->vAdd (a, b, out, 3);
    EXPECT_EQ (out[2], 9.0f);
}
