#pragma once

#include "framework/LockFreeFunctionFifo.h"
#include "framework/TWKSingleFunctionWorkThread.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace juce
{
/** Carries callables from the audio thread to the message thread. The audio
    thread posts them into a ring of 100 (a full ring drops the item); the
    message thread calls them, oldest first, from handleAsyncUpdate with the
    queue itself. The processor owns one and knows it as
    NXFAudioProcessor::LockFreeAsyncUpdateQueue.

    triggerAsyncUpdate must not run on the audio thread (it posts a message,
    which locks and may allocate), so the queue's own work thread triggers the
    update on the audio thread's behalf. The pending flag lets only the first
    post of an update cycle ask for that: posts made before the message thread
    gets to the update join it. Asking the work thread sets a flag and posts a
    semaphore, so a post neither locks nor waits, whatever the work thread or
    the message thread are doing.

    A callable that throws is skipped past; the ones after it still run.

    Threading: post() on the audio thread (one producer); handleAsyncUpdate()
    on the message thread; construction and destruction on the message thread.
    The constructor starts the work thread; the destructor lets a trigger in
    progress finish and joins the thread before it cancels the update. */
class LockFreeAsyncUpdateQueue : public AsyncUpdater
{
public:
    using Function = std::function<void (LockFreeAsyncUpdateQueue*)>;

    LockFreeAsyncUpdateQueue();
    ~LockFreeAsyncUpdateQueue() override;

    /** Queues function and makes sure an update will run it. Audio thread
        only; neither locks nor waits, and allocates only for a callable too
        large for std::function's inline storage. */
    void post (const Function& function) noexcept;

    /** Clears the pending flag, then calls every queued callable. Called by
        JUCE on the message thread. */
    void handleAsyncUpdate() override;

private:
    LockFreeFunctionFifo<LockFreeAsyncUpdateQueue> fifo;
    std::atomic<bool> pending { false };
    TWKSingleFunctionWorkThread workThread;
};
} // namespace juce
