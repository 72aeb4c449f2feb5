/*
 * Checks which kernel object the library holds and what may replace it: the load, a test request
 * for a level, a reset, or a forced class. The tests act on one shared object, vTWK_simd, together
 * with its alignment and the load error text, so the fixture loads the library afresh after each
 * test. Fake processors are installed for the length of a scope, and the choice is read back
 * through the object's class. The later tests check that the pass set of the FFT layer changes
 * along with the active class.
 */
#include "vector/TWKKernelSelection.h"

#include "platform/accelerate/vDSPPassSet.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FakeCPU.h"
#include "tests/support/KernelClassTest.h"
#include "vector/TWKCPUDetect.h"
#include "vector/TWKFFT.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using K = TWKKernelClass;

/** The class the library creates for a table row: the row's class once it is
    complete, its stand-in before. */
K expectedObjectClass (int level, bool useFMA) { return vTWK_selectableKernelClass (vTWK_selectKernelClass (level, useFMA)); }

/** Every test leaves the library as it was loaded. */
class KernelSelection : public testing::Test
{
protected:
    void TearDown() override
    {
        // The probe is cleared before the reload, so that the class is chosen for the real
        // processor and not for a profile a test installed.
        TWKCPUDetect::setProbeForTesting (nullptr);
        EXPECT_TRUE (vTWK_initialiseAtLoad());
    }
};
} // namespace

TEST_F (KernelSelection, TheLibraryLoadedWithTheClassForThisProcessor)
{
    // A failed load must end the test here, since vTWK_simd is dereferenced further down.
    ASSERT_TRUE (vTWK_isUsable());
    EXPECT_STREQ (vTWK_loadErrorText(), "");
    const int level = TWKCPUDetect::instrset_detect();
    EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), expectedObjectClass (level, TWKCPUDetect::hasFMA3() != 0));
    EXPECT_EQ (vTWK_alignment(), vTWK_simd->getAlignment());
    // The widest classes are complete: a processor that has them runs them.
    if (TWKCPUDetect::hasFMA3() != 0 && level >= 8)
    {
        EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), level >= 9 ? K::AVX512F : K::AVX2FMA);
    }
}

TEST_F (KernelSelection, GetSIMDForFollowsTheTableWithoutAskingTheProcessor)
{
    struct Row
    {
        int level;
        bool useFMA;
        K tableClass;
    };
    // The rows may name levels this machine lacks: the objects are only created and asked for
    // their class, and no kernel is run.
    const Row rows[] = {
        { 9, false, K::AVX }, { 9, true, K::AVX512F }, { 8, true, K::AVX2FMA }, { 8, false, K::AVX },
        { 7, true, K::AVXFMA }, { 7, false, K::AVX }, { 6, true, K::SSE41 }, { 5, false, K::SSE41 },
    };
    for (const Row& row : rows)
    {
        const std::unique_ptr<TWKSIMD> kernel (GetSIMDFor (row.level, row.useFMA));
        ASSERT_NE (kernel, nullptr) << "level " << row.level;
        EXPECT_EQ (vTWK_kernelClassOf (kernel.get()), vTWK_selectableKernelClass (row.tableClass))
            << "level " << row.level << (row.useFMA ? " with" : " without") << " FMA should give " << vTWK_kernelClassName (row.tableClass) << " or its stand-in";
    }
    // Below level 5 the table has no class, so there is no object, whatever the FMA choice.
    EXPECT_EQ (GetSIMDFor (4, false), nullptr);
    EXPECT_EQ (GetSIMDFor (0, true), nullptr);
}

TEST_F (KernelSelection, GetSIMDForGivesTWKAVXFromLevelSevenUpWithoutFMA)
{
    // Processors with AVX2 or AVX-512 state but no FMA3 run the unfused
    // 256-bit class too.
    for (int level : { 7, 8, 9 })
    {
        const std::unique_ptr<TWKSIMD> kernel (GetSIMDFor (level, false));
        ASSERT_NE (kernel, nullptr) << "level " << level;
        EXPECT_EQ (vTWK_kernelClassOf (kernel.get()), K::AVX) << "level " << level;
        // 32 bytes is one 256-bit vector; the unit stays the same at level 9, because it belongs
        // to the class and not to the processor.
        EXPECT_EQ (kernel->getAlignment(), 32u) << "level " << level;
    }
}

TEST_F (KernelSelection, TestInitRefusesALevelAboveThisProcessorAndKeepsTheObject)
{
    const TWKSIMD* before = vTWK_simd.get();
    const unsigned alignmentBefore = vTWK_alignment();
    EXPECT_FALSE (vTWK_vSSETestInit (TWKCPUDetect::instrset_detect() + 1, false));
    // Level 4 is refused for another reason than the request above: the table has no class for it.
    EXPECT_FALSE (vTWK_vSSETestInit (4, false));
    // Comparing addresses shows that the very same object is still there, where comparing classes
    // would miss a rebuild.
    EXPECT_EQ (vTWK_simd.get(), before);
    EXPECT_EQ (vTWK_alignment(), alignmentBefore);
}

TEST_F (KernelSelection, TestInitAtSse41ThenResetOnThisProcessor)
{
    // Both values are taken before the switch, as the reset has to bring back this class and this
    // alignment.
    const K loadedClass = vTWK_kernelClassOf (vTWK_simd.get());
    const unsigned loadedAlignment = vTWK_alignment();

    ASSERT_TRUE (vTWK_vSSETestInit (5, false));
    EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), K::SSE41);
    EXPECT_EQ (vTWK_alignment(), 16u);

    // FMA is asked of the processor at every level, though it selects a class only from level 7.
    EXPECT_EQ (vTWK_vSSETestInit (5, true), TWKCPUDetect::hasFMA3() != 0);

    ASSERT_TRUE (vTWK_wrapperReset());
    EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), loadedClass);
    EXPECT_EQ (vTWK_alignment(), loadedAlignment);
}

TEST_F (KernelSelection, TestInitRefusesFmaOnAProcessorWithout)
{
    const FakeCPU cpu = FakeCPU::atLevel (6, false);
    ScopedFakeCPU scope (cpu);
    const TWKSIMD* before = vTWK_simd.get();
    // Level 5 is within reach of the fake processor, so the FMA request alone causes the refusal.
    EXPECT_FALSE (vTWK_vSSETestInit (5, true));
    // Here the level alone causes it, 7 being above 6.
    EXPECT_FALSE (vTWK_vSSETestInit (7, false));
    EXPECT_EQ (vTWK_simd.get(), before);
    // The processor's own level is granted, so the limit is inclusive.
    EXPECT_TRUE (vTWK_vSSETestInit (6, false));
    EXPECT_NE (vTWK_simd.get(), before) << "a granted request replaces the object";
}

TEST_F (KernelSelection, DefaultObjectFollowsTheTableForEveryInjectedProfile)
{
    for (int level = 5; level <= 9; ++level)
        for (bool fma3 : { false, true })
        {
            const FakeCPU cpu = FakeCPU::atLevel (level, fma3);
            ScopedFakeCPU scope (cpu);
            const std::unique_ptr<TWKSIMD> kernel = vTWK_createDefaultSIMD();
            // Below level 7 the processor's FMA3 bit is never read.
            EXPECT_EQ (vTWK_kernelClassOf (kernel.get()), expectedObjectClass (level, fma3 && level >= 7))
                << "level " << level << (fma3 ? " with" : " without") << " FMA3";
            // The reset makes the same choice for the shared object, so its class must agree with
            // that of the separately created one.
            EXPECT_TRUE (vTWK_wrapperReset());
            EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), vTWK_kernelClassOf (kernel.get()));
        }
}

TEST_F (KernelSelection, AProcessorBelowSse41LeavesTheLibraryUnusableWithoutThrowing)
{
    for (int level : { 3, 4 })
    {
        const FakeCPU cpu = FakeCPU::atLevel (level, false);
        ScopedFakeCPU scope (cpu);
        EXPECT_EQ (errorText ([] { vTWK_createDefaultSIMD(); }), "vTWK: CPU does not support SSE3") << "level " << level;

        // The load reports failure by returning false and keeps the text for vTWK_loadErrorText,
        // where the factory call above lets the error out to its caller.
        EXPECT_FALSE (vTWK_initialiseAtLoad());
        // The object of the earlier successful load is gone too: a failed load leaves nothing to
        // run.
        EXPECT_EQ (vTWK_simd, nullptr);
        EXPECT_FALSE (vTWK_isUsable());
        EXPECT_STREQ (vTWK_loadErrorText(), "vTWK: CPU does not support SSE3");
        // A reset fails as well while the profile is in force.
        EXPECT_FALSE (vTWK_wrapperReset());
    }
    // The scope has put the real processor back.
    EXPECT_TRUE (vTWK_isUsable());
    // The message of the failed load does not outlive the recovery.
    EXPECT_STREQ (vTWK_loadErrorText(), "");
}

TEST_F (KernelSelection, InitDoesNothing)
{
    const TWKSIMD* before = vTWK_simd.get();
    vTWK_vInit();
    EXPECT_EQ (vTWK_simd.get(), before);
}

TEST_F (KernelSelection, ForcingAClassNeedsItBuiltAndRunnable)
{
    ASSERT_TRUE (vTWK_forceKernelClassForTesting (K::SSE41));
    EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), K::SSE41);

    const TWKSIMD* before = vTWK_simd.get();
    for (K kernelClass : kAllKernelClasses)
    {
        // Only classes that must be refused are tried, because a granted one would replace the
        // object and break the address comparison after the loop.
        if (! vTWK_isKernelClassBuilt (kernelClass) || ! vTWK_canRunKernelClass (kernelClass))
        {
            EXPECT_FALSE (vTWK_forceKernelClassForTesting (kernelClass)) << vTWK_kernelClassName (kernelClass);
        }
    }
    EXPECT_FALSE (vTWK_forceKernelClassForTesting (K::none));
    EXPECT_EQ (vTWK_simd.get(), before);

    const FakeCPU cpu = FakeCPU::atLevel (4, false);
    ScopedFakeCPU scope (cpu);
    // SSE41 was granted at the start of the test; it is refused now because the fake processor
    // cannot run it, so being built is not enough.
    EXPECT_FALSE (vTWK_forceKernelClassForTesting (K::SSE41));
}

namespace
{
/** The forward real FFT of a fixed signal of 256 values under the active class. */
std::vector<float> spectrumOfATestSignal()
{
    constexpr unsigned length = 256;
    std::vector<float> signal (length);
    // The values lie between -0.5 and 0.499 in a scrambled but repeatable order: i = 1 gives 7919
    // % 1000 = 919, hence 0.419.
    for (unsigned i = 0; i < length; ++i)
        signal[i] = static_cast<float> ((i * 7919u) % 1000u) / 1000.0f - 0.5f;
    // The transform is built anew on each call, under the class active at that moment, so two
    // calls around a class switch compare the two classes.
    vTWK_FFT::Fwd_RtoC<float> forward (length);
    std::vector<float> spectrum (length);
    // Both outputs share one vector, the second starting at value 128, so one comparison covers
    // the whole result.
    forward.execute (signal.data(), spectrum.data(), spectrum.data() + length / 2);
    return spectrum;
}

/** Each test runs with one class active. */
class KernelSelectionOfEachClass : public ActiveKernelClassTest
{
};
} // namespace

TEST_P (KernelSelectionOfEachClass, ThePlatformsWidePassesFollowTheActiveClass)
{
    // The FFT layer's passes and the conversions run the copy the pass set
    // names: AVX2 with the classes whose kernels use AVX2, the baseline copy
    // with the narrower ones, whatever the processor itself has. Either copy
    // gives the same bits.
    const K kernelClass = GetParam();
    // AVXFMA counts as narrow here: it fuses, but it does not use AVX2.
    const bool wide = kernelClass == K::AVX2FMA || kernelClass == K::AVX512F;
    EXPECT_EQ (vTWK_kernelClassUsesAVX2 (kernelClass), wide);
    EXPECT_EQ (vDSP_getPassSet(), wide ? vDSP_PassSet::avx2 : vDSP_PassSet::baseline);
    // This has to be computed before the switch below, while the class under test is still active.
    const std::vector<float> spectrum = spectrumOfATestSignal();

    ASSERT_TRUE (vTWK_forceKernelClassForTesting (K::SSE41));
    ASSERT_EQ (vDSP_getPassSet(), vDSP_PassSet::baseline);
    EXPECT_EQ (spectrum, spectrumOfATestSignal()) << "against the baseline passes of TWKSSE41";
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (KernelSelectionOfEachClass);

TEST_F (KernelSelection, AProfileBelowAVX2LoadsANarrowClassAndTheBaselinePasses)
{
    const FakeCPU cpu = FakeCPU::atLevel (7, true);
    ScopedFakeCPU scope (cpu);
    // Level 7 with FMA3 selects AVXFMA, so the load has to leave the passes at the baseline even
    // on a machine with AVX2.
    ASSERT_TRUE (vTWK_initialiseAtLoad());
    EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), K::AVXFMA);
    EXPECT_EQ (vDSP_getPassSet(), vDSP_PassSet::baseline);
}
