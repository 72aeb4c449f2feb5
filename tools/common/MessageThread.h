#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs work on the message thread and waits for it; on the message thread
    itself it runs at once. For the scripts of tools, tests and benchmarks
    that drive a window from a thread of their own. */
inline void onMessageThread (std::function<void()> work)
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread (
        [] (void* data) -> void* {
            (*static_cast<std::function<void()>*> (data))();
            return nullptr;
        },
        &work);
}
