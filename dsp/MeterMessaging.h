#pragma once

#include "dsp/AtomicFIFODataStore.h"
#include "dsp/MeterData.h"
#include "dsp/TWKMultiBuffer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

/** The meter hub: the only channel from the audio thread to the visualisers.
    Each (meter id, position) key that has a receiver gets its own lock-free
    single-producer single-consumer store of preallocated payloads; the DSP
    writes blocks into them, and the visualisers' render thread drains them
    once per frame, handing each payload to the key's receivers.

    A full store drops the new block and raises `overflow`; the next drain
    then delivers only the newest payload of every key. Writes for keys
    without a receiver, and all writes while the hub is disabled, are dropped.

    Threading: one writer thread (audio) and one reader thread (render).
    - Writer: writeValues, writeAudioBlock, isActive. Lock-free and wait-free:
      no allocation, no lock, no waiting.
    - Reader: the register functions (allocate), dispatch, disconnectAll,
      enable. Registering never waits for the writer: the new store is
      published at once, and the store it replaces is kept until every write
      that could still be using it has ended (the next drains free it). Only
      destruction waits, for the write in progress if any.
    Writes come one after another (one writer at a time), which the
    bookkeeping of the replaced stores relies on.
    The hub is shared (std::shared_ptr) by the DSP that creates it and by the
    visualiser host, and may outlive the DSP. */
class MeterMessaging
{
public:
    using Receiver = std::function<void (const MeterData&)>;
    using DataArrayPayload = SharedMeterTypes::DataArray<double>;
    using AudioBlockPayload = SharedMeterTypes::TWKAudioBufferMeter<float>;

    static constexpr int numPositions = 20;

    /** numMeters meter ids of numPositions positions each; every key has a
        map entry from here on, so the writer never inserts (allocates). */
    explicit MeterMessaging (int numMeters);
    ~MeterMessaging();

    MeterMessaging (const MeterMessaging&) = delete;
    MeterMessaging& operator= (const MeterMessaging&) = delete;

    // ---- Writer side (audio thread) ---------------------------------------

    /** Queues count values for a DataArray<double> receiver of the key. At
        most the payload's capacity is taken. */
    void writeValues (int meterId, int position, const double* values, std::uint32_t count) noexcept;

    /** Queues numFrames frames of source for a TWKAudioBufferMeter<float>
        receiver of the key, with the channel rule of copyChannels. At most
        the payload buffer's length is taken. */
    void writeAudioBlock (int meterId, int position, const TWKMultiBuffer<float>& source, std::uint32_t numFrames) noexcept;

    /** At least one receiver registered since the last disconnect. */
    bool isActive() const noexcept { return active.load (std::memory_order_acquire); }

    // ---- Reader side (render thread) --------------------------------------

    /** Adds a receiver for the key with a new store of DataArray<double>
        payloads of payloadLength values, replacing (and discarding) the key's
        old store. Allocates; throws std::out_of_range for a key outside the
        hub and std::bad_alloc when memory runs out. */
    void registerValuesReceiver (int meterId, int position, Receiver receiver, std::uint32_t payloadLength);

    /** As registerValuesReceiver, with TWKAudioBufferMeter<float> payloads of
        numChannels channels of payloadLength frames. */
    void registerAudioReceiver (int meterId, int position, Receiver receiver, std::uint32_t numChannels, std::uint32_t payloadLength);

    /** Hands every queued payload of every key with receivers to them, oldest
        first, at most the number queued when the key is reached; after an
        overflow only the newest per key. Exceptions of receivers pass through
        (the lock is released). */
    void dispatch();

    /** Removes all receivers and stops the writers. Stores stay installed
        until their key is registered again. */
    void disconnectAll();

    /** Lets writers write; called once all receivers are registered. */
    void enable() noexcept;

    bool hasOverflowed() const noexcept { return overflow.load (std::memory_order_acquire); }
    bool isDisabled() const noexcept { return disabled.load (std::memory_order_acquire); }
    int getNumMeters() const noexcept { return numMeters; }

private:
    using EnableFlags = std::array<std::atomic<std::uint8_t>, numPositions>;

    /** One key's store: what the writer writes into, and its owner. */
    struct StoreSlot
    {
        std::atomic<DataStore*> current { nullptr }; // read by the writer
        std::unique_ptr<DataStore> owned;            // the reader's ownership of current
    };

    /** A replaced store, kept until the writes begun before it was replaced
        have ended. */
    struct RetiredStore
    {
        std::unique_ptr<DataStore> store;
        std::uint64_t writesBegunBefore = 0;
    };

    bool isInside (int meterId, int position) const noexcept;
    void installStore (const MeterKey& key, Receiver receiver, std::unique_ptr<DataStore> store);

    /** Frees the replaced stores that no write can reach any more. Reader
        thread, under the mutex. */
    void freeRetiredStores() noexcept;

    /** The key's store of payload type P when the writer may write into it
        now, else null. */
    template <typename P>
    AtomicFIFODataStore<P>* findWritableStore (int meterId, int position) noexcept;

    /** The writer's common path: counts the write as in progress, hands the
        next free payload of the key's store of type P to fill and publishes
        it, or raises `overflow` when that store is full. */
    template <typename P, typename Fill>
    void write (int meterId, int position, const Fill& fill) noexcept;

    /** Spins (yielding) until the writes begun so far have ended: at most
        the one in progress. Destruction only. */
    void waitForWriters() const noexcept;

    std::unordered_map<MeterKey, StoreSlot, MeterKeyHash> stores; // every key from construction on
    std::vector<RetiredStore> retiredStores;
    std::unordered_multimap<MeterKey, Receiver, MeterKeyHash> receivers;
    std::vector<EnableFlags> enableFlags;
    int fifoDepth = 46;
    int numMeters = 0;
    std::atomic<bool> overflow { false };
    std::atomic<bool> active { false };
    std::atomic<bool> disabled { true };
    // Writes begun and ended, in the writer's order: a store replaced when
    // `writesBegun` was n is out of reach once `writesEnded` reaches n.
    std::atomic<std::uint64_t> writesBegun { 0 };
    std::atomic<std::uint64_t> writesEnded { 0 };
    std::mutex mutex;
};
