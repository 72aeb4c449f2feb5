#include "ui/sketch/NXFSketchPublic.h"

#include "dsp/MeterMessaging.h"
#include "framework/NXFAudioProcessor.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/sketch/TWK0047NXFSketch.h"
#include "ui/sketch/TWK0047NXFSketchTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace juce;

// The render thread replaces the sketch again and again, with block sizes
// that change every time and two hubs in turn, while a writer standing in for
// the audio thread writes into both hubs without pause. Every replacement
// must leave the writer only the new sketch's stores, and the old sketch's
// layers must go once their callbacks are gone: nothing races, nothing is
// used after it was freed, and no layer outlives the callbacks of its hub.
TEST (SketchReplacementStress, TheSketchIsReplacedWhileTheWriterWritesWithoutPause)
{
    ensureJuceGui();
    NXFAudioProcessor processor;
    NXFSketchPublic host (processor, false);
    auto hubs = std::vector<std::shared_ptr<MeterMessaging>> { std::make_shared<MeterMessaging> (5), std::make_shared<MeterMessaging> (5) };

    constexpr std::uint32_t longestBlock = 512;
    std::atomic<bool> stop { false };
    std::atomic<long> writes { 0 };
    std::thread writer ([&] {
        std::vector<double> values (longestBlock, 0.5);
        TWKMultiBuffer<float> audio (2);
        audio.allocate (longestBlock);
        std::uint32_t length = 1;
        while (! stop.load (std::memory_order_relaxed))
        {
            length = length % longestBlock + 37;
            for (auto& hub : hubs)
            {
                for (int id : { 0, 1 })
                    for (int position : { 0, 1 })
                        hub->writeValues (id, position, values.data(), std::min (length, longestBlock));
                hub->writeAudioBlock (2, 0, audio, std::min (length, longestBlock));
            }
            writes.fetch_add (1, std::memory_order_relaxed);
        }
    });

    constexpr int replacements = 1000;
    std::weak_ptr<TWKSketch> previousLayer;
    int drains = 0;
    for (int n = 0; n < replacements; ++n)
    {
        auto params = NXFSketchPublic::fallbackParams();
        params.processingBlockSize = params.maxBlockSize = 16 + (n * 53) % 480;
        if (n % 97 == 0)
            params.processingRate = 0.0; // now and then no sketch at all
        host.updateSketch (hubs[static_cast<std::size_t> (n % 2)], params);

        EXPECT_TRUE (previousLayer.expired()) << "replacement " << n << ": the old sketch's meter outlived it";
        if (host.hasSketch())
            previousLayer = TWK0047NXFSketchTestAccess::midLevelAfter (static_cast<TWK0047NXFSketch&> (*host.sketch));

        for (int d = 0; d < 2; ++d, ++drains)
            host.drainMeterHub();
    }
    host.updateSketch ({}, NXFSketchPublic::fallbackParams());
    EXPECT_TRUE (previousLayer.expired());

    stop = true;
    writer.join();
    EXPECT_GT (writes.load(), 0);
    for (auto& hub : hubs)
        EXPECT_TRUE (hub->isDisabled()) << "the host left no hub live";
}
} // namespace
