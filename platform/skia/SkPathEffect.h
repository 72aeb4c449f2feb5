#pragma once

/** Changes a path's geometry before it is drawn (dashes, jitter, rounded
    corners). The canvas applies the paint's effect to every path, rectangle,
    rounded rectangle, circle and line it draws, before filling or stroking the
    result. Immutable once made; shared by reference count. */

#include "SkPath.h"
#include "SkRefCnt.h"

class SkPathEffect : public SkRefCnt
{
public:
    /** Writes the changed path to dst. `resScale` is how many device pixels one
        local unit spans, so that curves are followed as finely as they show.
        False when the effect gives up on this path (for example too many
        dashes); the path is then drawn unchanged. */
    virtual bool filterPath (SkPath* dst, const SkPath& src, SkScalar resScale) const = 0;

protected:
    SkPathEffect() = default;
};
