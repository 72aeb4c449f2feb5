/*
 * Checks how the scoped sentry and the plain switch function treat the floating-point control
 * register, where flush-to-zero, denormals-are-zero, rounding mode and sticky exception flags
 * share one word. The sentry turns both modes on and puts the old register back at its end, but if
 * both were on already it writes nothing. Each test sets a known start value, acts, and compares
 * the whole register. The register belongs to the thread, so the fixture saves it before each test
 * and restores it afterwards.
 */
#include "vector/TWKDenormals.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

namespace
{
constexpr long kDefaultCsr = 0x1F80;    // all exceptions masked, round to nearest
// The default 0x1F80 plus flush-to-zero, bit 15 (0x8000), and denormals-are-zero, bit 6 (0x40).
constexpr long kBothModesOn = 0x9FC0;
constexpr long kOnlyFtzOn = 0x9F80;
// Exception flags are sticky: once set, the bit stays until the register is written.
constexpr long kDivideByZeroFlag = 0x4;
constexpr long kRoundTowardZero = 0x6000;

long csr() { return vTWK_simd->getCSR(); }
void setCsr (long value) { vTWK_simd->setCSR (value); }

void raiseDivideByZero()
{
    // The volatile operands keep the compiler from folding the division away, so it really runs
    // and sets the flag.
    volatile float zero = 0.0f;
    volatile float quotient = 1.0f / zero;
    (void) quotient;
}

/** Every test starts from a chosen register and leaves the thread's register as it found it. */
class DenormalControl : public testing::Test
{
protected:
    void SetUp() override { original = csr(); }
    void TearDown() override { setCsr (original); }

private:
    long original = 0;
};
} // namespace

TEST_F (DenormalControl, SentrySwitchesBothModesOnForItsScopeAndRestoresTheStartExactly)
{
    // Both modes off, and a partial start with only flush-to-zero on.
    for (long start : { kDefaultCsr, kOnlyFtzOn })
    {
        SCOPED_TRACE (testing::Message() << "start 0x" << std::hex << start);
        setCsr (start);
        // The value is read inside the scope but checked after it, so the assertion code runs with
        // the start register back in place.
        long inside = 0;
        {
            vTWK_dazftzSentry sentry;
            inside = csr();
        }
        EXPECT_EQ (inside, kBothModesOn);
        EXPECT_EQ (csr(), start);
    }
}

TEST_F (DenormalControl, SentryThatChangedTheRegisterClearsFlagsRaisedInside)
{
    setCsr (kDefaultCsr);
    long inside = 0;
    {
        vTWK_dazftzSentry sentry;
        raiseDivideByZero();
        inside = csr();
    }
    // The flag is added to the modes, 0x9FC4. The restore writes the saved word whole, so the flag
    // goes as well.
    EXPECT_EQ (inside, kBothModesOn | kDivideByZeroFlag);
    EXPECT_EQ (csr(), kDefaultCsr);
}

TEST_F (DenormalControl, SentryFindingBothModesOnNeverWritesTheRegister)
{
    setCsr (kBothModesOn);
    {
        vTWK_dazftzSentry sentry;
        raiseDivideByZero();
    }
    EXPECT_EQ (csr(), kBothModesOn | kDivideByZeroFlag) << "the flag raised inside survives";
}

TEST_F (DenormalControl, NestedSentriesRestoreOnlyAtTheOuterEnd)
{
    setCsr (kDefaultCsr);
    long afterInner = 0;
    {
        vTWK_dazftzSentry outer;
        {
            // The outer sentry has already switched both modes on, so the inner one has nothing to
            // restore and the flag outlives it.
            vTWK_dazftzSentry inner;
            raiseDivideByZero();
        }
        afterInner = csr();
    }
    EXPECT_EQ (afterInner, kBothModesOn | kDivideByZeroFlag) << "the inner sentry wrote nothing";
    EXPECT_EQ (csr(), kDefaultCsr);
}

TEST_F (DenormalControl, SentryFlushesSubnormalsInsideItsScope)
{
    setCsr (kDefaultCsr);
    // The product is about 1e-41, below the smallest normal float of about 1.18e-38 but still
    // representable as a subnormal. The volatile variables force the multiplication to happen at
    // run time, under the modes in force at that point.
    volatile float smallest = 1.0e-38f;
    volatile float scaled = 0.0f;
    {
        vTWK_dazftzSentry sentry;
        scaled = smallest * 0.001f;
    }
    EXPECT_EQ (scaled, 0.0f);
    scaled = smallest * 0.001f;
    EXPECT_GT (scaled, 0.0f) << "outside the scope subnormal results survive";
}

TEST_F (DenormalControl, SentryTellsWhetherItsScopeRoundsToNearest)
{
    // The rounding field is bits 13 and 14: nearest, down, up, toward zero.
    for (long rounding : { 0x0000L, 0x2000L, 0x4000L, kRoundTowardZero })
    {
        SCOPED_TRACE (testing::Message() << "rounding 0x" << std::hex << rounding);
        setCsr (kDefaultCsr | rounding);
        const vTWK_dazftzSentry sentry;
        EXPECT_EQ (sentry.roundsToNearest(), rounding == 0);
    }
}

TEST_F (DenormalControl, SetDAZFTZTouchesOnlyTheTwoModeBits)
{
    setCsr (kDefaultCsr);
    vTWK_setDAZFTZ (true);
    EXPECT_EQ (csr(), kBothModesOn);
    vTWK_setDAZFTZ (false);
    EXPECT_EQ (csr(), kDefaultCsr);

    // Start 0x7F84 must become 0xFFC4 and then return. Rounding and the raised flag survive,
    // unlike with a sentry that restores a saved word.
    setCsr (kDefaultCsr | kRoundTowardZero | kDivideByZeroFlag);
    vTWK_setDAZFTZ (true);
    EXPECT_EQ (csr(), kBothModesOn | kRoundTowardZero | kDivideByZeroFlag);
    vTWK_setDAZFTZ (false);
    EXPECT_EQ (csr(), kDefaultCsr | kRoundTowardZero | kDivideByZeroFlag);
}

TEST_F (DenormalControl, PauseReturnsAndLeavesTheRegisterAlone)
{
    setCsr (kDefaultCsr);
    vTWK_pause();
    EXPECT_EQ (csr(), kDefaultCsr);
}
