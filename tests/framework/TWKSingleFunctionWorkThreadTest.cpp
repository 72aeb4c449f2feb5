#include "framework/TWKSingleFunctionWorkThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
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

TEST (TWKSingleFunctionWorkThread, RunsEachFunctionOnItsOwnThreadOneAfterTheOther)
{
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        TWKSingleFunctionWorkThread worker;
        for (int i = 0; i < 20; ++i)
            worker.post ([&, i] {
                std::lock_guard<std::mutex> lock (mutex);
                order.push_back (i);
                threads.push_back (std::this_thread::get_id());
            });
        worker.waitUntilIdle();
    }

    ASSERT_EQ (order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (order[(std::size_t) i], i);
    for (const auto id : threads)
    {
        EXPECT_EQ (id, threads.front());
        EXPECT_NE (id, std::this_thread::get_id());
    }
}

TEST (TWKSingleFunctionWorkThread, PostWaitsUntilTheRunningFunctionHasFinished)
{
    TWKSingleFunctionWorkThread worker;
    std::atomic<bool> started { false }, release { false }, finished { false }, secondPosted { false };

    worker.post ([&] {
        started = true;
        waitFor (release);
        finished = true;
    });
    waitFor (started);

    std::thread poster ([&] {
        worker.post ([] {});
        secondPosted = true;
    });
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    EXPECT_FALSE (secondPosted) << "the hand-over must wait for the worker";

    release = true;
    poster.join();
    EXPECT_TRUE (finished);
}

TEST (TWKSingleFunctionWorkThread, AFailingFunctionEndsOnlyItsOwnRun)
{
    TWKSingleFunctionWorkThread worker;
    std::atomic<bool> ran { false };

    worker.post ([] { throw std::runtime_error ("work failed"); });
    worker.post (std::function<void()>()); // throws std::bad_function_call when run
    worker.post ([&ran] { ran = true; });
    worker.waitUntilIdle();
    EXPECT_TRUE (ran);
}

TEST (TWKSingleFunctionWorkThread, DestructionWaitsForTheRunningFunction)
{
    std::atomic<bool> started { false }, finished { false };
    {
        TWKSingleFunctionWorkThread worker;
        worker.post ([&] {
            started = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (30));
            finished = true;
        });
        waitFor (started);
    }
    EXPECT_TRUE (finished);
}
