#include "framework/LockFreeAsyncUpdateQueue.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using Queue = juce::LockFreeAsyncUpdateQueue;

// The audio thread posts while the message thread delivers updates: every item
// arrives once and in order, and no post is left waiting for an update that
// never comes. The poster keeps fewer than 99 items in flight, so the ring
// never drops one.
TEST (LockFreeAsyncUpdateQueueStress, EveryPostIsDeliveredInOrderWhileUpdatesRun)
{
    constexpr int numItems = 20000;
    juce::ScopedJuceInitialiser_GUI juce;
    Queue queue;
    std::atomic<int> delivered { 0 };
    std::atomic<int> misordered { 0 };

    runMessageLoopWhile ([&] {
        for (int value = 0; value < numItems; ++value)
        {
            while (value - delivered.load() > 64)
                std::this_thread::yield();
            queue.post ([value, &delivered, &misordered] (Queue*) {
                if (value != delivered.load())
                    ++misordered;
                delivered.store (value + 1);
            });
        }
        EXPECT_TRUE (waitUntil ([&] { return delivered.load() == numItems; }, 60000)) << delivered.load() << " of " << numItems;
    });

    EXPECT_EQ (misordered.load(), 0);
}

// The audio thread raises a notice again and again while the message thread
// runs updates: whenever it stops, one more handler run sees the last raise,
// however the raises and the taking of the flags interleaved.
TEST (LockFreeAsyncUpdateQueueStress, EveryRaiseIsFollowedByAHandlerRun)
{
    constexpr int numRaises = 20000;
    juce::ScopedJuceInitialiser_GUI juce;
    Queue queue;
    std::atomic<int> published { 0 };
    std::atomic<int> seen { 0 };
    std::atomic<int> numRuns { 0 };
    queue.setNoticeHandler (7, [&] (Queue*) {
        seen.store (published.load());
        ++numRuns;
    });

    runMessageLoopWhile ([&] {
        for (int value = 1; value <= numRaises; ++value)
        {
            published.store (value);
            queue.raise (7);
            if (value % 64 == 0)
                std::this_thread::yield();
        }
        EXPECT_TRUE (waitUntil ([&] { return seen.load() == numRaises; }, 60000)) << seen.load() << " of " << numRaises;
    });

    EXPECT_LE (numRuns.load(), numRaises);
}

// Queues go away right after an audio-thread post, while their work thread may
// still be inside triggerAsyncUpdate on them: destruction must wait for it, and
// a destroyed queue delivers nothing.
TEST (LockFreeAsyncUpdateQueueStress, DestructionWaitsForTheTriggerInProgressAndDeliversNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::atomic<int> delivered { 0 };
    for (int round = 0; round < 200; ++round)
    {
        auto queue = std::make_unique<Queue>();
        std::thread audio ([&] { queue->post ([&delivered] (Queue*) { ++delivered; }); });
        audio.join();
        queue.reset();
    }
    runMessageLoopFor (20);
    EXPECT_EQ (delivered.load(), 0);
}
