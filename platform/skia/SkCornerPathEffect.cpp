#include "SkCornerPathEffect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** One segment of a contour: its verb, its points after the start, and the conic weight. */
struct Segment
{
    SkPathVerb verb = SkPathVerb::kLine;
    SkPoint points[3];
    SkScalar weight = 1.0f;

    SkPoint end() const noexcept
    {
        switch (verb)
        {
            case SkPathVerb::kQuad:
            case SkPathVerb::kConic: return points[1];
            case SkPathVerb::kCubic: return points[2];
            default: return points[0];
        }
    }
};

struct Contour
{
    SkPoint start;
    std::vector<Segment> segments;
    bool closed = false;
};

/** Splits the path into `contours`, reusing the contours (and their
    segment storage) already there; returns how many it filled. */
std::size_t splitContours (const SkPath& path, std::vector<Contour>& contours)
{
    const std::vector<SkPoint>& pts = path.points();
    const std::vector<SkScalar>& weights = path.conicWeights();
    std::size_t pi = 0, wi = 0, used = 0;

    for (SkPathVerb verb : path.verbs())
    {
        Segment s;
        s.verb = verb;
        switch (verb)
        {
            case SkPathVerb::kMove:
                if (used == contours.size())
                    contours.emplace_back();
                contours[used].start = pts[pi++];
                contours[used].segments.clear();
                contours[used].closed = false;
                ++used;
                continue;
            case SkPathVerb::kClose:
                contours[used - 1].closed = true;
                continue;
            case SkPathVerb::kLine: s.points[0] = pts[pi++]; break;
            case SkPathVerb::kQuad: s.points[0] = pts[pi], s.points[1] = pts[pi + 1], pi += 2; break;
            case SkPathVerb::kConic: s.points[0] = pts[pi], s.points[1] = pts[pi + 1], s.weight = weights[wi++], pi += 2; break;
            case SkPathVerb::kCubic: s.points[0] = pts[pi], s.points[1] = pts[pi + 1], s.points[2] = pts[pi + 2], pi += 3; break;
        }
        contours[used - 1].segments.push_back (s);
    }
    return used;
}

class CornerEffect final : public SkPathEffect
{
public:
    explicit CornerEffect (SkScalar r) : radius (r) {}

    bool filterPath (SkPath* dst, const SkPath& src, SkScalar) const override
    {
        if (dst == &src)
        {
            const SkPath copy = src;
            return filterPath (dst, copy, 0.0f);
        }
        // Working storage kept by the thread: a trace rounded every frame
        // takes no memory each time (nor gives it back).
        thread_local std::vector<Contour> contours;
        const std::size_t count = splitContours (src, contours);
        dst->rewind();
        dst->setFillType (src.getFillType());
        for (std::size_t i = 0; i < count; ++i)
            roundContour (contours[i], *dst);
        return true;
    }

private:
    /** The point at distance min(radius, half the line) from `corner` towards `other`. */
    SkPoint pullBack (SkPoint corner, SkPoint other) const noexcept
    {
        const double length = SkPoint::Distance (corner, other);
        const double t = std::min (static_cast<double> (radius), length * 0.5) / length;
        return { static_cast<SkScalar> (corner.fX + (other.fX - corner.fX) * t), static_cast<SkScalar> (corner.fY + (other.fY - corner.fY) * t) };
    }

    void roundContour (Contour& contour, SkPath& dst) const
    {
        // Zero-length lines have no direction to round towards: drop them.
        thread_local std::vector<Segment> segments;
        segments.clear();
        SkPoint pen = contour.start;
        for (const Segment& s : contour.segments)
        {
            if (s.verb == SkPathVerb::kLine && s.points[0] == pen)
                continue;
            segments.push_back (s);
            pen = s.end();
        }
        if (contour.closed && ! (pen == contour.start))
        {
            Segment closing;
            closing.points[0] = contour.start;
            segments.push_back (closing);
        }

        const std::size_t n = segments.size();
        if (n == 0)
        {
            dst.moveTo (contour.start);
            if (contour.closed)
                dst.close();
            return;
        }

        // Vertex i is where segment i ends; segment i starts at vertex i − 1
        // (or at the contour's start).
        const auto startOf = [&] (std::size_t i) { return i == 0 ? contour.start : segments[i - 1].end(); };
        const auto isLine = [&] (std::size_t i) { return segments[i].verb == SkPathVerb::kLine; };
        // The corner at the end of segment i can be rounded when both sides are lines.
        const auto roundable = [&] (std::size_t i) {
            const bool hasNext = i + 1 < n || contour.closed;
            return hasNext && isLine (i) && isLine ((i + 1) % n);
        };

        const bool roundStart = contour.closed && roundable (n - 1);
        dst.moveTo (roundStart ? pullBack (contour.start, segments[0].end()) : contour.start);

        for (std::size_t i = 0; i < n; ++i)
        {
            const Segment& s = segments[i];
            const SkPoint vertex = s.end();
            if (s.verb != SkPathVerb::kLine)
            {
                if (s.verb == SkPathVerb::kQuad)
                    dst.quadTo (s.points[0], s.points[1]);
                else if (s.verb == SkPathVerb::kConic)
                    dst.conicTo (s.points[0], s.points[1], s.weight);
                else
                    dst.cubicTo (s.points[0], s.points[1], s.points[2]);
                continue;
            }
            if (! roundable (i))
            {
                dst.lineTo (vertex);
                continue;
            }
            const SkPoint next = segments[(i + 1) % n].end();
            dst.lineTo (pullBack (vertex, startOf (i)));
            dst.quadTo (vertex, pullBack (vertex, next));
        }
        if (contour.closed)
            dst.close();
    }

    SkScalar radius;
};
} // namespace

sk_sp<SkPathEffect> SkCornerPathEffect::Make (SkScalar radius)
{
    if (! (radius > 0.0f) || ! std::isfinite (radius))
        return nullptr;
    return sk_sp<SkPathEffect> (new CornerEffect (radius));
}
