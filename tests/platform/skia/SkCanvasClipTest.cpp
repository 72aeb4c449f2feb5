/*
 * Sets a clip, paints black over the whole surface and measures what got through. The surface
 * starts transparent and the paint is opaque, so the summed alpha equals the area of the clip in
 * pixels, and expected values can be worked out by plain geometry. Single pixels are read as well
 * where the position of an edge matters.
 */
#include "RasterFixture.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace raster_test;

namespace
{
/** Fills the whole surface through the clip the test sets up. */
double coverageThrough (void (*clip) (SkCanvas&), int size = 20, SkColorType type = kRGBA_8888_SkColorType)
{
    Raster raster (size, size, type);
    clip (*raster.canvas);
    raster.canvas->drawPaint (fillPaint (SK_ColorBLACK));
    return raster.coverage();
}
} // namespace

TEST (SkCanvasClip, IntersectionsAndDifferencesCombine)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*clip) (SkCanvas&);
        double expected;
    };
    const Case cases[] = {
        { "one rectangle", [] (SkCanvas& c) { c.clipRect (SkRect::MakeLTRB (2, 2, 12, 8)); }, 60 },
        { "two rectangles intersect", [] (SkCanvas& c) {
              // The overlap runs from x 10 to 12 and y 2 to 8, so 2 × 6 = 12 pixels remain.
              c.clipRect (SkRect::MakeLTRB (2, 2, 12, 8));
              c.clipRect (SkRect::MakeLTRB (10, 0, 20, 20));
          }, 12 },
        { "a difference", [] (SkCanvas& c) { c.clipRect (SkRect::MakeLTRB (5, 5, 15, 15), SkClipOp::kDifference); }, 400 - 100 },
        { "a difference inside an intersection", [] (SkCanvas& c) {
              c.clipRect (SkRect::MakeLTRB (0, 0, 10, 10));
              c.clipRect (SkRect::MakeLTRB (5, 5, 15, 15), SkClipOp::kDifference);
          }, 100 - 25 },
        { "disjoint intersections leave nothing", [] (SkCanvas& c) {
              c.clipRect (SkRect::MakeLTRB (0, 0, 5, 5));
              c.clipRect (SkRect::MakeLTRB (10, 10, 15, 15));
          }, 0 },
        { "an empty rectangle leaves nothing", [] (SkCanvas& c) { c.clipRect (SkRect::MakeEmpty()); }, 0 },
        { "clips follow the transform", [] (SkCanvas& c) {
              // Scaling applies before the translation: the 3 × 4 rectangle becomes 6 × 4 at (10,
              // 10), which is 24 pixels.
              c.translate (10, 10);
              c.scale (2, 1);
              c.clipRect (SkRect::MakeWH (3, 4));
          }, 24 },
        { "a clip under a singular transform leaves nothing", [] (SkCanvas& c) {
              c.scale (0, 0);
              c.clipRect (SkRect::MakeWH (3, 4));
          }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR (coverageThrough (c.clip), c.expected, 0.01) << c.name;
}

TEST (SkCanvasClip, AntiAliasedClipsCoverPartialPixels)
{
    Raster raster (10, 4);
    raster.canvas->clipRect (SkRect::MakeLTRB (2.5f, 0, 7.25f, 4), true);
    raster.canvas->drawPaint (fillPaint (SK_ColorBLACK));
    // Pixel 2 is half covered, 0.5 × 255 ≈ 128, and pixel 7 a quarter, 0.25 × 255 ≈ 64. The clip
    // is 4.75 wide over 4 rows.
    EXPECT_NEAR (raster.at (2, 1).a, 128, 3);
    EXPECT_NEAR (raster.at (7, 1).a, 64, 3);
    EXPECT_EQ (raster.at (5, 1).a, 255);
    EXPECT_NEAR (raster.coverage(), 4.75 * 4, 0.05);

    Raster aliased (10, 4);
    aliased.canvas->clipRect (SkRect::MakeLTRB (2.5f, 0, 7.25f, 4), false);
    aliased.canvas->drawPaint (fillPaint (SK_ColorBLACK));
    for (int x = 0; x < 10; ++x)
        EXPECT_TRUE (aliased.at (x, 1).a == 0 || aliased.at (x, 1).a == 255) << x;
}

TEST (SkCanvasClip, RoundedRectangleClipsCutCornersOutAndIn)
{
    const SkRRect rr = SkRRect::MakeRectXY (SkRect::MakeLTRB (2, 2, 38, 38), 8, 8);
    // The four corners together lose a 16 × 16 square less a circle of radius 8, about 55 pixels,
    // which leaves about 1241 of 1296.
    const double rrArea = 36 * 36 - (4 - pi) * 64;

    Raster inside (40, 40);
    inside.canvas->clipRRect (rr, true);
    inside.canvas->drawPaint (fillPaint (SK_ColorBLACK));
    EXPECT_NEAR (inside.coverage(), rrArea, 1.0);
    EXPECT_EQ (inside.at (2, 2).a, 0);
    EXPECT_EQ (inside.at (20, 2).a, 255);

    Raster outside (40, 40);
    outside.canvas->clipRRect (rr, SkClipOp::kDifference, true);
    outside.canvas->drawPaint (fillPaint (SK_ColorBLACK));
    EXPECT_NEAR (outside.coverage(), 1600 - rrArea, 1.0);
    EXPECT_EQ (outside.at (2, 2).a, 255);
    EXPECT_EQ (outside.at (20, 20).a, 0);
}

TEST (SkCanvasClip, RestoreBringsBackTheEarlierClip)
{
    Raster raster (10, 10, kBGRA_8888_SkColorType);
    SkCanvas& canvas = *raster.canvas;
    canvas.clipRect (SkRect::MakeLTRB (0, 0, 8, 8));
    // save returns the count from before the call, which is what restoreToCount needs to undo it.
    const int saved = canvas.save();
    canvas.clipRect (SkRect::MakeLTRB (0, 0, 2, 2));
    canvas.clipRect (SkRect::MakeLTRB (1, 1, 3, 3), SkClipOp::kDifference);
    canvas.drawPaint (fillPaint (SK_ColorBLACK));
    // The 2 × 2 clip loses the one pixel at (1, 1) to the difference, leaving 3.
    EXPECT_NEAR (raster.coverage(), 3, 0.01);
    canvas.restoreToCount (saved);
    // clear obeys the clip too, so it fills the restored 8 × 8 area, and (8, 8), the first pixel
    // outside it, stays transparent.
    canvas.clear (SK_ColorWHITE);
    EXPECT_NEAR (raster.coverage(), 64, 0.01);
    EXPECT_EQ (raster.at (8, 8), Pixel {});
}
