#include "framework/LockFreeAsyncUpdateQueue.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
using Queue = juce::LockFreeAsyncUpdateQueue;

/** Counts the updates the message thread delivers. */
struct CountingQueue : Queue
{
    void handleAsyncUpdate() override
    {
        ++numUpdates;
        Queue::handleAsyncUpdate();
    }

    std::atomic<int> numUpdates { 0 };
};

/** The message loop runs on the test's thread; the script, on a thread of its
    own, plays the audio thread that posts. */
class LockFreeAsyncUpdateQueueTest : public ::testing::Test
{
protected:
    Queue::Function record (int value)
    {
        return [this, value] (Queue* from) {
            const bool rightPlace = from == &queue && juce::MessageManager::getInstance()->isThisTheMessageThread();
            std::lock_guard<std::mutex> lock (mutex);
            calls.push_back (rightPlace ? value : -1);
        };
    }

    std::vector<int> recorded()
    {
        std::lock_guard<std::mutex> lock (mutex);
        return calls;
    }

    bool waitForCalls (std::size_t count)
    {
        return waitUntil ([this, count] { return recorded().size() >= count; });
    }

    /** Keeps the message thread busy until the returned flag is set, so that
        posts made meanwhile all fall into one message-thread cycle. */
    std::shared_ptr<std::atomic<bool>> holdMessageThread()
    {
        auto release = std::make_shared<std::atomic<bool>> (false);
        auto holding = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([release, holding] {
            *holding = true;
            waitUntil ([&] { return release->load(); });
        });
        waitUntil ([&] { return holding->load(); });
        return release;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    CountingQueue queue;
    std::mutex mutex;
    std::vector<int> calls;
};

std::vector<int> range (int first, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back (first + i);
    return values;
}
} // namespace

TEST_F (LockFreeAsyncUpdateQueueTest, FiftyPostsInOneCycleGiveOneUpdateThatRunsThemAllInOrder)
{
    runMessageLoopWhile ([this] {
        auto release = holdMessageThread();
        for (int i = 0; i < 50; ++i)
            queue.post (record (i));
        EXPECT_TRUE (recorded().empty()) << "nothing runs before the message thread gets to it";
        *release = true;

        ASSERT_TRUE (waitForCalls (50));
        std::this_thread::sleep_for (std::chrono::milliseconds (50)); // room for a second update, which must not come
        EXPECT_EQ (queue.numUpdates.load(), 1);
        EXPECT_EQ (recorded(), range (0, 50));

        // The next cycle needs, and gets, an update of its own.
        queue.post (record (50));
        ASSERT_TRUE (waitForCalls (51));
        EXPECT_EQ (queue.numUpdates.load(), 2);
        EXPECT_EQ (recorded().back(), 50);
    });
}

TEST_F (LockFreeAsyncUpdateQueueTest, AThrowingItemNeitherStopsTheUpdateNorLaterCycles)
{
    queue.setNoticeHandler (0, [] (Queue*) { throw std::runtime_error ("notice failed"); });
    queue.setNoticeHandler (1, record (100));
    runMessageLoopWhile ([this] {
        auto release = holdMessageThread();
        queue.raise (0);
        queue.raise (1);
        queue.post (record (1));
        queue.post ([] (Queue*) { throw std::runtime_error ("item failed"); });
        queue.post (record (2));
        *release = true;
        ASSERT_TRUE (waitForCalls (3));
        EXPECT_EQ (recorded(), (std::vector<int> { 100, 1, 2 }));

        queue.post (record (3));
        ASSERT_TRUE (waitForCalls (4));
        EXPECT_EQ (recorded().back(), 3);
        EXPECT_EQ (queue.numUpdates.load(), 2);
    });
}

// While the message thread stands still the ring fills; what the audio thread
// hands over meanwhile is still not lost. A notice, raised however often,
// runs its handler once, before the queued items; a post into the full ring
// is refused with false and arrives when offered again after the update.
TEST_F (LockFreeAsyncUpdateQueueTest, AFullRingLosesNothingTheAudioThreadHandsOver)
{
    queue.setNoticeHandler (0, record (-100));
    queue.setNoticeHandler (5, record (-105));
    queue.setNoticeHandler (Queue::numNoticeKinds, record (-1000)); // no such kind: ignored
    runMessageLoopWhile ([this] {
        auto release = holdMessageThread();
        for (int i = 0; i < 99; ++i)
            EXPECT_TRUE (queue.post (record (i))) << i;
        EXPECT_FALSE (queue.post (record (99))) << "the ring holds 99";
        for (int i = 0; i < 500; ++i)
            queue.raise (5);
        queue.raise (0);
        queue.raise (Queue::numNoticeKinds);
        queue.raise (-1);
        *release = true;

        ASSERT_TRUE (waitForCalls (101));
        std::vector<int> expected { -100, -105 };
        for (int value : range (0, 99))
            expected.push_back (value);
        std::this_thread::sleep_for (std::chrono::milliseconds (50)); // room for more, which must not come
        EXPECT_EQ (recorded(), expected);
        EXPECT_EQ (queue.numUpdates.load(), 1);

        EXPECT_TRUE (queue.post (record (99)));
        ASSERT_TRUE (waitForCalls (102));
        EXPECT_EQ (recorded().back(), 99);
    });
}
