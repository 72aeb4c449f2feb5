#pragma once

/** A geometric path: contours of lines, quadratic, conic and cubic curves in
    local coordinates, with a fill type. Copies are independent (the storage is
    copied, so copying allocates).

    A segment added with no contour open (an empty path, or after close) first
    starts one at the last contour's start point (the origin for an empty
    path). Conics take a weight: 1 makes the same curve as a quadratic, a weight
    of √2/2 through a square's corner makes a quarter circle. */

#include "SkPathTypes.h"
#include "SkPoint.h"
#include "SkRRect.h"
#include "SkRect.h"

#include <vector>

class SkPath
{
public:
    SkPath() = default;

    /** A path from serialised points and verbs (SkPathVerb values). Points are
        taken in order as the verbs use them and conics take their weights in
        order from `conicWeights`; extra points or weights are ignored. The
        result is an empty path when a verb is unknown, a segment comes before
        the first move, or the verbs need more points or weights than given. */
    static SkPath Make (const SkPoint points[], int pointCount,
                        const std::uint8_t verbs[], int verbCount,
                        const SkScalar conicWeights[], int conicWeightCount,
                        SkPathFillType fillType, bool isVolatile = false);

    SkPath& moveTo (SkScalar x, SkScalar y);
    SkPath& moveTo (SkPoint p) { return moveTo (p.fX, p.fY); }
    SkPath& lineTo (SkScalar x, SkScalar y);
    SkPath& lineTo (SkPoint p) { return lineTo (p.fX, p.fY); }
    SkPath& quadTo (SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2);
    SkPath& quadTo (SkPoint p1, SkPoint p2) { return quadTo (p1.fX, p1.fY, p2.fX, p2.fY); }
    /** A weight of exactly 1 adds a quadratic; a weight that is not positive
        adds a line to the end point, an infinite one lines through the control
        point. */
    SkPath& conicTo (SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2, SkScalar weight);
    SkPath& conicTo (SkPoint p1, SkPoint p2, SkScalar weight) { return conicTo (p1.fX, p1.fY, p2.fX, p2.fY, weight); }
    SkPath& cubicTo (SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2, SkScalar x3, SkScalar y3);
    SkPath& cubicTo (SkPoint p1, SkPoint p2, SkPoint p3) { return cubicTo (p1.fX, p1.fY, p2.fX, p2.fY, p3.fX, p3.fY); }
    /** Closes the open contour; nothing when none is open. */
    SkPath& close();

    /** A closed contour around the rectangle from its top-left corner. */
    SkPath& addRect (const SkRect& rect, SkPathDirection direction = SkPathDirection::kCW);
    /** A closed contour of the rounded rectangle, starting at the end of the
        top edge's upper-left corner; corners are conic quarter ellipses. A
        rounded rectangle with square corners adds its rectangle. */
    SkPath& addRRect (const SkRRect& rrect, SkPathDirection direction = SkPathDirection::kCW);
    /** An open (or, with `close`, closed) polygon through the points. */
    SkPath& addPoly (const SkPoint points[], int count, bool close);

    SkPath& reset();
    /** Empties the path as reset does but keeps its storage, for a path built
        again and again. */
    SkPath& rewind();

    SkPathFillType getFillType() const noexcept { return fillType; }
    void setFillType (SkPathFillType type) noexcept { fillType = type; }
    bool isInverseFillType() const noexcept;

    /** True when the path has no verbs at all. */
    bool isEmpty() const noexcept { return verbList.empty(); }
    bool isFinite() const noexcept;
    int countPoints() const noexcept { return static_cast<int> (pointList.size()); }
    int countVerbs() const noexcept { return static_cast<int> (verbList.size()); }

    /** The bounds of every point, control points included; (0, 0, 0, 0) for
        a path without points. */
    SkRect getBounds() const noexcept;

    /** The stored contents, for walking the path. Each verb uses the points
        listed with SkPathVerb, in order; each conic uses the next weight. */
    const std::vector<SkPathVerb>& verbs() const noexcept { return verbList; }
    const std::vector<SkPoint>& points() const noexcept { return pointList; }
    const std::vector<SkScalar>& conicWeights() const noexcept { return weightList; }

    friend bool operator== (const SkPath& a, const SkPath& b) noexcept;
    friend bool operator!= (const SkPath& a, const SkPath& b) noexcept { return ! (a == b); }

private:
    void startContourIfNeeded();

    std::vector<SkPathVerb> verbList;
    std::vector<SkPoint> pointList;
    std::vector<SkScalar> weightList;
    SkPathFillType fillType = SkPathFillType::kWinding;
    bool contourOpen = false;
    SkPoint contourStart;
};
