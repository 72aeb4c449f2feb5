// The drawing layer at the editor's size: one frame clears a 789 × 432
// surface and covers it with a typical control's drawing (a rounded
// background with an outline, a response curve, a thumb with its blurred
// shadow and a dashed focus ring), tile by tile. Reported per frame, for the
// RGBA surfaces the textures are uploaded from and for BGRA, which Cairo
// draws without reordering bytes.
#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkDashPathEffect.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Times raster drawing into pixel vectors that the benchmarks own. ControlArt prepares its paints
// and curve once, in its constructor, and its const draw() then paints one control in tile
// coordinates. drawFrame() clears its surface on each iteration and repeats draw() under a
// translation per tile, while BM_BlurredThumbShadow draws with just the shadow paint into a
// surface of one tile.
constexpr int editorWidth = 789, editorHeight = 432;
// Only whole tiles are drawn: 789 / 112 gives 7 columns and 432 / 86 gives 5 rows, so 35 controls
// span 784 × 430, leaving 5 pixels on the right and 2 at the bottom in the clear colour.
constexpr int tileWidth = 112, tileHeight = 86;

struct ControlArt
{
    ControlArt()
    {
        background.setAntiAlias (true);
        background.setColor (0xFFEDEFF2);
        // A copy carries over what was set so far, so the order matters: outline takes
        // anti-aliasing from background, and curvePaint and ring later take the stroke style from
        // outline.
        outline = background;
        outline.setStyle (SkPaint::kStroke_Style);
        outline.setColor (0xFF9AA3AE);
        outline.setStrokeWidth (1);
        curvePaint = outline;
        curvePaint.setColor (0xFF2F6FD0);
        curvePaint.setStrokeWidth (2);
        curvePaint.setStrokeJoin (SkPaint::kRound_Join);
        shadow.setAntiAlias (true);
        shadow.setColor (0x26000000);
        shadow.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (6)));
        thumb.setAntiAlias (true);
        thumb.setColor (0xFF3A7BD5);
        ring = outline;
        ring.setColor (0xA63A7BD5);
        ring.setStrokeWidth (2);
        // Four units on, three off; the count passed below must match this array.
        const SkScalar intervals[] = { 4, 3 };
        ring.setPathEffect (SkDashPathEffect::Make (intervals, 2, 0));

        for (int i = 0; i <= 40; ++i)
        {
            // Gives 41 points: x runs from 8 to 104, while y goes from about 61.9 at i = 0 through
            // 40 at i = 20 to about 18.1 at i = 40.
            const SkPoint p { 8 + i * 2.4f, 40 - 22 * std::tanh ((i - 20) / 7.0f) };
            if (i == 0)
                curve.moveTo (p);
            else
                curve.lineTo (p);
        }
    }

    void draw (SkCanvas& canvas) const
    {
        const SkRRect face = SkRRect::MakeRectXY (SkRect::MakeXYWH (2, 2, tileWidth - 4, tileHeight - 4), 4, 4);
        canvas.drawRRect (face, background);
        canvas.drawRRect (face, outline);
        canvas.drawPath (curve, curvePaint);
        const SkRRect thumbShape = SkRRect::MakeRectXY (SkRect::MakeXYWH (30, 56, 50, 18), 5, 5);
        canvas.drawRRect (thumbShape, shadow);
        canvas.drawRRect (thumbShape, thumb);
        SkRRect focus = thumbShape;
        focus.outset (3, 3);
        canvas.drawRRect (focus, ring);
    }

    SkPaint background, outline, curvePaint, shadow, thumb, ring;
    SkPath curve;
};

void drawFrame (benchmark::State& state, SkColorType type)
{
    // The surface draws straight into this vector without owning it, so the vector is declared
    // first and outlives it.
    std::vector<std::uint32_t> pixels (static_cast<std::size_t> (editorWidth) * editorHeight);
    const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (editorWidth, editorHeight, type, kPremul_SkAlphaType),
                                                                  pixels.data(), editorWidth * 4);
    SkCanvas& canvas = *surface->getCanvas();
    // Built before the loop, so that making the paints, filter and path is not timed.
    const ControlArt art;

    for (auto _ : state)
    {
        canvas.clear (0xFFF7F7F7);
        for (int y = 0; y + tileHeight <= editorHeight; y += tileHeight)
            for (int x = 0; x + tileWidth <= editorWidth; x += tileWidth)
            {
                // Without the save and restore, each tile's translation would add to the one
                // before.
                canvas.save();
                canvas.translate (static_cast<SkScalar> (x), static_cast<SkScalar> (y));
                art.draw (canvas);
                canvas.restore();
            }
        // Together these make the compiler treat the pixels as observed, so the drawing cannot be
        // dropped as unused.
        benchmark::DoNotOptimize (pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["controls"] = (editorWidth / tileWidth) * (editorHeight / tileHeight);
}

void BM_EditorFrameOfControlsRGBA (benchmark::State& state) { drawFrame (state, kRGBA_8888_SkColorType); }
void BM_EditorFrameOfControlsBGRA (benchmark::State& state) { drawFrame (state, kBGRA_8888_SkColorType); }

/** One blurred shadow on its own: the mask, the blur and the composite. */
void BM_BlurredThumbShadow (benchmark::State& state)
{
    std::vector<std::uint32_t> pixels (static_cast<std::size_t> (tileWidth) * tileHeight);
    const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
        SkImageInfo::Make (tileWidth, tileHeight, kRGBA_8888_SkColorType, kPremul_SkAlphaType), pixels.data(), tileWidth * 4);
    const ControlArt art;
    // The same shape as in draw(); change both together.
    const SkRRect thumbShape = SkRRect::MakeRectXY (SkRect::MakeXYWH (30, 56, 50, 18), 5, 5);
    for (auto _ : state)
    {
        surface->getCanvas()->drawRRect (thumbShape, art.shadow);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (BM_EditorFrameOfControlsRGBA)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFrameOfControlsBGRA)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BlurredThumbShadow)->Unit (benchmark::kMicrosecond);
