// Opens a window in which the sketch base composites three test layers with
// JUCE's OpenGL context: one plain, one dimmed, one on a fractional origin,
// at render scale 1 on the left and at render scale 2 on the right, and writes
// the settled frame as a PNG. Runs under Xvfb:
// xvfb-run -a lumenfold-sketch-demo --screenshot out.png

#include "tools/common/PipelineWindow.h"
#include "tools/sketch-demo/SketchDemoLayout.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"
#include "ui/sketch/JuceSketchGLContext.h"
#include "ui/sketch/NXFSketchAbstract.h"

#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace juce;
using namespace SketchDemoLayout;

Rect boundsAt (const LayerBox& box, float shiftX) { return { box.x + shiftX, box.y, box.width, box.height }; }

std::pair<const std::int32_t, SketchLayerInfo> row (std::int32_t id, const LayerBox& box, float shiftX)
{
    SketchLayerInfo info;
    info.id = id;
    info.bounds = boundsAt (box, shiftX);
    return { id, info };
}

/** The layer records of one copy of the canvas, shifted right by `shiftX`. */
SketchLayerTable makeTable (float shiftX)
{
    return { row (0, plain, shiftX), row (1, dimmed, shiftX), row (2, fractional, shiftX) };
}

const SketchLayerTable& tableAtScale1()
{
    static const SketchLayerTable table = makeTable (0.0f);
    return table;
}

const SketchLayerTable& tableAtScale2()
{
    static const SketchLayerTable table = makeTable (canvasWidth);
    return table;
}

/** A layer of two draw layers: its fill, and a white square in its middle. */
class BoxLayer : public TWKSketch
{
public:
    BoxLayer (std::int32_t id, const SketchLayerTable& table, std::uint32_t fill) : TWKSketch (id, table)
    {
        const float w = layerInfo->bounds.width, h = layerInfo->bounds.height;
        setDrawFunction (0, [w, h, fill] (SkCanvas* canvas) {
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (fill);
            canvas->drawRect (SkRect::MakeWH (w, h), paint);
        });
        setDrawFunction (1, [w, h] (SkCanvas* canvas) {
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (markFill);
            canvas->drawRect (SkRect::MakeXYWH ((w - markSize) * 0.5f, (h - markSize) * 0.5f, markSize, markSize), paint);
        });
    }
};

std::unique_ptr<NXFSketchAbstract> makeSketch (const SketchLayerTable& table)
{
    auto sketch = std::make_unique<NXFSketchAbstract> (SketchConfig { 789, 432, false });
    sketch->addLayer (std::make_shared<BoxLayer> (0, table, plain.fill));
    auto dim = std::make_shared<BoxLayer> (1, table, dimmed.fill);
    dim->setDimRequested (true);
    sketch->addLayer (dim);
    sketch->addLayer (std::make_shared<BoxLayer> (2, table, fractional.fill));
    return sketch;
}

class SketchDemo : public PipelineWindow
{
public:
    explicit SketchDemo (File screenshotFile) : PipelineWindow ("lumenfold-sketch-demo", std::move (screenshotFile))
    {
        setName ("Lumenfold sketch demo");
        setSize (windowWidth, windowHeight);
        startRendering();
    }

    ~SketchDemo() override { stopRendering(); }

private:
    void tick() override {}
    const std::vector<RenderNode>& frameRoots() override { return noRoots; }

    void drawOverRoots() override
    {
        for (auto& [sketch, scale] : { std::pair { &atScale1, 1.0f }, std::pair { &atScale2, 2.0f } })
        {
            const JuceSketchGLContext context (glContext, scale);
            (*sketch)->prepareSurface (context, frames == 0);
            (*sketch)->render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            (*sketch)->stepAnimation();
            (*sketch)->redrawRequested = false;
        }
        ++frames;
    }

    void releaseToolGraphics() override
    {
        atScale1->releaseGraphics();
        atScale2->releaseGraphics();
        frames = 0;
    }

    bool isScreenshotFrame() override { return frames == 4; }

    std::vector<RenderNode> noRoots;
    std::unique_ptr<NXFSketchAbstract> atScale1 = makeSketch (tableAtScale1());
    std::unique_ptr<NXFSketchAbstract> atScale2 = makeSketch (tableAtScale2());
    int frames = 0;
};
} // namespace

int main (int argc, char* argv[])
{
    return runPipelineTool (argc, argv, "lumenfold-sketch-demo", "sketch-demo.png",
                            [] (File screenshot) { return std::make_unique<SketchDemo> (std::move (screenshot)); });
}
