#include "dsp/MeterMessaging.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
constexpr std::uint32_t kPayloadLength = 64;

/** Yields until the writer has counted target writes; false if it has not
    within a minute. A loaded machine may leave a new thread unscheduled for
    a long while, so the reader waits for the writes it needs rather than
    assuming they happen within some number of frames. */
bool waitForWrites (const std::atomic<long>& writes, long target)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
    while (writes.load (std::memory_order_relaxed) < target)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}
} // namespace

// The audio-thread writer against a reader that
// drains and keeps replacing the stores it writes into.
TEST (MeterMessagingStress, StoresAreReplacedAndDrainedWhileTheWriterWrites)
{
    MeterMessaging hub (5);
    std::atomic<bool> stop { false };
    std::atomic<int> tornPayloads { 0 };
    std::atomic<long> writes { 0 };
    int delivered = 0;

    const auto checkValues = [&] (const MeterData& data)
    {
        const auto& payload = dynamic_cast<const MeterMessaging::DataArrayPayload&> (data);
        for (std::uint32_t i = 1; i < payload.count; ++i)
            if (payload.values[i] != payload.values[0])
                ++tornPayloads;
        ++delivered;
    };
    const auto checkAudio = [&] (const MeterData& data)
    {
        const auto& payload = dynamic_cast<const MeterMessaging::AudioBlockPayload&> (data);
        for (std::uint32_t c = 0; c < payload.buffer.numChannels; ++c)
            for (std::uint32_t i = 0; i < payload.numFrames; ++i)
                if (payload.buffer[c][i] != payload.buffer[0][0])
                    ++tornPayloads;
        ++delivered;
    };
    const auto registerAll = [&]
    {
        hub.registerValuesReceiver (0, 0, checkValues, kPayloadLength);
        hub.registerValuesReceiver (1, 1, checkValues, kPayloadLength);
        hub.registerAudioReceiver (2, 0, checkAudio, 2, kPayloadLength);
    };

    registerAll();
    hub.enable();

    std::thread audioThread ([&]
    {
        std::vector<double> values (kPayloadLength);
        TWKMultiBuffer<float> block (2);
        block.allocate (kPayloadLength);
        for (std::uint32_t sequence = 1; ! stop.load (std::memory_order_relaxed); ++sequence)
        {
            std::fill (values.begin(), values.end(), static_cast<double> (sequence));
            for (std::uint32_t c = 0; c < 2; ++c)
                std::fill (block[c], block[c] + kPayloadLength, static_cast<float> (sequence % 4096));

            if (hub.isActive())
            {
                hub.writeValues (0, 0, values.data(), kPayloadLength);
                hub.writeValues (1, 1, values.data(), kPayloadLength);
                hub.writeAudioBlock (2, 0, block, kPayloadLength);
                writes.fetch_add (1, std::memory_order_relaxed);
            }
            if (sequence % 8 == 0)
                std::this_thread::yield();
        }
    });

    // Every replacement below should meet a writer that is writing.
    bool writerKeptUp = waitForWrites (writes, 100);

    for (int frame = 0; frame < 3000 && writerKeptUp; ++frame)
    {
        hub.dispatch();
        if (frame % 50 == 49)
        {
            // The sketch host's replacement: detach, register anew, enable.
            hub.disconnectAll();
            registerAll();
            hub.enable();
            writerKeptUp = waitForWrites (writes, writes.load (std::memory_order_relaxed) + 10);
        }
        else if (frame % 17 == 0)
        {
            registerAll(); // replacement of a live hub's stores
        }
        std::this_thread::yield();
    }

    // The last replacement's stores get writes of their own for a final drain.
    writerKeptUp = writerKeptUp && waitForWrites (writes, writes.load (std::memory_order_relaxed) + 10);
    stop.store (true);
    audioThread.join();
    hub.dispatch();

    ASSERT_TRUE (writerKeptUp) << "the writer made no progress for a minute";
    EXPECT_EQ (tornPayloads.load(), 0);
    EXPECT_GT (delivered, 0);
}

// The render thread registers receivers again and again while the audio
// thread writes without ever pausing. Registration publishes the new store at
// once and keeps each replaced store until the writes that could still hold
// it have ended, so it never waits for the writer (which, waiting for a
// moment without a write, could take many frames), no write ever lands in a
// freed store (the sanitizers watch that), and every payload delivered is
// whole.
TEST (MeterMessagingStress, RegistrationsKeepUpWithAWriterThatNeverPauses)
{
    MeterMessaging hub (5);
    std::atomic<bool> stop { false };
    std::atomic<long> writes { 0 };
    long torn = 0;
    long delivered = 0;

    const auto check = [&] (const MeterData& data)
    {
        const auto& payload = dynamic_cast<const MeterMessaging::DataArrayPayload&> (data);
        for (std::uint32_t i = 1; i < payload.count; ++i)
            if (payload.values[i] != payload.values[0])
                ++torn;
        ++delivered;
    };
    hub.registerValuesReceiver (0, 0, check, kPayloadLength);
    hub.enable();

    std::thread audioThread ([&]
    {
        std::vector<double> values (kPayloadLength);
        for (std::uint32_t sequence = 1; ! stop.load (std::memory_order_relaxed); ++sequence)
        {
            std::fill (values.begin(), values.end(), static_cast<double> (sequence));
            hub.writeValues (0, 0, values.data(), kPayloadLength);
            writes.fetch_add (1, std::memory_order_relaxed);
        }
    });

    // Let the writer get going, so that every registration meets it.
    while (writes.load (std::memory_order_relaxed) < 1000)
        std::this_thread::yield();

    for (int registration = 0; registration < 500; ++registration)
    {
        hub.registerValuesReceiver (0, 0, check, kPayloadLength);
        hub.dispatch();
    }

    // A writer this busy keeps the store overflowing, so the drains above may
    // deliver nothing; the last store gets some writes for the final one.
    const long writesSoFar = writes.load (std::memory_order_relaxed);
    while (writes.load (std::memory_order_relaxed) < writesSoFar + 10)
        std::this_thread::yield();
    stop.store (true);
    audioThread.join();
    hub.dispatch();

    EXPECT_EQ (torn, 0);
    EXPECT_GT (delivered, 0);
}
