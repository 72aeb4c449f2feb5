// The render pipeline's frame at the editor's size (789 x 432) with 60
// textured components, on the OpenGL the machine offers headless (Mesa's
// software rasteriser here): compositing textures that are already painted,
// and a frame in which every component repaints. On llvmpipe the composite
// is dominated by the switch to another texture before each quad: the same 60
// quads drawn from one texture take a small fraction of the time.

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"
#include "tests/support/HeadlessGL.h"
#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/OpenGL.h"
#include "ui/render/RenderSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace juce;

constexpr int editorWidth = 789, editorHeight = 432;
constexpr int columns = 10, rows = 6; // 60 components

class Tile : public NXFSkiaComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        Painter (Tile& owner, SkColor fill) : PainterBase (owner, 0), colour (fill) {}

        void paint (SkCanvas* canvas) override
        {
            const auto width = float (scaffold->bounds[2]), height = float (scaffold->bounds[3]);
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (colour);
            canvas->drawRRect (SkRRect::MakeRectXY (SkRect::MakeWH (width, height), 6.0f, 6.0f), paint);
            paint.setColor (0xCCFFFFFFu);
            canvas->drawCircle (width * 0.5f, height * 0.5f, height * 0.3f, paint);
        }

        SkColor colour;
    };

    explicit Tile (SkColor fill) { setPainter (std::make_shared<Painter> (*this, fill)); }
};

/** A headless context, a 789 x 432 target standing for the screen, and the
    snapshot of 60 tiles laid out over it, each painted once already. */
struct Scene
{
    explicit Scene (benchmark::State& state)
    {
        std::string whyNot;
        glContext = HeadlessGLContext::create (HeadlessGLContext::Api::openGLCore, whyNot);
        if (glContext == nullptr)
        {
            state.SkipWithError (("no headless OpenGL: " + whyNot).c_str());
            return;
        }
        state.SetLabel (reinterpret_cast<const char*> (glGetString (GL_RENDERER)));

        renderContext = std::make_unique<NXFGLRenderContext>();
        screen = NXFRenderTarget::createOffscreen ({ 0.0f, 0.0f, float (editorWidth), float (editorHeight) });

        const int tileWidth = editorWidth / columns, tileHeight = editorHeight / rows;
        for (int i = 0; i < columns * rows; ++i)
        {
            const auto fill = 0xFF000000u | (0x30u + 0x1Fu * std::uint32_t (i % 7)) << 16 | (0x40u + 0x17u * std::uint32_t (i % 5)) << 8 | 0xA0u;
            tiles.push_back (std::make_unique<Tile> (fill));
            RenderNode node;
            node.scaffold = tiles.back()->scaffold;
            node.record.visible = true;
            // Whole-pixel places with a quarter pixel beside: tiles lie where
            // the editor's controls do, off the pixel grid as often as not.
            const float x = float ((i % columns) * tileWidth) + 0.25f * float (i % 2);
            const float y = float ((i / columns) * tileHeight);
            node.record.bounds = { int (x), int (y), tileWidth - 4, tileHeight - 4 };
            node.record.position = { x, y };
            node.record.clip = { 0.0f, 0.0f, float (tileWidth - 4), float (tileHeight - 4) };
            roots.push_back (node);
        }
        frame();
    }

    ~Scene()
    {
        roots.clear();
        tiles.clear();
        if (renderContext != nullptr)
        {
            renderContext->pushRenderTarget (screen.get());
            renderContext->popRenderTarget(); // releases what the tiles dropped
            screen->release();
            renderContext->releaseGPUObjects();
        }
    }

    void frame()
    {
        renderContext->pushRenderTarget (screen.get());
        glClearColor (0.2f, 0.2f, 0.2f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        drawRenderSnapshot (roots, *renderContext);
        renderContext->popRenderTarget();
        glFinish();
    }

    std::unique_ptr<HeadlessGLContext> glContext;
    std::unique_ptr<NXFGLRenderContext> renderContext;
    std::shared_ptr<NXFRenderTarget> screen;
    std::vector<std::unique_ptr<Tile>> tiles;
    std::vector<RenderNode> roots;
};

void ensureJuce()
{
    // Components need JUCE's GUI side. Left alive at exit: JUCE's shutdown
    // list is gone by the time a static would be destroyed.
    static const auto* juce = new ScopedJuceInitialiser_GUI();
    (void) juce;
}

void BM_CompositePaintedComponents (benchmark::State& state)
{
    ensureJuce();
    Scene scene (state);
    if (scene.renderContext == nullptr)
        return;
    for (auto _ : state)
        scene.frame();
    state.SetItemsProcessed (state.iterations() * columns * rows);
}
BENCHMARK (BM_CompositePaintedComponents)->Unit (benchmark::kMillisecond);

void BM_RepaintAndCompositeEveryComponent (benchmark::State& state)
{
    ensureJuce();
    Scene scene (state);
    if (scene.renderContext == nullptr)
        return;
    for (auto _ : state)
    {
        for (const auto& tile : scene.tiles)
            tile->scaffold->dirty.exchange (true);
        scene.frame();
    }
    state.SetItemsProcessed (state.iterations() * columns * rows);
}
BENCHMARK (BM_RepaintAndCompositeEveryComponent)->Unit (benchmark::kMillisecond);
} // namespace
