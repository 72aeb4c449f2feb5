/*
 * Roughens a path by flattening it to polylines, walking each contour in equal steps and moving
 * each step's point sideways by a pseudo-random amount. One generator serves the whole path, so a
 * change in an earlier contour's piece count also changes the jitter of the later ones. The output
 * is built in a local path and moved to the destination last, which leaves the destination
 * untouched when the effect declines.
 */
#include "SkDiscretePathEffect.h"

#include "PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Beyond this many pieces in a path, it is drawn unshaken.
constexpr double maxPieces = 20000.0;

/** A small linear congruential generator: repeatable jitter from a seed. */
class Jitter
{
public:
    // Unsigned arithmetic wraps, so any seed is valid, and seed 0 still starts from a nonzero
    // state.
    explicit Jitter (std::uint32_t seed) noexcept : state (seed * 2654435761u + 0x9E3779B9u) {}

    /** Uniform in [−1, 1). */
    double next() noexcept
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The remaining 0 to 2^24
        // − 1 divided by 2^23 lies in [0, 2), and subtracting 1 centres it on zero.
        return static_cast<double> (state >> 8) / static_cast<double> (1u << 23) - 1.0;
    }

private:
    std::uint32_t state;
};

class DiscreteEffect final : public SkPathEffect
{
public:
    DiscreteEffect (SkScalar segmentLength, SkScalar maxDeviation, std::uint32_t seedValue)
        : pieceLength (segmentLength), deviation (maxDeviation), seed (seedValue)
    {
    }

    bool filterPath (SkPath* dst, const SkPath& src, SkScalar resScale) const override
    {
        // The allowed flattening error shrinks as the scale grows: 0.05 at scale 2. A scale that
        // is zero, negative or NaN counts as 1.
        const SkScalar tolerance = 0.1f / (resScale > 0.0f ? resScale : 1.0f);
        Jitter jitter (seed);
        SkPath result;
        result.setFillType (src.getFillType());

        const std::vector<skia_geometry::Polyline> contours = skia_geometry::flatten (src, tolerance);
        std::vector<skia_geometry::PolylineMeasure> measures (contours.begin(), contours.end());
        double totalPieces = 0.0;
        for (const skia_geometry::PolylineMeasure& measure : measures)
            totalPieces += std::round (measure.length() / pieceLength);
        // The negated comparison also declines a NaN total, and the limit keeps the later cast to
        // int in range.
        if (! (totalPieces <= maxPieces))
            return false;

        for (std::size_t c = 0; c < contours.size(); ++c)
        {
            const skia_geometry::Polyline& contour = contours[c];
            const skia_geometry::PolylineMeasure& measure = measures[c];
            const double length = measure.length();
            const double pieces = std::round (length / pieceLength);
            if (! (pieces >= 2.0))
            {
                // Too short to jitter: keep it as it is.
                measure.appendSegment (0.0, length, result, true);
                if (contour.closed)
                    result.close();
                continue;
            }

            const int n = static_cast<int> (pieces);
            // The step is stretched or shrunk so that whole pieces fill the contour: length 26
            // with pieces of 10 rounds to 3 steps of about 8.67.
            const double step = length / n;
            // A closed contour's last point is its first one again: it closes instead.
            const int numPoints = contour.closed ? n : n + 1;
            for (int i = 0; i < numPoints; ++i)
            {
                SkPoint p;
                SkVector tangent;
                measure.pointAt (i * step, p, tangent);
                const double shift = jitter.next() * deviation;
                // (−y, x) is the tangent turned by a quarter, so the point moves across the path
                // and not along it.
                p.fX += static_cast<SkScalar> (-tangent.fY * shift);
                p.fY += static_cast<SkScalar> (tangent.fX * shift);
                if (i == 0)
                    result.moveTo (p);
                else
                    result.lineTo (p);
            }
            if (contour.closed)
                result.close();
        }
        *dst = std::move (result);
        return true;
    }

private:
    double pieceLength;
    double deviation;
    std::uint32_t seed;
};
} // namespace

sk_sp<SkPathEffect> SkDiscretePathEffect::Make (SkScalar segLength, SkScalar deviation, std::uint32_t seedAssist)
{
    // Written as a negated comparison so that NaN is refused too. A negative deviation is accepted
    // and merely mirrors the jitter.
    if (! (segLength > 0.0f) || ! std::isfinite (segLength) || ! std::isfinite (deviation))
        return nullptr;
    return sk_sp<SkPathEffect> (new DiscreteEffect (segLength, deviation, seedAssist));
}
