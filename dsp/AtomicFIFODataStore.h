#pragma once

#include "dsp/MeterData.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

/** The queue of meter payloads of one meter key, as the reading side sees it:
    the oldest payload first. */
class DataStore
{
public:
    virtual ~DataStore() = default;
    virtual bool isEmpty() const noexcept = 0;
    virtual MeterData& front() noexcept = 0;      // the oldest queued payload; not on an empty store
    virtual void pop() noexcept = 0;              // releases the oldest payload
    virtual std::uint32_t size() const noexcept = 0;
};

/** A single-producer single-consumer ring of preallocated payloads of type T.
    One slot always stays empty, so it holds at most capacity - 1 payloads.

    The writer (the audio thread) fills the slot from beginWrite and publishes
    it with commitWrite; the reader (the visualisers' render thread) reads
    front and releases it with pop. Each index is written by one side only,
    published with release order after the payload work it covers and read
    with acquire order. Nothing here allocates, locks or waits after
    construction, which allocates every payload. */
template <typename T>
class AtomicFIFODataStore : public DataStore
{
public:
    /** max (2, fifoDepth) slots, each payload made as T (payloadArguments...). */
    template <typename... PayloadArguments>
    explicit AtomicFIFODataStore (int fifoDepth, const PayloadArguments&... payloadArguments)
        : capacity (std::max (2, fifoDepth))
    {
        items.reserve (static_cast<std::size_t> (capacity));
        for (int i = 0; i < capacity; ++i)
            items.emplace_back (payloadArguments...);
    }

    bool isEmpty() const noexcept override
    {
        return readIndex.load (std::memory_order_relaxed) == writeIndex.load (std::memory_order_acquire);
    }

    T& front() noexcept override { return items[readIndex.load (std::memory_order_relaxed)]; }

    void pop() noexcept override
    {
        const std::uint32_t read = readIndex.load (std::memory_order_relaxed);
        readIndex.store (following (read), std::memory_order_release);
    }

    std::uint32_t size() const noexcept override
    {
        const std::uint32_t read = readIndex.load (std::memory_order_relaxed);
        const std::uint32_t write = writeIndex.load (std::memory_order_acquire);
        if (read == write)
            return 0;
        return write > read ? write - read : write + static_cast<std::uint32_t> (capacity) - read;
    }

    /** Writer side: the slot to fill next, or null when the store is full. */
    T* beginWrite() noexcept
    {
        const std::uint32_t write = writeIndex.load (std::memory_order_relaxed);
        if (following (write) == readIndex.load (std::memory_order_acquire))
            return nullptr;
        return &items[write];
    }

    /** Writer side: publishes the slot handed out by beginWrite. */
    void commitWrite() noexcept
    {
        const std::uint32_t write = writeIndex.load (std::memory_order_relaxed);
        writeIndex.store (following (write), std::memory_order_release);
    }

    const int capacity;
    std::atomic<std::uint32_t> readIndex { 0 };
    std::atomic<std::uint32_t> writeIndex { 0 };
    std::vector<T> items;

private:
    std::uint32_t following (std::uint32_t index) const noexcept
    {
        return index + 1 == static_cast<std::uint32_t> (capacity) ? 0 : index + 1;
    }
};
