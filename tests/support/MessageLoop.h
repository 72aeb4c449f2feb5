#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>

/** Runs the JUCE message loop of the calling (message) thread for about
    milliseconds, dispatching whatever is posted meanwhile. The project builds
    JUCE without modal loops, so this is the tests' way to let asynchronous
    calls, timers and update triggers run. Needs a live MessageManager (for
    example a juce::ScopedJuceInitialiser_GUI in the test).

    Works once per MessageManager: JUCE ends its dispatch loop for good at the
    first quit message, so a second call returns at once. A test that needs
    several rounds of messages uses runMessageLoopWhile. */
inline void runMessageLoopFor (int milliseconds)
{
    juce::Timer::callAfterDelay (milliseconds, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();
}

/** Runs script on a thread of its own while the calling (message) thread runs
    the JUCE message loop, and stops the loop when the script returns. The
    script plays the other threads (posting, waiting for what the message
    thread did, checking) for as many rounds as it needs. Same once-only rule
    as runMessageLoopFor; the script must not throw. */
template <typename Script>
void runMessageLoopWhile (Script script)
{
    std::thread scriptThread ([&script] {
        script();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });
    juce::MessageManager::getInstance()->runDispatchLoop();
    scriptThread.join();
}

/** Polls done() until it is true or about timeoutMilliseconds have passed;
    returns done(). For a script waiting on work of the message thread. */
template <typename Condition>
bool waitUntil (Condition done, int timeoutMilliseconds = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMilliseconds);
    while (! done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return done();
}
