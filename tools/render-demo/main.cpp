// Opens a window with a panel of three painted cards drawn by the render
// pipeline on JUCE's OpenGL context, moves one card by a fractional offset,
// fades another, and writes what the frame shows to a PNG once the pipeline
// has settled. Runs under Xvfb: xvfb-run -a lumenfold-render-demo --screenshot out.png

#include "tools/common/PipelineWindow.h"
#include "tools/render-demo/DemoLayout.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"
#include "ui/render/NXFMetaComponent.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/render/TWKDataMover.h"

#include <atomic>
#include <memory>
#include <vector>

namespace
{
using namespace juce;

/** A card: a rounded rectangle in its colour with a light disc and a bar. */
class Card : public NXFComponent
{
public:
    struct Data
    {
        std::uint32_t fill = 0;
    };

    class Painter : public PainterBase
    {
    public:
        Painter (Card& owner) : PainterBase (owner, 0), data (owner.data) {}

        void paint (SkCanvas* canvas) override
        {
            const auto& state = data.read();
            const auto width = static_cast<float> (scaffold->bounds[2]);
            const auto height = static_cast<float> (scaffold->bounds[3]);

            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (state.fill);
            canvas->drawRRect (SkRRect::MakeRectXY (SkRect::MakeWH (width, height), 8.0f, 8.0f), paint);

            paint.setColor (0xE6FFFFFFu);
            canvas->drawCircle (width * 0.5f, height * 0.62f, width * 0.22f, paint);
            paint.setColor (0x66000000u);
            canvas->drawRect (SkRect::MakeXYWH (10.0f, height - 14.0f, width - 20.0f, 4.0f), paint);
        }

        TWKDataMover<Data>& data;
    };

    explicit Card (std::uint32_t fill)
    {
        data.staging.fill = fill;
        data.push();
        setPainter (std::make_shared<Painter> (*this));
    }

    bool updatePainter (bool force) override
    {
        if (! isShowing() && ! force)
            return false;
        if (! changedSinceLastPush)
            return false;
        changedSinceLastPush = false;
        data.push();
        scaffold->dirty.exchange (true);
        return true;
    }

    TWKDataMover<Data> data;
    bool changedSinceLastPush = false;
};

/** The panel the cards lie on, painted in one colour and drawn as a group. */
class Panel : public NXFMetaComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        using PainterBase::PainterBase;
        void paint (SkCanvas* canvas) override
        {
            SkPaint paint;
            paint.setColor (RenderDemoLayout::panelFill);
            canvas->drawRect (SkRect::MakeWH (float (scaffold->bounds[2]), float (scaffold->bounds[3])), paint);
        }
    };

    Panel()
    {
        scaffold->group = true;
        setPainter (std::make_shared<Painter> (*this, 0));
    }
};

/** The editor's part: a tick that publishes state and snapshots for the
    pipeline window to draw. */
class DemoView : public PipelineWindow
{
public:
    explicit DemoView (File screenshotFile) : PipelineWindow ("lumenfold-render-demo", std::move (screenshotFile))
    {
        using namespace RenderDemoLayout;
        setName ("Lumenfold render demo");
        setSize (windowWidth, windowHeight);
        addAndMakeVisible (panel);
        panel.setBounds (getLocalBounds());

        for (auto* card : { &stillCard, &movingCard, &fadingCard })
        {
            panel.components.push_back (std::shared_ptr<NXFComponent> (std::shared_ptr<NXFComponent> {}, card));
            panel.addAndMakeVisible (*card);
        }
        stillCard.setBounds (still.x, still.y, still.width, still.height);
        movingCard.setBounds (moving.x, moving.y, moving.width, moving.height);
        fadingCard.setBounds (fading.x, fading.y, fading.width, fading.height);
        startRendering();
    }

    ~DemoView() override { stopRendering(); }

private:
    void tick() override
    {
        // Let the first frames show the cards where they were laid out, then
        // move one by a fraction of a pixel and fade another.
        if (ticks == 8)
        {
            movingCard.setTransform (AffineTransform::translation (RenderDemoLayout::moveX, RenderDemoLayout::moveY));
            fadingCard.setAlpha (RenderDemoLayout::fadedAlpha);
            finalStateTick = ticks;
        }

        panel.updatePainter (false);
        std::vector<RenderNode> roots;
        collectSkiaComponentRects (roots, *this, {});
        snapshots.staging = std::move (roots);
        snapshots.push();
        if (finalStateTick > 0)
            finalSnapshotPushed.store (true);
    }

    const std::vector<RenderNode>& frameRoots() override { return snapshots.read(); }

    // The moved card is repainted at its exact place three frames after the
    // move: wait a few more before taking the picture.
    bool isScreenshotFrame() override { return finalSnapshotPushed.load() && ++framesSinceFinalState == 8; }

    Panel panel;
    Card stillCard { RenderDemoLayout::still.fill };
    Card movingCard { RenderDemoLayout::moving.fill };
    Card fadingCard { RenderDemoLayout::fading.fill };
    TWKDataMover<std::vector<RenderNode>> snapshots;
    int finalStateTick = 0, framesSinceFinalState = 0;
    std::atomic<bool> finalSnapshotPushed { false };
};
} // namespace

int main (int argc, char* argv[])
{
    return runPipelineTool (argc, argv, "lumenfold-render-demo", "render-demo.png",
                            [] (File screenshot) { return std::make_unique<DemoView> (std::move (screenshot)); });
}
