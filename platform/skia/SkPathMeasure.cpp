/*
 * Measures the whole path once in setPath, keeping just a length and a closed flag per contour;
 * the other methods read that list at the current index.
 */
#include "SkPathMeasure.h"

#include "PathGeometry.h"

SkPathMeasure::SkPathMeasure (const SkPath& path, bool forceClosed, SkScalar resScale)
    : scale (resScale > 0.0f ? resScale : 1.0f)
{
    setPath (&path, forceClosed);
}

void SkPathMeasure::setPath (const SkPath* path, bool forceClosed)
{
    contours.clear();
    current = 0;
    if (path == nullptr)
        return;
    // The tolerance is in local units: at a scale of 4 it is 0.0005.
    for (const skia_geometry::Polyline& line : skia_geometry::flatten (*path, 0.002f / scale, forceClosed))
    {
        const skia_geometry::PolylineMeasure measure (line);
        if (measure.length() > 0.0)
            contours.push_back ({ measure.length(), measure.isClosed() });
    }
}

SkScalar SkPathMeasure::getLength() const noexcept
{
    return current < contours.size() ? static_cast<SkScalar> (contours[current].length) : 0.0f;
}

bool SkPathMeasure::isClosed() const noexcept
{
    return current < contours.size() && contours[current].closed;
}

bool SkPathMeasure::nextContour() noexcept
{
    // Stops at the list's size, so further calls keep returning false.
    if (current < contours.size())
        ++current;
    return current < contours.size();
}
