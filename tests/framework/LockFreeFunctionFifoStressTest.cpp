#include "framework/LockFreeFunctionFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int numItems = 30000;

/** The consumer's side: what arrived, and whether it arrived in order. */
struct Receiver
{
    void receive (int value, const std::string& payload)
    {
        if (value != expected || payload.size() != (std::size_t) (value % 64))
            ++misordered;
        expected = value + 1;
        received.store (expected, std::memory_order_release);
    }

    int expected = 0;
    int misordered = 0;
    std::atomic<int> received { 0 };
};

/** Every fourth item carries a capture too large for std::function's inline
    storage, so slots are allocated by the producer and freed when it reuses
    them, while the consumer may be calling its neighbours. */
LockFreeFunctionFifo<Receiver>::Function item (int value)
{
    if (value % 4 == 0)
        return [value, payload = std::string ((std::size_t) (value % 64), 'x')] (Receiver* r) { r->receive (value, payload); };
    return [value] (Receiver* r) { r->receive (value, std::string ((std::size_t) (value % 64), 'x')); };
}
} // namespace

TEST (LockFreeFunctionFifoStress, EveryItemCrossesOnceAndInOrderWhileBothSidesRun)
{
    LockFreeFunctionFifo<Receiver> fifo;
    Receiver receiver;
    int dropped = 0;

    std::thread producer ([&] {
        for (int value = 0; value < numItems;)
        {
            if (fifo.push (item (value)))
                ++value;
            else
            {
                ++dropped;
                std::this_thread::yield();
            }
        }
    });

    while (receiver.received.load (std::memory_order_acquire) < numItems)
        fifo.drain (&receiver);
    producer.join();

    EXPECT_EQ (receiver.received.load(), numItems);
    EXPECT_EQ (receiver.misordered, 0);
    EXPECT_EQ (fifo.drain (&receiver).numCalled, 0);
    RecordProperty ("fullRingRetries", dropped);
}

// The editor's side opens the ring at every drain and now and then goes away
// (closes it); the audio side pushes only while the ring is open. Nothing
// pushed is lost: items left behind by a closed editor run at the next drain.
TEST (LockFreeFunctionFifoStress, AGatedRingLosesNothingWhileItsEditorComesAndGoes)
{
    LockFreeFunctionFifo<Receiver> fifo (FifoGating::gated);
    Receiver receiver;
    std::atomic<int> pushed { 0 };
    std::atomic<bool> producerDone { false };

    std::thread producer ([&] {
        for (int value = 0; value < numItems;)
        {
            if (fifo.acceptsPushes() && fifo.push (item (value)))
                pushed.store (++value, std::memory_order_release);
            else
                std::this_thread::yield();
        }
        producerDone = true;
    });

    for (int round = 0; ! producerDone || receiver.received.load() < pushed.load (std::memory_order_acquire); ++round)
    {
        fifo.openAndDrain (&receiver);
        if (round % 97 == 0)
            fifo.close();
    }
    producer.join();

    EXPECT_EQ (receiver.received.load(), numItems);
    EXPECT_EQ (receiver.misordered, 0);
}
