#include "framework/TWKSingleFunctionWorkThread.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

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
