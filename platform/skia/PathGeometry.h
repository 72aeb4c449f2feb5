#pragma once

/** Internal to the drawing layer: paths as polylines, for measuring them and
    for the path effects that walk along them (dash, discrete). Curves are
    flattened to within a tolerance in the path's own units; callers pass a
    device tolerance divided by the transform's scale. */

#include "SkPath.h"

#include <cstddef>
#include <vector>

namespace skia_geometry
{
/** One contour as a polyline without repeated consecutive points. A closed
    polyline's closing edge (last point back to the first) is implied. */
struct Polyline
{
    std::vector<SkPoint> points;
    bool closed = false;
};

/** Every contour of the path in order, with `forceClosed` closing the open
    ones too. A contour that is one point stays as one point. */
std::vector<Polyline> flatten (const SkPath& path, SkScalar tolerance, bool forceClosed = false);

/** Appends to `out` the (control, end) point pairs of quadratics that follow
    the conic from p0 within the tolerance: at most 32 of them. */
void conicToQuads (SkPoint p0, SkPoint p1, SkPoint p2, SkScalar weight, SkScalar tolerance, std::vector<SkPoint>& out);

/** Distances along one polyline (its closing edge included when closed). */
class PolylineMeasure
{
public:
    explicit PolylineMeasure (const Polyline& polyline);

    double length() const noexcept { return cumulative.empty() ? 0.0 : cumulative.back(); }
    bool isClosed() const noexcept { return closed; }

    /** The point at `distance` (clamped to the polyline) and the unit
        direction of the edge it lies on. */
    void pointAt (double distance, SkPoint& position, SkVector& tangent) const noexcept;

    /** Adds the piece between the two distances to dst: it starts with a move
        when `startWithMove`, otherwise with a line from dst's pen. Equal
        distances add a zero-length piece, which round caps draw as a dot. */
    void appendSegment (double from, double to, SkPath& dst, bool startWithMove) const;

private:
    std::size_t edgeAt (double distance) const noexcept;

    std::vector<SkPoint> vertices;  // with the first point repeated at the end when closed
    std::vector<double> cumulative; // distance from the start to each vertex
    bool closed = false;
};
} // namespace skia_geometry
