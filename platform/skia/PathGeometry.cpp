/*
 * Turns curves into simpler pieces and measures the result by arc length. flatten() replays a
 * path's verbs into one polyline per move, choosing the number of chords for each curve from its
 * second difference. PolylineMeasure copies such a polyline, sums its edge lengths once, and then
 * finds points and cuts out stretches by binary search in those sums. conicToQuads() stands apart:
 * it halves a conic until plain quadratics are close enough.
 */
#include "PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace skia_geometry
{
namespace
{
// Bounds the output for huge curves or tiny tolerances; a curve that hits this cap may stray
// further than the tolerance.
constexpr int maxSegmentsPerCurve = 1000;

// `factor` is the D/8 of the curve type per unit of second difference: 2/8 for a quadratic, 6/8
// for a cubic. A quadratic with difference 100 and tolerance 0.1 needs √250 ≈ 15.8, so 16 steps.
int segmentCount (double secondDifference, double factor, SkScalar tolerance) noexcept
{
    // A curve with second derivative bounded by D strays from the chord of a
    // parameter step h by at most D·h²/8: pick n steps to keep that within tolerance.
    const double n = std::ceil (std::sqrt (factor * secondDifference / std::max (static_cast<double> (tolerance), 1e-9)));
    // Written as a negation so that NaN, like a straight curve's 0, gives one segment instead of
    // reaching the integer conversion.
    if (! (n >= 1.0))
        return 1;
    return static_cast<int> (std::min (n, static_cast<double> (maxSegmentsPerCurve)));
}

double distance (SkPoint a, SkPoint b) noexcept { return std::hypot (static_cast<double> (b.fX) - a.fX, static_cast<double> (b.fY) - a.fY); }

SkPoint evalQuad (SkPoint p0, SkPoint p1, SkPoint p2, double t) noexcept
{
    const double u = 1.0 - t;
    return { static_cast<SkScalar> (u * u * p0.fX + 2 * u * t * p1.fX + t * t * p2.fX),
             static_cast<SkScalar> (u * u * p0.fY + 2 * u * t * p1.fY + t * t * p2.fY) };
}

// The control point counts w times and the sum is divided by the total weight. With w = 1 the
// divisor is 1 and this equals evalQuad.
SkPoint evalConic (SkPoint p0, SkPoint p1, SkPoint p2, double w, double t) noexcept
{
    const double u = 1.0 - t;
    const double a = u * u, b = 2 * w * u * t, c = t * t;
    const double d = a + b + c;
    return { static_cast<SkScalar> ((a * p0.fX + b * p1.fX + c * p2.fX) / d),
             static_cast<SkScalar> ((a * p0.fY + b * p1.fY + c * p2.fY) / d) };
}

SkPoint evalCubic (SkPoint p0, SkPoint p1, SkPoint p2, SkPoint p3, double t) noexcept
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return { static_cast<SkScalar> (a * p0.fX + b * p1.fX + c * p2.fX + d * p3.fX),
             static_cast<SkScalar> (a * p0.fY + b * p1.fY + c * p2.fY + d * p3.fY) };
}

// Length of a - 2b + c, which measures bending: 0 when b is midway between a and c, 20 for (0,0),
// (10,10), (20,0).
double secondDifference (SkPoint a, SkPoint b, SkPoint c) noexcept
{
    return std::hypot (static_cast<double> (a.fX) - 2.0 * b.fX + c.fX, static_cast<double> (a.fY) - 2.0 * b.fY + c.fY);
}

// Skips a point equal to the last one, so no zero-length edge arises between neighbours.
void addPoint (Polyline& line, SkPoint p)
{
    if (line.points.empty() || line.points.back() != p)
        line.points.push_back (p);
}

// Appends a control point and an end point per quadratic; each start is the previous end.
void conicToQuadsRecursive (SkPoint p0, SkPoint p1, SkPoint p2, double w, SkScalar tolerance, int depth, std::vector<SkPoint>& out)
{
    // The quadratic with the conic's control point strays from the conic by
    // about |w − 1| / (4 (1 + w)) of the control polygon's second difference.
    const double error = std::abs (w - 1.0) / (4.0 * (1.0 + w)) * secondDifference (p0, p1, p2);
    // Depth 5 limits one conic to 32 quadratics. A quarter circle of radius 1 has an error of
    // about 0.061, and each half about 0.003, so tolerance 0.02 splits it once.
    if (depth >= 5 || ! (error > tolerance))
    {
        out.push_back (p1);
        out.push_back (p2);
        return;
    }

    // Split at t = ½ in homogeneous coordinates; each half is again a conic,
    // with weight √((1 + w) / 2) once its end weights are normalised to 1.
    const double scale = 1.0 / (1.0 + w);
    const SkPoint left { static_cast<SkScalar> ((p0.fX + w * p1.fX) * scale), static_cast<SkScalar> ((p0.fY + w * p1.fY) * scale) };
    const SkPoint right { static_cast<SkScalar> ((w * p1.fX + p2.fX) * scale), static_cast<SkScalar> ((w * p1.fY + p2.fY) * scale) };
    // `mid` is also the midpoint of `left` and `right`, so the two halves meet without a corner.
    const SkPoint mid { static_cast<SkScalar> ((p0.fX + 2.0 * w * p1.fX + p2.fX) * 0.5 * scale),
                        static_cast<SkScalar> ((p0.fY + 2.0 * w * p1.fY + p2.fY) * 0.5 * scale) };
    const double halfWeight = std::sqrt ((1.0 + w) * 0.5);
    conicToQuadsRecursive (p0, left, mid, halfWeight, tolerance, depth + 1, out);
    conicToQuadsRecursive (mid, right, p2, halfWeight, tolerance, depth + 1, out);
}
} // namespace

// Adds to `out` without clearing it and leaves out p0, which the caller must already have as its
// current point.
void conicToQuads (SkPoint p0, SkPoint p1, SkPoint p2, SkScalar weight, SkScalar tolerance, std::vector<SkPoint>& out)
{
    conicToQuadsRecursive (p0, p1, p2, weight, tolerance, 0, out);
}

// Contours must begin with a move, because the other verbs write to the last polyline in the
// result. A move with nothing after it still yields a polyline of one point.
std::vector<Polyline> flatten (const SkPath& path, SkScalar tolerance, bool forceClosed)
{
    std::vector<Polyline> result;
    const std::vector<SkPoint>& pts = path.points();
    const std::vector<SkScalar>& weights = path.conicWeights();
    std::size_t pi = 0, wi = 0;
    SkPoint pen;

    const auto current = [&result]() -> Polyline& { return result.back(); };

    for (SkPathVerb verb : path.verbs())
    {
        switch (verb)
        {
            case SkPathVerb::kMove:
                result.emplace_back();
                pen = pts[pi++];
                current().points.push_back (pen);
                break;

            case SkPathVerb::kLine:
                pen = pts[pi++];
                addPoint (current(), pen);
                break;

            case SkPathVerb::kQuad:
            {
                const SkPoint p1 = pts[pi], p2 = pts[pi + 1];
                pi += 2;
                const int n = segmentCount (secondDifference (pen, p1, p2), 0.25, tolerance);
                // The last step takes p2 itself rather than an evaluated point, so rounding cannot
                // open a gap before the next segment.
                for (int i = 1; i <= n; ++i)
                    addPoint (current(), i == n ? p2 : evalQuad (pen, p1, p2, static_cast<double> (i) / n));
                pen = p2;
                break;
            }

            case SkPathVerb::kConic:
            {
                const SkPoint p1 = pts[pi], p2 = pts[pi + 1];
                // Weights have their own index, which advances on conics alone.
                const double w = weights[wi++];
                pi += 2;
                // Heavier conics bend harder than their control polygon's quadratic.
                const int n = segmentCount (secondDifference (pen, p1, p2) * std::max (w, 1.0), 0.5, tolerance);
                for (int i = 1; i <= n; ++i)
                    addPoint (current(), i == n ? p2 : evalConic (pen, p1, p2, w, static_cast<double> (i) / n));
                pen = p2;
                break;
            }

            case SkPathVerb::kCubic:
            {
                const SkPoint p1 = pts[pi], p2 = pts[pi + 1], p3 = pts[pi + 2];
                pi += 3;
                // A cubic's second derivative runs linearly between six times these two
                // differences, so the larger one bounds it throughout.
                const double dd = std::max (secondDifference (pen, p1, p2), secondDifference (p1, p2, p3));
                const int n = segmentCount (dd, 0.75, tolerance);
                for (int i = 1; i <= n; ++i)
                    addPoint (current(), i == n ? p3 : evalCubic (pen, p1, p2, p3, static_cast<double> (i) / n));
                pen = p3;
                break;
            }

            case SkPathVerb::kClose:
                current().closed = true;
                pen = current().points.front();
                break;
        }
    }

    for (Polyline& line : result)
    {
        if (forceClosed)
            line.closed = true;
        // A closed polyline implies its last edge, so a repeated start point is dropped: a square
        // given with five points keeps four. PolylineMeasure puts the point back.
        if (line.closed && line.points.size() > 1 && line.points.back() == line.points.front())
            line.points.pop_back();
    }
    return result;
}

PolylineMeasure::PolylineMeasure (const Polyline& polyline)
    : vertices (polyline.points), closed (polyline.closed)
{
    // Makes the closing edge an ordinary one. A closed triangle (0,0), (3,0), (3,4) gets four
    // vertices and cumulative lengths 0, 3, 7, 12.
    if (closed && vertices.size() > 1)
        vertices.push_back (vertices.front());
    cumulative.reserve (vertices.size());
    double total = 0.0;
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        if (i > 0)
            total += distance (vertices[i - 1], vertices[i]);
        cumulative.push_back (total);
    }
}

// Needs at least two vertices, which both callers check. In that triangle d = 3 gives edge 0,
// because a vertex belongs to the edge ending there, and d = 5 gives edge 1. Distances past the
// end give the last edge.
std::size_t PolylineMeasure::edgeAt (double d) const noexcept
{
    // The edge i runs from vertex i to vertex i + 1; the first one whose end lies at or beyond d.
    const auto it = std::lower_bound (cumulative.begin() + 1, cumulative.end(), d);
    const std::size_t end = it == cumulative.end() ? cumulative.size() - 1 : static_cast<std::size_t> (it - cumulative.begin());
    return end - 1;
}

// The distance is clamped to the polyline. The tangent has unit length and stays (1, 0) when there
// is no edge or the edge has no length. In the triangle, d = 5 lies halfway along edge 1, giving
// (3, 2) and tangent (0, 1).
void PolylineMeasure::pointAt (double d, SkPoint& position, SkVector& tangent) const noexcept
{
    tangent = { 1.0f, 0.0f };
    if (vertices.size() < 2)
    {
        position = vertices.empty() ? SkPoint() : vertices.front();
        return;
    }
    d = std::clamp (d, 0.0, length());
    const std::size_t i = edgeAt (d);
    const SkPoint a = vertices[i], b = vertices[i + 1];
    const double edge = cumulative[i + 1] - cumulative[i];
    const double t = edge > 0.0 ? (d - cumulative[i]) / edge : 0.0;
    position = { static_cast<SkScalar> (a.fX + (b.fX - a.fX) * t), static_cast<SkScalar> (a.fY + (b.fY - a.fY) * t) };
    if (edge > 0.0)
        tangent = { static_cast<SkScalar> ((b.fX - a.fX) / edge), static_cast<SkScalar> ((b.fY - a.fY) / edge) };
}

// Without startWithMove the piece is joined to dst's current contour by a line. Equal distances
// still append a zero-length line; a reversed range appends nothing.
void PolylineMeasure::appendSegment (double from, double to, SkPath& dst, bool startWithMove) const
{
    if (vertices.size() < 2)
        return;
    from = std::clamp (from, 0.0, length());
    to = std::clamp (to, 0.0, length());
    if (from > to)
        return;

    SkPoint p;
    SkVector unused;
    pointAt (from, p, unused);
    if (startWithMove)
        dst.moveTo (p);
    else
        dst.lineTo (p);

    // Takes just the vertices strictly between the ends, which are added separately and would
    // otherwise be doubled. From 2 to 8 in the triangle gives (2,0), (3,0), (3,4), (2.4,3.2).
    for (std::size_t i = edgeAt (from) + 1; i < vertices.size() && cumulative[i] < to; ++i)
        if (cumulative[i] > from)
            dst.lineTo (vertices[i]);

    pointAt (to, p, unused);
    dst.lineTo (p);
}
} // namespace skia_geometry
