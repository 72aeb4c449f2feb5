#include "dsp/MeterMessaging.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

namespace
{
/** Marks the extent of one write: `begun` counts up on entry, before the
    writer reads any store, and `ended` on exit, after its last access. */
class WriteInProgress
{
public:
    WriteInProgress (std::atomic<std::uint64_t>& begunCounter, std::atomic<std::uint64_t>& endedCounter) noexcept
        : ended (endedCounter)
    {
        begunCounter.fetch_add (1, std::memory_order_seq_cst);
    }

    ~WriteInProgress() { ended.fetch_add (1, std::memory_order_release); }

    WriteInProgress (const WriteInProgress&) = delete;
    WriteInProgress& operator= (const WriteInProgress&) = delete;

private:
    std::atomic<std::uint64_t>& ended;
};
} // namespace

MeterMessaging::MeterMessaging (int meterCount)
    : enableFlags (static_cast<std::size_t> (std::max (meterCount, 0))),
      numMeters (std::max (meterCount, 0))
{
    stores.reserve (static_cast<std::size_t> (numMeters) * numPositions);

    for (auto& flags : enableFlags)
        for (auto& flag : flags)
            flag.store (0, std::memory_order_relaxed);

    for (int meterId = 0; meterId < numMeters; ++meterId)
        for (int position = 0; position < numPositions; ++position)
            stores.emplace (std::piecewise_construct, std::forward_as_tuple (MeterKey { meterId, position }),
                            std::forward_as_tuple());
}

MeterMessaging::~MeterMessaging()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        active.store (false, std::memory_order_release);
        disabled.store (true, std::memory_order_seq_cst);
    }
    waitForWriters();

    for (auto& flags : enableFlags)
        for (auto& flag : flags)
            flag.store (0, std::memory_order_relaxed);
}

bool MeterMessaging::isInside (int meterId, int position) const noexcept
{
    return meterId >= 0 && meterId < numMeters && position >= 0 && position < numPositions;
}

template <typename P>
AtomicFIFODataStore<P>* MeterMessaging::findWritableStore (int meterId, int position) noexcept
{
    if (disabled.load (std::memory_order_seq_cst))
        return nullptr;
    if (! isInside (meterId, position))
        return nullptr;
    if (enableFlags[static_cast<std::size_t> (meterId)][static_cast<std::size_t> (position)].load (std::memory_order_acquire) == 0)
        return nullptr;
    if (stores.bucket_count() == 0)
        return nullptr;

    const auto found = stores.find (MeterKey { meterId, position });
    if (found == stores.end())
        return nullptr;

    // Sequentially consistent, after the entry count: a registration that
    // replaces this store after the load counts this write and keeps the
    // store until it has ended.
    DataStore* store = found->second.current.load (std::memory_order_seq_cst);
    if (store == nullptr)
        return nullptr;

    // A store of another payload type is registered under this key: drop.
    return dynamic_cast<AtomicFIFODataStore<P>*> (store);
}

template <typename P, typename Fill>
void MeterMessaging::write (int meterId, int position, const Fill& fill) noexcept
{
    const WriteInProgress writing (writesBegun, writesEnded);

    auto* store = findWritableStore<P> (meterId, position);
    if (store == nullptr)
        return;

    P* payload = store->beginWrite();
    if (payload == nullptr)
    {
        overflow.exchange (true, std::memory_order_acq_rel);
        return;
    }

    fill (*payload);
    store->commitWrite();
}

void MeterMessaging::writeValues (int meterId, int position, const double* values, std::uint32_t count) noexcept
{
    write<DataArrayPayload> (meterId, position, [values, count] (DataArrayPayload& payload)
    {
        const std::uint32_t numValues = std::min (count, payload.capacity);
        payload.count = numValues;
        if (numValues > 0)
            std::memcpy (payload.values.data(), values, static_cast<std::size_t> (numValues) * sizeof (double));
    });
}

void MeterMessaging::writeAudioBlock (int meterId, int position, const TWKMultiBuffer<float>& source, std::uint32_t numFrames) noexcept
{
    write<AudioBlockPayload> (meterId, position, [&source, numFrames] (AudioBlockPayload& payload)
    {
        const std::uint32_t numFramesTaken = std::min (numFrames, payload.buffer.length);
        payload.numFrames = numFramesTaken;
        TWKMultiBuffer<float>::copyChannels (source, payload.buffer, numFramesTaken);
    });
}

void MeterMessaging::waitForWriters() const noexcept
{
    // The writes come one after another, so only the one in progress (if
    // any) has begun and not ended.
    const std::uint64_t begun = writesBegun.load (std::memory_order_seq_cst);
    while (writesEnded.load (std::memory_order_acquire) < begun)
        std::this_thread::yield();
}

void MeterMessaging::freeRetiredStores() noexcept
{
    const std::uint64_t ended = writesEnded.load (std::memory_order_acquire);
    retiredStores.erase (std::remove_if (retiredStores.begin(), retiredStores.end(),
                                         [ended] (const RetiredStore& retired) { return retired.writesBegunBefore <= ended; }),
                         retiredStores.end());
}

void MeterMessaging::installStore (const MeterKey& key, Receiver receiver, std::unique_ptr<DataStore> store)
{
    std::lock_guard<std::mutex> lock (mutex);
    retiredStores.reserve (retiredStores.size() + 1); // so that nothing below can throw
    receivers.emplace (key, std::move (receiver));

    // The writer moves to the new store at its next write. A write that
    // already holds the old one began before the count is read here (its
    // entry and its load of the slot both come before this store), so the
    // old store stays alive until that write has ended: the render thread
    // never waits for the audio thread.
    StoreSlot& slot = stores.find (key)->second;
    slot.current.store (store.get(), std::memory_order_seq_cst);
    if (slot.owned != nullptr)
        retiredStores.push_back ({ std::move (slot.owned), writesBegun.load (std::memory_order_seq_cst) });
    slot.owned = std::move (store);
    enableFlags[static_cast<std::size_t> (key.meterId)][static_cast<std::size_t> (key.position)].store (1, std::memory_order_release);
    active.store (true, std::memory_order_release);

    freeRetiredStores();
}

void MeterMessaging::registerValuesReceiver (int meterId, int position, Receiver receiver, std::uint32_t payloadLength)
{
    if (! isInside (meterId, position))
        throw std::out_of_range ("MeterMessaging: meter key out of range");

    auto store = std::make_unique<AtomicFIFODataStore<DataArrayPayload>> (fifoDepth, payloadLength);
    installStore (MeterKey { meterId, position }, std::move (receiver), std::move (store));
}

void MeterMessaging::registerAudioReceiver (int meterId, int position, Receiver receiver, std::uint32_t numChannels, std::uint32_t payloadLength)
{
    if (! isInside (meterId, position))
        throw std::out_of_range ("MeterMessaging: meter key out of range");

    auto store = std::make_unique<AtomicFIFODataStore<AudioBlockPayload>> (fifoDepth, numChannels, payloadLength);
    installStore (MeterKey { meterId, position }, std::move (receiver), std::move (store));
}

void MeterMessaging::dispatch()
{
    std::lock_guard<std::mutex> lock (mutex);
    freeRetiredStores();

    if (! active.load (std::memory_order_acquire))
        return;

    const bool overflowSeen = overflow.load (std::memory_order_acquire);

    for (auto& entry : stores)
    {
        DataStore* store = entry.second.owned.get();
        if (store == nullptr)
            continue;

        const auto keyReceivers = receivers.equal_range (entry.first);
        if (keyReceivers.first == keyReceivers.second)
            continue;

        // Only what was queued when the key was reached: a writer that keeps
        // adding cannot hold the drain here.
        for (std::uint32_t remaining = store->size(); remaining > 0 && ! store->isEmpty(); --remaining)
        {
            // After an overflow only the newest of the queued payloads is
            // delivered. Counting against what was queued, not the live size,
            // keeps a writer that adds during the drain from starving it.
            if (overflowSeen && remaining != 1)
            {
                store->pop();
                continue;
            }

            const MeterData& payload = store->front();
            for (auto receiver = keyReceivers.first; receiver != keyReceivers.second; ++receiver)
                receiver->second (payload);
            store->pop();
        }
    }

    if (overflowSeen)
        overflow.exchange (false, std::memory_order_acq_rel);
}

void MeterMessaging::disconnectAll()
{
    decltype (receivers) released;
    {
        std::lock_guard<std::mutex> lock (mutex);

        for (auto& flags : enableFlags)
            for (auto& flag : flags)
                flag.store (0, std::memory_order_release);

        released.swap (receivers);
        active.store (false, std::memory_order_release);
        disabled.store (true, std::memory_order_seq_cst);
    }
    // Receivers may hold the last share of a visualiser: let them go unlocked.
}

void MeterMessaging::enable() noexcept
{
    disabled.store (false, std::memory_order_seq_cst);
}
