/*
 * Builds paths by appending to three lists that are read in step: verbs, the points each verb
 * uses, and one weight per stored conic. The segment methods open a contour first when none is
 * open, so a stored segment has a move before it in its contour. The add… shapes and Make go
 * through those same methods, which keeps the lists and the contour state in agreement.
 * contourStart outlives close, since the next segment may have to start there.
 */
#include "SkPath.h"

#include <algorithm>
#include <cmath>

namespace
{
// The weight that makes a conic through a square's corner a quarter circle.
constexpr SkScalar quarterCircleWeight = 0.70710678118654752f;
} // namespace

SkPath SkPath::Make (const SkPoint points[], int pointCount,
                     const std::uint8_t verbs[], int verbCount,
                     const SkScalar conicWeights[], int conicWeightCount,
                     SkPathFillType fillType, bool /*isVolatile*/)
{
    // Check the whole list first: a path is built from it only when every
    // verb is known, no segment precedes the first move and the points and
    // weights suffice.
    long neededPoints = 0, neededWeights = 0;
    // Stays true after a close: a segment that follows one is accepted and lineTo and the others
    // reopen a contour at the last start point.
    bool moved = false;
    for (int i = 0; i < std::max (verbCount, 0); ++i)
    {
        const std::uint8_t verb = verbs[i];
        // Tested before the cast, so both switches only meet the verbs they list.
        if (verb > static_cast<std::uint8_t> (SkPathVerb::kClose))
            return {};
        const auto v = static_cast<SkPathVerb> (verb);
        if (v == SkPathVerb::kMove)
            moved = true;
        else if (! moved)
            return {};
        switch (v)
        {
            case SkPathVerb::kMove:
            case SkPathVerb::kLine: neededPoints += 1; break;
            case SkPathVerb::kQuad: neededPoints += 2; break;
            case SkPathVerb::kConic: neededPoints += 2, neededWeights += 1; break;
            case SkPathVerb::kCubic: neededPoints += 3; break;
            case SkPathVerb::kClose: break;
        }
    }
    // A move, a conic and a close need 1 + 2 + 0 = 3 points and 1 weight. Negative counts are
    // treated as 0, so they fail here as soon as a verb needs data.
    if (neededPoints > std::max (pointCount, 0) || neededWeights > std::max (conicWeightCount, 0))
        return {};

    SkPath path;
    path.setFillType (fillType);
    const SkPoint* p = points;
    const SkScalar* w = conicWeights;
    for (int i = 0; i < std::max (verbCount, 0); ++i)
    {
        switch (static_cast<SkPathVerb> (verbs[i]))
        {
            case SkPathVerb::kMove: path.moveTo (p[0]), p += 1; break;
            case SkPathVerb::kLine: path.lineTo (p[0]), p += 1; break;
            case SkPathVerb::kQuad: path.quadTo (p[0], p[1]), p += 2; break;
            // The weight is consumed even when conicTo stores a quadratic or lines instead, so
            // later conics still get their own.
            case SkPathVerb::kConic: path.conicTo (p[0], p[1], *w++), p += 2; break;
            case SkPathVerb::kCubic: path.cubicTo (p[0], p[1], p[2]), p += 3; break;
            case SkPathVerb::kClose: path.close(); break;
        }
    }
    return path;
}

void SkPath::startContourIfNeeded()
{
    // After a closed rectangle this adds a second move to its top-left corner; on an empty path
    // the move goes to the origin.
    if (! contourOpen)
        moveTo (contourStart);
}

SkPath& SkPath::moveTo (SkScalar x, SkScalar y)
{
    // Each call stores a move, even straight after another, and an open contour before it is left
    // unclosed.
    verbList.push_back (SkPathVerb::kMove);
    pointList.push_back ({ x, y });
    contourStart = { x, y };
    contourOpen = true;
    return *this;
}

SkPath& SkPath::lineTo (SkScalar x, SkScalar y)
{
    startContourIfNeeded();
    verbList.push_back (SkPathVerb::kLine);
    pointList.push_back ({ x, y });
    return *this;
}

SkPath& SkPath::quadTo (SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2)
{
    startContourIfNeeded();
    verbList.push_back (SkPathVerb::kQuad);
    pointList.push_back ({ x1, y1 });
    pointList.push_back ({ x2, y2 });
    return *this;
}

SkPath& SkPath::conicTo (SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2, SkScalar weight)
{
    if (weight == 1.0f)
        return quadTo (x1, y1, x2, y2);
    // Written as a negation so that NaN also ends up as a line; a plain weight <= 0 would let it
    // through.
    if (! (weight > 0.0f))
        return lineTo (x2, y2);
    if (! std::isfinite (weight))
    {
        // Only positive infinity gets this far. As the weight grows the curve is drawn towards its
        // control point, and the two lines are the limit of that.
        lineTo (x1, y1);
        return lineTo (x2, y2);
    }
    startContourIfNeeded();
    verbList.push_back (SkPathVerb::kConic);
    pointList.push_back ({ x1, y1 });
    pointList.push_back ({ x2, y2 });
    weightList.push_back (weight);
    return *this;
}

SkPath& SkPath::cubicTo (SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2, SkScalar x3, SkScalar y3)
{
    startContourIfNeeded();
    verbList.push_back (SkPathVerb::kCubic);
    pointList.push_back ({ x1, y1 });
    pointList.push_back ({ x2, y2 });
    pointList.push_back ({ x3, y3 });
    return *this;
}

SkPath& SkPath::close()
{
    if (contourOpen)
    {
        // Only an open contour gets the verb, so closing twice stores one kClose.
        verbList.push_back (SkPathVerb::kClose);
        contourOpen = false;
    }
    return *this;
}

SkPath& SkPath::addRect (const SkRect& rect, SkPathDirection direction)
{
    const SkScalar l = rect.fLeft, t = rect.fTop, r = rect.fRight, b = rect.fBottom;
    moveTo (l, t);
    if (direction == SkPathDirection::kCW)
        lineTo (r, t), lineTo (r, b), lineTo (l, b);
    else
        lineTo (l, b), lineTo (r, b), lineTo (r, t);
    return close();
}

SkPath& SkPath::addRRect (const SkRRect& rrect, SkPathDirection direction)
{
    // An empty rounded rectangle still adds a contour here, that of its rectangle.
    if (rrect.isEmpty() || rrect.isRect())
        return addRect (rrect.rect(), direction);

    const SkRect& box = rrect.rect();
    const SkScalar l = box.fLeft, t = box.fTop, r = box.fRight, b = box.fBottom;
    const SkVector ul = rrect.radii (SkRRect::kUpperLeft_Corner);
    const SkVector ur = rrect.radii (SkRRect::kUpperRight_Corner);
    const SkVector lr = rrect.radii (SkRRect::kLowerRight_Corner);
    const SkVector ll = rrect.radii (SkRRect::kLowerLeft_Corner);
    const SkScalar w = quarterCircleWeight;

    // Both directions start at this point. For a box (0, 0, 100, 50) with all radii 10 it is (10,
    // 0); clockwise then runs to (90, 0) and curves through (100, 0) to (100, 10).
    moveTo (l + ul.fX, t);
    if (direction == SkPathDirection::kCW)
    {
        lineTo (r - ur.fX, t);
        conicTo (r, t, r, t + ur.fY, w);
        lineTo (r, b - lr.fY);
        conicTo (r, b, r - lr.fX, b, w);
        lineTo (l + ll.fX, b);
        conicTo (l, b, l, b - ll.fY, w);
        lineTo (l, t + ul.fY);
        // Ends on the starting point, so close has no visible edge left to add.
        conicTo (l, t, l + ul.fX, t, w);
    }
    else
    {
        // Going the other way, the upper-left corner comes first because the start already lies at
        // its top end. The top edge has no lineTo: the last conic stops at (r - ur.fX, t) and
        // close draws the edge back to the start.
        conicTo (l, t, l, t + ul.fY, w);
        lineTo (l, b - ll.fY);
        conicTo (l, b, l + ll.fX, b, w);
        lineTo (r - lr.fX, b);
        conicTo (r, b, r, b - lr.fY, w);
        lineTo (r, t + ur.fY);
        conicTo (r, t, r - ur.fX, t, w);
    }
    return close();
}

SkPath& SkPath::addPoly (const SkPoint points[], int count, bool closeIt)
{
    // Without points the path is left as it was, an open contour included; a single point adds
    // just a move, and a close if asked for.
    if (count <= 0)
        return *this;
    moveTo (points[0]);
    for (int i = 1; i < count; ++i)
        lineTo (points[i]);
    if (closeIt)
        close();
    return *this;
}

SkPath& SkPath::reset()
{
    *this = SkPath();
    return *this;
}

SkPath& SkPath::rewind()
{
    // Clearing a vector keeps its capacity, which is why the members are reset one by one here; a
    // member added to the class needs its reset here too.
    verbList.clear();
    pointList.clear();
    weightList.clear();
    fillType = SkPathFillType::kWinding;
    contourOpen = false;
    contourStart = {};
    return *this;
}

bool SkPath::isInverseFillType() const noexcept
{
    return fillType == SkPathFillType::kInverseWinding || fillType == SkPathFillType::kInverseEvenOdd;
}

bool SkPath::isFinite() const noexcept
{
    // A path without points or weights counts as finite.
    return std::all_of (pointList.begin(), pointList.end(), [] (const SkPoint& p) { return p.isFinite(); })
        && std::all_of (weightList.begin(), weightList.end(), [] (SkScalar w) { return std::isfinite (w); });
}

SkRect SkPath::getBounds() const noexcept
{
    SkRect bounds;
    bounds.setBounds (pointList.data(), static_cast<int> (pointList.size()));
    return bounds;
}

bool operator== (const SkPath& a, const SkPath& b) noexcept
{
    // The contour state is not compared because it follows from the lists: the last verb tells
    // whether a contour is open, the last move where it started.
    return a.fillType == b.fillType && a.verbList == b.verbList && a.pointList == b.pointList && a.weightList == b.weightList;
}
