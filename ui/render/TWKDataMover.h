#pragma once

#include <atomic>
#include <cstdint>

/** Hands a widget's state from one writer thread (the message thread) to one
    reader thread (the render thread) without locks, waits or copies on the
    reader's side: a triple buffer.

    The writer fills `staging` and calls push(), which copies it into the
    buffer it owns and swaps that buffer into the passage. The reader calls
    read(), which swaps the passage buffer with its own when the writer has put
    something new there, and returns its own buffer. When the writer pushes
    several times between two reads, the reader sees only the newest state; a
    read with nothing new returns the same buffer as the previous read.

    The passage holds an index and a "fresh" bit in one atomic word, exchanged
    as a whole: a read that falls between a push's exchange and a separate
    store of the flag could otherwise take the new buffer, clear the flag and
    then see the flag set again over the older buffer it had just handed back,
    and show that older state as the newest until the next push.

    The owner pushes an initial state once (from its constructor), so that the
    first read finds data; a read before any push returns a default Data.

    Threading: exactly one writer thread (staging, push) and one reader thread
    (read). push() copy-assigns Data (may allocate, on the writer's thread);
    read() never allocates and never copies. */
template <typename Data>
class TWKDataMover
{
public:
    TWKDataMover() = default;
    TWKDataMover (const TWKDataMover&) = delete;
    TWKDataMover& operator= (const TWKDataMover&) = delete;

    /** Writer: publishes a copy of `staging`. */
    void push()
    {
        buffers[back] = staging;
        const auto previous = middle.exchange (back | freshBit, std::memory_order_acq_rel);
        back = previous & indexMask;
    }

    /** Reader: the newest published Data. The reference stays valid and
        unchanged until this reader's next read(). */
    const Data& read()
    {
        // Only the writer sets the bit and only the reader clears it, so once
        // seen it stays set until the exchange below takes the buffer.
        if ((middle.load (std::memory_order_acquire) & freshBit) != 0)
        {
            const auto taken = middle.exchange (front, std::memory_order_acq_rel);
            front = taken & indexMask;
            current.store (&buffers[front], std::memory_order_relaxed);
        }
        return *current.load (std::memory_order_relaxed);
    }

    /** Writer's working copy: change it, then push(). */
    Data staging {};

private:
    static constexpr std::uint32_t indexMask = 0x3u;
    static constexpr std::uint32_t freshBit = 0x4u;

    Data buffers[3] {};
    std::uint32_t front = 2;                       // reader only
    std::uint32_t back = 0;                        // writer only
    std::atomic<std::uint32_t> middle { 1 };       // index in passage | freshBit when the reader has not taken it
    std::atomic<const Data*> current { &buffers[2] }; // reader only; what the last read returned
};
