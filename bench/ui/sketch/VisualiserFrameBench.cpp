// One frame of each visualiser on the raster (software) renderer at render
// scales 1 and 2: the goniometer's intake of a frame's payloads at 48 kHz,
// its update and trace; a level meter's intake, update and face; a tilt
// view's curve (Auto mode, the costliest), setCurve and all three draw
// layers. Each should stay well inside a quarter of a 60 Hz frame.

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkImageInfo.h"
#include "platform/skia/SkSurface.h"
#include "ui/sketch/TWKFreqResp.h"
#include "ui/sketch/TWKGoniometer.h"
#include "ui/sketch/TWKLevelMeter.h"
#include "ui/sketch/TiltDisplayCurve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// Seconds from one frame to the next at 60 Hz. The meters are advanced by this fixed step, however
// long an iteration really takes.
constexpr float frame = 1.0f / 60.0f;

/** A raster canvas the size of a layer at a render scale. */
struct ScaledTarget
{
    // The size is rounded up so that a fractional edge still gets its pixel: a width of 100.5 at
    // scale 1 becomes 101. The initialisers rely on the member order, since pixels is sized from
    // width and height.
    ScaledTarget (const Rect& bounds, float scale)
        : width (static_cast<int> (std::ceil (bounds.width * scale))),
          height (static_cast<int> (std::ceil (bounds.height * scale))),
          pixels (static_cast<std::size_t> (width * height))
    {
        // The surface draws straight into the vector's memory, four bytes a pixel with no padding
        // between rows, so pixels must not be resized while the surface lives.
        surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (width, height, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                               pixels.data(), static_cast<std::size_t> (width) * 4u);
        // Set once and kept for every later frame, which lets the layers draw in their unscaled
        // coordinates.
        surface->getCanvas()->scale (scale, scale);
    }

    // Hands out the canvas emptied. The clear runs inside the timed loop, so its cost is part of
    // each result.
    SkCanvas* canvas()
    {
        SkCanvas* c = surface->getCanvas();
        c->clear (SK_ColorTRANSPARENT);
        return c;
    }

    int width, height;
    std::vector<std::uint32_t> pixels;
    sk_sp<SkSurface> surface;
};

void BM_GoniometerFrame (benchmark::State& state)
{
    const auto block = static_cast<int> (state.range (0));
    const float scale = static_cast<float> (state.range (1));
    NXSketchAudioParams params;
    params.processingBlockSize = params.maxBlockSize = block;
    params.processingRate = params.sampleRate = 48000.0;
    TWKGoniometer gonio (2, params);
    ScaledTarget target (gonio.getLayerInfo().bounds, scale);

    SharedMeterTypes::TWKAudioBufferMeter<float> payload (2, static_cast<std::uint32_t> (block));
    payload.numFrames = static_cast<std::uint32_t> (block);
    // A 60 Hz frame at 48 kHz lasts 800 samples, rounded up to whole blocks: 13 blocks of 64, 4 of
    // 256, or 1 of 1024.
    const int blocksPerFrame = (800 + block - 1) / block;
    // Runs on across blocks and iterations, so the sines continue without a jump at block edges.
    std::uint64_t n = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerFrame; ++b)
        {
            for (int i = 0; i < block; ++i, ++n)
            {
                // The channels get different frequencies, so their phase relation drifts and the
                // trace keeps changing shape. Filling the payload is timed too.
                payload.buffer[0][i] = 0.6f * std::sin (0.0131f * static_cast<float> (n));
                payload.buffer[1][i] = 0.4f * std::sin (0.0173f * static_cast<float> (n));
            }
            gonio.receiveAudio (payload);
        }
        gonio.update (frame);
        gonio.render (target.canvas(), false);
    }
}
BENCHMARK (BM_GoniometerFrame)->ArgsProduct ({ { 64, 256, 1024 }, { 1, 2 } })->Unit (benchmark::kMicrosecond);

void BM_LevelMeterFrame (benchmark::State& state)
{
    const float scale = static_cast<float> (state.range (0));
    TWKLevelMeter meter (0, TWKLevelMeter::ColorPreset::standard);
    meter.offsetX = 4.0f;
    ScaledTarget target (meter.getLayerInfo().bounds, scale);
    SharedMeterTypes::DataArray<double> payload (256);
    payload.count = 256;
    int k = 0;
    for (auto _ : state)
    {
        // k counts the payloads already sent and carries the sine on: the third one starts at 0.01
        // * 512 = 5.12.
        for (std::uint32_t i = 0; i < 256; ++i)
            payload.values[i] = 0.5 * std::sin (0.01 * (i + 256.0 * k));
        ++k;
        meter.receiveLevel (payload);
        meter.update (frame);
        meter.render (target.canvas(), false);
    }
}
BENCHMARK (BM_LevelMeterFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_TiltViewFrame (benchmark::State& state)
{
    const float scale = static_cast<float> (state.range (0));
    TWKFreqResp view (3, { 10.0f, 24000.0f }, 0.75f);
    view.tickLinesVisible = true;
    // Built once, outside the timed loop, from the view's own frequencies, so that curve holds one
    // value for each point the view draws.
    TWKTiltDisplayGrid grid (view.frequencies.data(), view.numPoints, 48000.0);
    std::vector<float> curve (view.numPoints);
    ScaledTarget target (view.getLayerInfo().bounds, scale);
    TWKTiltSettings settings;
    settings.loudnessMode = 0.0;
    int k = 0;
    for (auto _ : state)
    {
        // Steps through -12 to +12 dB in 1 dB steps and wraps after 25 frames, so no two
        // successive frames use the same gain.
        settings.tiltGainDb = -12.0 + (k++ % 25);
        // Fills curve and returns the half range, which puts 0 dB in the middle of the view's
        // scale.
        const float halfRange = computeTiltDisplayCurve (grid, settings, curve.data());
        view.setDbRange ({ -halfRange, halfRange });
        view.setCurve (curve.data());
        // The canvas is emptied for each frame, so the layers beside the curve have to be painted
        // again as well.
        view.redrawAll = true;
        view.render (target.canvas(), false);
    }
}
BENCHMARK (BM_TiltViewFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
} // namespace
