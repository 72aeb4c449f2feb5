#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce::NXFHelpers
{
/** A delayed one-shot call: each start runs `function` once, the given
    number of milliseconds later, unless the timer is stopped first. A start
    while running restarts the wait; owners that want the first schedule to
    hold check isTimerRunning first.

    Threading: message thread. */
class AsyncFunction : public Timer
{
public:
    AsyncFunction() = default;
    explicit AsyncFunction (std::function<void()> functionToCall) : function (std::move (functionToCall)) {}

    /** Stops the timer before the function goes, so it can never be called
        on a half-destroyed owner. */
    ~AsyncFunction() override { stopTimer(); }

    /** Stops first, so the function can start the timer again. */
    void timerCallback() override
    {
        stopTimer();
        if (function)
            function();
    }

    std::function<void()> function;
};
} // namespace juce::NXFHelpers
