#pragma once

#include "tests/realtime/AudioThreadGuard.h"

#include <gtest/gtest.h>

/** The verdict on a run's audio-thread counts: no lock and no wait, and, where
    this build counts them, no allocation and no free. Call it last in a test:
    a build whose sanitizer owns the allocator skips the rest of the test. */
inline void expectAudioThreadClean (const AudioThreadCounts& total)
{
    EXPECT_EQ (total.numLocks, 0);
    EXPECT_EQ (total.numWaits, 0);
    if (! AudioThreadGuard::countsAllocations())
        GTEST_SKIP() << "this build's sanitizer owns the allocator";
    EXPECT_EQ (total.numAllocations(), 0);
    EXPECT_EQ (total.numDeallocations(), 0);
}
