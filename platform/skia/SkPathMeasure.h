#pragma once

/** The lengths of a path's contours, one contour at a time: a new measure
    stands on the first contour of non-zero length; nextContour moves on to the
    next such contour. Curves are followed to within a small fraction of a
    device pixel, `resScale` being the device pixels per local unit. */

#include "SkPath.h"

#include <cstddef>
#include <vector>

class SkPathMeasure
{
public:
    SkPathMeasure() = default;
    /** `forceClosed` measures every contour as if closed (its closing edge
        included). The path is read here and not kept. */
    SkPathMeasure (const SkPath& path, bool forceClosed, SkScalar resScale = 1.0f);

    void setPath (const SkPath* path, bool forceClosed);

    /** The length of the current contour; 0 when there is none. */
    SkScalar getLength() const noexcept;
    /** Whether the current contour is closed. */
    bool isClosed() const noexcept;
    /** Moves to the next contour of non-zero length; false when there is none. */
    bool nextContour() noexcept;

private:
    struct Contour
    {
        double length;
        bool closed;
    };

    std::vector<Contour> contours;
    std::size_t current = 0;
    SkScalar scale = 1.0f;
};
