#include "ui/sketch/TWK0047NXFSketch.h"

#include "dsp/MeterMessaging.h"
#include "product/ParameterConversions.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "ui/sketch/TWK0047NXFSketchTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace juce;
using Layers = TWK0047NXFSketchTestAccess; // the sketch's layers and tilt curve

constexpr int blockLength = 256;

NXSketchAudioParams audioParams (int block = blockLength, int outputs = 2)
{
    NXSketchAudioParams p;
    p.processingBlockSize = p.maxBlockSize = block;
    p.processingRate = p.sampleRate = 48000.0;
    p.numInputChannels = 2;
    p.numOutputChannels = outputs;
    p.latencySamples = 0;
    p.inputLayout = p.outputLayout = 1;
    return p;
}

/** The 33 value slots at the parameters' defaults. */
struct DefaultSlots
{
    DefaultSlots()
    {
        for (std::uint32_t i = 0; i < 33; ++i)
            set (i, kParameterRangeSpecs[i].defaultValue);
    }
    void set (std::uint32_t i, float plain)
    {
        const float n = toNormalised (i, plain);
        slots[i].store ({ n, n });
    }
    SketchValueSlots slots;
};

/** One frame of the sketch's own work, without drawing. */
void drawFrame (NXFSketchAbstract& sketch, SketchValueSlots& slots, bool changed)
{
    sketch.advanceAnimation (changed, slots);
    sketch.update (NXFSketchAbstract::frameSeconds);
    sketch.stepAnimation();
}

TEST (ProductSketch, SevenLayersInPlaceWithTheirOpacitiesOffsetsAndRanges)
{
    MeterMessaging hub (5);
    for (MeterMessaging* givenHub : { static_cast<MeterMessaging*> (nullptr), &hub })
    {
        SCOPED_TRACE (givenHub == nullptr ? "without a hub" : "with a hub");
        TWK0047NXFSketch sketch (SketchConfig { 789, 432, false }, audioParams(), givenHub);

        const std::vector<std::shared_ptr<TWKSketch>> expected { Layers::goniometer (sketch),     Layers::midLevelBefore (sketch),
                                                                 Layers::sideLevelBefore (sketch), Layers::midLevelAfter (sketch),
                                                                 Layers::sideLevelAfter (sketch),  Layers::midTiltView (sketch),
                                                                 Layers::sideTiltView (sketch) };
        ASSERT_EQ (sketch.layers, expected);
        const std::int32_t ids[] = { 2, 0, 1, 0, 1, 3, 4 };
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (sketch.layers[i]->layerId, ids[i]);
        EXPECT_GE (sketch.activeLayers.capacity(), 7u);

        const auto& midBounds = Layers::midLevelBefore (sketch)->getLayerInfo().bounds;
        EXPECT_EQ (midBounds.x, 0.0f);
        EXPECT_EQ (midBounds.y, 36.0f);
        EXPECT_EQ (Layers::goniometer (sketch)->getLayerInfo().bounds.x, 395.0f);

        for (auto& meter : { Layers::midLevelBefore (sketch), Layers::sideLevelBefore (sketch) })
        {
            EXPECT_EQ (meter->opacityTarget, 0.5f);
            EXPECT_EQ (meter->opacity, 0.5f) << "not painted yet: the opacity starts at its target";
            EXPECT_EQ (meter->offsetX, -4.0f);
            EXPECT_EQ (meter->offsetY, 0.0f);
        }
        for (auto& meter : { Layers::midLevelAfter (sketch), Layers::sideLevelAfter (sketch) })
        {
            EXPECT_EQ (meter->opacityTarget, 1.0f);
            EXPECT_EQ (meter->offsetX, 4.0f);
        }

        for (auto& view : { Layers::midTiltView (sketch), Layers::sideTiltView (sketch) })
        {
            EXPECT_EQ (view->dbRange.min, -5.9f);
            EXPECT_EQ (view->dbRange.max, 5.9f);
            EXPECT_TRUE (view->tickLinesVisible);
            EXPECT_FALSE (view->curvePath.isValid());
        }
        EXPECT_EQ (Layers::numDisplayPoints (sketch), 41u);
        EXPECT_EQ (Layers::tiltCurveDb (sketch).size(), 41u);
    }
    // The sketches registered and went; the hub never let the writer in.
    EXPECT_TRUE (hub.isDisabled());
}

TEST (ProductSketch, TheTiltViewsRecomputeOnlyWhileTheirParametersMove)
{
    TWK0047NXFSketch sketch (SketchConfig {}, audioParams(), nullptr);
    DefaultSlots values;

    // Which views computed their curve since the last look: a computation
    // draws the view's path, and each look clears it.
    const auto computed = [&sketch] {
        std::array<bool, 2> views {};
        for (unsigned slot : { 0u, 1u })
        {
            auto& path = (slot == 0 ? Layers::midTiltView (sketch) : Layers::sideTiltView (sketch))->curvePath;
            views[slot] = path.isValid();
            path.reset();
        }
        return views;
    };
    using Views = std::array<bool, 2>;

    // The first frame computes both curves, though nothing moved.
    drawFrame (sketch, values.slots, false);
    EXPECT_EQ (computed(), (Views { true, true }));
    drawFrame (sketch, values.slots, false);
    EXPECT_EQ (computed(), (Views { false, false })) << "resting parameters: no work";

    // Side Gain is in neither row.
    drawFrame (sketch, values.slots, false);
    values.set (5, -20.0f);
    for (int i = 0; i < 20; ++i)
    {
        drawFrame (sketch, values.slots, i == 0);
        EXPECT_EQ (computed(), (Views { false, false })) << "frame " << i;
    }

    // Mid Tilt Gain: the mid view follows the smoothed value until it settles.
    values.set (2, 6.0f);
    drawFrame (sketch, values.slots, true); // the first change after the start snaps
    values.set (2, -6.0f);
    computed();
    int frames = 0;
    bool sideComputed = false;
    for (; frames < 60; ++frames)
    {
        drawFrame (sketch, values.slots, frames == 0);
        const auto views = computed();
        sideComputed = sideComputed || views[1];
        if (! views[0])
            break;
    }
    EXPECT_GT (frames, 2) << "the curve follows the smoothing over several frames";
    EXPECT_LT (frames, 60) << "and stops once the value has settled";
    EXPECT_FALSE (sideComputed) << "the side view did not move";
    EXPECT_EQ (Layers::midTiltView (sketch)->dbRange.max, 13.5f);
    EXPECT_EQ (Layers::sideTiltView (sketch)->dbRange.max, 5.9f);

    // -6 dB Standard-or-Auto: the mid curve falls from left to right.
    EXPECT_GT (Layers::tiltCurveDb (sketch)[0], Layers::tiltCurveDb (sketch)[40]);
}

/** A writer standing in for the audio thread: pushes the four level keys and
    the goniometer's block without pause until stopped. */
class Writer
{
public:
    Writer (MeterMessaging& hub, std::uint32_t length, double level) : values (length + 16, level), audio (2)
    {
        audio.allocate (length);
        for (std::uint32_t c = 0; c < 2; ++c)
            for (std::uint32_t i = 0; i < length; ++i)
                audio.channels[c][i] = static_cast<float> (level);
        // Past the payload's length: a louder tail that a cut payload drops.
        for (std::size_t i = length; i < values.size(); ++i)
            values[i] = 1.0;
        thread = std::thread ([this, &hub, length] {
            while (! stop.load())
            {
                for (int id : { 0, 1 })
                    for (int position : { 0, 1 })
                        hub.writeValues (id, position, values.data(), static_cast<std::uint32_t> (values.size()));
                hub.writeAudioBlock (2, 0, audio, length);
                ++rounds;
                std::this_thread::yield();
            }
        });
    }
    ~Writer()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };

private:
    std::vector<double> values;
    TWKMultiBuffer<float> audio;
    std::thread thread;
};

TEST (ProductSketch, TheHubFeedsEveryMeterAndTheGoniometerThroughTheirCallbacks)
{
    auto hub = std::make_shared<MeterMessaging> (5);
    TWK0047NXFSketch sketch (SketchConfig {}, audioParams (128), hub.get());
    EXPECT_TRUE (hub->isActive());
    EXPECT_TRUE (hub->isDisabled()) << "the host lets the writer in";
    hub->enable();

    Writer writer (*hub, 128, 0.25);
    while (writer.rounds.load() < 50)
        std::this_thread::yield();
    // Overflowing all the while: a drain delivers the newest block of each
    // key, so the goniometer needs a few frames' drains to fill a frame.
    bool goniometerDrew = false;
    for (int drains = 0; drains < 40 && ! goniometerDrew; ++drains)
    {
        const int seen = writer.rounds.load();
        while (writer.rounds.load() < seen + 2)
            std::this_thread::yield();
        hub->dispatch();
        Layers::goniometer (sketch)->update (NXFSketchAbstract::frameSeconds);
        goniometerDrew = ! Layers::goniometer (sketch)->silent && Layers::goniometer (sketch)->pointCount > 0;
    }
    EXPECT_TRUE (goniometerDrew);

    // Payloads of the block length: the writer's louder tail never arrives.
    const float expectedDb = 20.0f * std::log10 (0.25f);
    for (auto& meter : { Layers::midLevelBefore (sketch), Layers::sideLevelBefore (sketch), Layers::midLevelAfter (sketch),
                         Layers::sideLevelAfter (sketch) })
        EXPECT_NEAR (meter->target, expectedDb, 1e-3f);

}

TEST (ProductSketch, LayersLiveAsLongAsTheHubsCallbacks)
{
    auto hub = std::make_shared<MeterMessaging> (5);
    std::weak_ptr<TWKLevelMeter> meter;
    std::weak_ptr<TWKGoniometer> goniometer;
    {
        TWK0047NXFSketch sketch (SketchConfig {}, audioParams(), hub.get());
        meter = Layers::midLevelAfter (sketch);
        goniometer = Layers::goniometer (sketch);
    }
    EXPECT_FALSE (meter.expired()) << "the callbacks hold their layers";
    hub->disconnectAll();
    EXPECT_TRUE (meter.expired());
    EXPECT_TRUE (goniometer.expired());
}

TEST (ProductSketch, ASketchOnADetachedHubStartsFromFreshStores)
{
    auto hub = std::make_shared<MeterMessaging> (5);
    auto sketch = std::make_unique<TWK0047NXFSketch> (SketchConfig {}, audioParams (64), hub.get());
    hub->enable();
    const std::vector<double> loud (64, 0.5);
    hub->writeValues (0, 1, loud.data(), 64);

    // Detached: the callbacks are gone, the queued payload stays.
    hub->disconnectAll();
    sketch.reset();
    hub->dispatch();

    // A new sketch on the same hub replaces the stores: what was queued for
    // the old one never reaches the new one.
    TWK0047NXFSketch next (SketchConfig {}, audioParams (64), hub.get());
    hub->enable();
    hub->dispatch();
    EXPECT_EQ (Layers::midLevelAfter (next)->target, Layers::midLevelAfter (next)->rangeMin);

    hub->writeValues (0, 1, loud.data(), 64);
    hub->dispatch();
    EXPECT_NEAR (Layers::midLevelAfter (next)->target, 20.0f * std::log10 (0.5f), 1e-3f);
}
} // namespace
