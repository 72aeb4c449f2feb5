#include "framework/LockFreeFunctionFifo.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
/** Stands in for the editor or the processor: records what the callables did. */
struct Consumer
{
    std::vector<int> calls;
};

using Fifo = LockFreeFunctionFifo<Consumer>;

Fifo::Function record (int value)
{
    return [value] (Consumer* consumer) { consumer->calls.push_back (value); };
}

std::vector<int> consecutiveValues (int first, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back (first + i);
    return values;
}

/** A callable that can be told to refuse being copied. */
struct CopyRefusing
{
    explicit CopyRefusing (bool& refuse) : refuseCopies (refuse) {}
    CopyRefusing (const CopyRefusing& other) : refuseCopies (other.refuseCopies)
    {
        if (refuseCopies)
            throw std::bad_alloc();
    }
    void operator() (Consumer* consumer) const { consumer->calls.push_back (-1); }

    bool& refuseCopies;
};
} // namespace

TEST (LockFreeFunctionFifo, HoldsNinetyNineItemsAndDropsTheHundredth)
{
    Fifo fifo;
    Consumer consumer;

    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE (fifo.push (record (i))) << "push " << i;
    EXPECT_FALSE (fifo.push (record (99)));

    const auto result = fifo.drain (&consumer);
    EXPECT_EQ (consumer.calls, consecutiveValues (0, 99));
    EXPECT_EQ (result.numCalled, 99);
    EXPECT_EQ (result.numFailed, 0);

    // Emptied, it takes 99 more; both indexes have wrapped past the end.
    consumer.calls.clear();
    for (int i = 100; i < 199; ++i)
        ASSERT_TRUE (fifo.push (record (i))) << "push " << i;
    EXPECT_FALSE (fifo.push (record (199)));
    fifo.drain (&consumer);
    EXPECT_EQ (consumer.calls, consecutiveValues (100, 99));
}

TEST (LockFreeFunctionFifo, DrainsInPushOrderAcrossTheWrapIncludingItemsPushedMeanwhile)
{
    Fifo fifo;
    Consumer consumer;

    // Chunks of 7 walk both indexes around the ring several times.
    int next = 0;
    for (int chunk = 0; chunk < 60; ++chunk)
    {
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE (fifo.push (record (next++)));
        fifo.drain (&consumer);
    }
    EXPECT_EQ (consumer.calls, consecutiveValues (0, next));

    // An item pushed by a drained callable runs in the same drain.
    consumer.calls.clear();
    fifo.push ([&fifo] (Consumer* c) {
        c->calls.push_back (1);
        fifo.push (record (2));
    });
    fifo.drain (&consumer);
    EXPECT_EQ (consumer.calls, (std::vector<int> { 1, 2 }));
}

TEST (LockFreeFunctionFifo, AThrowingItemIsSkippedAndTheItemsAfterItStillRun)
{
    Fifo fifo;
    Consumer consumer;
    int throws = 0;

    fifo.push (record (1));
    fifo.push ([&throws] (Consumer*) {
        ++throws;
        throw std::runtime_error ("item failed");
    });
    fifo.push (Fifo::Function()); // an empty slot is skipped, not called
    fifo.push (record (2));
    fifo.push (record (3));

    const auto first = fifo.drain (&consumer);
    EXPECT_EQ (consumer.calls, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (first.numCalled, 4);
    EXPECT_EQ (first.numFailed, 1);

    // The failed item is behind the ring's read position: it never runs again.
    fifo.push (record (4));
    const auto second = fifo.drain (&consumer);
    EXPECT_EQ (consumer.calls, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (throws, 1);
    EXPECT_EQ (second.numFailed, 0);
}

TEST (LockFreeFunctionFifo, ACallableThatCannotBeCopiedIsDroppedWithFalse)
{
    Fifo fifo;
    Consumer consumer;
    bool refuse = false;
    const Fifo::Function refusing = CopyRefusing (refuse);

    refuse = true;
    EXPECT_FALSE (fifo.push (refusing));
    EXPECT_TRUE (fifo.push (record (7)));
    fifo.drain (&consumer);
    EXPECT_EQ (consumer.calls, (std::vector<int> { 7 }));
}

TEST (LockFreeFunctionFifo, DrainedCallablesKeepTheirCapturesUntilTheProducerReusesTheSlot)
{
    Fifo fifo;
    Consumer consumer;
    auto payload = std::make_shared<int> (5);
    const std::weak_ptr<int> watch = payload;

    fifo.push ([payload] (Consumer* c) { c->calls.push_back (*payload); });
    payload.reset();
    fifo.drain (&consumer);
    EXPECT_FALSE (watch.expired()) << "the consumer must not free what the producer allocated";

    // Walk the write position round to the first slot again.
    for (int i = 0; i < 99; ++i)
        fifo.push (record (i));
    EXPECT_FALSE (watch.expired());
    fifo.drain (&consumer);
    fifo.push (record (99));
    EXPECT_TRUE (watch.expired());
}

TEST (LockFreeFunctionFifo, AGatedRingAcceptsItemsOnlyWhileItsConsumerKeepsItOpen)
{
    Fifo ungated;
    EXPECT_FALSE (ungated.isGated());
    EXPECT_TRUE (ungated.acceptsPushes());

    Fifo gated (FifoGating::gated);
    Consumer firstEditor, secondEditor;
    EXPECT_TRUE (gated.isGated());
    EXPECT_FALSE (gated.acceptsPushes()) << "nothing may pile up before an editor exists";

    gated.openAndDrain (&firstEditor);
    EXPECT_TRUE (gated.isOpen());
    ASSERT_TRUE (gated.acceptsPushes());
    gated.push (record (1));

    // The editor goes away with an item still queued; the next editor runs it.
    gated.close();
    EXPECT_FALSE (gated.acceptsPushes());
    gated.openAndDrain (&secondEditor);
    EXPECT_TRUE (firstEditor.calls.empty());
    EXPECT_EQ (secondEditor.calls, (std::vector<int> { 1 }));
    EXPECT_TRUE (gated.acceptsPushes());
}
