#pragma once

#include "framework/LockFreeFunctionFifo.h"
#include "framework/TWKSingleFunctionWorkThread.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace juce
{
/** Carries news from the audio thread to the message thread. The processor
    owns one and knows it as NXFAudioProcessor::LockFreeAsyncUpdateQueue.

    Two ways in, because nothing the audio thread hands over may be lost:

    - A notice says only "something changed" (MIDI moved parameters, MIDI
      learn left a mapping in the processor's mailbox). Each kind is one bit:
      raising it is one atomic or, however often it happens before the
      message thread gets there, and the update runs the kind's handler once.
      No callable is made or copied on the audio thread, and no number of
      raises can fill anything.
    - post() queues a callable into a ring of 100 (at most 99 wait). A full
      ring refuses the callable and says so: the caller still holds whatever
      it carries and offers it again later, after the update that empties
      the ring.

    triggerAsyncUpdate must not run on the audio thread (it posts a message,
    which locks and may allocate), so the queue's own work thread triggers the
    update on the audio thread's behalf. The pending flag lets only the first
    raise or post of an update cycle ask for that: later ones before the
    message thread gets to the update join it. Asking the work thread sets a
    flag and posts a semaphore, so neither raising nor posting locks or
    waits, whatever the work thread or the message thread are doing.

    The update runs the raised notices' handlers in kind order, then the
    queued callables, oldest first, each with the queue itself. A handler or
    callable that throws is skipped past; the ones after it still run.

    Threading: raise() and post() on the audio thread (one producer);
    setNoticeHandler() on the message thread before the kind is first raised;
    handleAsyncUpdate() on the message thread; construction and destruction
    on the message thread. The constructor starts the work thread; the
    destructor lets a trigger in progress finish and joins the thread before
    it cancels the update. */
class LockFreeAsyncUpdateQueue : public AsyncUpdater
{
public:
    using Function = std::function<void (LockFreeAsyncUpdateQueue*)>;

    /** Kinds of notice are 0 .. numNoticeKinds - 1. */
    static constexpr int numNoticeKinds = 32;

    LockFreeAsyncUpdateQueue();
    ~LockFreeAsyncUpdateQueue() override;

    /** What the update runs, once, after kind was raised; replaces an earlier
        handler. Message thread, before the audio thread first raises kind.
        Allocates. A kind outside 0 .. numNoticeKinds - 1 is ignored. */
    void setNoticeHandler (int kind, Function handler);

    /** Makes sure an update runs kind's handler after this call. Audio
        thread; wait-free, allocates nothing, and never fails. A kind outside
        0 .. numNoticeKinds - 1 is ignored. */
    void raise (int kind) noexcept;

    /** Queues function and makes sure an update will run it; true when it
        was queued. False when the ring is full: nothing was queued, and the
        update already on its way empties the ring. Audio thread only; neither
        locks nor waits, and allocates only for a callable too large for
        std::function's inline storage. */
    bool post (const Function& function) noexcept;

    /** Clears the pending flag, then runs the handlers of the raised notices
        and every queued callable. Called by JUCE on the message thread. */
    void handleAsyncUpdate() override;

private:
    /** Lets the first raise or post of an update cycle ask for the update. */
    void makeSureAnUpdateComes() noexcept;

    LockFreeFunctionFifo<LockFreeAsyncUpdateQueue> fifo;
    std::array<Function, numNoticeKinds> noticeHandlers;
    std::atomic<std::uint32_t> raisedNotices { 0 }; // bit k: kind k raised since the last update took it
    std::atomic<bool> pending { false };
    TWKSingleFunctionWorkThread workThread;
};
} // namespace juce
