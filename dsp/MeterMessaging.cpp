#include "dsp/MeterMessaging.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

namespace
{
/** Counts a write as in progress for its whole extent. The increment comes
    before the writer reads `disabled`; with both sides sequentially
    consistent, either the writer sees `disabled` or the reader sees the
    count and waits. */
class WriteInProgress
{
public:
    explicit WriteInProgress (std::atomic<int>& counter) noexcept
        : count (counter)
    {
        count.fetch_add (1, std::memory_order_seq_cst);
    }

    ~WriteInProgress() { count.fetch_sub (1, std::memory_order_release); }

    WriteInProgress (const WriteInProgress&) = delete;
    WriteInProgress& operator= (const WriteInProgress&) = delete;

private:
    std::atomic<int>& count;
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
            stores.emplace (MeterKey { meterId, position }, nullptr);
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
    if (found == stores.end() || found->second == nullptr)
        return nullptr;

    // A store of another payload type is registered under this key: drop.
    return dynamic_cast<AtomicFIFODataStore<P>*> (found->second.get());
}

template <typename P, typename Fill>
void MeterMessaging::write (int meterId, int position, const Fill& fill) noexcept
{
    const WriteInProgress writing (writersInProgress);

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
    while (writersInProgress.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

void MeterMessaging::installStore (const MeterKey& key, Receiver receiver, std::unique_ptr<DataStore> store)
{
    std::unique_ptr<DataStore> replaced;
    {
        std::lock_guard<std::mutex> lock (mutex);
        receivers.emplace (key, std::move (receiver));

        // Keep the writer out of the old store while it is swapped: raise
        // `disabled`, then wait until no write that began before is left.
        const bool wasDisabled = disabled.exchange (true, std::memory_order_seq_cst);
        waitForWriters();

        auto& slot = stores.find (key)->second;
        replaced = std::exchange (slot, std::move (store));
        enableFlags[static_cast<std::size_t> (key.meterId)][static_cast<std::size_t> (key.position)].store (1, std::memory_order_release);

        if (! wasDisabled)
            disabled.store (false, std::memory_order_seq_cst);
        active.store (true, std::memory_order_release);
    }
    // The old store and its queued payloads go here, out of the writer's reach.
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

    if (! active.load (std::memory_order_acquire))
        return;

    const bool overflowSeen = overflow.load (std::memory_order_acquire);

    for (auto& entry : stores)
    {
        DataStore* store = entry.second.get();
        if (store == nullptr)
            continue;

        const auto keyReceivers = receivers.equal_range (entry.first);
        if (keyReceivers.first == keyReceivers.second)
            continue;

        // Only what was queued when the key was reached: a writer that keeps
        // adding cannot hold the drain here.
        for (std::uint32_t remaining = store->size(); remaining > 0 && ! store->isEmpty(); --remaining)
        {
            if (overflowSeen && store->size() != 1)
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
