#include "SkDashPathEffect.h"

#include "PathGeometry.h"

#include <cmath>
#include <vector>

namespace
{
// Beyond this many dashes (and gaps) a path is drawn undashed: more would
// stall the drawing thread for dashes no one can tell apart, while the
// longest dashed outline of an editor takes a few thousand.
constexpr double maxDashes = 20000.0;

class DashEffect final : public SkPathEffect
{
public:
    DashEffect (std::vector<double> on_off, double phase) : intervals (std::move (on_off))
    {
        for (double v : intervals)
            patternLength += v;

        // Where the pattern starts: `phase` into it, wrapped into [0, length).
        double offset = std::fmod (phase, patternLength);
        if (offset < 0.0)
            offset += patternLength;
        if (offset >= patternLength)
            offset = 0.0;

        // An offset exactly at an interval's end starts the next one, except
        // that a zero-length dash at the offset is still drawn (a dot).
        startIndex = 0;
        while (startIndex + 1 < intervals.size()
               && (offset > intervals[startIndex] || (offset == intervals[startIndex] && intervals[startIndex] > 0.0)))
        {
            offset -= intervals[startIndex];
            ++startIndex;
        }
        startRemaining = intervals[startIndex] - offset;
    }

    bool filterPath (SkPath* dst, const SkPath& src, SkScalar resScale) const override
    {
        const SkScalar tolerance = 0.1f / (resScale > 0.0f ? resScale : 1.0f);
        const std::vector<skia_geometry::Polyline> contours = skia_geometry::flatten (src, tolerance);

        double total = 0.0;
        std::vector<skia_geometry::PolylineMeasure> measures;
        measures.reserve (contours.size());
        for (const skia_geometry::Polyline& contour : contours)
        {
            measures.emplace_back (contour);
            total += measures.back().length();
        }
        if (! (total / patternLength * static_cast<double> (intervals.size()) <= maxDashes))
            return false;

        SkPath result;
        result.setFillType (src.getFillType());
        for (const skia_geometry::PolylineMeasure& measure : measures)
            dashContour (measure, result);
        *dst = std::move (result);
        return true;
    }

private:
    static bool isOn (std::size_t index) noexcept { return index % 2 == 0; }

    void dashContour (const skia_geometry::PolylineMeasure& measure, SkPath& dst) const
    {
        const double length = measure.length();
        if (! (length > 0.0))
            return;

        // On a closed contour a dash that starts at the start point is drawn
        // last, joined to a dash that runs through the end, so the closing
        // point shows no seam.
        const bool deferFirst = measure.isClosed() && isOn (startIndex);
        std::size_t index = startIndex;
        double remaining = startRemaining;
        double distance = 0.0;
        bool endedOnDash = false;
        bool first = true;

        while (distance < length)
        {
            endedOnDash = false;
            if (isOn (index) && ! (first && deferFirst))
            {
                measure.appendSegment (distance, distance + remaining, dst, true);
                endedOnDash = true;
            }
            first = false;
            distance += remaining;
            index = (index + 1) % intervals.size();
            remaining = intervals[index];
        }

        if (deferFirst)
            measure.appendSegment (0.0, startRemaining, dst, ! endedOnDash);
    }

    std::vector<double> intervals;
    double patternLength = 0.0;
    std::size_t startIndex = 0;
    double startRemaining = 0.0;
};
} // namespace

sk_sp<SkPathEffect> SkDashPathEffect::Make (const SkScalar intervals[], int count, SkScalar phase)
{
    if (intervals == nullptr || count < 2 || count % 2 != 0 || ! std::isfinite (phase))
        return nullptr;
    std::vector<double> values;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
    {
        if (! std::isfinite (intervals[i]) || intervals[i] < 0.0f)
            return nullptr;
        values.push_back (intervals[i]);
        sum += intervals[i];
    }
    if (! (sum > 0.0) || ! std::isfinite (sum))
        return nullptr;
    return sk_sp<SkPathEffect> (new DashEffect (std::move (values), phase));
}
