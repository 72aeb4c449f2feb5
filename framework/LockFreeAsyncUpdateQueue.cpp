#include "framework/LockFreeAsyncUpdateQueue.h"

#include <utility>

namespace juce
{
namespace
{
bool isNoticeKind (int kind) noexcept
{
    return kind >= 0 && kind < LockFreeAsyncUpdateQueue::numNoticeKinds;
}
} // namespace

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

void LockFreeAsyncUpdateQueue::setNoticeHandler (int kind, Function handler)
{
    if (isNoticeKind (kind))
        noticeHandlers[(std::size_t) kind] = std::move (handler);
}

void LockFreeAsyncUpdateQueue::raise (int kind) noexcept
{
    if (! isNoticeKind (kind))
        return;
    raisedNotices.fetch_or (std::uint32_t { 1 } << kind);
    makeSureAnUpdateComes();
}

bool LockFreeAsyncUpdateQueue::post (const Function& function) noexcept
{
    const bool queued = fifo.push (function);
    // Also when the ring is full: the caller relies on an update to empty it.
    makeSureAnUpdateComes();
    return queued;
}

void LockFreeAsyncUpdateQueue::makeSureAnUpdateComes() noexcept
{
    if (pending.exchange (true))
        return; // an update is already on its way and will find the news

    workThread.request();
}

void LockFreeAsyncUpdateQueue::handleAsyncUpdate()
{
    // Cleared before the news is taken, so a raise or post landing meanwhile
    // is either taken now or triggers one more update: nothing is left
    // behind. An exchange rather than a store, so that it reads the flag the
    // last raise or post set and with it sees everything that came before.
    pending.exchange (false);

    std::uint32_t raised = raisedNotices.exchange (0);
    for (int kind = 0; raised != 0; ++kind, raised >>= 1)
    {
        if ((raised & 1) == 0)
            continue;
        if (const Function& handler = noticeHandlers[(std::size_t) kind])
        {
            try
            {
                handler (this);
            }
            catch (...)
            {
            }
        }
    }

    fifo.drain (this);
}
} // namespace juce
