/*
 * Checks how resettable objects join, leave and are walked by a TWKResetter. The logging objects
 * share the test's log, so the order of names in it shows which resets ran and when. The
 * TWKAudioBase case reads block size, rate and registration back from the config it was built
 * with.
 */
#include "dsp/TWKAudioBase.h"
#include "dsp/TWKResettable.h"
#include "tests/support/LoggingResettable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST (TWKResettable, ResetWalksObjectsInRegistrationOrderAndThenTheirChildren)
{
    auto resetter = std::make_shared<TWKResetter>();
    std::vector<std::string> log;

    LoggingResettable first (resetter, "first", log);
    LoggingResettable second (resetter, "second", log);
    // Built after second but logged before it: the child hangs on first's own list, so it is
    // reached through first and not by its place in the top-level list.
    LoggingResettable child (first.getChildren(), "child of first", log);
    LoggingResettable third (resetter, "third", log);

    resetter->resetAll();

    EXPECT_EQ (log, (std::vector<std::string> { "first", "child of first", "second", "third" }));
}

TEST (TWKResettable, DestructionRemovesOnlyItsOwnEntryAndKeepsTheOrder)
{
    auto resetter = std::make_shared<TWKResetter>();
    std::vector<std::string> log;

    LoggingResettable first (resetter, "first", log);
    {
        LoggingResettable gone (resetter, "gone", log);
        EXPECT_EQ (resetter->size(), 2u);
    }
    LoggingResettable last (resetter, "last", log);

    resetter->resetAll();

    EXPECT_EQ (log, (std::vector<std::string> { "first", "last" }));
}

TEST (TWKResettable, ObjectsOutlivingTheirResetterOrWithoutOneAreSafe)
{
    std::vector<std::string> log;
    auto resetter = std::make_shared<TWKResetter>();
    auto survivor = std::make_unique<LoggingResettable> (resetter, "survivor", log);
    LoggingResettable unregistered (nullptr, "unregistered", log);

    resetter.reset();
    // This is the unique_ptr's reset, which destroys the object and logs nothing. The call on
    // unregistered below is the object's own reset, hence the single log entry.
    survivor.reset(); // its resetter is gone: nothing to remove itself from

    unregistered.reset();
    EXPECT_EQ (log, (std::vector<std::string> { "unregistered" }));
}

TEST (TWKAudioBase, CarriesBlockSizeAndRateAndJoinsTheConfigsResetter)
{
    auto resetter = std::make_shared<TWKResetter>();
    const TWKAudioConfig config { 512, 44100.0, resetter, 2 };

    TWKAudioBase block (config);

    EXPECT_EQ (block.blockSize, 512u);
    EXPECT_EQ (block.sampleRate, 44100.0);
    ASSERT_EQ (resetter->size(), 1u);
    EXPECT_EQ ((*resetter)[0], &block);
}
