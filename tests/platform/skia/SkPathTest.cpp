/*
 * Builds paths from raw arrays, segment by segment and from whole shapes, then compares the verbs,
 * points and conic weights they hold. A verb fixes how many points it takes, so points are looked
 * up by counting through the verbs before them. Each test makes its own paths, so the tests can
 * run in any order.
 */
#include "platform/skia/SkPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Gives a braced list a type that EXPECT_EQ can compare with verbs(); the call's parentheses also
// keep the commas from splitting the macro's arguments.
std::vector<SkPathVerb> verbsOf (std::initializer_list<SkPathVerb> v) { return v; }
using V = SkPathVerb;
} // namespace

TEST (SkPath, MakeBuildsFromPointsAndVerbs)
{
    const SkPoint pts[] = { { 0, 410 }, { 391, 410 }, { 391, 0 }, { 0, 0 }, { 0, 410 }, { 5, 5 } };
    // A move (0) and four lines (1) take one point each and the close (5) takes none, so five of
    // the six points are used.
    const std::uint8_t verbs[] = { 0, 1, 1, 1, 1, 5 };
    const SkPath path = SkPath::Make (pts, 6, verbs, 6, nullptr, 0, SkPathFillType::kWinding);
    EXPECT_EQ (path.verbs(), verbsOf ({ V::kMove, V::kLine, V::kLine, V::kLine, V::kLine, V::kClose }));
    EXPECT_EQ (path.countPoints(), 5) << "the unused sixth point is not taken";
    EXPECT_EQ (path.getBounds(), SkRect::MakeLTRB (0, 0, 391, 410));

    const SkPoint curvePts[] = { { 0, 0 }, { 5, 10 }, { 10, 0 }, { 12, 1 }, { 14, 1 }, { 16, 0 } };
    const std::uint8_t curveVerbs[] = { 0, 2, 4 };
    const SkPath curves = SkPath::Make (curvePts, 6, curveVerbs, 3, nullptr, 0, SkPathFillType::kEvenOdd);
    EXPECT_EQ (curves.verbs(), verbsOf ({ V::kMove, V::kQuad, V::kCubic }));
    EXPECT_EQ (curves.getFillType(), SkPathFillType::kEvenOdd);
    // The quadratic itself only rises to y 5, half the height of its control point (5, 10), yet
    // the bounds reach 10.
    EXPECT_EQ (curves.getBounds(), SkRect::MakeLTRB (0, 0, 16, 10)) << "control points count";
}

TEST (SkPath, MakeRefusesListsItCannotFollow)
{
    const SkPoint pts[] = { { 0, 0 }, { 1, 1 }, { 2, 2 } };
    const SkScalar weight = 0.5f;
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> verbs;
        int pointCount;
        const SkScalar* weights;
        int weightCount;
    };
    // Three points are enough for every case but the first, which needs four, so the others are
    // refused for their verbs or the missing weight and not for a lack of points.
    const Case cases[] = {
        { "more points needed than given", { 0, 1, 1, 1 }, 3, nullptr, 0 },
        { "a conic without weights", { 0, 3 }, 3, nullptr, 0 },
        { "a segment before the first move", { 1, 0 }, 3, nullptr, 0 },
        { "a close before the first move", { 5 }, 3, nullptr, 0 },
        { "an unknown verb", { 0, 6 }, 3, nullptr, 0 },
    };
    for (const Case& c : cases)
        EXPECT_TRUE (SkPath::Make (pts, c.pointCount, c.verbs.data(), static_cast<int> (c.verbs.size()), c.weights, c.weightCount,
                                   SkPathFillType::kWinding)
                         .isEmpty())
            << c.name;

    const std::uint8_t conic[] = { 0, 3 };
    const SkPath withWeight = SkPath::Make (pts, 3, conic, 2, &weight, 1, SkPathFillType::kWinding);
    EXPECT_EQ (withWeight.verbs(), verbsOf ({ V::kMove, V::kConic }));
    EXPECT_EQ (withWeight.conicWeights(), std::vector<SkScalar> { 0.5f });
    EXPECT_TRUE (SkPath::Make (nullptr, 0, nullptr, 0, nullptr, 0, SkPathFillType::kWinding).isEmpty());
}

TEST (SkPath, SegmentsWithoutAnOpenContourStartOneAtTheLastStart)
{
    SkPath path;
    path.lineTo (5, 5);
    EXPECT_EQ (path.verbs(), verbsOf ({ V::kMove, V::kLine }));
    EXPECT_EQ (path.points().front(), SkPoint::Make (0, 0));

    // The second close adds no verb. The line after it starts at (10, 10), where the closed
    // contour began, and not at (20, 10), where its last line ended.
    path.moveTo (10, 10).lineTo (20, 10).close().close();
    path.lineTo (10, 20);
    EXPECT_EQ (path.verbs(), verbsOf ({ V::kMove, V::kLine, V::kMove, V::kLine, V::kClose, V::kMove, V::kLine }));
    EXPECT_EQ (path.points()[4], SkPoint::Make (10, 10));
}

TEST (SkPath, ConicWeightsOfOneOrOutOfRangeBecomeSimplerVerbs)
{
    SkPath path;
    // Weight 1 is a plain quadratic, 0 flattens to one line to the end point, and infinity becomes
    // two lines through the control point: three lines in all.
    path.moveTo (0, 0).conicTo (1, 1, 2, 0, 1.0f).conicTo (3, 1, 4, 0, 0.0f).conicTo (5, 1, 6, 0, INFINITY).conicTo (7, 1, 8, 0, 2.0f);
    EXPECT_EQ (path.verbs(), verbsOf ({ V::kMove, V::kQuad, V::kLine, V::kLine, V::kLine, V::kConic }));
    EXPECT_EQ (path.conicWeights(), std::vector<SkScalar> { 2.0f });
}

TEST (SkPath, ShapesAndTheirDirections)
{
    SkPath cw, ccw;
    cw.addRect (SkRect::MakeLTRB (1, 2, 3, 4));
    ccw.addRect (SkRect::MakeLTRB (1, 2, 3, 4), SkPathDirection::kCCW);
    EXPECT_EQ (cw.points(), (std::vector<SkPoint> { { 1, 2 }, { 3, 2 }, { 3, 4 }, { 1, 4 } }));
    EXPECT_EQ (ccw.points(), (std::vector<SkPoint> { { 1, 2 }, { 1, 4 }, { 3, 4 }, { 3, 2 } }));

    SkPath rounded;
    // With radii 4 and 3 the outline starts on the top edge just past the corner, at (4, 0); each
    // corner is one conic.
    rounded.addRRect (SkRRect::MakeRectXY (SkRect::MakeLTRB (0, 0, 20, 10), 4, 3));
    EXPECT_EQ (rounded.verbs(), verbsOf ({ V::kMove, V::kLine, V::kConic, V::kLine, V::kConic, V::kLine, V::kConic, V::kLine, V::kConic, V::kClose }));
    EXPECT_EQ (rounded.points().front(), SkPoint::Make (4, 0));
    EXPECT_EQ (rounded.getBounds(), SkRect::MakeLTRB (0, 0, 20, 10));

    SkPath square;
    square.addRRect (SkRRect::MakeRect (SkRect::MakeLTRB (0, 0, 2, 2)));
    EXPECT_EQ (square.verbs(), verbsOf ({ V::kMove, V::kLine, V::kLine, V::kLine, V::kClose }));

    const SkPoint poly[] = { { 0, 0 }, { 4, 0 }, { 4, 4 } };
    SkPath open, closed;
    open.addPoly (poly, 3, false);
    closed.addPoly (poly, 3, true);
    EXPECT_EQ (open.verbs(), verbsOf ({ V::kMove, V::kLine, V::kLine }));
    EXPECT_EQ (closed.verbs(), verbsOf ({ V::kMove, V::kLine, V::kLine, V::kClose }));

    EXPECT_EQ (SkPath().getBounds(), SkRect());
}
