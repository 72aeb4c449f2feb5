#include "ui/render/TWKDataMover.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST (TWKDataMoverTest, ReadsTheInitialStateUntilTheNextPushAndOnlyTheNewestOfSeveral)
{
    TWKDataMover<std::string> mover;
    EXPECT_EQ (mover.read(), ""); // nothing pushed yet: a default Data, not a crash

    mover.staging = "initial";
    mover.push();
    EXPECT_EQ (mover.read(), "initial");
    EXPECT_EQ (mover.read(), "initial"); // nothing new: the same state again

    for (const char* state : { "one", "two", "three" })
    {
        mover.staging = state;
        mover.push();
    }
    const auto& newest = mover.read();
    EXPECT_EQ (newest, "three");
    EXPECT_EQ (&mover.read(), &newest); // a read with nothing new neither copies nor moves

    // Pushes between reads alternate buffers without ever handing the reader
    // the buffer the writer fills next.
    for (int round = 0; round < 10; ++round)
    {
        mover.staging = std::to_string (round);
        mover.push();
        const auto& seen = mover.read();
        mover.staging = "overwritten";
        mover.push();
        EXPECT_EQ (seen, std::to_string (round));
        EXPECT_EQ (mover.read(), "overwritten");
    }
}
} // namespace
