#include "framework/LockFreeAsyncUpdateQueue.h"

namespace juce
{
LockFreeAsyncUpdateQueue::LockFreeAsyncUpdateQueue() : workThread ([this] { triggerAsyncUpdate(); })
{
}

LockFreeAsyncUpdateQueue::~LockFreeAsyncUpdateQueue()
{
    // The work thread may be inside triggerAsyncUpdate on this very object:
    // it finishes and ends first, so that no update is triggered after the
    // pending one is cancelled.
    workThread.stop();
    cancelPendingUpdate();
}

void LockFreeAsyncUpdateQueue::post (const Function& function) noexcept
{
    fifo.push (function);

    if (pending.exchange (true))
        return; // an update is already on its way and will find the item

    workThread.request();
}

void LockFreeAsyncUpdateQueue::handleAsyncUpdate()
{
    // Cleared before draining, so a post landing during the drain is either
    // drained now or triggers one more update: nothing is left behind. An
    // exchange rather than a store, so that it reads the flag the last post
    // set and with it sees every item queued before that post.
    pending.exchange (false);
    fifo.drain (this);
}
} // namespace juce
