// The product panel's whole frame as the editor runs it, on the OpenGL the
// machine offers headless (Mesa's software rasteriser here): the drain of one
// frame's meter payloads (48 kHz in blocks of 256, a sine in both channels
// with the side a little apart), the sketch's update, the drawing, texture
// upload and compositing of its seven layers, at render scales 1 and 2. The
// writes into the hub are the audio thread's work and are not timed.

#include "bench/ui/sketch/SketchBenchScreen.h"
#include "dsp/MeterMessaging.h"
#include "ui/sketch/TWK0047NXFSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace juce;

void productPanelFrame (benchmark::State& state)
{
    const auto screen = SketchBenchScreen::open (state);
    if (screen == nullptr)
        return;
    auto& context = screen->context;

    constexpr std::uint32_t block = 256;
    NXSketchAudioParams params;
    params.processingBlockSize = params.maxBlockSize = block;
    params.processingRate = params.sampleRate = 48000.0;
    params.numInputChannels = params.numOutputChannels = 2;
    auto hub = std::make_shared<MeterMessaging> (5);
    TWK0047NXFSketch sketch (SketchConfig { 789, 432, false }, params, hub.get());
    hub->enable();
    sketch.paneOpen = true;

    SketchValueSlots slots;
    sketch.advanceAnimation (false, slots);
    sketch.prepareSurface (context, true);
    sketch.render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    std::vector<double> mid (block), side (block);
    TWKMultiBuffer<float> audio (2);
    audio.allocate (block);
    double phase = 0.0;
    std::uint64_t samplesWritten = 0, framesRun = 0;
    const auto writeBlock = [&] {
        for (std::uint32_t i = 0; i < block; ++i)
        {
            const double left = 0.5 * std::sin (phase), right = 0.4 * std::sin (phase + 0.3);
            phase += 2.0 * 3.141592653589793 * 440.0 / 48000.0;
            mid[i] = 0.5 * (left + right);
            side[i] = 0.5 * (left - right);
            audio.channels[0][i] = static_cast<float> (left);
            audio.channels[1][i] = static_cast<float> (right);
        }
        for (int position : { 0, 1 })
        {
            hub->writeValues (0, position, mid.data(), block);
            hub->writeValues (1, position, side.data(), block);
        }
        hub->writeAudioBlock (2, 0, audio, block);
        samplesWritten += block;
    };

    for (auto _ : state)
    {
        state.PauseTiming();
        ++framesRun;
        while (static_cast<double> (samplesWritten) < static_cast<double> (framesRun) * 800.0)
            writeBlock();
        state.ResumeTiming();

        hub->dispatch();
        sketch.advanceAnimation (false, slots);
        sketch.prepareSurface (context, false);
        sketch.render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        sketch.stepAnimation();
        glFinish();
    }

    hub->disconnectAll();
    sketch.releaseGraphics();
}
BENCHMARK (productPanelFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->ArgName ("scale");
} // namespace
