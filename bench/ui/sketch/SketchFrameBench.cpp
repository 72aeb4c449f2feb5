// One sketch frame of the product's seven layers at their sizes (the
// goniometer, four level meters, two tilt views) on the OpenGL the machine
// offers headless (Mesa's software rasteriser here): prepareSurface plus
// render, at render scales 1 and 2. Each layer has a static draw layer, drawn
// once, and a live one redrawn every frame, as the meters and the goniometer
// redraw their traces.

#include "bench/ui/sketch/SketchBenchScreen.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPath.h"
#include "platform/skia/SkRect.h"
#include "ui/sketch/NXFSketchAbstract.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{
using namespace juce;

/** A layer with a grid drawn once and a trace of 64 segments redrawn each frame. */
class TraceLayer : public TWKSketch
{
public:
    explicit TraceLayer (std::int32_t id) : TWKSketch (id)
    {
        const float w = layerInfo->bounds.width, h = layerInfo->bounds.height;
        setDrawFunction (0, [w, h] (SkCanvas* canvas) {
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setStyle (SkPaint::kStroke_Style);
            paint.setColor (0x66FFFFFFu);
            for (int i = 1; i < 8; ++i)
                canvas->drawLine (0.0f, h * float (i) / 8.0f, w, h * float (i) / 8.0f, paint);
        });
        setDrawFunction (1, [this, w, h] (SkCanvas* canvas) {
            SkPath trace;
            for (int i = 0; i <= 64; ++i)
            {
                const float x = w * float (i) / 64.0f;
                const float y = h * (0.5f + 0.4f * std::sin (phase + float (i) * 0.2f));
                i == 0 ? trace.moveTo (x, y) : trace.lineTo (x, y);
            }
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setStyle (SkPaint::kStroke_Style);
            paint.setStrokeWidth (1.5f);
            paint.setColor (0xFF40C0FFu);
            canvas->drawPath (trace, paint);
            phase += 0.1f;
        });
        drawLayers[1].live = true;
    }

    float phase = 0.0f;
};

void sketchFrame (benchmark::State& state)
{
    const auto screen = SketchBenchScreen::open (state);
    if (screen == nullptr)
        return;
    auto& context = screen->context;

    NXFSketchAbstract sketch (SketchConfig { 789, 432, false });
    std::vector<std::shared_ptr<TraceLayer>> layers;
    for (const std::int32_t id : { 2, 0, 1, 0, 1, 3, 4 })
    {
        layers.push_back (std::make_shared<TraceLayer> (id));
        sketch.addLayer (layers.back());
    }
    sketch.paneOpen = true;
    sketch.prepareSurface (context, true);
    sketch.render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    for (auto _ : state)
    {
        for (const auto& layer : layers)
            layer->drawLayers[1].state = 1;
        sketch.prepareSurface (context, false);
        sketch.render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        sketch.stepAnimation();
        glFinish();
    }

    sketch.releaseGraphics();
}
BENCHMARK (sketchFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->ArgName ("scale");
} // namespace
