#pragma once

#include <juce_events/juce_events.h>

/** Runs the JUCE message loop of the calling (message) thread for about
    milliseconds, dispatching whatever is posted meanwhile. The project builds
    JUCE without modal loops, so this is the tests' way to let asynchronous
    calls, timers and update triggers run. Needs a live MessageManager (for
    example a juce::ScopedJuceInitialiser_GUI in the test). */
inline void runMessageLoopFor (int milliseconds)
{
    juce::Timer::callAfterDelay (milliseconds, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();
}
