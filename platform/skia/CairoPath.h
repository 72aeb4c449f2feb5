#pragma once

/** Internal to the drawing layer: SkPath geometry handed to Cairo, and the
    guard that keeps coordinates within what Cairo's fixed-point device space
    can hold. */

#include "SkMatrix.h"
#include "SkPath.h"

#include <cairo.h>

namespace skia_cairo
{
/** Device coordinates beyond ±this wrap around in Cairo's 24.8 fixed point;
    geometry is cut back to this box (far outside any surface) first. */
constexpr double deviceLimit = 2097152.0;

/** Appends the path to cr's current path in cr's user space. Quadratics become
    the equal cubics; conics become quadratics within `conicTolerance` (user
    units) and then cubics. */
void appendPath (cairo_t* cr, const SkPath& path, SkScalar conicTolerance);

/** True when the path, mapped by ctm, reaches beyond the device limit. */
bool exceedsDeviceLimit (const SkPath& path, const SkMatrix& ctm) noexcept;

/** The path flattened and cut to the device limit box, in local coordinates
    again (ctm must be invertible). For filling, contours are cut as closed
    polygons, which keeps their winding inside the box; for stroking, as open
    polylines, dropping the pieces outside (their strokes lie far off any
    surface). */
SkPath cutToDeviceLimit (const SkPath& path, const SkMatrix& ctm, bool forFilling);
} // namespace skia_cairo
