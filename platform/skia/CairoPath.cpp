/*
 * Feeds paths to cairo and cuts down those that reach too far in device space. Appending walks the
 * verbs and turns quadratics and conics into cubics, the only curve cairo takes. Cutting flattens
 * the path, maps it to device space, clips it there against a square of deviceLimit on every side,
 * and maps the rest back, so the result is in the path's own coordinates and needs the same matrix
 * again. Fills are clipped as polygons and strokes as separate segments, because a polygon clip
 * adds edges along the box that a stroke would show.
 */
#include "CairoPath.h"

#include "PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skia_cairo
{
namespace
{
void quadAsCubic (cairo_t* cr, SkPoint p0, SkPoint p1, SkPoint p2)
{
    // The cubic equal to a quadratic has its controls two thirds along to the quadratic's control.
    constexpr double twoThirds = 2.0 / 3.0;
    // With x values 0, 3 and 6 for start, control and end, the cubic's controls fall at 2 and 4.
    cairo_curve_to (cr, p0.fX + twoThirds * (p1.fX - p0.fX), p0.fY + twoThirds * (p1.fY - p0.fY),
                    p2.fX + twoThirds * (p1.fX - p2.fX), p2.fY + twoThirds * (p1.fY - p2.fY), p2.fX, p2.fY);
}

using Box = SkRect;

SkPoint intersectVertical (SkPoint a, SkPoint b, double x) noexcept
{
    // The division needs a and b to differ in x. They do, since the clipper asks for a crossing
    // only when one point is inside the edge and the other is not.
    const double t = (x - a.fX) / (static_cast<double> (b.fX) - a.fX);
    return { static_cast<SkScalar> (x), static_cast<SkScalar> (a.fY + t * (static_cast<double> (b.fY) - a.fY)) };
}

SkPoint intersectHorizontal (SkPoint a, SkPoint b, double y) noexcept
{
    const double t = (y - a.fY) / (static_cast<double> (b.fY) - a.fY);
    return { static_cast<SkScalar> (a.fX + t * (static_cast<double> (b.fX) - a.fX)), static_cast<SkScalar> (y) };
}

/** Sutherland–Hodgman against one edge of the box. */
template <typename Inside, typename Cross>
std::vector<SkPoint> clipPolygonEdge (const std::vector<SkPoint>& in, Inside inside, Cross cross)
{
    std::vector<SkPoint> out;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const SkPoint cur = in[i];
        // The first point's predecessor is the last one, so the polygon counts as closed without
        // repeating a point.
        const SkPoint prev = in[(i + in.size() - 1) % in.size()];
        const bool curIn = inside (cur), prevIn = inside (prev);
        // The crossing goes in before the current point to keep the outline's order: against x >=
        // 0, going from (-2, 0) to (2, 0) adds (0, 0) and then (2, 0).
        if (curIn != prevIn)
            out.push_back (cross (prev, cur));
        if (curIn)
            out.push_back (cur);
    }
    return out;
}

std::vector<SkPoint> clipPolygon (std::vector<SkPoint> poly, const Box& box)
{
    // Each pass clips the output of the one before, so what remains satisfies all four edges. A
    // polygon wholly outside becomes empty and stays so through the later passes.
    poly = clipPolygonEdge (poly, [&] (SkPoint p) { return p.fX >= box.fLeft; }, [&] (SkPoint a, SkPoint b) { return intersectVertical (a, b, box.fLeft); });
    poly = clipPolygonEdge (poly, [&] (SkPoint p) { return p.fX <= box.fRight; }, [&] (SkPoint a, SkPoint b) { return intersectVertical (a, b, box.fRight); });
    poly = clipPolygonEdge (poly, [&] (SkPoint p) { return p.fY >= box.fTop; }, [&] (SkPoint a, SkPoint b) { return intersectHorizontal (a, b, box.fTop); });
    poly = clipPolygonEdge (poly, [&] (SkPoint p) { return p.fY <= box.fBottom; }, [&] (SkPoint a, SkPoint b) { return intersectHorizontal (a, b, box.fBottom); });
    return poly;
}

/** Liang–Barsky: the part of segment ab inside the box, if any. */
bool clipSegment (SkPoint& a, SkPoint& b, const Box& box)
{
    // t0 and t1 bound the part still inside, as fractions of the way from a to b. In a box from 0
    // to 10, the segment (-5, 5) to (15, 5) has dx 20: the left edge raises t0 to 5/20 = 0.25, the
    // right edge lowers t1 to 15/20 = 0.75, and the result runs from (0, 5) to (10, 5).
    double t0 = 0.0, t1 = 1.0;
    const double dx = static_cast<double> (b.fX) - a.fX, dy = static_cast<double> (b.fY) - a.fY;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.fX - static_cast<double> (box.fLeft), box.fRight - static_cast<double> (a.fX),
                          a.fY - static_cast<double> (box.fTop), box.fBottom - static_cast<double> (a.fY) };
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0.0)
        {
            // The segment runs parallel to this edge, so it is either wholly outside it or not
            // limited by it; dividing by p[i] is not possible.
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max (t0, r);
        else
            t1 = std::min (t1, r);
        if (t0 > t1)
            return false;
    }
    const SkPoint start { static_cast<SkScalar> (a.fX + t0 * dx), static_cast<SkScalar> (a.fY + t0 * dy) };
    const SkPoint end { static_cast<SkScalar> (a.fX + t1 * dx), static_cast<SkScalar> (a.fY + t1 * dy) };
    a = start, b = end;
    return true;
}
} // namespace

void appendPath (cairo_t* cr, const SkPath& path, SkScalar conicTolerance)
{
    const std::vector<SkPoint>& pts = path.points();
    const std::vector<SkScalar>& weights = path.conicWeights();
    // The verbs use up points in step: one for a move or line, two for a quadratic or conic, three
    // for a cubic, none for a close; each conic also takes one weight. A curve's start is not
    // among its points, so pen carries it over from the verb before.
    std::size_t pi = 0, wi = 0;
    SkPoint pen;
    std::vector<SkPoint> quads;

    for (SkPathVerb verb : path.verbs())
    {
        switch (verb)
        {
            case SkPathVerb::kMove:
                pen = pts[pi++];
                cairo_move_to (cr, pen.fX, pen.fY);
                break;
            case SkPathVerb::kLine:
                pen = pts[pi++];
                cairo_line_to (cr, pen.fX, pen.fY);
                break;
            case SkPathVerb::kQuad:
                quadAsCubic (cr, pen, pts[pi], pts[pi + 1]);
                pen = pts[pi + 1];
                pi += 2;
                break;
            case SkPathVerb::kConic:
            {
                quads.clear();
                skia_geometry::conicToQuads (pen, pts[pi], pts[pi + 1], weights[wi++], conicTolerance, quads);
                // The list holds a control and an end point for each quadratic; each one starts
                // where the last ended.
                for (std::size_t q = 0; q + 1 < quads.size(); q += 2)
                {
                    quadAsCubic (cr, pen, quads[q], quads[q + 1]);
                    pen = quads[q + 1];
                }
                // The next verb starts from the conic's own end point, whatever rounding the
                // approximation brought.
                pen = pts[pi + 1];
                pi += 2;
                break;
            }
            case SkPathVerb::kCubic:
                cairo_curve_to (cr, pts[pi].fX, pts[pi].fY, pts[pi + 1].fX, pts[pi + 1].fY, pts[pi + 2].fX, pts[pi + 2].fY);
                pen = pts[pi + 2];
                pi += 3;
                break;
            case SkPathVerb::kClose:
                cairo_close_path (cr);
                break;
        }
    }
}

bool exceedsDeviceLimit (const SkPath& path, const SkMatrix& ctm) noexcept
{
    const SkRect device = ctm.mapRect (path.getBounds());
    // Asking for "inside" and negating it makes bounds with a NaN count as exceeding, since
    // comparisons with NaN are false.
    return ! (device.fLeft > -deviceLimit && device.fTop > -deviceLimit && device.fRight < deviceLimit && device.fBottom < deviceLimit);
}

SkPath cutToDeviceLimit (const SkPath& path, const SkMatrix& ctm, bool forFilling)
{
    SkMatrix inverse;
    // Without an inverse the clipped points could not be brought back to the path's coordinates.
    if (! ctm.invert (&inverse))
        return {};

    // Flatten finely in device terms: the cut geometry is drawn as it is.
    const double scale = std::sqrt (std::abs (static_cast<double> (ctm.getScaleX()) * ctm.getScaleY() - static_cast<double> (ctm.getSkewX()) * ctm.getSkewY()));
    // A tenth of a device unit, expressed in path units: at a uniform scale of 2 it is 0.05. The
    // lower bound keeps the division from meeting zero.
    const SkScalar tolerance = static_cast<SkScalar> (0.1 / std::max (scale, 1e-12));
    const Box box { static_cast<SkScalar> (-deviceLimit), static_cast<SkScalar> (-deviceLimit),
                    static_cast<SkScalar> (deviceLimit), static_cast<SkScalar> (deviceLimit) };

    SkPath result;
    result.setFillType (path.getFillType());
    for (skia_geometry::Polyline& line : skia_geometry::flatten (path, tolerance))
    {
        for (SkPoint& p : line.points)
            p = ctm.mapPoint (p);

        if (forFilling)
        {
            const std::vector<SkPoint> clipped = clipPolygon (line.points, box);
            if (clipped.empty())
                continue;
            // The points come back in outline order, so the first opens a contour and close()
            // supplies the edge from the last to the first.
            for (std::size_t i = 0; i < clipped.size(); ++i)
            {
                const SkPoint local = inverse.mapPoint (clipped[i]);
                if (i == 0)
                    result.moveTo (local);
                else
                    result.lineTo (local);
            }
            result.close();
            continue;
        }

        std::vector<SkPoint> vertices = line.points;
        // The loop below draws only between neighbours, so the closing edge needs the first point
        // again at the end.
        if (line.closed && vertices.size() > 1)
            vertices.push_back (vertices.front());
        bool open = false;
        for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
        {
            SkPoint a = vertices[i], b = vertices[i + 1];
            // This has to be asked before clipSegment, which overwrites a and b with the clipped
            // ends.
            const bool wasWhole = box.contains (a.fX, a.fY);
            if (! clipSegment (a, b, box))
            {
                open = false;
                continue;
            }
            // A line continues the contour only if the previous segment ended at this very vertex.
            // When a path leaves the box and returns, the first segment ends at the exit point,
            // open becomes false, and the next one moves to the entry point, so nothing is drawn
            // between the two.
            if (! open || ! wasWhole)
                result.moveTo (inverse.mapPoint (a));
            result.lineTo (inverse.mapPoint (b));
            // This looks at the unclipped vertex, because the clipped b lies on the box's edge
            // when the segment leaves it.
            open = box.contains (vertices[i + 1].fX, vertices[i + 1].fY);
        }
    }
    return result;
}
} // namespace skia_cairo
