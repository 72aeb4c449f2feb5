#include "ui/render/AsyncFunction.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using juce::NXFHelpers::AsyncFunction;

TEST (AsyncFunctionTest, StopsBeforeItCallsSoTheFunctionMayStartItAgain)
{
    ensureJuceGui();
    AsyncFunction call;
    int calls = 0;
    call.function = [&]
    {
        ++calls;
        EXPECT_FALSE (call.isTimerRunning());
        if (calls == 1)
            call.startTimer (10000);
    };
    call.startTimer (10000);
    call.timerCallback();
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (call.isTimerRunning()) << "started again from inside the function";

    AsyncFunction empty; // no function: firing does nothing
    empty.startTimer (10000);
    empty.timerCallback();
    EXPECT_FALSE (empty.isTimerRunning());
}

// The one test of the suite that runs JUCE's message loop (it runs once per process).
TEST (AsyncFunctionTest, RunsOnceAfterTheDelayUnlessStoppedFirst)
{
    ensureJuceGui();
    std::atomic<int> fired { 0 }, cancelled { 0 }, destroyed { 0 };
    AsyncFunction once ([&] { ++fired; });
    AsyncFunction stopped ([&] { ++cancelled; });
    auto dropped = std::make_unique<AsyncFunction> ([&] { ++destroyed; });

    runMessageLoopWhile ([&]
    {
        juce::MessageManager::callAsync ([&]
        {
            stopped.startTimer (5);
            stopped.stopTimer();
            dropped->startTimer (5);
            dropped.reset();
            once.startTimer (5);
        });
        EXPECT_TRUE (waitUntil ([&] { return fired.load() == 1; }));
        juce::Thread::sleep (100); // time for a wrong second call or a cancelled one to arrive

        std::atomic<bool> running { true };
        juce::MessageManager::callAsync ([&]
        {
            running = once.isTimerRunning();
            once.startTimer (5); // after it fired it starts again
        });
        EXPECT_TRUE (waitUntil ([&] { return fired.load() == 2; }));
        EXPECT_FALSE (running.load());
    });

    EXPECT_EQ (fired.load(), 2);
    EXPECT_EQ (cancelled.load(), 0);
    EXPECT_EQ (destroyed.load(), 0);
}
} // namespace
