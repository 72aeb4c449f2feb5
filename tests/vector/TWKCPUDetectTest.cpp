/*
 * Feeds simulated cpuid leaves and XCR0 values to the instruction-set detection and checks the
 * level from 0 to 9 that comes out. detectLevel takes a fake as its argument, while
 * instrset_detect and the feature queries use the one that ScopedFakeCPU puts in place. The fake
 * counts its cpuid and xgetbv calls, which is how the tests tell a cached answer from a new one
 * and check that xgetbv is held back. One test has no fake and runs on the real processor.
 */
#include "vector/TWKCPUDetect.h"

#include "tests/support/FakeCPU.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// The ECX masks for FMA3, POPCNT, OSXSAVE and AVX, and the EDX mask for CMOV, belong to leaf 1.
constexpr std::uint32_t kFMA3Ecx = 1u << 12;
constexpr std::uint32_t kPopcntEcx = 1u << 23;
constexpr std::uint32_t kOSXSAVEEcx = 1u << 27;
constexpr std::uint32_t kAVXEcx = 1u << 28;
constexpr std::uint32_t kCMOVEdx = 1u << 15;
// This bit is in EBX of leaf 7. FMA4 below has the same bit number but lives in ECX of leaf
// 0x80000001, as does XOP, so the masks are not interchangeable.
constexpr std::uint32_t kAVX512FEbx = 1u << 16;
constexpr std::uint32_t kFMA4Ecx = 1u << 16;
constexpr std::uint32_t kXOPEcx = 1u << 11;

// A case starts from an intact profile of baseLevel, spoils one thing through change, and names
// the level that remains.
struct ProfileCase
{
    std::string name;
    int baseLevel;
    std::function<void (FakeCPU&)> change;
    int expectedLevel;
};

std::string describeProfile (const ProfileCase& c) { return c.name + " (from a level-" + std::to_string (c.baseLevel) + " profile)"; }
} // namespace

TEST (TWKCPUDetect, EveryCleanProfileDetectsAsItsOwnLevelWithOrWithoutFMA3)
{
    for (int level = 0; level <= 9; ++level)
        for (bool fma3 : { false, true })
            EXPECT_EQ (TWKCPUDetect::detectLevel (FakeCPU::atLevel (level, fma3)), level) << "level " << level << (fma3 ? " with" : " without") << " FMA3";
}

TEST (TWKCPUDetect, MissingFeaturesOrOperatingSystemSupportLowerTheLevel)
{
    // Levels build on one another, so losing a feature drops the result to just below the level
    // that needs it. In XCR0, bits 0 and 1 are x87 and SSE state, bit 2 is AVX, and bits 5 to 7
    // are opmask and the two ZMM parts. So 0x3 rules out AVX, 0x7 rules out AVX-512, and 0x67
    // lacks only bit 7. A highest leaf of 6 hides leaf 7 and stops at level 7.
    const ProfileCase cases[] = {
        { "no CMOV among the baseline features", 9, [] (FakeCPU& c) { c.leaf (1).edx &= ~kCMOVEdx; }, 0 },
        { "SSE4.2 without POPCNT", 6, [] (FakeCPU& c) { c.leaf (1).ecx &= ~kPopcntEcx; }, 5 },
        { "AVX without OSXSAVE", 7, [] (FakeCPU& c) { c.leaf (1).ecx &= ~kOSXSAVEEcx; }, 6 },
        { "XCR0 without AVX state", 7, [] (FakeCPU& c) { c.xcr0 = 0x3; }, 6 },
        { "AVX state enabled but no AVX flag", 7, [] (FakeCPU& c) { c.leaf (1).ecx &= ~kAVXEcx; }, 6 },
        { "AVX-512 state without the AVX-512F flag", 9, [] (FakeCPU& c) { c.leaf (7).ebx &= ~kAVX512FEbx; }, 8 },
        { "AVX-512F with XCR0 lacking opmask and ZMM state", 9, [] (FakeCPU& c) { c.xcr0 = 0x7; }, 8 },
        { "AVX-512F with XCR0 lacking only high-ZMM state", 9, [] (FakeCPU& c) { c.xcr0 = 0x67; }, 8 },
        { "AVX-512F but leaf 0xD cannot save opmask and ZMM", 9, [] (FakeCPU& c) { c.leaf (0xD).eax = 0x7; }, 8 },
        { "highest standard leaf below 7", 9, [] (FakeCPU& c) { c.leaf (0).eax = 6; }, 7 },
        { "highest standard leaf below 0xD", 9, [] (FakeCPU& c) { c.leaf (0).eax = 0xC; }, 8 },
    };
    for (const ProfileCase& c : cases)
    {
        // Each case edits its own fake, so one change cannot leak into the next.
        FakeCPU cpu = FakeCPU::atLevel (c.baseLevel, true);
        c.change (cpu);
        EXPECT_EQ (TWKCPUDetect::detectLevel (cpu), c.expectedLevel) << describeProfile (c);
    }
}

TEST (TWKCPUDetect, XgetbvRunsOnlyWhenTheOperatingSystemReportsXsave)
{
    FakeCPU withoutOsxsave = FakeCPU::atLevel (7, true);
    // On real hardware xgetbv raises an invalid-opcode fault unless the operating system has
    // enabled it, so this flag must be tested first.
    withoutOsxsave.leaf (1).ecx &= ~kOSXSAVEEcx;
    TWKCPUDetect::detectLevel (withoutOsxsave);
    EXPECT_EQ (withoutOsxsave.numXgetbvCalls, 0);

    const FakeCPU withOsxsave = FakeCPU::atLevel (7, true);
    TWKCPUDetect::detectLevel (withOsxsave);
    EXPECT_EQ (withOsxsave.numXgetbvCalls, 1);
}

TEST (TWKCPUDetect, SecondDetectionAnswersFromTheCacheWithoutCpuid)
{
    const FakeCPU cpu = FakeCPU::atLevel (8, true);
    ScopedFakeCPU scope (cpu);
    EXPECT_EQ (TWKCPUDetect::instrset_detect(), 8);
    // The exact number of calls is left open. It only has to be above zero and must not grow on
    // the second detection.
    const int cpuidCallsAfterFirst = cpu.numCpuidCalls;
    EXPECT_GT (cpuidCallsAfterFirst, 0);
    EXPECT_EQ (TWKCPUDetect::instrset_detect(), 8);
    EXPECT_EQ (cpu.numCpuidCalls, cpuidCallsAfterFirst);
}

TEST (TWKCPUDetect, FeatureQueriesAreZeroBelowLevel7WithoutCpuid)
{
    FakeCPU cpu = FakeCPU::atLevel (6, true);
    // Both bits are set on purpose: the zeros below must come from the level being under 7 and not
    // from missing flags.
    cpu.leaf (0x80000001u).ecx = kFMA4Ecx | kXOPEcx;
    ScopedFakeCPU scope (cpu);
    // Detecting first fills the cache, so a query has no reason to run cpuid just to learn the
    // level.
    TWKCPUDetect::instrset_detect();
    const int cpuidCallsAfterDetection = cpu.numCpuidCalls;
    EXPECT_EQ (TWKCPUDetect::hasFMA3(), 0);
    EXPECT_EQ (TWKCPUDetect::hasFMA4(), 0);
    EXPECT_EQ (TWKCPUDetect::hasXOP(), 0);
    EXPECT_EQ (cpu.numCpuidCalls, cpuidCallsAfterDetection);
}

TEST (TWKCPUDetect, FeatureQueriesReadTheirBitsFromLevel7UpOneCpuidEach)
{
    FakeCPU cpu = FakeCPU::atLevel (7, true);
    cpu.leaf (0x80000001u).ecx = kXOPEcx;
    ScopedFakeCPU scope (cpu);
    TWKCPUDetect::instrset_detect();
    const int before = cpu.numCpuidCalls;
    EXPECT_EQ (TWKCPUDetect::hasFMA3(), 1);
    EXPECT_EQ (TWKCPUDetect::hasFMA4(), 0);
    EXPECT_EQ (TWKCPUDetect::hasXOP(), 1);
    // The level comes from the cache, leaving one cpuid call for each of the three queries.
    EXPECT_EQ (cpu.numCpuidCalls, before + 3);

    // The fake changes after detection and the answers follow, so only the level is cached, not
    // the feature bits.
    cpu.leaf (1).ecx &= ~kFMA3Ecx;
    cpu.leaf (0x80000001u).ecx = kFMA4Ecx;
    EXPECT_EQ (TWKCPUDetect::hasFMA3(), 0);
    EXPECT_EQ (TWKCPUDetect::hasFMA4(), 1);
    EXPECT_EQ (TWKCPUDetect::hasXOP(), 0);
}

TEST (TWKCPUDetect, ThisProcessorDetectsAtLeastSse2AndStably)
{
    const int level = TWKCPUDetect::instrset_detect();
    EXPECT_GE (level, 2) << "every x86-64 processor has SSE2";
    EXPECT_LE (level, 9);
    EXPECT_EQ (TWKCPUDetect::instrset_detect(), level);
}

TEST (TWKCPUDetect, LevelsHaveShortNames)
{
    EXPECT_STREQ (TWKCPUDetect::levelName (5), "SSE4.1");
    EXPECT_STREQ (TWKCPUDetect::levelName (9), "AVX-512F");
    // Ten is one past the highest level and gets a fallback name.
    EXPECT_STREQ (TWKCPUDetect::levelName (10), "unknown");
}
