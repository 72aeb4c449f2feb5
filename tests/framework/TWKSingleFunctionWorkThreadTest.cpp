#include "framework/TWKSingleFunctionWorkThread.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
void waitFor (const std::atomic<bool>& flag)
{
    while (! flag)
        std::this_thread::yield();
}
} // namespace

// However requests and runs interleave, a run starts after every request, on
// the worker's own thread.
TEST (TWKSingleFunctionWorkThread, EveryRequestIsFollowedByARunOnTheWorkersThread)
{
    std::atomic<int> starts { 0 };
    std::atomic<bool> onOtherThread { true };
    const auto requester = std::this_thread::get_id();
    TWKSingleFunctionWorkThread worker ([&] {
        if (std::this_thread::get_id() == requester)
            onOtherThread = false;
        ++starts;
    });

    int lost = 0;
    for (int round = 0; round < 500; ++round)
    {
        const int before = starts.load();
        worker.request();
        if (! waitUntil ([&] { return starts.load() > before; }, 5000))
            ++lost;
    }
    EXPECT_EQ (lost, 0);
    EXPECT_TRUE (onOtherThread);
}

// Requests made while the function runs share one run after it.
TEST (TWKSingleFunctionWorkThread, RequestsDuringARunGiveOneMoreRun)
{
    std::atomic<int> runs { 0 };
    std::atomic<bool> started { false }, release { false };
    TWKSingleFunctionWorkThread worker ([&] {
        if (runs.fetch_add (1) == 0)
        {
            started = true;
            waitFor (release);
        }
    });

    worker.request();
    waitFor (started);
    for (int i = 0; i < 5; ++i)
        worker.request();
    release = true;
    EXPECT_TRUE (waitUntil ([&] { return runs.load() == 2; }, 5000));
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (runs.load(), 2);
}

TEST (TWKSingleFunctionWorkThread, AFailingRunEndsOnlyItself)
{
    std::atomic<int> runs { 0 };
    TWKSingleFunctionWorkThread worker ([&runs] {
        if (runs.fetch_add (1) == 0)
            throw std::runtime_error ("work failed");
    });

    worker.request();
    ASSERT_TRUE (waitUntil ([&] { return runs.load() == 1; }, 5000));
    worker.request();
    EXPECT_TRUE (waitUntil ([&] { return runs.load() == 2; }, 5000));
}

TEST (TWKSingleFunctionWorkThread, StoppingLetsTheRunningFunctionFinish)
{
    std::atomic<bool> started { false }, finished { false };
    std::atomic<int> runs { 0 };
    TWKSingleFunctionWorkThread worker ([&] {
        ++runs;
        started = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        finished = true;
    });
    worker.request();
    waitFor (started);
    worker.request(); // not started when the worker stops: dropped
    worker.stop();
    EXPECT_TRUE (finished);
    worker.request(); // after the end: nothing runs, nothing blocks
    worker.stop();
    EXPECT_LE (runs.load(), 2);
}

// A posted function runs once on the worker's thread, and post() returns
// before it has run.
TEST (TWKSingleFunctionWorkThread, APostedFunctionRunsOnceOnTheWorkersThreadAfterPostReturns)
{
    TWKSingleFunctionWorkThread worker;
    std::atomic<bool> release { false }, onOtherThread { false };
    std::atomic<int> runs { 0 };
    const auto poster = std::this_thread::get_id();

    worker.post ([&] {
        waitFor (release);
        onOtherThread = std::this_thread::get_id() != poster;
        ++runs;
    });
    EXPECT_EQ (runs.load(), 0); // post() did not wait for the run
    release = true;
    ASSERT_TRUE (waitUntil ([&] { return runs.load() == 1; }, 5000));
    EXPECT_TRUE (onOtherThread);
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (runs.load(), 1);
}

// While a posted function has not run yet (the worker is still busy with its
// own function), a second post waits for it instead of replacing it: every
// posted function runs, in order.
TEST (TWKSingleFunctionWorkThread, APostWaitsForTheEarlierPostedFunctionAndLosesNothing)
{
    std::atomic<bool> ownStarted { false }, release { false }, secondPostReturned { false };
    TWKSingleFunctionWorkThread worker ([&] {
        ownStarted = true;
        waitFor (release);
    });
    std::vector<int> order;

    worker.request();
    waitFor (ownStarted);
    worker.post ([&] { order.push_back (1); });
    std::thread secondPoster ([&] {
        worker.post ([&] { order.push_back (2); });
        secondPostReturned = true;
    });
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (secondPostReturned);
    release = true;
    secondPoster.join();
    worker.post ([] {}); // returns once the second has run
    EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
}

// A posted function that throws ends only itself. Stopping the thread while a
// posted function waits unstarted and another poster waits behind it releases
// that poster without running anything more, and a post after the end does
// nothing.
TEST (TWKSingleFunctionWorkThread, PostsSurviveAFailureAndEndWithTheThread)
{
    std::atomic<bool> ownStarted { false }, release { false };
    TWKSingleFunctionWorkThread worker ([&] {
        ownStarted = true;
        waitFor (release);
    });
    std::atomic<int> runs { 0 };
    worker.post ([&] {
        ++runs;
        throw std::runtime_error ("work failed");
    });
    worker.post ([&] { ++runs; });
    EXPECT_TRUE (waitUntil ([&] { return runs.load() == 2; }, 5000));

    worker.request();
    waitFor (ownStarted);
    worker.post ([&] { runs += 10; }); // waits behind the worker's own run
    std::thread poster ([&] { worker.post ([&] { runs += 100; }); });
    std::thread releaser ([&] {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        release = true;
    });
    worker.stop();
    poster.join();
    releaser.join();
    worker.post ([&] { runs += 1000; });
    EXPECT_LT (runs.load(), 100);
}
