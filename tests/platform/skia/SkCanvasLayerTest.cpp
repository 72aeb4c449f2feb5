/*
 * Opens canvas layers, draws into them and checks the pixels once restore has composited them.
 * Until then the drawing stays in the layer and the raster keeps its old pixels, so the probes
 * that judge a result come after restore. The paint given to saveLayer takes effect at that moment
 * too: its alpha and its drop shadow apply to the finished layer as a whole, not to single shapes.
 */
#include "RasterFixture.h"

#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkImageFilters.h"

#include <gtest/gtest.h>

using namespace raster_test;

namespace
{
// A pixel to probe; adding 0.5 to each coordinate gives its centre.
struct At
{
    int x, y;
};
} // namespace

TEST (SkCanvasLayer, LayerAlphaAppliesOnceToOverlappingDrawing)
{
    for (SkColorType type : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
    {
        Raster raster (20, 10, type);
        SkCanvas& canvas = *raster.canvas;
        canvas.clear (0xFF0000FF);
        EXPECT_EQ (canvas.saveLayerAlpha (nullptr, 0x80), 1);
        EXPECT_EQ (canvas.getSaveCount(), 2);
        // Two overlapping opaque red squares: inside the layer they are one red shape.
        canvas.drawRect (SkRect::MakeLTRB (0, 0, 12, 10), fillPaint (0xFFFF0000));
        canvas.drawRect (SkRect::MakeLTRB (8, 0, 20, 10), fillPaint (0xFFFF0000));
        EXPECT_EQ (raster.at (10, 5), (Pixel { 0, 0, 255, 255 })) << "nothing shows before the layer is restored";
        canvas.restore();
        EXPECT_TRUE (near (raster.at (2, 5), (Pixel { 128, 0, 127, 255 }), 1));
        // If the alpha were applied to each square, the overlap would be about 192 red instead of
        // 128.
        EXPECT_TRUE (near (raster.at (10, 5), (Pixel { 128, 0, 127, 255 }), 1));
    }
}

TEST (SkCanvasLayer, LayersNestAndRestoreToCountClosesThem)
{
    Raster raster (8, 8);
    SkCanvas& canvas = *raster.canvas;
    const int outer = canvas.saveLayerAlpha (nullptr, 0x80);
    canvas.translate (2, 2);
    canvas.saveLayerAlpha (nullptr, 0x80);
    canvas.save();
    canvas.drawRect (SkRect::MakeWH (2, 2), fillPaint (SK_ColorBLACK));
    // outer is 1, the count before the first layer. From 4 the canvas closes the plain save, then
    // the inner layer into the outer one, then that onto the raster: 128 × 128 / 255 ≈ 64.
    canvas.restoreToCount (outer);
    EXPECT_EQ (canvas.getSaveCount(), 1);
    EXPECT_TRUE (canvas.getTotalMatrix().isIdentity());
    EXPECT_NEAR (raster.at (2, 2).a, 64, 1) << "both layer alphas";
    EXPECT_EQ (raster.at (1, 1).a, 0);
}

TEST (SkCanvasLayer, LayerContentIsClippedByTheClipOfItsOpening)
{
    Raster raster (10, 10);
    SkCanvas& canvas = *raster.canvas;
    canvas.save();
    canvas.clipRect (SkRect::MakeLTRB (0, 0, 5, 10));
    canvas.saveLayer (nullptr, nullptr);
    canvas.restore(); // an empty layer changes nothing
    canvas.saveLayer (nullptr, nullptr);
    // drawPaint has no bounds of its own, so the clip alone decides what appears: 5 × 10 = 50
    // pixels.
    canvas.drawPaint (fillPaint (SK_ColorBLACK));
    canvas.restore();
    canvas.restore();
    EXPECT_NEAR (raster.coverage(), 50, 0.01);

    // A layer's own bounds keep only that part of it.
    Raster bounded (10, 10);
    const SkRect bounds = SkRect::MakeLTRB (2, 2, 4, 4);
    bounded.canvas->saveLayer (&bounds, nullptr);
    bounded.canvas->drawPaint (fillPaint (SK_ColorBLACK));
    bounded.canvas->restore();
    EXPECT_NEAR (bounded.coverage(), 4, 0.01);
}

TEST (SkCanvasLayer, SrcAndClearInsideALayerOnlyReachTheLayer)
{
    Raster raster (10, 10);
    SkCanvas& canvas = *raster.canvas;
    canvas.clear (0xFF00FF00);
    canvas.saveLayer (nullptr, nullptr);
    canvas.drawRect (SkRect::MakeWH (10, 10), fillPaint (0xFFFF0000));
    SkPaint clear;
    clear.setBlendMode (SkBlendMode::kClear);
    // Clears the left half of the layer back to transparent. Applied straight to the raster, it
    // would erase the green as well.
    canvas.drawRect (SkRect::MakeWH (5, 10), clear);
    canvas.restore();
    EXPECT_EQ (raster.at (2, 2), (Pixel { 0, 255, 0, 255 })) << "the hole in the layer shows what was under it";
    EXPECT_EQ (raster.at (7, 2), (Pixel { 255, 0, 0, 255 }));
}

TEST (SkCanvasLayer, DropShadowDrawsABlurredTintedCopyUnderTheLayer)
{
    for (SkColorType type : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
    {
        Raster raster (60, 50, type);
        SkCanvas& canvas = *raster.canvas;
        SkPaint layerPaint;
        // Must equal the two sigmas passed to DropShadow below, as the expected values are
        // computed from it.
        const double sigma = 2.0;
        layerPaint.setImageFilter (SkImageFilters::DropShadow (12, 8, 2, 2, 0xFF000000, nullptr));
        canvas.saveLayer (nullptr, &layerPaint);
        canvas.drawRect (SkRect::MakeLTRB (10, 10, 30, 25), fillPaint (0xFFFFFFFF));
        canvas.restore();

        EXPECT_EQ (raster.at (20, 17), (Pixel { 255, 255, 255, 255 })) << "the content stays on top";
        // The shadow: the rectangle moved to (22, 18)–(42, 33), blurred.
        for (const At& p : { At { 36, 28 }, At { 41, 30 }, At { 42, 26 }, At { 44, 32 }, At { 35, 34 } })
        {
            // A blurred rectangle is the product of one share along x and one along y, taken at
            // pixel centres. For (42, 26), x = 42.5 lies a quarter sigma past the edge at 42 and
            // gets about 0.40, y = 26.5 gets about 1, so alpha is near 102. The probes lie right
            // of the content, which ends at x = 30.
            const double expected = 255 * gaussianShare (p.x + 0.5, 22, 42, sigma) * gaussianShare (p.y + 0.5, 18, 33, sigma);
            EXPECT_NEAR (raster.at (p.x, p.y).a, expected, 8) << p.x << ", " << p.y;
            EXPECT_EQ (raster.at (p.x, p.y).r, 0);
        }
        EXPECT_EQ (raster.at (50, 26).a, 0);
        EXPECT_EQ (raster.at (5, 5).a, 0);
    }
}

TEST (SkCanvasLayer, DropShadowOffsetAndSigmaFollowTheTransform)
{
    Raster raster (80, 40);
    SkCanvas& canvas = *raster.canvas;
    canvas.scale (2, 2);
    SkPaint layerPaint;
    // Zero sigma keeps the shadow's edges sharp, so its alpha can be tested exactly.
    layerPaint.setImageFilter (SkImageFilters::DropShadow (5, 0, 0, 0, 0x80000000, nullptr));
    canvas.saveLayer (nullptr, &layerPaint);
    canvas.drawRect (SkRect::MakeLTRB (5, 5, 10, 10), fillPaint (0xFFFFFFFF));
    canvas.restore();
    // The shadow sits 10 device pixels right of the 10-pixel square: x 20 … 30.
    EXPECT_EQ (raster.at (25, 15).a, 128);
    EXPECT_EQ (raster.at (31, 15).a, 0);
    EXPECT_EQ (raster.at (15, 15), (Pixel { 255, 255, 255, 255 }));
}

TEST (SkCanvasLayer, ShadowAndAlphaTogether)
{
    Raster raster (40, 40);
    SkCanvas& canvas = *raster.canvas;
    SkPaint layerPaint;
    layerPaint.setImageFilter (SkImageFilters::DropShadow (0, 0, SkBlurMask::ConvertRadiusToSigma (1), SkBlurMask::ConvertRadiusToSigma (1),
                                                            0x2B000000, nullptr));
    layerPaint.setAlphaf (0.5f);
    canvas.saveLayer (nullptr, &layerPaint);
    canvas.drawRect (SkRect::MakeLTRB (10, 10, 30, 30), fillPaint (0xFFFFFFFF));
    canvas.restore();
    // White over its own shadow is opaque white; halved once, each premultiplied component is
    // 127.5, or 128.
    EXPECT_TRUE (near (raster.at (20, 20), (Pixel { 128, 128, 128, 128 }), 1));
    // Just outside the content only the faint shadow shows, halved by the layer alpha.
    EXPECT_GT (raster.at (30, 20).a, 0);
    // 0x2B is 43, and 43 / 2 + 1 is 22 in integers, so an alpha of at most 21 passes.
    EXPECT_LT (raster.at (30, 20).a, 0x2B / 2 + 1);
}
