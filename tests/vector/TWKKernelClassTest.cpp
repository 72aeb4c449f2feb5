/*
 * Checks how a processor level and an FMA choice become a kernel class, and how a class becomes an
 * object. Selection takes two steps: a table names the wanted class, then a second lookup lowers
 * it to the nearest complete one. The enumerators must keep their ascending order, because the
 * tests compare classes with < and <=. The last test alone installs a fake processor; the others
 * depend only on their arguments and on what is built.
 */
#include "vector/TWKKernelClass.h"

#include "tests/support/FakeCPU.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using K = TWKKernelClass;
} // namespace

TEST (TWKKernelClass, SelectionTableMapsEveryLevelAndFmaChoice)
{
    // [level][useFMA]
    const K expected[10][2] = {
        { K::none, K::none },     { K::none, K::none },   { K::none, K::none },      { K::none, K::none },
        { K::none, K::none },     { K::SSE41, K::SSE41 }, { K::SSE41, K::SSE41 },    { K::AVX, K::AVXFMA },
        { K::AVX, K::AVX2FMA },   { K::AVX, K::AVX512F },
    };
    // Below level 5 nothing is selected, at 5 and 6 the FMA choice changes nothing, and from 7 up
    // it decides between AVX and a fused class.
    for (int level = 0; level <= 9; ++level)
        for (int fma = 0; fma <= 1; ++fma)
            EXPECT_EQ (vTWK_selectKernelClass (level, fma != 0), expected[level][fma])
                << "level " << level << (fma ? " with" : " without") << " FMA: got " << vTWK_kernelClassName (vTWK_selectKernelClass (level, fma != 0));

    // Levels outside the table stay defined: 12 gives what 9 gives, and a negative level gives
    // none.
    EXPECT_EQ (vTWK_selectKernelClass (12, true), K::AVX512F) << "levels above 9 select like 9";
    EXPECT_EQ (vTWK_selectKernelClass (-1, true), K::none);
}

TEST (TWKKernelClass, EveryClassHasItsOwnPrintableName)
{
    // A set drops duplicates, so two classes sharing a name would leave fewer than five entries.
    std::set<std::string> names;
    for (K kernelClass : kAllKernelClasses)
        names.insert (vTWK_kernelClassName (kernelClass));
    EXPECT_EQ (names, (std::set<std::string> { "TWKSSE41", "TWKAVX", "TWKAVXFMA", "TWKAVX2FMA", "TWKAVX512F" }));
    EXPECT_STREQ (vTWK_kernelClassName (K::none), "none");
}

TEST (TWKKernelClass, AnIncompleteClassFallsToTheNearestCompleteClassBelowIt)
{
    // SSE41 is the floor: were it incomplete, no class would be left below it to fall to.
    EXPECT_TRUE (vTWK_isKernelClassComplete (K::SSE41));
    EXPECT_EQ (vTWK_selectableKernelClass (K::none), K::none);
    for (K wanted : kAllKernelClasses)
    {
        const K standIn = vTWK_selectableKernelClass (wanted);
        EXPECT_TRUE (vTWK_isKernelClassComplete (standIn)) << vTWK_kernelClassName (wanted);
        EXPECT_LE (standIn, wanted) << vTWK_kernelClassName (wanted);
        for (K between : kAllKernelClasses)
        {
            // The upper bound includes the wanted class, so a complete class must stand in for
            // itself. If AVX2FMA were incomplete and AVXFMA complete, falling to AVX would fail
            // here on AVXFMA.
            if (between > standIn && between <= wanted)
            {
                EXPECT_FALSE (vTWK_isKernelClassComplete (between))
                    << vTWK_kernelClassName (between) << " is complete, yet " << vTWK_kernelClassName (wanted) << " falls to " << vTWK_kernelClassName (standIn);
            }
        }
    }
}

TEST (TWKKernelClass, EveryBuiltClassIsCompleteAndSelectedWhereItRuns)
{
    // A class is built only once every slot runs a kernel of its own, so the
    // selection takes each built class on the processors it serves.
    for (K kernelClass : kAllKernelClasses)
    {
        EXPECT_EQ (vTWK_isKernelClassComplete (kernelClass), vTWK_isKernelClassBuilt (kernelClass)) << vTWK_kernelClassName (kernelClass);
        if (vTWK_isKernelClassBuilt (kernelClass))
        {
            EXPECT_EQ (vTWK_selectableKernelClass (kernelClass), kernelClass) << vTWK_kernelClassName (kernelClass);
        }
    }
    // The loop would also pass if these were neither built nor complete, so they are pinned by
    // name.
    EXPECT_TRUE (vTWK_isKernelClassComplete (K::AVXFMA));
    EXPECT_TRUE (vTWK_isKernelClassComplete (K::AVX2FMA));
    EXPECT_TRUE (vTWK_isKernelClassComplete (K::AVX512F));
}

TEST (TWKKernelClass, CreatedObjectsAreExactlyTheirClassAndUnbuiltClassesGiveNull)
{
    for (K kernelClass : kAllKernelClasses)
    {
        const std::unique_ptr<TWKSIMD> kernel = vTWK_createKernel (kernelClass);
        if (vTWK_isKernelClassBuilt (kernelClass))
        {
            EXPECT_EQ (vTWK_kernelClassOf (kernel.get()), kernelClass) << vTWK_kernelClassName (kernelClass);
        }
        else
        {
            EXPECT_EQ (kernel, nullptr) << vTWK_kernelClassName (kernelClass);
        }
    }
    EXPECT_EQ (vTWK_createKernel (K::none), nullptr);
    EXPECT_EQ (vTWK_kernelClassOf (nullptr), K::none);
}

TEST (TWKKernelClass, WhatAProcessorCanRunFollowsItsLevelAndFma3)
{
    struct Row
    {
        int level;
        bool fma3;
        // The columns are indexed together with kAllKernelClasses and must keep that array's
        // order.
        bool canRun[5];  // SSE41, AVX, AVXFMA, AVX2FMA, AVX512F
    };
    // Level and FMA3 are both needed for the fused classes: level 6 with FMA3 runs SSE41 alone,
    // and level 9 without it stops at AVX.
    const Row rows[] = {
        { 4, true, { false, false, false, false, false } },
        { 6, true, { true, false, false, false, false } },
        { 7, false, { true, true, false, false, false } },
        { 7, true, { true, true, true, false, false } },
        { 8, true, { true, true, true, true, false } },
        { 9, false, { true, true, false, false, false } },
        { 9, true, { true, true, true, true, true } },
    };
    for (const Row& row : rows)
    {
        const FakeCPU cpu = FakeCPU::atLevel (row.level, row.fma3);
        ScopedFakeCPU scope (cpu);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (vTWK_canRunKernelClass (kAllKernelClasses[i]), row.canRun[i])
                << vTWK_kernelClassName (kAllKernelClasses[i]) << " on level " << row.level << (row.fma3 ? " with" : " without") << " FMA3";
    }
}
