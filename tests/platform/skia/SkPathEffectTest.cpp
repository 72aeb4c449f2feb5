#include "RasterFixture.h"

#include "platform/skia/SkCornerPathEffect.h"
#include "platform/skia/SkDashPathEffect.h"
#include "platform/skia/SkDiscretePathEffect.h"
#include "platform/skia/SkPathMeasure.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace raster_test;

namespace
{
SkPath horizontalLine (SkScalar x0, SkScalar x1, SkScalar y)
{
    SkPath path;
    path.moveTo (x0, y).lineTo (x1, y);
    return path;
}

/** Which pixels of row y carry ink. */
std::vector<bool> inkAlongRow (const Raster& raster, int y)
{
    std::vector<bool> ink;
    for (int x = 0; x < raster.width; ++x)
        ink.push_back (raster.at (x, y).a > 127);
    return ink;
}
} // namespace

TEST (SkPathMeasure, MeasuresOneContourAtATime)
{
    // The 40 × 20 rectangle grown by 3 on every side: 46 × 26 around.
    SkRRect ring = SkRRect::MakeRect (SkRect::MakeXYWH (0, 0, 40, 20));
    ring.inset (-3, -3);
    SkPath rect;
    rect.addRRect (ring);
    EXPECT_FLOAT_EQ (SkPathMeasure (rect, false).getLength(), 144.0f);

    SkPath circle;
    circle.addRRect (SkRRect::MakeRectXY (SkRect::MakeLTRB (-10, -10, 10, 10), 10, 10));
    EXPECT_NEAR (SkPathMeasure (circle, false, 1.0f).getLength(), 2 * pi * 10, 0.01);

    // Two contours: a lone move (no length) is skipped; the open line is measured
    // open, or closed (there and back) when forced.
    SkPath two;
    two.moveTo (50, 50);
    two.moveTo (0, 0).lineTo (3, 4);
    two.moveTo (10, 0).lineTo (10, 7);
    SkPathMeasure measure (two, false);
    EXPECT_FLOAT_EQ (measure.getLength(), 5.0f);
    EXPECT_FALSE (measure.isClosed());
    EXPECT_TRUE (measure.nextContour());
    EXPECT_FLOAT_EQ (measure.getLength(), 7.0f);
    EXPECT_FALSE (measure.nextContour());
    EXPECT_EQ (measure.getLength(), 0.0f);
    EXPECT_FLOAT_EQ (SkPathMeasure (two, true).getLength(), 10.0f);
    EXPECT_EQ (SkPathMeasure (SkPath(), false).getLength(), 0.0f);
}

TEST (SkDashPathEffect, RefusesIntervalListsItCannotDash)
{
    const SkScalar inf = std::numeric_limits<SkScalar>::infinity();
    struct Case
    {
        const char* name;
        std::vector<SkScalar> intervals;
        SkScalar phase;
    };
    const Case refused[] = {
        { "odd count", { 4, 3, 2 }, 0 },
        { "one interval", { 4 }, 0 },
        { "none", {}, 0 },
        { "negative interval", { 4, -3 }, 0 },
        { "all zero", { 0, 0 }, 0 },
        { "infinite interval (a ring too short for one period)", { inf, inf }, 0 },
        { "NaN interval", { NAN, 2 }, 0 },
        { "infinite phase", { 4, 3 }, inf },
    };
    for (const Case& c : refused)
        EXPECT_EQ (SkDashPathEffect::Make (c.intervals.data(), static_cast<int> (c.intervals.size()), c.phase), nullptr) << c.name;

    const SkScalar zeroOn[] = { 0, 3 };
    EXPECT_NE (SkDashPathEffect::Make (zeroOn, 2, -7.5f), nullptr) << "zero-length dashes and negative phases are fine";
}

TEST (SkDashPathEffect, DashesStartAtThePhase)
{
    // Intervals 4 on, 2 off along y = 2.5, stroked 1 wide and aliased: whole pixels.
    const SkScalar intervals[] = { 4, 2 };
    struct Case
    {
        SkScalar phase;
        const char* pattern; // '#' ink, '.' none, for x = 0 … 17
    };
    const Case cases[] = {
        { 0, "####..####..####.." },
        { 1, "###..####..####..#" },
        { 5, ".####..####..####." },
        { -1, ".####..####..####." },
        { 13, "###..####..####..#" },
    };
    for (const Case& c : cases)
    {
        Raster raster (18, 5);
        SkPaint paint = strokePaint (SK_ColorBLACK, 1, false);
        paint.setPathEffect (SkDashPathEffect::Make (intervals, 2, c.phase));
        raster.canvas->drawPath (horizontalLine (0, 18, 2.5f), paint);
        std::string row;
        for (bool ink : inkAlongRow (raster, 2))
            row += ink ? '#' : '.';
        EXPECT_EQ (row, c.pattern) << "phase " << c.phase;
    }
}

TEST (SkDashPathEffect, ClosedContoursJoinTheirFirstAndLastDash)
{
    // A 10 × 10 square (40 around) with 6 on, 4 off: dashes at 0–6, 10–16,
    // 20–26, 30–36. The dash running through the start is drawn as one piece
    // with the one before it only when the pattern ends inside a dash; here it
    // ends in a gap, so the corner at the start has ink only from the first dash.
    const SkScalar intervals[] = { 6, 4 };
    Raster raster (20, 20);
    SkPaint paint = strokePaint (SK_ColorBLACK, 2, false);
    paint.setPathEffect (SkDashPathEffect::Make (intervals, 2, 0));
    SkPath square;
    square.addRect (SkRect::MakeLTRB (5, 5, 15, 15));
    raster.canvas->drawPath (square, paint);
    EXPECT_GT (raster.at (7, 5).a, 127) << "first dash along the top";
    EXPECT_EQ (raster.at (12, 5).a, 0) << "first gap (6–10)";
    EXPECT_GT (raster.at (15, 7).a, 127) << "second dash turns the corner down the right side";
    EXPECT_EQ (raster.at (5, 8).a, 0) << "last gap (36–40) on the left side";

    // Dashes covering the closing point (phase 2: the pattern ends 2 into a
    // dash) form one piece across the start corner, joined without a seam.
    Raster joined (20, 20);
    SkPaint joinedPaint = strokePaint (SK_ColorBLACK, 2, false);
    joinedPaint.setPathEffect (SkDashPathEffect::Make (intervals, 2, 2));
    joined.canvas->drawPath (square, joinedPaint);
    EXPECT_GT (joined.at (4, 4).a, 127) << "the miter of the joined corner";
    EXPECT_GT (joined.at (5, 6).a, 127);
    EXPECT_GT (joined.at (8, 5).a, 127);
}

TEST (SkDashPathEffect, FocusRingPatternFitsTheRingExactly)
{
    // As a ring sizes its dashes: n = round(L / period) periods fit exactly.
    SkRRect ring = SkRRect::MakeRect (SkRect::MakeXYWH (3, 3, 40, 20));
    ring.inset (-3, -3);
    SkPath path;
    path.addRRect (ring);
    const SkScalar length = SkPathMeasure (path, false).getLength();
    const SkScalar k = length / (std::round (length / 7.0f) * 7.0f);
    const SkScalar intervals[] = { 4 * k, 3 * k };
    SkPaint paint = strokePaint (SK_ColorBLACK, 2);
    paint.setPathEffect (SkDashPathEffect::Make (intervals, 2, 0));

    Raster raster (52, 32);
    raster.canvas->translate (3, 3);
    raster.canvas->drawPath (path, paint);
    // 21 dashes of 4 × 144/147, 2 wide.
    EXPECT_NEAR (raster.coverage(), 21 * 4 * k * 2, 3.0);
}

TEST (SkDashPathEffect, TooManyDashesDrawTheLineUndashed)
{
    // 100 pixels of dashes a thousandth of a pixel long: 100 000 of them.
    const SkScalar intervals[] = { 0.001f, 0.001f };
    Raster raster (102, 4);
    SkPaint paint = strokePaint (SK_ColorBLACK, 2, false);
    paint.setPathEffect (SkDashPathEffect::Make (intervals, 2, 0));
    raster.canvas->drawPath (horizontalLine (1, 101, 2), paint);
    EXPECT_NEAR (raster.coverage(), 200, 0.01);
}

TEST (SkDashPathEffect, ZeroLengthDashesWithRoundCapsAreDots)
{
    const SkScalar intervals[] = { 0, 5 };
    Raster raster (22, 6);
    SkPaint paint = strokePaint (SK_ColorBLACK, 2);
    paint.setStrokeCap (SkPaint::kRound_Cap);
    paint.setPathEffect (SkDashPathEffect::Make (intervals, 2, 0));
    raster.canvas->drawPath (horizontalLine (1, 21, 3), paint);
    // Dots at x 1, 6, 11, 16 (21 is the end: the pattern has moved past it).
    EXPECT_NEAR (raster.coverage(), 4 * pi, 0.5);
    EXPECT_GT (raster.at (6, 3).a, 127);
    EXPECT_EQ (raster.at (8, 3).a, 0);
}

TEST (SkDiscretePathEffect, JittersRepeatablyWithinTheDeviation)
{
    EXPECT_EQ (SkDiscretePathEffect::Make (0, 2), nullptr);
    EXPECT_EQ (SkDiscretePathEffect::Make (NAN, 2), nullptr);
    EXPECT_EQ (SkDiscretePathEffect::Make (5, INFINITY), nullptr);

    const sk_sp<SkPathEffect> shake = SkDiscretePathEffect::Make (4, 3);
    const SkPath line = horizontalLine (0, 100, 50);
    SkPath first, second;
    ASSERT_TRUE (shake->filterPath (&first, line, 1));
    ASSERT_TRUE (shake->filterPath (&second, line, 1));
    EXPECT_EQ (first, second) << "the same input shakes the same way every frame";
    EXPECT_EQ (first.countPoints(), 26);

    bool moved = false;
    for (const SkPoint& p : first.points())
    {
        EXPECT_LE (std::abs (p.fY - 50), 3.0f);
        moved = moved || p.fY != 50;
    }
    EXPECT_TRUE (moved);

    SkPath otherSeed;
    SkDiscretePathEffect::Make (4, 3, 7)->filterPath (&otherSeed, line, 1);
    EXPECT_NE (otherSeed, first);

    SkPath shortLine;
    shake->filterPath (&shortLine, horizontalLine (0, 5, 0), 1);
    EXPECT_EQ (shortLine.points(), (std::vector<SkPoint> { { 0, 0 }, { 5, 0 } })) << "too short to shake";
}

TEST (SkCornerPathEffect, RoundsCornersBetweenLines)
{
    EXPECT_EQ (SkCornerPathEffect::Make (0), nullptr);

    const sk_sp<SkPathEffect> corners = SkCornerPathEffect::Make (2);
    SkPath square;
    square.addRect (SkRect::MakeLTRB (0, 0, 10, 10));
    SkPath rounded;
    ASSERT_TRUE (corners->filterPath (&rounded, square, 1));
    // Four corners each replaced by a quadratic from 2 before to 2 after.
    EXPECT_EQ (std::count (rounded.verbs().begin(), rounded.verbs().end(), SkPathVerb::kQuad), 4);
    EXPECT_EQ (rounded.points().front(), SkPoint::Make (2, 0));
    EXPECT_EQ (rounded.getBounds(), SkRect::MakeLTRB (0, 0, 10, 10));

    // An open polyline keeps its ends; a short segment limits the rounding to its half.
    const SkPoint pts[] = { { 0, 0 }, { 10, 0 }, { 10, 1 } };
    SkPath open;
    open.addPoly (pts, 3, false);
    SkPath result;
    corners->filterPath (&result, open, 1);
    EXPECT_EQ (result.points().front(), SkPoint::Make (0, 0));
    EXPECT_EQ (result.points().back(), SkPoint::Make (10, 1));
    EXPECT_EQ (result.points()[1], SkPoint::Make (8, 0));
    EXPECT_EQ (result.points()[3], SkPoint::Make (10, 0.5f));

    // The same effect used again, into a path that held something else and
    // in place, gives the same paths.
    SkPath again = rounded;
    ASSERT_TRUE (corners->filterPath (&again, open, 1));
    EXPECT_EQ (again, result);
    ASSERT_TRUE (corners->filterPath (&again, square, 1));
    EXPECT_EQ (again, rounded);
    SkPath inPlace = square;
    ASSERT_TRUE (corners->filterPath (&inPlace, inPlace, 1));
    EXPECT_EQ (inPlace, rounded);

    // Drawn filled, the rounding removes area at each corner.
    Raster raster (14, 14);
    SkPaint paint = fillPaint (SK_ColorBLACK, true);
    paint.setPathEffect (corners);
    raster.canvas->translate (2, 2);
    raster.canvas->drawPath (square, paint);
    // Each corner loses the third of its 2 × 2 triangle outside the parabola.
    EXPECT_NEAR (raster.coverage(), 100 - 4 * (2.0 / 3.0), 0.3);
}
