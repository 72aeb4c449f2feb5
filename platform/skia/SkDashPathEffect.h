#pragma once

#include "SkPathEffect.h"

class SkDashPathEffect
{
public:
    /** Dashes: intervals alternate "on" and "off" lengths along each contour,
        starting `phase` into the pattern (taken modulo the pattern's length;
        negative phases count backwards). Each contour restarts the pattern; on
        a closed contour a dash running through the start point joins the
        first one. Null (no effect) unless the count is even and at least 2,
        every interval finite and not negative, their sum positive and finite,
        and the phase finite. A path that would need more than 20 000 dashes
        and gaps is drawn undashed. */
    static sk_sp<SkPathEffect> Make (const SkScalar intervals[], int count, SkScalar phase);
};
