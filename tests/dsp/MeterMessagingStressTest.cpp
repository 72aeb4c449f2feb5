#include "dsp/MeterMessaging.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
constexpr std::uint32_t kPayloadLength = 64;
}

// The audio-thread writer against a reader that
// drains and keeps replacing the stores it writes into.
TEST (MeterMessagingStress, StoresAreReplacedAndDrainedWhileTheWriterWrites)
{
    MeterMessaging hub (5);
    std::atomic<bool> stop { false };
    std::atomic<int> tornPayloads { 0 };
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
            }
            if (sequence % 8 == 0)
                std::this_thread::yield();
        }
    });

    for (int frame = 0; frame < 3000; ++frame)
    {
        hub.dispatch();
        if (frame % 50 == 49)
        {
            // The sketch host's replacement: detach, register anew, enable.
            hub.disconnectAll();
            registerAll();
            hub.enable();
        }
        else if (frame % 17 == 0)
        {
            registerAll(); // replacement of a live hub's stores
        }
        std::this_thread::yield();
    }

    stop.store (true);
    audioThread.join();

    EXPECT_EQ (tornPayloads.load(), 0);
    EXPECT_GT (delivered, 0);
}
