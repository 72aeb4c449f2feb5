/*
 * Checks matrix and rounded-rectangle arithmetic by itself, without a canvas, against values
 * worked out by hand. Where trigonometry or inversion rounds, results are compared within a
 * tolerance. The order of pre and post operations matters, as swapping a scale and a translation
 * gives other points.
 */
#include "platform/skia/SkM44.h"
#include "platform/skia/SkMatrix.h"
#include "platform/skia/SkRRect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void expectPointNear (SkPoint actual, SkPoint expected, const char* what)
{
    EXPECT_NEAR (actual.fX, expected.fX, 1e-4) << what;
    EXPECT_NEAR (actual.fY, expected.fY, 1e-4) << what;
}
} // namespace

TEST (SkMatrix, MapsPointsInTheOrderOperationsApply)
{
    expectPointNear (SkMatrix::RotateDeg (90).mapXY (1, 0), { 0, 1 }, "a positive angle turns clockwise on screen");
    expectPointNear (SkMatrix::RotateDeg (90, { 5, 5 }).mapXY (6, 5), { 5, 6 }, "about a pivot");
    expectPointNear (SkMatrix::RotateRad (-0.7679449f).mapXY (10, 0), { 7.1934f, -6.9466f }, "radians");

    SkMatrix m = SkMatrix::Translate (10, 0);
    // In x the point goes from 1 to 2 to 12; scaling after the translation would give 22.
    m.preScale (2, 2); // scale first, then translate
    expectPointNear (m.mapXY (1, 1), { 12, 2 }, "pre");
    m.postScale (0.5f, 1); // after everything
    expectPointNear (m.mapXY (1, 1), { 6, 2 }, "post");
    EXPECT_EQ (SkMatrix::Concat (SkMatrix::Translate (10, 0), SkMatrix::Scale (2, 2)).mapXY (1, 1), SkPoint::Make (12, 2));

    const SkMatrix all = SkMatrix::MakeAll (1, 2, 3, 4, 5, 6, 0, 0, 1);
    EXPECT_EQ (all.mapXY (1, 1), SkPoint::Make (6, 15));
    // A vector has no position, so the translation of 3 and 6 is left out: 1 + 2 and 4 + 5.
    EXPECT_EQ (all.mapVector (1, 1), SkPoint::Make (3, 9));
    // The negative scale swaps top and bottom, so the mapped edges must be sorted again.
    EXPECT_EQ (SkMatrix::Scale (2, -1).mapRect (SkRect::MakeLTRB (1, 1, 2, 3)), SkRect::MakeLTRB (2, -3, 4, -1));
}

TEST (SkMatrix, InvertsWhatCanBeInverted)
{
    SkMatrix m = SkMatrix::RotateDeg (30);
    m.postTranslate (5, -2).preScale (3, 0.5f);
    SkMatrix inverse;
    ASSERT_TRUE (m.invert (&inverse));
    expectPointNear (inverse.mapPoint (m.mapXY (7, 11)), { 7, 11 }, "round trip");

    // The first two have determinant 0, for the second 1 × 4 − 2 × 2. The third has determinant 1
    // but a translation that is not a number.
    for (const SkMatrix& singular : { SkMatrix::Scale (0, 1), SkMatrix::MakeAll (1, 2, 0, 2, 4, 0, 0, 0, 1), SkMatrix::Translate (NAN, 0) })
        EXPECT_FALSE (singular.invert (&inverse));
}

TEST (SkM44, ReducesToTheTwoDimensionalMatrix)
{
    const SkMatrix m = SkMatrix::MakeAll (1, 2, 3, 4, 5, 6, 0, 0, 1);
    const SkM44 m44 (m);
    // The translation moves from column 2 to column 3, as the third row and column are given to z.
    EXPECT_EQ (m44.rc (0, 3), 3.0f);
    EXPECT_EQ (m44.rc (1, 0), 4.0f);
    EXPECT_EQ (m44.rc (2, 2), 1.0f);
    EXPECT_EQ (m44.rc (2, 0), 0.0f);
    EXPECT_EQ (m44.asM33(), m);
}

TEST (SkRRect, RadiiAreKeptValid)
{
    // Radii overlapping along a side shrink together until they fit.
    const SkRRect tight = SkRRect::MakeRectXY (SkRect::MakeLTRB (0, 0, 10, 40), 10, 10);
    // Two radii of 10 need 20 along a side of 10, so they are halved. The 40-high sides would have
    // room, but x and y radii shrink by the same factor.
    EXPECT_EQ (tight.getSimpleRadii(), SkPoint::Make (5, 5));

    EXPECT_TRUE (SkRRect::MakeRectXY (SkRect::MakeLTRB (0, 0, 10, 10), 0, 4).isRect()) << "one zero radius makes a square corner";
    EXPECT_TRUE (SkRRect::MakeRectXY (SkRect::MakeLTRB (0, 0, 10, 10), -3, 4).isRect());
    EXPECT_EQ (SkRRect::MakeRect (SkRect::MakeLTRB (5, 5, 1, 1)).rect(), SkRect::MakeLTRB (1, 1, 5, 5)) << "edges are sorted";
    EXPECT_TRUE (SkRRect::MakeRect (SkRect::MakeLTRB (0, 0, NAN, 1)).isEmpty());
}

TEST (SkRRect, InsetMovesEdgesAndRoundedCornersTogether)
{
    // Grown by 3: a square-cornered rectangle stays square, rounded corners grow.
    SkRRect square = SkRRect::MakeRect (SkRect::MakeXYWH (0, 0, 40, 20));
    square.inset (-3, -3);
    EXPECT_EQ (square.rect(), SkRect::MakeLTRB (-3, -3, 43, 23));
    EXPECT_TRUE (square.isRect());

    SkRRect rounded = SkRRect::MakeRectXY (SkRect::MakeXYWH (0, 0, 40, 20), 2, 2);
    SkRRect grown;
    // Writes to grown and leaves rounded as it was, which the inset below relies on.
    rounded.outset (3, 3, &grown);
    EXPECT_EQ (grown.getSimpleRadii(), SkPoint::Make (5, 5));

    rounded.inset (0.5f, 0.5f);
    EXPECT_EQ (rounded.rect(), SkRect::MakeLTRB (0.5f, 0.5f, 39.5f, 19.5f));
    EXPECT_EQ (rounded.getSimpleRadii(), SkPoint::Make (1.5f, 1.5f));

    SkRRect gone = SkRRect::MakeRectXY (SkRect::MakeXYWH (0, 0, 4, 4), 1, 1);
    // Taking 3 from both sides of a width of 4 makes the edges cross; the result is empty but
    // keeps its centre at 2.
    gone.inset (3, 3);
    EXPECT_TRUE (gone.isEmpty());
    EXPECT_EQ (gone.rect().centerX(), 2.0f);
}
