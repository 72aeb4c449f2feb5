#pragma once

#include <juce_events/juce_events.h>

#include <thread>

namespace juce
{
/** Whether the calling thread is the message thread, asked without a lock so
    the audio thread may ask too: MessageManager::isThisTheMessageThread takes
    a mutex, its getCurrentMessageThread does not. Without a message manager
    (tests, tools), the thread given as fallback counts as the message thread. */
inline bool isMessageThreadWithoutLocking (std::thread::id fallback) noexcept
{
    if (const MessageManager* messageManager = MessageManager::getInstanceWithoutCreating())
        return messageManager->getCurrentMessageThread() == Thread::getCurrentThreadId();
    return std::this_thread::get_id() == fallback;
}
} // namespace juce
