/*
 * Draws shapes into small in-memory rasters and checks what lands there. A test sets clip and
 * transform on a Raster's canvas first, because they affect only later calls, then draws and reads
 * back. at() probes single pixels for position and colour, while coverage() adds up alpha with an
 * opaque pixel as 1, so it can be held against an area worked out by hand. The two dot helpers
 * instead render the same points twice and compare the rasters with each other.
 */
#include "RasterFixture.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace raster_test;

namespace
{
const Pixel opaqueRed { 255, 0, 0, 255 };
} // namespace

TEST (SkCanvasDraw, AliasedFillsCoverWholePixelsExactly)
{
    Raster raster (16, 16);
    raster.canvas->drawRect (SkRect::MakeLTRB (2, 3, 10, 7), fillPaint (0xFFFF0000));
    // Ranges are half-open: columns 2 to 9 and rows 3 to 6 are red, 8 × 4 = 32 pixels, and the
    // other 224 must stay untouched. The assertion ends the test at the first wrong pixel instead
    // of reporting up to 256.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ (raster.at (x, y), (x >= 2 && x < 10 && y >= 3 && y < 7) ? opaqueRed : Pixel {}) << x << ", " << y;

    // A reversed rectangle is the same rectangle.
    Raster reversed (16, 16);
    reversed.canvas->drawRect (SkRect::MakeLTRB (10, 7, 2, 3), fillPaint (0xFFFF0000));
    EXPECT_EQ (reversed.memory, raster.memory);
}

TEST (SkCanvasDraw, AntiAliasedEdgesCoverTheirShareOfAPixel)
{
    Raster raster (16, 8);
    // The left edge at 2.5 covers half of column 2, 0.5 × 255 ≈ 128, and the right edge at 8.25 a
    // quarter of column 8, 0.25 × 255 ≈ 64. Top and bottom lie on whole pixels, so the rows add no
    // partial coverage.
    raster.canvas->drawRect (SkRect::MakeLTRB (2.5f, 2, 8.25f, 6), fillPaint (0xFF000000, true));
    EXPECT_EQ (raster.at (5, 4).a, 255);
    EXPECT_NEAR (raster.at (2, 4).a, 128, 3);
    EXPECT_NEAR (raster.at (8, 4).a, 64, 3);
    EXPECT_EQ (raster.at (9, 4).a, 0);
    EXPECT_NEAR (raster.coverage(), 5.75 * 4, 0.1);
}

TEST (SkCanvasDraw, CirclesAndRoundedRectanglesHaveTheirArea)
{
    Raster circle (40, 40);
    circle.canvas->drawCircle (20, 20, 12, fillPaint (SK_ColorBLACK, true));
    EXPECT_NEAR (circle.coverage(), pi * 144, 1.0); // curves are followed to within 1/50 pixel
    EXPECT_EQ (circle.at (20, 20).a, 255);
    // The circle's top is at y = 20 − 12 = 8, so row 7 is the first one wholly above it.
    EXPECT_EQ (circle.at (20, 7).a, 0);

    // A 30 × 20 rectangle with corner radius 5 loses (4 − π) × 25 to its corners.
    Raster rounded (40, 40);
    rounded.canvas->drawRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (5, 10, 30, 20), 5, 5), fillPaint (SK_ColorBLACK, true));
    EXPECT_NEAR (rounded.coverage(), 600 - (4 - pi) * 25, 0.5);
    // The corner arc is centred on (10, 15). The pixel's nearest point to that, (6, 11), is √32 ≈
    // 5.66 away, more than the radius of 5, so not even a trace of anti-aliasing may appear.
    EXPECT_EQ (rounded.at (5, 10).a, 0) << "the corner pixel lies outside the curve";
    EXPECT_EQ (rounded.at (20, 10).a, 255);
}

TEST (SkCanvasDraw, StrokesFollowWidthCapsAndJoins)
{
    // A 2-wide stroke of a square centred on pixel edges covers 2 pixels each side.
    Raster square (20, 20);
    square.canvas->drawRect (SkRect::MakeLTRB (5, 5, 15, 15), strokePaint (SK_ColorBLACK, 2));
    // The left side runs from x = 4 to 6, half the width on each side of the edge at 5, so columns
    // 4 and 5 are solid and 6 is empty.
    EXPECT_EQ (square.at (4, 10).a, 255);
    EXPECT_EQ (square.at (5, 10).a, 255);
    EXPECT_EQ (square.at (6, 10).a, 0);
    EXPECT_EQ (square.at (10, 10).a, 0);
    EXPECT_EQ (square.at (4, 4).a, 255) << "miter join fills the corner";
    EXPECT_NEAR (square.coverage(), 12 * 12 - 8 * 8, 0.1);

    struct CapCase
    {
        SkPaint::Cap cap;
        double expected; // covered pixels of a 10-long, 4-wide line
    };
    // Butt ends add nothing: 10 × 4 = 40. Square ends add half the width, 2, at each end: 14 × 4 =
    // 56. Round ends add two half circles of radius 2, 4π ≈ 12.6 in all.
    for (const CapCase& c : { CapCase { SkPaint::kButt_Cap, 40.0 }, CapCase { SkPaint::kSquare_Cap, 56.0 }, CapCase { SkPaint::kRound_Cap, 40.0 + 4 * pi } })
    {
        Raster line (30, 20);
        SkPaint paint = strokePaint (SK_ColorBLACK, 4);
        paint.setStrokeCap (c.cap);
        line.canvas->drawLine (10, 10, 20, 10, paint);
        EXPECT_NEAR (line.coverage(), c.expected, 0.3) << "cap " << c.cap;
    }
}

TEST (SkCanvasDraw, HairlinesStayOnePixelWideUnderScale)
{
    Raster raster (32, 32);
    raster.canvas->scale (4, 4);
    // Width 0 asks for a hairline, which the scale must not widen; a width of 1 would come out 4
    // pixels thick here. The ends map to x = 4 and 28.
    raster.canvas->drawLine (1, 4.125f, 7, 4.125f, strokePaint (SK_ColorBLACK, 0));
    // Device y = 16.5: the centre of row 16; the line is 24 pixels long.
    EXPECT_EQ (raster.at (12, 16).a, 255);
    EXPECT_EQ (raster.at (12, 15).a, 0);
    EXPECT_EQ (raster.at (12, 17).a, 0);
    EXPECT_NEAR (raster.coverage(), 24, 1.1);
}

TEST (SkCanvasDraw, StrokeAndFillCoversTheUnionOnce)
{
    Raster raster (20, 20);
    SkPaint paint = fillPaint (0x80000000);
    paint.setStyle (SkPaint::kStrokeAndFill_Style);
    paint.setStrokeWidth (2);
    // Along the left edge the stroke spans 4 to 6 and the fill starts at 5. The probes below hit
    // the overlap, the fill alone, the stroke alone and the outside, in that order. Laying one
    // over the other would give about 0xC0 in the overlap.
    raster.canvas->drawRect (SkRect::MakeLTRB (5, 5, 15, 15), paint);
    // Where fill and stroke overlap the alpha is the paint's, not doubled.
    EXPECT_EQ (raster.at (5, 5).a, 0x80);
    EXPECT_EQ (raster.at (10, 10).a, 0x80);
    EXPECT_EQ (raster.at (4, 10).a, 0x80);
    EXPECT_EQ (raster.at (3, 10).a, 0);
}

TEST (SkCanvasDraw, PointsDrawDotsAndLineSegments)
{
    const SkPoint points[] = { { 5, 5 }, { 15, 5 }, { 5, 15 }, { 15, 15 }, { 25, 25 } };

    Raster dots (30, 30);
    SkPaint round = strokePaint (SK_ColorBLACK, 4);
    round.setStyle (SkPaint::kFill_Style); // the style does not matter for points
    round.setStrokeCap (SkPaint::kRound_Cap);
    dots.canvas->drawPoints (SkCanvas::kPoints_PointMode, 5, points, round);
    EXPECT_NEAR (dots.coverage (0, 0, 10, 10), pi * 4, 0.3);
    EXPECT_NEAR (dots.coverage(), 5 * pi * 4, 1.0);

    Raster squares (30, 30);
    // Without a round cap a point becomes a square as wide as the stroke, 2 × 2 = 4 pixels, here
    // exactly on the pixel grid.
    SkPaint butt = strokePaint (SK_ColorBLACK, 2, false);
    squares.canvas->drawPoints (SkCanvas::kPoints_PointMode, 5, points, butt);
    EXPECT_NEAR (squares.coverage(), 5 * 4, 0.01);

    Raster lines (30, 30);
    lines.canvas->drawPoints (SkCanvas::kLines_PointMode, 5, points, strokePaint (SK_ColorBLACK, 2));
    // Two separate 10-long segments; the odd fifth point is ignored.
    EXPECT_NEAR (lines.coverage(), 2 * 20, 0.2);
    // A joined line would run from (15, 5) to (5, 15) and pass right through (10, 10).
    EXPECT_EQ (lines.at (10, 10).a, 0) << "segments are not joined";
    EXPECT_EQ (lines.at (25, 25).a, 0);

    Raster hair (30, 30);
    // The shift puts the point at (5.25, 5.25), clearly inside pixel (5, 5) instead of on the
    // corner shared by four pixels. A zero width still yields one whole pixel.
    hair.canvas->translate (0.25f, 0.25f);
    hair.canvas->drawPoints (SkCanvas::kPoints_PointMode, 1, points, strokePaint (SK_ColorBLACK, 0, false));
    EXPECT_EQ (hair.at (5, 5).a, 255);
    EXPECT_NEAR (hair.coverage(), 1, 0.01);
}

TEST (SkCanvasDraw, DotsOfAColourThatIsNotANumberTakeNoneOfThatComponent)
{
    // A paint's float colour can come from anywhere; a component that is not a
    // number counts as zero, so no alpha draws nothing and no red draws black.
    const float nan = std::nanf ("");
    const SkPoint point[] = { { 10, 10 } };
    struct Case
    {
        SkColor4f colour;
        Pixel centre;
    };
    for (const Case& c : { Case { { 1, 0, 0, nan }, Pixel {} }, Case { { nan, 0, 0, 1 }, Pixel { 0, 0, 0, 255 } } })
    {
        Raster raster (20, 20);
        SkPaint dot = strokePaint (SK_ColorBLACK, 4);
        dot.setStrokeCap (SkPaint::kRound_Cap);
        dot.setColor4f (c.colour);
        raster.canvas->drawPoints (SkCanvas::kPoints_PointMode, 1, point, dot);
        // The pixel's farthest corner is √2 ≈ 1.41 from the dot's centre, inside the radius of 2,
        // so it is fully covered and shows the pure colour.
        EXPECT_EQ (raster.at (10, 10), c.centre);
    }
}

TEST (SkCanvasDraw, EachDotIsLaidOverTheDotsBeforeIt)
{
    // Two overlapping half-transparent dots: where they overlap, the second
    // covers the first (3/4 alpha), as two separate shapes would.
    const SkPoint points[] = { { 10, 10 }, { 12, 10 } };
    SkPaint dot = strokePaint (0x80000000, 6);
    dot.setStrokeCap (SkPaint::kRound_Cap);
    for (const SkColorType type : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
    {
        Raster raster (24, 20, type);
        raster.canvas->drawPoints (SkCanvas::kPoints_PointMode, 2, points, dot);
        // With radius 3 the dots span x 7 to 13 and 9 to 15. Pixel 11 lies in both: 128 + 128 ×
        // 127 / 255 ≈ 192. Pixel 8 lies in the first only.
        EXPECT_NEAR (raster.at (11, 10).a, 192, 1);
        EXPECT_NEAR (raster.at (8, 10).a, 128, 1);
    }
}

namespace
{
/** Round dots of a colour drawn over a backdrop, by the fast path (`stamped`)
    or by one Cairo fill each: a clip that is not whole pixels (and cuts no
    dot) keeps the fast path out. */
Raster drawDots (const std::vector<SkPoint>& points, SkColor colour, float scale, SkColorType type, bool stamped)
{
    Raster raster (static_cast<int> (40 * scale), static_cast<int> (40 * scale), type);
    // The backdrop goes down before scale and clip are set, so that it fills the whole raster in
    // both variants and cannot cause a difference of its own.
    raster.canvas->drawColor (0xFF204060, SkBlendMode::kSrc);
    raster.canvas->scale (scale, scale);
    if (! stamped)
        raster.canvas->clipRect (SkRect::MakeLTRB (0.5f, 0.5f, 39.5f, 39.5f), SkClipOp::kIntersect, true);
    SkPaint dot = strokePaint (colour, 1.0f);
    dot.setStrokeCap (SkPaint::kRound_Cap);
    raster.canvas->drawPoints (SkCanvas::kPoints_PointMode, points.size(), points.data(), dot);
    return raster;
}

/** The largest and the mean channel difference of two rasters. */
std::pair<int, double> difference (const Raster& a, const Raster& b)
{
    int largest = 0;
    double sum = 0.0;
    // Only a's size is used, so b must be as large.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const Pixel p = a.at (x, y), q = b.at (x, y);
            const int d = std::max ({ std::abs (p.r - q.r), std::abs (p.g - q.g), std::abs (p.b - q.b), std::abs (p.a - q.a) });
            largest = std::max (largest, d);
            // The mean is taken over each pixel's largest channel difference, so an error in one
            // channel is not thinned out by the other three.
            sum += d;
        }
    return { largest, sum / (a.width * a.height) };
}
} // namespace

TEST (SkCanvasDraw, StampedDotsLookAsCairoFillsThemOneByOne)
{
    // Hundreds of overlapping dots along a curve and scattered, opaque and
    // translucent, at render scales 1 and 2: at positions on the stamp's
    // sub-pixel grid the pixels are Cairo's to the bit; anywhere else the
    // dots lie at most 1/128 pixel off, a few levels at their edges.
    std::vector<SkPoint> onGrid, anywhere;
    std::uint32_t seed = 7;
    // Steps a linear congruential generator modulo 2^32, relying on unsigned wrap-around. The low
    // 8 bits are dropped, and the remaining 24, which a float holds exactly, are scaled to the
    // range 4 to 36. The first step from 7 gives about 11.64. Dots of radius 0.5 in that range
    // stay clear of the raster's border.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return 4.0f + 32.0f * static_cast<float> (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 600; ++i)
    {
        // Even steps follow the curve, odd ones scatter. Braces evaluate the two next() calls from
        // left to right, so x is drawn before y with any compiler.
        const SkPoint p = i % 2 == 0 ? SkPoint { 20 + 14 * std::sin (i * 0.031f), 20 + 11 * std::cos (i * 0.047f) } : SkPoint { next(), next() };
        anywhere.push_back (p);
        // Rounding to 1/64 moves a coordinate by at most 1/128: 11.641 × 64 = 745.02 becomes 745 /
        // 64 = 11.640625. Scaled by 2 such a position is still a multiple of 1/64.
        onGrid.push_back ({ std::round (p.fX * 64) / 64, std::round (p.fY * 64) / 64 });
    }

    for (const float scale : { 1.0f, 2.0f })
        for (const SkColor colour : { 0xFFFFFFFFu, 0x80FFFFFFu, 0xFF3366CCu })
            for (const SkColorType type : { kRGBA_8888_SkColorType, kBGRA_8888_SkColorType })
            {
                const auto exact = difference (drawDots (onGrid, colour, scale, type, true), drawDots (onGrid, colour, scale, type, false));
                EXPECT_EQ (exact.first, 0) << "scale " << scale << ", colour " << std::hex << colour;

                const auto near = difference (drawDots (anywhere, colour, scale, type, true), drawDots (anywhere, colour, scale, type, false));
                EXPECT_LE (near.first, 8) << "scale " << scale << ", colour " << std::hex << colour;
                // The bound on the worst pixel would still pass if the whole picture were off by a
                // few levels; the mean rules that out.
                EXPECT_LT (near.second, 1.0) << "scale " << scale << ", colour " << std::hex << colour;
            }
}

TEST (SkCanvasDraw, BlendModesSrcOverSrcAndClear)
{
    Raster raster (12, 4);
    raster.canvas->drawColor (0xFF0000FF, SkBlendMode::kSrc);

    SkPaint over = fillPaint (0x80FF0000);
    raster.canvas->drawRect (SkRect::MakeXYWH (0, 0, 4, 4), over);
    SkPaint src = over;
    src.setBlendMode (SkBlendMode::kSrc);
    // Src ignores what is below, so alpha drops from 255 to 0x80 here.
    raster.canvas->drawRect (SkRect::MakeXYWH (4, 0, 4, 4), src);
    SkPaint clear = fillPaint (0xFF00FF00);
    clear.setBlendMode (SkBlendMode::kClear);
    raster.canvas->drawRect (SkRect::MakeXYWH (8, 0, 4, 4), clear);

    EXPECT_TRUE (near (raster.at (1, 1), (Pixel { 128, 0, 127, 255 }), 1)) << "half red over blue";
    EXPECT_TRUE (near (raster.at (5, 1), premultiplied (0x80FF0000), 1)) << "Src replaces";
    EXPECT_EQ (raster.at (9, 1), Pixel {}) << "Clear leaves transparent black";

    // Src through partial coverage blends between the old pixel and the colour.
    Raster edge (4, 1);
    edge.canvas->drawColor (0xFF0000FF, SkBlendMode::kSrc);
    SkPaint srcAA = fillPaint (0xFFFF0000, true);
    srcAA.setBlendMode (SkBlendMode::kSrc);
    // The edge at 1.5 half covers pixel 1, which must keep half its blue and stay opaque.
    edge.canvas->drawRect (SkRect::MakeLTRB (0, 0, 1.5f, 1), srcAA);
    EXPECT_TRUE (near (edge.at (1, 0), (Pixel { 128, 0, 127, 255 }), 3));
}

TEST (SkCanvasDraw, DrawColorFillsOnlyTheClip)
{
    Raster raster (8, 8);
    raster.canvas->clipRect (SkRect::MakeLTRB (2, 2, 6, 6));
    raster.canvas->clear (0xFF00FF00);
    EXPECT_EQ (raster.at (3, 3), (Pixel { 0, 255, 0, 255 }));
    EXPECT_EQ (raster.at (1, 1), Pixel {});
    // With the usual SrcOver a transparent colour would change nothing.
    raster.canvas->drawColor (0x00000000, SkBlendMode::kSrc);
    EXPECT_EQ (raster.at (3, 3), Pixel {}) << "clearing to transparent with Src replaces";
}

TEST (SkCanvasDraw, TransformsMapLocalCoordinates)
{
    struct Case
    {
        const char* name;
        void (*transform) (SkCanvas&);
        SkIRect expectedPixels; // where the local square (0, 0)–(4, 4) lands
    };
    // Later calls act on local coordinates first. Translate (10, 0) then scale 2 maps x to 10 +
    // 2x, so 0 to 4 lands on 10 to 18. The quarter turn about (4, 4) maps (x, y) to (8 − y, x), so
    // the square lands on x 4 to 8 and y 0 to 4.
    const Case cases[] = {
        { "translate", [] (SkCanvas& c) { c.translate (3, 5); }, SkIRect::MakeLTRB (3, 5, 7, 9) },
        { "scale", [] (SkCanvas& c) { c.scale (2, 3); }, SkIRect::MakeLTRB (0, 0, 8, 12) },
        { "translate then scale", [] (SkCanvas& c) { c.translate (10, 0); c.scale (2, 2); }, SkIRect::MakeLTRB (10, 0, 18, 8) },
        { "rotate a quarter turn about (4, 4)", [] (SkCanvas& c) { c.rotate (90, 4, 4); }, SkIRect::MakeLTRB (4, 0, 8, 4) },
        { "concat", [] (SkCanvas& c) { c.concat (SkMatrix::MakeAll (1, 0, 6, 0, 1, 2, 0, 0, 1)); }, SkIRect::MakeLTRB (6, 2, 10, 6) },
        { "setMatrix replaces", [] (SkCanvas& c) { c.translate (50, 50); c.setMatrix (SkMatrix::Translate (1, 1)); }, SkIRect::MakeLTRB (1, 1, 5, 5) },
        { "resetMatrix", [] (SkCanvas& c) { c.scale (5, 5); c.resetMatrix(); }, SkIRect::MakeLTRB (0, 0, 4, 4) },
    };
    for (const Case& c : cases)
    {
        Raster raster (24, 24);
        c.transform (*raster.canvas);
        raster.canvas->drawRect (SkRect::MakeWH (4, 4), fillPaint (SK_ColorBLACK));
        const SkIRect& e = c.expectedPixels;
        EXPECT_NEAR (raster.coverage(), e.width() * e.height(), 0.01) << c.name;
        // Both sums equal to the expected area mean that the rectangle is filled and that nothing
        // lies outside it.
        EXPECT_NEAR (raster.coverage (e.fLeft, e.fTop, e.fRight, e.fBottom), e.width() * e.height(), 0.01) << c.name;
    }
}

TEST (SkCanvasDraw, SaveAndRestoreBringBackTheTransform)
{
    Raster raster (8, 8);
    SkCanvas& canvas = *raster.canvas;
    EXPECT_EQ (canvas.getSaveCount(), 1);
    EXPECT_EQ (canvas.save(), 1);
    canvas.translate (2, 3);
    EXPECT_EQ (canvas.save(), 2);
    canvas.scale (2, 2);
    // x maps to 2x + 2 and y to 2y + 3: the scale applies first and leaves the earlier translation
    // unscaled.
    EXPECT_EQ (canvas.getTotalMatrix(), SkMatrix::MakeAll (2, 0, 2, 0, 2, 3, 0, 0, 1));
    const SkM44 m44 = canvas.getLocalToDevice();
    EXPECT_EQ (m44.rc (0, 3), 2.0f);
    EXPECT_EQ (m44.rc (1, 1), 2.0f);
    EXPECT_EQ (m44.asM33(), canvas.getTotalMatrix());
    canvas.restore();
    EXPECT_EQ (canvas.getTotalMatrix(), SkMatrix::Translate (2, 3));
    canvas.save();
    canvas.save();
    // The count stands at 4 here, so two levels are dropped at once. The later call with 0 stops
    // at 1, the base state.
    canvas.restoreToCount (2);
    EXPECT_EQ (canvas.getSaveCount(), 2);
    canvas.restoreToCount (0);
    EXPECT_EQ (canvas.getSaveCount(), 1);
    EXPECT_TRUE (canvas.getTotalMatrix().isIdentity());
    canvas.restore(); // nothing left to restore: no effect
    EXPECT_EQ (canvas.getSaveCount(), 1);
}

TEST (SkCanvasDraw, NothingIsDrawnThroughADegenerateTransformOrFromNonFiniteGeometry)
{
    Raster raster (8, 8);
    // Both bad transforms sit between save and restore; left in place, they would suppress the
    // draws that follow and hide what those do.
    raster.canvas->save();
    raster.canvas->scale (0, 1);
    raster.canvas->drawRect (SkRect::MakeWH (8, 8), fillPaint (SK_ColorBLACK));
    raster.canvas->restore();
    raster.canvas->save();
    raster.canvas->scale (1e-7f, 1e-7f); // a million units to a tenth of a pixel
    // 1e7 units times 1e-7 would be about one whole pixel, so zero coverage shows that the scale
    // itself counts as degenerate, not that the shape is too small to see.
    raster.canvas->drawRect (SkRect::MakeWH (1e7f, 1e7f), fillPaint (SK_ColorBLACK));
    raster.canvas->restore();
    raster.canvas->drawRect (SkRect::MakeLTRB (0, 0, NAN, 8), fillPaint (SK_ColorBLACK));
    SkPath path;
    // One infinite point discards the whole path, not just the two segments that touch it.
    path.moveTo (0, 0).lineTo (INFINITY, 4).lineTo (0, 8);
    raster.canvas->drawPath (path, fillPaint (SK_ColorBLACK));
    EXPECT_EQ (raster.coverage(), 0.0);

    // The canvas is still usable afterwards.
    raster.canvas->drawRect (SkRect::MakeWH (2, 2), fillPaint (SK_ColorBLACK));
    EXPECT_EQ (raster.coverage(), 4.0);
}

TEST (SkCanvasDraw, HugeCoordinatesAreCutNotWrapped)
{
    // Far beyond Cairo's fixed-point range: the visible part must still be right.
    Raster raster (10, 10);
    // Only x 0 to 5 and y 2 to 10 are visible, 5 × 8 = 40 pixels.
    raster.canvas->drawRect (SkRect::MakeLTRB (-1e9f, 2, 5, 1e12f), fillPaint (SK_ColorBLACK));
    EXPECT_NEAR (raster.coverage(), 5 * 8, 0.01);
    EXPECT_EQ (raster.at (4, 9).a, 255);
    EXPECT_EQ (raster.at (5, 9).a, 0);

    Raster stroke (10, 10);
    stroke.canvas->drawLine (-3e8f, 5, 3e8f, 5, strokePaint (SK_ColorBLACK, 2));
    EXPECT_NEAR (stroke.coverage(), 20, 0.05);

    Raster wide (10, 10);
    wide.canvas->drawLine (0, 5, 10, 5, strokePaint (SK_ColorBLACK, 1e12f));
    EXPECT_NEAR (wide.coverage(), 100, 0.01) << "a stroke wider than anything covers everything";
}

TEST (SkCanvasDraw, EvenOddAndInverseFillTypes)
{
    // Both rectangles run in the same direction, so the inner one has winding number 2. The
    // winding rule fills it since 2 is not zero, while even-odd leaves a hole since 2 is even.
    SkPath rings;
    rings.addRect (SkRect::MakeLTRB (2, 2, 18, 18));
    rings.addRect (SkRect::MakeLTRB (6, 6, 14, 14));

    struct Case
    {
        SkPathFillType type;
        bool centreCovered, ringCovered, outsideCovered;
    };
    for (const Case& c : { Case { SkPathFillType::kWinding, true, true, false }, Case { SkPathFillType::kEvenOdd, false, true, false },
                           Case { SkPathFillType::kInverseEvenOdd, true, false, true }, Case { SkPathFillType::kInverseWinding, false, false, true } })
    {
        Raster raster (20, 20);
        // Copying keeps the shared rings free of the fill type set for this case.
        SkPath path = rings;
        path.setFillType (c.type);
        raster.canvas->drawPath (path, fillPaint (SK_ColorBLACK));
        EXPECT_EQ (raster.at (10, 10).a, c.centreCovered ? 255 : 0) << static_cast<int> (c.type);
        EXPECT_EQ (raster.at (4, 10).a, c.ringCovered ? 255 : 0) << static_cast<int> (c.type);
        EXPECT_EQ (raster.at (0, 0).a, c.outsideCovered ? 255 : 0) << static_cast<int> (c.type);
    }
}
