#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/** Whether the producers of a ring wait for its consumer to open it. */
enum class FifoGating
{
    ungated, // producers always push
    gated    // producers push only while the consumer keeps the ring open
};

/** What one drain did: how many callables it called, and how many of those
    threw (the exception was swallowed and the drain went on). */
struct FifoDrainResult
{
    int numCalled = 0;
    int numFailed = 0;
};

/** A fixed ring of 100 callables from one producer thread to one consumer
    thread. At most 99 are queued; a push into a full ring drops the new item
    and reports false.

    The consumer calls each queued callable with its own object (the editor,
    the processor, the asynchronous queue), oldest first. A called callable
    stays in its slot until the producer overwrites that slot, so whatever it
    captured is freed on the producer's thread, never on the consumer's: the
    audio thread as consumer never frees what the message thread allocated.

    A callable that throws is skipped past: the exception is swallowed, the
    drain moves on to the next item, and the failure is counted in the result.
    Nothing throws out of a drain, whichever thread runs it.

    A gated ring belongs to an editor: the editor opens it at every drain and
    closes it when it goes away, and producers test acceptsPushes() first, so
    nothing piles up for an editor that does not exist. Items still queued when
    the gate closes run at the next editor's first drain.

    Threading: push() on the one producer thread; drain() and openAndDrain() on
    the one consumer thread; close() on the consumer's side; acceptsPushes() on
    any thread. Two producers (or two consumers) may share a ring only when they
    never run at the same time. drain() never allocates or locks; push()
    allocates only when the callable's captures exceed std::function's inline
    storage, and never locks. */
template <typename Consumer>
class LockFreeFunctionFifo
{
public:
    using Function = std::function<void (Consumer*)>;

    static constexpr std::int32_t capacity = 100;

    explicit LockFreeFunctionFifo (FifoGating gating = FifoGating::ungated) : gated (gating == FifoGating::gated), slots (capacity) {}

    LockFreeFunctionFifo (const LockFreeFunctionFifo&) = delete;
    LockFreeFunctionFifo& operator= (const LockFreeFunctionFifo&) = delete;

    /** Queues a copy of function; false (and the ring unchanged) when the ring
        is full or the copy could not be made. Replaces, and so destroys, the
        callable that slot held before. Does not look at the gate. */
    bool push (const Function& function) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        const auto next = advanced (write);
        if (next == readIndex.load (std::memory_order_acquire))
            return false;

        try
        {
            Function copy (function);
            slots[(std::size_t) write].swap (copy);
        }
        catch (...)
        {
            return false;
        }

        writeIndex.store (next, std::memory_order_release);
        return true;
    }

    /** True when a producer may push: the ring is ungated or its consumer has
        opened it. */
    bool acceptsPushes() const noexcept { return ! gated || open.load(); }

    bool isGated() const noexcept { return gated; }
    bool isOpen() const noexcept { return open.load(); }

    /** Stops producers of a gated ring from pushing (the editor's destructor). */
    void close() noexcept { open.store (false); }

    /** Calls every queued callable with consumer, oldest first, including any
        pushed while the drain runs and seen before it ends. */
    FifoDrainResult drain (Consumer* consumer) noexcept
    {
        FifoDrainResult result;
        for (auto read = readIndex.load (std::memory_order_relaxed); read != writeIndex.load (std::memory_order_acquire);)
        {
            if (auto& function = slots[(std::size_t) read])
            {
                ++result.numCalled;
                try
                {
                    function (consumer);
                }
                catch (...)
                {
                    ++result.numFailed;
                }
            }

            read = advanced (read);
            readIndex.store (read, std::memory_order_release);
        }
        return result;
    }

    /** Consumer: forgets every queued callable without calling it (a new
        editor skips what was posted for an earlier one). The callables stay
        in their slots until the producer overwrites them, as after a drain. */
    void discardPending() noexcept
    {
        readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
    }

    /** The editor-side drain: opens a gated ring, then drains it. */
    FifoDrainResult openAndDrain (Consumer* consumer) noexcept
    {
        if (! open.load())
            open.store (true);
        return drain (consumer);
    }

private:
    static constexpr std::int32_t advanced (std::int32_t index) noexcept { return index + 1 == capacity ? 0 : index + 1; }

    const bool gated;
    std::atomic<bool> open { false };
    alignas (64) std::atomic<std::int32_t> readIndex { 0 };  // written by the consumer only
    alignas (64) std::atomic<std::int32_t> writeIndex { 0 }; // written by the producer only
    std::vector<Function> slots;
};
