#include "RasterFixture.h"

#include "platform/skia/SkGradientShader.h"

#include <gtest/gtest.h>

using namespace raster_test;

namespace
{
SkPaint gradientPaint (SkPoint p0, SkPoint p1, SkColor c0, SkColor c1)
{
    const SkPoint pts[] = { p0, p1 };
    const SkColor colours[] = { c0, c1 };
    SkPaint paint;
    paint.setShader (SkGradientShader::MakeLinear (pts, colours, nullptr, 2, SkTileMode::kClamp));
    return paint;
}
} // namespace

TEST (SkGradientShader, RunsBetweenItsPointsAndClampsBeyond)
{
    // A header bar: (0, 0) to (0, 20), beyond its ends the end colours hold.
    Raster raster (4, 40, kBGRA_8888_SkColorType);
    raster.canvas->drawPaint (gradientPaint ({ 0, 10 }, { 0, 30 }, 0xFF204060, 0xFFA0C0E0));
    EXPECT_EQ (raster.at (1, 0), (Pixel { 0x20, 0x40, 0x60, 0xFF }));
    EXPECT_EQ (raster.at (1, 9), (Pixel { 0x20, 0x40, 0x60, 0xFF }));
    EXPECT_EQ (raster.at (1, 39), (Pixel { 0xA0, 0xC0, 0xE0, 0xFF }));
    // Row 19's centre (19.5) lies 9.5 / 20 along.
    EXPECT_TRUE (near (raster.at (1, 19), (Pixel { 0x20 + 61, 0x40 + 61, 0x60 + 61, 0xFF }), 1));
}

TEST (SkGradientShader, InterpolatesUnpremultipliedColours)
{
    // Opaque red to transparent blue: halfway is half-transparent purple, not
    // the darker premultiplied mix.
    Raster raster (101, 1);
    raster.canvas->drawPaint (gradientPaint ({ 0.5f, 0 }, { 100.5f, 0 }, 0xFFFF0000, 0x000000FF));
    EXPECT_TRUE (near (raster.at (50, 0), premultiplied (0x80800080), 1));
    EXPECT_EQ (raster.at (0, 0), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ (raster.at (100, 0), Pixel {});
}

TEST (SkGradientShader, PaintAlphaScalesTheGradientAndShapesClipIt)
{
    Raster raster (20, 20);
    SkPaint paint = gradientPaint ({ 0, 0 }, { 20, 0 }, 0xFFFFFFFF, 0xFFFFFFFF);
    paint.setAlphaf (0.5f);
    paint.setColor (SkColor4f { 1, 0, 0, 0.5f }); // the colour itself is not used, its alpha is
    raster.canvas->drawRect (SkRect::MakeLTRB (5, 5, 10, 10), paint);
    EXPECT_TRUE (near (raster.at (7, 7), (Pixel { 128, 128, 128, 128 }), 1));
    EXPECT_EQ (raster.at (12, 7), Pixel {});
}

TEST (SkGradientShader, LocalCoordinatesFollowTheTransformAndEdgeCases)
{
    Raster raster (40, 4);
    raster.canvas->scale (2, 1);
    raster.canvas->drawPaint (gradientPaint ({ 0, 0 }, { 10, 0 }, 0xFF000000, 0xFFFFFFFF));
    EXPECT_EQ (raster.at (20, 1), (Pixel { 255, 255, 255, 255 })) << "local x 10 is device x 20";
    EXPECT_TRUE (near (raster.at (9, 1), (Pixel { 121, 121, 121, 255 }), 2));

    // Under a skew the lines of equal colour lean with the skew.
    Raster skewed (20, 8);
    skewed.canvas->concat (SkMatrix::MakeAll (1, 0.5f, 0, 0, 1, 0, 0, 0, 1));
    skewed.canvas->drawPaint (gradientPaint ({ 0, 0 }, { 10, 0 }, 0xFF000000, 0xFFFFFFFF));
    // Device (10.5, 4.5) is local x 8.25: t = 0.825.
    EXPECT_TRUE (near (skewed.at (10, 4), (Pixel { 210, 210, 210, 255 }), 2));
    EXPECT_TRUE (near (skewed.at (9, 0), (Pixel { 236, 236, 236, 255 }), 2)); // local x 9.25

    // Ends a billion units away: across the surface the gradient is the
    // colour of its middle.
    Raster far (10, 10);
    far.canvas->drawPaint (gradientPaint ({ -1e9f, 0 }, { 1e9f, 0 }, 0xFF000000, 0xFFFFFFFF));
    EXPECT_TRUE (near (far.at (0, 0), (Pixel { 128, 128, 128, 255 }), 1));
    EXPECT_EQ (far.at (9, 9), far.at (0, 0));

    Raster degenerate (4, 4);
    degenerate.canvas->drawPaint (gradientPaint ({ 2, 2 }, { 2, 2 }, 0xFF000000, 0xFF00FF00));
    EXPECT_EQ (degenerate.at (0, 0), (Pixel { 0, 255, 0, 255 })) << "equal points show the last colour";

    const SkPoint bad[] = { { 0, 0 }, { NAN, 1 } };
    const SkColor colours[] = { 0xFF000000, 0xFFFFFFFF };
    EXPECT_EQ (SkGradientShader::MakeLinear (bad, colours, nullptr, 2, SkTileMode::kClamp), nullptr);
    const SkPoint good[] = { { 0, 0 }, { 1, 1 } };
    EXPECT_EQ (SkGradientShader::MakeLinear (good, colours, nullptr, 0, SkTileMode::kClamp), nullptr);
    const SkMatrix singular = SkMatrix::Scale (0, 1);
    EXPECT_EQ (SkGradientShader::MakeLinear (good, colours, nullptr, 2, SkTileMode::kClamp, 0, &singular), nullptr);
}
