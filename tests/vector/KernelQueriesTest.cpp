// The queries and control-register entries that every kernel class answers.
#include "tests/support/KernelClassTest.h"

#include <cstdint>

namespace
{
// Widths a class must report. In the rows below, alignmentBytes equals floatLanes * 4 and
// doubleLanes * 8.
struct ClassFacts
{
    unsigned alignmentBytes;
    unsigned floatLanes;
    unsigned doubleLanes;
};

// The default row serves TWKAVX, TWKAVXFMA and TWKAVX2FMA, which share 256-bit registers. A new
// class of another width needs its own case, or it is held to 32 bytes.
ClassFacts factsFor (TWKKernelClass kernelClass)
{
    switch (kernelClass)
    {
        case TWKKernelClass::SSE41: return { 16, 4, 2 };
        case TWKKernelClass::AVX512F: return { 64, 16, 8 };
        default: return { 32, 8, 4 };
    }
}

class KernelQueries : public KernelClassTest
{
};

/** Restores the thread's register after each test. */
class ControlRegisterKernels : public KernelClassTest
{
protected:
    void SetUp() override
    {
        KernelClassTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so the kernel may not
        // be used here unless IsSkipped() is checked first. GoogleTest calls TearDown after a skip
        // too, hence the same check there.
        if (! IsSkipped())
            original = kernel().getCSR();
    }
    void TearDown() override
    {
        if (! IsSkipped())
            kernel().setCSR (original);
    }

private:
    long original = 0;
};
} // namespace

TEST_P (KernelQueries, AlignmentAndLanesMatchTheClass)
{
    const ClassFacts facts = factsFor (GetParam());
    // Null pointers pick the overload by type, so the lane count may not depend on what they point
    // to.
    const float* noFloats = nullptr;
    const double* noDoubles = nullptr;
    EXPECT_EQ (kernel().getAlignment(), facts.alignmentBytes);
    EXPECT_EQ (kernel().getNumParallel (noFloats), facts.floatLanes);
    EXPECT_EQ (kernel().getNumParallel (noDoubles), facts.doubleLanes);
}

TEST_P (KernelQueries, IsAlignedTestsTheClassesUnit)
{
    // The 64-byte alignment makes an offset as aligned as the address it yields. Offset 48 is a
    // multiple of 16, but leaves 16 over a 32-byte unit and 48 over a 64-byte one.
    alignas (64) double storage[32] = {};
    const unsigned unit = factsFor (GetParam()).alignmentBytes;
    const auto at = [&storage] (unsigned byteOffset) { return reinterpret_cast<const double*> (reinterpret_cast<const unsigned char*> (storage) + byteOffset); };
    const auto floatAt = [&storage] (unsigned byteOffset) { return reinterpret_cast<const float*> (reinterpret_cast<const unsigned char*> (storage) + byteOffset); };

    EXPECT_TRUE (kernel().getIsAligned (at (0)));
    EXPECT_TRUE (kernel().getIsAligned (at (unit)));
    EXPECT_FALSE (kernel().getIsAligned (at (8)));
    EXPECT_FALSE (kernel().getIsAligned (floatAt (4)));
    EXPECT_TRUE (kernel().getIsAligned (static_cast<const double*> (nullptr)));
    EXPECT_TRUE (kernel().getIsAligned (static_cast<const float*> (nullptr)));
    // 16 bytes past a 32-byte boundary: enough for SSE4.1 only.
    EXPECT_EQ (kernel().getIsAligned (at (48)), unit == 16);
    EXPECT_EQ (kernel().getIsAligned (floatAt (48)), unit == 16);
}

TEST_P (ControlRegisterKernels, MaskIsDazAndFtz)
{
    EXPECT_EQ (kernel().getDAZFTZMask(), 0x8040);
}

TEST_P (ControlRegisterKernels, SetThenGetRoundTripsTheRegister)
{
    // The exception masks (0x1F80) are set in all four values, so loading the raised flag in
    // 0x1F84 does not trap.
    for (long value : { 0x1F80L, 0x9FC0L, 0x7F80L, 0x1F84L })
    {
        kernel().setCSR (value);
        EXPECT_EQ (kernel().getCSR(), value);
    }
}

TEST_P (ControlRegisterKernels, SetDAZFTZSwitchesOnlyTheTwoModes)
{
    kernel().setCSR (0x1F80);
    kernel().setDAZFTZ (true);
    EXPECT_EQ (kernel().getCSR(), 0x9FC0);
    kernel().setDAZFTZ (false);
    EXPECT_EQ (kernel().getCSR(), 0x1F80);

    kernel().setCSR (0x7F80 | 0x8000);  // round toward zero, FTZ only
    kernel().setDAZFTZ (true);
    EXPECT_EQ (kernel().getCSR(), 0xFFC0);
    // Switching off clears both bits instead of restoring the earlier state: FTZ was set before
    // the call, yet 0xFFC0 becomes 0x7F80.
    kernel().setDAZFTZ (false);
    EXPECT_EQ (kernel().getCSR(), 0x7F80);
}

TEST_P (ControlRegisterKernels, SetDAZFTZKeepsRoundingMasksAndRaisedFlags)
{
    constexpr long kDazFtz = 0x8040;
    // Exception flags raised (bits 0-5), each rounding mode, and each of DAZ
    // and FTZ already set; the exception masks stay set, so nothing traps.
    for (long start : { 0x1FBFL, 0x1FA0L, 0x3FBFL, 0x5F81L, 0x7FBFL, 0x1FC0L, 0x9F80L, 0x9FFFL })
    {
        kernel().setCSR (start);
        kernel().setDAZFTZ (true);
        EXPECT_EQ (kernel().getCSR(), start | kDazFtz) << std::hex << "from 0x" << start;
        // Repeating the call must change nothing, which an implementation that toggled the bits
        // would fail. From 0x9F80 the register reads 0x9FC0 twice, then 0x1F80.
        kernel().setDAZFTZ (true);
        EXPECT_EQ (kernel().getCSR(), start | kDazFtz) << std::hex << "twice from 0x" << start;
        kernel().setDAZFTZ (false);
        EXPECT_EQ (kernel().getCSR(), start & ~kDazFtz) << std::hex << "from 0x" << start;
    }
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (KernelQueries);
LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (ControlRegisterKernels);
